// What reactors hear while the host's editing commands run, and what those commands do: editor and input context
// reactors in order for MOVE, ROTATE, SCALE, STRETCH, ERASE, EXTEND, grip stretching and dropping dragged objects,
// transparent commands at a prompt, reactors that come and go during a notification, EXTEND of polyline ends and
// STRETCH of blocks and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "HostCommands.h"
#include "PiConstant.h"
#include "aced.h"
#include "acedads.h"
#include "acedinpt.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbidmap.h"
#include "dbpl.h"
#include "pfcommandline.h"
#include "pfeditorinput.h"
#include "pfselection.h"
#include "pftext.h"
#include "rxregsvc.h"

namespace {

// Hears the editor and the input context, as "willStart MOVE first 1 current 0" (the gripped objects and the
// current selection the reactor finds at that moment), "endSSGet normal L", "endEntsel normal L".
class Journal : public AcEditorReactor, public AcEdInputContextReactor {
 public:
  void commandWillStart(const char* cmd) override {
    events.push_back(std::string("willStart ") + cmd + " first " + std::to_string(gripped()) + " current " +
                     std::to_string(current()));
  }
  void commandEnded(const char* cmd) override { events.push_back(std::string("ended ") + cmd); }
  void commandCancelled(const char* cmd) override { events.push_back(std::string("cancelled ") + cmd); }
  void commandFailed(const char* cmd) override { events.push_back(std::string("failed ") + cmd); }
  // "endDeepClone L>copy": each source with whether a copy of it was made.
  void endDeepClone(AcDbIdMapping& idMap) override {
    std::string text = "endDeepClone";
    for (AcDbIdMappingIter it(idMap); !it.done(); it.next()) {
      AcDbIdPair pair;
      it.getMap(pair);
      text += " " + nameOf(pair.key()) + (pair.isCloned() && !pair.value().isNull() ? ">copy" : "");
    }
    events.push_back(text);
  }
  void endSSGet(Acad::PromptStatus status, const AcArray<AcDbObjectId>& ss) override {
    std::string text = "endSSGet " + statusName(status);
    for (int i = 0; i < ss.length(); ++i) text += " " + nameOf(ss[i]);
    events.push_back(text);
  }
  void endEntsel(Acad::PromptStatus status, const AcDbObjectId& picked, const AcGePoint3d&, const char*) override {
    events.push_back("endEntsel " + statusName(status) + (picked.isNull() ? "" : " " + nameOf(picked)));
  }

  std::map<AcDbObjectId, std::string> names;
  std::vector<std::string> events;

 private:
  static std::string statusName(Acad::PromptStatus status) {
    switch (status) {
      case Acad::eNormal:
        return "normal";
      case Acad::eNone:
        return "none";
      case Acad::eCancel:
        return "cancel";
      default:
        return "other";
    }
  }
  std::string nameOf(const AcDbObjectId& id) const {
    auto it = names.find(id);
    return it != names.end() ? it->second : "?";
  }
  static int gripped() {
    resbuf* first = nullptr;
    if (acedSSGetFirst(nullptr, &first) != RTNORM || first == nullptr) return 0;
    Adesk::Int32 length = 0;
    acedSSLength(first->resval.rlname, &length);
    acedSSFree(first->resval.rlname);
    acutRelRb(first);
    return int(length);
  }
  static int current() {
    AcDbObjectIdArray ids;
    acedGetCurrentSelectionSet(ids);
    return ids.length();
  }
};

class EditReactorTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    PfEditorClearInput();
    PfCommandLineSetReader(nullptr);
    PfEditorStartCapture();
    acedEditor->addReactor(&journal);
    ASSERT_EQ(Acad::eOk, curDoc()->inputPointManager()->addInputContextReactor(&journal));
  }
  void TearDown() override {
    curDoc()->inputPointManager()->removeInputContextReactor(&journal);
    acedEditor->removeReactor(&journal);
    pfSetPickfirst({});
    PfEditorStopCapture();
    PfEditorClearInput();
    DbTest::TearDown();
  }

  // Types the text on the command line and runs what it holds; the command line's output since the start.
  std::string type(const std::string& text) {
    PfCommandLineType(text.c_str());
    while (PfCommandLineStep()) {
    }
    return PfEditorTakeCapture();
  }

  AcDbObjectId addNamed(const std::string& name, AcDbEntity* entity) {
    const AcDbObjectId id = add(entity);
    journal.names[id] = name;
    return id;
  }

  // "x1,y1 x2,y2" of a line, "erased" when it is.
  std::string lineText(const AcDbObjectId& id) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return "erased";
    const AcGePoint3d a = line->startPoint(), b = line->endPoint();
    line->close();
    return number(a.x) + "," + number(a.y) + " " + number(b.x) + "," + number(b.y);
  }

  static void setLocked(const AcDbObjectId& layerId, bool locked) {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, layerId, AcDb::kForWrite));
    layer->setIsLocked(locked);
    layer->close();
  }

  // A coordinate as a user reads it: to a millionth, without a negative zero.
  static std::string number(double v) {
    const double rounded = std::round(v * 1e6) / 1e6;
    char text[64];
    std::snprintf(text, sizeof text, "%g", rounded == 0.0 ? 0.0 : rounded);
    return text;
  }

  Journal journal;
};

struct CommandCase {
  const char* name;
  bool gripped;  // the line is the pickfirst set before the text is typed
  const char* typed;
  std::vector<std::string> events;
  const char* lineAfter;
};

// The line L from 0,0 to 10,0 and the boundary B across x = 20.
const CommandCase kCommandCases[] = {
    {"MoveGripped", true, "MOVE 0,0 5,0\n", {"willStart MOVE first 1 current 0", "ended MOVE"}, "5,0 15,0"},
    {"MovePicked",
     false,
     "MOVE 5,0  0,0 5,0\n",
     {"willStart MOVE first 0 current 0", "endSSGet normal L", "ended MOVE"},
     "5,0 15,0"},
    {"Rotate",
     false,
     "ROTATE 5,0  0,0 90\n",
     {"willStart ROTATE first 0 current 0", "endSSGet normal L", "ended ROTATE"},
     "0,0 0,10"},
    {"Scale",
     false,
     "SCALE 5,0  0,0 2\n",
     {"willStart SCALE first 0 current 0", "endSSGet normal L", "ended SCALE"},
     "0,0 20,0"},
    {"Stretch",
     false,
     "STRETCH 8,-1 12,1 0,0 5,0\n",
     {"willStart STRETCH first 0 current 0", "endSSGet normal L", "ended STRETCH"},
     "0,0 15,0"},
    {"Erase",
     false,
     "ERASE 5,0 \n",
     {"willStart ERASE first 0 current 0", "endSSGet normal L", "ended ERASE"},
     "erased"},
    {"Extend",
     false,
     "EXTEND 20,0  9,0 \n",
     {"willStart EXTEND first 0 current 0", "endSSGet normal B", "endEntsel normal L", "endEntsel none",
      "ended EXTEND"},
     "0,0 20,0"},
    {"GripStretch",
     true,
     "10,0 12,3\n",
     {"willStart GRIP_STRETCH first 1 current 0", "ended GRIP_STRETCH"},
     "0,0 12,3"},
    {"DropGeom", true, "5,0>5,3\n", {"willStart DROPGEOM first 1 current 0", "ended DROPGEOM"}, "0,3 10,3"},
    {"DragFromAGrip",
     true,
     "10,0>12,3\n",
     {"willStart GRIP_STRETCH first 1 current 0", "ended GRIP_STRETCH"},
     "0,0 12,3"},
    // A copy is a deep clone: the reactors hear of the copies before the command moves them and ends.
    {"Copy",
     false,
     "COPY 5,0  0,0 0,5\n",
     {"willStart COPY first 0 current 0", "endSSGet normal L", "endDeepClone L>copy", "ended COPY"},
     "0,0 10,0"},
    {"CancelledAfterSelecting",
     false,
     "MOVE 5,0  0,0 \x1b",
     {"willStart MOVE first 0 current 0", "endSSGet normal L", "cancelled MOVE"},
     "0,0 10,0"},
    {"CancelledWhileSelecting",
     false,
     "ERASE \x1b",
     {"willStart ERASE first 0 current 0", "endSSGet cancel", "cancelled ERASE"},
     "0,0 10,0"},
    {"CancelledWhilePicking",
     false,
     "EXTEND 20,0  \x1b",
     {"willStart EXTEND first 0 current 0", "endSSGet normal B", "endEntsel cancel", "cancelled EXTEND"},
     "0,0 10,0"},
    // A command that does not take the pickfirst set lets the grips go before its reactors hear of it.
    {"StretchLetsGripsGo",
     true,
     "STRETCH 8,-1 12,1 0,0 5,0\n",
     {"willStart STRETCH first 0 current 0", "endSSGet normal L", "ended STRETCH"},
     "0,0 15,0"},
};

class CommandReactorTest : public EditReactorTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandReactorTest, ReactorsHearTheCommandAndWhatItSelectedBeforeItActs) {
  const CommandCase& c = GetParam();
  const AcDbObjectId line = addNamed("L", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  addNamed("B", new AcDbLine(AcGePoint3d(20, -5, 0), AcGePoint3d(20, 5, 0)));
  if (c.gripped) pfSetPickfirst({line});
  const std::string out = type(c.typed);
  EXPECT_EQ(c.events, journal.events) << out;
  EXPECT_EQ(c.lineAfter, lineText(line)) << out;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandReactorTest, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// Dropping dragged objects moves every gripped object, lets the grips go, and leaves one on a locked layer; a
// drag that starts on nothing gripped spans a window.
TEST_F(EditReactorTest, DroppedObjectsMoveTogetherExceptOnALockedLayer) {
  AcDbObjectId lockedId;
  AcDbLayerTableRecord* locked = newRecord<AcDbLayerTable, AcDbLayerTableRecord>("LOCKED", lockedId);
  locked->setIsLocked(true);
  locked->close();
  const AcDbObjectId a = addNamed("A", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  const AcDbObjectId b = addNamed("B", new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0)));
  auto* onLocked = new AcDbLine(AcGePoint3d(0, 9, 0), AcGePoint3d(10, 9, 0));
  onLocked->setLayer(lockedId);
  const AcDbObjectId c = addNamed("C", onLocked);
  pfSetPickfirst({a, b, c});
  type("5,5>25,10\n");
  EXPECT_EQ("20,5 30,5", lineText(a));
  EXPECT_EQ("20,10 30,10", lineText(b));
  EXPECT_EQ("0,9 10,9", lineText(c));
  EXPECT_TRUE(pfPickfirst().empty());
  journal.events.clear();
  type("-1,-1>11,1\n");  // nothing gripped at the press: a window from press to release, no command
  for (const std::string& event : journal.events) EXPECT_EQ(std::string::npos, event.find("willStart")) << event;
  EXPECT_EQ(std::vector<AcDbObjectId>{}, pfPickfirst()) << "nothing lies wholly in that window any more";
  type("19,4>31,6\n");
  EXPECT_EQ(std::vector<AcDbObjectId>{a}, pfPickfirst());
}

// The host's editing commands refuse objects on locked layers, saying so; the input context reactors hear only of
// what the command will work on. A command that only reads what it selects (EXTEND's boundaries) takes them.
TEST_F(EditReactorTest, EditingCommandsRefuseObjectsOnLockedLayers) {
  AcDbObjectId lockedId;
  newRecord<AcDbLayerTable, AcDbLayerTableRecord>("LOCKED", lockedId)->close();
  setLocked(lockedId, true);
  struct Case {
    const char* typed;
    bool gripped;
    const char* heard;  // what the selection ended with, "" for no selection
    const char* openAfter;
  } cases[] = {
      {"MOVE W -1,-1 11,6  0,0 0,20\n", false, "endSSGet normal A", "0,20 10,20"},
      {"ERASE C -1,-1 11,6 \n", false, "endSSGet normal A", "erased"},
      {"MOVE 0,0 0,20\n", true, "", "0,20 10,20"},
      {"STRETCH -1,-1 11,6 0,0 0,20\n", false, "endSSGet normal A", "0,20 10,20"},
      {"5,0>5,20\n", true, "", "0,20 10,20"},
      {"EXTEND 5,5  5,7 \n", false, "endSSGet normal L", "0,0 10,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const AcDbObjectId open = addNamed("A", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    auto* line = new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
    line->setLayer(lockedId);
    const AcDbObjectId onLocked = addNamed("L", line);
    const AcDbObjectId toExtend = add(new AcDbLine(AcGePoint3d(5, 7, 0), AcGePoint3d(5, 12, 0)));
    if (c.gripped) pfSetPickfirst({open, onLocked});
    journal.events.clear();
    const std::string out = type(c.typed);
    std::vector<std::string> heard;
    for (const std::string& event : journal.events)
      if (event.rfind("endSSGet", 0) == 0) heard.push_back(event);
    EXPECT_EQ(*c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{}, heard) << out;
    EXPECT_EQ(c.openAfter, lineText(open)) << out;
    EXPECT_EQ("0,5 10,5", lineText(onLocked)) << out;
    const bool extending = std::string(c.typed).rfind("EXTEND", 0) == 0;
    EXPECT_EQ(extending ? "5,5 5,12" : "5,7 5,12", lineText(toExtend)) << out;
    EXPECT_EQ(!extending, out.find("1 was on a locked layer.") != std::string::npos) << out;
    setLocked(lockedId, false);  // the next case starts from an empty drawing
    for (const AcDbObjectId& id : {open, onLocked, toExtend}) {
      AcDbEntity* ent = nullptr;
      if (acdbOpenObject(ent, id, AcDb::kForWrite) == Acad::eOk) {
        ent->erase();
        ent->close();
      }
    }
    setLocked(lockedId, true);
  }
}

struct TransparentCase {
  const char* name;
  const char* typed;
  std::vector<std::string> events;
  const char* lineAfter;
  const char* shown;  // what the command line shows, in that order
};

const TransparentCase kTransparentCases[] = {
    {"ZoomInsideMove",
     "MOVE 5,0  0,0 'ZOOM E 5,0\n",
     {"willStart MOVE first 0 current 0", "endSSGet normal L", "willStart ZOOM first 0 current 1", "ended ZOOM",
      "ended MOVE"},
     "5,0 15,0",
     "Specify second point of displacement or <use first point as displacement>: 'ZOOM\n"
     "Specify corner of window, enter a scale factor (nX or nXP), or\n"
     "[All/Center/Extents/Window] <Extents>: E\n"
     "Resuming MOVE command.\n"
     "Specify second point of displacement or <use first point as displacement>: 5,0"},
    {"RedrawWhileSelecting",
     "MOVE 'REDRAW 5,0  0,0 5,0\n",
     {"willStart MOVE first 0 current 0", "willStart REDRAW first 0 current 0", "ended REDRAW", "endSSGet normal L",
      "ended MOVE"},
     "5,0 15,0",
     "Select objects: 'REDRAW\nResuming MOVE command.\nSelect objects: 5,0"},
    {"NotTransparent",
     "MOVE 5,0  'LINE 0,0 5,0\n",
     {"willStart MOVE first 0 current 0", "endSSGet normal L", "ended MOVE"},
     "5,0 15,0",
     "Specify base point or displacement: 'LINE\n** That command may not be invoked transparently **\n"
     "Specify base point or displacement: 0,0"},
    {"Unknown",
     "MOVE 5,0  'NOSUCH 0,0 5,0\n",
     {"willStart MOVE first 0 current 0", "endSSGet normal L", "ended MOVE"},
     "5,0 15,0",
     "'NOSUCH\nUnknown command \"NOSUCH\".  HELP lists the commands.\nSpecify base point or displacement: 0,0"},
    {"NotNested",
     "MOVE 5,0  'ZOOM 'ZOOM E 0,0 5,0\n",
     {"willStart MOVE first 0 current 0", "endSSGet normal L", "willStart ZOOM first 0 current 1", "ended ZOOM",
      "ended MOVE"},
     "5,0 15,0",
     "** That command may not be invoked transparently **\n"
     "Specify corner of window, enter a scale factor (nX or nXP), or\n[All/Center/Extents/Window] <Extents>: E"},
    {"EscCancelsBoth",
     "MOVE 5,0  0,0 'ZOOM \x1b",
     {"willStart MOVE first 0 current 0", "endSSGet normal L", "willStart ZOOM first 0 current 1", "cancelled ZOOM",
      "cancelled MOVE"},
     "0,0 10,0",
     "'ZOOM"},
};

class TransparentTest : public EditReactorTest, public ::testing::WithParamInterface<TransparentCase> {};

TEST_P(TransparentTest, ATransparentCommandRunsInsideThePromptWhichIsAskedAgain) {
  const TransparentCase& c = GetParam();
  const AcDbObjectId line = addNamed("L", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  PfCommandLineSetEcho(true);
  const std::string out = type(c.typed);
  PfCommandLineSetEcho(false);
  EXPECT_EQ(c.events, journal.events) << out;
  EXPECT_EQ(c.lineAfter, lineText(line)) << out;
  EXPECT_NE(std::string::npos, out.find(c.shown)) << out;
}

INSTANTIATE_TEST_SUITE_P(Prompts, TransparentTest, ::testing::ValuesIn(kTransparentCases),
                         [](const ::testing::TestParamInfo<TransparentCase>& info) { return info.param.name; });

// Answers given to acedCommand go on answering a transparent command typed among them.
TEST_F(EditReactorTest, AcedCommandFeedsATransparentCommandAndThenItsOwn) {
  const AcDbObjectId line = addNamed("L", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  const ads_point at = {5, 0, 0}, base = {0, 0, 0}, to = {0, 7, 0};
  EXPECT_EQ(RTNORM, acedCommand(RTSTR, "MOVE", RTPOINT, at, RTSTR, "", RTPOINT, base, RTSTR, "'ZOOM", RTSTR, "E",
                                RTPOINT, to, 0));
  EXPECT_EQ("0,7 10,7", lineText(line));
  EXPECT_EQ((std::vector<std::string>{"willStart MOVE first 0 current 0", "endSSGet normal L",
                                      "willStart ZOOM first 0 current 1", "ended ZOOM", "ended MOVE"}),
            journal.events);
}

// A prompt for text with blanks takes a leading apostrophe as text.
TEST_F(EditReactorTest, ATextPromptTakesAnApostropheAsItStands) {
  char answer[64] = "";
  PfEditorPushInput("'ZOOM");
  EXPECT_EQ(RTNORM, acedGetString(1, "\nName: ", answer));
  EXPECT_STREQ("'ZOOM", answer);
  EXPECT_TRUE(journal.events.empty());
}

// A reactor that, at commandWillStart, removes (and deletes) itself and the next reactor, and adds a newcomer.
class Remover : public AcEditorReactor {
 public:
  Remover(std::vector<std::string>& log, AcEditorReactor*& victim, AcEditorReactor* newcomer)
      : mLog(log), mVictim(victim), mNewcomer(newcomer) {}
  void commandWillStart(const char*) override {
    mLog.push_back("remover");
    acedEditor->removeReactor(mVictim);
    delete mVictim;
    mVictim = nullptr;
    acedEditor->addReactor(mNewcomer);
    acedEditor->removeReactor(this);
    delete this;
  }

 private:
  std::vector<std::string>& mLog;
  AcEditorReactor*& mVictim;
  AcEditorReactor* mNewcomer;
};

class Named : public AcEditorReactor {
 public:
  Named(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
  void commandWillStart(const char* cmd) override { mLog.push_back(mName + " willStart " + cmd); }
  void commandEnded(const char* cmd) override { mLog.push_back(mName + " ended " + cmd); }

 private:
  std::vector<std::string>& mLog;
  std::string mName;
};

TEST_F(EditReactorTest, AReactorRemovedDuringANotificationIsNotCalledAgainAndOneAddedWaitsForTheNext) {
  std::vector<std::string> log;
  Named first(log, "first"), newcomer(log, "newcomer");
  AcEditorReactor* victim = new Named(log, "victim");
  acedEditor->addReactor(&first);
  acedEditor->addReactor(new Remover(log, victim, &newcomer));
  acedEditor->addReactor(victim);
  type("REDRAW\n");
  EXPECT_EQ(nullptr, victim);
  EXPECT_EQ(
      (std::vector<std::string>{"first willStart REDRAW", "remover", "first ended REDRAW", "newcomer ended REDRAW"}),
      log);
  acedEditor->removeReactor(&first);
  acedEditor->removeReactor(&newcomer);
}

// A reactor deleted during a round whose address a new reactor takes is still not called in that round.
TEST_F(EditReactorTest, ANewReactorAtADeletedOnesAddressWaitsForTheNextRound) {
  std::vector<std::string> log;
  struct Swapper : AcEditorReactor {
    std::vector<std::string>* log = nullptr;
    Named** slot = nullptr;
    void commandEnded(const char*) override {
      acedEditor->removeReactor(*slot);
      (*slot)->~Named();
      new (*slot) Named(*log, "reborn");  // same storage, a new reactor
      acedEditor->addReactor(*slot);
    }
  };
  alignas(Named) unsigned char storage[sizeof(Named)];
  Named* held = new (storage) Named(log, "old");
  Swapper swapper;
  swapper.log = &log;
  swapper.slot = &held;
  acedEditor->addReactor(&swapper);
  acedEditor->addReactor(held);
  type("REDRAW\n");
  EXPECT_EQ((std::vector<std::string>{"old willStart REDRAW"}), log);
  acedEditor->removeReactor(&swapper);
  type("REDRAW\n");
  EXPECT_EQ((std::vector<std::string>{"old willStart REDRAW", "reborn willStart REDRAW", "reborn ended REDRAW"}), log);
  acedEditor->removeReactor(held);
  held->~Named();
}

// An input context reactor may remove itself while it is told of a selection.
TEST_F(EditReactorTest, AnInputContextReactorRemovingItselfIsToldOnce) {
  struct Once : AcEdInputContextReactor {
    int heard = 0;
    void endSSGet(Acad::PromptStatus, const AcArray<AcDbObjectId>&) override {
      ++heard;
      curDoc()->inputPointManager()->removeInputContextReactor(this);
    }
  } once;
  AcEdInputPointManager* manager = curDoc()->inputPointManager();
  ASSERT_EQ(Acad::eOk, manager->addInputContextReactor(&once));
  EXPECT_EQ(Acad::eDuplicateKey, manager->addInputContextReactor(&once));
  EXPECT_EQ(Acad::eNullObjectPointer, manager->addInputContextReactor(nullptr));
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  type("SELECT 5,0 \nSELECT 5,0 \n");
  EXPECT_EQ(1, once.heard);
  EXPECT_EQ(Acad::eNotApplicable, manager->removeInputContextReactor(&once));
}

// The editor object stands in the system registry under "AcEditor", with its run-time class.
TEST(EditorObject, TheSystemRegistryHoldsTheEditorUnderItsName) {
  AcRxObject* entry = acrxSysRegistry()->at("AcEditor");
  ASSERT_NE(nullptr, entry);
  EXPECT_TRUE(entry->isKindOf(AcEditor::desc()));
  EXPECT_TRUE(entry->isKindOf(AcRxEvent::desc()));
  EXPECT_EQ(entry, AcEditor::cast(entry));
  EXPECT_EQ(nullptr, AcEditor::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY)));
  EXPECT_STREQ("AcEditor", entry->isA()->name());
  EXPECT_EQ(acedEditor, entry);
}

// EXTEND on a polyline: the picked end's segment goes on, straight along its line or round its arc.
struct PolylineCase {
  const char* name;
  std::vector<std::pair<AcGePoint2d, double>> vertices;  // point and bulge
  const char* picked;
  AcGePoint2d moved;  // where the picked end lies afterwards
  double bulge;       // the bulge of the picked end's segment afterwards (as stored)
};

const double kThreeQuarterBulge = std::tan(3 * kPi / 8);  // three quarters of a circle

const PolylineCase kPolylineCases[] = {
    {"StraightEnd", {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}}, "10,9", {10, 20}, 0.0},
    {"StraightStart", {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}}, "1,0", {-10, 0}, 0.0},
    // A half circle below the chord from 0,0 to 10,0, centre 5,0: its end goes on anticlockwise over the top to
    // x = 5, not back through the arc's own crossing of x = 5 below.
    {"ArcEnd", {{{0, 0}, 1.0}, {{10, 0}, 0}}, "9.698463,-1.710101", {5, 5}, kThreeQuarterBulge},
    {"ArcStart", {{{0, 0}, 1.0}, {{10, 0}, 0}}, "0.301537,-1.710101", {5, 5}, kThreeQuarterBulge},
    // A quarter circle clockwise from 0,0 to 5,-5 (centre 0,-5) goes on towards 0,-10 and meets y = -8 at x = 4.
    {"ClockwiseArcEnd", {{{0, 0}, -std::tan(kPi / 8)}, {{5, -5}, 0}}, "4.330127,-2.5", {4, -8}, 0.0},
};

class ExtendPolylineTest : public EditReactorTest, public ::testing::WithParamInterface<PolylineCase> {};

TEST_P(ExtendPolylineTest, ThePickedEndGoesOnToTheNearestBoundary) {
  const PolylineCase& c = GetParam();
  auto* pline = new AcDbPolyline;
  for (unsigned int i = 0; i < c.vertices.size(); ++i) pline->addVertexAt(i, c.vertices[i].first, c.vertices[i].second);
  const AcDbObjectId id = add(pline);
  // Boundaries: y = 20, x = -10 near the x axis, and for the arcs x = 5 (across both sides of the circle) or
  // y = -8.
  add(new AcDbLine(AcGePoint3d(-50, 20, 0), AcGePoint3d(50, 20, 0)));
  add(new AcDbLine(AcGePoint3d(-10, -5, 0), AcGePoint3d(-10, 5, 0)));
  if (std::string(c.name).rfind("Arc", 0) == 0) add(new AcDbLine(AcGePoint3d(5, -10, 0), AcGePoint3d(5, 10, 0)));
  if (std::string(c.name) == "ClockwiseArcEnd") add(new AcDbLine(AcGePoint3d(0, -8, 0), AcGePoint3d(10, -8, 0)));
  const std::string out = type(std::string("EXTEND  ") + c.picked + " \n");
  AcDbPolyline* after = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(after, id, AcDb::kForRead));
  const bool atStart = std::string(c.name).find("Start") != std::string::npos;
  const unsigned int end = atStart ? 0 : after->numVerts() - 1;
  AcGePoint2d p;
  after->getPointAt(end, p);
  double bulge = 0.0;
  after->getBulgeAt(atStart ? 0 : end - 1, bulge);
  const unsigned int count = after->numVerts();
  AcGePoint2d other;
  after->getPointAt(atStart ? count - 1 : 0, other);
  after->close();
  EXPECT_NEAR(c.moved.x, p.x, 1e-6) << out;
  EXPECT_NEAR(c.moved.y, p.y, 1e-6) << out;
  EXPECT_EQ(c.vertices.size(), count);
  EXPECT_EQ(atStart ? c.vertices.back().first : c.vertices.front().first, other) << "the other end stays";
  if (std::string(c.name) == "ClockwiseArcEnd") {
    // The arc keeps its centre 0,-5 and its sense: from 0,0 clockwise to 4,-8.
    const double swept = kPi / 2 + std::atan2(3.0, 4.0);
    EXPECT_NEAR(-std::tan(swept / 4), bulge, 1e-9);
  } else {
    EXPECT_NEAR(c.bulge, bulge, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, ExtendPolylineTest, ::testing::ValuesIn(kPolylineCases),
                         [](const ::testing::TestParamInfo<PolylineCase>& info) { return info.param.name; });

TEST_F(EditReactorTest, ExtendLeavesAPolylineThatMeetsNoEdgeBeyondItsEndOrIsClosed) {
  auto* open = new AcDbPolyline;
  open->addVertexAt(0, AcGePoint2d(0, 0));
  open->addVertexAt(1, AcGePoint2d(10, 0));
  const AcDbObjectId openId = add(open);
  auto* closed = new AcDbPolyline;
  closed->addVertexAt(0, AcGePoint2d(0, 30));
  closed->addVertexAt(1, AcGePoint2d(10, 30));
  closed->addVertexAt(2, AcGePoint2d(10, 40));
  closed->setClosed(true);
  const AcDbObjectId closedId = add(closed);
  // A half circle below the chord from 0,100 to 10,100, whose own span alone meets the boundary x = 5.
  auto* arc = new AcDbPolyline;
  arc->addVertexAt(0, AcGePoint2d(0, 100), 1.0);
  arc->addVertexAt(1, AcGePoint2d(10, 100));
  const AcDbObjectId arcId = add(arc);
  add(new AcDbLine(AcGePoint3d(5, 90, 0), AcGePoint3d(5, 99, 0)));
  add(new AcDbLine(AcGePoint3d(20, 50, 0), AcGePoint3d(30, 50, 0)));  // beside the others, met by none
  const std::string out = type("EXTEND  9,0 10,35 9.698463,98.289899 \n");
  AcDbPolyline* after = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(after, arcId, AcDb::kForRead));
  AcGePoint2d end;
  after->getPointAt(1, end);
  double bulge = 0.0;
  after->getBulgeAt(0, bulge);
  after->close();
  EXPECT_EQ(AcGePoint2d(10, 100), end) << out;
  EXPECT_EQ(1.0, bulge);
  EXPECT_NE(std::string::npos, out.find("Object does not intersect an edge.")) << out;
  EXPECT_NE(std::string::npos, out.find("Cannot EXTEND a closed polyline.")) << out;
  for (const AcDbObjectId& id : {openId, closedId}) {
    AcDbPolyline* pline = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pline, id, AcDb::kForRead));
    AcGePoint2d p;
    pline->getPointAt(1, p);
    pline->close();
    EXPECT_EQ(id == openId ? AcGePoint2d(10, 0) : AcGePoint2d(10, 30), p);
  }
}

// STRETCH moves a block reference or a text when its insertion point lies in the crossing window, and leaves it
// when the window only crosses it.
struct StretchCase {
  const char* name;
  const char* window;
  const char* selected;  // K the block reference, T the text
  bool blockMoves, textMoves;
};

const StretchCase kStretchCases[] = {
    {"AroundTheBlocksInsertion", "4,4 6,6", "K", true, false},
    {"AcrossTheBlockOnly", "6.5,4 8,6", "K", false, false},
    {"AroundTheTextsInsertion", "29,4 31,6", "T", false, true},
    {"AcrossTheTextOnly", "31,4 40,6", "T", false, false},
    {"AroundBoth", "0,0 40,10", "KT", true, true},
};

class StretchTest : public EditReactorTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(StretchTest, BlocksAndTextsMoveByTheirInsertionPoint) {
  const StretchCase& c = GetParam();
  const AcDbObjectId symbol = addBlock("SYMBOL", {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0)});
  const AcDbObjectId ref = addNamed("K", new AcDbBlockReference(AcGePoint3d(5, 5, 0), symbol));
  const AcDbObjectId text = addNamed("T", new AcDbText(AcGePoint3d(30, 5, 0), "ABCD", AcDbObjectId::kNull, 2.0));
  const std::string out = type(std::string("STRETCH ") + c.window + " 0,0 0,10\n");
  ASSERT_EQ(3u, journal.events.size()) << out;
  EXPECT_EQ(std::string("endSSGet normal ").size() + 2 * std::string(c.selected).size() - 1, journal.events[1].size())
      << journal.events[1];
  for (const char* name = c.selected; *name != '\0'; ++name)
    EXPECT_NE(std::string::npos, journal.events[1].find(std::string(" ") + *name)) << journal.events[1];
  AcDbBlockReference* r = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(r, ref, AcDb::kForRead));
  EXPECT_EQ(c.blockMoves ? AcGePoint3d(5, 15, 0) : AcGePoint3d(5, 5, 0), r->position()) << out;
  r->close();
  AcDbText* t = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(t, text, AcDb::kForRead));
  EXPECT_EQ(c.textMoves ? AcGePoint3d(30, 15, 0) : AcGePoint3d(30, 5, 0), t->position()) << out;
  t->close();
}

INSTANTIATE_TEST_SUITE_P(Windows, StretchTest, ::testing::ValuesIn(kStretchCases),
                         [](const ::testing::TestParamInfo<StretchCase>& info) { return info.param.name; });

}  // namespace
