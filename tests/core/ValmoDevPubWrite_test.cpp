// Writing a new device or wire: the extended data item by item as the catalogue and the settings give them (also
// after a round trip through DXF and an independent reader), wires under each setting of port kinds, wire types
// and device kinds the catalogue lacks, labels at each device, and a write that fails midway leaving the entity's
// data as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <adslib.h>
#include <afxwin.h>
#include <dbobjptr.h>
#include <pfautowin.h>
#include <pftext.h>

#include "CodeTables.h"
#include "DevXDataTestSupport.h"
#include "Ezdxf.h"
#include "ValmoDevPub.h"

namespace {

typedef std::vector<std::string> Row;

std::string real6(const std::string& text) {
  char out[64];
  std::snprintf(out, sizeof out, "%.6f", std::stod(text));
  return out;
}

std::string real6(double value) {
  char out[64];
  std::snprintf(out, sizeof out, "%.6f", value);
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

std::string join(const std::vector<std::string>& all) {
  std::string text;
  for (const std::string& line : all) text += (text.empty() ? "" : "\n") + line;
  return text;
}

class DevWriteTest : public DevXDataTest {
 protected:
  // The label line of a property or common attribute: name, value, the offsets added to the base point, and
  // the style of that FONT row, as the writer lays them out.
  std::string LabelLine(const std::string& name, const std::string& value, const AcGePoint3d& base,
                        const std::string& dx, const std::string& dy, const std::string& fontId) {
    const std::vector<Row> font = Rows(
        "SELECT ISBLKATT, ISSHOW, ISSINGLETEXT, FACTOR, HEIGHT, ROT, WIDTH, COLOR, HOR, VER, LAYER, STYLE FROM FONT "
        "WHERE ID = " +
        fontId);
    if (font.size() != 1) return "no font " + fontId;
    const Row& f = font[0];
    return "DevProp-" + name + "|1000:" + name + "|1000:" + value + "|1040:" + real6(base.x + std::stod(dx)) +
           "|1040:" + real6(base.y + std::stod(dy)) + "|1000:" + f[0] + "|1000:" + f[1] + "|1000:" + f[2] +
           "|1040:" + real6(f[3]) + "|1040:" + real6(f[4]) + "|1040:" + real6(f[5]) + "|1040:" + real6(f[6]) +
           "|1070:" + f[7] + "|1070:" + f[8] + "|1070:" + f[9] + "|1000:" + f[10] + "|1000:" + f[11];
  }

  // The labels of the device kind's property rows that have a font, sorted.
  std::vector<std::string> PropLabels(const std::string& devId, const AcGePoint3d& base) {
    std::vector<std::string> labels;
    for (const Row& row : Rows("SELECT p.PropName, p.PropValue, p.COORx, p.COORy, p.FONTID FROM [" + devId +
                               "] p JOIN FONT f ON f.ID = p.FONTID"))
      labels.push_back(LabelLine(row[0], row[1], base, row[2], row[3], row[4]));
    std::sort(labels.begin(), labels.end());
    return labels;
  }

  // The common attributes in their order, each when its row and font exist; the serial number alone.
  std::vector<std::string> CommonLabels(const std::string& devId, const AcGePoint3d& base) {
    const struct {
      const char* word;
      const char* table;
      const char* name;
      const char* key;
    } attributes[] = {{"楼层", "FLOOR", "FLOORNAME", "FLOORID"}, {"序号", "", "", "SERIAL"},
                      {"类别", "CLASS", "CLASSNAME", "CLASSID"}, {"型号", "MODEL", "MODELNAME", "MODELID"},
                      {"类型", "TYPE", "TYPENAME", "TYPEID"},    {"状态", "devState", "STATE", "STATEID"}};
    std::vector<std::string> labels;
    for (const auto& a : attributes) {
      if (a.table[0] == '\0') {
        for (const Row& row : Rows(std::string("SELECT ") + a.key + " FROM commonDevProp WHERE ID = " + devId))
          labels.push_back(std::string("DevProp-") + a.word + "|1000:" + row[0]);
        continue;
      }
      for (const Row& row :
           Rows(std::string("SELECT t.") + a.name + ", t.COORx, t.COORy, t.FONTID FROM commonDevProp c " + "JOIN " +
                a.table + " t ON t.ID = c." + a.key + " JOIN FONT f ON f.ID = t.FONTID " + "WHERE c.ID = " + devId))
        labels.push_back(LabelLine(a.word, row[0], base, row[1], row[2], row[3]));
    }
    return labels;
  }

  // The catalogue's port counts of a kind: inputs, outputs, both.
  std::vector<int> PortCounts(const std::string& name) {
    const std::vector<Row> rows = Rows(
        "SELECT IFNULL(p.InOne,'')||','||IFNULL(p.InTwo,'')||','||IFNULL(p.InThree,'')||','||IFNULL(p.InFour,''),"
        "IFNULL(p.OutOne,'')||','||IFNULL(p.OutTwo,'')||','||IFNULL(p.OutThree,'')||','||IFNULL(p.OutFour,''),"
        "IFNULL(p.InOutOne,'')||','||IFNULL(p.InOutTwo,'')||','||IFNULL(p.InOutThree,'')||','||IFNULL(p.InOutFour,'')"
        " FROM InDoorDevTbl d JOIN DevPortInfoTbl p ON p.ID = d.PortInfoId WHERE d.ProName = '" +
        name + "'");
    std::vector<int> counts;
    if (rows.size() != 1) return counts;
    for (const std::string& column : rows[0]) {
      int sum = 0;
      std::istringstream in(column);
      for (std::string count; std::getline(in, count, ',');) sum += count.empty() ? 0 : std::stoi(count);
      counts.push_back(sum);
    }
    return counts;
  }

  std::string Prop(const CValmoDevPub& dev, const char* name) {
    CStringArray values;
    if (!dev.m_propDef.getProp(name, values)) return "<none>";
    std::string text;
    for (int i = 0; i < values.GetSize(); ++i) text += (i ? "," : "") + std::string((const char*)values[i]);
    return text;
  }
};

// The ports of a twelve-port kind come out in the map's order, which the port applications follow.
const char* const kTwelvePortOrder[] = {"port_0",  "port_1", "port_2", "port_3", "port_10", "port_4",
                                        "port_11", "port_5", "port_6", "port_7", "port_8",  "port_9"};

TEST_F(DevWriteTest, SwitchIsWrittenItemByItemAndTheSavedDrawingHoldsTheSame) {
  const AcGePoint3d at(5000, 5000, 0);
  const AcDbObjectId id = InsertDevice("核心交换机", at);
  ASSERT_FALSE(id.isNull());
  CValmoDevPub dev;
  ASSERT_EQ(1, WriteDevice(dev, id, "核心交换机"));

  const std::vector<Row> kind = Rows("SELECT ID FROM InDoorDevTbl WHERE ProName = '核心交换机'");
  ASSERT_EQ(1u, kind.size());
  const std::string devId = kind[0][0];
  const std::vector<int> counts = PortCounts("核心交换机");
  ASSERT_EQ(3u, counts.size());
  const int total = counts[0] + counts[1] + counts[2];
  ASSERT_EQ(12, total);

  CStringArray window;
  ASSERT_EQ(1, dev.m_propDef.getProp("端口侦测范围", window));
  ASSERT_EQ(2, window.GetSize());
  CString coding;
  ASSERT_EQ(1, dev.m_propDef.getProp("Coding", coding));
  EXPECT_TRUE(std::regex_match(std::string((const char*)coding),
                               std::regex("[0-9]{4}:[A-Z][a-z]+:[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{2}:%" + Handle(id))))
      << coding;

  std::vector<std::string> expected = {
      "端口侦测范围|1040:" + real6((const char*)window[0]) + "|1040:" + real6((const char*)window[1]),
      std::string("Valmo|1000:") + (const char*)coding + "|1000:核心交换机",
      "DevId|1000:" + devId,
      "PortNum|1070:" + std::to_string(total),
      "PortInNum|1070:" + std::to_string(counts[0]),
      "PortOutNum|1070:" + std::to_string(counts[1]),
      "平面设备|1000:系统平面图标识"};
  for (const char* port : kTwelvePortOrder) {
    const int index = std::stoi(port + 5);
    const int kindOf = index < counts[0] ? 0 : index < counts[0] + counts[1] ? 1 : 2;
    expected.push_back(std::string(port) + "|1070:" + std::to_string(kindOf) + "|1070:1");
  }
  const std::vector<std::string> props = PropLabels(devId, at);
  const std::vector<std::string> common = CommonLabels(devId, at);
  ASSERT_EQ(2u, props.size());
  ASSERT_EQ(6u, common.size());

  // The device's own data, then the same read back by our loader and by ezdxf from the saved drawing.
  const auto check = [&](const std::string& text, const char* source) {
    std::vector<std::string> got = lines(text);
    ASSERT_EQ(expected.size() + props.size() + common.size(), got.size()) << source << "\n" << text;
    const auto labelsAt = got.begin() + long(expected.size());
    EXPECT_EQ(join(expected), join(std::vector<std::string>(got.begin(), labelsAt))) << source;
    std::vector<std::string> gotProps(labelsAt, labelsAt + long(props.size()));
    std::sort(gotProps.begin(), gotProps.end());
    EXPECT_EQ(join(props), join(gotProps)) << source;
    EXPECT_EQ(join(common), join(std::vector<std::string>(labelsAt + long(props.size()), got.end()))) << source;
  };
  check(AppsText(id), "in memory");
  EXPECT_EQ("48", Prop(dev, "端口数")) << "a property row is a property of the device";

  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("plan.dxf").c_str()));
  {
    AcDbDatabase loaded(false, true);
    ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("plan.dxf").c_str()));
    AcDbObjectId again;
    ASSERT_EQ(Acad::eOk, loaded.getAcDbObjectId(again, false, AcDbHandle(Handle(id).c_str()), 0));
    check(AppsText(again), "loaded");
  }
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  const std::string out = pfRunPython(dir,
                                      "import sys, ezdxf\n"
                                      "doc = ezdxf.readfile(sys.argv[1])\n"
                                      "e = doc.entitydb[sys.argv[2]]\n"
                                      "for app, tags in e.xdata.data.items():\n"
                                      "    items = [app]\n"
                                      "    for t in tags:\n"
                                      "        if t.code == 1001: continue\n"
                                      "        v = '%.6f' % t.value if t.code == 1040 else str(t.value)\n"
                                      "        items.append('%d:%s' % (t.code, v))\n"
                                      "    print('|'.join(items))\n",
                                      dir.HostFile("plan.dxf") + " " + Handle(id));
  check(PfUtf8ToGbk(out), "ezdxf");
}

// Counts and kinds follow the catalogue row of each kind; the marker follows the plan setting.
TEST_F(DevWriteTest, CountsKindsAndMarkerFollowTheCatalogueAndThePlanSetting) {
  const struct {
    const char* name;
    int planMode;
  } cases[] = {{"单口信息插座", 1}, {"接入交换机", 0}, {"数据配线架", 1}, {"双口信息插座", 0}};
  double x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_CGloableVar.planMode = c.planMode;
    const AcDbObjectId id = InsertDevice(c.name, AcGePoint3d(x += 5000, 0, 0));
    CValmoDevPub dev;
    ASSERT_EQ(1, WriteDevice(dev, id, c.name));
    const std::vector<int> counts = PortCounts(c.name);
    ASSERT_EQ(3u, counts.size());
    EXPECT_EQ("PortNum|1070:" + std::to_string(counts[0] + counts[1] + counts[2]), AppText(id, "PortNum"));
    EXPECT_EQ("PortInNum|1070:" + std::to_string(counts[0]), AppText(id, "PortInNum"));
    EXPECT_EQ("PortOutNum|1070:" + std::to_string(counts[1]), AppText(id, "PortOutNum"));
    EXPECT_EQ(std::to_string(counts[2]), Prop(dev, "2"));
    EXPECT_EQ("", AppText(id, "2")) << "the count of two-way ports stays in memory";
    const char* marker = c.planMode ? "平面设备" : "系统设备";
    const char* other = c.planMode ? "系统设备" : "平面设备";
    EXPECT_EQ(std::string(marker) + "|1000:系统平面图标识", AppText(id, marker));
    EXPECT_EQ("", AppText(id, other));
    for (int i = 0; i < counts[0] + counts[1] + counts[2]; ++i) {
      const std::string port = "port_" + std::to_string(i);
      const int kind = i < counts[0] ? 0 : i < counts[0] + counts[1] ? 1 : 2;
      EXPECT_EQ(port + "|1070:" + std::to_string(kind) + "|1070:1", AppText(id, port.c_str()));
      CString kindText;
      int canLink = -1, linked = -1;
      ASSERT_EQ(1, dev.getPortMemoryData(port.c_str(), kindText, canLink, linked));
      EXPECT_EQ(std::to_string(kind), (const char*)kindText);
      EXPECT_EQ(1, canLink);
      EXPECT_EQ(0, linked);
    }
  }
}

// A device with in-and-out ports is read back with the ports it was written with in the floor plan and in the
// system diagram, where only its inputs (left) and outputs (right) are laid out.
TEST_F(DevWriteTest, ADeviceWithInAndOutPortsIsReadBackInBothModes) {
  const struct {
    int planMode;
    int ports;
  } cases[] = {{1, 12}, {0, 10}};
  double x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.planMode);
    g_CGloableVar.planMode = c.planMode;
    const AcDbObjectId id = InsertDevice("核心交换机", AcGePoint3d(x += 5000, 0, 0));
    CValmoDevPub dev;
    ASSERT_EQ(1, WriteDevice(dev, id, "核心交换机"));
    EXPECT_EQ("PortNum|1070:" + std::to_string(c.ports), AppText(id, "PortNum"));
    g_CGloableVar.planMode = 1 - c.planMode;  // reading does not depend on the mode in force
    CValmoDevPub read;
    ASSERT_EQ(1, read.readData(id));
    AcArray<AcGePoint3d> points;
    AcArray<int> kinds, canLink, linked;
    ASSERT_EQ(1, CValmoDevPub::getAllPortInfoFromXData(id, points, kinds, canLink, linked));
    EXPECT_EQ(c.ports, points.length());
  }
}

// A wire's "port_0" is its start and "port_1" its end in memory and in its data; the setting gives their kinds.
TEST_F(DevWriteTest, WireEndsKeepTheirNamesUnderEverySetting) {
  const struct {
    int setting;
    const char* start;
    const char* end;
  } cases[] = {{0, "0", "1"}, {1, "1", "0"}, {2, "2", "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    g_CGloableVar.portInOutProp = c.setting;
    const AcDbObjectId id = DrawPolyline({{0, 0, 0}, {3000, 0, 0}, {3000, 1000, 0}});
    CValmoDevPub wire;
    ASSERT_EQ(1, WriteDevice(wire, id, "六类双绞线"));
    EXPECT_EQ(std::string("port_0|1070:") + c.start + "|1070:1", AppText(id, "port_0"));
    EXPECT_EQ(std::string("port_1|1070:") + c.end + "|1070:1", AppText(id, "port_1"));
    EXPECT_EQ("PortNum|1070:2", AppText(id, "PortNum"));
    AcGePoint3d start, end;
    ASSERT_EQ(1, wire.getOnePortCoor("port_0", start));
    ASSERT_EQ(1, wire.getOnePortCoor("port_1", end));
    EXPECT_TRUE(start.isEqualTo(AcGePoint3d(0, 0, 0))) << start.x << "," << start.y;
    EXPECT_TRUE(end.isEqualTo(AcGePoint3d(3000, 1000, 0))) << end.x << "," << end.y;
    CString kind;
    int canLink = 0, linked = 0;
    ASSERT_EQ(1, wire.getPortMemoryData("port_0", kind, canLink, linked));
    EXPECT_STREQ(c.start, kind);
  }
}

TEST_F(DevWriteTest, WireTypeIsCataloguedOnce) {
  const std::string count = "SELECT COUNT(*) FROM InDoorDevTbl WHERE ProName = '六类双绞线'";
  ASSERT_EQ("0", Query(count));
  std::string ids;
  for (int i = 0; i < 2; ++i) {
    const AcDbObjectId id = DrawPolyline({{0, 1000.0 * i, 0}, {3000, 1000.0 * i, 0}});
    CValmoDevPub wire;
    ASSERT_EQ(1, WriteDevice(wire, id, "六类双绞线"));
    ids += AppText(id, "DevId") + ";";
  }
  EXPECT_EQ("1", Query(count));
  const std::string row = Query("SELECT ID FROM InDoorDevTbl WHERE ProName = '六类双绞线'");
  EXPECT_EQ("DevId|1000:" + row + ";DevId|1000:" + row + ";", ids);
  EXPECT_EQ("线|系统自动同步线设备", Dump("SELECT Type, Note FROM InDoorDevTbl WHERE ProName = '六类双绞线'"));
}

// A symbol the catalogue lacks, with connection points drawn on its definition.
class NewKindTest : public DevWriteTest {
 protected:
  void SetUp() override {
    DevWriteTest::SetUp();
    AcDbBlockTableRecord* record = new AcDbBlockTableRecord;
    record->setName("新设备");
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, table->add(symbol, record));
    table->close();
    record->appendAcDbEntity(new AcDbLine(AcGePoint3d(-5, -3, 0), AcGePoint3d(5, 3, 0)));
    record->close();
    ASSERT_TRUE(SetApp(symbol, "输入连接点", acutBuildList(1000, "-5", 1000, "0", 0)));
    ASSERT_TRUE(SetApp(symbol, "输出连接点", acutBuildList(1000, "5", 1000, "1", 1000, "5", 1000, "-1", 0)));
    device = InsertDevice("新设备", AcGePoint3d(9000, 5000, 0));
    ASSERT_FALSE(device.isNull());
    host = AfxModuleStateOf(GetModuleHandle(NULL));
    before = host->m_hCurrentResourceHandle;
  }
  void TearDown() override {
    PfAutoRemoveDialogHandlers();
    DevWriteTest::TearDown();
  }

  // Answers dialog 234 with the button, noting whose resources were current while it was open.
  void Answer(int button) {
    PfAutoOnDialog(234, [this, button](HWND hDlg) {
      during = host->m_hCurrentResourceHandle;
      PfAutoClick(PfAutoFindControl(hDlg, button));
    });
  }
  // The plug-in's resources while the dialog was open, and the host's own again afterwards.
  void ExpectResourcesRestored() {
    EXPECT_EQ(GetModuleHandle("Korvel.arx"), during);
    EXPECT_EQ(before, host->m_hCurrentResourceHandle);
  }

  AcDbObjectId symbol;
  AcDbObjectId device;
  AFX_MODULE_STATE* host = nullptr;
  HINSTANCE before = NULL;
  HINSTANCE during = NULL;
};

TEST_F(NewKindTest, OkAddsTheRowAndTheDeviceTakesItsId) {
  const std::string next = Query("SELECT MAX(ID) + 1 FROM InDoorDevTbl");
  Answer(IDOK);
  CValmoDevPub dev;
  ASSERT_EQ(1, WriteDevice(dev, device, "新设备"));
  EXPECT_EQ(next + "|新设备", Dump("SELECT ID, ProName FROM InDoorDevTbl WHERE ProName = '新设备'"));
  EXPECT_EQ("DevId|1000:" + next, AppText(device, "DevId"));
  EXPECT_EQ("PortNum|1070:3", AppText(device, "PortNum"));
  EXPECT_EQ("PortInNum|1070:1", AppText(device, "PortInNum"));
  ExpectResourcesRestored();
}

TEST_F(NewKindTest, CancelAlertsAndWritesNothing) {
  Answer(IDCANCEL);
  CValmoDevPub dev;
  EXPECT_EQ(0, WriteDevice(dev, device, "新设备"));
  EXPECT_NE(std::string::npos, CommandLine().find("数据库中无此设备信息"));
  EXPECT_EQ("", AppsText(device));
  EXPECT_EQ("0", Query("SELECT COUNT(*) FROM InDoorDevTbl WHERE ProName = '新设备'"));
  EXPECT_EQ("<none>", Prop(dev, "DevId"));
  ExpectResourcesRestored();
}

// A kind with neither connection points nor a port layout is offered the connection-point dialog while it is
// written; the points given there become its ports, and a dialog closed without OK writes nothing.
TEST_F(NewKindTest, KindWithoutPortsIsOfferedTheConnectionPointDialog) {
  const AcArray<AcGePoint3d> none;
  ASSERT_EQ(1, CValmoPortDef::addDevPortByHand(symbol, none, CValmoPortDef::kInputPointsApp));
  ASSERT_EQ(1, CValmoPortDef::addDevPortByHand(symbol, none, CValmoPortDef::kOutputPointsApp));
  const struct {
    int button;
    int written;
  } cases[] = {{IDCANCEL, 0}, {IDOK, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Answer(IDOK);
    int offered = 0;
    PfAutoOnDialog(264, [&](HWND hDlg) {
      ++offered;
      AcArray<AcGePoint3d> points;
      points.append(AcGePoint3d(-5, 0, 0));
      if (c.button == IDOK) CValmoPortDef::addDevPortByHand(symbol, points, CValmoPortDef::kInputPointsApp);
      EndDialog(hDlg, c.button);
    });
    CValmoDevPub dev;
    EXPECT_EQ(c.written, WriteDevice(dev, device, "新设备"));
    EXPECT_EQ(1, offered);
    if (c.written) {
      EXPECT_EQ("PortNum|1070:1", AppText(device, "PortNum"));
      EXPECT_EQ("port_0|1070:0|1070:1", AppText(device, "port_0"));
    } else {
      EXPECT_EQ("", AppsText(device));
    }
  }
  CValmoDevPub again;
  EXPECT_EQ(1, again.readData(device));
}

// A row that cannot be added leaves the device without an ID instead of naming it by the block's name.
TEST_F(NewKindTest, RowThatCannotBeAddedWritesNothing) {
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON InDoorDevTbl BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  Answer(IDOK);
  CValmoDevPub dev;
  EXPECT_EQ(0, WriteDevice(dev, device, "新设备"));
  const std::string shown = CommandLine();
  EXPECT_NE(std::string::npos, shown.find("同步设备数据库时出错！")) << shown;
  EXPECT_NE(std::string::npos, shown.find("数据库中无此设备信息")) << shown;
  EXPECT_EQ("", AppsText(device));
  EXPECT_EQ("<none>", Prop(dev, "DevId"));
  ExpectResourcesRestored();
}

// 999 ports on a side pass the size limit of an entity's extended data part way through the ports.
TEST_F(DevWriteTest, DeviceThatCannotBeWrittenWholeKeepsItsDataAsTheyWere) {
  Exec(
      "UPDATE DevPortInfoTbl SET InOne = '999' WHERE ID = (SELECT PortInfoId FROM InDoorDevTbl WHERE ProName = "
      "'单口信息插座')");
  LoadTables();
  const AcDbObjectId id = InsertDevice("单口信息插座", AcGePoint3d(0, 0, 0));
  ASSERT_TRUE(SetApp(id, "备注", acutBuildList(1000, "原有数据", 0)));
  CValmoDevPub dev;
  EXPECT_EQ(0, WriteDevice(dev, id, "单口信息插座"));
  EXPECT_EQ("备注|1000:原有数据", AppsText(id));
  const std::string shown = CommandLine();
  EXPECT_NE(std::string::npos, shown.find("写端口数据时有错误发生!")) << shown;
  EXPECT_NE(std::string::npos, shown.find("写端口相关扩展数据有误！")) << shown;
}

TEST_F(DevWriteTest, WireThatCannotBeWrittenWholeStaysAPlainPolyline) {
  const AcDbObjectId id = DrawPolyline({{0, 0, 0}, {3000, 0, 0}});
  // The detection window fits in the room the note leaves, the device's name and code no longer do.
  ASSERT_TRUE(FillXData(id));
  const std::string before = AppsText(id);
  CValmoDevPub wire;
  EXPECT_EQ(0, WriteDevice(wire, id, "六类双绞线"));
  EXPECT_TRUE(before == AppsText(id)) << "the note alone, as it was";
  EXPECT_NE(std::string::npos, CommandLine().find("写设备相关扩展数据有误！"));
}

// Each device's labels stand at its own insertion point; rows without their font or floor are passed over.
TEST_F(DevWriteTest, LabelsStandAtEachDeviceAndRowsWithoutTheirStyleArePassedOver) {
  Exec("DELETE FROM FLOOR WHERE ID = (SELECT FLOORID FROM commonDevProp WHERE ID = 7)");
  Exec("UPDATE [7] SET FONTID = 99 WHERE PropName = '安装位置'");
  LoadTables();
  const AcGePoint3d places[] = {{5000, 5000, 0}, {20000, -3000, 0}};
  for (const AcGePoint3d& at : places) {
    const AcDbObjectId id = InsertDevice("核心交换机", at);
    CValmoDevPub dev;
    ASSERT_EQ(1, WriteDevice(dev, id, "核心交换机"));
    const std::vector<std::string> props = PropLabels("7", at);
    ASSERT_EQ(1u, props.size());
    EXPECT_EQ(props[0], AppText(id, "DevProp-端口数"));
    EXPECT_EQ("", AppText(id, "DevProp-安装位置"));
    EXPECT_EQ("网络中心机房", Prop(dev, "安装位置")) << "the row is still a property of the device";
    EXPECT_EQ("", AppText(id, "DevProp-楼层"));
    const std::vector<std::string> common = CommonLabels("7", at);
    ASSERT_EQ(5u, common.size());
    for (const std::string& label : common) {
      const std::string app = label.substr(0, label.find('|'));
      EXPECT_EQ(label, AppText(id, app.c_str()));
    }
  }
}

// Lists of different lengths are refused whole: no port is made.
TEST_F(DevWriteTest, PortListsOfDifferentLengthsAreRefused) {
  for (int shorter = 0; shorter < 5; ++shorter) {
    SCOPED_TRACE(shorter);
    CStringArray names, kinds;
    AcArray<AcGePoint3d> pts;
    AcArray<int> canLink, linked;
    for (int i = 0; i < 3; ++i) {
      if (shorter != 0 || i < 2) names.Add(("port_" + std::to_string(i)).c_str());
      if (shorter != 1 || i < 2) kinds.Add("0");
      if (shorter != 2 || i < 2) pts.append(AcGePoint3d(i, 0, 0));
      if (shorter != 3 || i < 2) canLink.append(1);
      if (shorter != 4 || i < 2) linked.append(0);
    }
    CValmoDevPub dev;
    EXPECT_EQ(0, dev.writeMemoryData(names, kinds, pts, canLink, linked));
    int count = -1;
    EXPECT_EQ(0, dev.getPortNum(count));
    EXPECT_EQ(0, count);
  }
}

}  // namespace
