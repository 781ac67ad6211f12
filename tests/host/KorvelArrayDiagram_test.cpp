// End-to-end run of the host with Sabrin, Korvel and a probe that lists the ports, on a copy of the installation:
// Sabrin's commands run the rectangle layout from the palette and the system diagram. The designer types
// 3 rows of 4 wired along rows into the rectangle dialog, picks the switch in the palette, drags the array from
// 0,0 (pictured twice during the drag) and accepts it at 6000,3000; then builds the system diagram of the whole
// plan, rows upward, spaced 300 and 400, based at 10000,0. The saved drawing is read by ezdxf (every device, wire,
// link record and cross reference where the designer expects it), and the pictures show the previews following
// the cursor, then the array and its diagram.
#include <gtest/gtest.h>

#include "TextSearch.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "pftext.h"
#include "windows.h"

namespace {

std::vector<std::string> linesStarting(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : outputLines(out))
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

// "^" is the Esc key, which ends the layout's next pass; "@" the test's folder. The view is fixed first, so that
// the pictures map drawing units to pixels: the window -1000..17000 x -4850..8650 fills the 800 x 600 view.
const char kScript[] =
    "ZOOM W -1000,-4850 17000,8650\n"
    "jxbz\n"
    "> dialog #224\n"
    "> type 1037 3\n"
    "> key Tab\n"
    "> type 1038 4\n"
    "> key Tab\n"
    "> select 1019 行向接线\n"
    "> palette Wirefold\n"
    "> tab 交换机\n"
    "> thumb 接入交换机\n"
    "0,0\n"
    "~3000,1500\n"
    "~12000,3000\n"
    "'PNGOUT @wide.png\n"
    "~6000,3000\n"
    "'PNGOUT @drag.png\n"
    "6000,3000\n"
    "^LINKPORTS plan\n"
    "> on #257\n"
    ">   check 向上\n"
    ">   type 233 300\n"
    ">   type 234 400\n"
    ">   click IDOK\n"
    "> end\n"
    "ps\n"
    "W -500,-500 6500,3500\n"
    "\n"
    "10000,0\n"
    "LINKPORTS diagram\n"
    "SAVEAS @diagram.dxf\n"
    "PNGOUT @diagram.png\n";

// A picture of the view that the script's ZOOM W set: the window fills the 800 x 600 drawing window exactly, and the
// view keeps its centre and height when the window changes size (the palette docked during the drag narrows it).
class Picture {
 public:
  explicit Picture(const std::string& file) : file_(file) {
    std::sscanf(stats("").c_str(), "size %d %d", &width_, &height_);
    if (height_ > 0) unitsPerPixel_ = kViewHeight / height_;
  }

  // The rectangle of pixels that shows (x, y) ± (dx, dy) drawing units, a pixel more on each side.
  std::string box(double x, double y, double dx, double dy) const {
    const int x0 = pixelX(x - dx) - 1, x1 = pixelX(x + dx) + 2, y0 = pixelY(y + dy) - 1, y1 = pixelY(y - dy) + 2;
    return std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," + std::to_string(y1);
  }

  // The white pixels (symbols) and the other lit ones (the wires' green) of each box, in the order given.
  std::vector<std::pair<int, int>> lit(const std::vector<std::string>& boxes) const {
    std::string rects;
    for (const std::string& b : boxes) rects += " " + b;
    std::vector<std::pair<int, int>> counts;
    for (const std::string& line : outputLines(stats(rects))) {
      char rect[64] = "";
      int white = 0, red = 0, other = 0;
      if (std::sscanf(line.c_str(), "%63s white %d red %d other %d", rect, &white, &red, &other) == 4)
        counts.push_back({white, red + other});
    }
    return counts;
  }

 private:
  static constexpr double kViewCentreX = 8000, kViewCentreY = 1900, kViewHeight = 13500;

  std::string stats(const std::string& rects) const {
    return RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + file_ + rects);
  }
  int pixelX(double x) const { return int(std::floor(width_ / 2.0 + (x - kViewCentreX) / unitsPerPixel_)); }
  int pixelY(double y) const { return int(std::floor(height_ / 2.0 - (y - kViewCentreY) / unitsPerPixel_)); }

  std::string file_;
  int width_ = 0, height_ = 0;
  double unitsPerPixel_ = 1;
};

// The switch is 1200 x 600 at the scale product 100, its insertion point in its middle.
const double kHalfWidth = 600, kHalfHeight = 300;

// The boxes of the 3 x 4 devices of a rectangle from 0,0 to the corner, each half a spacing from the edges.
std::vector<std::string> arrayBoxes(const Picture& picture, double cornerX, double cornerY) {
  std::vector<std::string> boxes;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      boxes.push_back(picture.box(cornerX * (c + 0.5) / 4, cornerY * (r + 0.5) / 3, kHalfWidth, kHalfHeight));
  return boxes;
}

std::vector<std::string> diagramBoxes(const Picture& picture) {
  std::vector<std::string> boxes;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) boxes.push_back(picture.box(10600 + 1800 * c, 300 + 1600 * r, kHalfWidth, kHalfHeight));
  return boxes;
}

// The gaps between neighbours in a row, where only their wire passes: the plan's (300 wide) and the diagram's (600).
std::vector<std::string> gapBoxes(const Picture& picture) {
  std::vector<std::string> boxes;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      boxes.push_back(picture.box(1500 + 1500 * c, 500 + 1000 * r, 100, kHalfHeight));
      boxes.push_back(picture.box(11500 + 1800 * c, 300 + 1600 * r, 250, kHalfHeight));
    }
  return boxes;
}

class KorvelArrayDiagram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_ARRAY_DIAGRAM_PROBE + "\n");
    // The rectangle dialog's wire type, as a designer's earlier choice left it in the settings.
    const std::string settings = install.ProgramWindows() + "\\support\\sysconfig.ini";
    WritePrivateProfileStringA("jxbx", "lineName", "超五类双绞线", settings.c_str());
  }

  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  std::string script() const {
    std::string s = kScript;
    for (size_t at = s.find('@'); at != std::string::npos; at = s.find('@', at))
      s.replace(at, 1, dir.WindowsPath() + "\\");
    for (size_t at = s.find('^'); at != std::string::npos; at = s.find('^', at)) s.replace(at, 1, "\x1b");
    return PfGbkToUtf8(s);
  }

  // The checker's report on a drawing, with the port positions the probe printed for it.
  std::string check(const std::string& drawing, const std::string& tag) {
    std::string ports;
    for (const std::string& line : linesStarting(out, "[ports " + tag + "] ")) ports += line + "\n";
    dir.Write(tag + ".ports", ports);
    return RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/arraydiagram/array_diagram_facts.py " +
                    dir.HostFile(drawing) + " " + dir.HostFile(tag + ".ports"));
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
  int status = -1;
};

TEST_F(KorvelArrayDiagram, TheDesignerDragsARectangleArrayAndDerivesItsSystemDiagram) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  out = install.RunHost(script(), "", &status);
  ASSERT_EQ(0, status);
  // Nothing the system reports as an error, no alert, and every step found its dialog or palette.
  for (const char* bad : {"Dialog step failed", "Unknown command", "still open", "错误", "出错", "没找到", "失败"})
    EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, PfGbkToUtf8(bad))) << bad;
  EXPECT_EQ(std::vector<std::string>(), outputLinesWith(dir.Read("platform.log"), "acedAlert")) << "alerts";

  // The drawing: 12 switches on the grid, 9 wires along the rows, 12 system blocks on the diagram's grid, 9 system
  // wires; every link recorded at both ends; no preview left behind.
  const std::string report = check("diagram.dxf", "diagram");
  EXPECT_EQ(std::vector<std::string>(), linesStarting(report, "fault ")) << report;
  EXPECT_EQ((std::vector<std::string>{"plan-devices 12", "plan-wires 9", "system-blocks 12", "system-wires 9"}),
            linesStarting(report, "count "))
      << report;

  // During the drag the previews follow the cursor: at 12000,3000 the array is spread wide, at 6000,3000 it
  // stands where it is then placed. No preview stays behind and nothing of the diagram is there yet.
  const Picture wide(dir.HostFile("wide.png")), drag(dir.HostFile("drag.png")), done(dir.HostFile("diagram.png"));
  const std::vector<std::pair<int, int>> wideArray = wide.lit(arrayBoxes(wide, 12000, 3000));
  ASSERT_EQ(12u, wideArray.size());
  for (const auto& lit : wideArray) EXPECT_GT(lit.first, 100) << "wide.png";
  for (const auto& lit : drag.lit(arrayBoxes(drag, 6000, 3000))) EXPECT_GT(lit.first, 100) << "drag.png";
  const std::vector<std::string> wideAtDrag = arrayBoxes(drag, 12000, 3000);
  for (size_t i = 3; i < wideAtDrag.size(); i += 4)
    EXPECT_EQ(std::make_pair(0, 0), drag.lit({wideAtDrag[i]}).at(0)) << wideAtDrag[i];
  for (const auto& lit : drag.lit(diagramBoxes(drag))) EXPECT_EQ(std::make_pair(0, 0), lit) << "drag.png";

  // Afterwards the array and the diagram are drawn, each row joined by its green wires.
  const std::vector<std::pair<int, int>> array = done.lit(arrayBoxes(done, 6000, 3000)),
                                         diagram = done.lit(diagramBoxes(done));
  ASSERT_EQ(12u, array.size());
  ASSERT_EQ(12u, diagram.size());
  for (size_t i = 0; i < array.size(); ++i) {
    EXPECT_GT(array[i].first, 100) << "plan device " << i;
    EXPECT_GT(diagram[i].first, 100) << "system block " << i;
  }
  for (const auto& lit : done.lit(gapBoxes(done))) EXPECT_GT(lit.second, 8) << "a wire between neighbours";

  // The checker itself finds a drawing gone wrong: a switch moved off its place, a link record taken away.
  pfRunPython(dir,
              PfGbkToUtf8("import sys, ezdxf\n"
                          "doc = ezdxf.readfile(sys.argv[1])\n"
                          "devices = [e for e in doc.modelspace().query('INSERT') if e.has_xdata('平面设备')]\n"
                          "devices[0].dxf.insert = (devices[0].dxf.insert.x + 10, devices[0].dxf.insert.y)\n"
                          "wire = [e for e in doc.modelspace().query('LWPOLYLINE') if e.has_xdata('系统设备')][0]\n"
                          "tags = list(wire.get_xdata('PortLinkDevices'))\n"
                          "wire.set_xdata('PortLinkDevices', tags[3:])\n"
                          "doc.saveas(sys.argv[2])\n"),
              dir.HostFile("diagram.dxf") + " " + dir.HostFile("broken.dxf"));
  const std::string broken = check("broken.dxf", "diagram");
  EXPECT_EQ(1u, outputLinesWith(broken, "fault plan device ").size()) << broken;
  EXPECT_EQ(1u, outputLinesWith(broken, " records of ").size()) << broken;
}

}  // namespace
