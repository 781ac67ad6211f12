// acad.exe with a probe plug-in that adds toolbars through the host's automation objects: the script lists them
// with their items and places, presses buttons (their macros run where the script stands, a separator refuses),
// and a picture of the frame shows the docked and the floating toolbars with their images.
#include <gtest/gtest.h>

#include <string>

#include "BitmapFileBytes.h"
#include "ProbeHost.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextInOrder.h"

namespace {

TEST(HostToolbarSteps, ListPressAndPictureOfTheToolbarsAProbeAdded) {
  TempDir dir;
  dir.Write("red.ico", IconFileBytes(RGB(255, 0, 0)));
  dir.Write("blue.ico", IconFileBytes(RGB(0, 0, 255)));
  const std::string red = dir.WindowsFile("red.ico"), blue = dir.WindowsFile("blue.ico");
  int status = -1;
  const std::string out = RunProbeScript(dir, VALMO_TOOLBAR_PROBE,
                                         "TBPROBE\n" + dir.WindowsPath() +
                                             "\n"
                                             "> toolbars\n"
                                             "> toolbutton 布局 矩形布置\n"
                                             "你好\n"
                                             "> toolbutton 布局 #1\n"
                                             "> toolbutton WIRING 线\n"
                                             "> toolbutton 浮动 #0\n"
                                             "abc\n"
                                             "> toolbutton 浮动 三\n"
                                             "> framepng " +
                                             dir.WindowsFile("frame.png") + "\n",
                                         &status);
  EXPECT_TRUE(TextInOrder(
      out,
      {"[probe: no images for 没有]", "Toolbars of the menu group ACAD: 3", "Toolbar \"布局\": docked right, 3 items",
       "  0 button \"矩形布置\" macro \"PROBEHELLO \" bitmaps \"" + red + "\" \"" + red + "\"", "  1 separator",
       "  2 button \"完成\" macro \"PROBEDONE \" bitmaps \"" + blue + "\"", "Toolbar \"Wiring\": docked right, 2 items",
       "  1 button \"没有\" macro \"PROBEDONE \" bitmaps none", "Toolbar \"浮动\": floating 125,120, 2 items",
       "[hello ran]", "[hello got 你好]", "Dialog step failed: the item #1 of the toolbar is a separator", "[done ran]",
       "[hello ran]", "[hello got abc]", "Dialog step failed: the toolbar 浮动 has no button 三"}));
  EXPECT_EQ(0, status);

  // The frame is 1024 pixels wide at the screen's origin: the docked bars stand at its right edge, the floating one
  // at 125,120; each shows its one red 16 x 16 image.
  const std::string stats = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " +
                                     dir.HostFile("frame.png") + " 944,0,1024,768 120,125,220,180 0,0,900,100");
  EXPECT_NE(stats.find("944,0,1024,768 white"), std::string::npos) << stats;
  EXPECT_NE(stats.find(" red 256 other", stats.find("944,0,1024,768 white")), std::string::npos) << stats;
  EXPECT_NE(stats.find(" red 256 other", stats.find("120,125,220,180 white")), std::string::npos) << stats;
  EXPECT_NE(stats.find(" red 0 other", stats.find("0,0,900,100 white")), std::string::npos) << stats;
}

}  // namespace
