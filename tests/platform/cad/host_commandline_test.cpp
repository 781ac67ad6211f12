// Running commands from the command line: the prompt, reactors and locks around a command, Esc, acedCommand,
// typed input from the host's windows and sendStringToExecute.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AcApDMgr.h"
#include "HostCommands.h"
#include "TempDir.h"
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "afxwin.h"
#include "db_fixture.h"
#include "dbidar.h"
#include "dbpl.h"
#include "pfcommandline.h"
#include "pfdbaccess.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfselection.h"

namespace {

// Records the notifications it gets, as "willStart LINE".
class RecordingReactor : public AcEditorReactor {
 public:
  void commandWillStart(const char* cmd) override { events.push_back(std::string("willStart ") + cmd); }
  void commandEnded(const char* cmd) override { events.push_back(std::string("ended ") + cmd); }
  void commandCancelled(const char* cmd) override { events.push_back(std::string("cancelled ") + cmd); }
  void unknownCommand(const char* cmd, void*) override { events.push_back(std::string("unknown ") + cmd); }
  void commandFailed(const char* cmd) override { events.push_back(std::string("failed ") + cmd); }
  std::vector<std::string> events;
};

// What a plug-in command sees while it runs.
struct Seen {
  // The defaults mean that the command has not run: an empty name, no lock, and a status that is
  // neither RTNORM nor RTCAN.
  std::string command;
  size_t pickfirst = 0;
  AcAp::DocLockMode lock = AcAp::kNotLocked;
  int pointStatus = 0;
};
// Commands are registered as plain functions without an argument, so they leave their findings in
// a global, which SetUp clears.
Seen seen;

// A command that presses Esc on the docked command line before it asks for a point.
void escapingCommand() {
  // SendMessage returns after the command line has handled the key, so the Esc is already there
  // when the point is asked for and acedGetPoint returns RTCAN.
  acedGetAcadDockCmdLine()->SendMessage(WM_CHAR, 27, 0);
  ads_point p;
  seen.pointStatus = acedGetPoint(nullptr, "\nPick: ", p);
}

// The same with Ctrl-C sent to the main window as the plug-in's dialogs send it (the character and its zero).
void ctrlCCommand() {
  const char text[] = "\x03";
  // The 1 marks the data as typed text. The length of 2 counts the character and its terminating
  // zero.
  COPYDATASTRUCT data{1, 2, const_cast<char*>(text)};
  ::SendMessage(adsw_acadMainWnd(), WM_COPYDATA, 0, (LPARAM)&data);
  ads_point p;
  seen.pointStatus = acedGetPoint(nullptr, "\nPick: ", p);
}

// Notes the state from inside the running command, before the prompt, because the lock is gone
// once the command has ended. It then asks for a point, so a test has to type one or cancel.
void probeCommand() {
  char* name = nullptr;
  if (acedGetCommandForDocument(curDoc(), name) == Acad::eOk) {
    seen.command = name;
    // The name is a copy that the caller has to free.
    acutDelString(name);
  }
  seen.lock = curDoc()->lockMode();
  seen.pickfirst = pfPickfirst().size();
  ads_point p;
  seen.pointStatus = acedGetPoint(nullptr, "\nPick: ", p);
}

class CommandLineTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Input and a reader left by an earlier test would otherwise feed the commands of this one.
    PfEditorClearInput();
    PfCommandLineSetReader(nullptr);
    PfEditorStartCapture();
    acedEditor->addReactor(&reactor);
    seen = Seen();
    acedRegCmds->addCommand("TESTGROUP", "probe", "probe", 0, probeCommand);
    // The same function as probe under another flag, so a difference between the two comes from
    // the flag.
    acedRegCmds->addCommand("TESTGROUP", "pickprobe", "pickprobe", ACRX_CMD_USEPICKSET, probeCommand);
    acedRegCmds->addCommand("TESTGROUP", "escaping", "escaping", 0, escapingCommand);
    acedRegCmds->addCommand("TESTGROUP", "ctrlc", "ctrlc", 0, ctrlCCommand);
    acedRegCmds->addCommand("TESTGROUP", "exclusive", "exclusive", ACRX_CMD_DOCEXCLUSIVELOCK, probeCommand);
  }
  void TearDown() override {
    acedRegCmds->removeGroup("TESTGROUP");
    // The reactor is a member of the fixture and has to be unregistered before the fixture is
    // destroyed.
    acedEditor->removeReactor(&reactor);
    PfEditorStopCapture();
    PfEditorClearInput();
    DbTest::TearDown();
  }

  // Runs every command that stands typed.
  void runTyped() {
    // The step itself does the work and returns false when nothing more is typed, so the loop has
    // no body.
    while (PfCommandLineStep()) {
    }
  }

  // Lists the ids in the order of the block's iterator. Tests take back() as the newest entity,
  // and index 0 as the first one drawn.
  std::vector<AcDbObjectId> modelSpace() {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      ids.push_back(id);
    }
    // The iterator belongs to the caller and is deleted while the space it walks is still open.
    delete it;
    space->close();
    return ids;
  }

  RecordingReactor reactor;
};

TEST_F(CommandLineTest, ACommandRunsUnderTheDocumentLockBetweenItsReactorCalls) {
  // A space ends an answer as Enter does: the first one ends the command name, the second the
  // point.
  PfCommandLineType("PROBE 3,4 ");
  runTyped();
  // The name comes back as it was registered, not in the capitals typed.
  EXPECT_EQ("probe", seen.command);
  // The command was registered without flags and still runs under a write lock, which is released
  // again when it ends.
  EXPECT_EQ(AcAp::kWrite, seen.lock);
  EXPECT_EQ(RTNORM, seen.pointStatus);
  EXPECT_EQ((std::vector<std::string>{"willStart probe", "ended probe"}), reactor.events);
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode());
  char* name = nullptr;
  // With no command running there is no name to give, and the pointer stays null.
  EXPECT_EQ(Acad::eNotApplicable, acedGetCommandForDocument(doc, name));
  EXPECT_EQ(nullptr, name);
}

TEST_F(CommandLineTest, OnlyACommandThatUsesThePickfirstSetFindsIt) {
  const AcDbObjectId line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  // The line is selected before a command name is typed, as a user picks objects first and then
  // starts a command.
  pfSetPickfirst({line});
  PfCommandLineType("pickprobe 0,0 ");
  runTyped();
  EXPECT_EQ(1u, seen.pickfirst);
  PfCommandLineType("probe 0,0 ");
  runTyped();
  // probe carries no ACRX_CMD_USEPICKSET flag, so it sees an empty set, and the set is still empty
  // after it.
  EXPECT_EQ(0u, seen.pickfirst);
  EXPECT_TRUE(pfPickfirst().empty());
}

// What reactors find selected when a command starts and ends.
class SelectionReactor : public AcEditorReactor {
 public:
  void commandWillStart(const char*) override { atStart = current(); }
  void commandEnded(const char*) override { atEnd = current(); }
  // With nothing selected the array stays empty and the count is 0. The call's status is not
  // needed for that.
  static int current() {
    AcDbObjectIdArray ids;
    acedGetCurrentSelectionSet(ids);
    return ids.length();
  }
  // Starting at -1 tells a notification that did not come from one that found nothing selected.
  int atStart = -1;
  int atEnd = -1;
};

TEST_F(CommandLineTest, TheCurrentSelectionIsWhatTheRunningCommandSelected) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  add(new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0)));
  SelectionReactor watcher;
  acedEditor->addReactor(&watcher);
  // The window from (-1, -1) to (2, 2) takes in the first line alone. Of the two spaces after it,
  // the first ends the corner and the second is the empty answer that closes the selection; the
  // base point and the target follow.
  PfCommandLineType("MOVE W -1,-1 2,2  0,0 1,0\n");
  runTyped();
  EXPECT_EQ(0, watcher.atStart);
  EXPECT_EQ(1, watcher.atEnd);
  // This window reaches to (10, 10) and takes in both lines, so the count at the end is 2.
  PfCommandLineType("COPY W -1,-1 10,10  0,0 0,20\n");
  runTyped();
  EXPECT_EQ(0, watcher.atStart);  // not the set of the command before
  EXPECT_EQ(2, watcher.atEnd);
  acedEditor->removeReactor(&watcher);
}

TEST_F(CommandLineTest, RotateAndScaleTurnTheSelectionAboutTheBasePointAndRefuseANegativeFactor) {
  const AcDbObjectId id = add(new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(20, 0, 0)));
  // Opens and closes the line on each call, so it is not held open while the next command changes
  // it.
  auto endOfLine = [&] {
    AcDbLine* line = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(line, id, AcDb::kForRead));
    const AcGePoint3d end = line->endPoint();
    line->close();
    return end;
  };
  // The end (20, 0) lies 10 to the right of the base (10, 0); a quarter turn puts it 10 above, at
  // (10, 10).
  PfCommandLineType("ROTATE W -1,-1 30,30  10,0 90\n");
  runTyped();
  EXPECT_TRUE(endOfLine().isEqualTo(AcGePoint3d(10, 10, 0))) << endOfLine().x << "," << endOfLine().y;
  // The factor -2 is refused and asked for again, and the 2 that follows is taken: the length
  // grows from 10 to 20 and the end moves to (10, 20).
  PfCommandLineType("SCALE W -1,-1 30,30  10,0 -2 2\n");
  runTyped();
  EXPECT_TRUE(endOfLine().isEqualTo(AcGePoint3d(10, 20, 0))) << endOfLine().x << "," << endOfLine().y;
  // The Esc arrives at the prompt for the factor, after the selection and the base point are
  // given.
  PfCommandLineType("SCALE W -1,-1 30,30  10,0 \x1b");
  runTyped();
  EXPECT_TRUE(endOfLine().isEqualTo(AcGePoint3d(10, 20, 0))) << "a cancelled scaling leaves the line";
}

TEST_F(CommandLineTest, EscCancelsTheRunningCommandAndKeepsWhatItDrew) {
  // The Esc comes at the prompt for a further point, when one segment is already drawn. The
  // underscore and the small letters are gone from the name the reactors get.
  PfCommandLineType("_line 0,0 10,0 \x1b");
  runTyped();
  EXPECT_EQ((std::vector<std::string>{"willStart LINE", "cancelled LINE"}), reactor.events);
  ASSERT_EQ(1u, modelSpace().size());
  const std::string out = PfEditorTakeCapture();
  EXPECT_NE(std::string::npos, out.find("Specify next point or [Undo]: ")) << out;
  EXPECT_NE(std::string::npos, out.find("*Cancel*")) << out;
}

TEST_F(CommandLineTest, EscOnTheDockedCommandLineCancelsTheCommandButNotWhatFollows) {
  PfCommandLineType("escaping ");
  runTyped();
  EXPECT_EQ(RTCAN, seen.pointStatus);
  // CIRCLE has to run to its end here: an Esc left over from the command before would cancel it.
  PfCommandLineType("CIRCLE 0,0 3 ");
  runTyped();
  // Clears the RTCAN of the first command, so the one checked below can come from ctrlc alone.
  seen = Seen();
  PfCommandLineType("ctrlc ");
  runTyped();
  EXPECT_EQ(RTCAN, seen.pointStatus);
  EXPECT_EQ((std::vector<std::string>{"willStart escaping", "cancelled escaping", "willStart CIRCLE", "ended CIRCLE",
                                      "willStart ctrlc", "cancelled ctrlc"}),
            reactor.events);
}

// Opens a drawing saved by a side database from the application context.
struct OpenRequest {
  // The callback takes a single untyped pointer, so the path goes in and the findings come back
  // through this struct.
  std::string path;
  bool inContext = false;
  Acad::ErrorStatus result = Acad::eOk;
};

void openInApplicationContext(void* data) {
  auto* request = static_cast<OpenRequest*>(data);
  // Noted during the call because the application context lasts no longer than the callback.
  request->inContext = acDocManager->isApplicationContext();
  request->result = acDocManager->appContextOpenDocument(request->path.c_str());
}

TEST_F(CommandLineTest, DrawingsOpenAsNewDocumentsOnlyFromTheApplicationContext) {
  TempDir dir;
  {
    // The block ends the side database's life before the drawing it saved is opened.
    AcDbDatabase side;
    ASSERT_FALSE(addToModelSpace(&side, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))).isNull());
    ASSERT_EQ(Acad::eOk, side.saveAs(dir.WindowsFile("other.dwg").c_str()));
  }
  EXPECT_FALSE(acDocManager->isApplicationContext());
  // The file exists, so the refusal comes from the context and not from the path.
  EXPECT_EQ(Acad::eNotApplicable, acDocManager->appContextOpenDocument(dir.WindowsFile("other.dwg").c_str()));

  OpenRequest missing{dir.WindowsFile("missing.dwg")};
  acDocManager->executeInApplicationContext(openInApplicationContext, &missing);
  EXPECT_EQ(Acad::eFileNotFound, missing.result);
  // A failed open leaves no half-made document behind.
  EXPECT_EQ(1, acDocManager->documentCount());

  OpenRequest request{dir.WindowsFile("other.dwg")};
  acDocManager->executeInApplicationContext(openInApplicationContext, &request);
  EXPECT_TRUE(request.inContext);
  ASSERT_EQ(Acad::eOk, request.result);
  EXPECT_FALSE(acDocManager->isApplicationContext());
  ASSERT_EQ(2, acDocManager->documentCount());
  // The opened drawing becomes the current document, and its database the working one.
  AcApDocument* opened = acDocManager->curDocument();
  ASSERT_NE(doc, opened);
  EXPECT_EQ(opened->database(), acdbHostApplicationServices()->workingDatabase());
  EXPECT_STREQ("other.dwg", opened->docTitle());
  EXPECT_EQ(Acad::eOk, PfHostAccess::closeDocument(acDocManager, opened));  // its database goes with it
  EXPECT_EQ(doc, acDocManager->curDocument());
}

// A command that needs the drawing to itself does not run while another lock is held, and says so.
TEST_F(CommandLineTest, AnExclusiveCommandIsRefusedWhileTheDocumentIsLocked) {
  // Even a read lock stands in the way of an exclusive one.
  ASSERT_EQ(Acad::eOk, acDocManager->lockDocument(doc, AcAp::kRead));
  EXPECT_EQ(RTERROR, acedCommand(RTSTR, "exclusive", 0));
  // The empty name shows that the command's function was not entered.
  EXPECT_EQ("", seen.command);
  EXPECT_EQ(AcAp::kRead, doc->lockMode());
  ASSERT_EQ(Acad::eOk, acDocManager->unlockDocument(doc));
  const ads_point p = {1, 1, 0};
  // The lock is gone, so the command runs; the point answers its prompt, and the final 0 ends the
  // argument list.
  EXPECT_EQ(RTNORM, acedCommand(RTSTR, "exclusive", RTPOINT, p, 0));
  EXPECT_EQ(AcAp::kXWrite, seen.lock);
  // The refused run is announced too: reactors hear it start and then fail, so a reactor that
  // opens something at the start gets a call to close it.
  EXPECT_EQ(
      (std::vector<std::string>{"willStart exclusive", "failed exclusive", "willStart exclusive", "ended exclusive"}),
      reactor.events);
}

TEST_F(CommandLineTest, EnterAtThePromptRepeatsTheLastCommand) {
  // The first Enter has nothing to repeat. CIRCLE draws one, the next Enter repeats it with 5,5 2,
  // and the Enter after NOSUCH goes back to CIRCLE with 9,9 3, which makes three circles.
  PfCommandLineType("\nCIRCLE 0,0 1\n\n5,5 2\nNOSUCH\n\n9,9 3\n");
  runTyped();
  EXPECT_EQ(3u, modelSpace().size());  // Enter before any command does nothing; an unknown name is not repeated
}

// The lines a terminal gives the command line, one a read.
std::vector<std::string> terminalLines;
// The command line's reader is a plain function, so the lines wait in a global. It hands over the
// front line and removes it; false means that there is no more input.
bool readTerminalLine(std::string& chunk) {
  if (terminalLines.empty()) return false;
  chunk = terminalLines.front();
  terminalLines.erase(terminalLines.begin());
  return true;
}

// A terminal or script line holding only an Esc cancels and nothing more: its line end is no Enter, which would
// start the last command again; an Esc in front of a command on its line still cancels and runs that command.
TEST_F(CommandLineTest, AnEscAloneOnALineCancelsWithoutRepeatingTheLastCommand) {
  // The first Esc meets a LINE waiting for its next point and cancels it. The next two come at the
  // empty prompt, one with a carriage return, and must start nothing. The last line cancels the
  // second LINE and runs CIRCLE. Its literal is split because the C of CIRCLE is a hex digit and
  // would be read as part of the escape.
  terminalLines = {"CIRCLE 0,0 1\n",
                   "LINE 0,0 10,0\n",
                   "\x1b\n",
                   "\x1b\r\n",
                   "\x1b\n",
                   "CIRCLE 5,5 2\n",
                   "\x1b\n",
                   "\x1b\x1b\n",
                   "LINE 0,0 5,0\n",
                   "\x1b"
                   "CIRCLE 3,3 1\n"};
  PfCommandLineSetReader(readTerminalLine);
  runTyped();
  // The reader is taken away before the checks, so that it does not stay in place for later input.
  PfCommandLineSetReader(nullptr);
  EXPECT_EQ((std::vector<std::string>{"willStart CIRCLE", "ended CIRCLE", "willStart LINE", "cancelled LINE",
                                      "willStart CIRCLE", "ended CIRCLE", "willStart LINE", "cancelled LINE",
                                      "willStart CIRCLE", "ended CIRCLE"}),
            reactor.events);
  // Three circles, and the one segment that each cancelled LINE had drawn.
  EXPECT_EQ(5u, modelSpace().size());
}

// HELP and ? list the commands by group; a name typed after HELP on its line is described, alone HELP asks nothing.
TEST_F(CommandLineTest, HelpListsTheCommandsByGroupAndDescribesOne) {
  // Both names have to give the same list.
  for (const char* typed : {"HELP\n", "?\n"}) {
    PfCommandLineType(typed);
    runTyped();
    const std::string out = PfEditorTakeCapture();
    EXPECT_NE(std::string::npos, out.find("Commands by group")) << out;
    // The text matched wants probe directly below its group's heading. It is the first command
    // SetUp registers in the group, which matters when another one is added.
    EXPECT_NE(std::string::npos, out.find("\nTESTGROUP:\n  probe")) << out;
    EXPECT_NE(std::string::npos, out.find("\nACAD_MAIN:")) << out;
    EXPECT_NE(std::string::npos, out.find("\n  QSAVE")) << out;
    // A prompt for a name must not appear when HELP is typed alone.
    EXPECT_EQ(std::string::npos, out.find("Command name")) << out;
  }
  // Both requests are typed at once, each with its name on its own line, so the end of a line
  // closes the first before the second starts.
  PfCommandLineType("HELP probe\nHELP NOSUCH\n");
  runTyped();
  const std::string out = PfEditorTakeCapture();
  EXPECT_NE(std::string::npos, out.find("probe (group TESTGROUP)")) << out;
  EXPECT_NE(std::string::npos, out.find("No command \"NOSUCH\": HELP lists the commands.")) << out;
}

TEST_F(CommandLineTest, AnUnknownCommandIsReportedAndNothingRuns) {
  PfCommandLineType("NOSUCH\n");
  runTyped();
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("Unknown command \"NOSUCH\".  HELP lists the commands."));
  // An unknown name gets this one notification and neither a start nor an end.
  EXPECT_EQ((std::vector<std::string>{"unknown NOSUCH"}), reactor.events);
}

TEST_F(CommandLineTest, AcedCommandRunsACommandWithItsAnswers) {
  const ads_point a = {0, 0, 0}, b = {5, 5, 0};
  // Each answer is a type code followed by its value. The empty string is the Enter that ends
  // LINE, and the 0 closes the list.
  EXPECT_EQ(RTNORM, acedCommand(RTSTR, "LINE", RTPOINT, a, RTPOINT, b, RTSTR, "", 0));
  ASSERT_EQ(1u, modelSpace().size());
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, modelSpace()[0], AcDb::kForRead));
  EXPECT_EQ(AcGePoint3d(5, 5, 0), line->endPoint());
  line->close();
  // Answers that run out leave the command cancelled; a wrong name or value type fails.
  EXPECT_EQ(RTCAN, acedCommand(RTSTR, "CIRCLE", RTPOINT, a, 0));
  EXPECT_EQ(RTERROR, acedCommand(RTSTR, "NOSUCH", 0));
  // The list has to begin with a command name as a string; an entity name in its place fails, and
  // no reactor is called.
  EXPECT_EQ(RTERROR, acedCommand(RTENAME, a, 0));
  // The null point is found before LINE starts, which is why the events below show no second start
  // of it.
  EXPECT_EQ(RTERROR, acedCommand(RTSTR, "LINE", RTPOINT, static_cast<const double*>(nullptr), RTSTR, "", 0));
  EXPECT_EQ(1u, modelSpace().size());
  EXPECT_EQ((std::vector<std::string>{"willStart LINE", "ended LINE", "willStart CIRCLE", "cancelled CIRCLE",
                                      "unknown NOSUCH"}),
            reactor.events);
}

// INSERT asks for attribute values with ATTREQ 1; with ATTREQ 0 it gives each attribute its default unasked.
TEST_F(CommandLineTest, InsertAsksForAttributesOnlyWithAttreq) {
  // "4" is the default value, "PORT" the tag and "Port count" the prompt.
  addBlock("PORTS", {new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "4", "PORT", "Port count", AcDbObjectId())});
  struct Case {
    short attreq;
    // A null answer picks the shorter call below, in which no value is given for the attribute.
    const char* answer;  // the attribute value typed, or none
    const char* expected;
  };
  const ads_point at = {0, 0, 0};
  for (const Case& c : {Case{1, "8", "8"}, Case{0, nullptr, "4"}}) {
    SCOPED_TRACE(c.attreq);
    ASSERT_EQ(RTNORM, pfSetShortVar("ATTREQ", c.attreq));
    // An argument list cannot be shortened at run time, hence two calls. The three empty strings
    // accept the defaults of the prompts after the insertion point; the value follows only where
    // ATTREQ makes INSERT ask for it.
    const int status = c.answer != nullptr ? acedCommand(RTSTR, "INSERT", RTSTR, "PORTS", RTPOINT, at, RTSTR, "", RTSTR,
                                                         "", RTSTR, "", RTSTR, c.answer, 0)
                                           : acedCommand(RTSTR, "INSERT", RTSTR, "PORTS", RTPOINT, at, RTSTR, "", RTSTR,
                                                         "", RTSTR, "", 0);
    // Put back before the checks, since a failing ASSERT leaves the test at once and the setting
    // would stay changed.
    pfSetShortVar("ATTREQ", 1);
    EXPECT_EQ(RTNORM, status);
    AcDbBlockReference* ref = nullptr;
    // The second case adds a second reference, so the newest one is taken from the end.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(ref, modelSpace().back(), AcDb::kForRead));
    // The ids are held in a list of their own, so the reference can be closed before its attribute
    // is opened.
    const std::vector<AcDbObjectId> attributes = PfDbAccess::attributes(ref);
    ref->close();
    ASSERT_EQ(1u, attributes.size());
    AcDbAttribute* attribute = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(attribute, attributes[0], AcDb::kForRead));
    EXPECT_STREQ(c.expected, attribute->textStringConst());
    attribute->close();
  }
}

TEST_F(CommandLineTest, EntityNamesAndSelectionSetsAnswerAsPicks) {
  // In each LINE the space ends the second point and the line end closes the command. The first
  // two lines meet at (10, 0), and the third lies apart at y 5.
  PfCommandLineType("LINE 0,0 10,0 \nLINE 10,0 20,0 \nLINE 0,5 9,5 \nCIRCLE 50,50 1\n");
  runTyped();
  const std::vector<AcDbObjectId> ids = modelSpace();
  ASSERT_EQ(4u, ids.size());
  ads_name first, second, third, circle;
  acdbGetAdsName(first, ids[0]);
  acdbGetAdsName(second, ids[1]);
  acdbGetAdsName(third, ids[2]);
  acdbGetAdsName(circle, ids[3]);
  // Two lines meeting end to end become one polyline: the names pick exactly those, not what lies at a point.
  EXPECT_EQ(RTNORM, acedCommand(RTSTR, "_.pedit", RTSTR, "m", RTENAME, first, RTENAME, second, RTSTR, "", RTSTR, "y",
                                RTSTR, "j", RTSTR, "", RTSTR, "", 0));
  // The ids are read again because joining changed the space: four entities less the two lines,
  // plus the new polyline, make three.
  std::vector<AcDbObjectId> now = modelSpace();
  ASSERT_EQ(3u, now.size());  // the two lines went into the new polyline
  // An id can still be asked whether its entity is erased, so the old list serves for these
  // checks.
  EXPECT_TRUE(ids[0].isErased());
  EXPECT_TRUE(ids[1].isErased());
  EXPECT_FALSE(ids[2].isErased());
  AcDbPolyline* pline = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pline, now.back(), AcDb::kForRead));
  // The two segments share the point (10, 0), so the polyline has three vertices and not four.
  EXPECT_EQ(3u, pline->numVerts());
  pline->close();

  ads_name set;
  // Without a set to add to, the call makes a new one. The next call passes the same set as source
  // and result and so adds the circle to it.
  acedSSAdd(third, nullptr, set);
  acedSSAdd(circle, set, set);
  EXPECT_EQ(RTNORM, acedCommand(RTSTR, ".erase", RTPICKS, set, RTSTR, "", 0));
  EXPECT_TRUE(ids[2].isErased());
  EXPECT_TRUE(ids[3].isErased());
  EXPECT_EQ(RTERROR, acedCommand(RTSTR, ".erase", RTPICKS, set, RTSTR, "", 0)) << "a set of erased entities";
  EXPECT_EQ(RTERROR, acedCommand(RTSTR, ".erase", RTENAME, first, RTSTR, "", 0)) << "an erased entity";
  // Erasing the entities does not free the set; its owner still has to.
  acedSSFree(set);
}

TEST_F(CommandLineTest, TextSentToTheMainWindowOrTypedOnTheCommandLineRuns) {
  const char text[] = "CIRCLE 0,0 5 ";
  // The length takes in the terminating zero.
  COPYDATASTRUCT data{1, sizeof text, const_cast<char*>(text)};
  EXPECT_TRUE(::SendMessage(adsw_acadMainWnd(), WM_COPYDATA, 0, (LPARAM)&data));
  // The same text under another number is refused, so it is the number that marks typed text.
  COPYDATASTRUCT other{2, sizeof text, const_cast<char*>(text)};
  EXPECT_FALSE(::SendMessage(adsw_acadMainWnd(), WM_COPYDATA, 0, (LPARAM)&other));  // not typed text
  // The carriage return is what the Enter key sends. The cast in the call below keeps a character
  // from being widened as a negative number.
  for (const char c : std::string("circle 20,0 2\r"))
    acedGetAcadDockCmdLine()->SendMessage(WM_CHAR, (unsigned char)c, 0);
  runTyped();
  // One circle from each way of typing; a third would mean that the refused text had run as well.
  EXPECT_EQ(2u, modelSpace().size());
  EXPECT_EQ((std::vector<std::string>{"willStart CIRCLE", "ended CIRCLE", "willStart CIRCLE", "ended CIRCLE"}),
            reactor.events);
}

// Points typed or given to a command are in the UCS: a stretch window and a grip find what lies there.
TEST_F(CommandLineTest, StretchWindowsAndGripsTakeUcsPoints) {
  // The origin moves to x 100 and the axes keep their directions, so x 10 in the UCS is x 110 in
  // the world.
  ASSERT_EQ(Acad::eOk, db->setUcs(AcGePoint3d(100, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0)));
  const ads_point start = {0, 0, 0}, end = {10, 0, 0};
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, "LINE", RTPOINT, start, RTPOINT, end, RTSTR, "", 0));
  ASSERT_EQ(1u, modelSpace().size());
  const AcDbObjectId lineId = modelSpace()[0];
  auto endPoint = [&] {
    AcDbLine* line = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(line, lineId, AcDb::kForRead));
    // A failed open leaves the pointer null; the test then goes on with the origin and fails in
    // the comparison.
    const AcGePoint3d point = line != nullptr ? line->endPoint() : AcGePoint3d();
    if (line != nullptr) line->close();
    return point;
  };
  // The window from x 8 to 12 holds the line's end at 10 but not its start at 0, so the end alone
  // moves.
  const ads_point lo = {8, -1, 0}, hi = {12, 1, 0}, base = {0, 0, 0}, by = {5, 0, 0};
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, "STRETCH", RTPOINT, lo, RTPOINT, hi, RTPOINT, base, RTPOINT, by, 0));
  // UCS 10 + 5 = 15, which is 115 in the world. Taken as world points, the window would have found
  // nothing near x 10.
  EXPECT_EQ(AcGePoint3d(115, 0, 0), endPoint());

  pfSetPickfirst({lineId});
  // With the line gripped and no command running, the first point picks the grip at UCS x 15 and
  // the second says where it goes: 20, or 120 in the world.
  for (const char c : std::string("15,0 20,0 ")) acedGetAcadDockCmdLine()->SendMessage(WM_CHAR, (unsigned char)c, 0);
  runTyped();
  EXPECT_EQ(AcGePoint3d(120, 0, 0), endPoint());
}

// A window started at the command prompt adds to the gripped objects, or with PICKADD 0 replaces them.
TEST_F(CommandLineTest, AnImpliedWindowAddsOrReplacesAsPickaddSays) {
  // Two level lines, at y 0 and y 10. The window typed below spans y 9 to 11 and so encloses the
  // second alone.
  const ads_point a = {0, 0, 0}, b = {10, 0, 0}, c = {0, 10, 0}, d = {10, 10, 0};
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, "LINE", RTPOINT, a, RTPOINT, b, RTSTR, "", 0));
  ASSERT_EQ(RTNORM, acedCommand(RTSTR, "LINE", RTPOINT, c, RTPOINT, d, RTSTR, "", 0));
  const std::vector<AcDbObjectId> lines = modelSpace();
  ASSERT_EQ(2u, lines.size());
  for (const short mode : {short(1), short(0)}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(RTNORM, pfSetShortVar("PICKADD", mode));
    // The first line is gripped anew for each mode, since the round before has changed the set.
    pfSetPickfirst({lines[0]});
    for (const char ch : std::string("-1,9 11,11 "))
      acedGetAcadDockCmdLine()->SendMessage(WM_CHAR, (unsigned char)ch, 0);
    runTyped();
    // Sorting takes the order in which the objects were gripped out of the comparison.
    std::vector<AcDbObjectId> gripped = pfPickfirst();
    std::sort(gripped.begin(), gripped.end());
    const std::vector<AcDbObjectId> expected =
        mode == 0 ? std::vector<AcDbObjectId>{lines[1]} : std::vector<AcDbObjectId>{lines[0], lines[1]};
    EXPECT_EQ(expected, gripped);
  }
  // Put back to the value that adds, for the tests that follow.
  pfSetShortVar("PICKADD", 1);
}

TEST_F(CommandLineTest, SendStringToExecuteTypesOnTheDocumentsCommandLine) {
  EXPECT_EQ(Acad::eInvalidInput, acDocManager->sendStringToExecute(nullptr, "LINE "));
  // The first Esc cancels the point prompt of probe. The second finds no command running and must
  // not bring another notification.
  ASSERT_EQ(Acad::eOk, acDocManager->sendStringToExecute(doc, "probe \x1b\x1b", false, true, true));
  runTyped();
  EXPECT_EQ(RTCAN, seen.pointStatus);
  EXPECT_EQ((std::vector<std::string>{"willStart probe", "cancelled probe"}), reactor.events);
}

TEST_F(CommandLineTest, TheFrameHasTheDrawingWindowAsItsActiveChildWithItsView) {
  CMDIFrameWnd* frame = acedGetAcadFrame();
  ASSERT_NE(nullptr, frame);
  // The frame object and the plain window function have to name the same main window.
  EXPECT_EQ(frame->GetSafeHwnd(), adsw_acadMainWnd());
  CMDIChildWnd* child = frame->MDIGetActive();
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(acedGetAcadDwgView(), child->GetActiveView());
  EXPECT_EQ(frame, child->GetMDIFrame());
  EXPECT_TRUE(::IsChild(frame->GetSafeHwnd(), acedGetAcadDockCmdLine()->GetSafeHwnd()));
}

// Hooks are plain functions too, so the count is a global.
int watched = 0;
// TRUE takes the message out of the loop: neither the watcher nor the command line gets to see it.
BOOL takeTheLetterX(MSG* msg) { return msg->message == WM_CHAR && msg->wParam == 'X'; }
void countMessages(const MSG* msg) {
  if (msg->message == WM_CHAR) ++watched;
}

TEST_F(CommandLineTest, MessageHooksSeeTheHostsMessageLoop) {
  ASSERT_TRUE(acedRegisterFilterWinMsg(takeTheLetterX));
  // Registering the same function again is refused, so one removal is enough at the end.
  EXPECT_FALSE(acedRegisterFilterWinMsg(takeTheLetterX));
  ASSERT_TRUE(acedRegisterWatchWinMsg(countMessages));
  watched = 0;
  const std::string typed = "CIRCLE 0,0 1 X ";
  // Posted, not sent: a sent message goes straight to the window and passes by the message loop in
  // which the hooks sit.
  for (const char c : typed) acedGetAcadDockCmdLine()->PostMessage(WM_CHAR, (unsigned char)c, 0);
  PfPumpHostMessages();
  runTyped();
  // The text has 15 characters, so 14 are watched.
  EXPECT_EQ(int(typed.size()) - 1, watched);  // every character but the X that the filter took
  EXPECT_EQ(1u, modelSpace().size());
  // Had the X got through, it would have been typed as a command name that does not exist.
  EXPECT_EQ(std::string::npos, PfEditorTakeCapture().find("Unknown command"));
  // The hooks are taken off again so that they do not act on the messages of later tests; a second
  // removal reports that nothing was found.
  EXPECT_TRUE(acedRemoveFilterWinMsg(takeTheLetterX));
  EXPECT_TRUE(acedRemoveWatchWinMsg(countMessages));
  EXPECT_FALSE(acedRemoveWatchWinMsg(countMessages));
}

// The starting value of 0 is how the test recognises a record newly made for a document.
struct DocRecord {
  int uses = 0;
};

TEST_F(CommandLineTest, DataManagersKeepOneRecordPerDocumentUntilItCloses) {
  AcApDataManager<DocRecord> manager;
  // Without an argument, the record is that of the current document, which is still the fixture's
  // here.
  manager.docData().uses = 3;
  auto* otherDb = new AcDbDatabase;
  AcApDocument* other = PfHostAccess::openDocument(acDocManager, otherDb, "Z:\\tmp\\other.dwg");
  EXPECT_EQ(0, manager.docData().uses);  // the new document is current
  EXPECT_EQ(3, manager.docData(doc).uses);
  PfHostAccess::closeDocument(acDocManager, other);
  // A database handed to openDocument stays the test's own, unlike one opened by path, and is
  // deleted after its document has closed.
  delete otherDb;
  // The fixture's document is made current again, so that the call without an argument finds its
  // record, unchanged.
  acDocManager->setCurDocument(doc);
  EXPECT_EQ(3, manager.docData().uses);
}

// Counts the documents it hears closing.
class ClosingCounter : public AcApDocManagerReactor {
 public:
  void documentToBeDestroyed(AcApDocument*) override { ++closed; }
  int closed = 0;
};

// Takes another reactor away when a document closes, as a reactor that closes the windows owning one does.
class ReactorRemover : public AcApDocManagerReactor {
 public:
  explicit ReactorRemover(AcApDocManagerReactor* victim) : victim(victim) {}
  // The removal happens while the manager is still going through its reactors, which is the
  // situation under test.
  void documentToBeDestroyed(AcApDocument*) override { acDocManager->removeReactor(victim); }
  // A plain pointer to a reactor owned elsewhere, which has to outlive this object's registration.
  AcApDocManagerReactor* victim;
};

TEST_F(CommandLineTest, AReactorRemovedWhileADocumentClosesIsNotCalledForIt) {
  ClosingCounter counter;
  ReactorRemover remover(&counter);
  // The order counts: the remover is registered ahead of the counter, so that it can take it away
  // before the counter's turn comes.
  acDocManager->addReactor(&remover);
  acDocManager->addReactor(&counter);
  auto* otherDb = new AcDbDatabase;
  PfHostAccess::closeDocument(acDocManager, PfHostAccess::openDocument(acDocManager, otherDb, "Z:\\tmp\\other.dwg"));
  delete otherDb;
  // Both reactors are locals and must not stay registered when the test returns.
  acDocManager->removeReactor(&remover);
  acDocManager->removeReactor(&counter);
  acDocManager->setCurDocument(doc);
  EXPECT_EQ(0, counter.closed);
}

TEST_F(CommandLineTest, ResourceHandlesNestAndComeBack) {
  AFX_MODULE_STATE* host = AfxModuleStateOf(::GetModuleHandle(nullptr));
  const HINSTANCE before = host->m_hCurrentResourceHandle;
  const HINSTANCE mine = PfThisModuleHandle();
  // The first handle is this module's and the second the program's, so each push can be seen to
  // replace the one before.
  acDocManager->pushResourceHandle(mine);
  EXPECT_EQ(mine, host->m_hCurrentResourceHandle);
  acDocManager->pushAcadResourceHandle();
  EXPECT_EQ(::GetModuleHandle(nullptr), host->m_hCurrentResourceHandle);
  // Two pops for the two pushes bring back the handle that was current at the start.
  acDocManager->popResourceHandle();
  acDocManager->popResourceHandle();
  EXPECT_EQ(before, host->m_hCurrentResourceHandle);
  acDocManager->popResourceHandle();  // one pop too many changes nothing
  EXPECT_EQ(before, host->m_hCurrentResourceHandle);
}

}  // namespace
