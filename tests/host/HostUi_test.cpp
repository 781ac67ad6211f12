// acad.exe with a probe plug-in that hooks into the host's user interface: the scripts' mouse steps at a client
// point (click, hold, release, drag, wheel), the Options dialog with an application's page (made when first shown,
// asked before it is left, told of OK and Cancel), double-click editing and the shortcut menus of the drawing.
#include <gtest/gtest.h>

#include <string>

#include "ProbeHost.h"
#include "TempDir.h"
#include "TextInOrder.h"

namespace {

class HostUi : public ::testing::Test {
 protected:
  std::string run(const std::string& scriptGbk) { return RunProbeScript(dir, VALMO_HOSTUI_PROBE, scriptGbk, &status); }

  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  TempDir dir;
  int status = -1;
};

TEST_F(HostUi, MouseStepsReachTheControlAtTheirPointWithTheButtonsHeld) {
  const std::string out =
      run("> on 鼠标板\n"
          ">   mclick left 401 10,20\n"
          ">   mclick right 401 30,5\n"
          ">   mdown left 401 5,5\n"
          ">   mup left 401 50,40\n"
          ">   mdrag middle 401 0,0 40,20\n"
          ">   wheel 401 12,13 -120\n"
          ">   mclick left 401 12\n"
          ">   mclick thumb 401 1,1\n"
          ">   click IDOK\n"
          "> end\n"
          "MOUSEPAD\n");
  EXPECT_TRUE(TextInOrder(out,
                          {
                              // a quick click: the release is queued before the press is handled
                              "[pad move 10,20 keys 0]",
                              "[pad ldown 10,20 keys 1 release queued]",
                              "[pad lup 10,20 keys 0]",
                              "[pad rdown 30,5 keys 2 release queued]",
                              "[pad rup 30,5 keys 0]",
                              // held: no release waits, and the move to the release point carries the button
                              "[pad ldown 5,5 keys 1]",
                              "[pad move 50,40 keys 1]",
                              "[pad lup 50,40 keys 0]",
                              // a drag moves in steps with the button held
                              "[pad mdown 0,0 keys 16]",
                              "[pad move 10,5 keys 16]",
                              "[pad move 40,20 keys 16]",
                              "[pad mup 40,20 keys 0]",
                              "[pad wheel -120 at 12,13]",
                              "Dialog step failed: \"12\" is no client point x,y",
                              "Dialog step failed: there is no mouse button thumb",
                          }))
      << out;
  EXPECT_EQ(std::string::npos, out.find("[pad ldown 5,5 keys 1 release queued]")) << out;
  EXPECT_EQ(0, status);
}

TEST_F(HostUi, OptionsDialogMakesAPageWhenShownAsksItBeforeLeavingAndTellsItOfOkAndCancel) {
  const std::string out =
      run("> on Options\n"
          ">   png " +
          dir.WindowsFile("files.png") +
          "\n"
          ">   tab 探针页\n"
          ">   type 402 stay\n"
          ">   tab Files\n"
          ">   type 402 hello\n"
          ">   tab Files\n"
          ">   tab 探针页\n"
          ">   click IDOK\n"
          "> end\n"
          "OPTIONS\n"
          "> on Options\n"
          ">   tab 探针页\n"
          ">   click IDCANCEL\n"
          "> end\n"
          "OPTIONS\n"
          "> on Options\n"
          ">   click IDOK\n"
          "> end\n"
          "OPTIONS\n");
  EXPECT_TRUE(TextInOrder(
      out, {"[init dialog OptionsDialog]", "> tab 探针页", "[page made]", "[page activation 1]",
            "[page changing refused]", "Dialog step failed: the tab was not chosen", "[page changing allowed]",
            "[page activation 0]", "[page activation 1]", "[page OK \"hello\"]", "[end dialog]",
            // Cancel reaches the page
            "[init dialog OptionsDialog]", "[page made]", "[page cancel]", "[end dialog]",
            // a page never shown has no window: OK does not reach it
            "[init dialog OptionsDialog]", "[end dialog]"}))
      << out;
  EXPECT_EQ(2u, count(out, "[page made]")) << "one window per dialog, made when first shown\n" << out;
  EXPECT_EQ(1u, count(out, "[page OK")) << out;
  EXPECT_TRUE(dir.Exists("files.png"));
}

TEST_F(HostUi, DoubleClickAndRightClickReachTheHooksOfWhatIsUnderTheMouseOrSelected) {
  const std::string out =
      run("ZOOM C 0,0 400\n"
          "CIRCLE 100,100 20\n"
          "LINE -100,0 -50,0 \n"
          "> dblclick 120,100\n"
          "> dblclick -75,0\n"
          "> dblclick 50,-150\n"
          "> rclick 50,-150 默认的项\n"
          "70,70 130,130\n"
          "> rclick 100,100 圆的另一项\n"
          "> rclick 100,100\n"
          "ARX Unload HostUiProbe.arx\n"
          "> dblclick 120,100\n"
          "> rclick 50,-150 默认的项\n"
          "> rclick 50,-150\n");
  EXPECT_TRUE(TextInOrder(
      out, {"[start edit AcDbCircle radius 20 at 120,100]", "[finish edit]", "[default menu for nothing, 0 objects]",
            "[default command 100]", "[circle menu for AcDbCircle, 1 objects]", "[circle command 101]",
            "[circle menu for AcDbCircle, 1 objects]"}))
      << out;
  // The line has no extension, the empty point no entity; an unloaded application's hooks are gone.
  EXPECT_EQ(1u, count(out, "[start edit")) << out;
  EXPECT_EQ(1u, count(out, "[default command")) << out;
  EXPECT_EQ(1u, count(out, "[circle command")) << "a menu closed without a choice runs nothing\n" << out;
}

// The double-click edits what the mouse is on, not a line drawn later whose end lies within the pick box beside it.
TEST_F(HostUi, DoubleClickEditsTheEntityUnderTheMouseNotANeighbourInThePickBox) {
  const std::string out =
      run("ZOOM C 0,0 400\n"
          "CIRCLE 100,100 20\n"
          "LINE 121,100 200,100 \n"
          "> dblclick 120,100\n");
  EXPECT_EQ(1u, count(out, "[start edit AcDbCircle radius 20 at 120,100]")) << out;
}

}  // namespace
