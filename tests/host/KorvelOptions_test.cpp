// acad.exe with Korvel on a copy of the installation: the tab "电气设定" of the host's Options dialog shows the
// settings, keeps what was typed while another tab is shown, writes the changed ones to sysconfig.ini on OK and
// nothing on Cancel, and refuses values that are no number or, for scales, heights and factors, not above 0. Its
// colour buttons take the colour chosen in the host's colour dialog, its radio buttons switch the pictures beside
// them at once, and its two buttons open the wire type dialog and the annotation text dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextInOrder.h"
#include "pftext.h"
#include "windows.h"

namespace {

class KorvelOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/support/acad.rx", "Korvel.arx\n");
    original = settingsText();
  }

  // Runs OPTIONS with the steps (GBK) inside the Options dialog, after choosing the tab; the host's colour dialog
  // takes the answers given, one a line.
  std::string options(const std::string& steps, const std::string& colourAnswers = "") {
    const std::string script = "> on Options\n>   tab 电气设定\n" + steps + "> end\nOPTIONS\n";
    if (colourAnswers.empty()) return install.RunHost(PfGbkToUtf8(script), "", &status);
    dir.Write("answers.txt", colourAnswers);
    return install.RunHost(PfGbkToUtf8(script), "", &status, "PLATFORM_AUTOMATION_FILE=" + dir.HostFile("answers.txt"));
  }

  // For each control picture, whether the window's picture shows it: "yes" or "no" each.
  std::string shows(const std::string& window, const std::vector<std::string>& controls) const {
    std::string command = "/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/picture_in.py " + dir.HostFile(window);
    for (const std::string& control : controls) command += " " + dir.HostFile(control);
    std::string answer = RunShell(command);
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }

  // "green" or "blue" when that colour fills more than half of a picture and the other is absent.
  std::string fillOf(const std::string& picture) const {
    const std::string stats = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/dialog_png.py " +
                                       dir.HostFile(picture) + " 0,255,0 0,0,255");
    int width = 0, height = 0, dark = 0, light = 0, greens = 0, blues = 0;
    if (std::sscanf(stats.c_str(), "size %d %d dark %d light %d 0,255,0 %d 0,0,255 %d", &width, &height, &dark, &light,
                    &greens, &blues) != 6)
      return stats;
    if (greens > width * height / 2 && blues == 0) return "green";
    if (blues > width * height / 2 && greens == 0) return "blue";
    return stats;
  }

  std::string png(const std::string& name, const char* control = "") const {
    return ">   png " + dir.WindowsFile(name) + " " + control + "\n";
  }

  std::string settingsText() const { return dir.Read("Program/support/sysconfig.ini"); }

  std::string setting(const char* section, const char* key) const {
    char text[256] = "";
    ::GetPrivateProfileStringA(section, key, "(none)", text, sizeof text, ini().c_str());
    return text;
  }

  std::string ini() const { return install.ProgramWindows() + "\\support\\sysconfig.ini"; }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string original;
  int status = -1;
};

TEST_F(KorvelOptions, ConfirmingWhatTheTabShowsWritesNothing) {
  const std::string out =
      options(">   type 6072 10.00005\n>   png " + dir.WindowsFile("options.png") + "\n>   click IDOK\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(dir.Exists("options.png")) << out;
  EXPECT_EQ(original, settingsText()) << "a change within 0.0001 and the values shown are the settings\n" << out;
}

TEST_F(KorvelOptions, TypedValuesSurviveAnotherTabAndOkWritesOnlyWhatChanged) {
  const std::string out = options(
      ">   type 6072 12.5\n"
      ">   type 6013 3.5\n"
      ">   type 6094 7\n"
      ">   tab Files\n"
      ">   tab 电气设定\n"
      ">   check 6082\n"
      ">   uncheck 6325\n"
      ">   check 6088\n"
      ">   png " +
      dir.WindowsFile("edited.png") +
      "\n"
      ">   click IDOK\n");
  EXPECT_EQ(0, status) << out;
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {{"plan", "devScale", "12.5"},           {"leaderShow", "txtHight", "3.5"},
                  {"leaderSetting", "sysLeaderWid", "7"}, {"leaderShow", "leaderBias", "0"},
                  {"leaderTxt", "leaderBreak", "0"},      {"plan", "rotPropTxt", "0"},
                  {"plan", "devWalDist", "0.0"},          {"leaderShow", "txtWidHScale", "1.0"},
                  {"leaderSetting", "sysMotherWid", "5"}, {"leaderSetting", "sysMotherCol", "100"}};
  for (const auto& e : expected) EXPECT_EQ(e.value, setting(e.section, e.key)) << e.section << "/" << e.key;
}

TEST_F(KorvelOptions, BadValuesAreNamedAndKeepTheSettingsInForce) {
  const std::string out = options(
      ">   type 6072 abc\n"
      ">   type 6073 \"\"\n"
      ">   type 6078 2.5\n"
      ">   type 6013 0\n"
      ">   type 6008 -1\n"
      ">   type 6093 \"\"\n"
      ">   click IDOK\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(
      TextInOrder(out, {"设备块尺寸\"abc\"", "设备至墙距离\"\"", "字高\"0\"", "宽高比\"-1\"", "系统母线线宽\"\""}))
      << out;
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {{"plan", "devScale", "10.0"},          {"plan", "devWalDist", "0.0"},
                  {"plan", "leaderBrkSpace", "2.5"},     {"leaderShow", "txtHight", "2.5"},
                  {"leaderShow", "txtWidHScale", "1.0"}, {"leaderSetting", "sysMotherWid", "5"}};
  for (const auto& e : expected) EXPECT_EQ(e.value, setting(e.section, e.key)) << e.section << "/" << e.key;
}

TEST_F(KorvelOptions, CancelWritesNothing) {
  const std::string out = options(">   type 6072 20\n>   check 6082\n>   click IDCANCEL\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_EQ(original, settingsText()) << out;
}

// Each colour button shows the colour the host's dialog gave it, a cancelled dialog changes nothing, and OK stores
// the colours; leaderSetting holds 100 and 10 before.
TEST_F(KorvelOptions, TheColourButtonsShowTheChosenColoursAndOkStoresThem) {
  const std::string out = options(">   click 6169\n>   click 6170\n>   click 6170\n" + png("mother.png", "6169") +
                                      png("leader.png", "6170") + ">   click IDOK\n",
                                  "acedSetColorDialog:=3\nacedSetColorDialog:=5\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_EQ("3", setting("leaderSetting", "sysMotherCol")) << out;
  EXPECT_EQ("5", setting("leaderSetting", "sysLeaderCol")) << "the third click, unanswered, was cancelled\n" << out;
  // Green (3) and blue (5) fill the buttons within their frames.
  EXPECT_EQ("green", fillOf("mother.png"));
  EXPECT_EQ("blue", fillOf("leader.png"));
}

// The pictures beside "斜线数量表示" / "标注数字表示" and "打断导线" / "导线之上" follow the radio buttons as they are
// clicked, before the dialog is confirmed: the tab shows the picture of the way chosen and not the other.
TEST_F(KorvelOptions, TheRadioButtonsSwitchTheirPicturesAtOnce) {
  const std::string out = options(png("first.png") + png("bias0.png", "6062") + png("break0.png", "6063") +
                                  ">   check 6082\n>   check 6088\n" + png("switched.png") + png("bias1.png", "6064") +
                                  png("break1.png", "6065") + ">   check 6081\n>   check 6087\n" + png("back.png") +
                                  ">   click IDCANCEL\n");
  EXPECT_EQ(0, status) << out;
  const std::vector<std::string> pictures = {"bias0.png", "bias1.png", "break0.png", "break1.png"};
  EXPECT_EQ("yes no yes no", shows("first.png", pictures)) << out;
  EXPECT_EQ("no yes no yes", shows("switched.png", pictures)) << out;
  EXPECT_EQ("yes no yes no", shows("back.png", pictures)) << out;
  EXPECT_EQ(original, settingsText()) << "cancelled: nothing stored";
}

// "平面导线设置" opens the wire type dialog for editing: a width applied there reaches the design database, and the
// tab's settings are as they were. "标注文字设置" opens the annotation text dialog, which stores nothing.
TEST_F(KorvelOptions, ItsButtonsOpenTheWireTypeAndAnnotationTextDialogs) {
  const std::string database = install.HostFile("support/TwDb.mdb");
  ASSERT_EQ("0.25", SqlDump(database, "SELECT Wid FROM DevSet WHERE Name = '超五类双绞线'"));
  const std::string out = options(
      ">   on #233\n"
      ">     select 202 超五类双绞线\n"
      ">     type 205 0.6\n"
      ">     click 应用\n" +
      png("leaderset.png") +
      ">     key Enter\n"
      ">   end\n"
      ">   click 6018\n"
      ">   on #223\n" +
      png("dimtxt.png") +
      ">     click IDOK\n"
      ">   end\n"
      ">   click 6019\n"
      ">   click IDOK\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_EQ(std::string::npos, out.find("Dialog step failed")) << out;
  EXPECT_EQ(std::string::npos, out.find("still open")) << out;
  EXPECT_TRUE(dir.Exists("leaderset.png")) << out;
  EXPECT_TRUE(dir.Exists("dimtxt.png")) << out;
  EXPECT_EQ("0.6", SqlDump(database, "SELECT Wid FROM DevSet WHERE Name = '超五类双绞线'")) << out;
  EXPECT_EQ(original, settingsText()) << out;
}

}  // namespace
