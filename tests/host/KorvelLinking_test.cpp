// End-to-end runs of the host with Sabrin, Korvel and a probe that lists the ports, on a copy of the installation:
// Sabrin's commands place freely from the palette and wire until a wire is not completed. The
// designer places three switches A, B, C wired one to the next, edits them with the host's own commands (grips,
// MOVE with a transparent ZOOM, ROTATE, STRETCH, grip stretching a wire's end off its port and back, ERASE), draws
// a wire again by hand and places two more devices, the second across that wire; a second run moves A once more.
// Each saved drawing is read by ezdxf: every link recorded four times, once each, counts right, wire ends on the
// ports they are linked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"

namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> all;
  std::istringstream in(line);
  for (std::string word; in >> word;) all.push_back(word);
  return all;
}

// What the checker read from one saved drawing: devices and wires (by handle, in the order they were made), the
// links, the stale entries and the faults.
struct Drawing {
  std::vector<std::string> devices;
  std::vector<std::string> wires;
  std::map<std::string, std::vector<double>> at;  // a device's insertion point and angle, a wire's two ends
  std::map<std::string, std::string> layer;       // a wire's layer (UTF-8)
  std::set<std::string> links;                    // "DEVICE.port_i WIRE.port_j"
  std::set<std::string> stale;                    // "DEVICE.port_i GONE"
  std::vector<std::string> faults;

  // The device port that the wire's end is linked to ("H.port_i"), or "" when it is linked to none.
  std::string portOf(const std::string& wire, const std::string& end) const {
    std::string found;
    for (const std::string& link : links) {
      const std::vector<std::string> ends = words(link);
      if (ends[1] == wire + "." + end) found += (found.empty() ? "" : " ") + ends[0];
    }
    return found;
  }
  // The links that name the entity.
  size_t linksOf(const std::string& handle) const {
    return std::count_if(links.begin(), links.end(),
                         [&](const std::string& link) { return contains(" " + link, " " + handle + "."); });
  }
  std::vector<double> where(const std::string& handle) const {
    const auto found = at.find(handle);
    return found == at.end() ? std::vector<double>() : found->second;
  }
  bool has(const std::string& handle) const {
    return std::count(devices.begin(), devices.end(), handle) + std::count(wires.begin(), wires.end(), handle) > 0;
  }
};

void expectNear(const std::vector<double>& expected, const std::vector<double>& actual, const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 0.02) << what << " [" << i << "]";
}

bool byHandle(const std::string& a, const std::string& b) {
  return std::strtoul(a.c_str(), nullptr, 16) < std::strtoul(b.c_str(), nullptr, 16);
}

Drawing parseFacts(const std::string& facts) {
  Drawing d;
  for (const std::string& line : outputLines(facts)) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w[0] == "device" && w.size() == 6) {
      d.devices.push_back(w[1]);
      d.at[w[1]] = {std::atof(w[3].c_str()), std::atof(w[4].c_str()), std::atof(w[5].c_str())};
    } else if (w[0] == "wire" && w.size() == 7) {
      d.wires.push_back(w[1]);
      d.layer[w[1]] = w[6];
      d.at[w[1]] = {std::atof(w[2].c_str()), std::atof(w[3].c_str()), std::atof(w[4].c_str()), std::atof(w[5].c_str())};
    } else if (w[0] == "link" && w.size() == 3) {
      d.links.insert(w[1] + " " + w[2]);
    } else if (w[0] == "stale" && w.size() == 3) {
      d.stale.insert(w[1] + " " + w[2]);
    } else {
      d.faults.push_back(line);
    }
  }
  std::sort(d.devices.begin(), d.devices.end(), byHandle);
  std::sort(d.wires.begin(), d.wires.end(), byHandle);
  return d;
}

// The new handles of the list, in order: those the earlier drawing did not hold.
std::vector<std::string> newOnes(const std::vector<std::string>& now, const Drawing& before) {
  std::vector<std::string> added;
  for (const std::string& h : now)
    if (!before.has(h)) added.push_back(h);
  return added;
}

// Ends a command's loop of drags or wires as the Esc key does, before the next command is typed.
const std::string kEsc = "\x1b";

// Free placement of switches, each wired to the one before, wires under them left whole; the points follow.
const char kPlaceWired[] =
    "rybz\n"
    "> dialog #232\n"
    "> check 自动连接导线\n"
    "> select 6343 不断导线\n"
    "> palette Wirefold\n"
    "> tab 交换机\n"
    "> thumb 接入交换机\n";

// The first run, in drawing units (the switch is 1200 x 600 at the scale product 100). A, B, C sit on a rising row
// so that each wire meets its devices' sides off the middle and takes one nearest port. The layer list is left at
// its first entry; "不断导线" for the row, "导线置上" for the last two devices, E set on the wire A-B drawn again.
// "^" is the Esc key, "@" the test's folder.
const std::string kLinkingFirstRun =
    std::string(kPlaceWired) +
    "0,0\n"
    "3000,300\n"
    "6000,600\n"
    "^LINKPORTS placed\n"
    "SAVEAS @placed.dxf\n"
    // B gripped and moved up; C moved verb-noun, the view zoomed inside the move; B turned a quarter about its
    // insertion point (a turn of exactly a quarter keeps its input on the left of its extents, its outputs on the
    // right); A stretched up by a window that holds its insertion point but not the wire's start, which only the
    // relinking after STRETCH brings along.
    "2300,-100 3700,700\n"
    "MOVE 3000,300 3000,1300\n"
    "MOVE W 5300,200 6700,1000  6000,600 'ZOOM E 7000,1600\n"
    "ROTATE W 2300,900 3700,1700  3000,1300 90\n"
    "STRETCH -700,-400 550,400 0,0 0,1000\n"
    "LINKPORTS moved\n"
    "SAVEAS @moved.dxf\n"
    // The wire B-C gripped by a crossing window at its middle, its end dragged off C's input; then back.
    "4800,1570 4600,1370\n"
    "6400,1600 6400,3000\n"
    "LINKPORTS off\n"
    "SAVEAS @off.dxf\n"
    "4800,2200 4600,2000\n"
    "6400,3000 6400,1600\n"
    "LINKPORTS back\n"
    "SAVEAS @back.dxf\n"
    // C erased, then the wire A-B (by a crossing window at its middle); a new one drawn from A's port to B's input.
    "ERASE W 6300,1200 7700,2000 \n"
    "ERASE C 1750,1250 1550,1080 \n"
    "pmbx\n"
    "600,1033.3333333333\n"
    "2700,1300\n"
    "\n"
    "^LINKPORTS rewired\n"
    "SAVEAS @rewired.dxf\n"
    // Free placement again, breaking the wires under each new device: D below right, E on the middle of the new
    // wire. The wire D-E leaves D by its input, so it may take an output of E, whose input the piece from A holds.
    "rybz\n"
    "> dialog #232\n"
    "> select 6343 导线置上\n"
    "> palette Wirefold\n"
    "> tab 交换机\n"
    "> thumb 接入交换机\n"
    "4500,-1500\n"
    "1650,1166.6666666667\n"
    "^LINKPORTS first\n"
    "SAVEAS @first.dxf\n"
    "ZOOM W -1000,-3200 8000,3550\n"
    "PNGOUT @first.png\n";

// The second run on the saved drawing: A moved down left by its grip-less window.
const char kSecondRun[] =
    "MOVE W -700,700 700,1300  0,1000 -500,1500\n"
    "LINKPORTS second\n"
    "SAVEAS @second.dxf\n";

// The picture's view: the window ZOOM W of the script, fitted to the 800 x 600 drawing window.
const double kViewCentreX = 3500, kViewCentreY = 175, kPixelsPerUnit = 600.0 / 6750;
// The wire type DEFAULT's colour 5, and the symbols' lines on the devices' layer.
const char kWireBlue[] = "0,0,255";
const char kSymbolWhite[] = "255,255,255";

std::string pixelOf(double x, double y) {
  const int px = int(400 + (x - kViewCentreX) * kPixelsPerUnit + 0.5);
  const int py = int(300 - (y - kViewCentreY) * kPixelsPerUnit + 0.5);
  return std::to_string(px) + "," + std::to_string(py);
}

class KorvelLinking : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_LINKING_PROBE + "\n");
    // No toolbars: the pictures are of the drawing view as it stands with no bar docked at the frame's edges.
    ASSERT_EQ("", SqlExec(dir.HostFile("Program/support/TwDb.mdb"), "DELETE FROM S_CmdType;"));
  }

  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  std::string script(const std::string& text) const {
    std::string s = text;
    for (size_t at = s.find('@'); at != std::string::npos; at = s.find('@', at))
      s.replace(at, 1, dir.WindowsPath() + "\\");
    for (size_t at = s.find('^'); at != std::string::npos; at = s.find('^', at)) s.replace(at, 1, kEsc);
    return PfGbkToUtf8(s);
  }

  // The checker's facts on a drawing saved under the tag, with the port positions the probe printed for it.
  Drawing facts(const std::string& tag) {
    std::string ports;
    const std::string prefix = "[ports " + tag + "] ";
    for (const std::string& line : outputLines(out))
      if (line.rfind(prefix, 0) == 0) ports += line.substr(prefix.size()) + "\n";
    dir.Write(tag + ".ports", ports);
    return parseFacts(checker(tag + ".dxf", tag + ".ports"));
  }

  std::string checker(const std::string& drawing, const std::string& ports) {
    return RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/linking/link_facts.py " + dir.HostFile(drawing) +
                    " " + dir.HostFile(ports));
  }

  // Nothing the system reports as an error, and every step of the script found its dialog or palette.
  void expectCleanCommandLine() {
    for (const char* bad : {"Dialog step failed", "Unknown command", "错误", "出错", "已删除", "still open"})
      EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, PfGbkToUtf8(bad))) << bad;
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
  int status = -1;
};

TEST_F(KorvelLinking, WiresFollowEditedDevicesAndEveryLinkIsRecordedOnBothEnds) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  out = install.RunHost(script(kLinkingFirstRun), "", &status);
  ASSERT_EQ(0, status);
  expectCleanCommandLine();
  // The zoom ran inside the move, which then took its second point.
  EXPECT_EQ(1u, outputLinesWith(out, "Resuming MOVE command.").size());

  // Placed: three switches, each wired to the one before; B's input and C's input take the wires' ends.
  const Drawing placed = facts("placed");
  EXPECT_EQ(std::vector<std::string>(), placed.faults);
  ASSERT_EQ(3u, placed.devices.size());
  ASSERT_EQ(2u, placed.wires.size());
  const std::string A = placed.devices[0], B = placed.devices[1], C = placed.devices[2];
  const std::string AB = placed.wires[0], BC = placed.wires[1];
  const std::string portA = placed.portOf(AB, "port_0"), portB = placed.portOf(BC, "port_0");
  EXPECT_EQ(0u, portA.find(A + ".port_")) << portA;
  EXPECT_EQ(B + ".port_0", placed.portOf(AB, "port_1"));
  EXPECT_EQ(0u, portB.find(B + ".port_")) << portB;
  EXPECT_EQ(C + ".port_0", placed.portOf(BC, "port_1"));
  EXPECT_EQ(4u, placed.links.size());

  // Moved, turned and stretched: the same links, every end on its port where the device now stands.
  const Drawing moved = facts("moved");
  EXPECT_EQ(std::vector<std::string>(), moved.faults);
  EXPECT_EQ(placed.links, moved.links);
  expectNear({0, 1000, 0}, moved.where(A), "A");
  expectNear({3000, 1300, 90}, moved.where(B), "B");
  expectNear({7000, 1600, 0}, moved.where(C), "C");

  // The end dragged off C is linked to nothing and C's input is free; dragged back, they are linked again.
  const Drawing off = facts("off");
  EXPECT_EQ(std::vector<std::string>(), off.faults);
  EXPECT_EQ("", off.portOf(BC, "port_1"));
  EXPECT_EQ(0u, off.linksOf(C));
  EXPECT_EQ(portB, off.portOf(BC, "port_0"));
  const Drawing back = facts("back");
  EXPECT_EQ(std::vector<std::string>(), back.faults);
  EXPECT_EQ(moved.links, back.links);

  // C and the wire A-B erased, a new wire drawn: no wire names C; A's and B's ports still list the erased wire,
  // which takes no room, so the new wire took them.
  const Drawing rewired = facts("rewired");
  EXPECT_EQ(std::vector<std::string>(), rewired.faults);
  EXPECT_FALSE(rewired.has(C));
  EXPECT_FALSE(rewired.has(AB));
  const std::vector<std::string> drawn = newOnes(rewired.wires, back);
  ASSERT_EQ(1u, drawn.size());
  const std::string AB2 = drawn[0];
  EXPECT_EQ(portA, rewired.portOf(AB2, "port_0"));
  EXPECT_EQ(B + ".port_0", rewired.portOf(AB2, "port_1"));
  EXPECT_EQ(portB, rewired.portOf(BC, "port_0"));
  EXPECT_EQ("", rewired.portOf(BC, "port_1"));
  EXPECT_EQ((std::set<std::string>{portA + " " + AB, B + ".port_0 " + AB}), rewired.stale);

  // D placed, E across the new wire: the wire split into two pieces, each linked at both ends, A and B keeping
  // their ports; D's input wired to an output of E.
  const Drawing first = facts("first");
  EXPECT_EQ(std::vector<std::string>(), first.faults);
  EXPECT_FALSE(first.has(AB2));
  const std::vector<std::string> devices = newOnes(first.devices, rewired);
  ASSERT_EQ(2u, devices.size());
  const std::string D = devices[0], E = devices[1];
  const std::vector<std::string> wires = newOnes(first.wires, rewired);
  ASSERT_EQ(3u, wires.size());
  std::string toA, toB, DE;
  for (const std::string& w : wires) {
    if (first.portOf(w, "port_0") == portA) toA = w;
    if (first.portOf(w, "port_1") == B + ".port_0") toB = w;
    if (first.portOf(w, "port_0") == D + ".port_0") DE = w;
  }
  ASSERT_NE("", toA);
  ASSERT_NE("", toB);
  ASSERT_NE("", DE);
  EXPECT_EQ(E + ".port_0", first.portOf(toA, "port_1"));
  EXPECT_EQ(0u, first.portOf(toB, "port_0").find(E + ".port_")) << first.portOf(toB, "port_0");
  EXPECT_EQ(0u, first.portOf(DE, "port_1").find(E + ".port_")) << first.portOf(DE, "port_1");
  EXPECT_EQ(7u, first.links.size());
  // With no layer chosen in the dialog, the joining wires stay on their wire type's layer, as the drawn ones do.
  for (const std::string& w : first.wires) EXPECT_EQ(PfGbkToUtf8("TW-数据线"), first.layer.at(w)) << w;
  EXPECT_EQ(rewired.stale, first.stale);

  // The picture: at every linked wire end the wire's blue meets the white lines of the device's symbol.
  ASSERT_TRUE(dir.Exists("first.png"));
  std::string pixels;
  for (const std::string& link : first.links) {
    const std::vector<std::string> ends = words(link);
    const std::string wire = ends[1].substr(0, ends[1].find('.'));
    const std::vector<double> line = first.where(wire);
    const size_t start = ends[1].find(".port_0") != std::string::npos ? 0 : 2;
    pixels += " " + pixelOf(line[start], line[start + 1]);
  }
  const std::vector<std::string> seen = outputLines(
      RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/ends_png.py " + dir.HostFile("first.png") + pixels));
  ASSERT_EQ(first.links.size(), seen.size()) << pixels;
  for (const std::string& colours : seen) {
    EXPECT_TRUE(contains(colours, kWireBlue)) << colours;
    EXPECT_TRUE(contains(colours, kSymbolWhite)) << colours;
  }

  // The checker itself finds a link record taken away.
  pfRunPython(dir,
              "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "wire = doc.entitydb[sys.argv[2]]\n"
              "tags = list(wire.get_xdata('PortLinkDevices'))\n"
              "wire.set_xdata('PortLinkDevices', tags[3:])\n"
              "doc.saveas(sys.argv[3])\n",
              dir.HostFile("first.dxf") + " " + DE + " " + dir.HostFile("broken.dxf"));
  EXPECT_FALSE(parseFacts(checker("broken.dxf", "first.ports")).faults.empty());

  // Opened again and A moved: the piece's end at A moved as A did, the rest stayed.
  out = install.RunHost(script(kSecondRun), dir.WindowsFile("first.dxf"), &status);
  ASSERT_EQ(0, status);
  expectCleanCommandLine();
  const Drawing second = facts("second");
  EXPECT_EQ(std::vector<std::string>(), second.faults);
  EXPECT_EQ(first.links, second.links);
  expectNear({-500, 1500, 0}, second.where(A), "A");
  std::vector<double> end = first.where(toA);
  end[0] -= 500;
  end[1] += 500;
  expectNear(end, second.where(toA), "the piece at A");
  for (const std::string& w : {toB, DE, BC}) expectNear(first.where(w), second.where(w), w);
}

// The host erases nothing on a locked layer: a gripped device there, and one chosen by a window, stays with every
// link recorded on both ends, the wire's records included.
TEST_F(KorvelLinking, ErasingAGrippedDeviceOnALockedLayerKeepsItsLinks) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  out = install.RunHost(script(std::string(kPlaceWired) + "0,0\n3000,300\n^LINKPORTS placed\nSAVEAS @placed.dxf\n"), "",
                        &status);
  ASSERT_EQ(0, status);
  const Drawing placed = facts("placed");
  ASSERT_EQ(std::vector<std::string>(), placed.faults);
  ASSERT_EQ(2u, placed.devices.size());
  ASSERT_EQ(2u, placed.links.size());
  const std::string A = placed.devices[0];
  pfRunPython(dir,
              "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "doc.layers.add('LOCKED').lock()\n"
              "doc.entitydb[sys.argv[2]].dxf.layer = 'LOCKED'\n"
              "doc.saveas(sys.argv[3])\n",
              dir.HostFile("placed.dxf") + " " + A + " " + dir.HostFile("locked.dxf"));

  const char kErase[] =
      "-700,-400 700,400\n"
      "ERASE\n"
      "LINKPORTS gripped\n"
      "SAVEAS @gripped.dxf\n"
      "ERASE W -700,-400 700,400 \n"
      "LINKPORTS window\n"
      "SAVEAS @window.dxf\n";
  out = install.RunHost(script(kErase), dir.WindowsFile("locked.dxf"), &status);
  ASSERT_EQ(0, status);
  EXPECT_EQ(2u, outputLinesWith(out, "1 was on a locked layer.").size());
  for (const char* tag : {"gripped", "window"}) {
    const Drawing erased = facts(tag);
    EXPECT_EQ(std::vector<std::string>(), erased.faults) << tag;
    EXPECT_TRUE(erased.has(A)) << tag;
    EXPECT_EQ(placed.links, erased.links) << tag;
  }
}

// scxc deletes the layer of a picked wire with everything on it; a wire drawn next goes on its type's layer again,
// made anew as the layer scheme gives it, not on layer 0.
TEST_F(KorvelLinking, AWireDrawnAfterItsLayerWasDeletedGoesOnItsTypesLayerAgain) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  out = install.RunHost(
      script(std::string(kPlaceWired) + "0,0\n3000,300\n^LINKPORTS placed\nSAVEAS @placed.dxf\n"
                                        "scxc\nW 590,20 2410,310\n\nLINKPORTS deleted\nSAVEAS @deleted.dxf\n"
                                        "pmbx\n0,-3000\n3000,-3000\n\n^LINKPORTS drawn\nSAVEAS @drawn.dxf\n"),
      "", &status);
  ASSERT_EQ(0, status);
  const Drawing placed = facts("placed");
  ASSERT_EQ(1u, placed.wires.size());
  const std::string wireLayer = placed.layer.at(placed.wires[0]);
  EXPECT_EQ(PfGbkToUtf8("TW-数据线"), wireLayer);
  EXPECT_EQ(0u, facts("deleted").wires.size());
  const Drawing drawn = facts("drawn");
  ASSERT_EQ(1u, drawn.wires.size());
  EXPECT_EQ(wireLayer, drawn.layer.at(drawn.wires[0]));
  const std::string layers = pfRunPython(dir,
                                         "import sys, ezdxf\n"
                                         "for name in sys.argv[1:]:\n"
                                         "    doc = ezdxf.readfile(name)\n"
                                         "    print(doc.layers.has_entry('TW-\\u6570\\u636e\\u7ebf'))\n",
                                         dir.HostFile("deleted.dxf") + " " + dir.HostFile("drawn.dxf"));
  EXPECT_EQ("False\nTrue\n", layers);
}

// COPY of wired devices, then MOVE of a copied device and ERASE of the devices that were copied: a copy keeps
// the links among the entities copied with it, both ends naming the copies, and no other; moving it moves no wire of
// the originals, and erasing the originals leaves the copies' links as they were. A and B are placed wired, the
// wire A-B between them; the copies go 4000 up.
struct CopyCase {
  const char* name;
  const char* window;        // what COPY takes
  const char* moveWindow;    // one copied device, 4000 up
  const char* eraseWindows;  // the original devices that were copied
  size_t devices, wires;     // how many of each are copied
  size_t links;              // links among the copies
};

const CopyCase kCopyCases[] = {
    {"device B", "2300,-100 3700,700", "2300,3900 3700,4700", "2300,-100 3700,700", 1, 0, 0},
    {"device A with the wire", "-700,-400 2500,700", "-700,3600 700,4400", "-700,-400 700,400", 1, 1, 1},
    {"devices A, B and the wire", "-700,-400 3700,700", "-700,3600 700,4400", "-700,-400 700,400 W 2300,-100 3700,700",
     2, 1, 2},
};

// The links of the drawing that name none of the handles.
std::set<std::string> linksWithout(const Drawing& d, const std::vector<std::string>& handles) {
  std::set<std::string> kept;
  for (const std::string& link : d.links) {
    bool names = false;
    for (const std::string& h : handles) names = names || contains(" " + link, " " + h + ".");
    if (!names) kept.insert(link);
  }
  return kept;
}

TEST_F(KorvelLinking, CopiesOfWiredDevicesLinkOnlyAmongThemselves) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(c.name);
    std::string run = std::string(kPlaceWired) + "0,0\n3000,300\n^LINKPORTS placed\nSAVEAS @placed.dxf\n";
    run += "COPY W " + std::string(c.window) + "  0,0 0,4000\nLINKPORTS copied\nSAVEAS @copied.dxf\n";
    run += "MOVE W " + std::string(c.moveWindow) + "  0,0 500,500\nLINKPORTS moved\nSAVEAS @moved.dxf\n";
    run += "ERASE W " + std::string(c.eraseWindows) + " \nLINKPORTS erased\nSAVEAS @erased.dxf\n";
    out = install.RunHost(script(run), "", &status);
    ASSERT_EQ(0, status);
    expectCleanCommandLine();
    const Drawing placed = facts("placed");
    ASSERT_EQ(std::vector<std::string>(), placed.faults);
    ASSERT_EQ(2u, placed.links.size());

    // Copied: the originals keep their links; the copies are linked among themselves only, on both ends.
    const Drawing copied = facts("copied");
    EXPECT_EQ(std::vector<std::string>(), copied.faults);
    const std::vector<std::string> devices = newOnes(copied.devices, placed), wires = newOnes(copied.wires, placed);
    EXPECT_EQ(c.devices, devices.size());
    EXPECT_EQ(c.wires, wires.size());
    std::vector<std::string> copies = devices;
    copies.insert(copies.end(), wires.begin(), wires.end());
    EXPECT_EQ(placed.links, linksWithout(copied, copies));
    EXPECT_EQ(c.links, copied.links.size() - placed.links.size());

    // A copied device moved: its copied wires follow it, the originals' wires stay where they were.
    const Drawing moved = facts("moved");
    EXPECT_EQ(std::vector<std::string>(), moved.faults);
    EXPECT_EQ(copied.links, moved.links);
    for (const std::string& w : placed.wires) expectNear(placed.where(w), moved.where(w), w);

    // The copied original devices erased: the copies keep every link they had.
    const Drawing erased = facts("erased");
    EXPECT_EQ(std::vector<std::string>(), erased.faults);
    std::vector<std::string> gone;
    for (const std::string& h : placed.devices)
      if (!erased.has(h)) gone.push_back(h);
    EXPECT_EQ(c.devices, gone.size());
    EXPECT_EQ(linksWithout(moved, gone), erased.links);
    for (const std::string& h : copies) EXPECT_TRUE(erased.has(h)) << h;
  }
}

}  // namespace
