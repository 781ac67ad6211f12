// End-to-end runs of the host with Sabrin, Korvel and a probe that lists the ports, on a copy of the installation:
// a row of four switches wired along the row, then an operation that must change an entity on a locked layer (a
// device placed on a wire next to a locked device, ERASE and MOVE of a device whose wires are locked, the system
// diagram with the wire layer locked, a wired row placed while the other layers are locked). Each operation leaves
// every entity as it was and names the locked layer; the saved drawing, read by ezdxf, holds every link on both
// ends, no stale entry and no polyline without its wire data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"
#include "windows.h"

namespace {

// The wire type of the rectangle dialog, and its layer.
const char kWireType[] = "超五类双绞线";
const char kWireLayer[] = "TW-数据线";

// One row of four switches from 0,0 to 12000,1000, wired along the row: the switches stand at x 1500, 4500, 7500,
// 10500 and y 500, 1200 x 600 each, with 1800 of wire between neighbours. "^" is the Esc key, "@" the test's folder.
const char kWiredRow[] =
    "jxbz\n"
    "> dialog #224\n"
    "> type 1037 1\n"
    "> key Tab\n"
    "> type 1038 4\n"
    "> key Tab\n"
    "> select 1019 行向接线\n"
    "> palette Wirefold\n"
    "> tab 交换机\n"
    "> thumb 接入交换机\n"
    "0,0\n"
    "12000,1000\n"
    "^";

// What the checker and the drawing show after a run.
struct Outcome {
  size_t devices = 0, wires = 0, polylines = 0;
  std::vector<std::string> links, stale, faults;  // as the checker prints them, sorted
  std::vector<std::string> places;                // each device's "x y", by handle
};

std::vector<std::string> starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : outputLines(text))
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

class KorvelLockedLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_ARRAY_DIAGRAM_PROBE + "\n");
    const std::string settings = install.ProgramWindows() + "\\support\\sysconfig.ini";
    WritePrivateProfileStringA("jxbx", "lineName", kWireType, settings.c_str());
  }

  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  std::string script(const std::string& text) const {
    std::string s = text;
    for (size_t at = s.find('@'); at != std::string::npos; at = s.find('@', at))
      s.replace(at, 1, dir.WindowsPath() + "\\");
    for (size_t at = s.find('^'); at != std::string::npos; at = s.find('^', at)) s.replace(at, 1, "\x1b");
    return PfGbkToUtf8(s);
  }

  // Runs the script (GBK) on the drawing ("" for a new one), then lists the ports and saves under the tag.
  void run(const std::string& text, const std::string& drawing, const std::string& tag) {
    out = install.RunHost(script(text + "LINKPORTS " + tag + "\nSAVEAS @" + tag + ".dxf\n"),
                          drawing.empty() ? "" : dir.WindowsFile(drawing), &status);
    ASSERT_EQ(0, status);
  }

  Outcome outcome(const std::string& tag) {
    std::string ports;
    for (const std::string& line : starting(out, "[ports " + tag + "] ")) ports += line + "\n";
    dir.Write(tag + ".ports", ports);
    const std::string facts = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/linking/link_facts.py " +
                                       dir.HostFile(tag + ".dxf") + " " + dir.HostFile(tag + ".ports"));
    Outcome o;
    o.devices = starting(facts, "device ").size();
    o.wires = starting(facts, "wire ").size();
    o.links = starting(facts, "link ");
    o.stale = starting(facts, "stale ");
    o.faults = starting(facts, "fault ");
    for (const std::string& device : starting(facts, "device ")) {
      std::istringstream words(device);
      std::string handle, name, x, y;
      words >> handle >> name >> x >> y;
      o.places.push_back(x + " " + y);
    }
    const std::string count = pfRunPython(dir,
                                          "import sys, ezdxf\n"
                                          "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LWPOLYLINE')))\n",
                                          dir.HostFile(tag + ".dxf"));
    o.polylines = size_t(std::atoi(count.c_str()));
    return o;
  }

  // The system's message that the layer (GBK) is locked, as the command line showed it.
  size_t lockedMessages(const std::string& layer) const {
    return outputLinesWith(out, PfGbkToUtf8("图层\"" + layer + "\"已锁定")).size();
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
  int status = -1;
};

// The ezdxf edits that set the scene: the second switch on a locked layer of its own, or the wire layer locked.
const char kSecondDeviceLocked[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "doc.layers.add('LOCKED').lock()\n"
    "devices = sorted((e for e in doc.modelspace().query('INSERT') if e.has_xdata('Valmo')),\n"
    "                 key=lambda e: int(e.dxf.handle, 16))\n"
    "devices[1].dxf.layer = 'LOCKED'\n"
    "doc.saveas(sys.argv[2])\n";
const char kWireLayerLocked[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "doc.layers.get(sys.argv[3]).lock()\n"
    "doc.saveas(sys.argv[2])\n";

TEST_F(KorvelLockedLayers, AnOperationThatMustChangeAnEntityOnALockedLayerLeavesEveryEntityAsItWas) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  run(kWiredRow, "", "placed");
  const Outcome placed = outcome("placed");
  ASSERT_EQ(std::vector<std::string>(), placed.faults);
  ASSERT_EQ(4u, placed.devices);
  ASSERT_EQ(3u, placed.wires);
  ASSERT_EQ(6u, placed.links.size());
  ASSERT_EQ((std::vector<std::string>{"1500.00 500.00", "4500.00 500.00", "7500.00 500.00", "10500.00 500.00"}),
            placed.places);

  const struct {
    const char* name;
    const char* scene;  // the ezdxf edit
    const char* layer;  // the locked layer the system names
    std::string script;
    size_t devices, wires;
  } cases[] = {
      // Free placement wired to the device placed before it, breaking the wires under each new one: a switch above
      // the row, then one on the wire between the first switch and the locked second. Breaking that wire would
      // change the locked switch's links; the new switches and their own wire are placed.
      {"break", kSecondDeviceLocked, "LOCKED",
       "rybz\n"
       "> dialog #232\n"
       "> check 自动连接导线\n"
       "> select 6343 导线置上\n"
       "> palette Wirefold\n"
       "> tab 交换机\n"
       "> thumb 接入交换机\n"
       "3000,3000\n"
       "3000,500\n"
       "^",
       6, 4},
      {"erase", kWireLayerLocked, kWireLayer, "ERASE W 3800,100 5200,900 \n", 4, 3},
      {"move", kWireLayerLocked, kWireLayer, "MOVE W 3800,100 5200,900  4500,500 4500,1500\n", 4, 3},
      // The first switch moved with its wire to the locked second: the wire cannot be relinked there, so neither
      // moves.
      {"move-with-wire", kSecondDeviceLocked, "LOCKED", "MOVE C 800,100 2500,900  1500,500 1500,1500\n", 4, 3},
      // The diagram's wires would go on the locked layer: nothing of it is drawn.
      {"diagram", kWireLayerLocked, kWireLayer,
       "> on #257\n"
       ">   click IDOK\n"
       "> end\n"
       "ps\n"
       "W -500,-500 12500,1500\n"
       "\n"
       "20000,0\n",
       4, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string scene = std::string(c.name) + "-scene.dxf";
    pfRunPython(dir, c.scene,
                dir.HostFile("placed.dxf") + " " + dir.HostFile(scene) + " '" + PfGbkToUtf8(kWireLayer) + "'");
    run(c.script, scene, c.name);
    EXPECT_EQ(1u, lockedMessages(c.layer)) << out;
    for (const char* bad : {"出错", "错误", "Dialog step failed"})
      EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, PfGbkToUtf8(bad))) << bad;
    Outcome after = outcome(c.name);
    EXPECT_EQ(std::vector<std::string>(), after.faults);
    EXPECT_EQ(std::vector<std::string>(), after.stale);
    // Every link of the row stays; a new wire adds at most its own two.
    EXPECT_TRUE(std::includes(after.links.begin(), after.links.end(), placed.links.begin(), placed.links.end()));
    EXPECT_LE(after.links.size(), placed.links.size() + 2 * (c.wires - placed.wires));
    EXPECT_EQ(c.devices, after.devices);
    EXPECT_EQ(c.wires, after.wires);
    EXPECT_EQ(c.wires, after.polylines) << "a polyline without wire data";
    after.places.resize(placed.places.size());
    EXPECT_EQ(placed.places, after.places) << "the row's switches stay where they were";
  }
}

// With every other layer locked, a wired row would draw its wires on the locked wire layer: the devices are
// placed unwired, no polyline is left without its data, and the message names the wire layer.
TEST_F(KorvelLockedLayers, AWiredRowWhileTheWireLayerIsLockedPlacesNoWireAtAll) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  run(std::string("lockOtherLayer\n") + kWiredRow, "", "row");
  EXPECT_EQ(1u, lockedMessages(kWireLayer)) << out;
  const Outcome row = outcome("row");
  EXPECT_EQ(std::vector<std::string>(), row.faults);
  EXPECT_EQ(4u, row.devices);
  EXPECT_EQ(0u, row.wires);
  EXPECT_EQ(0u, row.polylines) << "a polyline without wire data";
}

// A wire drawn by hand on the locked wire layer: nothing is drawn, and the message names the layer.
TEST_F(KorvelLockedLayers, AWireDrawnByHandOnTheLockedWireLayerLeavesNothing) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  run("lockOtherLayer\npmbx\n0,-2000\n3000,-2000\n\n^", "", "hand");
  EXPECT_LE(1u, lockedMessages(kWireLayer)) << out;
  const Outcome hand = outcome("hand");
  EXPECT_EQ(0u, hand.polylines) << "a polyline without wire data";
}

}  // namespace
