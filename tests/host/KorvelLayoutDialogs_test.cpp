// End-to-end runs of the host with Sabrin, Korvel and a probe that opens the layout parameter dialogs as the layout
// commands will, on a copy of the installation and the demo floor plan. Each test works one dialog as a designer
// would and checks the members the core reads, what the dialog wrote to the settings file and the database, and a
// picture of the dialog; the rectangle, arc and free dialogs are opened again in a second run on the saved drawing
// and find their choices. A last test follows the keyboard focus between the dialogs and the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"
#include "windows.h"

namespace {

// The line of the command-line output that starts with the tag ("[jxbz]"), without the tag; "<none>" when absent.
// The last such line counts: the probe prints the members after each part of the script.
std::string lastLine(const std::string& out, const std::string& tag) {
  std::string found = "<none>";
  for (const std::string& line : outputLines(out))
    if (line.rfind(tag + " ", 0) == 0) found = line.substr(tag.size() + 1);
  return found;
}

// "size W H dark D light L" of a picture, with the count of each exact colour asked for.
std::string pictureStats(const std::string& file, const std::string& colours = "") {
  return RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/dialog_png.py " + file + " " + colours);
}

class KorvelLayoutDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    database = install.HostFile("support/TwDb.mdb");
    settings = install.ProgramWindows() + "\\support\\sysconfig.ini";
    dir.Write("floorplan.dxf", ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf"));
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_LAYOUT_PROBE + "\n");
  }

  // The command line of a failed run, once rather than with every failed check.
  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", out.c_str());
  }

  // Runs the host on the copy with the script ('@' stands for the test's folder) and the drawing of the test's
  // folder; the run ends well, every dialog step finds its dialog and no dialog is left open.
  void run(std::string script, const std::string& drawing, const std::string& environment = "") {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
      script.replace(at, 1, dir.WindowsPath() + "\\");
    out = install.RunHost(PfGbkToUtf8(script), dir.WindowsFile(drawing), &status, environment);
    ASSERT_EQ(0, status);
    EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, "Dialog step failed"));
    EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, "still open"));
  }

  // A dialog's picture: its face and its texts and frames.
  void expectDrawn(const char* name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(dir.Exists(name));
    const std::string stats = pictureStats(dir.HostFile(name));
    int width = 0, height = 0, dark = 0, light = 0;
    ASSERT_EQ(4, std::sscanf(stats.c_str(), "size %d %d dark %d light %d", &width, &height, &dark, &light)) << stats;
    EXPECT_GT(width, 100) << stats;
    EXPECT_GT(height, 100) << stats;
    EXPECT_GT(dark, 200) << stats;
    EXPECT_GT(light, width * height / 4) << stats;
  }

  std::string profile(const char* section, const char* key) {
    char value[256] = "";
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, settings.c_str());
    return value;
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string database;
  std::string settings;
  std::string out;
  int status = -1;
};

// The rectangle: rows and columns typed (each box left with Tab), wiring along rows, a wire type picked in the wire
// type dialog's selection mode, the mouse over the dialog, then the close box.
const char kRectangle[] =
    "LAYOUTDLG 1\n"
    "> dialog #224\n"
    "> type 1037 3\n"
    "> key Tab\n"
    "> type 1038 4\n"
    "> key Tab\n"
    "> select 1019 行向接线\n"
    "> on #233\n"
    ">   select 202 超五类双绞线\n"
    ">   png @select.png\n"
    ">   click 应用\n"
    "> end\n"
    "> click 选择线\n"
    "> png @jxbz.png\n"
    "> mouse\n"
    "> close\n"
    "LAYOUTSHOW\n";

TEST_F(KorvelLayoutDialogs, TheRectangleTakesRowsColumnsAndWiringAndKeepsThemForTheNextRun) {
  ASSERT_NO_FATAL_FAILURE(run(std::string(kRectangle) + "SAVEAS @saved.dxf\n", "floorplan.dxf"));
  // What the placement code will read: 3 rows of 4 wired along rows with the wire type picked, the rest as a fresh
  // settings file leaves it; the wire type picked is also the current one.
  EXPECT_EQ(PfGbkToUtf8("m_nRowNum=3 m_nColNum=4 m_dRowAngle=0 m_nLinkMode=1 m_dBlkRot=0 m_nBlkSideDis=0 "
                        "m_bHasKuaXian=0 m_strLineName=超五类双绞线"),
            lastLine(out, "[jxbz]"));
  // The mouse over the dialog told the core that it holds the focus.
  EXPECT_EQ(std::vector<std::string>{PfGbkToUtf8("[current] g_strCurBlkName=超五类双绞线 g_bMouseOverDlg=1")},
            outputLinesWith(out, "[current] "));
  EXPECT_EQ("3", profile("jxbx", "rowNum"));
  EXPECT_EQ("4", profile("jxbx", "colNum"));
  EXPECT_EQ("1", profile("jxbx", "linklinefangshi"));
  expectDrawn("jxbz.png");
  expectDrawn("select.png");

  // Opened again on the saved drawing, the dialog starts from the settings written; the wire type is the shipped one.
  ASSERT_NO_FATAL_FAILURE(run("LAYOUTDLG 1\nLAYOUTSHOW\n", "saved.dxf"));
  EXPECT_EQ(
      "m_nRowNum=3 m_nColNum=4 m_dRowAngle=0 m_nLinkMode=1 m_dBlkRot=0 m_nBlkSideDis=0 m_bHasKuaXian=0 "
      "m_strLineName=DEFAULT",
      lastLine(out, "[jxbz]"));
}

// The free dialog's "选 择...": a new wire type on a new layer, in green, with an annotation composed from the code
// tables and added to the history; applied, then confirmed with Enter. Then each new device is to be joined to the
// previous one on the data layer, without breaking the wires under it; and the close box.
TEST_F(KorvelLayoutDialogs, TheFreeDialogComposesAnAnnotationAndAppliesANewWireTypeOnANewLayer) {
  const char kFree[] =
      "LAYOUTDLG 0\n"
      "> dialog #232\n"
      "> on #233\n"
      ">   type 202 测试线\n"
      ">   select 203 Continuous\n"
      ">   type 204 TW-测试\n"
      ">   type 205 1\n"
      ">   click 211\n"
      ">   on #208\n"
      ">     on #209\n"
      ">       select 6196 UTP6\n"
      ">       click IDOK\n"
      ">     end\n"
      ">     click 导线型号\n"
      ">     check 阻燃\n"
      ">     on #209\n"
      ">       select 6196 SC\n"
      ">       click IDOK\n"
      ">     end\n"
      ">     click 配线方式\n"
      ">     on #209\n"
      ">       select 6196 FC\n"
      ">       png @devsel.png\n"
      ">       click IDOK\n"
      ">     end\n"
      ">     click 敷设部位\n"
      ">     type 6017 25\n"
      ">     click 穿管直径\n"
      ">     on #209\n"
      ">       select 6196 4×2×0.57\n"
      ">       click IDOK\n"
      ">     end\n"
      ">     click 根数×截面积\n"
      ">     on #209\n"
      ">       select 6196 WL2\n"
      ">       click IDOK\n"
      ">     end\n"
      ">     click 编号\n"
      ">     click 增加＋\n"
      ">     png @leaderdim.png\n"
      ">     click IDOK\n"
      ">   end\n"
      ">   click 标注设置\n"
      ">   png @leader.png\n"
      ">   click 应用\n"
      ">   type 202 测试线\n"
      ">   key Enter\n"
      "> end\n"
      "> click \"选 择...\"\n"
      "> check 自动连接导线\n"
      "> select 6012 TW-数据线\n"
      "> select 6343 不断导线\n"
      "> png @rybz.png\n"
      "> close\n"
      "LAYOUTSHOW\n"
      "SAVEAS @saved.dxf\n";
  // The colour button's colour dialog is answered with green.
  dir.Write("answers.txt", "acedSetColorDialog:=3\n");
  ASSERT_NO_FATAL_FAILURE(run(kFree, "floorplan.dxf", "PLATFORM_AUTOMATION_FILE=" + dir.HostFile("answers.txt")));

  // The dialog took the new wire type when its wire type dialog ended with Enter; the close box wrote the joining.
  EXPECT_EQ(PfGbkToUtf8("m_bAutoLinkDX=1 m_nBreak=1 m_strLineName=测试线 m_strLayer=TW-数据线"),
            lastLine(out, "[rybz]"));
  EXPECT_EQ("1", profile("rybz", "autoLinkDX"));

  // The database copy: the annotation composed (grade ZR, model, count and section, method and conduit, site) and the
  // new wire type carrying it on its layer.
  const std::string annotation = "ZR-UTP6-4×2×0.57-SC25-FC";
  EXPECT_EQ("UTP6|SC|FC|2|WL2|2|25",
            SqlDump(database,
                    "SELECT LeaderType, WireMethodCode, LaySiteCode, WirSpecCode, LoopIdCode, LeaderGradeCode, TubeDia "
                    "FROM DevDim WHERE ID = '5'"));
  EXPECT_EQ("Continuous|1|3|" + annotation + "|TW-测试",
            SqlDump(database, "SELECT Type, Wid, Col, DevDimId, ByLayer FROM DevSet WHERE Name = '测试线'"));

  for (const char* name : {"rybz.png", "leader.png", "leaderdim.png", "devsel.png"}) expectDrawn(name);
  // The new wire type's colour button shows the green answered in the colour dialog.
  const std::string leader = pictureStats(dir.HostFile("leader.png"), "0,255,0");
  int width = 0, height = 0, dark = 0, light = 0, green = 0;
  ASSERT_EQ(
      5, std::sscanf(leader.c_str(), "size %d %d dark %d light %d 0,255,0 %d", &width, &height, &dark, &light, &green))
      << leader;
  EXPECT_GT(green, 400) << leader;

  // Opened again on the saved drawing: the new wire type is listed and the annotation is in the history; the dialog
  // joins devices again, its layer and crossing lists at their first entries.
  ASSERT_NO_FATAL_FAILURE(
      run("LAYOUTDLG 0\n"
          "> dialog #232\n"
          "> on #233\n"
          ">   select 202 测试线\n"
          ">   on #208\n"
          ">     select 6415 ZR-UTP6-4×2×0.57-SC25-FC\n"
          ">     png @history.png\n"
          ">     click IDOK\n"
          ">   end\n"
          ">   click 标注设置\n"
          ">   type 202 测试线\n"
          ">   key Enter\n"
          "> end\n"
          "> click \"选 择...\"\n"
          "LAYOUTSHOW\n",
          "saved.dxf"));
  EXPECT_EQ(PfGbkToUtf8("m_bAutoLinkDX=1 m_nBreak=0 m_strLineName=测试线 m_strLayer="), lastLine(out, "[rybz]"));
  expectDrawn("history.png");

  // The saved drawing, by an independent reader: the new layer, made with colour 7.
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  const std::string layers = pfRunPython(dir,
                                         "import sys, ezdxf\n"
                                         "for l in ezdxf.readfile(sys.argv[1]).layers:\n"
                                         "    print(l.dxf.name, l.dxf.color)\n",
                                         dir.HostFile("saved.dxf"));
  EXPECT_TRUE(contains(layers, PfGbkToUtf8("TW-测试 7\n"))) << layers;
}

// The arc: five devices by count, not joined; spacing 3000 and the free placement's wire type (shipped: DEFAULT) as
// a fresh settings file leaves them. The count is written under "hxjb", never under a section "hxbx".
TEST_F(KorvelLayoutDialogs, TheArcTakesItsCountAndKeepsItForTheNextRun) {
  ASSERT_NO_FATAL_FAILURE(
      run("LAYOUTDLG 4\n"
          "> dialog #241\n"
          "> type 1035 5\n"
          "> key Tab\n"
          "> uncheck 连导线\n"
          "> png @hxjb.png\n"
          "LAYOUTSHOW\n"
          "SAVEAS @saved.dxf\n",
          "floorplan.dxf"));
  EXPECT_EQ("m_bBlkNum=1 m_nBlkNum=5 m_dBlkDis=3000 m_dBlkRot=0 m_nBlkSide=0 m_bLinkLine=0 m_strLineName=DEFAULT",
            lastLine(out, "[hxjb]"));
  EXPECT_EQ("5", profile("hxjb", "blkNum"));
  const std::string ini = ReadWholeFile(install.HostFile("support/sysconfig.ini"));
  EXPECT_FALSE(contains(ini, "[hxbx]")) << ini;
  expectDrawn("hxjb.png");

  ASSERT_NO_FATAL_FAILURE(run("LAYOUTDLG 4\nLAYOUTSHOW\n", "saved.dxf"));
  const std::string arc = lastLine(out, "[hxjb]");
  EXPECT_EQ(0u, arc.find("m_bBlkNum=1 m_nBlkNum=5 m_dBlkDis=3000 ")) << arc;
}

// The fan: 4 rows of 4, one fewer per row, joined, a quarter spacing from the ends.
TEST_F(KorvelLayoutDialogs, TheFanJoinsItsDevicesAQuarterSpacingFromTheEnds) {
  ASSERT_NO_FATAL_FAILURE(
      run("LAYOUTDLG 2\n"
          "> dialog #229\n"
          "> uncheck 不连导线\n"
          "> select 6013 1/4间距\n"
          "> png @sxbz.png\n"
          "LAYOUTSHOW\n",
          "floorplan.dxf"));
  EXPECT_EQ(
      "m_nRowNum=4 m_nBlkNumPerRow=4 m_nMinsPerRow=1 m_bMinsPerRow=1 m_nBlkRot=0 m_nBlkSide=2 m_bNoLinkLine=0 "
      "m_strLineName=DEFAULT",
      lastLine(out, "[sxbz]"));
  expectDrawn("sxbz.png");
}

// The two points: devices laid by a spacing of 2500.
TEST_F(KorvelLayoutDialogs, TheTwoPointsLayDevicesByATypedSpacing) {
  ASSERT_NO_FATAL_FAILURE(
      run("LAYOUTDLG 3\n"
          "> dialog #242\n"
          "> check 间距\n"
          "> type 6135 2500\n"
          "> key Tab\n"
          "> png @ldjb.png\n"
          "LAYOUTSHOW\n",
          "floorplan.dxf"));
  EXPECT_EQ("m_bBlkNum=0 m_nBlkNum=2 m_dBlkDis=2500 m_nBlkSide=0 m_bLinkLine=1 m_strLineName=DEFAULT",
            lastLine(out, "[ldjb]"));
  expectDrawn("ldjb.png");
}

// The wiring dialog makes its own wire type the current one, after the rectangle's dialog made the one it picked
// current.
TEST_F(KorvelLayoutDialogs, TheWiringDialogMakesItsWireTypeCurrent) {
  ASSERT_NO_FATAL_FAILURE(run(std::string(kRectangle) + "LAYOUTDLG 10\n"
                                                        "> dialog #256\n"
                                                        "> png @pmbx.png\n"
                                                        "LAYOUTSHOW\n",
                              "floorplan.dxf"));
  EXPECT_EQ("m_strLineName=DEFAULT", lastLine(out, "[pmbx]"));
  const std::vector<std::string> current = outputLinesWith(out, "[current] ");
  ASSERT_EQ(2u, current.size());
  EXPECT_EQ(0u, current[0].find(PfGbkToUtf8("[current] g_strCurBlkName=超五类双绞线 "))) << current[0];
  EXPECT_EQ(0u, current[1].find("[current] g_strCurBlkName=DEFAULT ")) << current[1];
  expectDrawn("pmbx.png");
}

// The room dialog applied: the next room is number 0001 on floor 001, an equipment room of computed area 20.
TEST_F(KorvelLayoutDialogs, TheRoomDialogMakesTheNextRoomAnEquipmentRoom) {
  ASSERT_NO_FATAL_FAILURE(
      run("LAYOUTDLG 11\n"
          "> dialog #249\n"
          "> check 设备间\n"
          "> click 应用\n"
          "> png @room.png\n"
          "LAYOUTSHOW\n",
          "floorplan.dxf"));
  EXPECT_EQ(PfGbkToUtf8("m_bAutoNumber=1 GetRoomNumber=0001 m_bAutoArea=1 m_nArea=20 GetFloorNumber=001 "
                        "m_strRoomType=设备间"),
            lastLine(out, "[room]"));
  expectDrawn("room.png");
}

// The keep-focus handshake as the designer meets it: typing into the rectangle's dialog and going on at the command
// line gives the focus back to the drawing (the rows box, left, takes effect) while the mouse has not been over the
// dialog; once it has, the focus stays in the box (which takes effect only when the next dialog takes the focus);
// the arc's dialog always keeps it.
TEST_F(KorvelLayoutDialogs, ADialogKeepsTheFocusWhileTheMouseIsOverIt) {
  out = install.RunHost(
      "LAYOUTDLG 1\n"
      "> dialog #224\n"
      "> type 1037 5\n"
      "LAYOUTSHOW\n"
      "> dialog #224\n"
      "> mouse\n"
      "> type 1037 6\n"
      "LAYOUTSHOW\n"
      "LAYOUTDLG 4\n"
      "> dialog #241\n"
      "> type 1035 7\n"
      "LAYOUTSHOW\n",
      dir.WindowsFile("floorplan.dxf"), &status);
  ASSERT_EQ(0, status);
  EXPECT_EQ(std::vector<std::string>(), outputLinesWith(out, "Dialog step failed"));
  // Per LAYOUTSHOW: the rows the core would read, the mouse flag, the dialog holding the focus.
  std::vector<std::string> seen;
  const std::vector<std::string> rows = outputLinesWith(out, "[jxbz] ");
  const std::vector<std::string> flags = outputLinesWith(out, "[current] ");
  const std::vector<std::string> focus = outputLinesWith(out, "[focus] ");
  for (size_t i = 0; i < rows.size() && i < flags.size() && i < focus.size(); ++i)
    seen.push_back(rows[i].substr(7, rows[i].find(' ', 7) - 7) + flags[i].substr(flags[i].rfind(' ')) + " " +
                   focus[i].substr(8));
  EXPECT_EQ((std::vector<std::string>{"m_nRowNum=5 g_bMouseOverDlg=0 none", "m_nRowNum=5 g_bMouseOverDlg=1 jxbz",
                                      "m_nRowNum=6 g_bMouseOverDlg=1 hxjb"}),
            seen);
}

}  // namespace
