// End-to-end run of the host with Korvel and a probe whose commands do what the layout commands will with
// the core's glue, on a copy of the installation and the demo floor plan. The designer chooses the rectangle,
// sets its dialog, picks the access switch in the block palette, moves into the drawing, switches to free
// placement and changes the device size in the palette's strip. Checked: what the core reads, that the palette's
// cancel and "drawBlk" reached the command line before the script's next line, where the dialogs' places are kept
// in the settings file, and a picture of the frame with the palette docked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"
#include "windows.h"

namespace {

// The lines that start with the tag ("[glue]"), without the tag, in order.
std::vector<std::string> tagged(const std::string& out, const std::string& tag) {
  std::vector<std::string> found;
  for (const std::string& line : outputLines(out))
    if (line.rfind(tag + " ", 0) == 0) found.push_back(line.substr(tag.size() + 1));
  return found;
}

// Regions of the frame's picture: the first row of thumbnails of the palette docked at the left, and the rest of
// its tab.
const std::string kThumbnailRow = "0,100,240,150";
const std::string kBelowThumbnails = "0,150,240,700";

// The coloured pixels region_png.py counted in a region; -1 when it did not report it.
int coloured(const std::string& stats, const std::string& region) {
  const size_t at = stats.find(region + " ");
  int light = 0, count = -1, colours = 0;
  if (at == std::string::npos || std::sscanf(stats.c_str() + at + region.size(), " light %d coloured %d colours %d",
                                             &light, &count, &colours) != 3)
    return -1;
  return count;
}

class KorvelPaletteGlue : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream plan(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf", std::ios::binary);
    std::stringstream bytes;
    bytes << plan.rdbuf();
    dir.Write("floorplan.dxf", bytes.str());
    // Korvel alone with the probe: the palette's "drawBlk" starts no placement here, the run checks what the glue
    // hands on.
    dir.Write("Program/support/acad.rx", std::string("Korvel.arx\n") + VALMO_GLUE_PROBE + "\n");
    settings = install.ProgramWindows() + "\\support\\sysconfig.ini";
  }
  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  std::string profile(const char* section, const char* key) {
    char value[256] = "";
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, settings.c_str());
    return value;
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string settings;
  std::string out;
  int status = -1;
};

// The index of the first line at or after `from` that contains the text; npos when none does.
size_t lineWith(const std::vector<std::string>& all, const std::string& text, size_t from) {
  for (size_t i = from; i < all.size(); ++i)
    if (contains(all[i], text)) return i;
  return std::string::npos;
}

TEST_F(KorvelPaletteGlue, TheDesignerPicksASymbolInTheRectangleModeAndGoesOnInFreeMode) {
  // The rectangle chosen and its dialog set, the mouse over it; a placement waiting for its point when the symbol
  // is clicked; the next line of the script a point.
  std::string script =
      "LAYOUTMODE 1\n"
      "> dialog #224\n"
      "> type 1037 3\n"
      "> key Tab\n"
      "> select 1019 行向接线\n"
      "> mouse\n"
      "LAYOUTPLACE\n"
      "> palette Wirefold\n"
      "> tab 交换机\n"
      "> hover 接入交换机\n"
      "> thumb 接入交换机\n"
      "5,7\n"
      "LAYOUTREAD\n"
      "~100,100\n"
      "LAYOUTREAD\n"
      "LAYOUTMODE 0\n"
      "> palette Wirefold\n"
      "> type 233 12.5\n"
      "> key Tab\n"
      "> framepng @frame.png\n"
      "LAYOUTREAD\n";
  for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
    script.replace(at, 1, dir.WindowsPath() + "\\");
  out = install.RunHost(PfGbkToUtf8(script), dir.WindowsFile("floorplan.dxf"), &status);
  ASSERT_EQ(0, status);
  EXPECT_FALSE(contains(out, "Dialog step failed"));

  // The click on the thumbnail cancelled the waiting placement and entered "drawBlk", both before the command line
  // took the script's next line, the point.
  const std::vector<std::string> all = outputLines(out);
  const size_t click = lineWith(all, PfGbkToUtf8("> thumb 接入交换机"), 0);
  ASSERT_NE(std::string::npos, click);
  const size_t cancelled = lineWith(all, "[place] cancelled", click);
  const size_t drawBlk = lineWith(all, "drawBlk", click);
  const size_t nextLine = lineWith(all, "5,7", click);
  EXPECT_LT(cancelled, drawBlk);
  EXPECT_LT(drawBlk, nextLine);
  EXPECT_NE(std::string::npos, nextLine);

  // What the core reads: the rectangle in force with the symbol picked, the mouse over its dialog; then over the
  // drawing; then free placement with the new device size, the rectangle's dialog closed.
  const std::vector<std::string> glue = tagged(out, "[glue]");
  ASSERT_GE(glue.size(), 3u);
  EXPECT_EQ(PfGbkToUtf8("g_iCmdSelect=1 g_strCurBlkName=接入交换机 g_bMouseOverDlg=1 devScale=10 breakLine=0"),
            glue[glue.size() - 3]);
  EXPECT_EQ(PfGbkToUtf8("g_iCmdSelect=1 g_strCurBlkName=接入交换机 g_bMouseOverDlg=0 devScale=10 breakLine=0"),
            glue[glue.size() - 2]);
  EXPECT_EQ(PfGbkToUtf8("g_iCmdSelect=0 g_strCurBlkName=接入交换机 g_bMouseOverDlg=0 devScale=12.5 breakLine=0"),
            glue.back());
  const std::vector<std::string> dialogs = tagged(out, "[dialogs]");
  ASSERT_GE(dialogs.size(), 3u);
  EXPECT_EQ("rybz=0 jxbz=1 sxbz=0 ldjb=0 hxjb=0 pmbx=0 room=0", dialogs[dialogs.size() - 3]);
  EXPECT_EQ("rybz=1 jxbz=0 sxbz=0 ldjb=0 hxjb=0 pmbx=0 room=0", dialogs.back());
  const std::vector<std::string> rectangle = tagged(out, "[jxbz]");
  ASSERT_FALSE(rectangle.empty());
  EXPECT_EQ("m_nRowNum=3 m_nColNum=2 m_nLinkMode=1 m_strLineName=DEFAULT", rectangle.back());
  const std::vector<std::string> palette = tagged(out, "[palette]");
  ASSERT_GE(palette.size(), 3u);
  for (const std::string& each : palette) {
    EXPECT_EQ(0u, each.find("shown=1 docked=1 left=1 tabs=5 ")) << each;
    EXPECT_TRUE(contains(each, PfGbkToUtf8(" active=交换机"))) << each;
  }

  // The rectangle's place was kept under its template's id when free placement closed it; none under the control
  // id every top-level dialog shares. The strip kept the device size.
  // It stood where a dialog without a kept place opens.
  EXPECT_EQ("100", profile("窗口位置", "224X"));
  EXPECT_EQ("50", profile("窗口位置", "224Y"));
  EXPECT_EQ("<none>", profile("窗口位置", "0X"));
  EXPECT_EQ(12.5, std::atof(profile("plan", "devScale").c_str()));

  // The frame: the palette docked at its left shows the switches' two symbols, in their colour, in the row under
  // its strip, and nothing below them.
  ASSERT_TRUE(dir.Exists("frame.png"));
  const std::string stats = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/region_png.py " +
                                     dir.HostFile("frame.png") + " " + kThumbnailRow + " " + kBelowThumbnails);
  int width = 0, height = 0;
  ASSERT_EQ(2, std::sscanf(stats.c_str(), "size %d %d", &width, &height)) << stats;
  EXPECT_EQ(1024, width);
  EXPECT_EQ(768, height);
  EXPECT_GT(coloured(stats, kThumbnailRow), 200) << stats;
  EXPECT_EQ(0, coloured(stats, kBelowThumbnails)) << stats;
}

}  // namespace
