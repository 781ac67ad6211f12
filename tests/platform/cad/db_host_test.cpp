// The host pieces the helpers call: documents and their locks, the working database, command-line output (UTF-8,
// MS formatting rules), alerts, scripted input and coordinate transforms.
#include <cstring>

#include "acedads.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbxutil.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"

namespace {

using Host = EditorTest;

TEST_F(Host, DocumentOfTheWorkingDatabaseAndItsLocks) {
  EXPECT_EQ(doc, acDocManager->curDocument());
  EXPECT_EQ(db, acdbHostApplicationServices()->workingDatabase());
  EXPECT_EQ(doc, acDocManager->document(db));
  EXPECT_EQ(doc, curDoc());
  EXPECT_STREQ("test.dwg", doc->docTitle());

  // The locks form a stack: kRead, then kWrite on top of it. The refused kXWrite adds no entry, so
  // the mode stays kWrite, two unlocks empty the stack and the third has nothing to release.
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode());
  EXPECT_EQ(Acad::eOk, acDocManager->lockDocument(doc, AcAp::kRead));
  EXPECT_EQ(Acad::eOk, acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true));
  EXPECT_EQ(Acad::eLockViolation, acDocManager->lockDocument(doc, AcAp::kXWrite));
  EXPECT_EQ(AcAp::kWrite, doc->lockMode());
  EXPECT_EQ(Acad::eOk, acDocManager->unlockDocument(doc));
  EXPECT_EQ(AcAp::kRead, doc->lockMode()) << "locks nest";
  EXPECT_EQ(Acad::eOk, acDocManager->unlockDocument(doc));
  EXPECT_EQ(Acad::eNotApplicable, acDocManager->unlockDocument(doc));
  EXPECT_EQ(Acad::eInvalidInput, acDocManager->lockDocument(nullptr, AcAp::kWrite));

  // This database lives on the stack, so its document has to be closed before the test returns;
  // TearDown closes only doc. Opening makes the second document current and its database the
  // working one, and closing hands both roles back to the first.
  AcDbDatabase other;
  AcApDocument* second = PfHostAccess::openDocument(acDocManager, &other, "Z:\\tmp\\b.dwg");
  EXPECT_EQ(second, acDocManager->curDocument());
  EXPECT_EQ(&other, acdbHostApplicationServices()->workingDatabase());
  EXPECT_EQ(2, acDocManager->documentCount());
  PfHostAccess::closeDocument(acDocManager, second);
  EXPECT_EQ(doc, acDocManager->curDocument());
  EXPECT_EQ(db, acdbHostApplicationServices()->workingDatabase());
}

// Without its own locks, a context sees only the locks the other context holds: a command sees the application
// context's, the application context a command's.
TEST_F(Host, LockModeWithoutMyLocksCountsTheOtherContext) {
  EXPECT_EQ(Acad::eOk, acDocManager->lockDocument(doc, AcAp::kRead));
  // The default counts the caller's own locks, while false leaves them out, so the same kRead lock
  // shows in one answer and not in the other.
  EXPECT_EQ(AcAp::kRead, doc->lockMode());
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode(false));
  // Carries the document into the callback and the observed mode out of it, because the callback
  // gets nothing but a void pointer.
  struct Seen {
    AcApDocument* doc;
    AcAp::DocLockMode others = AcAp::kNone;
  } seen{doc};
  acDocManager->executeInApplicationContext(
      [](void* data) {
        auto* s = static_cast<Seen*>(data);
        s->others = s->doc->lockMode(false);
        // Taken in the application context and left held when the callback returns, so that the
        // command's side can see it below.
        acDocManager->lockDocument(s->doc, AcAp::kWrite);
      },
      &seen);
  EXPECT_EQ(AcAp::kRead, seen.others);
  EXPECT_EQ(AcAp::kWrite, doc->lockMode(false)) << "the application context's lock";
  // The first unlock drops the application context's kWrite, as the mode without own locks falls
  // back to kNotLocked. The second one drops the kRead taken at the start.
  EXPECT_EQ(Acad::eOk, acDocManager->unlockDocument(doc));
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode(false));
  EXPECT_EQ(Acad::eOk, acDocManager->unlockDocument(doc));
}

TEST_F(Host, DisabledDocumentActivationRefusesSwitching) {
  AcDbDatabase other;
  AcApDocument* second = PfHostAccess::openDocument(acDocManager, &other, "Z:\\tmp\\b.dwg");
  EXPECT_TRUE(acDocManager->isDocumentActivationEnabled());
  EXPECT_EQ(Acad::eOk, acDocManager->disableDocumentActivation());
  EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
  // A refused switch leaves the current document as it was; the same call succeeds once activation
  // is enabled again.
  EXPECT_EQ(Acad::eNotApplicable, acDocManager->activateDocument(doc));
  EXPECT_EQ(second, acDocManager->curDocument());
  EXPECT_EQ(Acad::eOk, acDocManager->enableDocumentActivation());
  EXPECT_EQ(Acad::eOk, acDocManager->activateDocument(doc));
  EXPECT_EQ(doc, acDocManager->curDocument());
  PfHostAccess::closeDocument(acDocManager, second);
}

TEST_F(Host, CommandLineOutputIsUtf8WithTheMsFormattingRules) {
  // Under the Microsoft rules %I64d takes a 64-bit argument and %ld a 32-bit one, so the plain int
  // 7 fits the latter. The shifted value is 2 to the 40th, 1099511627776, which would not survive
  // being read as 32 bits.
  acutPrintf("\n图层%s: %d, %I64d, %ld", "墙", 5, static_cast<long long>(1) << 40, 7);
  // Taking the capture also empties it, so the comparison after the alert sees the alert's text
  // alone.
  EXPECT_EQ(u8"\n图层墙: 5, 1099511627776, 7", PfEditorTakeCapture());
  acedAlert("请选择实体");
  EXPECT_EQ(u8"\n请选择实体\n", PfEditorTakeCapture());
}

TEST_F(Host, ScriptedInputAnswersTheRequests) {
  // The requests below use these lines up strictly in order: three for the integer, one for the
  // real, one for Enter, two for the points, one for Open, two for Yes and one for the string. A
  // line added or removed here shifts the answers of all later requests.
  for (const char* line : {"  12", "abc", "12", "3.5", "", "2,3", "2,3,4", "o", "x", "Yes", "hello world"})
    PfEditorPushInput(line);
  int i = 0;
  EXPECT_EQ(RTNORM, acedGetInt("\nNumber: ", &i)) << "\"  12\" and \"abc\" are refused, then 12";
  EXPECT_EQ(12, i);
  double r = 0;
  EXPECT_EQ(RTNORM, acedGetReal("\nReal: ", &r));
  EXPECT_EQ(3.5, r);
  EXPECT_EQ(RTNONE, acedGetReal("\nReal: ", &r)) << "Enter";
  ads_point pt;
  EXPECT_EQ(RTNORM, acedGetPoint(nullptr, "\nPoint: ", pt));
  EXPECT_EQ(2.0, pt[0]);
  // A point typed with two numbers gets 0 as its z.
  EXPECT_EQ(0.0, pt[2]);
  EXPECT_EQ(RTNORM, acedGetPoint(nullptr, "\nPoint: ", pt));
  EXPECT_EQ(4.0, pt[2]);
  acedInitGet(0, "Open Close");
  char keyword[133];
  EXPECT_EQ(RTNORM, acedGetKword("\nOption [Open/Close]: ", keyword)) << "\"o\" abbreviates Open";
  EXPECT_STREQ("Open", keyword);
  acedInitGet(0, "Yes No");
  EXPECT_EQ(RTNORM, acedGetKword("\n[Yes/No]: ", keyword)) << "\"x\" is refused, then Yes";
  EXPECT_STREQ("Yes", keyword);
  char text[133];
  EXPECT_EQ(RTNORM, acedGetString(0, "\nName: ", text));
  EXPECT_STREQ("hello", text) << "a space ends the text";
  // The word after the space was dropped with its line instead of being kept for the next request,
  // so the queue is empty here and the request counts as cancelled.
  EXPECT_EQ(RTCAN, acedGetString(1, "\nName: ", text)) << "nothing more to read";
  const std::string output = PfEditorTakeCapture();
  EXPECT_NE(std::string::npos, output.find("Requires an integer value."));
  EXPECT_NE(std::string::npos, output.find("Invalid option keyword."));
}

TEST_F(Host, InitGetBitsAndKeywordsHoldForOneRequest) {
  // With the bits set, "0" is refused by RSG_NOZERO and "-2" by RSG_NONEG, so the first request
  // returns 5. The empty line then answers the second request, which accepts it because RSG_NONULL
  // no longer holds.
  for (const char* line : {"0", "-2", "5", "", "Last", "7"}) PfEditorPushInput(line);
  acedInitGet(RSG_NOZERO | RSG_NONEG | RSG_NONULL, "Last");
  int i = 0;
  EXPECT_EQ(RTNORM, acedGetInt("\nCount: ", &i));
  EXPECT_EQ(5, i);
  EXPECT_EQ(RTNONE, acedGetInt("\nCount: ", &i)) << "the bits are gone";
  acedInitGet(0, "Last");
  // RTKWORD reports that a keyword was typed in place of a number; its text has to be fetched with
  // acedGetInput.
  EXPECT_EQ(RTKWORD, acedGetInt("\nCount: ", &i));
  char keyword[133];
  acedGetInput(keyword);
  EXPECT_STREQ("Last", keyword);
  EXPECT_EQ(RTNORM, acedGetInt("\nCount: ", &i));
  EXPECT_EQ(7, i);
  // The cancel takes its place in the queue like a line and ends one request only, so the 8 behind
  // it is still there for the next.
  PfEditorPushCancel();
  PfEditorPushInput("8");
  EXPECT_EQ(RTCAN, acedGetInt("\nCount: ", &i)) << "Esc";
  EXPECT_EQ(RTNORM, acedGetInt("\nCount: ", &i));
  EXPECT_EQ(RTCAN, acedGetInt("\nCount: ", &i)) << "nothing more to read";
}

TEST_F(Host, LineSourceAnswersWhenTheQueueIsEmpty) {
  // Static so that the lambda can use it without a capture. It is set to 0 separately because the
  // initializer runs only once per process, and a repeated run of the test would otherwise start
  // with a used-up source.
  static int served = 0;
  served = 0;
  PfEditorSetLineSource([](std::string& line) {
    // Gives one line and then reports the end of input, which the second request turns into RTCAN.
    if (served++ > 0) return false;
    line = "42";
    return true;
  });
  int i = 0;
  EXPECT_EQ(RTNORM, acedGetInt("\nNumber: ", &i));
  EXPECT_EQ(42, i);
  EXPECT_EQ(RTCAN, acedGetInt("\nNumber: ", &i)) << "end of input";
  // Takes the source out again so that it answers no request after this test.
  PfEditorSetLineSource(nullptr);
}

TEST_F(Host, EntitySelectionFromPicks) {
  const AcDbObjectId id = add(new AcDbPoint(AcGePoint3d(1, 1, 0)));
  // Picks wait in the same queue as typed lines: a hit, a miss at (50,50), then Enter. The miss
  // and Enter both return RTERROR, so the result alone does not tell them apart; the empty queue
  // gives RTCAN.
  PfEditorPushPick(id, AcGePoint3d(1, 1, 0));
  PfEditorPushPick(AcDbObjectId::kNull, AcGePoint3d(50, 50, 0));
  PfEditorPushInput("");
  ads_name name;
  ads_point pt;
  ASSERT_EQ(RTNORM, acedEntSel("\n请选择实体: ", name, pt));
  EXPECT_EQ(id.asOldId(), name[0]);
  EXPECT_EQ(1.0, pt[0]);
  EXPECT_EQ(RTERROR, acedEntSel("\nSelect: ", name, pt)) << "missed";
  EXPECT_EQ(RTERROR, acedEntSel("\nSelect: ", name, pt)) << "Enter";
  EXPECT_EQ(RTCAN, acedEntSel("\nSelect: ", name, pt));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"请选择实体"));
}

TEST_F(Host, TransBetweenWorldUcsAndObjectSystems) {
  // A UCS turned a quarter about Z, with its origin at (10,0,0): its x axis is the world's Y and
  // its y axis the world's -X.
  ASSERT_EQ(Acad::eOk, db->setUcs(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0)));
  // Each buffer names a coordinate system for acedTrans: an RTSHORT of 0 is the world and 1 the
  // current UCS, while an RT3DPOINT gives the normal of an object system.
  resbuf world, ucs, normal;
  world.restype = RTSHORT;
  world.resval.rint = 0;
  ucs.restype = RTSHORT;
  ucs.resval.rint = 1;
  normal.restype = RT3DPOINT;
  normal.resval.rpoint[0] = 0, normal.resval.rpoint[1] = 0, normal.resval.rpoint[2] = -1;
  const ads_point p = {1, 2, 3};
  ads_point q;
  ASSERT_EQ(RTNORM, acedTrans(p, &ucs, &world, 0, q));
  EXPECT_NEAR(8.0, q[0], 1e-12);  // origin + 1 * (0,1,0) + 2 * (-1,0,0)
  EXPECT_NEAR(1.0, q[1], 1e-12);
  EXPECT_NEAR(3.0, q[2], 1e-12);
  // With the displacement flag the origin is left out: 1 * (0,1,0) + 2 * (-1,0,0) has x = -2,
  // where the point above had 8. Transforming that result back with the same flag returns the x of
  // 1.
  ASSERT_EQ(RTNORM, acedTrans(p, &ucs, &world, 1, q));
  EXPECT_NEAR(-2.0, q[0], 1e-12) << "a displacement does not move with the origin";
  ads_point back;
  ASSERT_EQ(RTNORM, acedTrans(q, &world, &ucs, 1, back));
  EXPECT_NEAR(1.0, back[0], 1e-12);
  ASSERT_EQ(RTNORM, acedTrans(p, &world, &normal, 0, q));
  EXPECT_NEAR(-1.0, q[0], 1e-12) << "OCS of (0,0,-1): x axis is -X";
  EXPECT_NEAR(-3.0, q[2], 1e-12);
  // A code that names no coordinate system is refused. It overwrites the world buffer, so this
  // check has to come after the last real use of it.
  world.resval.rint = 7;
  EXPECT_EQ(RTERROR, acedTrans(p, &world, &ucs, 0, q));
  acdbUcs2Wcs(p, q, false);
  EXPECT_NEAR(8.0, q[0], 1e-12);
}

}  // namespace

TEST_F(Host, PaperSpaceUcsIsKeptApartFromTheModelSpaceOne) {
  EXPECT_EQ(AcGeVector3d(1, 0, 0), db->pucsxdir());
  // The axes are perpendicular but 2 and 4 long, which is accepted: only their directions are
  // kept.
  ASSERT_EQ(Acad::eOk, db->setPucs(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 2, 0), AcGeVector3d(0, 0, 4)));
  EXPECT_EQ(AcGePoint3d(1, 2, 3), db->pucsorg());
  EXPECT_EQ(AcGeVector3d(0, 1, 0), db->pucsxdir()) << "axes are kept as unit vectors";
  EXPECT_EQ(AcGeVector3d(0, 0, 1), db->pucsydir());
  EXPECT_EQ(AcGeVector3d(1, 0, 0), db->ucsxdir());
  // Two refusals: axes that are not perpendicular, since (1,0,0) and (1,1,0) have the dot product
  // 1, and an x axis of zero length, which has no direction.
  EXPECT_EQ(Acad::eInvalidInput, db->setPucs(AcGePoint3d(), AcGeVector3d(1, 0, 0), AcGeVector3d(1, 1, 0)));
  EXPECT_EQ(Acad::eInvalidInput, db->setPucs(AcGePoint3d(), AcGeVector3d(), AcGeVector3d(0, 1, 0)));
  EXPECT_EQ(AcGeVector3d(0, 1, 0), db->pucsxdir()) << "a refused UCS changes nothing";
}
