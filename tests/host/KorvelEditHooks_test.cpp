// acad.exe with Sabrin, Korvel and the device probe on a copy of the installation: a double-click on a device or a
// wire opens the device property dialog (nothing else does), a right-click with wires selected offers "编辑导线",
// which opens the edit-wire dialog as "bjdx" does, and unloading Korvel takes every hook away until it loads again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "InstallationCopy.h"
#include "TempDir.h"
#include "TextInOrder.h"
#include "pftext.h"

namespace {

// A wire along 0,0 - 3000,0, a switch at 5000,5000, a plain polyline and a line without the system's data.
const char kDrawing[] =
    "ZOOM C 4000,3000 12000\n"
    "PLINE 0,0 3000,0 \n"
    "DEVWIRE 六类双绞线\n"
    "DEVPLACE 核心交换机 5000,5000\n"
    "PLINE 0,6000 1000,6000 \n"
    "LINE 0,3000 1000,3000 \n";

class KorvelEditHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream fixture(VALMO_TEST_SOURCE_DIR "/host/fixtures/new-device.dxf", std::ios::binary);
    std::stringstream bytes;
    bytes << fixture.rdbuf();
    dir.Write("plan.dxf", bytes.str());
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_DEVICES_PROBE + "\n");
  }

  std::string run(const std::string& script) {
    return install.RunHost(PfGbkToUtf8(std::string(kDrawing) + script), dir.WindowsFile("plan.dxf"), &status);
  }

  // Steps for the next dialog of that title: a picture of it, then its cancel button.
  std::string onDialog(const std::string& title, const std::string& png, const std::string& cancel) const {
    return "> on " + title + "\n>   png " + dir.WindowsFile(png) + "\n>   click " + cancel + "\n> end\n";
  }
  std::string onDevProp(const std::string& png) const { return onDialog("设备属性", png, "IDCANCEL"); }
  std::string onBjdx(const std::string& png) const { return onDialog("编辑导线", png, "4"); }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  int status = -1;
};

TEST_F(KorvelEditHooks, DoubleClickOpensThePropertyDialogOfDevicesAndWiresOnly) {
  const std::string out = run(onDevProp("device.png") + "> dblclick 5000,5000\n" + onDevProp("wire.png") +
                              "> dblclick 1500,0\n" + onDevProp("plain.png") +
                              "> dblclick 500,6000\n"
                              "> dblclick 500,3000\n"
                              "> dblclick 9000,-2000\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(dir.Exists("device.png")) << out;
  EXPECT_TRUE(dir.Exists("wire.png")) << out;
  EXPECT_FALSE(dir.Exists("plain.png")) << "a polyline, a line or nothing without the system's data opens nothing\n"
                                        << out;
}

TEST_F(KorvelEditHooks, RightClickOnSelectedWiresAndBjdxOpenTheEditWireDialog) {
  const std::string out = run("4000,4000 6000,6000\n" + onBjdx("typed.png") + "bjdx\n" + "-100,-100 3500,100\n" +
                              "bjdx\n" + "-100,-100 6000,6000\n" + onBjdx("menu.png") + "> rclick 1500,0 编辑导线\n");
  EXPECT_EQ(0, status) << out;
  // The switch alone opens nothing: the dialog of the steps comes only after the wire is gripped.
  const size_t wireGripped = out.find("Command: -100,-100");
  ASSERT_NE(std::string::npos, wireGripped) << out;
  EXPECT_EQ(std::string::npos, out.rfind("> png", wireGripped)) << out;
  EXPECT_TRUE(dir.Exists("typed.png")) << out;
  EXPECT_TRUE(TextInOrder(out, {"> rclick 1500,0 编辑导线", "BJDX ", "> png"})) << "the echo comes first\n" << out;
  EXPECT_TRUE(dir.Exists("menu.png")) << out;
}

TEST_F(KorvelEditHooks, UnloadTakesEveryHookAwayAndAReloadAddsEachOnce) {
  const std::string out =
      run("ARX Unload Korvel.arx\n" + onDevProp("unloaded.png") +
          "> dblclick 5000,5000\n"
          "-100,-100 3500,100\n"
          "> rclick 1500,0 编辑导线\n"
          "bjdx\n"
          "ARX Load Korvel.arx\n"
          "> dblclick 5000,5000\n" +
          onDevProp("second.png") + "-100,-100 3500,100\n" + onBjdx("reloaded.png") + "> rclick 1500,0 编辑导线\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_TRUE(TextInOrder(out, {"Korvel.arx successfully unloaded.", "Unknown command \"BJDX\"", "BJDX "})) << out;
  // Reloaded, one double-click opens one dialog: the one kept while unloaded; the second block stays unused.
  EXPECT_TRUE(dir.Exists("unloaded.png")) << out;
  EXPECT_FALSE(dir.Exists("second.png")) << out;
  EXPECT_TRUE(dir.Exists("reloaded.png")) << out;
  size_t echoes = 0;
  for (size_t at = out.find("BJDX "); at != std::string::npos; at = out.find("BJDX ", at + 1)) ++echoes;
  EXPECT_EQ(1u, echoes) << "the menu reaches Korvel once, and only while it is loaded\n" << out;
}

TEST_F(KorvelEditHooks, WithoutTheDoubleClickModuleOnlyTheOptionsTabIsAdded) {
  ASSERT_EQ(0, std::remove(install.HostFile("ACDBLCLKEDITPE.ARX").c_str()));
  const std::string out = run(onDevProp("device.png") + "> dblclick 5000,5000\n" + "-100,-100 3500,100\n" +
                              "> rclick 1500,0 编辑导线\n" + "bjdx\n" + "> on Options\n>   tab 电气设定\n" +
                              ">   png " + dir.WindowsFile("tab.png") + "\n>   click IDOK\n> end\nOPTIONS\n");
  EXPECT_EQ(0, status) << out;
  EXPECT_FALSE(dir.Exists("device.png")) << out;
  EXPECT_TRUE(TextInOrder(
      out, {"Dialog step failed: no shortcut menu showed for the choice 编辑导线", "Unknown command \"BJDX\""}))
      << out;
  EXPECT_TRUE(dir.Exists("tab.png")) << out;
  EXPECT_EQ(std::string::npos, out.find("the dialog has no tab")) << out;
}

}  // namespace
