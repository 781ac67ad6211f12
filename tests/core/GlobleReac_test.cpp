// The editor reactor on a real drawing: two linked devices A and B of the shipped templates joined by a wire W,
// edited by the host's own commands with the reactor attached. After each command the wire's ends lie on the
// ports they are linked to, and each link is recorded on both entities, or on neither.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <accmd.h>
#include <aced.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <pfcommandline.h>
#include <pfeditorinput.h>
#include <pfselection.h>
#include <rxregsvc.h>

#include "DevXDataTestSupport.h"
#include "GloableVar.h"
#include "GlobleReac.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"

namespace {

const char kDevice[] = "接入交换机";
const char kWireType[] = "DEFAULT";

std::string PointText(const AcGePoint3d& pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); }

// Points equal but for the rounding of the transformations.
bool Near(const AcGePoint3d& p, const AcGePoint3d& q) { return p.distanceTo(q) < 1e-6; }

// What the transparent probe saw of the running command's noted entities.
CGlobleReac* gReactor = nullptr;
std::vector<AcDbObjectId> gProbed;
void probeNoted() {
  gProbed.clear();
  for (int i = 0; i < gReactor->notedEntities().length(); ++i) gProbed.push_back(gReactor->notedEntities()[i]);
}
// A selection the system's own code makes while a command runs: every device and wire near B.
void systemSelection() {
  AcArray<AcGePoint3d> window;
  window.append(AcGePoint3d(5000, -1000, 0));
  window.append(AcGePoint3d(7000, -1000, 0));
  window.append(AcGePoint3d(7000, 1000, 0));
  window.append(AcGePoint3d(5000, 1000, 0));
  AcArray<AcDbObjectId> found;
  CValmoPub::getEntInWindow(window, found, "Valmo");
}
// A plug-in's command named in lower case that moves the gripped objects up by 2000, as MOVE would.
void lowerCaseMove() {
  for (const AcDbObjectId& id : pfPickfirst()) {
    AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
    if (ent.openStatus() == Acad::eOk) ent->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 2000, 0)));
  }
  pfSetPickfirst({});
}

class EditorReactorTest : public DevXDataTest {
 protected:
  void SetUp() override {
    DevXDataTest::SetUp();
    PfCommandLineSetReader(nullptr);
    // The class Korvel's start-up registers; the editor tells only the reactors whose class it knows.
    CGlobleReac::rxInit();
    acrxBuildClassHierarchy();
    reactor = std::make_unique<CGlobleReac>(true);
    ASSERT_TRUE(reactor->isAttachedToEditor());
    gReactor = reactor.get();
    acedRegCmds->addCommand("REACTORTEST", "PROBENOTED", "PROBENOTED", ACRX_CMD_TRANSPARENT, probeNoted);
    acedRegCmds->addCommand("REACTORTEST", "SYSSEL", "SYSSEL", ACRX_CMD_TRANSPARENT, systemSelection);
    a = Device(AcGePoint3d(0, 0, 0));
    b = Device(AcGePoint3d(6000, 0, 0));
    w = Wire(AcGePoint3d(0, 0, 0), AcGePoint3d(6000, 0, 0));
    ASSERT_EQ("A", EndAt(0));
    ASSERT_EQ("B", EndAt(1));
  }
  void TearDown() override {
    acedRegCmds->removeGroup("REACTORTEST");
    pfSetPickfirst({});
    gReactor = nullptr;
    reactor.reset();
    DevXDataTest::TearDown();
  }

  static AcDbObjectId Device(const AcGePoint3d& at) {
    const AcDbObjectId id = InsertDevice(kDevice, at);
    CValmoDevPub device;
    EXPECT_EQ(1, WriteDevice(device, id, kDevice));
    EXPECT_EQ(1, device.readAllXData());
    EXPECT_EQ(1, device.devLink());
    return id;
  }
  // A wire between two insertion points, linked to the nearest ports as the placements link it (their port search
  // leaves out the window stage); the editing commands then search with it.
  static AcDbObjectId Wire(const AcGePoint3d& from, const AcGePoint3d& to) {
    g_CGloableVar.linkInWindow = 0;
    AcArray<AcGePoint3d> pts;
    pts.append(from);
    pts.append(to);
    CValmoLinePub line;
    const AcDbObjectId id = line.drawDevLine(kWireType, pts, 1);
    g_CGloableVar.linkInWindow = 1;
    return id;
  }
  static void Run(const std::string& typed) {
    PfCommandLineType(typed.c_str());
    while (PfCommandLineStep()) {
    }
  }

  static AcGePoint3d WireEnd(AcDbObjectId wire, int end) {
    AcDbObjectPointer<AcDbPolyline> line(wire, AcDb::kForRead);
    AcGePoint3d pt(-1e9, -1e9, 0);
    if (line.openStatus() == Acad::eOk) end == 0 ? line->getStartPoint(pt) : line->getEndPoint(pt);
    return pt;
  }
  // The handles the entity's port lists.
  static std::vector<std::string> Listed(AcDbObjectId id, int port) {
    AcArray<CString> handles;
    AcArray<CString>* listed = &handles;
    CString name;
    name.Format("port_%d", port);
    std::vector<std::string> texts;
    if (!CValmoDevPub::getLinkedDevPerPort(CString(Handle(id).c_str()), name, listed)) return texts;
    for (int i = 0; i < handles.length(); ++i) texts.push_back((const char*)handles[i]);
    return texts;
  }
  // The port of the device that lists the wire, -1 for none.
  static int PortListing(AcDbObjectId device, AcDbObjectId wire, AcGePoint3d& at) {
    AcArray<AcGePoint3d> pts;
    AcArray<int> kinds, canLink, linked;
    if (!CValmoDevPub::getAllPortInfoFromXData(device, pts, kinds, canLink, linked)) return -1;
    for (int i = 0; i < pts.length(); ++i)
      for (const std::string& handle : Listed(device, i))
        if (handle == Handle(wire)) {
          at = pts[i];
          return i;
        }
    return -1;
  }
  // What the wire's end is joined to: "A" or "B" when the link is recorded on both entities and the end lies on
  // the device's port, "-" when the end is linked to nothing and neither device lists the wire for it, else what
  // is wrong.
  std::string EndAt(int end) const { return EndAt(w, end); }
  std::string EndAt(AcDbObjectId wire, int end) const {
    const std::vector<std::string> listed = Listed(wire, end);
    if (listed.empty()) return "-";
    if (listed.size() > 1) return "several devices";
    const AcDbObjectId device = listed[0] == Handle(a) ? a : listed[0] == Handle(b) ? b : AcDbObjectId::kNull;
    if (device.isNull()) return "another entity " + listed[0];
    AcGePoint3d port;
    if (PortListing(device, wire, port) < 0) return "one-sided link";
    if (!Near(WireEnd(wire, end), port))
      return "end " + PointText(WireEnd(wire, end)) + " off the port " + PointText(port);
    return device == a ? "A" : "B";
  }
  static AcGePoint3d Position(AcDbObjectId id) {
    AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
    return ref.openStatus() == Acad::eOk ? ref->position() : AcGePoint3d(-1e9, -1e9, 0);
  }
  static bool Erased(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForRead);
    return ent.openStatus() == Acad::eWasErased;
  }

  std::unique_ptr<CGlobleReac> reactor;
  AcDbObjectId a, b, w;
};

// One editing command on the scene: what the user types (computed from the scene, as the wire's ends lie on ports
// that the search chose), then where A is and what each end of W is joined to.
struct EditCase {
  const char* what;
  std::function<std::string(const AcGePoint3d& start, const AcGePoint3d& end)> typed;
  AcGePoint3d aAt;  // where A's insertion point is afterwards; x 1e9 for an erased A
  const char* end0;
  const char* end1;
};

const char kWindowAroundA[] = "-1000,-1000 1000,1000";
// A crossing window (right to left) about the middle of a straight wire grips it alone.
std::string GripMiddle(const AcGePoint3d& start, const AcGePoint3d& end) {
  const AcGePoint3d mid = start + (end - start) / 2;
  return PointText(mid + AcGeVector3d(100, 100, 0)) + " " + PointText(mid - AcGeVector3d(100, 100, 0)) + " ";
}
const AcGePoint3d kErased(1e9, 0, 0);

const EditCase kEditCases[] = {
    {"MOVE of A chosen by a window",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string("MOVE W ") + kWindowAroundA + "  0,0 0,2000 "; },
     AcGePoint3d(0, 2000, 0), "A", "B"},
    {"MOVE of a gripped A",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string(kWindowAroundA) + " MOVE 0,0 0,2000 "; },
     AcGePoint3d(0, 2000, 0), "A", "B"},
    {"MOVE with a transparent ZOOM at its base point",
     [](const AcGePoint3d&, const AcGePoint3d&) {
       return std::string("MOVE W ") + kWindowAroundA + "  'ZOOM E 0,0 0,2000 ";
     },
     AcGePoint3d(0, 2000, 0), "A", "B"},
    {"ROTATE of A by 90 degrees",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string("ROTATE W ") + kWindowAroundA + "  0,0 90 "; },
     AcGePoint3d(0, 0, 0), "A", "B"},
    {"SCALE of A by 2",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string("SCALE W ") + kWindowAroundA + "  0,0 2 "; },
     AcGePoint3d(0, 0, 0), "A", "B"},
    // The window holds A's insertion point but not the wire's end: only the reactor brings the end along.
    {"STRETCH of a crossing window over A's middle",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string("STRETCH -1000,-1000 400,1000 0,0 0,2000 "); },
     AcGePoint3d(0, 2000, 0), "A", "B"},
    {"grip stretching of W's start off A",
     [](const AcGePoint3d& start, const AcGePoint3d& end) {
       return GripMiddle(start, end) + PointText(start) + " -200000,200000 ";
     },
     AcGePoint3d(0, 0, 0), "-", "B"},
    {"grip stretching of W's start off A and back",
     [](const AcGePoint3d& start, const AcGePoint3d& end) {
       const AcGePoint3d away(-200000, 200000, 0);
       return GripMiddle(start, end) + PointText(start) + " " + PointText(away) + " " + GripMiddle(away, end) +
              PointText(away) + " " + PointText(start) + " ";
     },
     AcGePoint3d(0, 0, 0), "A", "B"},
    {"DROPGEOM of a gripped A dragged up",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string(kWindowAroundA) + " 0,300>0,2300 "; },
     AcGePoint3d(0, 2000, 0), "A", "B"},
    {"ERASE of A chosen by a window",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string("ERASE W ") + kWindowAroundA + "  "; }, kErased,
     "-", "B"},
    {"ERASE of a gripped A",
     [](const AcGePoint3d&, const AcGePoint3d&) { return std::string(kWindowAroundA) + " ERASE "; }, kErased, "-", "B"},
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class EditorReactorEdit : public EditorReactorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorReactorEdit, WireEndsStayOnTheirPortsWithLinksOnBothEntities) {
  const EditCase& c = GetParam();
  Run(c.typed(WireEnd(w, 0), WireEnd(w, 1)));
  if (c.aAt.x == kErased.x) {
    EXPECT_TRUE(Erased(a));
  } else {
    EXPECT_TRUE(Near(Position(a), c.aAt)) << PointText(Position(a));
  }
  EXPECT_EQ(c.end0, EndAt(0));
  EXPECT_EQ(c.end1, EndAt(1));
  EXPECT_EQ(0, reactor->notedEntities().length()) << "nothing stays noted after the command";
  EXPECT_EQ(0, reactor->wireEndRecords());
}

INSTANTIATE_TEST_SUITE_P(HostCommands, EditorReactorEdit, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(EditorReactorTest, ACancelledCommandLeavesNothingNotedAndTheNextOneIsWatched) {
  const AcGePoint3d before = WireEnd(w, 0);
  Run(std::string("MOVE W ") + kWindowAroundA + "  0,0 \x1b");
  EXPECT_EQ(0, reactor->notedEntities().length());
  EXPECT_EQ(0, reactor->wireEndRecords());
  EXPECT_TRUE(Near(WireEnd(w, 0), before));
  Run(std::string("MOVE W ") + kWindowAroundA + "  0,0 0,2000 ");
  EXPECT_EQ("A", EndAt(0));
  EXPECT_TRUE(Near(WireEnd(w, 0), before + AcGeVector3d(0, 2000, 0)));
}

// EXTEND notes what it extends by its picks (its boundaries stay as they are): a free wire end extended onto a
// device's port links there.
TEST_F(EditorReactorTest, AWireEndExtendedOntoAPortLinksThere) {
  const AcDbObjectId c = Device(AcGePoint3d(100000, 0, 0));
  const AcDbObjectId free = Wire(AcGePoint3d(60000, 0, 0), AcGePoint3d(90000, 0, 0));
  ASSERT_TRUE(Listed(free, 0).empty());
  ASSERT_TRUE(Listed(free, 1).empty());
  // The port of C on its left side, facing the wire.
  AcArray<AcGePoint3d> ports;
  AcArray<int> kinds, canLink, linked;
  ASSERT_EQ(1, CValmoDevPub::getAllPortInfoFromXData(c, ports, kinds, canLink, linked));
  int left = 0;
  for (int i = 1; i < ports.length(); ++i)
    if (ports[i].x < ports[left].x) left = i;
  const AcGePoint3d port = ports[left];
  ASSERT_NEAR(0.0, port.y, 1e-6) << "a port level with the wire";
  auto* edge = new AcDbLine(port + AcGeVector3d(0, -1000, 0), port + AcGeVector3d(0, 1000, 0));
  ASSERT_TRUE(CValmoEnt::AddEntityToModelSpace(edge, 1).isValid());
  Run("EXTEND W " + PointText(port + AcGeVector3d(-100, -1100, 0)) + " " +
      PointText(port + AcGeVector3d(100, 1100, 0)) + "  85000,0  ");
  EXPECT_TRUE(Near(WireEnd(free, 1), port)) << PointText(WireEnd(free, 1));
  EXPECT_EQ(std::vector<std::string>{Handle(c)}, Listed(free, 1));
  AcGePoint3d at;
  EXPECT_EQ(left, PortListing(c, free, at));
  EXPECT_TRUE(Listed(free, 0).empty());
  EXPECT_EQ("A", EndAt(0));
  EXPECT_EQ("B", EndAt(1));
}

// Only the listed commands, by their exact names, are watched: a plug-in's "move" or the host's COPY notes
// nothing, and the wire stays where it was.
TEST_F(EditorReactorTest, ALowerCaseOrUnlistedCommandDoesNothing) {
  const AcGePoint3d before = WireEnd(w, 0);
  // While it is registered, "move" finds it before the host's MOVE.
  acedRegCmds->addCommand("LOWERCASE", "move", "move", ACRX_CMD_USEPICKSET, lowerCaseMove);
  Run(std::string(kWindowAroundA) + " move ");
  acedRegCmds->removeGroup("LOWERCASE");
  EXPECT_TRUE(Near(Position(a), AcGePoint3d(0, 2000, 0)));
  EXPECT_TRUE(Near(WireEnd(w, 0), before));
  Run(std::string("COPY W ") + kWindowAroundA + "  'PROBENOTED 0,0 0,-3000 ");
  EXPECT_TRUE(gProbed.empty());
  EXPECT_TRUE(Near(WireEnd(w, 0), before));
}

// What a command works on: its own selection, not the one an earlier command made, nor one that the system's
// code makes while it runs, nor a transparent command's.
TEST_F(EditorReactorTest, OnlyTheCommandsOwnSelectionIsNoted) {
  const struct {
    const char* what;
    std::string typed;
  } cases[] = {
      {"plain", std::string("MOVE W ") + kWindowAroundA + "  'PROBENOTED 0,0 0,0 "},
      {"after a SELECT of B",
       std::string("SELECT W 5000,-1000 7000,1000  MOVE W ") + kWindowAroundA + "  'PROBENOTED 0,0 0,0 "},
      {"with the system's selection", std::string("MOVE W ") + kWindowAroundA + "  'SYSSEL 'PROBENOTED 0,0 0,0 "},
      {"gripped", std::string(kWindowAroundA) + " MOVE 'SYSSEL 'PROBENOTED 0,0 0,0 "},
  };
  for (const auto& c : cases) {
    gProbed.clear();
    Run(c.typed);
    EXPECT_EQ(std::vector<AcDbObjectId>{a}, gProbed) << c.what;
  }
}

TEST_F(EditorReactorTest, AttachesThroughTheEditorOfTheSystemRegistry) {
  AcEditor* editor = AcEditor::cast(acrxSysRegistry()->at(CGlobleReac::kEditorEntry));
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(editor, reactor->editorSubject());
  reactor->detachFromEditor();
  EXPECT_FALSE(reactor->isAttachedToEditor());
  const AcGePoint3d before = WireEnd(w, 0);
  Run(std::string("MOVE W ") + kWindowAroundA + "  0,0 0,2000 ");
  EXPECT_TRUE(Near(WireEnd(w, 0), before)) << "a detached reactor sees nothing";
  reactor->attachToEditor();
  EXPECT_TRUE(reactor->isAttachedToEditor());
  reactor->attachToEditor();  // attaching twice adds it once
  Run("MOVE W -1000,1000 1000,3000  0,0 0,-2000 ");
  EXPECT_EQ("A", EndAt(0));
}

}  // namespace
