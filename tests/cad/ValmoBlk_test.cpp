// Blocks: device symbols loaded from the shipped template drawings, block lookups, layer clean-up, recentring,
// and references whose attributes follow rotation, scale and mirrors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dbdict.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>
#include <pfpath.h>
#include <pftext.h>

#include "DrawingTest.h"
#include "Ezdxf.h"
#include "PiConstant.h"
#include "TempDir.h"
#include "ValmoBlk.h"
#include "ValmoEnt.h"
#include "ValmoGrp.h"
#include "ValmoLayerOpr.h"
#include "ValmoXData.h"

namespace {

// The ProName of every device kind of the sample design database (GBK).
std::vector<std::string> SampleDeviceNames() {
  std::ifstream in(VALMO_TEST_SOURCE_DIR "/../support/TwDb/sample.sql");
  std::stringstream text;
  text << in.rdbuf();
  const std::string sql = text.str();
  // Only the one INSERT statement is searched, up to the first semicolon after it, so a name in
  // that statement must not contain a semicolon. If the statement is missing, substr throws rather
  // than giving an empty list.
  const size_t start = sql.find("INSERT INTO InDoorDevTbl");
  const size_t end = sql.find(';', start);
  std::vector<std::string> names;
  const std::string rows = sql.substr(start, end - start);
  // Matches the start of a row, an unquoted number and then a quoted text, and captures the text.
  // A row beginning (3, 'abc' yields abc.
  const std::regex row("\\(\\d+, '([^']+)'");
  for (std::sregex_iterator it(rows.begin(), rows.end(), row), last; it != last; ++it)
    names.push_back(PfUtf8ToGbk((*it)[1].str()));
  return names;
}

std::set<std::string> LayerNames(AcDbDatabase* pDb) {
  CStringArray names;
  CValmoLayerOpr::GetAllLayerName(names, pDb);
  // A set, so two drawings' layers compare equal whatever order the table lists them in.
  std::set<std::string> out;
  for (int i = 0; i < names.GetSize(); ++i) out.insert((LPCSTR)names[i]);
  return out;
}

class Blocks : public DrawingTest {
 protected:
  void TearDown() override {
    // Done here and not at the end of a test, because a failed ASSERT leaves the test body early
    // and would otherwise leave the capture running.
    PfEditorStopCapture();
    DrawingTest::TearDown();
  }

  // Every entity of the record, with the name of its layer.
  std::vector<std::string> EntityLayers(AcDbObjectId record) {
    std::vector<std::string> layers;
    const AcArray<AcDbObjectId> ids = CValmoBlk::GetAllEnt(record);
    for (int i = 0; i < ids.length(); ++i) {
      AcDbEntity* pEnt = nullptr;
      if (acdbOpenObject(pEnt, ids[i], AcDb::kForRead) != Acad::eOk) continue;
      char* layer = pEnt->layer();
      layers.push_back(layer);
      acutDelString(layer);
      pEnt->close();
    }
    return layers;
  }
};

TEST_F(Blocks, EveryDeviceKindLoadsFromTheShippedTemplates) {
  const std::vector<std::string> names = SampleDeviceNames();
  // Guards the loop below: with an empty list it would check nothing and still pass.
  ASSERT_EQ(10u, names.size());
  const std::set<std::string> layersBefore = LayerNames(db);
  for (const std::string& name : names) {
    // A fresh, empty name for each symbol. loadBlk answers null when the name passed in already
    // equals the block asked for, as the last check of this test shows.
    CString current;
    const AcDbObjectId id = CValmoBlk::loadBlk(current, name.c_str(), 0);
    ASSERT_FALSE(id.isNull()) << PfGbkToUtf8(name);
    EXPECT_EQ(name, std::string(current));
    const std::vector<std::string> layers = EntityLayers(id);
    EXPECT_FALSE(layers.empty()) << PfGbkToUtf8(name);
    // Entities on layer 0 inside a block take the layer of the reference, which is what lets a
    // device be put on a layer as a whole.
    for (const std::string& layer : layers) EXPECT_EQ("0", layer) << PfGbkToUtf8(name);
  }
  EXPECT_EQ(layersBefore, LayerNames(db)) << "the drawing keeps exactly the layers it had";

  // Loaded once: asking again finds the definition in the drawing.
  CString current;
  AcDbObjectId first;
  CValmoBlk::GetBlockId(names[0].c_str(), first, db);
  // current is empty again, so the lookup really runs and must return the id already in the
  // drawing. That call sets current to the name, which is why the same call once more gives null.
  EXPECT_EQ(first, CValmoBlk::loadBlk(current, names[0].c_str(), 0));
  EXPECT_TRUE(CValmoBlk::loadBlk(current, names[0].c_str(), 0).isNull()) << "the block the caller already has";
}

TEST_F(Blocks, ConnectionPointsOfATemplateSymbolComeAlong) {
  CString current;
  const AcDbObjectId cabinet = CValmoBlk::loadBlk(current, "楼层配线架", 0);
  ASSERT_FALSE(cabinet.isNull());
  EXPECT_EQ("1001:输入连接点 1000:0.0000 1000:6.0000", XDataText(cabinet, "输入连接点"));
  // The numbers are stored as strings (group 1000) with four decimals, so the comparison is on
  // exact text.
  EXPECT_EQ("1001:输出连接点 1000:-4.0000 1000:0.0000 1000:4.0000 1000:0.0000", XDataText(cabinet, "输出连接点"));
  AcDbRegAppTable* apps = nullptr;
  ASSERT_EQ(Acad::eOk, db->getRegAppTable(apps, AcDb::kForRead));
  // Extended data can be attached only under an application name registered in the same drawing,
  // so loading a symbol must bring these names along as well.
  EXPECT_TRUE(apps->has("输入连接点"));
  EXPECT_TRUE(apps->has("输出连接点"));
  apps->close();

  const AcDbObjectId outlet = CValmoBlk::loadBlk(current, "单口信息插座", 0);
  ASSERT_FALSE(outlet.isNull());
  EXPECT_EQ("", XDataText(outlet)) << "a symbol without connection points gets none";
}

TEST_F(Blocks, TemplateDrawingsCarryAPreviewOfEverySymbol) {
  TempDir dir;
  const std::string templates = PfWindowsPath(VALMO_PROGRAM_DIR "/support/Template") + "\\综合布线设备.dwg";
  ASSERT_EQ(1, CValmoEnt::getAllBlkPrewBmp(templates.c_str(), dir.WindowsPath().c_str(), 0, nullptr));
  for (const std::string& name : SampleDeviceNames()) {
    std::ifstream in(dir.HostFile(PfGbkToUtf8(name) + ".bmp"), std::ios::binary);
    const std::string bitmap((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 32 x 32 picture of 256 colours behind the file header, with the symbol's wireframe lit in it.
    ASSERT_EQ(14u + 40 + 256 * 4 + 32 * 32, bitmap.size()) << PfGbkToUtf8(name);
    EXPECT_EQ("BM", bitmap.substr(0, 2));
    int lit = 0;
    // Pixels start after the headers and the palette, at byte 14 + 40 + 1024 = 1078, one byte
    // each. A byte other than 0 counts as lit, and the count must lie between 20 and half of the
    // 1024 pixels.
    for (size_t i = 14 + 40 + 256 * 4; i < bitmap.size(); ++i) lit += bitmap[i] != 0 ? 1 : 0;
    EXPECT_GT(lit, 20) << PfGbkToUtf8(name);
    EXPECT_LT(lit, 32 * 32 / 2) << PfGbkToUtf8(name) << ": lines, not a filled square";
  }
}

TEST_F(Blocks, TemplateDrawingsOpenInAnotherReader) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  TempDir dir;
  const std::string out = pfRunPython(dir,
                                      "import sys, glob, ezdxf\n"
                                      "for f in sorted(glob.glob(sys.argv[1] + '/*.dwg')):\n"
                                      "    doc = ezdxf.readfile(f)\n"
                                      "    print('errors', len(doc.audit().errors))\n"
                                      "    for b in doc.blocks:\n"
                                      "        if not b.name.startswith('*'): print('block', b.name, len(b))\n",
                                      VALMO_PROGRAM_DIR "/support/Template");
  size_t clean = 0;
  // The script prints one such line for each drawing without audit errors, so the number of
  // matches is the number of drawings that passed.
  for (size_t at = out.find("errors 0\n"); at != std::string::npos; at = out.find("errors 0\n", at + 1)) ++clean;
  EXPECT_EQ(2u, clean) << "both template drawings audit clean\n" << out;
  for (const std::string& name : SampleDeviceNames())
    EXPECT_NE(std::string::npos, out.find("block " + PfGbkToUtf8(name) + " ")) << PfGbkToUtf8(name) << "\n" << out;
  EXPECT_NE(std::string::npos, out.find(u8"block 房间 3")) << out;
}

TEST_F(Blocks, RoomBlockKeepsItsAttributeDefinitionUnlessAskedToDrop) {
  CString current;
  const AcDbObjectId room = CValmoBlk::loadBlk(current, "房间", 0);
  ASSERT_FALSE(room.isNull());
  EXPECT_FALSE(CValmoBlk::judgeHasAttDefbyTagValue(room, "房间").isNull());
  // A second drawing is needed because the first already has the block and would return it as it
  // is. loadBlk takes no database: it loads into the working one, which is switched for this call.
  AcDbDatabase other;
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  CString again;
  const AcDbObjectId bare = CValmoBlk::loadBlk(again, "房间", 1);
  // Switched back before the checks, since a failed ASSERT would return while the working database
  // still pointed at a local object.
  acdbHostApplicationServices()->setWorkingDatabase(db);
  ASSERT_FALSE(bare.isNull());
  EXPECT_EQ(&other, bare.database());
  EXPECT_TRUE(CValmoBlk::judgeHasAttDefbyTagValue(bare, "房间").isNull());
}

TEST_F(Blocks, AMissingBlockCanBeAskedForAgain) {
  PfEditorStartCapture();
  // A name is set beforehand so that the test can see it survive a failed load.
  CString current = "前一个";
  EXPECT_TRUE(CValmoBlk::loadBlk(current, "不存在的设备", 0).isNull());
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"没找到对应块!"));
  EXPECT_EQ("前一个", std::string(current)) << "the name that was not found is not kept";
  // Null alone proves little, as loadBlk also gives null for a block the caller already has. The
  // message is what shows that the templates were searched a second time.
  EXPECT_TRUE(CValmoBlk::loadBlk(current, "不存在的设备", 0).isNull());
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"没找到对应块!")) << "looked for again";
}

TEST_F(Blocks, LoadingNeverErasesALayerTheDrawingUses) {
  // The symbols of the templates stand on TW-符号; this drawing draws on that layer itself.
  CValmoLayerOpr::CreateLayer("TW-符号", 4, db);
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  line->setLayer("TW-符号");
  // This entity keeps the layer in use, so the clean-up after loading must leave the layer in
  // place while still moving the symbol's own entities to layer 0.
  const AcDbObjectId own = CValmoEnt::AddEntityToModelSpace(line, 1);
  CString current;
  const AcDbObjectId id = CValmoBlk::loadBlk(current, "接入交换机", 0);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(1, CValmoLayerOpr::CheckLayerExist("TW-符号", db));
  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pEnt, own, AcDb::kForRead));
  char* layer = pEnt->layer();  // the caller's copy
  EXPECT_STREQ("TW-符号", layer);
  acutDelString(layer);
  pEnt->close();
  for (const std::string& layer : EntityLayers(id)) EXPECT_EQ("0", layer);
}

TEST_F(Blocks, LookupsAndNewDefinitions) {
  CString current;
  const AcDbObjectId socket = CValmoBlk::loadBlk(current, "单口信息插座", 0);
  CStringArray all;
  const int count = CValmoBlk::GetAllBlockName(all, db);
  // GetAllBlockName counts the two layout records along with the symbol, whereas GetAllNamedBlk
  // below leaves them out and returns the symbol alone.
  EXPECT_EQ(3, count) << "model space, paper space and the symbol";
  const AcArray<AcDbObjectId> named = CValmoBlk::GetAllNamedBlk(db);
  ASSERT_EQ(1, named.length());
  EXPECT_EQ(socket, named[0]);
  EXPECT_EQ("单口信息插座", std::string(CValmoBlk::GetBlkRecName(socket)));

  // Filled with -1 to show that nothing is written for an id that is not a reference. For such an
  // id the name comes back as the text "NULL", not as an empty string.
  double at[3] = {-1, -1, -1};
  EXPECT_EQ("NULL", std::string(CValmoBlk::GetBlockName(socket, at)));
  EXPECT_EQ(-1, at[0]);
  const AcDbObjectId ref = CValmoBlk::InsertBlockReference(socket, AcGePoint3d(5, 6, 0), 0, AcGeScale3d(1, 1, 1), 0, 0);
  EXPECT_EQ("单口信息插座", std::string(CValmoBlk::GetBlockName(ref, at)));
  EXPECT_EQ(5, at[0]);
  EXPECT_EQ(1, CValmoBlk::IsBlkRef(ref));
  EXPECT_EQ(0, CValmoBlk::IsBlkRef(socket));
  EXPECT_EQ("单口信息插座", std::string(CValmoBlk::GetBlkRefName(ref)));

  AcArray<AcDbEntity*> parts;
  parts.append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1));
  const AcDbObjectId made = CValmoBlk::makeABlock("自定义", parts);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(1, CValmoBlk::GetAllEnt(made).length());
  AcArray<AcDbEntity*> more;
  // Lives on the stack, so the refused call must not add it to the database, which would then hold
  // an object that is destroyed with this test.
  AcDbCircle spare(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2);
  more.append(&spare);
  EXPECT_TRUE(CValmoBlk::makeABlock("自定义", more).isNull()) << "the name exists";
  EXPECT_FALSE(spare.isDBRO());
  AcDbObjectId found;
  CValmoBlk::GetBlockId("自定义", found, db);
  EXPECT_EQ(made, found);

  EXPECT_EQ(made, CValmoBlk::InsertBlockFromDb(db, made, "", 0)) << "an existing definition is kept";

  const std::string templates = PfWindowsPath(VALMO_PROGRAM_DIR "/support/Template") + "\\综合布线设备.dwg";
  // Stores the template's socket under another name. The last argument decides what happens when
  // that name exists: 0 keeps the definition with its one circle, 1 replaces the contents.
  EXPECT_EQ(made, CValmoBlk::InsertBlockFromDwg(db, templates.c_str(), "单口信息插座", "自定义", 0));
  EXPECT_EQ(1, CValmoBlk::GetAllEnt(made).length()) << "kept as it was";
  // The id stays the same although the contents change, so references already inserted keep
  // pointing at a valid record.
  EXPECT_EQ(made, CValmoBlk::InsertBlockFromDwg(db, templates.c_str(), "单口信息插座", "自定义", 1));
  EXPECT_EQ(3, CValmoBlk::GetAllEnt(made).length()) << "redefined from the template's socket";
  // A block the file lacks and a file that cannot be read both give a null id.
  EXPECT_TRUE(CValmoBlk::InsertBlockFromDwg(db, templates.c_str(), "无此块", "", 0).isNull());
  EXPECT_TRUE(CValmoBlk::InsertBlockFromDwg(db, "Z:\\no\\such.dwg", "单口信息插座", "", 0).isNull());
}

TEST_F(Blocks, RecentringOnTheGraphics) {
  CString current;
  const AcDbObjectId camera = CValmoBlk::loadBlk(current, "网络摄像机", 0);
  // Moves the record's origin to the middle of its extents: (-4 + 5) / 2 = 0.5 across and (-2.5 +
  // 2.5) / 2 = 0 up.
  ASSERT_EQ(1, CValmoBlk::adjustBlkInsBasePt(camera));
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(record, camera, AcDb::kForRead));
  EXPECT_TRUE(record->origin().isEqualTo(AcGePoint3d(0.5, 0, 0))) << "x from -4 to 5, y from -2.5 to 2.5";
  record->close();
}

TEST_F(Blocks, AttributesStandWhereTheReferencePutsThem) {
  CString current;
  const AcDbObjectId room = CValmoBlk::loadBlk(current, "房间", 0);
  ASSERT_FALSE(room.isNull());
  // The definition is centred at (0, 6) of the symbol.
  struct Case {
    const char* what;
    double rotation, scale;
    // mirror flips the symbol about the horizontal axis and turns y 106 into 94. mirror2 flips it
    // about the vertical one, which leaves a point at x = 0 of the symbol where it was.
    int mirror, mirror2;
    double x, y, rotationOut;
  } cases[] = {
      {"plain", 0, 1, 0, 0, 100, 106, 0},
      {"turned a quarter and doubled", kPi / 2, 2, 0, 0, 88, 100, kPi / 2},
      {"mirrored about the horizontal", 0, 1, 1, 0, 100, 94, 0},
      {"mirrored about the vertical", 0, 1, 0, 1, 100, 106, 0},
  };
  // The definition's point is scaled, turned and then moved to (100, 100). In the second case (0,
  // 6) doubles to (0, 12), a quarter turn makes it (-12, 0), and the attribute stands at (88,
  // 100).
  for (const Case& c : cases) {
    const AcDbObjectId ref = CValmoBlk::InsertBlockReference(
        room, AcGePoint3d(100, 100, 0), c.rotation, AcGeScale3d(c.scale, c.scale, c.scale), c.mirror, c.mirror2);
    const AcArray<AcDbObjectId> atts = CValmoBlk::GetAllAttrib(ref);
    ASSERT_EQ(1, atts.length()) << c.what;
    AcDbAttribute* att = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(att, atts[0], AcDb::kForRead));
    // Centred text is placed by its alignment point; position() gives the left end of the text,
    // which shifts with its width.
    EXPECT_NEAR(c.x, att->alignmentPoint().x, 1e-9) << c.what;
    EXPECT_NEAR(c.y, att->alignmentPoint().y, 1e-9) << c.what;
    // The height follows the scale, so the doubled case expects 5.
    EXPECT_NEAR(2.5 * c.scale, att->height(), 1e-9) << c.what;
    EXPECT_STREQ("房间", att->tagConst());
    att->close();
  }
}

TEST_F(Blocks, CopiesTakeTheirGroupsAlong) {
  const AcDbObjectId circle =
      CValmoEnt::AddEntityToModelSpace(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1), 1);
  const AcDbObjectId line =
      CValmoEnt::AddEntityToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)), 1);
  AcDbObjectIdArray members;
  members.append(circle);
  members.append(line);
  const AcDbObjectId group = CValmoGrp::CreateGroup(members, "设备组");
  ASSERT_FALSE(group.isNull());
  ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(group, "Valmo", "端口"));

  AcArray<AcDbObjectId> ids;
  // A null id in front shows that it is skipped without ending the copy or leaving a gap in the
  // result.
  ids.append(AcDbObjectId::kNull);
  ids.append(circle);
  const AcArray<AcDbObjectId> copies = CValmoBlk::CopyEnt(ids, PfDbAccess::modelSpaceId(db));
  ASSERT_EQ(1, copies.length()) << "the null id is dropped";
  EXPECT_NE(circle, copies[0]);
  const AcDbObjectId copyGroup = CValmoGrp::GetGroupId(copies[0]);
  ASSERT_FALSE(copyGroup.isNull());
  EXPECT_NE(group, copyGroup);
  // The source group holds the circle and the line, but only the circle was copied, so the copy's
  // group has a single member.
  EXPECT_EQ(1, CValmoGrp::GetGroupAllEnt(copyGroup).length()) << "only the members that were copied";
  EXPECT_FALSE(group.isErased()) << "the source group keeps its name and members";
  EXPECT_EQ("设备组", std::string(CValmoGrp::GetGroupName(group)));
  EXPECT_EQ(2, CValmoGrp::GetGroupAllEnt(group).length());
  EXPECT_EQ("1001:Valmo 1000:端口", XDataText(copyGroup, "Valmo"));
  // Names are unique in the group dictionary. In the same drawing "设备组" is taken, while in the
  // other drawing below it is free and the copied group keeps it.
  EXPECT_EQ('*', CValmoGrp::GetGroupName(copyGroup)[0]) << "the name is taken: the copy's group is anonymous";
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(Acad::eOk, db->getGroupDictionary(groups, AcDb::kForRead));
  EXPECT_EQ(2u, groups->numEntries()) << "one group for the copy, no more";
  groups->close();

  // Into another drawing, by a record name it lacks: the record is made, the group keeps its name there.
  AcDbDatabase other;
  // This overload names the target record instead of passing its id, and creates the record in the
  // given database when it is not there.
  const AcDbObjectId copy = CValmoBlk::CopyEnt(line, "符号", &other);
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(&other, copy.database());
  AcDbObjectId record;
  ASSERT_EQ(1, CValmoBlk::GetBlockId("符号", record, &other));
  EXPECT_EQ(1, CValmoBlk::GetAllEnt(record).length());
  const AcDbObjectId otherGroup = CValmoGrp::GetGroupId(copy);
  EXPECT_EQ("设备组", std::string(CValmoGrp::GetGroupName(otherGroup)));
  EXPECT_EQ("1001:Valmo 1000:端口", XDataText(otherGroup, "Valmo"));

  // An empty record name or a null database gives a null id, and an empty list gives an empty
  // result.
  EXPECT_TRUE(CValmoBlk::CopyEnt(line, "", &other).isNull());
  EXPECT_TRUE(CValmoBlk::CopyEnt(line, "符号", nullptr).isNull());
  EXPECT_EQ(0, CValmoBlk::CopyEnt(AcArray<AcDbObjectId>(), PfDbAccess::modelSpaceId(db)).length());
}

}  // namespace
