// acad.exe with Korvel on a copy of the installation: the tab "电气设定" of the host's Options dialog shows the
// settings, keeps what was typed while another tab is shown, writes the changed ones to sysconfig.ini on OK and
// nothing on Cancel, and refuses values that are no number or, for scales, heights and factors, not above 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallationCopy.h"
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

  // Runs OPTIONS with the steps (GBK) inside the Options dialog, after choosing the tab.
  std::string options(const std::string& steps) {
    const std::string script = "> on Options\n>   tab 电气设定\n" + steps + "> end\nOPTIONS\n";
    return install.RunHost(PfGbkToUtf8(script), "", &status);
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

}  // namespace
