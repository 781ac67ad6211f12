// End-to-end runs of the host with Sabrin, Korvel and a probe that calls Korvel's editor helpers as code built on it
// would, on a copy of the installation and the demo floor plan with two crossing wires drawn on it: the crossing is
// hopped and the hop removed, a device is dragged and the move cancelled with Esc, another is dragged a quarter turn,
// a block category is made and ordered, the scales are set; the drawing is saved and opened again. ezdxf reads the
// saved drawings, pictures taken before, during and after show the hop and the drag.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "gepnt3d.h"
#include "pftext.h"

namespace {

// The view shows 24000 drawing units high about the plan's middle. Boxes in drawing units: a bit of the hop's arc
// east of the vertical wire, above the horizontal one; the socket 4A at 3000,10000; where the move's cursor takes
// its copy, 10000,4000.
struct WorldBox {
  double x0, y0, x1, y1;
};
const AcGePoint3d kViewCentre(15000, 7500, 0);
const double kViewHeight = 24000;
const WorldBox kHopBox{15180, 6110, 15330, 6230};
const WorldBox kSocketBox{2300, 9300, 3700, 10700};
const WorldBox kCopyBox{9300, 3300, 10700, 4700};
// Inside the socket 4C at 7000,10000, on the line of its symbol turned by the angle of the cursor's last move
// (500, 1000) from the centre, off the symbol's line as drawn and as turned a quarter.
const WorldBox kTurningBox{7060, 10190, 7210, 10340};

// "@" is the test's folder, "^" the Esc key (read while the command runs, so at the start of a line). The wires cross
// at 15000,6000; the hop is 300 each way.
const char kSession[] =
    "ZOOM C 15000,7500 24000\n"
    "PLINE 2000,6000 28000,6000 \n"
    "PLINE 15000,1000 15000,14000 \n"
    "SAVEAS @before.dxf\n"
    "PNGOUT @wires.png\n"
    "XHOP 300\n"
    "PNGOUT @hopped.png\n"
    "SAVEAS @hopped.dxf\n"
    "SAVEAS @work.dxf\n"  // the category's own saves go to this copy
    "XUNHOP 15260,6100\n"
    "PNGOUT @unhopped.png\n"
    "XMOVE 4A 3000,10000 ~6000,7000 ~10000,4000 'PNGOUT @midmove.png\n"
    "^PNGOUT @moved.png\n"
    "XROTATE 4C 7000,10000 ~8000,10500 ~7500,11000 'PNGOUT @midrotate.png 7000,11000\n"
    "PNGOUT @rotated.png\n"
    "XCAT\n"
    "XSCALE 100 50\n"
    "SAVEAS @saved.dxf\n";

class KorvelHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("floorplan.dxf", ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf"));
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_HELPERS_PROBE + "\n");
  }
  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
    // The pictures, to look at.
    if (const char* look = std::getenv("VALMO_LOOK_DIR")) RunShell("cp " + dir.HostPath() + "/*.png " + look);
  }

  void run(std::string script, const std::string& drawing) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
      script.replace(at, 1, dir.WindowsPath() + "\\");
    for (size_t at = script.find('^'); at != std::string::npos; at = script.find('^', at))
      script.replace(at, 1, "\x1b");
    int status = -1;
    out = install.RunHost(PfGbkToUtf8(script), dir.WindowsFile(drawing), &status);
    ASSERT_EQ(0, status);
  }

  std::string facts(const std::string& kind, const std::string& args) {
    return RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/helpers/helper_facts.py " + kind + " " + args);
  }

  // The lit pixels of one box of a picture.
  struct Lit {
    int white = -1, red = -1, other = -1;
  };
  Lit box(const char* picture, const WorldBox& world) {
    const std::string script = "/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + dir.HostFile(picture);
    int width = 0, height = 0;
    std::sscanf(RunShell(script).c_str(), "size %d %d", &width, &height);
    // The picture's height spans the view's height, its middle the view's centre.
    const double pixel = kViewHeight / (height > 0 ? height : 1);
    auto column = [&](double x) { return int(width / 2 + (x - kViewCentre.x) / pixel); };
    auto row = [&](double y) { return int(height / 2 - (y - kViewCentre.y) / pixel); };
    const std::string rect = std::to_string(column(world.x0)) + "," + std::to_string(row(world.y1)) + "," +
                             std::to_string(column(world.x1)) + "," + std::to_string(row(world.y0));
    const std::string stats = RunShell(script + " " + rect);
    Lit lit;
    const size_t at = stats.find(rect + " ");
    if (at != std::string::npos)
      std::sscanf(stats.c_str() + at + rect.size(), " white %d red %d other %d", &lit.white, &lit.red, &lit.other);
    return lit;
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
};

TEST_F(KorvelHelpers, HopsDragsCategoriesAndScalesOnTheDemoPlan) {
  ASSERT_NO_FATAL_FAILURE(run(kSession, "floorplan.dxf"));
  EXPECT_EQ(std::vector<std::string>{"[hop] 1"}, outputLinesWith(out, "[hop]"));
  EXPECT_EQ(std::vector<std::string>{"[unhop] 0"}, outputLinesWith(out, "[unhop]"));
  EXPECT_EQ(std::vector<std::string>{"[move] 0*Cancel*"}, outputLinesWith(out, "[move]"));  // the host echoes the Esc
  EXPECT_EQ(std::vector<std::string>{"[rotate] 1"}, outputLinesWith(out, "[rotate]"));
  EXPECT_EQ((std::vector<std::string>{"[category] create 1", "[category] add 1", "[category] add 1",
                                      "[category] add again 0", "[category] order 1"}),
            outputLinesWith(out, "[category]"));
  EXPECT_EQ(std::vector<std::string>{"[scale] 100 50"}, outputLinesWith(out, "[scale]"));

  // The pictures: the hop's arc only while it stands; the socket hidden while its copy follows the cursor, back
  // in its place when Esc ends the move.
  EXPECT_EQ(0, box("wires.png", kHopBox).white);
  EXPECT_GT(box("hopped.png", kHopBox).white, 0);
  EXPECT_EQ(0, box("unhopped.png", kHopBox).white);
  EXPECT_GT(box("wires.png", kSocketBox).red, 0);
  EXPECT_EQ(0, box("midmove.png", kSocketBox).red);
  EXPECT_GT(box("midmove.png", kCopyBox).red, 0);
  EXPECT_GT(box("moved.png", kSocketBox).red, 0);
  EXPECT_EQ(0, box("moved.png", kCopyBox).red);
  // The quarter turn: its preview shows the symbol turned as the cursor points, the drawing keeps it turned by 90.
  EXPECT_EQ(0, box("wires.png", kTurningBox).red);
  EXPECT_GT(box("midrotate.png", kTurningBox).red, 0);
  EXPECT_EQ(0, box("rotated.png", kTurningBox).red);

  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  // The hop: two vertices 300 either side of the crossing on the vertical wire, the first with the hop's bulge, and
  // their record; the horizontal wire as drawn.
  EXPECT_EQ(PfGbkToUtf8("wire 2000,6000,0 28000,6000,0 | hops none\n"
                        "wire 15000,1000,0 15000,5700,1.078 15000,6300,0 15000,14000,0 | hops 1070:1 "
                        "1011:15000,5700,0 1011:15000,6300,0\n"
                        "device 4A SOCKET at 3000,10000 rotation 0 invisible 0\n"
                        "categories none\n"
                        "scale 绘图比例 none\n"
                        "scale 出图比例 none\n"),
            facts("drawing", dir.HostFile("hopped.dxf") + " 4A"));
  // At the end: the hop gone with its record, the cancelled move left 4A as it was, 4C turned a quarter, the
  // category with LAMP moved first, the scales on the model-space block.
  EXPECT_EQ(PfGbkToUtf8("wire 2000,6000,0 28000,6000,0 | hops none\n"
                        "wire 15000,1000,0 15000,14000,0 | hops none\n"
                        "device 4A SOCKET at 3000,10000 rotation 0 invisible 0\n"
                        "device 4C SOCKET at 7000,10000 rotation 90 invisible 0\n"
                        "category 插座类: 1=LAMP 1=SOCKET\n"
                        "scale 绘图比例 1000=100\n"
                        "scale 出图比例 1000=50\n"),
            facts("drawing", dir.HostFile("saved.dxf") + " 4A 4C"));
  // Byte for byte, every entity the session left in the end as it was: all but the turned socket (the wire's hop
  // came and went, the cancelled move hid and showed 4A).
  EXPECT_EQ("changed 4C\n", facts("changed", dir.HostFile("before.dxf") + " " + dir.HostFile("saved.dxf")));
}

TEST_F(KorvelHelpers, TheCategoryAndScalesAreInTheReopenedDrawing) {
  ASSERT_NO_FATAL_FAILURE(run("XCAT\nXSCALE 200 25\nSAVEAS @saved.dxf\n", "floorplan.dxf"));
  ASSERT_NO_FATAL_FAILURE(run("XLIST\n", "saved.dxf"));
  EXPECT_EQ((std::vector<std::string>{PfGbkToUtf8("[categories] 插座类: LAMP SOCKET"),
                                      PfGbkToUtf8("[categories] SOCKET in 插座类")}),
            outputLinesWith(out, "[categories]"));
  EXPECT_EQ(std::vector<std::string>{"[scales] 200 25"}, outputLinesWith(out, "[scales]"));
}

}  // namespace
