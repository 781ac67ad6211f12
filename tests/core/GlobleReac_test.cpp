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
#include <pfcommandline.h>
#include <pfeditorinput.h>
#include <pfselection.h>
#include <rxregsvc.h>

#include "DevLinkTestSupport.h"
#include "GlobleReac.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"

namespace {

const char kDevice[] = "接入交换机";
const char kDefaultType[] = "DEFAULT";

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

class EditorReactorTest : public WiredPairTest {
 protected:
  void SetUp() override {
    WiredPairTest::SetUp();
    PfCommandLineSetReader(nullptr);
    // The class Korvel's start-up registers; the editor tells only the reactors whose class it knows.
    CGlobleReac::rxInit();
    acrxBuildClassHierarchy();
    reactor = std::make_unique<CGlobleReac>(true);
    ASSERT_TRUE(reactor->isAttachedToEditor());
    gReactor = reactor.get();
    acedRegCmds->addCommand("REACTORTEST", "PROBENOTED", "PROBENOTED", ACRX_CMD_TRANSPARENT, probeNoted);
    acedRegCmds->addCommand("REACTORTEST", "SYSSEL", "SYSSEL", ACRX_CMD_TRANSPARENT, systemSelection);
    PlacePair(kDevice, kDefaultType);
  }
  void TearDown() override {
    acedRegCmds->removeGroup("REACTORTEST");
    pfSetPickfirst({});
    gReactor = nullptr;
    reactor.reset();
    WiredPairTest::TearDown();
  }

  static void Run(const std::string& typed) {
    PfCommandLineType(typed.c_str());
    while (PfCommandLineStep()) {
    }
  }

  std::unique_ptr<CGlobleReac> reactor;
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
  Run(c.typed(Start(w), End(w)));
  if (c.aAt.x == kErased.x) {
    EXPECT_TRUE(IsErased(a));
  } else {
    EXPECT_TRUE(Near(Position(a), c.aAt)) << PointText(Position(a));
  }
  EXPECT_EQ(c.end0, EndAt(w, 0));
  EXPECT_EQ(c.end1, EndAt(w, 1));
  EXPECT_EQ(0, reactor->notedEntities().length()) << "nothing stays noted after the command";
  EXPECT_EQ(0, reactor->wireEndRecords());
}

INSTANTIATE_TEST_SUITE_P(HostCommands, EditorReactorEdit, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(EditorReactorTest, ACancelledCommandLeavesNothingNotedAndTheNextOneIsWatched) {
  const AcGePoint3d before = Start(w);
  Run(std::string("MOVE W ") + kWindowAroundA + "  0,0 \x1b");
  EXPECT_EQ(0, reactor->notedEntities().length());
  EXPECT_EQ(0, reactor->wireEndRecords());
  EXPECT_TRUE(Near(Start(w), before));
  Run(std::string("MOVE W ") + kWindowAroundA + "  0,0 0,2000 ");
  EXPECT_EQ("A", EndAt(w, 0));
  EXPECT_TRUE(Near(Start(w), before + AcGeVector3d(0, 2000, 0)));
}

// EXTEND notes what it extends by its picks (its boundaries stay as they are): a free wire end extended onto a
// device's port links there.
TEST_F(EditorReactorTest, AWireEndExtendedOntoAPortLinksThere) {
  const AcDbObjectId c = PlaceLinked(kDevice, AcGePoint3d(100000, 0, 0));
  const AcDbObjectId free = DrawWire(kDefaultType, {AcGePoint3d(60000, 0, 0), AcGePoint3d(90000, 0, 0)});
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
  EXPECT_TRUE(Near(End(free), port)) << PointText(End(free));
  EXPECT_EQ(std::vector<std::string>{Handle(c)}, Listed(free, 1));
  AcGePoint3d at;
  EXPECT_EQ(left, PortListing(c, free, at));
  EXPECT_TRUE(Listed(free, 0).empty());
  EXPECT_EQ("A", EndAt(w, 0));
  EXPECT_EQ("B", EndAt(w, 1));
}

// Only the listed commands, by their exact names, are watched: a plug-in's "move" or the host's COPY notes
// nothing, and the wire stays where it was.
TEST_F(EditorReactorTest, ALowerCaseOrUnlistedCommandDoesNothing) {
  const AcGePoint3d before = Start(w);
  // While it is registered, "move" finds it before the host's MOVE.
  acedRegCmds->addCommand("LOWERCASE", "move", "move", ACRX_CMD_USEPICKSET, lowerCaseMove);
  Run(std::string(kWindowAroundA) + " move ");
  acedRegCmds->removeGroup("LOWERCASE");
  EXPECT_TRUE(Near(Position(a), AcGePoint3d(0, 2000, 0)));
  EXPECT_TRUE(Near(Start(w), before));
  Run(std::string("COPY W ") + kWindowAroundA + "  'PROBENOTED 0,0 0,-3000 ");
  EXPECT_TRUE(gProbed.empty());
  EXPECT_TRUE(Near(Start(w), before));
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

// The host erases nothing on a locked layer, gripped or chosen by a window: the device and the wire keep their link
// on both entities.
TEST_F(EditorReactorTest, ERASEKeepsTheLinksOfADeviceOnALockedLayer) {
  Lock({a});
  AcGePoint3d at;
  const int port = PortListing(a, w, at);
  ASSERT_LE(0, port);
  const std::string portName = "port_" + std::to_string(port);
  ASSERT_EQ("1111", Records(a, portName.c_str(), w, "port_0"));
  for (const std::string& typed :
       {std::string("ERASE W ") + kWindowAroundA + "  ", std::string(kWindowAroundA) + " ERASE "}) {
    Run(typed);
    EXPECT_FALSE(IsErased(a)) << typed;
    EXPECT_EQ("1111", Records(a, portName.c_str(), w, "port_0")) << typed;
    EXPECT_EQ("A", EndAt(w, 0)) << typed;
    EXPECT_EQ(0, reactor->notedEntities().length()) << typed;
  }
}

TEST_F(EditorReactorTest, AttachesThroughTheEditorOfTheSystemRegistry) {
  AcEditor* editor = AcEditor::cast(acrxSysRegistry()->at(CGlobleReac::kEditorEntry));
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(editor, reactor->editorSubject());
  reactor->detachFromEditor();
  EXPECT_FALSE(reactor->isAttachedToEditor());
  const AcGePoint3d before = Start(w);
  Run(std::string("MOVE W ") + kWindowAroundA + "  0,0 0,2000 ");
  EXPECT_TRUE(Near(Start(w), before)) << "a detached reactor sees nothing";
  reactor->attachToEditor();
  EXPECT_TRUE(reactor->isAttachedToEditor());
  reactor->attachToEditor();  // attaching twice adds it once
  Run("MOVE W -1000,1000 1000,3000  0,0 0,-2000 ");
  EXPECT_EQ("A", EndAt(w, 0));
}

}  // namespace
