// Input from the command line beyond plain values: jigs dragged by cursor samples, acedDragGen, input point
// monitors, picking by a typed point, system variables and views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "acedads.h"
#include "acedinpt.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbjig.h"
#include "pfeditoraccess.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"

namespace {

using InputTest = EditorTest;

// A jig that drags a circle's centre, as the plug-in's placement jigs drag their previews.
class CircleJig : public AcEdJig {
 public:
  // The jig owns the circle until release() hands it over.
  CircleJig() : mCircle(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0)) {}
  ~CircleJig() override { delete mCircle; }
  DragStatus sampler() override {
    // Accepting a null response is what lets an empty input end the drag with kNull.
    setUserInputControls(UserInputControls(kNullResponseAccepted | kAccept3dCoordinates));
    AcGePoint3d point;
    const DragStatus status = acquirePoint(point);
    // A sample at the last point is reported as no change, so drag() skips update() for it. mLast
    // starts at the origin, so a first sample there would be skipped as well.
    if (status == kNormal && point == mLast) return kNoChange;
    // Stored only for a real point; a keyword or a cancel leaves the last centre in place.
    if (status == kNormal) mLast = point;
    return status;
  }
  Adesk::Boolean update() override {
    mCircle->setCenter(mLast);
    // Each entry stands for one update, so the size of the list tells how often drag() called
    // this.
    seen.push_back(mLast);
    return Adesk::kTrue;
  }
  AcDbEntity* entity() const override { return mCircle; }
  // Gives up ownership: the destructor then deletes null, and entity() returns null from here on.
  AcDbCircle* release() {
    AcDbCircle* circle = mCircle;
    mCircle = nullptr;
    return circle;
  }
  std::vector<AcGePoint3d> seen;

 private:
  AcDbCircle* mCircle;
  AcGePoint3d mLast;
};

TEST_F(InputTest, JigsFollowSamplesAndEndAtThePick) {
  CircleJig jig;
  jig.setDispPrompt("\nCentre [%s]: ", "Undo");
  jig.setKeywordList("Undo");
  PfEditorPushSample(AcGePoint3d(1, 1, 0));
  PfEditorPushSample(AcGePoint3d(1, 1, 0));  // the cursor did not move: no update
  // The tilde makes a typed point a cursor sample, so the drag goes on and ends only at 5,6.
  PfEditorPushInput("~2,3");
  PfEditorPushInput("5,6");
  ASSERT_EQ(AcEdJig::kNormal, jig.drag());
  // Four points went in, but the repeated (1,1) gave no update, which leaves (1,1), (2,3) and
  // (5,6).
  ASSERT_EQ(3u, jig.seen.size());
  EXPECT_TRUE(jig.seen[1].isEqualTo(AcGePoint3d(2, 3, 0)));
  EXPECT_TRUE(jig.seen[2].isEqualTo(AcGePoint3d(5, 6, 0)));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("Centre [Undo]: "));
  // append() puts the circle into the drawing and leaves it open. It must then be released from
  // the jig, whose destructor would otherwise delete an object that the database owns, and closed.
  const AcDbObjectId id = jig.append();
  ASSERT_FALSE(id.isNull());
  jig.release()->close();

  // The jig holds no circle any more, so the drags below must end without a point: update() would
  // use a null pointer.
  PfEditorPushInput("u");
  // "u" is enough for "Undo", the first keyword, hence kKW1.
  EXPECT_EQ(AcEdJig::kKW1, jig.drag());
  PfEditorPushInput("");
  EXPECT_EQ(AcEdJig::kNull, jig.drag());
  PfEditorPushCancel();
  EXPECT_EQ(AcEdJig::kCancel, jig.drag());
  EXPECT_EQ(AcEdJig::kCancel, jig.drag());  // the end of input is a cancel
}

// A jig that sets its prompt in the sampler, as most do; with bAcquire false it samples nothing.
class PromptingJig : public AcEdJig {
 public:
  explicit PromptingJig(bool bAcquire) : mAcquire(bAcquire) {}
  DragStatus sampler() override {
    ++samples;
    setDispPrompt("\nNext point: ");
    // Returns without acquiring a point, so drag() itself has to take the next item from the
    // queue.
    if (!mAcquire) return kNoChange;
    AcGePoint3d point;
    return acquirePoint(point);
  }
  int samples = 0;

 private:
  bool mAcquire;
};

// The prompt the sampler sets shows once, when the drag starts, however many samples follow; a sampler that takes
// no input still uses up one item per round, so the drag ends.
TEST_F(InputTest, AJigsPromptShowsOncePerDragAsItsSamplerSetsIt) {
  for (bool acquire : {true, false}) {
    PromptingJig jig(acquire);
    // Empties the captured output, so that the search below sees this drag only.
    PfEditorTakeCapture();
    PfEditorPushSample(AcGePoint3d(1, 1, 0));
    PfEditorPushSample(AcGePoint3d(2, 1, 0));
    PfEditorPushInput("3,4");
    EXPECT_EQ(AcEdJig::kNormal, jig.drag()) << acquire;
    // Two cursor samples and the final input make three rounds, whether or not the sampler reads
    // them.
    EXPECT_EQ(3, jig.samples) << acquire;
    const std::string said = PfEditorTakeCapture();
    EXPECT_NE(std::string::npos, said.find("Next point: ")) << acquire;
    // The first and the last occurrence are the same, so the prompt was shown exactly once.
    EXPECT_EQ(said.find("Next point: "), said.rfind("Next point: ")) << said;
    PfEditorPushInput("3,4");
    EXPECT_EQ(AcEdJig::kNormal, jig.drag());
    EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("Next point: ")) << "a second drag prompts again";
  }
}

// Global because the drag callback is a plain function with no argument for a context; the test
// clears it before use.
std::vector<AcGePoint3d> gDragged;

int RecordDrag(ads_point pt, ads_matrix mt) {
  gDragged.emplace_back(pt[0], pt[1], pt[2]);
  // Fills in the identity matrix, so the dragged set is shown where it is. The callback must set
  // all sixteen elements, since the caller reads the matrix afterwards.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mt[i][j] = i == j ? 1.0 : 0.0;
  return RTNORM;
}

TEST_F(InputTest, DragGenCallsBackForEachSampleAndLeavesTheSet) {
  const AcDbObjectId line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  ads_name ent, ss;
  acdbGetAdsName(ent, line);
  // With no set given, acedSSAdd makes a new one holding the line; acedSSFree releases it at the
  // end.
  ASSERT_EQ(RTNORM, acedSSAdd(ent, nullptr, ss));
  gDragged.clear();
  PfEditorPushSample(AcGePoint3d(3, 0, 0));
  PfEditorPushSample(AcGePoint3d(4, 0, 0));
  PfEditorPushInput("7,8");
  ads_point picked;
  ASSERT_EQ(RTNORM, acedDragGen(ss, "\nSecond point: ", 0, RecordDrag, picked));
  // Only the two samples reach the callback; the final point 7,8 is returned in picked.
  EXPECT_EQ(2u, gDragged.size());
  EXPECT_EQ(7.0, picked[0]);
  PfEditorPushInput("");
  EXPECT_EQ(RTNONE, acedDragGen(ss, "\nSecond point: ", 0, RecordDrag, picked));
  acedSSFree(ss);
}

// Records the raw point and the number of entities under the cursor for each call, and answers
// with a tooltip.
class Monitor : public AcEdInputPointMonitor {
 public:
  Acad::ErrorStatus monitorInputPoint(bool& append, char*& tooltip, AcGiViewportDraw*, AcApDocument*, bool, int,
                                      const AcGePoint3d&, const AcGePoint3d& raw, const AcGePoint3d&,
                                      const AcGePoint3d&, const AcGePoint3d&, AcDb::OsnapMask,
                                      const AcArray<AcDbCustomOsnapMode*>&, AcDb::OsnapMask,
                                      const AcArray<AcDbCustomOsnapMode*>&, const AcArray<AcDbObjectId>& aperture,
                                      const AcArray<AcDbObjectIdArray>&, const AcArray<Adesk::GsMarker>&,
                                      const AcArray<AcDbObjectId>&, const AcArray<AcDbObjectIdArray>&,
                                      const AcArray<Adesk::GsMarker>&, const AcArray<AcGeCurve3d*>&, const AcGePoint3d&,
                                      const char*) override {
    points.push_back(raw);
    under.push_back(aperture.length());
    append = true;
    // Hands out a pointer to the member buffer, which stays valid as long as the monitor does.
    tooltip = mText;
    return Acad::eOk;
  }
  std::vector<AcGePoint3d> points;
  std::vector<int> under;

 private:
  char mText[8] = "tip";
};

TEST_F(InputTest, MonitorsSeeSamplesAndPointsWithTheEntitiesUnderThem) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  add(new AcDbLine(AcGePoint3d(20, 0, 0), AcGePoint3d(120, 100, 0)));  // a diagonal: its extents are no reach
  Monitor monitor;
  AcEdInputPointManager* manager = doc->inputPointManager();
  // The manager is given the address of a local object, so the monitor has to be removed before
  // the test ends.
  ASSERT_EQ(Acad::eOk, manager->addPointMonitor(&monitor));
  EXPECT_EQ(Acad::eDuplicateKey, manager->addPointMonitor(&monitor));
  PfEditorPushSample(AcGePoint3d(5, 0, 0));
  // At x = 100 the diagonal is at y = 80, so this sample is 60 / sqrt(2), about 42 units, away
  // from it.
  PfEditorPushSample(AcGePoint3d(100, 20, 0));  // inside the diagonal's extents, far from the line
  PfEditorPushSample(AcGePoint3d(70, 50, 0));   // on the diagonal
  PfEditorPushInput("50,50");
  ads_point pt;
  ASSERT_EQ(RTNORM, acedGetPoint(nullptr, "\nPoint: ", pt));
  // Three samples and the typed point all reach the monitor.
  ASSERT_EQ(4u, monitor.points.size());
  EXPECT_EQ(1, monitor.under[0]);
  EXPECT_EQ(0, monitor.under[1]);
  EXPECT_EQ(1, monitor.under[2]);
  // At x = 50 the diagonal is at y = 30, so 50,50 is about 14 units away and has nothing under it.
  EXPECT_EQ(0, monitor.under[3]);
  EXPECT_EQ("tip", PfEditorAccess::tooltip(manager));
  EXPECT_EQ(Acad::eOk, manager->removePointMonitor(&monitor));
  EXPECT_EQ(Acad::eNotApplicable, manager->removePointMonitor(&monitor));
}

TEST_F(InputTest, EntSelTakesWhatLiesUnderATypedPoint) {
  const AcDbObjectId line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  ads_name ent;
  ads_point pt;
  PfEditorPushInput("4,0");
  ASSERT_EQ(RTNORM, acedEntSel("\nPick: ", ent, pt));
  AcDbObjectId id;
  acdbGetObjectId(id, ent);
  EXPECT_EQ(line, id);
  // 40 units above the line, so nothing is found and the call fails instead of asking again.
  PfEditorPushInput("4,40");
  EXPECT_EQ(RTERROR, acedEntSel("\nPick: ", ent, pt));
}

TEST_F(InputTest, DistancesAndAnglesFromNumbersOrTwoPoints) {
  double value = 0;
  // Without a base point the first point typed becomes the base and a second is asked for: (0,0)
  // to (3,4) gives 5.
  PfEditorPushInput("0,0");
  PfEditorPushInput("3,4");
  ASSERT_EQ(RTNORM, acedGetDist(nullptr, "\nDistance: ", &value));
  EXPECT_DOUBLE_EQ(5.0, value);
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("Specify second point: "));
  const ads_point base = {1, 1, 0};
  // With a base one point is enough. The pick names no entity and supplies only its position, 2
  // units from (1,1).
  PfEditorPushPick(AcDbObjectId(), AcGePoint3d(1, 3, 0));
  ASSERT_EQ(RTNORM, acedGetDist(base, "\nDistance: ", &value));
  EXPECT_DOUBLE_EQ(2.0, value);
  // Holds for the next request only. The -2 is refused with a message and the same call goes on to
  // take 7.5.
  acedInitGet(RSG_NONEG, nullptr);
  PfEditorPushInput("-2");
  PfEditorPushInput("7.5");
  ASSERT_EQ(RTNORM, acedGetDist(nullptr, "\nDistance: ", &value));
  EXPECT_EQ(7.5, value);
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("Value must be positive."));

  // From the base (1,1) to (1,2) is straight up, a quarter turn.
  PfEditorPushInput("1,2");
  ASSERT_EQ(RTNORM, acedGetAngle(base, "\nAngle: ", &value));
  EXPECT_NEAR(M_PI / 2, value, 1e-12);
  PfEditorPushInput("0,0");
  PfEditorPushInput("-1,0");
  ASSERT_EQ(RTNORM, acedGetAngle(nullptr, "\nAngle: ", &value));
  EXPECT_NEAR(M_PI, value, 1e-12);
  // A typed number is taken as degrees, while the result is in radians: 45 gives pi / 4.
  PfEditorPushInput("45");
  ASSERT_EQ(RTNORM, acedGetAngle(nullptr, "\nAngle: ", &value));
  EXPECT_NEAR(M_PI / 4, value, 1e-12);
  PfEditorPushInput("0,0");
  // A cancel at the second point ends the whole request, although the first point was given.
  PfEditorPushCancel();
  EXPECT_EQ(RTCAN, acedGetAngle(nullptr, "\nAngle: ", &value));
}

// A typed point is two or three numbers and nothing more; anything else is asked for again.
TEST_F(InputTest, TypedPointsAreTwoOrThreeNumbers) {
  struct Case {
    const char* text;
    bool valid;
    double x, y, z;
  };
  const Case cases[] = {
      {"1,2", true, 1, 2, 0}, {"1.5,-2,3", true, 1.5, -2, 3}, {"1,2,0,9", false, 0, 0, 0}, {"1,2,3,", false, 0, 0, 0},
      {"1", false, 0, 0, 0},  {"1,,2", false, 0, 0, 0},       {"1,2x", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears what the row before printed, or its "Invalid point." would be found again.
    PfEditorTakeCapture();
    PfEditorPushInput(c.text);
    // A refused text makes the same call read this second point, so its 7, 8 and 9 show up in the
    // result.
    PfEditorPushInput("7,8,9");
    ads_point point = {0, 0, 0};
    ASSERT_EQ(RTNORM, acedGetPoint(nullptr, "\nPoint: ", point));
    const bool refused = PfEditorTakeCapture().find("Invalid point.") != std::string::npos;
    EXPECT_EQ(!c.valid, refused);
    EXPECT_EQ(c.valid ? c.x : 7, point[0]);
    EXPECT_EQ(c.valid ? c.y : 8, point[1]);
    EXPECT_EQ(c.valid ? c.z : 9, point[2]);
    if (c.valid) {
      // A valid text leaves the second input in the queue, where it would be read by the next row.
      ASSERT_EQ(RTNORM, acedGetPoint(nullptr, "\nPoint: ", point));  // takes the 7,8,9 left over
    }
  }
}

TEST_F(InputTest, AnswersStayWithinTheHostsLimit) {
  // The host's limit is 132 characters and a terminator; the 8 bytes behind them are there to show
  // an overrun.
  char result[133 + 8];
  std::memset(result, 'x', sizeof result);
  // RSG_OTHER lets text that is no keyword through as the answer, so the long input reaches the
  // buffer.
  acedInitGet(RSG_OTHER, "Yes No");
  PfEditorPushInput(std::string(300, 'A').c_str());
  EXPECT_EQ(RTKWORD, acedGetKword("\n? ", result));
  EXPECT_EQ(132u, std::strlen(result));
  // Still the fill value, so nothing was written at this place behind the 133 bytes.
  EXPECT_EQ('x', result[134]);
  PfEditorPushInput(std::string(140, 'B').c_str());
  // acedGetString reports the cut with a status of its own, whereas acedGetKword above shortens
  // the text and returns RTKWORD.
  EXPECT_EQ(RTINPUTTRUNCATED, acedGetString(1, "\n? ", result));
}

// ACADPREFIX lists the support folders, each with its separator; PICKSTYLE is an integer the editor keeps.
TEST_F(InputTest, SupportPathAndPickStyleVariables) {
  // The support path belongs to the services object shared by the whole process, so it is kept
  // here and put back below.
  const std::vector<std::string> saved = PfHostAccess::supportPath(acdbHostApplicationServices());
  PfHostAccess::setSupportPath(acdbHostApplicationServices(), {"Z:\\a\\support", "Z:\\b\\"});
  resbuf rb;
  ASSERT_EQ(RTNORM, acedGetVar("ACADPREFIX", &rb));
  // The first folder gains a separator, while the second already has one and does not get another.
  EXPECT_STREQ("Z:\\a\\support\\;Z:\\b\\;", rb.resval.rstring);
  EXPECT_EQ(RTERROR, acedSetVar("ACADPREFIX", &rb)) << "read-only";
  // acedGetVar allocates the string of a text variable, and the caller frees it.
  acutDelString(rb.resval.rstring);
  PfHostAccess::setSupportPath(acdbHostApplicationServices(), saved);
  ASSERT_EQ(RTNORM, acedGetVar("PICKSTYLE", &rb));
  EXPECT_EQ(RTSHORT, rb.restype);
  EXPECT_EQ(1, rb.resval.rint);
}

TEST_F(InputTest, SystemVariablesKeepTheirTypes) {
  resbuf rb;
  // The name is found in lower case too.
  ASSERT_EQ(RTNORM, acedGetVar("osmode", &rb));
  EXPECT_EQ(RTSHORT, rb.restype);
  resbuf text;
  text.rbnext = nullptr;
  text.restype = RTSTR;
  text.resval.rstring = const_cast<char*>("16383");
  EXPECT_EQ(RTERROR, acedSetVar("OSMODE", &text));  // the host takes no text for an integer
  EXPECT_EQ(RTERROR, acedGetVar("NOSUCHVAR", &rb));
  ASSERT_EQ(RTNORM, acedGetVar("VIEWSIZE", &rb));
  EXPECT_EQ(RTREAL, rb.restype);
  // The value is the one just read, of the right type, so only the variable being read-only can
  // explain the refusal.
  EXPECT_EQ(RTERROR, acedSetVar("VIEWSIZE", &rb));  // read-only

  addLayer("WALL");
  text.resval.rstring = const_cast<char*>("WALL");
  ASSERT_EQ(RTNORM, acedSetVar("CLAYER", &text));
  ASSERT_EQ(RTNORM, acedGetVar("CLAYER", &rb));
  EXPECT_STREQ("WALL", rb.resval.rstring);
  acutDelString(rb.resval.rstring);
  // The current layer cannot be frozen, and a frozen layer cannot be made current.
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, db->clayer(), AcDb::kForWrite));
  // The layer is the one made current through CLAYER above.
  EXPECT_NE(Acad::eOk, layer->setIsFrozen(true));
  layer->close();

  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(100, 50));
  view.setHeight(40);
  view.setWidth(10);
  ASSERT_EQ(Acad::eOk, acedSetCurrentView(&view, nullptr));
  ASSERT_EQ(RTNORM, acedGetVar("VIEWCTR", &rb));
  EXPECT_EQ(100.0, rb.resval.rpoint[0]);
  ASSERT_EQ(RTNORM, acedGetVar("VIEWSIZE", &rb));
  EXPECT_EQ(40.0, rb.resval.rreal);
  // A view without height is refused.
  view.setHeight(0);
  EXPECT_EQ(Acad::eInvalidInput, acedSetCurrentView(&view, nullptr));

  // The window shows plan views only: a turned or tilted view is refused and the view stays as it was.
  view.setHeight(40);
  // The height is valid again, so the twist alone is the reason for the refusal.
  view.setViewTwist(M_PI / 2);
  EXPECT_EQ(Acad::eInvalidInput, acedSetCurrentView(&view, nullptr));
  // Undone before the next check, so that only the tilted direction can be refused there.
  view.setViewTwist(0);
  view.setViewDirection(AcGeVector3d(1, 1, 1));
  EXPECT_EQ(Acad::eInvalidInput, acedSetCurrentView(&view, nullptr));
  ASSERT_EQ(RTNORM, acedGetVar("VIEWDIR", &rb));
  // A z of 1 shows that the plan view from before the refused calls is still in force.
  EXPECT_EQ(1.0, rb.resval.rpoint[2]);
  view.setViewDirection(AcGeVector3d(0, 0, 1));

  // The display system has its origin at the view's target.
  view.setTarget(AcGePoint3d(10, 0, 0));
  ASSERT_EQ(Acad::eOk, acedSetCurrentView(&view, nullptr));
  resbuf world, display;
  // acedTrans reads a short in a resbuf as the number of a coordinate system: 0 is the world, 2
  // the display of the current view.
  world.restype = display.restype = RTSHORT;
  world.resval.rint = 0;
  display.resval.rint = 2;
  world.rbnext = display.rbnext = nullptr;
  const ads_point wcs = {10, 5, 0};
  ads_point dcs;
  // The 0 asks for a point, not a displacement, so the shift of origin counts: (10,5) seen from
  // the target (10,0) becomes (0,5).
  ASSERT_EQ(RTNORM, acedTrans(wcs, &world, &display, 0, dcs));
  EXPECT_NEAR(0.0, dcs[0], 1e-9);
  EXPECT_NEAR(5.0, dcs[1], 1e-9);
  ads_point back;
  // The way back must add the target again, which shows that both directions use the same origin.
  ASSERT_EQ(RTNORM, acedTrans(dcs, &display, &world, 0, back));
  EXPECT_NEAR(10.0, back[0], 1e-9);
  // Puts the target back to the origin, so the editor is not left with the shifted display system.
  view.setTarget(AcGePoint3d(0, 0, 0));
  acedSetCurrentView(&view, nullptr);
}

}  // namespace
