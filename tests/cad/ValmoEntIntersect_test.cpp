// Tests of intersections with segments, entities and block contents, curve splitting and the self-crossing
// tests, on a drawing written by ezdxf with crossing wires, a block scaled (2, 5, 1) and polylines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <geplane.h>
#include "EntityDrawingTest.h"
#include "ValmoEnt.h"

namespace {

// The points on the XY plane, sorted, as "(x,y,0)" texts.
std::string SortedPoints(AcArray<AcGePoint3d> points) {
  // The heights are dropped on the copy passed in, so the caller's points keep theirs and a
  // crossing found at another height still compares with the expected (x,y,0).
  for (int i = 0; i < points.length(); ++i) points[i].z = 0.0;
  // Two x values within 1e-9 count as equal and y decides, so (200,-5) comes before (200,5) even
  // when rounding leaves their x a hair apart.
  std::sort(points.begin(), points.end(), [](const AcGePoint3d& a, const AcGePoint3d& b) {
    return a.x < b.x - 1e-9 || (a.x < b.x + 1e-9 && a.y < b.y);
  });
  return EntityDrawingTest::PointsText(points);
}

class Intersections : public EntityDrawingTest {
 protected:
  void SetUp() override {
    EntityDrawingTest::SetUp();
    LoadFixture("intersect.dxf");
  }

  // The entity comes back open for read and the test must close it. A failed open is recorded by
  // EXPECT without stopping the test.
  AcDbEntity* Open(const char* layer) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(entity, IdOnLayer(layer), AcDb::kForRead)) << layer;
    return entity;
  }

  // Opening for write fails while a reader or writer still holds the object, so success here shows
  // that the function called before has closed what it opened.
  static bool IsClosedAgain(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return false;
    entity->close();
    return true;
  }
};

TEST_F(Intersections, SegmentsMeetEntities) {
  // met is the return value, 1 or 0, and not a count: the first circle case gives two points and
  // still returns 1.
  struct Case {
    AcGePoint3d from, to;
    const char* layer;
    int met;
    const char* points;
  };
  // The circle is centred on (0,50) with radius 5, so a segment at y = 50 meets it at x = -5 and
  // 5, and one at y = 60 passes 5 above its top.
  const Case cases[] = {
      {AcGePoint3d(-10, 50, 0), AcGePoint3d(10, 50, 0), "CIRCLE", 1, "(-5,50,0) (5,50,0)"},  // through the centre
      {AcGePoint3d(-10, 60, 0), AcGePoint3d(10, 60, 0), "CIRCLE", 0, ""},
      {AcGePoint3d(20, -5, 0), AcGePoint3d(20, 5, 0), "WIRE_A", 1, "(20,0,0)"},
      {AcGePoint3d(20, 1, 0), AcGePoint3d(20, 5, 0), "WIRE_A", 0, ""},  // the segment is not extended
  };
  for (const Case& c : cases) {
    AcArray<AcGePoint3d> points;
    EXPECT_EQ(c.met, CValmoEnt::getInterSectPt(c.from, c.to, IdOnLayer(c.layer), points)) << c.layer;
    EXPECT_EQ(c.points, SortedPoints(points)) << c.layer;
  }
  AcArray<AcGePoint3d> points;
  EXPECT_EQ(0, CValmoEnt::getInterSectPt(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcDbObjectId::kNull, points));
}

TEST_F(Intersections, BlockContentsMeetAsTheReferenceShowsThem) {
  struct Case {
    const char* reference;
    AcGePoint3d from, to;
    const char* points;
  };
  // At y = 3 an ellipse with half axes 2 and 5 is met at 200 +/- 2 * sqrt(1 - (3/5)^2) = 200 +/-
  // 1.6, hence 198.4 and 201.6. At x = 200 the middle point (200,0) comes from other contents of
  // the block.
  const Case cases[] = {
      // scaled (2, 5, 1): the circle shows as an ellipse 4 wide and 10 high
      {"REF_251", AcGePoint3d(200, -10, 0), AcGePoint3d(200, 10, 0), "(200,-5,0) (200,0,0) (200,5,0)"},
      {"REF_251", AcGePoint3d(190, 3, 0), AcGePoint3d(210, 3, 0), "(198.4,3,0) (201.6,3,0)"},
      {"REF_2", AcGePoint3d(300, -10, 0), AcGePoint3d(300, 10, 0), "(300,-2,0) (300,0,0) (300,2,0)"},
      {"REF_2", AcGePoint3d(310, -10, 0), AcGePoint3d(310, 10, 0), ""},
  };
  for (const Case& c : cases) {
    AcDbLine probe(c.from, c.to);
    AcDbEntity* reference = Open(c.reference);
    AcArray<AcGePoint3d> points;
    points.append(AcGePoint3d(1, 1, 1));  // emptied first
    const int found = CValmoEnt::RefIntersectWith(points, AcDbBlockReference::cast(reference), &probe, nullptr);
    AcArray<AcGePoint3d> viaCal;
    // The general function is given the reference as its second operand and must reach the same
    // points as the direct call. It reports no points as eNullExtents rather than as eOk with an
    // empty list.
    const Acad::ErrorStatus es = CValmoEnt::CalIntersection(viaCal, &probe, reference, AcDb::kOnBothOperands, nullptr);
    reference->close();
    EXPECT_EQ(c.points, SortedPoints(points)) << c.reference << " " << c.from.x;
    EXPECT_EQ(points.length(), found);
    EXPECT_EQ(found > 0 ? Acad::eOk : Acad::eNullExtents, es);
    EXPECT_EQ(c.points, SortedPoints(viaCal));
  }
}

TEST_F(Intersections, PairsThatCannotBeIntersectedAreRefused) {
  AcDbEntity* first = Open("REF_251");
  AcDbEntity* second = Open("REF_2");
  AcDbEntity* wire = Open("WIRE_A");
  AcDbEntity* crossing = Open("WIRE_B");
  AcArray<AcGePoint3d> points;
  // The stray point shows that a refused pair still empties the list.
  points.append(AcGePoint3d(1, 1, 1));
  EXPECT_EQ(Acad::eInvalidInput, CValmoEnt::CalIntersection(points, first, second, AcDb::kOnBothOperands, nullptr));
  EXPECT_EQ(0, points.length());
  EXPECT_EQ(Acad::eNullEntityPointer,
            CValmoEnt::CalIntersection(points, nullptr, wire, AcDb::kOnBothOperands, nullptr));
  EXPECT_EQ(Acad::eInvalidInput, CValmoEnt::CalIntersection(points, wire, wire, AcDb::kOnBothOperands, nullptr));
  EXPECT_EQ(Acad::eOk, CValmoEnt::CalIntersection(points, wire, crossing, AcDb::kOnBothOperands, nullptr));
  EXPECT_EQ("(50,0,0)", SortedPoints(points));
  AcGePlane ground(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
  EXPECT_EQ(Acad::eOk, CValmoEnt::CalIntersection(points, wire, crossing, AcDb::kOnBothOperands, &ground));
  EXPECT_EQ("(50,0,0)", SortedPoints(points));
  // A reference whose block cannot be read is an error, not a number of points.
  AcDbBlockReference orphan(AcGePoint3d(50, 0, 0), AcDbObjectId::kNull);
  // kInvalidBlock keeps an unreadable block apart from a count of 0, and CalIntersection turns it
  // into eInvalidInput. A null reference, below, is merely 0 points.
  EXPECT_EQ(CValmoEnt::kInvalidBlock, CValmoEnt::RefIntersectWith(points, &orphan, wire, nullptr));
  EXPECT_EQ(Acad::eInvalidInput, CValmoEnt::CalIntersection(points, wire, &orphan, AcDb::kOnBothOperands, nullptr));
  EXPECT_EQ(0, CValmoEnt::RefIntersectWith(points, nullptr, wire, nullptr));
  for (AcDbEntity* entity : {first, second, wire, crossing}) entity->close();
}

TEST_F(Intersections, CurvesSplitAtTheirInteriorVertices) {
  struct Case {
    const char* layer;
    int split;
    int pieces;
  };
  // An open curve cut at n interior vertices falls into n + 1 pieces, and n must be at least two:
  // 4 pieces stand for three interior vertices, 3 pieces for two.
  const Case cases[] = {
      {"WIRE_A", 0, 0},   // two vertices: nothing inside
      {"WIRE_B", 0, 0},   // a line
      {"L_SHAPE", 0, 0},  // one interior vertex is too few
      {"ZIGZAG", 1, 4},  {"POLY2D_CROSS", 1, 3}, {"POLY3D_SIMPLE", 1, 3}, {"CIRCLE", 0, 0},
  };
  for (const Case& c : cases) {
    AcDbEntity* entity = Open(c.layer);
    AcArray<void*> pieces;
    EXPECT_EQ(c.split, CValmoEnt::SplitCurve(AcDbCurve::cast(entity), pieces)) << c.layer;
    entity->close();
    EXPECT_EQ(c.pieces, pieces.length()) << c.layer;
    // The pieces are new entities outside the drawing and belong to the caller, so they are
    // deleted and not closed. The cast is needed because a void pointer gives delete no destructor
    // to run.
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);
  }
  AcArray<void*> pieces;
  EXPECT_EQ(0, CValmoEnt::SplitCurve(nullptr, pieces));
}

TEST_F(Intersections, SelfCrossingCurvesAreFoundAndTheDrawingIsLeftAlone) {
  struct Case {
    const char* layer;
    int crosses;  // JudgeIsSelfCross
    int probed;   // JudgeIsSelfCross2
  };
  const Case cases[] = {
      {"FIGURE_EIGHT", 1, 1},
      {"BOWTIE_2D", 1, 1},
      {"RECTANGLE", 0, 0},
      {"RING_BULGED", 0, 0},
      {"CIRCLE", 0, 0},
      {"L_SHAPE", 0, 0},
      {"Z_CROSS", 1, 1},
      {"LOOP_BACK", 1, 1},
      {"POLY2D_CROSS", 1, 1},
      {"ZIGZAG", 0, 0},
      {"SPIRAL_OUT", 0, 0},
      {"SHORT", 0, 0},
      {"POLY3D_SIMPLE", 0, 0},
      {"WIRE_B", 0, 0},
      {"CROSS_PAST", 1, 1},
      // The probe finds the end on the line of the stretch it touches: touching is no crossing for it.
      {"T_TOUCH", 1, 0},
  };
  const int entities = ModelSpaceCount();
  // The seed moves on with each object added and does not go back when one is erased, so it shows
  // temporary pieces that a count of the entities would miss.
  const AcDbHandle seed = db->handseed();
  for (const Case& c : cases) {
    const AcDbObjectId id = IdOnLayer(c.layer);
    EXPECT_EQ(c.crosses, CValmoEnt::JudgeIsSelfCross(id)) << c.layer;
    EXPECT_EQ(c.probed, CValmoEnt::JudgeIsSelfCross2(id)) << c.layer;
    EXPECT_TRUE(IsClosedAgain(id)) << c.layer;
  }
  EXPECT_EQ(entities, ModelSpaceCount());
  EXPECT_EQ(seed, db->handseed());  // not even an erased piece was added
  EXPECT_EQ(0, CValmoEnt::JudgeIsSelfCross(AcDbObjectId::kNull));
  EXPECT_EQ(0, CValmoEnt::JudgeIsSelfCross2(AcDbObjectId::kNull));
}

// The neighbours met by an entity, on a drawing of crossing wires, a block scaled (2, 5, 1) and a ring with a
// chord from its lowest point.
class Neighbours : public Intersections {
 protected:
  // Calls the grandparent directly: going through Intersections::SetUp would load intersect.dxf as
  // well, and its wires would mix with these.
  void SetUp() override {
    EntityDrawingTest::SetUp();
    LoadFixture("crossings.dxf");
  }

  // The layers of the ids, blank-separated.
  std::string Layers(const AcArray<AcDbObjectId>& ids) {
    std::string text;
    for (int i = 0; i < ids.length(); ++i) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk) return "unopened";
      char* layer = entity->layer();
      text += (i ? " " : "") + std::string(layer);
      acutDelString(layer);
      entity->close();
    }
    return text;
  }
};

TEST_F(Neighbours, PointsComeInOrderAlongTheEntityWithTheIdsMet) {
  // met names one layer for each point, while distinct names each entity once, in the order first
  // met.
  struct Case {
    const char* layer;
    const char* points;
    const char* met;
    const char* distinct;
  };
  // The reference at x = 85 shows its circle 4 wide, so at y = 0 it is entered at 83 and left at
  // 87, with 85 between them from the block's other contents. At y = 3 the half width is 2 * 0.8 =
  // 1.6, giving 83.4 and 86.6.
  const Case cases[] = {
      {"WIRE_MAIN", "(30,0,0) (45,0,0) (55,0,0) (70,0,0) (83,0,0) (85,0,0) (87,0,0)",
       "CROSS_PLINE CROSS_CIRCLE CROSS_CIRCLE CROSS_LINE DEV_251 DEV_251 DEV_251",
       "CROSS_PLINE CROSS_CIRCLE CROSS_LINE DEV_251"},
      // The block's circle shows as an ellipse 4 wide and 10 high: it reaches y = 3.
      {"WIRE_HIGH", "(70,3,0) (83.4,3,0) (85,3,0) (86.6,3,0)", "CROSS_LINE DEV_251 DEV_251 DEV_251",
       "CROSS_LINE DEV_251"},
      // The chord lies within the ring's extents, touching their lowest side.
      {"RING", "(50,45,0)", "CHORD", "CHORD"},
      {"CHORD", "(50,45,0)", "RING", "RING"},
      {"FAR", "", "", ""},
  };
  for (const Case& c : cases) {
    const AcDbObjectId id = IdOnLayer(c.layer);
    AcArray<AcGePoint3d> points;
    AcArray<AcDbObjectId> ids;
    points.append(AcGePoint3d(1, 1, 1));  // both lists are emptied first
    ids.append(id);
    EXPECT_EQ(int(std::count(c.points, c.points + std::strlen(c.points), '(')),
              CValmoEnt::GetEntsInterset(points, ids, id))
        << c.layer;
    // SortedPoints is not used here: the order along the entity is itself under test, so only the
    // heights are levelled.
    for (int i = 0; i < points.length(); ++i) points[i].z = 0.0;
    EXPECT_EQ(c.points, PointsText(points)) << c.layer;
    EXPECT_EQ(c.met, Layers(ids)) << c.layer;
    EXPECT_TRUE(IsClosedAgain(id)) << c.layer;
    AcArray<AcGePoint3d> again;
    AcArray<AcDbObjectId> againIds;
    // The ids just met serve as the candidates. They hold repeats, such as DEV_251 three times for
    // WIRE_MAIN, and the points must not multiply with them.
    CValmoEnt::GetEntsIntersetByPolyline(again, againIds, id, &ids);
    EXPECT_EQ(c.points, PointsText(again)) << c.layer;
    AcArray<AcDbObjectId> distinct;
    EXPECT_EQ(distinct.length(), CValmoEnt::GetEntsInterset(distinct, id));
    EXPECT_EQ(c.distinct, Layers(distinct)) << c.layer;
  }
  AcArray<AcGePoint3d> points;
  AcArray<AcDbObjectId> ids;
  EXPECT_EQ(0, CValmoEnt::GetEntsInterset(points, ids, AcDbObjectId::kNull));
  EXPECT_EQ(0, CValmoEnt::GetEntsInterset(ids, AcDbObjectId::kNull));
}

}  // namespace
