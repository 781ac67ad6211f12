// Selection sets: modes answered from the spatial index, filters with wildcards and logic, set functions,
// pickfirst, wildcard matching.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "TempDir.h"
#include "acedads.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbents.h"
#include "dbidar.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "pfeditorinput.h"
#include "pfselection.h"

namespace {

// Fixture whose drawing holds four entities at known places: a short line, a line leaving the
// usual window, a circle on its own layer and a diagonal. A test changes that drawing or queues
// editor input, then asks select() for the ids found, which come back as a set, so the order of a
// selection does not matter. Tests of the index ask once before a change and again after it, so an
// answer kept from the first call shows up as a wrong set.
class SelectionTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    addLayer("WIRE");
    // Most windows here reach from 0 to 10: this line lies wholly within them, while the next runs
    // from x = 5 to 15 and leaves at x = 10.
    inside = add(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
    crossing = add(new AcDbLine(AcGePoint3d(5, 0, 0), AcGePoint3d(15, 0, 0)));
    auto* circle = new AcDbCircle(AcGePoint3d(100, 100, 0), AcGeVector3d::kZAxis, 5);
    circle->setDatabaseDefaults(db);
    // Must follow setDatabaseDefaults, which gives the entity the drawing's current layer and
    // would undo this one.
    circle->setLayer("WIRE");
    far = add(circle);
    // A diagonal line whose extents overlap the window but whose geometry does not.
    diagonal = add(new AcDbLine(AcGePoint3d(8, 30, 0), AcGePoint3d(30, 8, 0)));
  }
  // The ids of a selection, freeing the set; empty when acedSSGet did not answer RTNORM.
  std::set<AcDbObjectId> select(const char* mode, const void* p1, const void* p2, const resbuf* filter = nullptr,
                                int* status = nullptr) {
    ads_name ss;
    const int rc = acedSSGet(mode, p1, p2, filter, ss);
    // Written before the early return, so a caller can tell an empty answer (RTERROR) from a
    // refused filter (RTREJ) or a cancel (RTCAN).
    if (status != nullptr) *status = rc;
    // No set was handed out in this case, so there is nothing to free.
    if (rc != RTNORM) return {};
    std::set<AcDbObjectId> ids;
    Adesk::Int32 length = 0;
    EXPECT_EQ(RTNORM, acedSSLength(ss, &length));
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name ent;
      AcDbObjectId id;
      // The name is turned into an object id, because the tests know their entities by the ids
      // that add() returned.
      EXPECT_EQ(RTNORM, acedSSName(ss, i, ent));
      acdbGetObjectId(id, ent);
      ids.insert(id);
    }
    // Freed on the one path that obtained a set, so repeated calls in a test do not pile up open
    // sets.
    EXPECT_EQ(RTNORM, acedSSFree(ss));
    return ids;
  }

  // Ids rather than pointers, so that a test can open an entity for write, move or erase it and
  // still compare.
  AcDbObjectId inside, crossing, far, diagonal;
};

TEST_F(SelectionTest, WindowTakesWhatLiesWithinAndCrossingWhatTouches) {
  // The lower edge is at -1 rather than 0, which keeps the line at y = 0 off the window's border.
  const ads_point a = {10, 10, 0}, b = {0, -1, 0};  // corners in either order
  EXPECT_EQ((std::set<AcDbObjectId>{inside}), select("W", a, b));
  // The diagonal runs along x + y = 38, while the window's nearest corner (10, 10) only reaches
  // 20, so it is left out although its extents start at x = 8 and y = 8.
  EXPECT_EQ((std::set<AcDbObjectId>{inside, crossing}), select("C", a, b));
}

// A crossing window takes a polyline when some part of it lies within the window, whatever its vertices and
// extents: straight segments, the closing one, and arcs.
TEST_F(SelectionTest, CrossingWindowTakesPolylinesByTheirSegments) {
  struct Case {
    const char* what;
    std::vector<AcGePoint2d> vertices;
    bool closed;
    double bulge;  // of the first segment
    bool taken;
  };
  // The window is 0 to 10 both ways. A bulge of 1 is a half circle run counterclockwise: from (-5,
  // 15) to (15, 15) it has radius 10 and dips to (5, 5), inside the window. With -1 it rises to
  // (5, 25) instead. The closed and open variants share their vertices, so only the closing
  // segment from (40, 5) to (-20, 5) makes the difference.
  const std::vector<Case> cases = {
      {"through the window, no vertex inside", {{-40, 5}, {-40, 6}, {40, 6}}, false, 0.0, true},
      {"round the window's corner, extents overlapping", {{12, -20}, {12, 12}, {-20, 12}}, false, 0.0, false},
      {"closed round the window", {{-20, -20}, {30, -20}, {30, 30}, {-20, 30}}, true, 0.0, false},
      {"only the closing segment crosses", {{-20, 5}, {-20, 40}, {40, 40}, {40, 5}}, true, 0.0, true},
      {"the same left open", {{-20, 5}, {-20, 40}, {40, 40}, {40, 5}}, false, 0.0, false},
      {"an arc bulging into the window", {{-5, 15}, {15, 15}}, false, 1.0, true},
      {"an arc bulging away from it", {{-5, 15}, {15, 15}}, false, -1.0, false},
  };
  const ads_point a = {0, 0, 0}, b = {10, 10, 0};
  for (const Case& c : cases) {
    auto* polyline = new AcDbPolyline;
    // Using the current vertex count as the index appends, which keeps the vertices in the order
    // of the table.
    for (const AcGePoint2d& v : c.vertices) polyline->addVertexAt(polyline->numVerts(), v);
    // The vertices have to exist first, since the bulge is stored at vertex 0 for the segment that
    // starts there.
    polyline->setBulgeAt(0, c.bulge);
    polyline->setClosed(c.closed);
    const AcDbObjectId id = add(polyline);
    // Only this polyline's id is looked up, because the window also takes lines of the fixture.
    EXPECT_EQ(c.taken, select("C", a, b).count(id) == 1) << c.what;
    AcDbObject* object = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(object, id, AcDb::kForWrite));
    // Erased after its check, so each case starts again from the fixture's four entities.
    object->erase();
    object->close();
  }
}

// A crossing polygon takes what its edges meet or what lies within it, by the geometry: a polyline passing the
// slanted edge outside the triangle is left, though it lies within the triangle's extents.
TEST_F(SelectionTest, CrossingPolygonTakesWhatItsEdgesMeet) {
  struct Case {
    const char* what;
    std::vector<AcGePoint2d> vertices;  // a polyline; one vertex: a text there instead
    bool taken;
  };
  // The slanted edge is x + y = 10. The second polyline starts at (9, 9), a sum of 18, so it is
  // outside although x = 9 to 9.9 is within the triangle's extents. The text at (5, -1) is 1 high
  // and so reaches up to the lower edge at y = 0; the one at (8, 8) has a sum of 16 and stays
  // clear.
  const std::vector<Case> cases = {
      {"through the triangle, no vertex inside", {{-50, 2}, {50, 2}}, true},
      {"beside the slanted edge, outside", {{9, 9}, {9.9, 50}}, false},
      {"touching a corner", {{10, 0}, {20, -5}}, true},
      {"a text across the edge", {{5, -1}}, true},
      {"a text beyond the slanted edge", {{8, 8}}, false},
  };
  const ads_point p0 = {0, 0, 0}, p1 = {10, 0, 0}, p2 = {0, 10, 0};
  // The corners travel as a chain of point buffers in the first point argument. One list serves
  // all cases and is released after the loop.
  resbuf* triangle = acutBuildList(RTPOINT, p0, RTPOINT, p1, RTPOINT, p2, 0);
  for (const Case& c : cases) {
    AcDbEntity* entity = nullptr;
    // A single vertex cannot make a polyline, so it serves as the insertion point of a text.
    if (c.vertices.size() == 1) {
      entity = new AcDbText(AcGePoint3d(c.vertices[0].x, c.vertices[0].y, 0), "T", AcDbObjectId::kNull, 1.0, 0.0);
    } else {
      auto* polyline = new AcDbPolyline;
      for (const AcGePoint2d& v : c.vertices) polyline->addVertexAt(polyline->numVerts(), v);
      entity = polyline;
    }
    const AcDbObjectId id = add(entity);
    EXPECT_EQ(c.taken, select("CP", triangle, nullptr).count(id) == 1) << c.what;
    AcDbObject* object = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(object, id, AcDb::kForWrite));
    object->erase();
    object->close();
  }
  acutRelRb(triangle);
}

TEST_F(SelectionTest, PolygonAndFenceModesUseTheGeometry) {
  // The same area as the window from (0, -1) to (10, 10), so WP and CP have to agree with what W
  // and C take there.
  const ads_point p0 = {0, -1, 0}, p1 = {10, -1, 0}, p2 = {10, 10, 0}, p3 = {0, 10, 0};
  resbuf* square = acutBuildList(RTPOINT, p0, RTPOINT, p1, RTPOINT, p2, RTPOINT, p3, 0);
  EXPECT_EQ((std::set<AcDbObjectId>{inside}), select("WP", square, nullptr));
  EXPECT_EQ((std::set<AcDbObjectId>{inside, crossing}), select("CP", square, nullptr));
  acutRelRb(square);
  const ads_point f0 = {10, -5, 0}, f1 = {10, 50, 0};
  resbuf* fence = acutBuildList(RTPOINT, f0, RTPOINT, f1, 0);
  // The fence is the line x = 10 from y = -5 to 50: it meets the horizontal line at (10, 0) and
  // the diagonal at (10, 28). The short line ends at x = 2 and the circle begins at x = 95.
  EXPECT_EQ((std::set<AcDbObjectId>{crossing, diagonal}), select("F", fence, nullptr));
  acutRelRb(fence);
}

TEST_F(SelectionTest, FiltersMatchWildcardsLogicAndExtendedData) {
  // An application name has to be registered in the drawing before extended data can be attached
  // under it.
  regApp("Valmo");
  {
    AcDbLine* line = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(line, crossing, AcDb::kForWrite));
    resbuf* xdata = acutBuildList(1001, "Valmo", 1000, "x", 0);
    line->setXData(xdata);
    // Thickness and extended data are put on this one line, so the later filters can single it out
    // from the other two lines.
    line->setThickness(7.0);
    acutRelRb(xdata);
    line->close();
  }
  // The pattern "c*" finds CIRCLE, so filter strings ignore case. In the layer list the backquote
  // makes the star literal, so the first alternative means a layer called w*, and only the second,
  // WIRE, matches.
  resbuf* circles = acutBuildList(RTDXF0, "c*", 8, "w`*,WIRE", 0);
  EXPECT_EQ((std::set<AcDbObjectId>{far}), select("X", nullptr, nullptr, circles));
  acutRelRb(circles);
  // Group code -4 carries the logical operators as opening and closing marks around the
  // conditions. The fixture's other three entities are lines, so the negation leaves the circle.
  resbuf* notLines = acutBuildList(-4, "<NOT", RTDXF0, "LINE", -4, "NOT>", 0);
  EXPECT_EQ((std::set<AcDbObjectId>{far}), select("X", nullptr, nullptr, notLines));
  acutRelRb(notLines);
  // Code -3 opens the extended data part of a filter, and the 1001 after it names the application.
  // The name was registered as Valmo, so it is matched in either case too.
  resbuf* tagged = acutBuildList(-3, 1001, "VALMO", 0);
  EXPECT_EQ((std::set<AcDbObjectId>{crossing}), select("X", nullptr, nullptr, tagged));
  acutRelRb(tagged);
  int status = 0;
  resbuf* both = acutBuildList(-3, 1001, "Valmo", 1001, "OTHER", 0);  // every application named must be there
  EXPECT_TRUE(select("X", nullptr, nullptr, both, &status).empty());
  acutRelRb(both);
  // Code 39 is the thickness. All three lines pass the type condition, so the thickness decides.
  resbuf* thick = acutBuildList(-4, "<AND", 39, 7.0, RTDXF0, "LINE", -4, "AND>", 0);
  EXPECT_EQ((std::set<AcDbObjectId>{crossing}), select("X", nullptr, nullptr, thick));
  acutRelRb(thick);
  // The operators are written in either case, as the host takes them; the subclass marker is matched.
  resbuf* lowerCase = acutBuildList(-4, "<and", 39, 7.0, RTDXF0, "LINE", 100, "AcDbLine", -4, "and>", 0);
  EXPECT_EQ((std::set<AcDbObjectId>{crossing}), select("X", nullptr, nullptr, lowerCase));
  acutRelRb(lowerCase);
  // The opening mark has no closing one. Such a list is refused with RTREJ, distinct from the
  // RTERROR of a valid filter that finds nothing.
  resbuf* broken = acutBuildList(-4, "<AND", RTDXF0, "LINE", 0);
  EXPECT_TRUE(select("X", nullptr, nullptr, broken, &status).empty());
  EXPECT_EQ(RTREJ, status);
  acutRelRb(broken);
  resbuf* none = acutBuildList(RTDXF0, "ARC", 0);
  EXPECT_TRUE(select("X", nullptr, nullptr, none, &status).empty());
  EXPECT_EQ(RTERROR, status);  // the host gives no set when nothing matches
  acutRelRb(none);
}

// A filter given again selects by what its list says at that call, whether the list is the same one changed in
// place or a new one; a malformed one is refused between valid ones.
TEST_F(SelectionTest, AFilterGivenAgainSelectsByWhatItSaysNow) {
  int status = 0;
  resbuf* wires = acutBuildList(RTDXF0, "CIRCLE", 8, "WIRE", 0);
  EXPECT_EQ((std::set<AcDbObjectId>{far}), select("X", nullptr, nullptr, wires));
  EXPECT_EQ((std::set<AcDbObjectId>{far}), select("X", nullptr, nullptr, wires)) << "again";
  // Changes the layer in the second buffer without replacing the list: the head keeps its address
  // while the contents differ, so a filter remembered by address alone would still return the
  // circle.
  ASSERT_EQ(RTNORM, acutUpdString("0", wires->rbnext->resval.rstring));
  EXPECT_TRUE(select("X", nullptr, nullptr, wires, &status).empty()) << "no circle on layer 0";
  EXPECT_EQ(RTERROR, status);
  acutRelRb(wires);
  resbuf* lines = acutBuildList(RTDXF0, "LINE", 0);
  const std::set<AcDbObjectId> allLines{inside, crossing, diagonal};
  EXPECT_EQ(allLines, select("X", nullptr, nullptr, lines));
  // Placed between two uses of the valid list, to show that a refusal neither disturbs the next
  // call nor is itself answered from the one before.
  resbuf* broken = acutBuildList(-4, "<AND", RTDXF0, "LINE", 0);
  EXPECT_TRUE(select("X", nullptr, nullptr, broken, &status).empty());
  EXPECT_EQ(RTREJ, status);
  acutRelRb(broken);
  EXPECT_EQ(allLines, select("X", nullptr, nullptr, lines));
  acutRelRb(lines);
}

TEST_F(SelectionTest, IndexFollowsMovedErasedAndNewEntities) {
  const ads_point a = {90, 90, 0}, b = {110, 110, 0};
  // Asked before anything changes, so the second answer has to come from an updated index: the
  // circle spans 95 to 105 and fits the window.
  EXPECT_EQ((std::set<AcDbObjectId>{far}), select("W", a, b));
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(entity, inside, AcDb::kForWrite));
  // Carries the line from (1, 1)-(2, 2) to (100, 100)-(101, 101), from far outside the window into
  // it.
  entity->transformBy(AcGeMatrix3d::translation(AcGeVector3d(99, 99, 0)));
  entity->close();
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(entity, far, AcDb::kForWrite));
  entity->erase();
  entity->close();
  const AcDbObjectId added = add(new AcDbPoint(AcGePoint3d(95, 95, 0)));
  // One entity moved in, one was erased and one was created; the second answer has to show all
  // three changes.
  EXPECT_EQ((std::set<AcDbObjectId>{inside, added}), select("W", a, b));
}

// Entities written for their extended data alone keep their place, however many, while those moved among them
// (enough to fill the index's lists of moved entities and rebuild it) are found only where they now lie.
TEST_F(SelectionTest, IndexKeepsEntitiesWrittenInPlaceAndFollowsThoseMovedAmongThem) {
  regApp("Valmo");
  const int count = 600;
  std::vector<AcDbObjectId> points;
  // Spaced one unit apart on y = 0, from x = 1000 to 1599, well away from the fixture's entities.
  for (int i = 0; i < count; ++i) points.push_back(add(new AcDbPoint(AcGePoint3d(1000 + i, 0, 0))));
  // Opens a point for write and always replaces its extended data; the position changes only when
  // asked. A failed ASSERT in here leaves the lambda, not the test.
  auto write = [&](int i, bool move) {
    AcDbPoint* point = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(point, points[size_t(i)], AcDb::kForWrite));
    resbuf* xdata = acutBuildList(1001, "Valmo", 1070, i, 0);
    EXPECT_EQ(Acad::eOk, point->setXData(xdata));
    acutRelRb(xdata);
    // Only y changes, from 0 to 500, so the two long windows below tell the rows apart.
    if (move) point->setPosition(AcGePoint3d(1000 + i, 500, 0));
    point->close();
  };
  // Each window is 2 units high and covers the whole range of x, so a point is in exactly one of
  // them or lost.
  const ads_point row1 = {990, -1, 0}, row2 = {1700, 1, 0}, moved1 = {990, 499, 0}, moved2 = {1700, 501, 0};
  ASSERT_EQ(size_t(count), select("W", row1, row2).size());
  // Round 0 writes data only. Round 1 also moves every third point, 200 of the 600. Round 2 writes
  // data only again, now over points that have moved, which must not bring them back to their old
  // row.
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < count; ++i) write(i, round == 1 && i % 3 == 0);
  std::set<AcDbObjectId> stayed, moved;
  // Repeats the condition of round 1, giving 400 points that stayed and 200 that moved.
  for (int i = 0; i < count; ++i) (i % 3 == 0 ? moved : stayed).insert(points[size_t(i)]);
  EXPECT_EQ(stayed, select("W", row1, row2));
  EXPECT_EQ(moved, select("W", moved1, moved2));
}

TEST_F(SelectionTest, IndexFollowsChangesToVerticesAndBlockDefinitions) {
  // A block whose reference lies in the window until the block's line is lengthened.
  std::vector<AcDbObjectId> inBlock;
  // The last argument receives the ids of the entities inside the block, which the test needs to
  // open the line later.
  const AcDbObjectId blockId = addBlock("B", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))}, &inBlock);
  const AcDbObjectId inBlockId = inBlock[0];
  const AcDbObjectId reference = add(new AcDbBlockReference(AcGePoint3d(200, 0, 0), blockId));
  AcGePoint3dArray corners;
  corners.append(AcGePoint3d(300, 0, 0));
  corners.append(AcGePoint3d(301, 0, 0));
  const AcDbObjectId pline = add(new AcDb2dPolyline(AcDb::k2dSimplePoly, corners));
  const ads_point a = {190, -10, 0}, b = {210, 10, 0}, c = {290, -10, 0}, d = {310, 10, 0};
  // Inserted at x = 200, the block's line covers 200 to 201, inside the window from 190 to 210.
  EXPECT_EQ((std::set<AcDbObjectId>{reference}), select("W", a, b));
  EXPECT_EQ((std::set<AcDbObjectId>{pline}), select("W", c, d));

  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, inBlockId, AcDb::kForWrite));
  // The reference now covers 200 to 250 and passes the window's edge at 210. The reference itself
  // is not opened, so its new extents can only be learned through the definition.
  line->setEndPoint(AcGePoint3d(50, 0, 0));
  line->close();
  AcDb2dPolyline* poly = nullptr;
  // Opened for read, just to learn the id of its first vertex. The vertex is then changed on its
  // own, without the polyline being open for write.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(poly, pline, AcDb::kForRead));
  AcDbObjectIterator* vertices = poly->vertexIterator();
  const AcDbObjectId vertexId = vertices->objectId();
  // The iterator belongs to the caller, so it is deleted once the id is copied out.
  delete vertices;
  poly->close();
  AcDb2dVertex* vertex = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(vertex, vertexId, AcDb::kForWrite));
  // Moves the first vertex from 300 to 250, so the polyline covers 250 to 301 and no longer fits
  // the window that starts at 290.
  vertex->setPosition(AcGePoint3d(250, 0, 0));
  vertex->close();
  int status = 0;
  EXPECT_TRUE(select("W", a, b, nullptr, &status).empty());
  EXPECT_TRUE(select("W", c, d, nullptr, &status).empty());
  // Wide enough for both new extents, which shows that the two are found at their new size and
  // have not just dropped out.
  const ads_point wide1 = {190, -10, 0}, wide2 = {320, 10, 0};
  EXPECT_EQ((std::set<AcDbObjectId>{reference, pline}), select("W", wide1, wide2));
}

// A block definition's own changes re-place its references only where they move them: its extended data leaves
// them, its origin and its list of entities do not, also while the definition stays open for write.
TEST_F(SelectionTest, IndexFollowsABlocksOriginAndEntitiesThroughItsExtendedData) {
  const AcDbObjectId blockId = addBlock("B", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
  const AcDbObjectId reference = add(new AcDbBlockReference(AcGePoint3d(200, 0, 0), blockId));
  const ads_point a = {190, -10, 0}, b = {210, 10, 0}, c = {90, -10, 0}, d = {110, 10, 0};
  ASSERT_EQ((std::set<AcDbObjectId>{reference}), select("W", a, b));
  regApp("POINTS");
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
  resbuf* xdata = acutBuildList(1001, "POINTS", 1000, "1", 1000, "2", 0);
  EXPECT_EQ(Acad::eOk, block->setXData(xdata));
  acutRelRb(xdata);
  EXPECT_EQ((std::set<AcDbObjectId>{reference}), select("W", a, b)) << "the data moves nothing";
  block->setOrigin(AcGePoint3d(100, 0, 0));  // still open: the reference now lies 100 units to the left
  // Block coordinates count from the origin, so the line at 0 to 1 lands at 200 - 100 = 100 to
  // 101. This is asked before close(), so the index cannot wait for the block to be closed.
  EXPECT_EQ((std::set<AcDbObjectId>{reference}), select("W", c, d));
  block->close();
  // Closing must not bring back the old place.
  EXPECT_TRUE(select("W", a, b).empty());

  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
  auto* longer = new AcDbLine(AcGePoint3d(100, 0, 0), AcGePoint3d(230, 0, 0));  // 200 to 330 in the drawing
  // The reference now covers 100 to 330: the old line still starts at 100, and the new one runs
  // beyond the window's edge at 110.
  ASSERT_EQ(Acad::eOk, block->appendAcDbEntity(longer));
  longer->close();
  block->close();
  EXPECT_TRUE(select("W", c, d).empty()) << "the new line reaches past the window";
  const ads_point wide1 = {90, -10, 0}, wide2 = {340, 10, 0};
  EXPECT_EQ((std::set<AcDbObjectId>{reference}), select("W", wide1, wide2));
}

// An entity written for its extended data keeps its place until its geometry changes, in the same opening or a
// later one: through its own setters, a vertex or attribute of its own, or its erasure.
TEST_F(SelectionTest, IndexFollowsGeometryChangedAfterAnExtendedDataWrite) {
  regApp("Valmo");
  const AcDbObjectId blockId = addBlock("T", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
  // Returns the id of the second item and deletes the iterator it was given, so a caller can pass
  // a fresh one straight in.
  auto second = [](AcDbObjectIterator* it) {
    it->step();
    const AcDbObjectId id = it->objectId();
    delete it;
    return id;
  };
  // Moves a part 100 units up while its owner may still be open for write in the calling case. A
  // vertex is moved by its position, any other part by a transformation.
  auto moveUp = [](const AcDbObjectId& id) {
    AcDbEntity* part = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(part, id, AcDb::kForWrite));
    if (auto* vertex = AcDb2dVertex::cast(part))
      vertex->setPosition(vertex->position() + AcGeVector3d(0, 100, 0));
    else
      EXPECT_EQ(Acad::eOk, part->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 100, 0))));
    part->close();
  };
  auto added = [&](AcDbEntity* entity) { return add(entity); };
  struct Case {
    const char* what;
    std::function<AcDbObjectId(double x)> make;  // adds the entity
    // True when the change follows in the opening that wrote the extended data; otherwise the
    // entity is closed and opened again in between.
    bool sameOpening;
    // Receives the entity open for write and must leave it open, since the loop closes it.
    std::function<void(AcDbEntity*)> change;
    bool stays;   // still found in the window around where it was made
    bool stands;  // found in a window reaching from there 100 units up
  };
  // The two flags tell the outcomes apart: moved or stretched upwards is false and true, erased is
  // false and false, untouched geometry is true and true.
  const Case cases[] = {
      {"point set elsewhere in the same opening", [&](double x) { return added(new AcDbPoint(AcGePoint3d(x, 0, 0))); },
       true,
       [](AcDbEntity* e) {
         auto* point = AcDbPoint::cast(e);
         point->setPosition(point->position() + AcGeVector3d(0, 100, 0));
       },
       false, true},
      {"point moved in a later opening", [&](double x) { return added(new AcDbPoint(AcGePoint3d(x, 0, 0))); }, false,
       [](AcDbEntity* e) { e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 100, 0))); }, false, true},
      {"polyline vertex",
       [&](double x) {
         auto* pl = new AcDbPolyline;
         pl->addVertexAt(0, AcGePoint2d(x - 1, 0));
         pl->addVertexAt(1, AcGePoint2d(x + 1, 0));
         return added(pl);
       },
       false,
       [](AcDbEntity* e) {
         AcGePoint2d end;
         AcDbPolyline::cast(e)->getPointAt(1, end);
         // Lifts only the end, so the polyline stretches from y = 0 to 100 and no longer fits the
         // low window, but does fit the tall one.
         AcDbPolyline::cast(e)->setPointAt(1, AcGePoint2d(end.x, 100));
       },
       false, true},
      {"2d polyline vertex",
       [&](double x) {
         AcGePoint3dArray corners;
         corners.append(AcGePoint3d(x - 1, 0, 0));
         corners.append(AcGePoint3d(x + 1, 0, 0));
         return added(new AcDb2dPolyline(AcDb::k2dSimplePoly, corners));
       },
       false, [&](AcDbEntity* e) { moveUp(second(AcDb2dPolyline::cast(e)->vertexIterator())); }, false, true},
      {"attribute of a reference",
       [&](double x) {
         const AcDbObjectId id = added(new AcDbBlockReference(AcGePoint3d(x, 0, 0), blockId));
         AcDbBlockReference* reference = nullptr;
         EXPECT_EQ(Acad::eOk, acdbOpenObject(reference, id, AcDb::kForWrite));
         auto* attribute = new AcDbAttribute(AcGePoint3d(x, 0, 0), "A", "TAG");
         // The attribute starts at the reference's own point, so both fit the low window until the
         // attribute is moved.
         EXPECT_EQ(Acad::eOk, reference->appendAttribute(attribute));
         attribute->close();
         reference->close();
         return id;
       },
       true,
       [&](AcDbEntity* e) {
         // The reference is still open for write while its attribute is opened and moved through
         // its own id.
         AcDbObjectIterator* it = AcDbBlockReference::cast(e)->attributeIterator();
         const AcDbObjectId attribute = it->objectId();
         delete it;
         moveUp(attribute);
       },
       false, true},
      {"erased", [&](double x) { return added(new AcDbPoint(AcGePoint3d(x, 0, 0))); }, true,
       [](AcDbEntity* e) { e->erase(); }, false, false},
      {"data alone", [&](double x) { return added(new AcDbPoint(AcGePoint3d(x, 0, 0))); }, false, [](AcDbEntity*) {},
       true, true},
  };
  double x = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case fresh space, at x = 2000, 3000 and so on, so a window holds nothing but the
    // entity of its own case.
    x += 1000;
    // The low window ends at y = 10 and the tall one at y = 110, so a move by 100 leaves the first
    // and stays in the second.
    const ads_point a = {x - 10, -10, 0}, b = {x + 10, 10, 0}, up = {x + 10, 110, 0};
    const AcDbObjectId id = c.make(x);
    ASSERT_EQ((std::set<AcDbObjectId>{id}), select("W", a, b));
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(entity, id, AcDb::kForWrite));
    resbuf* xdata = acutBuildList(1001, "Valmo", 1000, "linked", 0);
    // The data is written before the geometry changes, so the index has already seen a write that
    // moved nothing when the real change comes.
    EXPECT_EQ(Acad::eOk, entity->setXData(xdata));
    acutRelRb(xdata);
    EXPECT_EQ((std::set<AcDbObjectId>{id}), select("W", a, b));  // measured while still open
    if (!c.sameOpening) {
      entity->close();
      EXPECT_EQ((std::set<AcDbObjectId>{id}), select("W", a, b));
      ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(entity, id, AcDb::kForWrite));
    }
    c.change(entity);
    entity->close();
    EXPECT_EQ(c.stays, select("W", a, b).count(id) == 1);
    EXPECT_EQ(c.stands, select("W", a, up).count(id) == 1);
  }
}

TEST_F(SelectionTest, IndexFollowsADrawingReadIntoTheDatabase) {
  const ads_point a = {-1, -2, 0}, b = {20, 20, 0};
  // The two lines of the fixture that end by x = 15 fit; the diagonal reaches 30 and the circle
  // lies near 100.
  EXPECT_EQ(2u, select("W", a, b).size());
  TempDir dir;
  AcDbDatabase other;
  ASSERT_FALSE(addToModelSpace(&other, new AcDbPoint(AcGePoint3d(3, 3, 0))).isNull());
  ASSERT_EQ(Acad::eOk, other.saveAs(dir.WindowsFile("other.dxf").c_str()));
  // Replaces the contents of the database under test, so the index has to drop the fixture's
  // entities and take in the file's single point.
  ASSERT_EQ(Acad::eOk, db->readDwgFile(dir.WindowsFile("other.dxf").c_str()));
  const std::set<AcDbObjectId> found = select("W", a, b);
  ASSERT_EQ(1u, found.size());
  AcDbPoint* loaded = nullptr;
  // Opening it as a point fails for an entity of another class, which confirms that the one found
  // came from the file.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(loaded, *found.begin(), AcDb::kForRead));
  loaded->close();
}

TEST_F(SelectionTest, InteractiveSelectionReadsPicksWindowsAndEnter) {
  // Input is queued first and read when select() runs: a pick, a window given by its keyword and
  // two corners, a typed point, and an empty string for Enter.
  PfEditorPushPick(far, AcGePoint3d(105, 100, 0));
  PfEditorPushInput("W");
  PfEditorPushInput("0,-1");
  PfEditorPushInput("10,10");
  PfEditorPushInput("1.5,1.5");  // a typed point on the line picks it again: no duplicate
  PfEditorPushInput("");
  EXPECT_EQ((std::set<AcDbObjectId>{far, inside}), select(nullptr, nullptr, nullptr));
  // The finished selection becomes the previous one, which P returns without reading any input.
  EXPECT_EQ((std::set<AcDbObjectId>{far, inside}), select("P", nullptr, nullptr));

  int status = 0;
  // Enter at once ends the selection with nothing in it, which is answered like a search without a
  // match; a cancel has a code of its own.
  PfEditorPushInput("");
  select(nullptr, nullptr, nullptr, nullptr, &status);
  EXPECT_EQ(RTERROR, status);
  PfEditorPushCancel();
  select(nullptr, nullptr, nullptr, nullptr, &status);
  EXPECT_EQ(RTCAN, status);
  // A single selection ends after its first pick.
  PfEditorPushPick(crossing, AcGePoint3d(6, 0, 0));
  PfEditorPushPick(far, AcGePoint3d(105, 100, 0));
  EXPECT_EQ((std::set<AcDbObjectId>{crossing}), select(":S", nullptr, nullptr));
  // The second pick is still queued, which shows that the selection stopped reading after the
  // first.
  EXPECT_EQ(1u, PfEditorPendingInput());
}

// With PICKADD 0 each pick or window replaces what was selected; with 1 it adds to it.
TEST_F(SelectionTest, PickaddDecidesWhetherAPickAddsOrReplaces) {
  for (const short mode : {short(1), short(0)}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(RTNORM, pfSetShortVar("PICKADD", mode));
    // The same two picks are used for both settings: adding gives both entities, replacing leaves
    // only the later one.
    PfEditorPushPick(far, AcGePoint3d(105, 100, 0));
    PfEditorPushPick(crossing, AcGePoint3d(6, 0, 0));
    PfEditorPushInput("");
    const std::set<AcDbObjectId> chosen = select(nullptr, nullptr, nullptr);
    const std::set<AcDbObjectId> expected =
        mode == 0 ? std::set<AcDbObjectId>{crossing} : std::set<AcDbObjectId>{far, crossing};
    EXPECT_EQ(expected, chosen);
  }
  // Back to adding, which the tests that combine several picks expect.
  pfSetShortVar("PICKADD", 1);
}

TEST_F(SelectionTest, LastEntityAndOwnPrompts) {
  // The diagonal was the last entity added in SetUp.
  EXPECT_EQ((std::set<AcDbObjectId>{diagonal}), select("L", nullptr, nullptr));
  const char* prompts[] = {"\nPick devices: ", "\nDrop devices: "};
  // ALL takes the four entities, R switches to removing, the pick then drops the circle, and the
  // empty input ends the selection.
  PfEditorPushInput("ALL");
  PfEditorPushInput("R");
  PfEditorPushPick(far, AcGePoint3d(105, 100, 0));
  PfEditorPushInput("");
  // The array replaces the standard prompts: its first text is shown while adding and its second
  // while removing, so both appear only because of the R above.
  EXPECT_EQ((std::set<AcDbObjectId>{inside, crossing, diagonal}), select(":$", prompts, nullptr));
  const std::string shown = PfEditorTakeCapture();
  EXPECT_NE(std::string::npos, shown.find("Pick devices: "));
  EXPECT_NE(std::string::npos, shown.find("Drop devices: "));
}

// "ALL" takes what lies on thawed layers, one that is off too; "X" searches the whole drawing, frozen layers and
// all; a window takes nothing from a layer that is off or frozen.
TEST_F(SelectionTest, AllLeavesFrozenLayersOutAndXTakesEveryLayer) {
  AcDbLayerTable* layers = nullptr;
  AcDbObjectId wire;
  ASSERT_EQ(Acad::eOk, db->getLayerTable(layers));
  ASSERT_EQ(Acad::eOk, layers->getAt("WIRE", wire));
  // Only the layer's id is kept, and the table is closed before the record is opened for write.
  layers->close();
  const ads_point a = {90, 90, 0}, b = {110, 110, 0};
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "off");
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, wire, AcDb::kForWrite));
    // The two states are set opposite to each other, so each pass tests one alone: first off but
    // thawed, then frozen but on.
    layer->setIsOff(!frozen);
    layer->setIsFrozen(frozen);
    layer->close();
    PfEditorPushInput("ALL");
    PfEditorPushInput("");
    EXPECT_EQ(frozen ? 0u : 1u, select(nullptr, nullptr, nullptr).count(far));
    EXPECT_EQ(1u, select("X", nullptr, nullptr).count(far));
    EXPECT_TRUE(select("W", a, b).empty());
  }
}

TEST_F(SelectionTest, SetFunctionsAndPickfirst) {
  ads_name ss, ent, result;
  // With neither an entity nor a set given, this creates a new empty set.
  ASSERT_EQ(RTNORM, acedSSAdd(nullptr, nullptr, ss));
  Adesk::Int32 length = -1;
  EXPECT_EQ(RTNORM, acedSSLength(ss, &length));
  EXPECT_EQ(0, length);
  acdbGetAdsName(ent, far);
  EXPECT_EQ(RTNORM, acedSSAdd(ent, ss, result));
  // Adding the same entity again succeeds but does not grow the set, and the result names the set
  // that was passed in, not a copy.
  EXPECT_EQ(RTNORM, acedSSAdd(ent, ss, result));
  EXPECT_TRUE(ads_name_equal(ss, result));
  EXPECT_EQ(RTNORM, acedSSLength(ss, &length));
  EXPECT_EQ(1, length);
  EXPECT_EQ(RTNORM, acedSSMemb(ent, ss));
  // Positions count from 0, so 1 is already past the end of a set with one member.
  EXPECT_EQ(RTERROR, acedSSName(ss, 1, result));
  EXPECT_EQ(RTNORM, acedSSSetFirst(ss, nullptr));
  // The set is freed right after it was made the pickfirst set; the "I" selection below still
  // finds the circle, so that selection does not depend on this set.
  EXPECT_EQ(RTNORM, acedSSFree(ss));
  EXPECT_EQ(RTERROR, acedSSLength(ss, &length));  // a freed set is gone

  EXPECT_EQ((std::set<AcDbObjectId>{far}), select("I", nullptr, nullptr));
  resbuf *grips = nullptr, *picked = nullptr;
  EXPECT_EQ(RTNORM, acedSSGetFirst(&grips, &picked));
  ASSERT_NE(nullptr, picked);
  EXPECT_EQ(std::vector<AcDbObjectId>{far}, pfSelectionIds(picked->resval.rlname));
  // The set names are stored inside the buffers, so the sets are freed before the lists that hold
  // them.
  acedSSFree(picked->resval.rlname);
  acedSSFree(grips->resval.rlname);
  acutRelRb(picked);
  acutRelRb(grips);

  pfSetCurrentSelection({inside, crossing});
  AcDbObjectIdArray current;
  EXPECT_EQ(Acad::eOk, acedGetCurrentSelectionSet(current));
  EXPECT_EQ(2, current.length());
  // Both the pickfirst set and the current selection are cleared, so neither reaches a later test.
  acedSSSetFirst(nullptr, nullptr);
  pfSetCurrentSelection({});
}

TEST(WcMatch, PatternsOfTheHost) {
  // The cases cover each special character both as a match and, for most, as a refusal. Text
  // counts by character, not by byte: a single ? stands for the 1 after the two Chinese
  // characters, but cannot cover both of them.
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"LINE", "LINE", true},   {"LINE", "line", false}, {"LWPOLYLINE", "*LINE", true},
      {"A1", "@#", true},       {"AB", "@#", false},     {"a-b", "a.b", true},
      {"LINE", "~LINE", false}, {"ARC", "~LINE", true},  {"CIRCLE", "ARC,CIRCLE", true},
      {"B", "[ABC]", true},     {"D", "[~ABC]", true},   {"*", "`*", true},
      {"X", "`*", false},       {"a,b", "a`,b", true},   {"图层1", "图层?", true},
      {"图层", "?", false},     {"", "*", true},         {"M", "[A-Z]", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.match ? RTNORM : RTERROR, acutWcMatch(c.text, c.pattern)) << c.text << " / " << c.pattern;
  // The last argument asks for case to be ignored; without it, "LINE" against "line" is a mismatch
  // in the table above.
  EXPECT_EQ(RTNORM, acutWcMatchEx("line", "LINE", true));
}

}  // namespace
