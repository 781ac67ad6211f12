// Wire-crossing arcs: which wire hops, hops inserted centred on the crossing and removed exactly, crossings of a
// drawing found and hopped, the crossing list and the pieces of the cutting pass, checked against geometry worked
// out here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <dbobjptr.h>
#include <dbpl.h>

#include "CrossingArcs.h"
#include "DrawingTest.h"
#include "GeTolerance.h"

namespace {

// Hop vertices are computed by stepping from the crossing along the wire, so they are compared
// within 1e-9 and not bit for bit.
const AcGeTol kHopTol = GeTolerance(1e-9);

// Lets a test write a point list in braces where the tested functions want an AcGePoint2dArray.
AcGePoint2dArray Points(std::vector<AcGePoint2d> points) {
  AcGePoint2dArray out;
  for (const AcGePoint2d& p : points) out.append(p);
  return out;
}

// Draws test wires into the model space of the fixture's database and reads their vertices back.
// Wire builds a polyline and hands it to Add, the tests pass the returned ids or opened wires to
// the crossing functions, and Vertices shows what became of them.
class CrossingArcs : public DrawingTest {
 protected:
  // The crossing list and the array of cut wires are globals that outlive a fixture, so what one
  // test collects has to go before the next one starts.
  void TearDown() override {
    FreeCrossNodes(g_crossNodes);
    g_crossCutWires.setLogicalLength(0);
    DrawingTest::TearDown();
  }

  // Draws an open wire of straight segments with one constant width. Passing numVerts() as the
  // index appends, so the wire keeps the order of the given points, which the tests on hop order
  // depend on.
  AcDbObjectId Wire(std::vector<AcGePoint2d> points, double width = 0.0) {
    auto* wire = new AcDbPolyline;
    for (const AcGePoint2d& p : points) wire->addVertexAt(wire->numVerts(), p, 0.0, width, width);
    return Add(wire);
  }

  // Once appended, the entity belongs to the database, so it is closed here and not deleted. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  AcDbObjectId Add(AcDbEntity* entity) {
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, db, AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    entity->close();
    return id;
  }

  struct Vertex {
    AcGePoint2d point;
    double bulge;
  };
  // Opens the wire itself, for read. The tests therefore let go of a wire they handed to
  // InsertCrossingArc or RemoveCrossingArc before they call this.
  static std::vector<Vertex> Vertices(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
    std::vector<Vertex> out;
    for (unsigned i = 0; i < wire->numVerts(); ++i) {
      Vertex v;
      wire->getPointAt(i, v.point);
      wire->getBulgeAt(i, v.bulge);
      out.push_back(v);
    }
    return out;
  }

  // The middle of the arc from p to q of the bulge: on the chord's right for a positive bulge, its sagitta being
  // bulge times half the chord.
  static AcGePoint2d ArcMiddle(AcGePoint2d p, AcGePoint2d q, double bulge) {
    const AcGeVector2d chord = q - p;
    const AcGeVector2d right(chord.y, -chord.x);
    // From (4, 0) to (6, 0) with bulge -b the chord is (2, 0) and its right is (0, -1). The half
    // chord is 1, so the middle is (5, 0) + (0, -1) * -b = (5, b), above the wire.
    return p + chord / 2 + right.normal() * (bulge * chord.length() / 2);
  }
};

TEST_F(CrossingArcs, TheSteeperWireHopsUnlessBothAreSteep) {
  struct Case {
    const char* what;
    AcGePoint2d a0, a1, b0, b1;
    // Counts from 1: 1 is the first wire passed, 2 the second.
    int chosen;
  } cases[] = {
      {"horizontal first, vertical second", {0, 5}, {10, 5}, {5, 0}, {5, 10}, 2},
      {"vertical first, horizontal second", {5, 0}, {5, 10}, {0, 5}, {10, 5}, 1},
      {"horizontal drawn leftwards", {10, 5}, {0, 5}, {5, 0}, {5, 10}, 2},
      {"both steep, first less steep",
       {5 - 5 * std::cos(1.2), 5 - 5 * std::sin(1.2)},
       {5 + 5 * std::cos(1.2), 5 + 5 * std::sin(1.2)},
       {5 - 5 * std::cos(1.4), 5 - 5 * std::sin(1.4)},
       {5 + 5 * std::cos(1.4), 5 + 5 * std::sin(1.4)},
       1},
  };
  for (const Case& c : cases) {
    // Different widths show that widths[0] belongs to the first wire and widths[1] to the second,
    // whichever of them is chosen to hop. The last case runs both wires through (5, 5) at 1.2 and
    // 1.4 radians, about 69 and 80 degrees.
    const AcDbObjectId a = Wire({c.a0, c.a1}, 0.5), b = Wire({c.b0, c.b1}, 0.25);
    AcDbObjectPointer<AcDbPolyline> first(a, AcDb::kForRead), second(b, AcDb::kForRead);
    AcGePoint2dArray out;
    double widths[2] = {0, 0};
    EXPECT_EQ(c.chosen, ChooseCrossingWire(first, second, AcGePoint2d(5, 5), out, widths, 2)) << c.what;
    // Both segments come back in the order the wires were passed, two points each, and each in its
    // own drawing direction. InsertCrossingArc takes its points in this same layout.
    ASSERT_EQ(4, out.length());
    EXPECT_TRUE(out[0] == c.a0 && out[1] == c.a1 && out[2] == c.b0 && out[3] == c.b1) << c.what;
    EXPECT_EQ(0.5, widths[0]);
    EXPECT_EQ(0.25, widths[1]);
    // The two failures have their own codes: -1 when the last argument is 1 although two widths
    // are to be returned, -2 when the point lies on neither wire.
    EXPECT_EQ(-1, ChooseCrossingWire(first, second, AcGePoint2d(5, 5), out, widths, 1));
    EXPECT_EQ(-2, ChooseCrossingWire(first, second, AcGePoint2d(50, 50), out, widths, 2));
  }
}

TEST_F(CrossingArcs, TheCrossedSegmentIsTheOneThePointLiesOnInTheWiresOrder) {
  auto* square = new AcDbPolyline;
  for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10), AcGePoint2d(0, 10)})
    square->addVertexAt(square->numVerts(), p, 0.0, 0.5, 0.5);
  // Closing adds a fourth segment without a fourth side being drawn: the four vertices now carry
  // segments 0 to 3, and segment 3 runs from (0, 10) to (0, 0).
  square->setClosed(true);
  const AcDbObjectId id = Add(square);
  AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
  struct Case {
    AcGePoint2d point;
    int segment;
    AcGePoint2d from, to;
  } cases[] = {
      {{5, 0}, 0, {0, 0}, {10, 0}},
      {{10, 5}, 1, {10, 0}, {10, 10}},
      {{0, 5}, 3, {0, 10}, {0, 0}},   // the closing segment runs back to the first vertex
      {{10, 0}, 0, {0, 0}, {10, 0}},  // a vertex lies on the segments on both sides: the first counts
  };
  for (const Case& c : cases) {
    // A segment has the index of the vertex it starts from, so the point (10, 5) on the side from
    // vertex 1 to vertex 2 gives 1.
    EXPECT_EQ(c.segment, FindSegmentAt(wire, c.point));
    AcGePoint2dArray out;
    double width = 0;
    // Success is 0 here, while FindSegmentAt gives 0 for the first segment; both report a miss as
    // -1.
    ASSERT_EQ(0, GetSegmentPoints(wire, c.point, out, width));
    ASSERT_EQ(2, out.length());
    EXPECT_TRUE(out[0] == c.from && out[1] == c.to) << c.point.x << "," << c.point.y;
    EXPECT_EQ(0.5, width);
  }
  AcGePoint2dArray out;
  double width = 0;
  // The centre lies inside the square but on none of its sides. Being enclosed does not count, and
  // the output array stays empty.
  EXPECT_EQ(-1, FindSegmentAt(wire, AcGePoint2d(5, 5)));
  EXPECT_EQ(-1, GetSegmentPoints(wire, AcGePoint2d(5, 5), out, width));
  EXPECT_EQ(0, out.length());
}

TEST(CrossingHelpers, DirectionsOffsetsAndNeighbours) {
  AcGeVector2d d;
  ASSERT_EQ(CROSSARC_DONE, GetUnitDirection(Points({{0, 0}, {3, 4}}), d, CROSSARC_UNIT_LENGTH));
  // The direction runs from the second point back to the first: (0 - 3, 0 - 4) over the length 5
  // is (-0.6, -0.8).
  EXPECT_TRUE(d.isEqualTo(AcGeVector2d(-0.6, -0.8)));
  // The last argument is the length of the result, so 10 gives ten times the unit direction. A
  // length of 0 is refused below.
  ASSERT_EQ(CROSSARC_DONE, GetUnitDirection(Points({{0, 0}, {3, 4}}), d, 10));
  EXPECT_TRUE(d.isEqualTo(AcGeVector2d(-6, -8)));
  AcGePoint2dArray one, same;
  one.append(AcGePoint2d(0, 0));
  same.append(AcGePoint2d(1, 1));
  // Two points 1e-8 apart count as one point and give no direction.
  same.append(AcGePoint2d(1, 1 + 1e-8));
  EXPECT_EQ(CROSSARC_FAILED, GetUnitDirection(one, d, 1));
  EXPECT_EQ(CROSSARC_FAILED, GetUnitDirection(same, d, 1));
  EXPECT_EQ(CROSSARC_FAILED, GetUnitDirection(Points({{0, 0}, {3, 4}}), d, 0));

  AcGePoint2d out;
  const double plain[2] = {0, 0}, wide[2] = {0, 0.5};
  // With both widths 0 the point moves by 1 along the direction, from x = 2 to 3. With 0.5 as the
  // second width it moves by 2.5, from y = 2 to 4.5.
  OffsetAlong(AcGeVector2d(1, 0), AcGePoint2d(2, 2), out, plain);
  EXPECT_TRUE(out.isEqualTo(AcGePoint2d(3, 2)));
  OffsetAlong(AcGeVector2d(0, 1), AcGePoint2d(2, 2), out, wide);
  EXPECT_TRUE(out.isEqualTo(AcGePoint2d(2, 4.5)));

  AcGeDoubleArray sorted;
  for (double v : {0.5, 1.5, 2.5}) sorted.append(v);
  double before = 0, after = 0;
  // The value has to be in the ascending list itself. At either end the missing neighbour is
  // reported by a marker constant, and the answer is still 1.
  ASSERT_EQ(1, FindNeighbours(sorted, 0.5, before, after));
  EXPECT_EQ(CROSSARC_NONE_BEFORE, before);
  EXPECT_EQ(1.5, after);
  ASSERT_EQ(1, FindNeighbours(sorted, 2.5, before, after));
  EXPECT_EQ(1.5, before);
  EXPECT_EQ(CROSSARC_NONE_AFTER, after);
  // 1.0 lies between two entries but is none of them, so the answer is 0, as it is for an empty
  // list.
  EXPECT_EQ(0, FindNeighbours(sorted, 1.0, before, after));
  EXPECT_EQ(0, FindNeighbours(AcGeDoubleArray(), 1.0, before, after));
}

// The sign of the bulge turns with the drawing direction so that the hop stays on the same side:
// upwards on a horizontal wire and towards larger x on a vertical one. Rightwards needs a negative
// bulge for this, leftwards a positive one.
TEST_F(CrossingArcs, AHopIsCentredOnTheCrossingInTheWiresOrder) {
  struct Case {
    const char* what;
    AcGePoint2d from, to, crossing;
    AcGePoint2d first, second;  // the hop's vertices in the wire's order
    double bulge;
  } cases[] = {
      {"rightwards", {0, 0}, {10, 0}, {4, 0}, {2, 0}, {6, 0}, -CROSSARC_BULGE},
      {"leftwards", {10, 0}, {0, 0}, {4, 0}, {6, 0}, {2, 0}, CROSSARC_BULGE},
      {"upwards", {0, 0}, {0, 10}, {0, 5}, {0, 3}, {0, 7}, CROSSARC_BULGE},
      {"downwards", {0, 10}, {0, 0}, {0, 5}, {0, 7}, {0, 3}, -CROSSARC_BULGE},
  };
  for (const Case& c : cases) {
    const AcDbObjectId id = Wire({c.from, c.to});
    {
      AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
      // The index 0 picks the first pair of points, so the pair (0, 0), (1, 1) is mere filling.
      // The last argument is half the hop's chord: a crossing at x = 4 with 2.0 puts the vertices
      // at 2 and 6.
      ASSERT_EQ(CROSSARC_DONE, InsertCrossingArc(wire, Points({c.from, c.to, {0, 0}, {1, 1}}), c.crossing, 0, 2.0))
          << c.what;
    }
    const std::vector<Vertex> v = Vertices(id);
    ASSERT_EQ(4u, v.size()) << c.what;
    EXPECT_TRUE(v[1].point.isEqualTo(c.first, kHopTol)) << c.what;
    EXPECT_TRUE(v[2].point.isEqualTo(c.second, kHopTol)) << c.what;
    EXPECT_EQ(c.bulge, v[1].bulge) << c.what;
    // The bulge belongs to the segment that starts at a vertex. The hop's second vertex needs 0,
    // or the rest of the wire would be an arc too.
    EXPECT_EQ(0.0, v[2].bulge);
    // The arc's middle lies on the line through the crossing square to the wire: the hop is centred.
    AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
    AcGePoint3d middle;
    // A polyline's parameter counts its segments, so 1.5 is halfway along segment 1, the hop.
    wire->getPointAtParam(1.5, middle);
    const AcGePoint2d expected = ArcMiddle(c.first, c.second, c.bulge);
    EXPECT_TRUE(AcGePoint2d(middle.x, middle.y).isEqualTo(expected, GeTolerance(1e-7))) << c.what;
    EXPECT_NEAR(0.0, (expected - c.crossing).dotProduct(c.to - c.from), 1e-9) << c.what;
    // The height of an arc is its bulge times half its chord, and half the chord is 2.0 here.
    EXPECT_NEAR(2.0 * CROSSARC_BULGE, expected.distanceTo(c.crossing), 1e-9) << c.what;
  }
}

TEST_F(CrossingArcs, TheSecondWireHopsAlongItsOwnSegment) {
  const AcDbObjectId id = Wire({{5, 0}, {5, 10}});
  AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
  // Index 1 picks the second pair, (5, 0) to (5, 10). It counts from 0, unlike the answer of
  // ChooseCrossingWire. The crossing at y = 5 with half chord 1.0 gives vertices at y = 4 and 6.
  ASSERT_EQ(CROSSARC_DONE, InsertCrossingArc(wire, Points({{0, 5}, {10, 5}, {5, 0}, {5, 10}}), {5, 5}, 1, 1.0));
  wire.close();
  const std::vector<Vertex> v = Vertices(id);
  ASSERT_EQ(4u, v.size());
  EXPECT_TRUE(v[1].point.isEqualTo(AcGePoint2d(5, 4), kHopTol));
  EXPECT_TRUE(v[2].point.isEqualTo(AcGePoint2d(5, 6), kHopTol));
}

TEST_F(CrossingArcs, AHopThatWouldNotFitItsSegmentIsRefused) {
  const AcDbObjectId id = Wire({{0, 0}, {3, 0}, {10, 0}});
  AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
  // The crossing is 1 away from the segment's start at x = 3, but half the chord is 2.0: the first
  // vertex would land at x = 2, on the segment before. The wire must keep its three vertices.
  EXPECT_EQ(CROSSARC_FAILED, InsertCrossingArc(wire, Points({{3, 0}, {10, 0}, {0, 0}, {1, 1}}), {4, 0}, 0, 2.0));
  EXPECT_EQ(CROSSARC_FAILED, InsertCrossingArc(wire, Points({{3, 0}, {10, 0}}), {4, 0}, 0, 2.0));
  EXPECT_EQ(3u, wire->numVerts());
}

TEST_F(CrossingArcs, RemovingAHopTakesExactlyItsTwoVertices) {
  const AcDbObjectId id = Wire({{0, 0}, {10, 0}, {10, 10}});
  const AcDbObjectId plainId = Wire({{0, 20}, {10, 20}});
  const std::vector<Vertex> before = Vertices(id);
  AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
  ASSERT_EQ(CROSSARC_DONE, InsertCrossingArc(wire, Points({{0, 0}, {10, 0}, {0, 0}, {1, 1}}), {5, 0}, 0, 1.0));
  // The first hop has already shifted the vertex indices. The second segment is still found
  // because it is named by its end points, not by an index. Two hops of two vertices each take the
  // wire from 3 to 7.
  ASSERT_EQ(CROSSARC_DONE, InsertCrossingArc(wire, Points({{10, 0}, {10, 10}, {0, 0}, {1, 1}}), {10, 5}, 0, 1.0));
  ASSERT_EQ(7u, wire->numVerts());
  // Points on real segments are not on a hop: nothing goes.
  EXPECT_EQ(CROSSARC_FAILED, RemoveCrossingArc(wire, AcGePoint2d(1, 0)));
  EXPECT_EQ(CROSSARC_FAILED, RemoveCrossingArc(wire, AcGePoint2d(10, 2)));
  EXPECT_EQ(7u, wire->numVerts());
  // A hop is picked by a point on its arc, not by the crossing, which lies on the chord. This one
  // is above the wire at x = 5, the next to the right of the wire at y = 5.
  const AcGePoint2d onFirstHop = ArcMiddle({4, 0}, {6, 0}, -CROSSARC_BULGE);
  EXPECT_EQ(Acad::eOk, RemoveCrossingArc(wire, onFirstHop));
  const AcGePoint2d onSecondHop = ArcMiddle({10, 4}, {10, 6}, CROSSARC_BULGE);
  // The second hop is still recognised after the first one has gone, so removing one leaves the
  // record of the other usable.
  EXPECT_EQ(Acad::eOk, RemoveCrossingArc(wire, onSecondHop));
  wire.close();
  const std::vector<Vertex> after = Vertices(id);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(before[i].point.isEqualTo(after[i].point));
    EXPECT_EQ(before[i].bulge, after[i].bulge);
  }
  // The record of hops kept in the wire's extended data goes with the last hop.
  EXPECT_EQ("", XDataText(id, CROSSARC_HOPS_APP));
  AcDbObjectPointer<AcDbPolyline> plain(plainId, AcDb::kForRead);
  // A wire without hops has nothing to remove, which counts as success: 0 is the value of
  // Acad::eOk. A miss on a wire that has hops gives CROSSARC_FAILED instead, as above.
  EXPECT_EQ(0, RemoveCrossingArc(plain, AcGePoint2d(5, 20)));
  EXPECT_EQ(2u, plain->numVerts());
}

TEST_F(CrossingArcs, CrossingsOfADrawingAreHoppedOnceEachAndLinkedEndsAreLeftAlone) {
  const AcDbObjectId across = Wire({{0, 5}, {10, 5}});
  const AcDbObjectId up = Wire({{5, 0}, {5, 10}});
  const AcDbObjectId linked = Wire({{10, 5}, {10, 20}});  // meets the first at its end
  const AcDbObjectId apart = Wire({{50, 50}, {60, 60}});
  // The answer counts the hops made. The first two wires cross at (5, 5), the third merely touches
  // the end of the first at (10, 5), and the last meets none.
  EXPECT_EQ(1, HopWireCrossings(1.0));
  EXPECT_EQ(2u, Vertices(across).size());
  const std::vector<Vertex> hopped = Vertices(up);
  ASSERT_EQ(4u, hopped.size());
  EXPECT_TRUE(hopped[1].point.isEqualTo(AcGePoint2d(5, 4), kHopTol));
  EXPECT_TRUE(hopped[2].point.isEqualTo(AcGePoint2d(5, 6), kHopTol));
  EXPECT_EQ(CROSSARC_BULGE, hopped[1].bulge);  // bulges to the right, off the horizontal wire
  EXPECT_EQ(2u, Vertices(linked).size());
  EXPECT_EQ(2u, Vertices(apart).size());
  // The record holds a 16-bit number (group 1070) and two positions (group 1011) under the
  // application's name.
  EXPECT_EQ("1001:DrawArcNum 1070:1 1011 1011", XDataText(up, CROSSARC_HOPS_APP));
  // The hop's arc meets the horizontal wire, but a crossing already hopped is not hopped again.
  EXPECT_EQ(0, HopWireCrossings(1.0));
}

TEST_F(CrossingArcs, ThreeWiresThroughOnePointGetOneHopThere) {
  const AcDbObjectId across = Wire({{0, 5}, {10, 5}});
  const AcDbObjectId up = Wire({{5, 0}, {5, 10}});
  const AcDbObjectId slant = Wire({{0, 0}, {10, 10}});
  // Three wires through (5, 5) make three pairs, yet one hop is expected, not one for each pair.
  EXPECT_EQ(1, HopWireCrossings(1.0));
  size_t hopped = 0;
  // A hop adds two vertices to a wire that had two, so four vertices mark a hopped wire. The test
  // leaves open which of the three it is.
  for (const AcDbObjectId& id : {across, up, slant}) hopped += Vertices(id).size() == 4 ? 1 : 0;
  EXPECT_EQ(1u, hopped) << "one wire hops over both others";
  // The two others still meet at the point and the hop's arc meets both: nothing more to hop.
  EXPECT_EQ(0, HopWireCrossings(1.0));
}

TEST_F(CrossingArcs, TheCutPassOverANodeAnswersAsItsHeaderSays) {
  Wire({{0, 2}, {10, 2}});
  Wire({{3, 0}, {3, 10}});
  // The answer counts crossings, not wires: these two wires cross once and give 1.
  ASSERT_EQ(1, CollectCrossNodes(g_crossNodes));
  CrossNode* node = g_crossNodes->next;
  ASSERT_NE(nullptr, node);
  EXPECT_EQ(-1, ProcessCrossNode(node)) << "a node with crossings";
  // Names a wire that can be opened, so the lack of crossings alone decides the answer.
  CrossNode empty;
  empty.entId = node->entId;
  EXPECT_EQ(0, ProcessCrossNode(&empty)) << "a node without crossings";
  // Its id is null but it has a crossing, so the -1 comes from the wire and not from an empty
  // list.
  CrossNode gone;
  gone.crossPoints.append(AcGePoint3d(3, 2, 0));
  EXPECT_EQ(-1, ProcessCrossNode(&gone)) << "a wire that cannot be opened";
}

TEST_F(CrossingArcs, TheCrossingListHoldsEachWiresOwnSegmentsAndTheCutPassMeasuresThePieces) {
  // Two horizontal and two vertical wires make a grid of four crossings, two on each wire.
  const AcDbObjectId low = Wire({{0, 2}, {10, 2}}), high = Wire({{0, 8}, {10, 8}});
  const AcDbObjectId left = Wire({{3, 0}, {3, 10}}, 0.5), right = Wire({{7, 0}, {7, 10}});
  EXPECT_EQ(4, CollectCrossNodes(g_crossNodes));
  ASSERT_NE(nullptr, g_crossNodes);
  // The list starts with a head that stands for no wire; the wires begin at its next node.
  EXPECT_TRUE(g_crossNodes->entId.isNull());
  int wires = 0;
  for (CrossNode* node = g_crossNodes->next; node != nullptr; node = node->next, ++wires) {
    ASSERT_EQ(2, node->crossPoints.length());
    // Each crossing of a node brings two segment points and two values, hence 2, 4 and 4.
    ASSERT_EQ(4, node->segPoints.length());
    ASSERT_EQ(4, node->values.length());
    const std::vector<Vertex> own = Vertices(node->entId);
    EXPECT_TRUE(node->segPoints[0] == own[0].point && node->segPoints[1] == own[1].point);
  }
  EXPECT_EQ(4, wires);

  // The low wire cut 1 each way around x = 3, up to the gap around x = 7.
  AcDbObjectPointer<AcDbPolyline> wire(low, AcDb::kForRead);
  AcGePoint3dArray crossings;
  // Given out of order on purpose: the neighbouring crossings have to be found whatever the order
  // of the list.
  crossings.append(AcGePoint3d(7, 2, 0));
  crossings.append(AcGePoint3d(3, 2, 0));
  const double pair[2] = {0.0, 0.0};
  AcDbPolyline *before = nullptr, *after = nullptr;
  // The crossing at x = 3 is cut from 2 to 4. The piece before it runs from the wire's start, 0 to
  // 2. The piece after it stops 1 short of the next crossing at x = 7, so it runs from 4 to 6.
  ASSERT_EQ(1, SplitAtCrossing(wire, {3, 2}, crossings, {2, 2}, {4, 2}, AcGeVector2d(-1, 0), pair, before, after));
  // The pieces are new polylines that belong to the caller and are in no database, so they are
  // deleted here.
  std::unique_ptr<AcDbPolyline> first(before), second(after);
  AcGePoint2d p;
  ASSERT_EQ(2u, first->numVerts());
  first->getPointAt(0, p);
  EXPECT_TRUE(p.isEqualTo(AcGePoint2d(0, 2)));
  first->getPointAt(1, p);
  EXPECT_TRUE(p.isEqualTo(AcGePoint2d(2, 2)));
  ASSERT_EQ(2u, second->numVerts());
  second->getPointAt(0, p);
  EXPECT_TRUE(p.isEqualTo(AcGePoint2d(4, 2)));
  second->getPointAt(1, p);
  EXPECT_TRUE(p.isEqualTo(AcGePoint2d(6, 2)));
  wire.close();

  // The pass is judged by what it leaves in g_crossCutWires, which TearDown empties again.
  DrawCrossingArcs(1);
  EXPECT_EQ(4, g_crossCutWires.length());
  EXPECT_TRUE(IsRegistered(db, CROSSARC_CUT_APP));
  EXPECT_EQ(2u, Vertices(low).size());  // the pass leaves the drawing as it was
  EXPECT_EQ(2u, Vertices(high).size());
  (void)left;
  (void)right;
}

}  // namespace
