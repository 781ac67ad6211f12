// End-to-end runs of the host with Sabrin, Korvel and a probe of the device model on a copy of the installation: a
// wire, a catalogued switch and a symbol the catalogue lacks (added through the new-device dialog, answered by an
// automation file) are written, read back, saved and pictured; the saved drawing read again with the devices'
// layer locked keeps its data; and a wire drawn under the other setting of port kinds keeps its start as "port_0".
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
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
#include "windows.h"

namespace {

std::string scalar(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value = "<none>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// The lines of the devices read back: each "[device ...]" line and its port lines.
std::string devicesShown(const std::string& out) {
  std::string shown;
  for (const std::string& line : lines(out)) {
    if (line.rfind("[device ", 0) == 0 || line.rfind("  port_", 0) == 0) shown += line + "\n";
  }
  return shown;
}

// The ports printed for the device of that handle: "name kind=K cap=C linked=L at=x,y" each.
std::vector<std::string> portsOf(const std::string& out, const std::string& handle) {
  std::vector<std::string> ports;
  bool inside = false;
  for (const std::string& line : lines(devicesShown(out))) {
    if (line.rfind("[device ", 0) == 0) {
      inside = line.rfind("[device " + handle + "]", 0) == 0;
      continue;
    }
    if (inside) ports.push_back(line.substr(2));
  }
  return ports;
}

// The handle the probe printed after a tag ("[place " or "[wire ") for a name.
std::string handleAfter(const std::string& out, const std::string& tag, const std::string& name) {
  for (const std::string& line : lines(out)) {
    if (line.rfind(tag, 0) != 0 || !contains(line, "] " + name + " ")) continue;
    return line.substr(tag.size(), line.find(']') - tag.size());
  }
  return "<none>";
}

// Every entity's extended data in the saved drawing, by ezdxf: "handle app|code:value|..." per application.
const char kDumpXData[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "for e in doc.modelspace():\n"
    "    if not e.xdata: continue\n"
    "    for app, tags in e.xdata.data.items():\n"
    "        items = [e.dxf.handle + ' ' + app]\n"
    "        for t in tags:\n"
    "            if t.code == 1001: continue\n"
    "            v = '%.2f' % t.value if t.code == 1040 else str(t.value)\n"
    "            items.append('%d:%s' % (t.code, v))\n"
    "        print('|'.join(items))\n"
    "for l in doc.layers:\n"
    "    print('layer', l.dxf.name, 'locked' if l.is_locked() else 'open')\n";

std::vector<std::string> appsOf(const std::string& dump, const std::string& handle) {
  std::vector<std::string> apps;
  for (const std::string& line : lines(dump)) {
    if (line.rfind(handle + " ", 0) == 0) apps.push_back(line.substr(handle.size() + 1));
  }
  return apps;
}

class KorvelDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    database = install.HostFile("support/TwDb.mdb");
    settings = install.ProgramWindows() + "\\support\\sysconfig.ini";
    std::ifstream fixture(VALMO_TEST_SOURCE_DIR "/host/fixtures/new-device.dxf", std::ios::binary);
    std::stringstream bytes;
    bytes << fixture.rdbuf();
    dir.Write("plan.dxf", bytes.str());
    dir.Write("answers.txt", "Dialog:#234=IDOK\n");
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_DEVICES_PROBE + "\n");
    // No toolbars: the pictures are of the drawing view as it stands with no bar docked at the frame's edges.
    ASSERT_EQ("", SqlExec(dir.HostFile("Program/support/TwDb.mdb"), "DELETE FROM S_CmdType;"));
  }

  // Runs the copy's host on the drawing with the script (GBK); the new-device dialog is answered with OK.
  std::string run(const std::string& drawing, const std::string& script) {
    return install.RunHost(PfGbkToUtf8(script), dir.WindowsFile(drawing), &status,
                           "PLATFORM_AUTOMATION_FILE=" + dir.HostFile("answers.txt"));
  }

  std::string dump(const std::string& file) { return pfRunPython(dir, kDumpXData, dir.HostFile(file)); }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string database;
  std::string settings;
  int status = -1;
};

const char kFirstRun[] =
    "PLINE 0,0 3000,0 \n"
    "DEVWIRE 六类双绞线\n"
    "DEVPLACE 核心交换机 5000,5000\n"
    "DEVPLACE 新设备 9000,5000\n"
    "DEVSHOW\n";

TEST_F(KorvelDevices, DevicesAreWrittenReadSavedAndReadAgainOnALockedLayer) {
  const std::string rowsBefore = scalar(database, "SELECT COUNT(*) FROM InDoorDevTbl");
  const std::string out = run("plan.dxf", std::string(kFirstRun) + "SAVEAS " + dir.WindowsFile("saved.dxf") +
                                              "\nZOOM E\nPNGOUT " + dir.WindowsFile("saved.png") + "\n");
  ASSERT_EQ(0, status) << out;
  const std::string wire = handleAfter(out, "[wire ", PfGbkToUtf8("六类双绞线"));
  const std::string sw = handleAfter(out, "[place ", PfGbkToUtf8("核心交换机"));
  const std::string added = handleAfter(out, "[place ", PfGbkToUtf8("新设备"));
  EXPECT_TRUE(contains(out, "written=1")) << out;
  EXPECT_FALSE(contains(out, "written=0")) << out;

  // The catalogue: the wire type once, the new kind as a row of its own.
  EXPECT_EQ("1", scalar(database, PfGbkToUtf8("SELECT COUNT(*) FROM InDoorDevTbl WHERE ProName = '六类双绞线'")));
  const std::string newId = scalar(database, PfGbkToUtf8("SELECT ID FROM InDoorDevTbl WHERE ProName = '新设备'"));
  EXPECT_EQ(std::to_string(std::stoi(rowsBefore) + 2), scalar(database, "SELECT COUNT(*) FROM InDoorDevTbl"));

  // Each device read back with its ports where the symbol's sides and the hand-drawn points put them.
  EXPECT_TRUE(contains(out, "[device " + sw + "] " + PfGbkToUtf8("核心交换机") + " read=1 DevId=7 PortNum=12")) << out;
  std::vector<std::string> ports = portsOf(out, sw);
  std::vector<std::string> expected = {
      "port_0 kind=0 cap=1 linked=0 at=4300.00,4866.67", "port_1 kind=0 cap=1 linked=0 at=4300.00,5133.33",
      "port_10 kind=2 cap=1 linked=0 at=4766.67,5400.00", "port_11 kind=2 cap=1 linked=0 at=5233.33,5400.00"};
  // The outputs run down the right side and are numbered from its far end.
  const char* const outputs[] = {"4688.89", "4777.78", "4866.67", "4955.56",
                                 "5044.44", "5133.33", "5222.22", "5311.11"};
  for (int i = 0; i < 8; ++i)
    expected.push_back("port_" + std::to_string(i + 2) + " kind=1 cap=1 linked=0 at=5700.00," + outputs[i]);
  std::sort(ports.begin(), ports.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, ports) << out;
  EXPECT_TRUE(contains(out, "[device " + wire + "] " + PfGbkToUtf8("六类双绞线") + " read=1")) << out;
  EXPECT_EQ((std::vector<std::string>{"port_0 kind=2 cap=1 linked=0 at=0.00,0.00",
                                      "port_1 kind=2 cap=1 linked=0 at=3000.00,0.00"}),
            portsOf(out, wire));
  EXPECT_TRUE(
      contains(out, "[device " + added + "] " + PfGbkToUtf8("新设备") + " read=1 DevId=" + newId + " PortNum=3"))
      << out;
  ports = portsOf(out, added);
  std::sort(ports.begin(), ports.end());
  EXPECT_EQ((std::vector<std::string>{"port_0 kind=0 cap=1 linked=0 at=8500.00,5000.00",
                                      "port_1 kind=1 cap=1 linked=0 at=9500.00,5150.00",
                                      "port_2 kind=1 cap=1 linked=0 at=9500.00,4850.00"}),
            ports);

  // The picture shows the wire at the bottom left, the switch in the middle and the new device at the right.
  const std::string stats = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/png_stats.py " +
                                     dir.HostFile("saved.png") + " 0,480,300,560 340,60,500,170 680,70,800,160");
  int lit[3][3] = {};
  ASSERT_EQ(9, std::sscanf(stats.c_str(),
                           "size 800 600\n0,480,300,560 white %d red %d other %d\n340,60,500,170 white %d red %d "
                           "other %d\n680,70,800,160 white %d red %d other %d",
                           &lit[0][0], &lit[0][1], &lit[0][2], &lit[1][0], &lit[1][1], &lit[1][2], &lit[2][0],
                           &lit[2][1], &lit[2][2]))
      << stats;
  for (const auto& region : lit) EXPECT_GT(region[0] + region[1] + region[2], 20) << stats;

  // Opened again with the devices' layer locked: every device reads as before and nothing changes.
  const std::string again = run("saved.dxf", "DEVLOCK TW-设备\nDEVSHOW\nSAVEAS " + dir.WindowsFile("again.dxf") + "\n");
  ASSERT_EQ(0, status) << again;
  EXPECT_TRUE(contains(again, PfGbkToUtf8("[lock TW-设备] 1"))) << again;
  EXPECT_EQ(devicesShown(out), devicesShown(again));
  // The saved drawing, by an independent reader: the switch's applications in order, then its labels.
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  const std::string saved = dump("saved.dxf");
  const std::vector<std::string> apps = appsOf(saved, sw);
  ASSERT_GE(apps.size(), 19u) << saved;
  const std::vector<std::string> head(apps.begin(), apps.begin() + 7);
  EXPECT_EQ("端口侦测范围|1040:800.00|1040:1400.00", PfUtf8ToGbk(head[0]));
  EXPECT_EQ(0u, head[1].find("Valmo|1000:")) << head[1];
  EXPECT_TRUE(contains(head[1], "%" + sw + PfGbkToUtf8("|1000:核心交换机"))) << head[1];
  EXPECT_EQ((std::vector<std::string>{"DevId|1000:7", "PortNum|1070:12", "PortInNum|1070:2", "PortOutNum|1070:8",
                                      PfGbkToUtf8("平面设备|1000:系统平面图标识")}),
            std::vector<std::string>(head.begin() + 2, head.end()));
  const char* const order[] = {"port_0",  "port_1", "port_2", "port_3", "port_10", "port_4",
                               "port_11", "port_5", "port_6", "port_7", "port_8",  "port_9"};
  for (int i = 0; i < 12; ++i) {
    const std::string kind = i < 2 ? "0" : (i == 4 || i == 6) ? "2" : "1";
    EXPECT_EQ(std::string(order[i]) + "|1070:" + kind + "|1070:1", apps[7 + i]);
  }
  std::vector<std::string> labels(apps.begin() + 19, apps.end());
  for (std::string& label : labels) label = PfUtf8ToGbk(label);
  std::sort(labels.begin(), labels.end());
  std::vector<std::string> expectedLabels = {
      "DevProp-型号|1000:型号|1000:S48C|1040:5000.00|1040:4600.00|1000:F|1000:T|1000:T|1040:0.70|1040:"
      "300.00|1040:0.00|1040:1.00|1070:256|1070:0|1070:0|1000:TWText|1000:中文",
      "DevProp-安装位置|1000:安装位置|1000:网络中心机房|1040:5000.00|1040:5750.00|1000:F|1000:F|1000:T|"
      "1040:0.70|1040:250.00|1040:0.00|1040:1.00|1070:7|1070:0|1070:0|1000:TWText|1000:中文",
      "DevProp-序号|1000:1",
      "DevProp-楼层|1000:楼层|1000:地下一层|1040:5000.00|1040:3550.00|1000:F|1000:F|1000:T|1040:0.70|"
      "1040:250.00|1040:0.00|1040:1.00|1070:7|1070:0|1070:0|1000:TWText|1000:中文",
      "DevProp-状态|1000:状态|1000:新建|1040:5000.00|1040:3200.00|1000:F|1000:F|1000:T|1040:0.70|1040:"
      "250.00|1040:0.00|1040:1.00|1070:7|1070:0|1070:0|1000:TWText|1000:中文",
      "DevProp-端口数|1000:端口数|1000:48|1040:5000.00|1040:5400.00|1000:F|1000:T|1000:T|1040:0.70|1040:"
      "250.00|1040:0.00|1040:1.00|1070:3|1070:1|1070:0|1000:TWText|1000:中文",
      "DevProp-类别|1000:类别|1000:网络设备|1040:5000.00|1040:3900.00|1000:F|1000:F|1000:T|1040:0.70|"
      "1040:250.00|1040:0.00|1040:1.00|1070:7|1070:0|1070:0|1000:TWText|1000:中文",
      "DevProp-类型|1000:类型|1000:交换机|1040:5000.00|1040:4250.00|1000:F|1000:T|1000:T|1040:0.70|1040:"
      "250.00|1040:0.00|1040:1.00|1070:3|1070:1|1070:0|1000:TWText|1000:中文"};
  std::sort(expectedLabels.begin(), expectedLabels.end());
  EXPECT_EQ(expectedLabels, labels);
  const std::vector<std::string> wireApps = appsOf(saved, wire);
  EXPECT_NE(wireApps.end(), std::find(wireApps.begin(), wireApps.end(), "port_0|1070:2|1070:1")) << saved;
  EXPECT_NE(wireApps.end(), std::find(wireApps.begin(), wireApps.end(), "port_1|1070:2|1070:1")) << saved;

  // The drawing saved on the locked layer holds the same data.
  const std::string reread = dump("again.dxf");
  EXPECT_TRUE(contains(reread, PfGbkToUtf8("layer TW-设备 locked"))) << reread;
  const auto xdataOnly = [](const std::string& text) {
    std::string kept;
    for (const std::string& line : lines(text))
      if (line.rfind("layer ", 0) != 0) kept += line + "\n";
    return kept;
  };
  EXPECT_EQ(xdataOnly(saved), xdataOnly(reread));
}

// With "PortInOutProp " 1 a wire's start is an output: its "port_0" stays at the start, of kind 1.
TEST_F(KorvelDevices, WireUnderTheOtherSettingKeepsItsStartAsPortZero) {
  ASSERT_TRUE(WritePrivateProfileStringA("leaderSetting", "PortInOutProp", "1", settings.c_str()));
  const std::string out =
      run("plan.dxf", "PLINE 0,0 3000,0 \nDEVWIRE 六类双绞线\nDEVSHOW\nSAVEAS " + dir.WindowsFile("wire.dxf") + "\n");
  ASSERT_EQ(0, status) << out;
  const std::string wire = handleAfter(out, "[wire ", PfGbkToUtf8("六类双绞线"));
  EXPECT_EQ((std::vector<std::string>{"port_0 kind=1 cap=1 linked=0 at=0.00,0.00",
                                      "port_1 kind=0 cap=1 linked=0 at=3000.00,0.00"}),
            portsOf(out, wire))
      << out;
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  const std::vector<std::string> apps = appsOf(dump("wire.dxf"), wire);
  EXPECT_NE(apps.end(), std::find(apps.begin(), apps.end(), "port_0|1070:1|1070:1"));
  EXPECT_NE(apps.end(), std::find(apps.begin(), apps.end(), "port_1|1070:0|1070:1"));
}

}  // namespace
