// Rooms on a real drawing: the room command run with the room dialog open, its block placed by the typed point,
// its boundary picked or drawn, then the block's data, group and four texts as the designer sees them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <accmd.h>
#include <aced.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbgroup.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <pfautomation.h>
#include <pfcommandline.h>
#include <pfeditorinput.h>
#include <pfhostview.h>

#include "DevXDataTestSupport.h"
#include "DlgRoom.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "ValmoBlk.h"
#include "ValmoGrp.h"
#include "ValmoPub.h"
#include "ValmoRoom.h"
#include "ValmoXData.h"

// Its own namespace keeps this file's helpers apart from other tests compiled in the same batch.
namespace room_test {
namespace {

// The room block is 10 by 10 at the scale product 100: 1000 by 1000 about its insertion point.
const double kHalfBlock = 500.0;

// Reading also clears the whole request log, requests of other kinds included, so a second call
// reports just what came after the first.
std::vector<std::string> MessageBoxes() {
  std::vector<std::string> texts;
  for (const PfRequest& request : PfAutomationRequests())
    if (request.kind == PF_ASK_MESSAGEBOX) texts.push_back(request.text);
  PfAutomationReset();
  return texts;
}

// hor and ver hold AcDb's text modes as plain integers: horizontally 0 is left, 1 centre and 2
// right, while a vertical 0 is the baseline.
struct Text {
  std::string text;
  AcGePoint3d at;  // alignment point
  double height;
  int hor, ver;
};

// Sets up what the room command relies on: a settings path, the room mode, the open dialog and the
// command itself. Much of this is global state, so TearDown has to put it back for the tests that
// follow.
class RoomTest : public DevXDataTest {
 protected:
  void SetUp() override {
    DevXDataTest::SetUp();
    g_CGloableVar.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
    acedGetAcadDwgView();
    PfAutomationReset();
    // The mode must be set before showDlgSelect, which then opens the room dialog. The earlier
    // mode is kept to be restored at the end.
    savedMode = g_iCmdSelect;
    g_iCmdSelect = VALMO_MODE_ROOM;
    showDlgSelect();
    ASSERT_NE(nullptr, g_pDlgRoom);
    db->setInsunits(AcDb::kUnitsMillimeters);
    // Registers g_CreateRoom as a command, so the tests drive it by typed input, as a designer
    // would.
    acedRegCmds->addCommand("ROOMTEST", "ROOM", "ROOM", ACRX_CMD_MODAL, g_CreateRoom);
  }
  void TearDown() override {
    acedRegCmds->removeGroup("ROOMTEST");
    // The room mode is in force again while the dialog is destroyed, just as when it was opened;
    // the saved mode comes back afterwards.
    g_iCmdSelect = VALMO_MODE_ROOM;
    destroyDlgSelect();
    delPalette();
    g_iCmdSelect = savedMode;
    g_strCurBlkName.Empty();
    PfAutomationReset();
    // Frees the temporary window objects MFC creates for bare handles. MFC normally does this in
    // idle time.
    CWnd::DeleteTempMap();
    DevXDataTest::TearDown();
  }

  // The room command with the text typed; the input's end cancels the next drag.
  static void Run(const std::string& typed) {
    // A space counts as Enter, so "0,0 1000,0" answers two prompts in turn.
    PfCommandLineType(("ROOM " + typed).c_str());
    while (PfCommandLineStep()) {
    }
  }
  static void Dialog(const char* number, bool autoNumber, int floor, const char* type, bool draw) {
    // The number goes into the edit box itself, while the other settings are written straight to
    // the dialog's members. NumberBox reads the same box back.
    g_pDlgRoom->SetDlgItemText(IDC_ROOM_NUMBER, number);
    g_pDlgRoom->m_bAutoNumber = autoNumber ? 1 : 0;
    g_pDlgRoom->m_nFloor = floor;
    g_pDlgRoom->m_strRoomType = type;
    g_pDlgRoom->m_bDrawArea = draw ? 1 : 0;
  }
  static std::string NumberBox() {
    CString text;
    g_pDlgRoom->GetDlgItemText(IDC_ROOM_NUMBER, text);
    return (const char*)text;
  }

  // A closed square boundary of that half side about the point.
  static AcDbObjectId Square(const AcGePoint3d& c, double half) {
    // The corners run counter-clockwise from the lower left. A half side of 1000 gives a square of
    // 2000 by 2000, an area of 4,000,000.
    const AcDbObjectId id = DrawPolyline({c + AcGeVector3d(-half, -half, 0), c + AcGeVector3d(half, -half, 0),
                                          c + AcGeVector3d(half, half, 0), c + AcGeVector3d(-half, half, 0)});
    // The temporary pointer closes the polyline at the end of this statement, so the command can
    // open it afterwards.
    AcDbObjectPointer<AcDbPolyline>(id, AcDb::kForWrite)->setClosed(true);
    return id;
  }
  static std::string At(const AcGePoint3d& pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); }

  // The room blocks of model space, in drawing order.
  static std::vector<AcDbObjectId> Rooms() {
    std::vector<AcDbObjectId> rooms;
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                      AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      // The type is checked first, so the name is asked for block references alone.
      if (CValmoBlk::IsBlkRef(id) && CValmoBlk::GetBlkRefName(id) == VALMO_ROOM_BLOCK) rooms.push_back(id);
    }
    delete it;
    return rooms;
  }
  static std::map<std::string, Text> Texts(AcDbObjectId room) {
    // Keyed by tag, so a repeated tag would keep the last attribute read. A room that cannot be
    // opened gives an empty map.
    std::map<std::string, Text> texts;
    AcDbObjectPointer<AcDbBlockReference> ref(room, AcDb::kForRead);
    if (ref.openStatus() != Acad::eOk) return texts;
    AcDbObjectIterator* it = ref->attributeIterator();
    for (; !it->done(); it->step()) {
      AcDbObjectPointer<AcDbAttribute> att(it->objectId(), AcDb::kForRead);
      if (att.openStatus() != Acad::eOk) continue;
      texts[att->tagConst()] = Text{att->textStringConst(), att->alignmentPoint(), att->height(),
                                    int(att->horizontalMode()), int(att->verticalMode())};
    }
    delete it;
    return texts;
  }
  static std::string App(AcDbObjectId id, const char* app) {
    CString value;
    CValmoXData::GetXdataByPos(id, app, value, 1);
    return (const char*)value;
  }
  // A missing tag yields an empty text here, which makes the comparison in the test fail without
  // ending the run.
  static std::string Area(AcDbObjectId room) { return Texts(room)[VALMO_ROOM_TAG_AREA].text; }
  static std::string Number(AcDbObjectId room) { return Texts(room)[VALMO_ROOM_TAG_NUMBER].text; }
  static void Erase(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
    if (ent.openStatus() == Acad::eOk) ent->erase();
  }
  // The room's group with its members, "" when it has none.
  static std::string GroupOf(AcDbObjectId id, AcDbObjectIdArray& members) {
    // Without a group the member list is left as the caller passed it, so check the returned name
    // before relying on the members.
    const AcDbObjectId group = CValmoGrp::GetGroupId(id);
    if (group.isNull()) return "";
    members = CValmoGrp::GetGroupAllEnt(group);
    return (const char*)CValmoGrp::GetGroupName(group);
  }

  int savedMode = 0;
};

TEST_F(RoomTest, APickedBoundaryMakesARoomWithItsDataGroupAndTexts) {
  const AcDbObjectId boundary = Square(AcGePoint3d(0, 0, 0), 1000);
  Dialog("0007", false, 3, "设备间", false);
  // The first point places the block, the second picks the boundary on its right edge. The block
  // reaches only to x = 500, so at x = 1000 the polyline is the one thing to hit.
  Run("0,0 1000,0");
  const std::vector<AcDbObjectId> rooms = Rooms();
  ASSERT_EQ(1u, rooms.size());
  const AcDbObjectId room = rooms[0];
  const std::string handle = Handle(room);
  EXPECT_EQ("CommonRoom", App(room, "DevName"));
  EXPECT_EQ(Handle(boundary), App(room, VALMO_ROOM_BOUNDARY_APP));
  const std::string coding = App(room, "Coding");
  // The coding must end in "%" and the handle of the block. With a handle of two characters, the
  // last three are compared.
  EXPECT_EQ("%" + handle, coding.substr(coding.size() - handle.size() - 1)) << coding;
  AcDbObjectIdArray members;
  EXPECT_EQ(handle, GroupOf(room, members));
  EXPECT_EQ(2, members.length());
  EXPECT_TRUE(members.contains(room) && members.contains(boundary));
  // x0, y1 of the block: -500, 500; W = H = 1000.
  const double h = 2 * kHalfBlock;
  // With h = 1000 every text is 500 high. The room type stands 10 above the block at y = 510, and
  // the floor 10 to its left at x = -510, padded from 3 to "003". The area of 4,000,000 square
  // millimetres reads "4.00". The room type is filed under the block's own name as its tag.
  const struct {
    const char* tag;
    Text want;
  } expected[] = {
      {VALMO_ROOM_BLOCK, {"设备间", AcGePoint3d(0, kHalfBlock + 10, 0), h / 2, 1, 1}},
      {VALMO_ROOM_TAG_NUMBER, {"0007", AcGePoint3d(0, 0, 0), h / 2, 1, 0}},
      {VALMO_ROOM_TAG_FLOOR, {"003", AcGePoint3d(-kHalfBlock - 10, 0, 0), h / 2, 2, 0}},
      {VALMO_ROOM_TAG_AREA, {"4.00", AcGePoint3d(kHalfBlock / 2, -kHalfBlock, 0), h / 2, 2, 2}},
  };
  std::map<std::string, Text> texts = Texts(room);
  EXPECT_EQ(4u, texts.size());
  for (const auto& e : expected) {
    SCOPED_TRACE(e.tag);
    ASSERT_EQ(1u, texts.count(e.tag));
    const Text& got = texts[e.tag];
    EXPECT_EQ(e.want.text, got.text);
    EXPECT_TRUE(got.at.isEqualTo(e.want.at)) << At(got.at);
    EXPECT_DOUBLE_EQ(e.want.height, got.height);
    EXPECT_EQ(e.want.hor, got.hor);
    EXPECT_EQ(e.want.ver, got.ver);
  }
  EXPECT_TRUE(MessageBoxes().empty());
  // The search skips the first character of the prompt.
  EXPECT_NE(std::string::npos, CommandLine().find(VALMO_ROOM_PICK_PROMPT + 1));
  // Without this variable the picture goes to the test's own directory. Either way the test checks
  // that it can be zoomed and saved.
  const char* look = std::getenv("VALMO_LOOK_DIR");  // to look at the picture
  ASSERT_TRUE(PfViewZoomExtents(db));
  EXPECT_TRUE(PfViewSavePng((look != nullptr ? std::string(look) + "/room.png" : dir.HostFile("room.png")).c_str()));
}

TEST_F(RoomTest, ADrawnBoundaryIsANewPolylineGroupedWithTheRoom) {
  Dialog("0001", false, 1, "房间", true);
  // Four corners make a rectangle of 3000 by 2000, so 6,000,000 square millimetres or "6.00". Of
  // the two spaces at the end, the first enters the last corner and the second is the empty answer
  // that finishes the polyline.
  Run("0,0 -1500,-1000 1500,-1000 1500,1000 -1500,1000  ");
  const std::vector<AcDbObjectId> rooms = Rooms();
  ASSERT_EQ(1u, rooms.size());
  EXPECT_EQ("6.00", Area(rooms[0]));
  AcDbObjectId boundary;
  // The test has no id for a polyline drawn by the command, so it goes by the handle the room
  // block stores for its boundary.
  ASSERT_EQ(1, CValmoPub::HandleStrToObjectId(App(rooms[0], VALMO_ROOM_BOUNDARY_APP).c_str(), boundary));
  AcDbObjectPointer<AcDbPolyline> line(boundary, AcDb::kForRead);
  ASSERT_EQ(Acad::eOk, line.openStatus());
  ASSERT_EQ(4u, line->numVerts());
  AcGePoint3d third;
  line->getPointAt(2, third);
  EXPECT_TRUE(third.isEqualTo(AcGePoint3d(1500, 1000, 0)));
  line.close();
  AcDbObjectIdArray members;
  EXPECT_EQ(Handle(rooms[0]), GroupOf(rooms[0], members));
  EXPECT_TRUE(members.contains(boundary));
}

// Two rooms in one command: automatic numbering hands out the box's number and moves the box on each time.
TEST_F(RoomTest, TheDialogNumbersTheRoomsOfOneCommand) {
  const struct {
    bool autoNumber;
    const char* first;
    const char* second;
    const char* boxAfter;
  } cases[] = {{true, "0007", "0008", "0009"}, {false, "0007", "0007", "0007"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoNumber);
    const AcDbObjectId left = Square(AcGePoint3d(0, 0, 0), 1000);
    const AcDbObjectId right = Square(AcGePoint3d(5000, 0, 0), 1000);
    Dialog("0007", c.autoNumber, 1, "房间", false);
    // Dialog does not set this counter, so its value is noted before the run. Without automatic
    // numbering it must stay the same; with it, it ends at 9 to match "0009".
    const int counter = g_pDlgRoom->m_nRoomNumber;
    // Two pairs of block point and boundary pick, both picks on the right edge of their squares at
    // x = 1000 and x = 6000. The command asks for the next room until the input runs out.
    Run("0,0 1000,0 5000,0 6000,0");
    const std::vector<AcDbObjectId> rooms = Rooms();
    ASSERT_EQ(2u, rooms.size());
    EXPECT_EQ(c.first, Number(rooms[0]));
    EXPECT_EQ(c.second, Number(rooms[1]));
    EXPECT_EQ(c.boxAfter, NumberBox());
    EXPECT_EQ(c.autoNumber ? 9 : counter, g_pDlgRoom->m_nRoomNumber) << "the counter matches the box";
    // Rooms counts every room block in the drawing, so the next case has to start without these.
    for (AcDbObjectId id : rooms) Erase(id);
    Erase(left);
    Erase(right);
  }
}

// Square millimetres become square metres in a drawing of millimetres or without units; any other units keep
// the measure and the designer is told to use millimetres.
TEST_F(RoomTest, TheAreaIsInSquareMetresOnlyInDrawingsOfMillimetres) {
  const struct {
    AcDb::UnitsValue units;
    const char* area;
    bool told;
  } cases[] = {{AcDb::kUnitsUndefined, "4.00", false},
               {AcDb::kUnitsMillimeters, "4.00", false},
               {AcDb::kUnitsInches, "4000000.00", true},
               {AcDb::kUnitsMeters, "4000000.00", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.units));
    ASSERT_EQ(Acad::eOk, db->setInsunits(c.units));
    const AcDbObjectId boundary = Square(AcGePoint3d(0, 0, 0), 1000);
    Dialog("0001", false, 1, "房间", false);
    // Discards the output so far, so a units message found below belongs to this run.
    CommandLine();
    Run("0,0 1000,0");
    const std::vector<AcDbObjectId> rooms = Rooms();
    ASSERT_EQ(1u, rooms.size());
    // The boundary measures 2000 by 2000 in each case. Divided by 1,000,000 it reads "4.00", and
    // in inches or metres the plain 4,000,000 is kept.
    EXPECT_EQ(c.area, Area(rooms[0]));
    EXPECT_EQ(c.told, CommandLine().find(VALMO_ROOM_UNITS) != std::string::npos);
    Erase(rooms[0]);
    Erase(boundary);
  }
}

// A boundary that is no polyline, or no boundary at all, leaves no room block behind.
TEST_F(RoomTest, ABoundaryThatIsNoPolylineLeavesNoRoom) {
  const struct {
    const char* what;
    const char* typed;  // after the block's point 0,0
    bool draw;
    const char* box;  // the message box, "" for none (a room is made)
  } cases[] = {
      {"a line", "1000,0", false, VALMO_ROOM_NOT_POLYLINE},
      {"a circle", "1000,0", false, VALMO_ROOM_NOT_POLYLINE},
      {"an old-style polyline", "1000,0", false, ""},
      {"empty space", "3000,3000", false, VALMO_ROOM_NO_ENTITY},
      {"a drawing cancelled", "-1500,-1000 1500,-1000", true, VALMO_ROOM_NO_ENTITY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbEntity* ent = nullptr;
    const std::string what = c.what;
    // The line and the circle both pass through 1000,0, so the pick does find something and the
    // refusal is due to its kind, not to an empty spot.
    if (what == "a line") ent = new AcDbLine(AcGePoint3d(1000, -1000, 0), AcGePoint3d(1000, 1000, 0));
    if (what == "a circle") ent = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1000);
    if (what == "an old-style polyline") {
      AcGePoint3dArray pts;
      pts.append(AcGePoint3d(1000, -1000, 0));
      pts.append(AcGePoint3d(1000, 1000, 0));
      pts.append(AcGePoint3d(-1000, 1000, 0));
      pts.append(AcGePoint3d(-1000, -1000, 0));
      // The last argument closes the old-style polyline. It covers the same 2000 by 2000 square,
      // so it must give the same "4.00" as a newer one.
      ent = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0, true);
    }
    AcDbObjectId boundary;
    if (ent != nullptr) {
      AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, db, AcDb::kForWrite);
      ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(boundary, ent));
      // Closed before the command runs, which has to open the entity itself. The two cases without
      // an entity leave the id null and skip the erase at the end.
      ent->close();
    }
    Dialog("0001", false, 1, "房间", c.draw);
    Run(std::string("0,0 ") + c.typed);
    const std::vector<AcDbObjectId> rooms = Rooms();
    // Read in every case, since reading also clears the log for the next one.
    const std::vector<std::string> boxes = MessageBoxes();
    if (*c.box == '\0') {
      ASSERT_EQ(1u, rooms.size());
      EXPECT_EQ("4.00", Area(rooms[0]));
      EXPECT_TRUE(boxes.empty());
      Erase(rooms[0]);
    } else {
      EXPECT_TRUE(rooms.empty());
      // Exactly one message box: the refusal is reported once, and no further request follows from
      // it.
      EXPECT_EQ(std::vector<std::string>{c.box}, boxes);
    }
    if (!boundary.isNull()) Erase(boundary);
  }
}

// Without the room dialog there is nothing to number or name a room by: no block is placed.
TEST_F(RoomTest, WithoutTheRoomDialogNoRoomIsPlaced) {
  const AcDbObjectId boundary = Square(AcGePoint3d(0, 0, 0), 1000);
  // Undoes what SetUp opened. TearDown calls destroyDlgSelect once more, so that function has to
  // cope with a dialog that is already gone.
  destroyDlgSelect();
  ASSERT_EQ(nullptr, g_pDlgRoom);
  Run("0,0 1000,0");
  EXPECT_TRUE(Rooms().empty());
  AcDbObjectIdArray members;
  EXPECT_EQ("", GroupOf(boundary, members));
}

TEST_F(RoomTest, TheDialogsWholeAreaIsWrittenWithTwoDecimals) {
  for (int area : {20, 35, 0, 1234}) {
    g_pDlgRoom->m_nArea = area;
    CValmoRoom room;
    // No boundary is given, so the area comes from the dialog's whole number: 20 becomes "20.00"
    // and 0 becomes "0.00".
    ASSERT_EQ(1, room.setRoomParam(AcDbObjectId::kNull));
    EXPECT_EQ(std::to_string(area) + ".00", std::string(room.m_strArea));
  }
}

// A room block that already belongs to a group leaves it for the room's own group.
TEST_F(RoomTest, ABlockInAGroupIsRegroupedWithItsBoundary) {
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, VALMO_ROOM_BLOCK, 1);
  ASSERT_FALSE(symbol.isNull());
  const AcDbObjectId block =
      CValmoBlk::InsertBlockReference(symbol, AcGePoint3d(0, 0, 0), 0.0, AcGeScale3d(kScale, kScale, kScale), 0, 0);
  // Lies at x = 20000, far from the pick, and serves just as the second member of the old group.
  const AcDbObjectId other = Square(AcGePoint3d(20000, 0, 0), 100);
  AcDbObjectIdArray old;
  old.append(block);
  old.append(other);
  ASSERT_TRUE(CValmoGrp::CreateGroup(old, "旧组").isValid());
  const AcDbObjectId boundary = Square(AcGePoint3d(0, 0, 0), 1000);
  Dialog("0001", false, 1, "房间", false);
  // initRoom is called directly here and not through the command, so the boundary pick is queued
  // for the prompt it will show.
  PfEditorPushInput("1000,0");
  CValmoRoom room;
  room.initRoom(block, symbol);
  AcDbObjectIdArray members;
  EXPECT_EQ(Handle(block), GroupOf(block, members));
  // The block and its new boundary. The other square has not moved along from the old group.
  EXPECT_EQ(2, members.length());
  EXPECT_TRUE(members.contains(boundary));
  EXPECT_EQ("", GroupOf(other, members)) << "the old group is gone";
  EXPECT_EQ("4.00", Area(block));
}

}  // namespace
}  // namespace room_test
