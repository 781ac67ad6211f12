// CValmoDrag: moving, rotating and scaling entities by dragging, driven by cursor samples and picks; whatever
// ends a drag, the entities are where the user left them and as visible as they were. The callbacks' matrices are
// checked against transforms worked out here.
#include <gtest/gtest.h>

#include <cmath>

#include <dbobjptr.h>

#include "DrawingTest.h"
#include "GeTolerance.h"
#include "GiRecorder.h"
#include "PiConstant.h"
#include "ValmoDrag.h"

namespace {

// Runs moves, rotations and scalings from scripted cursor samples and typed picks, then reopens
// the lines from the drawing and compares end points and visibility. Input is queued, so a test
// pushes its samples and picks before the call that uses them. The move jig is also driven
// directly, without a drag around it, and the matrix callbacks are called on bare points with no
// entities. Those callbacks take their base point from a static member, which has to be set first.
const AcGeTol kDragTol = GeTolerance(1e-9);

// Reaches the protected callbacks.
class DragCallbacks : public CValmoDrag {
 public:
  // The using-declarations below make the protected statics public, so tests can pass them here as
  // plain function pointers. The callback fills a row-by-column array, copied element by element
  // into a matrix that can be multiplied with points.
  static AcGeMatrix3d Matrix(int (*callback)(double*, double (*)[4]), AcGePoint3d point) {
    double at[3] = {point.x, point.y, point.z};
    double m[4][4];
    EXPECT_EQ(RTNORM, callback(at, m));
    AcGeMatrix3d out;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) out(r, c) = m[r][c];
    return out;
  }
  using CValmoDrag::DragMove;
  using CValmoDrag::DragRotate;
  using CValmoDrag::DragScale;
};

class Dragging : public CommandLineDrawingTest {
 protected:
  AcDbObjectId Line(AcGePoint3d from, AcGePoint3d to) {
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, db, AcDb::kForWrite);
    auto* line = new AcDbLine(from, to);
    AcDbObjectId id;
    space->appendAcDbEntity(id, line);
    // Appending leaves the new line open for write. Without this close, the drag and the checks
    // could not open it again.
    line->close();
    return id;
  }

  static void Ends(const AcDbObjectId& id, AcGePoint3d& start, AcGePoint3d& end, bool& visible) {
    AcDbObjectPointer<AcDbLine> line(id, AcDb::kForRead);
    ASSERT_EQ(Acad::eOk, line.openStatus());
    start = line->startPoint();
    end = line->endPoint();
    visible = line->visibility() == AcDb::kVisible;
  }

  // A failed open ends only Ends, not this method. The comparisons then run on the initial values,
  // with shown still false.
  static void ExpectLine(const AcDbObjectId& id, AcGePoint3d start, AcGePoint3d end, bool visible = true) {
    AcGePoint3d s, e;
    bool shown = false;
    Ends(id, s, e, shown);
    EXPECT_TRUE(s.isEqualTo(start, kDragTol)) << s.x << "," << s.y;
    EXPECT_TRUE(e.isEqualTo(end, kDragTol)) << e.x << "," << e.y;
    EXPECT_EQ(visible, shown);
  }

  static AcArray<AcDbObjectId> Ids(AcDbObjectId a, AcDbObjectId b) {
    AcArray<AcDbObjectId> ids;
    ids.append(a);
    ids.append(b);
    return ids;
  }
};

TEST_F(Dragging, MoveTakesTheEntitiesToThePickAndShowsThemAgain) {
  const AcDbObjectId a = Line({0, 0, 0}, {1, 0, 0}), b = Line({0, 1, 0}, {0, 2, 0});
  PfEditorPushSample(AcGePoint3d(3, 3, 0));
  PfEditorPushInput("5,2");
  AcGePoint3d final;
  // The displacement runs from the base point to the pick alone: (0,0) to (5,2) takes a's start to
  // (5,2). Were the sample (3,3) applied as well, it would land on (8,5).
  ASSERT_EQ(1, CValmoDrag::Move(final, Ids(a, b), "\n指定点：", AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(final.isEqualTo(AcGePoint3d(5, 2, 0)));
  ExpectLine(a, {5, 2, 0}, {6, 2, 0});
  ExpectLine(b, {5, 3, 0}, {5, 4, 0});
  // Picked at the base point: nothing moves.
  PfEditorPushInput("1,1");
  EXPECT_TRUE(CValmoDrag::Move(a, "\n指定点：", AcGePoint3d(1, 1, 0)).isEqualTo(AcGePoint3d(1, 1, 0)));
  ExpectLine(a, {5, 2, 0}, {6, 2, 0});
}

TEST_F(Dragging, EscapeDuringAMoveLeavesTheEntitiesExactlyAsTheyWere) {
  const AcDbObjectId shown = Line({0, 0, 0}, {1, 0, 0}), hidden = Line({0, 1, 0}, {0, 2, 0});
  {
    // The inner scope closes the entity before the move starts; still open for write, it could not
    // be opened by the drag.
    AcDbEntityPointer entity(hidden, AcDb::kForWrite);
    entity->setVisibility(AcDb::kInvisible);
  }
  PfEditorPushSample(AcGePoint3d(3, 3, 0));
  PfEditorPushCancel();
  // A start value that no input here produces, so a cancelled move that wrote to its output would
  // show.
  AcGePoint3d final(7, 7, 7);
  EXPECT_EQ(0, CValmoDrag::Move(final, Ids(shown, hidden), "\n指定点：", AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(final.isEqualTo(AcGePoint3d(7, 7, 7)));
  ExpectLine(shown, {0, 0, 0}, {1, 0, 0}, true);
  // A drag that simply made everything visible at its end would fail here.
  ExpectLine(hidden, {0, 1, 0}, {0, 2, 0}, false);
  PfEditorPushCancel();
  // This overload returns a point and no count, so a cancel comes back as the origin.
  EXPECT_TRUE(CValmoDrag::Move(Ids(shown, hidden), "", AcGePoint3d(0, 0, 0)).isEqualTo(AcGePoint3d::kOrigin));
  ExpectLine(shown, {0, 0, 0}, {1, 0, 0}, true);
}

TEST_F(Dragging, TheMoveJigDrawsCopiesAtTheCursorWhileTheEntitiesHide) {
  const AcDbObjectId a = Line({0, 0, 0}, {1, 0, 0});
  COneDragMove jig;
  jig.m_aryIds.append(a);
  jig.m_ptBase = AcGePoint3d(0, 0, 0);
  jig.m_ptCur = AcGePoint3d(10, 5, 0);
  {
    AcDbEntityPointer entity(a, AcDb::kForWrite);
    entity->setVisibility(AcDb::kInvisible);  // as the move leaves it during the drag
  }
  GiRecorder recorder;
  ASSERT_TRUE(jig.worldDraw(&recorder));
  // The source line is invisible, yet its copy must be drawn, shifted by cursor minus base: (1,0)
  // becomes (11,5).
  ASSERT_EQ(1u, recorder.primitives.size());
  const std::vector<AcGePoint3d>& points = recorder.primitives[0].points;
  ASSERT_EQ(2u, points.size());
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(10, 5, 0)));
  EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(11, 5, 0)));
  EXPECT_EQ(static_cast<AcDbEntity*>(&jig), jig.entity());
  ExpectLine(a, {0, 0, 0}, {1, 0, 0}, false);
}

TEST_F(Dragging, RotateAndScaleApplyThePickedTransformAndSayWhetherTheyDid) {
  const AcDbObjectId a = Line({1, 1, 0}, {3, 1, 0});
  // Straight above the base point: a quarter turn counter-clockwise about it.
  PfEditorPushSample(AcGePoint3d(2, 2, 0));
  PfEditorPushInput("1,5");
  AcGePoint3d final;
  // The end (3,1) lies (2,0) from the base; a quarter turn makes that (0,2), hence (1,3). The 45
  // degree sample at (2,2) must leave no trace.
  ASSERT_EQ(1, CValmoDrag::Rotate(final, a, "\n角度：", AcGePoint3d(1, 1, 0)));
  ExpectLine(a, {1, 1, 0}, {1, 3, 0});
  // Two units from the base point: twice as large about it.
  PfEditorPushInput("3,1");
  ASSERT_EQ(1, CValmoDrag::Scale(final, a, "\n比例：", AcGePoint3d(1, 1, 0)));
  // The scaling works on the line already turned: its offset (0,2) doubles to (0,4), giving (1,5).
  ExpectLine(a, {1, 1, 0}, {1, 5, 0});
  EXPECT_TRUE(final.isEqualTo(AcGePoint3d(3, 1, 0)));
  // Cancelled, or a scale of nothing: not applied, and said so.
  PfEditorPushCancel();
  EXPECT_EQ(0, CValmoDrag::Rotate(final, a, "", AcGePoint3d(0, 0, 0)));
  PfEditorPushInput("1,1");
  EXPECT_EQ(0, CValmoDrag::Scale(final, a, "", AcGePoint3d(1, 1, 0)));
  PfEditorPushCancel();
  EXPECT_TRUE(CValmoDrag::Scale(a, "", AcGePoint3d(1, 1, 0)).isEqualTo(AcGePoint3d::kOrigin));
  ExpectLine(a, {1, 1, 0}, {1, 5, 0});
  EXPECT_EQ(0, CValmoDrag::Rotate(final, AcArray<AcDbObjectId>(), "", AcGePoint3d(0, 0, 0)));
}

TEST_F(Dragging, RotateAndScalePassOverErasedAndNullIdsAndTransformTheOthers) {
  const struct {
    const char* what;
    // Rotate and Scale are overloaded; this pointer type selects the versions that take an array
    // and return an int.
    int (*drag)(AcGePoint3d&, AcArray<AcDbObjectId>, const char*, AcGePoint3d);
    const char* pick;
    AcGePoint3d end;  // where the line from (1,1) to (3,1) ends
  } cases[] = {
      {"rotate", CValmoDrag::Rotate, "1,5", {1, 3, 0}},
      {"scale", CValmoDrag::Scale, "3,1", {5, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId a = Line({1, 1, 0}, {3, 1, 0}), b = Line({1, 1, 0}, {3, 1, 0});
    const AcDbObjectId gone = Line({1, 1, 0}, {3, 1, 0});
    {
      AcDbEntityPointer entity(gone, AcDb::kForWrite);
      entity->erase();
    }
    // The null and erased ids stand between a and b, so a loop that stopped at the first bad id
    // would leave b untransformed.
    AcArray<AcDbObjectId> ids = Ids(a, AcDbObjectId::kNull);
    ids.append(gone);
    ids.append(b);
    PfEditorPushInput(c.pick);
    AcGePoint3d final;
    EXPECT_EQ(1, c.drag(final, ids, "", AcGePoint3d(1, 1, 0)));
    ExpectLine(a, {1, 1, 0}, c.end);
    ExpectLine(b, {1, 1, 0}, c.end);
  }
}

TEST_F(Dragging, TheLastSampledPointIsOneForEveryMoveJig) {
  // Each jig takes one sample.
  const struct {
    AcGePoint3d sample;
    AcEdJig::DragStatus status;
  } cases[] = {
      {{4.25, 7.5, 0}, AcEdJig::kNormal},
      {{4.25, 7.5, 0}, AcEdJig::kNoChange},  // another jig, the same point: no change
      {{5.25, 7.5, 0}, AcEdJig::kNormal},
      {{5.25, 7.5, 0}, AcEdJig::kNoChange},
  };
  for (const auto& c : cases) {
    // A fresh jig for each row means kNoChange can only come from state shared between jigs. The
    // rows depend on their order, and the first needs a last point other than (4.25,7.5), which no
    // other test here samples.
    COneDragMove jig;
    PfEditorPushSample(c.sample);
    EXPECT_EQ(c.status, jig.sampler()) << c.sample.x;
    // The point is expected in the jig even when the status is kNoChange.
    EXPECT_EQ(c.sample, jig.m_ptCur);
  }
}

TEST(DragCallbacksTest, MatricesMoveTurnAndScaleAboutTheBase) {
  // The callback signature has no room for a base point, so it is handed over through this static.
  CValmoDrag::m_ptBase = AcGePoint3d(2, 1, 0);
  const AcGePoint3d probe(3, 1, 0);  // a point one unit right of the base
  struct Case {
    const char* what;
    int (*callback)(double*, double (*)[4]);
    AcGePoint3d cursor, probeTo;
  } cases[] = {
      {"move", DragCallbacks::DragMove, {5, 5, 0}, {6, 5, 0}},
      {"rotate a quarter", DragCallbacks::DragRotate, {2, 4, 0}, {2, 2, 0}},
      {"rotate a half", DragCallbacks::DragRotate, {-1, 1, 0}, {1, 1, 0}},
      {"rotate three quarters", DragCallbacks::DragRotate, {2, -3, 0}, {2, 0, 0}},
      {"scale by 3", DragCallbacks::DragScale, {2, 4, 0}, {5, 1, 0}},
  };
  for (const Case& c : cases) {
    // Three quarters: the cursor (2,-3) is straight below the base, so the probe's offset (1,0)
    // turns to (0,-1), giving (2,0). Scale: the cursor is 3 from the base, so the offset becomes
    // (3,0), giving (5,1).
    const AcGePoint3d moved = DragCallbacks::Matrix(c.callback, c.cursor) * probe;
    EXPECT_TRUE(moved.isEqualTo(c.probeTo, kDragTol)) << c.what << ": " << moved.x << "," << moved.y;
    // Turning and scaling must keep the base fixed, while a move takes it to the cursor. This
    // catches a matrix built about the origin.
    EXPECT_TRUE((DragCallbacks::Matrix(c.callback, c.cursor) * AcGePoint3d(2, 1, 0))
                    .isEqualTo(c.callback == DragCallbacks::DragMove ? c.cursor : AcGePoint3d(2, 1, 0), kDragTol))
        << c.what;
  }
}

}  // namespace
