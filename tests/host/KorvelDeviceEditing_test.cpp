// End-to-end runs of the host with Sabrin, Korvel and a probe whose commands do what the command plug-in's will
// (place a catalogue device, make a wire, open the connection-point dialog), on a copy of the installation and a
// plan with the symbol 新设备 that has no connection points yet. The designer edits the core switch through a
// double-click (state, serial, installation place, then the floor's label laid out in the attribute dialog), the
// wire through its shortcut menu, places the points of 新设备 and changes two settings in the host's Options
// dialog. ezdxf reads the saved drawing; the settings file, the command line and a picture of every dialog show the
// rest. Two more runs: Korvel unloaded and loaded again, and the host without its double-click module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextInOrder.h"
#include "pftext.h"
#include "windows.h"

namespace {

std::vector<std::string> editingLinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    at = end + 1;
  }
  return found;
}

size_t editingCount(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The lines of the second text that the first does not hold, in order.
std::vector<std::string> editingChangedLines(const std::string& before, const std::string& after) {
  const std::vector<std::string> old = editingLinesStarting(before, "");
  std::vector<std::string> changed;
  for (const std::string& line : editingLinesStarting(after, ""))
    if (std::find(old.begin(), old.end(), line) == old.end()) changed.push_back(line);
  return changed;
}

// The designer's session; "@" is the test's folder. The view shows 20 drawing units a pixel about 5000,4000. The
// switch is double-clicked inside its symbol, off the model's label drawn over it, which a pick there would take.
const char kEditingSession[] =
    "ZOOM C 5000,4000 12000\n"
    "EEPLACE 核心交换机 5000,5000\n"
    "PLINE 0,0 3000,0 \n"
    "EEWIRE 六类双绞线\n"
    "SAVEAS @placed.dxf\n"
    // The switch: state, serial and installation place, then the floor's label shown right of the symbol.
    "> on 设备属性\n"
    ">   select 211 拆除\n"
    ">   type 208 A-01\n"
    ">   select 242 安装位置\n"
    ">   type 265 网络中心三楼\n"
    ">   click 210\n"
    ">   png @devprop.png\n"
    ">   on 属性编辑\n"
    ">     select 279 楼层\n"
    ">     check 267\n"
    // Two steps back, so that the preview shows room right of the symbol.
    ">     wheel 257 185,165 -120\n"
    ">     wheel 257 185,165 -120\n"
    ">     mclick left 257 340,165\n"
    ">     png @propedit.png\n"
    ">     click IDOK\n"
    ">   end\n"
    ">   click 266\n"
    ">   click IDOK\n"
    "> end\n"
    "> dblclick 4450,5150\n"
    // Again: the labels confirmed once more, the property dialog cancelled.
    "> on 设备属性\n"
    ">   on 属性编辑\n"
    ">     png @propedit-again.png\n"
    ">     click IDOK\n"
    ">   end\n"
    ">   click 266\n"
    ">   click IDCANCEL\n"
    "> end\n"
    "> dblclick 4450,5150\n"
    // The wire, gripped, through its shortcut menu: red, on the fibre layer, 4x2.5.
    "-100,-100 3500,100\n"
    "> on 编辑导线\n"
    ">   check 6011\n"
    ">   click 6172\n"
    ">   check 6013\n"
    ">   select 6012 TW-光缆\n"
    ">   check 6017\n"
    ">   select 6341 4x2.5\n"
    ">   png @bjdx.png\n"
    ">   png @bjdx-colour.png 6172\n"
    ">   click 3\n"
    "> end\n"
    "> rclick 1500,0 编辑导线\n"
    // The points of 新设备: an input, then an output.
    "> on 设备信息设置\n"
    ">   mclick left 257 30,110\n"
    ">   check 262\n"
    ">   mclick left 257 240,206\n"
    ">   png @ports.png\n"
    ">   png @ports-preview.png 257\n"
    ">   click 258\n"
    "> end\n"
    "EEPORTS 新设备\n"
    // The settings: a larger device scale kept across another tab, and wire counts as numbers.
    "> on Options\n"
    ">   tab 电气设定\n"
    ">   type 6072 12.5\n"
    ">   tab Files\n"
    ">   tab 电气设定\n"
    ">   check 6082\n"
    ">   png @options.png\n"
    ">   click IDOK\n"
    "> end\n"
    "OPTIONS\n"
    "SAVEAS @edited.dxf\n"
    "PNGOUT @edited.png\n";

// A switch and a wire, as in the session above.
const char kEditingPlaced[] =
    "ZOOM C 5000,4000 12000\n"
    "EEPLACE 核心交换机 5000,5000\n"
    "PLINE 0,0 3000,0 \n"
    "EEWIRE 六类双绞线\n";

// Each way into Korvel's dialogs: a double-click on the switch, "编辑导线" on the gripped wire, "bjdx", the tab of
// the Options dialog. Where they are expected to open, each dialog writes its picture "TAG-WAY.png" and closes; where
// not, none has steps (one opening anyway would be cancelled and logged). The Options dialog opens either way.
std::string editingWaysIn(const std::string& tag, bool open) {
  auto on = [&](const std::string& title, const std::string& way, const std::string& close) {
    return open ? "> on " + title + "\n>   png @" + tag + "-" + way + ".png\n>   click " + close + "\n> end\n"
                : std::string();
  };
  return on("设备属性", "dblclick", "IDCANCEL") + "> dblclick 4450,5150\n-100,-100 3500,100\n" +
         on("编辑导线", "menu", "4") + "> rclick 1500,0 编辑导线\n" + on("编辑导线", "bjdx", "4") +
         "bjdx\n> on Options\n>   tab 电气设定\n>   png @" + tag + "-options.png\n>   click IDCANCEL\n> end\nOPTIONS\n";
}

class KorvelDeviceEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_DEVEDIT_PROBE + "\n");
    // No toolbars: the pictures are of the drawing view as it stands with no bar docked at the frame's edges.
    ASSERT_EQ("", SqlExec(dir.HostFile("Program/support/TwDb.mdb"), "DELETE FROM S_CmdType;"));
    dir.Write("answers.txt", "acedSetColorDialog:=1\n");
  }

  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  // The plan to start from, written by ezdxf.
  void writePlan() {
    RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/devedit/edit_plan.py " + dir.HostFile("plan.dxf"));
  }

  std::string script(const std::string& text) const {
    std::string s = text;
    for (size_t at = s.find('@'); at != std::string::npos; at = s.find('@', at))
      s.replace(at, 1, dir.WindowsPath() + "\\");
    return PfGbkToUtf8(s);
  }

  std::string run(const std::string& text, const std::string& drawing) {
    return install.RunHost(script(text), dir.WindowsFile(drawing), &status,
                           "PLATFORM_AUTOMATION_FILE=" + dir.HostFile("answers.txt"));
  }

  std::string check(const std::string& before, const std::string& after) const {
    return RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/devedit/edit_facts.py " + dir.HostFile(before) +
                    " " + dir.HostFile(after));
  }

  std::string settingsText() const { return dir.Read("Program/support/sysconfig.ini"); }

  // The pixels of a colour ("white", "red" or "other" lit ones) in a rectangle of a picture of the test's folder.
  int pictureCount(const std::string& picture, const std::string& rect, const std::string& colour) const {
    const std::string stats =
        RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " + dir.HostFile(picture) + " " + rect);
    int white = -1, red = -1, other = -1;
    for (const std::string& line : editingLinesStarting(stats, rect + " "))
      std::sscanf(line.c_str(), "white %d red %d other %d", &white, &red, &other);
    return colour == "white" ? white : colour == "red" ? red : other;
  }

  std::string setting(const char* section, const char* key) const {
    const std::string ini = install.ProgramWindows() + "\\support\\sysconfig.ini";
    char text[256] = "";
    ::GetPrivateProfileStringA(section, key, "(none)", text, sizeof text, ini.c_str());
    return text;
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string out;
  int status = -1;
};

TEST_F(KorvelDeviceEditing, TheDesignerEditsADeviceItsLabelsAWireASymbolsPointsAndTheSettings) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  writePlan();
  const std::string settingsBefore = settingsText();
  out = run(kEditingSession, "plan.dxf");
  ASSERT_EQ(0, status);
  // Every step found its dialog and control, and nothing was reported as an error.
  for (const char* bad : {"Dialog step failed", "Unknown command", "still open", "错误", "出错", "失败"})
    EXPECT_EQ(0u, editingCount(out, PfGbkToUtf8(bad))) << bad;
  EXPECT_TRUE(TextInOrder(out, {"> rclick 1500,0 编辑导线", "BJDX ", "> check 6011"})) << "the menu's echo";
  EXPECT_TRUE(TextInOrder(out, {"[ports] 新设备 confirmed=1"}));
  // Each dialog opened as often as the designer opened it.
  const std::string log = dir.Read("platform.log");
  for (const auto& opened : std::vector<std::pair<const char*, size_t>>{
           {"[设备属性]", 2}, {"[属性编辑]", 2}, {"[编辑导线]", 1}, {"[设备信息设置]", 1}, {"[Options]", 1}})
    EXPECT_EQ(opened.second, editingCount(log, PfGbkToUtf8(opened.first))) << opened.first << "\n" << log;

  // The drawing: the switch's records and labels, the wire, the symbol's points, as the checker reads them.
  const std::string report = check("placed.dxf", "edited.dxf");
  EXPECT_EQ(std::vector<std::string>(), editingLinesStarting(report, "fault ")) << report;
  EXPECT_EQ(4u, editingLinesStarting(report, "text ").size()) << report;

  // The settings file: the two settings changed, nothing else.
  EXPECT_EQ("12.5", setting("plan", "devScale"));
  EXPECT_EQ("0", setting("leaderShow", "leaderBias"));
  EXPECT_EQ((std::vector<std::string>{"devScale=12.5", "leaderBias=0"}),
            editingChangedLines(settingsBefore, settingsText()));

  // The pictures: the wire red and the floor's label right of the switch in the view (20 units a pixel about
  // 5000,4000); the colour button red; the input marker red and the output marker white where they were clicked.
  EXPECT_GT(pictureCount("edited.png", "150,497,300,504", "red"), 100) << "the wire";
  EXPECT_GT(pictureCount("edited.png", "445,236,512,254", "white"), 20) << "the floor's label";
  EXPECT_EQ(0, pictureCount("edited.png", "445,236,512,254", "red")) << "the floor's label";
  EXPECT_GT(pictureCount("bjdx-colour.png", "2,2,40,14", "red"), 200) << "the colour button";
  EXPECT_GT(pictureCount("ports-preview.png", "24,104,37,117", "red"), 5) << "the input marker";
  EXPECT_GT(pictureCount("ports-preview.png", "234,200,247,213", "white"), 5) << "the output marker";
  EXPECT_EQ(0, pictureCount("ports-preview.png", "234,200,247,213", "red")) << "the output marker";
  for (const char* picture :
       {"devprop.png", "propedit.png", "propedit-again.png", "bjdx.png", "ports.png", "options.png"})
    EXPECT_TRUE(dir.Exists(picture)) << picture;

  // The checker finds a drawing gone wrong: the wire's colour back, a label drawn twice, the state's record named
  // after its value, an output point lost.
  pfRunPython(dir,
              PfGbkToUtf8("import sys, ezdxf\n"
                          "doc = ezdxf.readfile(sys.argv[1])\n"
                          "space = doc.modelspace()\n"
                          "wire = [e for e in space.query('LWPOLYLINE') if e.has_xdata('Valmo')][0]\n"
                          "wire.dxf.color = 256\n"
                          "label = [e for e in space.query('TEXT') if e.dxf.text == '地下一层'][0]\n"
                          "space.add_text('地下一层', dxfattribs={'insert': label.dxf.insert})\n"
                          "switch = [e for e in space.query('INSERT') if e.dxf.name == '核心交换机'][0]\n"
                          "items = list(switch.get_xdata('DevProp-状态'))\n"
                          "doc.appids.new('DevProp-拆除')\n"
                          "switch.set_xdata('DevProp-拆除', [(1000, '拆除')] + items[1:])\n"
                          "doc.blocks.get('新设备').block_record.discard_xdata('输出连接点')\n"
                          "doc.saveas(sys.argv[2])\n"),
              dir.HostFile("edited.dxf") + " " + dir.HostFile("broken.dxf"));
  const std::string broken = check("placed.dxf", "broken.dxf");
  for (const char* fault : {"fault the wire is colour 256", "fault the labels beside the switch",
                            "fault a record is named after the value 拆除", "fault 新设备 holds 输出连接点 []"})
    EXPECT_EQ(1u, editingCount(broken, PfGbkToUtf8(fault))) << fault << "\n" << broken;
}

TEST_F(KorvelDeviceEditing, UnloadingKorvelTakesEveryWayInAwayAndLoadingItAgainBringsEachBackOnce) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  writePlan();
  out = run(std::string(kEditingPlaced) + "ARX Unload Korvel.arx\n" + editingWaysIn("unloaded", false) +
                "ARX Load Korvel.arx\n" + editingWaysIn("loaded", true),
            "plan.dxf");
  ASSERT_EQ(0, status);
  const std::string log = dir.Read("platform.log");
  ASSERT_TRUE(TextInOrder(out, {"Korvel.arx successfully unloaded.", "Korvel.arx successfully loaded."}));
  const std::string unloaded = out.substr(0, out.find("successfully loaded.")),
                    loaded = out.substr(out.find("successfully loaded."));
  // Unloaded: the switch has no double-click editing, the gripped wire no menu, "bjdx" is unknown and the Options
  // dialog has no tab 电气设定.
  EXPECT_TRUE(TextInOrder(log, {"double-click: the AcDbBlockReference has no double-click editing",
                                "right-click: no application gives a shortcut menu here"}));
  EXPECT_EQ(0u, editingCount(unloaded, "BJDX "));
  EXPECT_EQ(1u, editingCount(unloaded, "Unknown command \"BJDX\""));
  EXPECT_EQ(1u, editingCount(unloaded, PfGbkToUtf8("Dialog step failed: the dialog has no tab 电气设定")));
  EXPECT_EQ(1u,
            editingCount(unloaded, PfGbkToUtf8("Dialog step failed: no shortcut menu showed for the choice 编辑导线")));
  EXPECT_EQ(2u, editingCount(unloaded, "Dialog step failed"));
  // Loaded again: each way opens its dialog once, the menu's item echoed once.
  EXPECT_EQ(0u, editingCount(loaded, "Dialog step failed"));
  EXPECT_EQ(1u, editingCount(loaded, "BJDX "));
  for (const char* picture : {"loaded-dblclick.png", "loaded-menu.png", "loaded-bjdx.png", "loaded-options.png"})
    EXPECT_TRUE(dir.Exists(picture)) << picture;
  EXPECT_EQ(1u, editingCount(log, PfGbkToUtf8("[设备属性]"))) << log;
  EXPECT_EQ(2u, editingCount(log, PfGbkToUtf8("[编辑导线]"))) << log;
}

TEST_F(KorvelDeviceEditing, WithoutTheHostsDoubleClickModuleOnlyTheOptionsTabIsThere) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  writePlan();
  std::remove(install.HostFile("ACDBLCLKEDITPE.ARX").c_str());
  out = run(std::string(kEditingPlaced) + editingWaysIn("without", false), "plan.dxf");
  ASSERT_EQ(0, status);
  const std::string log = dir.Read("platform.log");
  EXPECT_TRUE(TextInOrder(log, {"double-click: no double-click editing (ACDBLCLKEDITPE.ARX is not loaded)",
                                "right-click: no application gives a shortcut menu here"}));
  EXPECT_EQ(0u, editingCount(out, "BJDX "));
  EXPECT_EQ(1u, editingCount(out, "Unknown command \"BJDX\""));
  EXPECT_EQ(1u, editingCount(out, PfGbkToUtf8("Dialog step failed: no shortcut menu showed for the choice 编辑导线")));
  EXPECT_EQ(1u, editingCount(out, "Dialog step failed")) << "the tab is there";
  EXPECT_TRUE(dir.Exists("without-options.png"));
  EXPECT_EQ(0u, editingCount(log, PfGbkToUtf8("[设备属性]"))) << log;
  EXPECT_EQ(0u, editingCount(log, PfGbkToUtf8("[编辑导线]"))) << log;
}

}  // namespace
