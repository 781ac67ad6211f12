// End-to-end run of the host with the command plug-in Sabrin and Korvel as installed, on a copy of the installation
// and a floor plan (walls, two dimensions on "DIM"). The designer sets the scale 1:150, presses the toolbar button
// "矩形布置" and lays out 2 rows of 4 switches wired along the rows, wires the end of row 1 to the start of row 2,
// moves one switch and erases another, derives the system diagram, greys the drawing and gives its colours back,
// hides the dimensions and shows them again, locks, freezes and turns off layers (one of them inside LINE), lists the
// toolbars, unloads Sabrin (the free placement's dialog open) and loads it again. The saved drawings are read by ezdxf,
// the pictures by their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"

namespace {

std::vector<std::string> sabrinRunStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

std::set<std::string> sabrinRunKeys(const std::map<std::string, int>& counts) {
  std::set<std::string> keys;
  for (const auto& item : counts) keys.insert(item.first);
  return keys;
}

std::multiset<std::string> sabrinRunBag(const std::vector<std::string>& lines) {
  return std::multiset<std::string>(lines.begin(), lines.end());
}

// "^" is the Esc key, "@" the test's folder. The 1:150 scale makes each switch 1800 x 900 (the product of the
// device scale 10, the block scale 0.1 and the sheet scale 150); the rectangle 1000,1000 to 13000,7000 holds the
// 2 x 4 array half a spacing from its edges: x 2500, 5500, 8500, 11500, y 2500, 5500. The wire leaves the last
// switch of row 1 by its right side and enters the first of row 2 by its left. That switch then moves up 300, the
// last of row 2 goes; the diagram is built from every device, based at 16000,1000.
const char kSabrinRunScript[] =
    "ZOOM W -1500,-1500 36000,9500\n"
    "> on #251\n"
    ">   select 1175 150\n"
    ">   click IDOK\n"
    "> end\n"
    "setScale\n"
    "> toolbutton 设备布置 矩形布置\n"
    "> dialog #224\n"
    "> type 1037 2\n"
    "> key Tab\n"
    "> type 1038 4\n"
    "> key Tab\n"
    "> select 1019 行向接线\n"
    "> palette Wirefold\n"
    "> tab 交换机\n"
    "> thumb 接入交换机\n"
    "1000,1000\n"
    "~7000,4000\n"
    "~13000,7000\n"
    "13000,7000\n"
    "^pmbx\n"
    "12400,2500\n"
    "1600,5500\n"
    "\n"
    "^MOVE W 1500,5000 3500,6000  2500,5500 2500,5800\n"
    "ERASE W 10500,5000 12500,6000 \n"
    "> on #257\n"
    ">   click IDOK\n"
    "> end\n"
    "ps\n"
    "W 500,500 13500,7500\n"
    "\n"
    "16000,1000\n"
    "LINKPORTS placed\n"
    "SAVEAS @placed.dxf\n"
    "setMapCol\n"
    "PNGOUT @grey.png\n"
    "SAVEAS @grey.dxf\n"
    "restoreMapCol\n"
    "hideDim\n"
    "SAVEAS @hidden.dxf\n"
    "PNGOUT @hidden.png\n"
    "showDim\n"
    "SAVEAS @restored.dxf\n"
    "PNGOUT @restored.png\n"
    "LINE 0,-3000 'lockOtherLayer\n"
    "'jxbz\n"
    "3000,-3000\n"
    "\n"
    "lockLayer\n"
    "freezeOtherLayer\n"
    "closeOtherLayer\n"
    "SAVEAS @layers.dxf\n"
    "PNGOUT @layers.png\n"
    "> toolbars\n"
    "rybz\n"
    "ARX U Sabrin.arx\n"
    "> dialog #232\n"
    "> toolbars\n"
    "jxbz\n"
    "ARX L Sabrin.arx\n"
    "> toolbars\n"
    "> framepng @frame.png\n";

// The toolbars the sample database makes for the user "管理员" (power 3): one per command type, visited 4, 3, 2, 1
// (IDs below 16 come newest first); the first two dock at the right, the others float 55 apart. Their buttons in
// GroupNo order, "--" a separator; a command of GroupNo 1000 or more has none.
struct SabrinRunToolbar {
  const char* name;
  const char* place;
  std::vector<std::pair<const char*, const char*>> buttons;  // {Description, command}
};

const std::vector<SabrinRunToolbar> kSabrinRunToolbars = {
    {"设备图块",
     "docked right",
     {{"单口信息插座", "xxcz1"}, {"双口信息插座", "xxcz2"}, {"无线接入点", "wxap"}, {"网络摄像机", "wlsxj"}}},
    {"图层",
     "docked right",
     {{"关闭当前图层", "closeLayer"},
      {"关闭其他图层", "closeOtherLayer"},
      {"冻结当前图层", "freezeLayer"},
      {"冻结其他图层", "freezeOtherLayer"},
      {"锁定当前图层", "lockLayer"},
      {"锁定其他图层", "lockOtherLayer"},
      {"", "--"},
      {"打开全部图层", "kqbc"},
      {"打开所选实体的图层", "zkxc"},
      {"合并图层", "hbtc"},
      {"删除所选实体的图层", "scxc"}}},
    {"布线",
     "floating 125,120",
     {{"平面布线", "pmbx"},
      {"替换导线", "devLineDisplace"},
      {"", "--"},
      {"创建房间", "createroom"},
      {"设置当前比例", "setScale"},
      {"平面图生成系统图", "ps"},
      {"定义设备连接点", "port"}}},
    {"设备布置",
     "floating 180,120",
     {{"图块面板", "BlkPalette"},
      {"自由布置", "rybz"},
      {"矩形布置", "jxbz"},
      {"扇形布置", "sxjb"},
      {"两点间均布", "ldjb"},
      {"沿弧线均布", "hxjb"},
      {"", "--"},
      {"替换设备", "devBlkDisplace"},
      {"缩放设备", "devBlkScale"},
      {"旋转设备", "devBlkRorate"}}},
};

// The host's listing of those toolbars (GBK), their icons in the installation's folder.
std::vector<std::string> sabrinRunToolbarListing(const std::string& programWindows) {
  std::vector<std::string> listing = {"Toolbars of the menu group ACAD: " + std::to_string(kSabrinRunToolbars.size())};
  for (const SabrinRunToolbar& toolbar : kSabrinRunToolbars) {
    listing.push_back(std::string("Toolbar \"") + toolbar.name + "\": " + toolbar.place + ", " +
                      std::to_string(toolbar.buttons.size()) + " items");
    for (size_t i = 0; i < toolbar.buttons.size(); ++i) {
      const std::string command = toolbar.buttons[i].second,
                        icon = "\"" + programWindows + "\\support\\ToolBarBmp\\" + command + ".ico\"";
      listing.push_back("  " + std::to_string(i) +
                        (command == "--" ? std::string(" separator")
                                         : std::string(" button \"") + toolbar.buttons[i].first + "\" macro \"" +
                                               command + " \" bitmaps " + icon + " " + icon));
    }
  }
  return listing;
}

// Each listing of the toolbars on the command line (UTF-8): its heading line and the lines of its toolbars.
std::vector<std::vector<std::string>> sabrinRunListings(const std::string& out) {
  std::vector<std::vector<std::string>> listings;
  bool inside = false;
  for (const std::string& line : outputLines(out)) {
    if (line.rfind("Toolbars of the menu group ACAD: ", 0) == 0) {
      listings.push_back({line});
      inside = true;
    } else if (inside && (line.rfind("Toolbar \"", 0) == 0 || line.rfind("  ", 0) == 0)) {
      listings.back().push_back(line);
    } else {
      inside = false;
    }
  }
  return listings;
}

// The view of the pictures: the script's ZOOM W keeps its centre and height when docked bars narrow the window.
const double kSabrinViewX = 17250, kSabrinViewY = 4000, kSabrinViewHeight = 28125;

class SabrinRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_SABRIN_PROBE + "\n");
    RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/sabrin/make_plan.py " + dir.HostFile("plan.dxf"));
  }

  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  std::string script(std::string s = kSabrinRunScript) const {
    for (size_t at = s.find('@'); at != std::string::npos; at = s.find('@', at))
      s.replace(at, 1, dir.WindowsPath() + "\\");
    for (size_t at = s.find('^'); at != std::string::npos; at = s.find('^', at)) s.replace(at, 1, "\x1b");
    return PfGbkToUtf8(s);
  }

  std::vector<std::string> facts(const std::string& arguments) const {
    return outputLines(RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/sabrin/sabrin_facts.py " + arguments));
  }

  // The plan's facts, with the port positions the probe printed for the drawing saved under the tag.
  std::vector<std::string> planFacts(const std::string& tag) const {
    std::string ports;
    for (const std::string& line : sabrinRunStarting(outputLines(out), "[ports " + tag + "] ")) ports += line + "\n";
    dir.Write(tag + ".ports", ports);
    return facts("plan " + dir.HostFile(tag + ".dxf") + " " + dir.HostFile(tag + ".ports"));
  }

  // The colours of each named region ("NAME:x0,y0,x1,y1" in drawing units) of a picture: {name: {"r,g,b": count}}.
  std::map<std::string, std::map<std::string, int>> colours(const std::string& png,
                                                            const std::vector<std::string>& regions) const {
    std::string command = "/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/sabrin/sabrin_png.py " + dir.HostFile(png) +
                          " " + std::to_string(kSabrinViewX) + " " + std::to_string(kSabrinViewY) + " " +
                          std::to_string(kSabrinViewHeight);
    for (const std::string& region : regions) command += " " + region;
    std::map<std::string, std::map<std::string, int>> found;
    for (const std::string& line : outputLines(RunShell(command))) {
      std::istringstream words(line);
      std::string name, item;
      words >> name;
      while (words >> item) {
        const size_t colon = item.rfind(':');
        if (colon != std::string::npos) found[name][item.substr(0, colon)] = std::atoi(item.c_str() + colon + 1);
      }
    }
    return found;
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
  int status = -1;
};

TEST_F(SabrinRun, TheDesignerWorksThroughSabrinsCommandsToolbarsAndPaletteFromLoadToReload) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  out = install.RunHost(script(), dir.WindowsFile("plan.dxf"), &status);
  ASSERT_EQ(0, status);

  // The command line: every step found its dialog or palette; nothing failed to reach the database; the only
  // unknown command is the one typed while Sabrin was unloaded.
  // The free placement's dialog, left open for the palette, went with Sabrin.
  EXPECT_EQ(std::vector<std::string>{"Dialog step failed: no dialog #232 is open: > dialog #232"},
            outputLinesWith(out, "Dialog step failed"));
  for (const char* bad : {"still open", "错误", "出错", "失败", "没找到"})
    EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, PfGbkToUtf8(bad))) << bad;
  EXPECT_EQ(std::vector<std::string>{"Unknown command \"JXBZ\".  HELP lists the commands."},
            outputLinesWith(out, "Unknown command"))
      << "only jxbz after the unload";
  EXPECT_EQ(std::vector<std::string>(), outputLinesWith(dir.Read("platform.log"), "acedAlert")) << "alerts";

  // The plan: 7 switches on their places (one moved up 300, one erased), each with its data; the wires along the
  // rows and the one from row 1 to row 2 linked at both ends, on the ports where the switches now stand; the wire
  // that ran to the erased switch keeps its other end only; the diagram names each plan device and back, 7 of them.
  const std::vector<std::string> placed = planFacts("placed");
  EXPECT_EQ(std::vector<std::string>(), sabrinRunStarting(placed, "fault "));
  EXPECT_EQ(sabrinRunBag({"2500,2500", "5500,2500", "8500,2500", "11500,2500", "2500,5800", "5500,5500", "8500,5500"}),
            sabrinRunBag(sabrinRunStarting(placed, "device ")));
  EXPECT_EQ(sabrinRunBag({"2500,2500 5500,2500", "5500,2500 8500,2500", "8500,2500 11500,2500", "11500,2500 2500,5800",
                          "2500,5800 5500,5500", "5500,5500 8500,5500", "8500,5500 -"}),
            sabrinRunBag(sabrinRunStarting(placed, "wire ")));
  EXPECT_EQ(std::vector<std::string>{"7"}, sabrinRunStarting(placed, "system-blocks "));

  // The checker itself finds a plan gone wrong: a link record taken from a wire, a switch off its place.
  pfRunPython(dir,
              "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "wire = [e for e in doc.modelspace().query('LWPOLYLINE') if e.has_xdata('PortLinkDevices')][0]\n"
              "wire.set_xdata('PortLinkDevices', list(wire.get_xdata('PortLinkDevices'))[3:])\n"
              "device = [e for e in doc.modelspace().query('INSERT') if e.has_xdata('DevId')][0]\n"
              "device.dxf.insert = (device.dxf.insert.x + 10, device.dxf.insert.y)\n"
              "doc.saveas(sys.argv[2])\n",
              dir.HostFile("placed.dxf") + " " + dir.HostFile("broken.dxf"));
  const std::vector<std::string> broken =
      facts("plan " + dir.HostFile("broken.dxf") + " " + dir.HostFile("placed.ports"));
  EXPECT_EQ(1u, sabrinRunStarting(broken, "fault ").size()) << "the link record";
  EXPECT_NE(sabrinRunStarting(placed, "device "), sabrinRunStarting(broken, "device ")) << "the switch";

  // Greyed: every entity in the grey 253, its colour recorded. Hidden: both dimensions on the frozen, locked and
  // turned off layer "hideEnt", their layer recorded.
  const std::vector<std::string> grey = facts("greyed " + dir.HostFile("placed.dxf") + " " + dir.HostFile("grey.dxf"));
  EXPECT_EQ(std::vector<std::string>(), sabrinRunStarting(grey, "fault "));
  ASSERT_EQ(1u, sabrinRunStarting(grey, "greyed ").size());
  EXPECT_GT(std::atoi(sabrinRunStarting(grey, "greyed ")[0].c_str()), 30);
  const std::vector<std::string> hidden = facts("hidden " + dir.HostFile("hidden.dxf"));
  EXPECT_EQ(std::vector<std::string>({"hideEnt DIM", "hideEnt DIM"}), sabrinRunStarting(hidden, "dimension "));
  EXPECT_EQ(std::vector<std::string>{"locked frozen off"}, sabrinRunStarting(hidden, "layer hideEnt "));

  // Greyed and given back, hidden and shown: every entity has its colour and layer again and keeps no record of
  // them; the dimensions are back on "DIM"; the hidden layer stays, off.
  const std::vector<std::string> restored =
      facts("restored " + dir.HostFile("placed.dxf") + " " + dir.HostFile("restored.dxf"));
  EXPECT_EQ(std::vector<std::string>(), sabrinRunStarting(restored, "fault "));
  EXPECT_EQ(std::vector<std::string>({"DIM", "DIM"}), sabrinRunStarting(restored, "dimension "));
  EXPECT_EQ(std::vector<std::string>{"- - off"}, sabrinRunStarting(restored, "layer hideEnt "));
  ASSERT_EQ(1u, sabrinRunStarting(restored, "compared ").size());
  EXPECT_GT(std::atoi(sabrinRunStarting(restored, "compared ")[0].c_str()), 30);

  // The layers: the current one locked only; every other locked, frozen and off. The line drawn while the other
  // layers were locked inside LINE is on the current layer.
  const std::vector<std::string> layers = facts("layers " + dir.HostFile("layers.dxf"));
  ASSERT_EQ(1u, sabrinRunStarting(layers, "current ").size());
  const std::string current = sabrinRunStarting(layers, "current ")[0];
  const std::vector<std::string> states = sabrinRunStarting(layers, "layer ");
  EXPECT_GT(states.size(), 4u);
  for (const std::string& state : states) {
    const std::string name = state.substr(0, state.find(' ')), flags = state.substr(name.size() + 1);
    EXPECT_EQ(name == current ? "locked - -" : "locked frozen off", flags) << name;
  }
  EXPECT_EQ(std::vector<std::string>{current + " 0,-3000 3000,-3000"}, sabrinRunStarting(layers, "line "));
  // Inside LINE the transparent lockOtherLayer ran and LINE went on; the placement jxbz was refused there.
  EXPECT_EQ(1u, outputLinesWith(out, "Resuming LINE command.").size());
  EXPECT_EQ(1u, outputLinesWith(out, "** That command may not be invoked transparently **").size());
  EXPECT_TRUE(contains(out, "'jxbz\n** That command may not be invoked transparently **"));

  // The pictures: first the drawing in the grey 253, all but the white definition points of the dimensions (on
  // "Defpoints", at three corners of the floor), while the arrowheads and texts their blocks hold on "DIM" stay
  // cyan; then the walls yellow by their layer, one red of its own, the room name and a switch white, a wire
  // between two switches blue again and the dimension lines cyan. With the dimensions hidden the walls stay and
  // the dimensions are gone; with every layer but the current one frozen and off only the line drawn on it shows.
  const std::vector<std::string> regions = {
      "all:-500,-500,36000,14000",  "wall:200,-200,13800,200",    "red:200,7800,13800,8200",
      "name:10000,3800,11500,4500", "switch:4700,2100,6300,2900", "wire:3500,2300,4500,2700",
      "dimx:1000,-1300,13000,-700", "dimy:-1300,1000,-700,7000",  "below:200,-3200,2800,-2800"};
  auto greyPicture = colours("grey.png", regions), coloured = colours("restored.png", regions),
       hiddenPicture = colours("hidden.png", regions), layersPicture = colours("layers.png", regions);
  for (const char* region : {"wall", "red", "name", "switch", "wire"})
    EXPECT_EQ(std::set<std::string>{"130,130,130"}, sabrinRunKeys(greyPicture[region])) << region;
  EXPECT_GT(greyPicture["all"]["130,130,130"], 3000);
  EXPECT_LE(greyPicture["all"]["255,255,255"], 3) << "the definition points";
  EXPECT_EQ((std::set<std::string>{"130,130,130", "255,255,255"}), sabrinRunKeys(greyPicture["all"]));
  for (const char* region : {"dimx", "dimy"}) {
    EXPECT_GT(greyPicture[region]["130,130,130"], 100) << region;
    EXPECT_GT(coloured[region]["0,255,255"], 100) << region;
    EXPECT_EQ(std::set<std::string>{"0,255,255"}, sabrinRunKeys(coloured[region])) << region;
    EXPECT_EQ(std::set<std::string>(), sabrinRunKeys(hiddenPicture[region])) << region;
  }
  EXPECT_EQ(std::set<std::string>{"255,255,0"}, sabrinRunKeys(coloured["wall"]));
  EXPECT_GT(coloured["red"]["255,0,0"], 200);
  EXPECT_GT(coloured["name"]["255,255,255"], 20);
  EXPECT_EQ(std::set<std::string>{"0,0,255"}, sabrinRunKeys(coloured["wire"]));
  EXPECT_GT(coloured["switch"]["255,255,255"], 30);
  EXPECT_EQ(coloured["wall"], hiddenPicture["wall"]);
  EXPECT_EQ(coloured["wire"], hiddenPicture["wire"]);
  for (const char* region : {"wall", "red", "wire", "dimx", "dimy"})
    EXPECT_EQ(std::set<std::string>(), sabrinRunKeys(layersPicture[region])) << region;
  EXPECT_GT(layersPicture["below"]["255,255,255"], 50) << "the line on the current layer";

  // The toolbars: the four of the database in their order, places and buttons; none after the unload, and the
  // four once each after the reload (the unload deleted what the load had added).
  const std::vector<std::vector<std::string>> listings = sabrinRunListings(out);
  ASSERT_EQ(3u, listings.size());
  std::vector<std::string> expected;
  for (const std::string& line : sabrinRunToolbarListing(install.ProgramWindows()))
    expected.push_back(PfGbkToUtf8(line));
  EXPECT_EQ(expected, listings[0]);
  EXPECT_EQ(std::vector<std::string>{"Toolbars of the menu group ACAD: 0"}, listings[1]);
  EXPECT_EQ(expected, listings[2]);
}

// Two database commands for outlets given the same input place alike: after the free placement is chosen, each
// places one outlet per point until Esc, whatever the command before it left behind.
TEST_F(SabrinRun, EachDatabaseCommandPlacesOutletsUntilEscLikeTheOneBefore) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  out = install.RunHost(script("rybz\n"
                               "xxcz1\n"
                               "2000,2000\n"
                               "4000,2000\n"
                               "^xxcz2\n"
                               "6000,2000\n"
                               "8000,2000\n"
                               "^xxcz1\n"
                               "10000,2000\n"
                               "^SAVEAS @outlets.dxf\n"),
                        dir.WindowsFile("plan.dxf"), &status);
  ASSERT_EQ(0, status);
  EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, "Unknown command")) << "a point taken for a command";
  const std::string devices = pfRunPython(dir,
                                          "import sys, ezdxf\n"
                                          "doc = ezdxf.readfile(sys.argv[1])\n"
                                          "for e in doc.modelspace().query('INSERT'):\n"
                                          "    if e.has_xdata('DevId'):\n"
                                          "        print('%s %d,%d' % (e.dxf.name, e.dxf.insert.x, e.dxf.insert.y))\n",
                                          dir.HostFile("outlets.dxf"));
  const std::vector<std::string> lines = outputLines(devices);
  std::vector<std::string> points;
  for (const std::string& line : lines) points.push_back(line.substr(line.find(' ') + 1));
  EXPECT_EQ(sabrinRunBag({"2000,2000", "4000,2000", "6000,2000", "8000,2000", "10000,2000"}), sabrinRunBag(points))
      << devices;
}

// Each layer command has its way back: after the current layer is turned off and locked and every other one is
// turned off, frozen and locked, restoreLayer (which does nothing) leaves them so, and the host's -LAYER turns them
// on, thaws and unlocks them; it refuses to freeze the current layer.
TEST_F(SabrinRun, TheLayersShutByTheLayerCommandsComeBackThroughLayer) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  out = install.RunHost(script("closeOtherLayer\nfreezeOtherLayer\nlockOtherLayer\nlockLayer\nSAVEAS @shut.dxf\n"
                               "restoreLayer\nSAVEAS @restored.dxf\n"
                               "-LAYER\nON\n*\nT\n*\nU\n*\nF\n*\n\nSAVEAS @open.dxf\n"
                               "closeLayer\nkqbc\nSAVEAS @on.dxf\n"),
                        dir.WindowsFile("plan.dxf"), &status);
  ASSERT_EQ(0, status);
  struct Expected {
    const char* drawing;
    const char* current;  // the current layer's state
    const char* others;   // every other layer's
  };
  // Freezing every layer at last freezes all but the current one.
  const Expected kStates[] = {{"shut", "locked - -", "locked frozen off"},
                              {"restored", "locked - -", "locked frozen off"},
                              {"open", "- - -", "- frozen -"},
                              {"on", "- - -", "- frozen -"}};
  for (const Expected& expected : kStates) {
    const std::vector<std::string> layers = facts("layers " + dir.HostFile(std::string(expected.drawing) + ".dxf"));
    ASSERT_EQ(1u, sabrinRunStarting(layers, "current ").size()) << expected.drawing;
    const std::string current = sabrinRunStarting(layers, "current ")[0];
    const std::vector<std::string> states = sabrinRunStarting(layers, "layer ");
    EXPECT_GT(states.size(), 2u) << expected.drawing;
    for (const std::string& state : states) {
      const std::string name = state.substr(0, state.find(' ')), flags = state.substr(name.size() + 1);
      EXPECT_EQ(name == current ? expected.current : expected.others, flags) << expected.drawing << " " << name;
    }
  }
  EXPECT_EQ(1u, outputLinesWith(out, "It is the CURRENT layer.").size());
}

// xd pauses after the 24th and the 47th of 50 items; in a script each pause takes one line, an empty one here, and
// the script's lines after it run as commands.
TEST_F(SabrinRun, XdPagesFiftyItemsAndTheScriptGoesOnAfterIt) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  pfRunPython(dir,
              "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "doc.appids.new('PAGED')\n"
              "line = doc.modelspace().add_line((30000, 30000), (30100, 30000))\n"
              "line.set_xdata('PAGED', [(1070, i) for i in range(1, 50)])\n"
              "doc.saveas(sys.argv[1])\n",
              dir.HostFile("plan.dxf"));
  out = install.RunHost(script("xd\n"
                               "W 29900,29900 30200,30100\n"
                               "\n"
                               "\n"
                               "\n"
                               "SAVEAS @after.dxf\n"),
                        dir.WindowsFile("plan.dxf"), &status);
  ASSERT_EQ(0, status);
  EXPECT_EQ(2u, outputLinesWith(out, "Press <ENTER> to continue...").size()) << out;
  EXPECT_EQ(1u, outputLinesWith(out, "(1070 . 49)").size()) << "the last item";
  EXPECT_TRUE(dir.Exists("after.dxf")) << "the line after the pauses ran";
}

}  // namespace
