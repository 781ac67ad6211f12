// The settings: the constructor's values, every key read from a settings file (defaults for a missing file or key,
// the key "PortInOutProp " with its blank, numbers that do not read, values no setting can take), and the file's place.
#include <gtest/gtest.h>

#include <string>

#include <pfeditorinput.h>
#include <pftext.h>

#include "GloableVar.h"
#include "TempDir.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // A settings object reading the given file of the test's folder.
  CGloableVar Read(const std::string& content) {
    dir.Write("sysconfig.ini", content);
    CGloableVar settings;
    settings.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
    EXPECT_EQ(1, settings.readSysConfig());
    return settings;
  }

  TempDir dir;
};

TEST_F(SettingsTest, ConstructorValues) {
  CGloableVar settings;
  EXPECT_TRUE(settings.iniPath.IsEmpty());
  EXPECT_FLOAT_EQ(3.0f, settings.devScale);
  EXPECT_FLOAT_EQ(1.0f, settings.leaderBrkSpace);
  EXPECT_EQ(100, settings.sysMotherCol);
  EXPECT_EQ(2, settings.portInOutProp);
  EXPECT_FLOAT_EQ(2.5f, settings.txtHight);
  EXPECT_EQ(0.0, settings.scale);
  EXPECT_EQ(0.0, settings.tuZiScale);
  EXPECT_EQ(0.0, settings.blkScale);
  EXPECT_EQ(1, settings.linkInWindow);
  EXPECT_EQ(1, settings.planMode);
  EXPECT_EQ(1, settings.noWireToWireLink);
}

TEST_F(SettingsTest, MissingFileGivesTheFileDefaultsNotTheConstructors) {
  CGloableVar settings;
  settings.iniPath = dir.WindowsFile("none.ini").c_str();
  ASSERT_EQ(1, settings.readSysConfig());
  EXPECT_FLOAT_EQ(10.0f, settings.devScale);
  EXPECT_FLOAT_EQ(0.0f, settings.devWalDist);
  EXPECT_FLOAT_EQ(1.0f, settings.leaderBrkSpace);
  EXPECT_EQ(0, settings.rotPropTxt);
  EXPECT_EQ(0, settings.overStrikBlk);
  EXPECT_EQ(100, settings.sysMotherCol);
  EXPECT_EQ(10, settings.sysLeaderCol);
  EXPECT_EQ(5, settings.sysMotherWid);
  EXPECT_EQ(1, settings.sysLeaderWid);
  EXPECT_EQ(2, settings.portInOutProp);
  EXPECT_EQ(1, settings.leaderBias);
  EXPECT_FLOAT_EQ(2.5f, settings.txtHight);
  EXPECT_FLOAT_EQ(1.0f, settings.txtWidHScale);
  EXPECT_EQ(1, settings.leaderBreak);
  EXPECT_EQ(1.0, settings.scale);
}

TEST_F(SettingsTest, EveryKeyIsReadFromItsSection) {
  const CGloableVar settings = Read(
      "[plan]\ndevScale=12.5\ndevWalDist=300\nleaderBrkSpace=2\nrotPropTxt=1\noverStrikBlk=1\n"
      "[leaderSetting]\nsysMotherCol=3\nsysLeaderCol=4\nsysMotherWid=7\nsysLeaderWid=2\n"
      "[leaderShow]\nleaderBias=0\ntxtHight=3.5\ntxtWidHScale=0.7\n"
      "[leaderTxt]\nleaderBreak=0\n[Scale]\nScale=3\n");
  EXPECT_FLOAT_EQ(12.5f, settings.devScale);
  EXPECT_FLOAT_EQ(300.0f, settings.devWalDist);
  EXPECT_FLOAT_EQ(2.0f, settings.leaderBrkSpace);
  EXPECT_EQ(1, settings.rotPropTxt);
  EXPECT_EQ(1, settings.overStrikBlk);
  EXPECT_EQ(3, settings.sysMotherCol);
  EXPECT_EQ(4, settings.sysLeaderCol);
  EXPECT_EQ(7, settings.sysMotherWid);
  EXPECT_EQ(2, settings.sysLeaderWid);
  EXPECT_EQ(0, settings.leaderBias);
  EXPECT_FLOAT_EQ(3.5f, settings.txtHight);
  EXPECT_FLOAT_EQ(0.7f, settings.txtWidHScale);
  EXPECT_EQ(0, settings.leaderBreak);
  EXPECT_EQ(3.0, settings.scale);
}

// The key is spelt "PortInOutProp " with a trailing blank; the profile functions trim blanks around keys, as
// Windows does, so the file's key matches with or without the blank.
TEST_F(SettingsTest, PortKeyMatchesWithOrWithoutItsBlank) {
  for (const char* line : {"PortInOutProp=1", "PortInOutProp =1", "PortInOutProp  = 1"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(1, Read(std::string("[leaderSetting]\n") + line + "\n").portInOutProp);
  }
  EXPECT_EQ(2, Read("[leaderSetting]\nPortInOut=1\n").portInOutProp);
}

TEST_F(SettingsTest, NumbersThatDoNotReadGiveZeroWhereZeroIsAValue) {
  EXPECT_EQ(0, Read("[leaderSetting]\nsysMotherCol=abc\n").sysMotherCol);
}

// A device size or drawing scale no plan can use (mirrored, vanishing, endless, no number; a negative scale read
// as a huge unsigned one) is replaced by its default and said on the command line; the file is left as it was.
TEST_F(SettingsTest, ValuesNoSettingCanTakeFallBackToTheirDefaults) {
  const struct {
    const char* content;
    float devScale;
    double scale;
  } cases[] = {
      {"[plan]\ndevScale=-10\n", 10.0f, 1},    {"[plan]\ndevScale=0\n", 10.0f, 1},
      {"[plan]\ndevScale=abc\n", 10.0f, 1},    {"[plan]\ndevScale=1e-30\n", 10.0f, 1},
      {"[plan]\ndevScale=inf\n", 10.0f, 1},    {"[plan]\ndevScale=nan\n", 10.0f, 1},
      {"[plan]\ndevScale=0.004\n", 0.004f, 1}, {"[Scale]\nScale=-1\n", 10.0f, 1},
      {"[Scale]\nScale=0\n", 10.0f, 1},        {"[Scale]\nScale=99999999999999999999\n", 10.0f, 1},
      {"[Scale]\nScale=500\n", 10.0f, 500},    {"[plan]\ndevScale=5abc\n", 10.0f, 1},
      {"[Scale]\nScale=12.5\n", 10.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    PfEditorStartCapture();
    const CGloableVar settings = Read(c.content);
    const std::string said = PfEditorTakeCapture();
    PfEditorStopCapture();
    EXPECT_FLOAT_EQ(c.devScale, settings.devScale);
    EXPECT_EQ(c.scale, settings.scale);
    const bool refused = c.devScale == 10.0f && c.scale == 1;
    EXPECT_EQ(refused, said.find(u8"取默认值") != std::string::npos) << said;
    EXPECT_EQ(c.content, dir.Read("sysconfig.ini")) << "the file is not rewritten";
  }
}

// The message shows the value as the file holds it, not as a number read from it.
TEST_F(SettingsTest, ARefusedValueIsShownAsWritten) {
  const struct {
    const char* content;
    const char* shown;
  } cases[] = {
      {"[plan]\ndevScale=abc\n", "devScale的值\"abc\"不可用"},
      {"[plan]\ndevScale=1e308\n", "devScale的值\"1e308\"不可用"},
      {"[plan]\ndevScale=10abc\n", "devScale的值\"10abc\"不可用"},
      {"[Scale]\nScale=-5\n", "Scale的值\"-5\"不可用"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    PfEditorStartCapture();
    Read(c.content);
    const std::string said = PfEditorTakeCapture();
    PfEditorStopCapture();
    EXPECT_NE(std::string::npos, said.find(PfGbkToUtf8(c.shown))) << said;
  }
}

// Inside the plug-in the module is Korvel itself: its folder is the staged program folder.
TEST_F(SettingsTest, LoadFindsTheSettingsFileBesideThePlugin) {
  CGloableVar settings;
  ASSERT_EQ(1, settings.loadSysConfig());
  std::string expected = "Z:" VALMO_PROGRAM_DIR "/support/sysconfig.ini";
  for (char& c : expected)
    if (c == '/') c = '\\';
  EXPECT_STREQ(expected.c_str(), settings.iniPath);
  EXPECT_FLOAT_EQ(10.0f, settings.devScale);
  EXPECT_EQ(1.0, settings.scale);
}

}  // namespace
