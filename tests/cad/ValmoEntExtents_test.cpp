// Tests of entity extents, the region tests and the selections by polygon, fence and current selection, on
// entities drawn around a square region and on the intersection drawing's block scaled (2, 5, 1).
#include <gtest/gtest.h>

#include <string>

#include <acedads.h>
#include <acutads.h>
#include <pfdbaccess.h>
#include <pfselection.h>
#include "EntityDrawingTest.h"
#include "ValmoEnt.h"

namespace {

// Checks how CValmoEnt measures entities and finds them by region, polygon, end point or current
// selection. Entities are drawn at known coordinates, or loaded from a fixture drawing for the
// block reference, and the returned corners are compared as text through CornersText. The
// selection tests place deliberate near misses beside the expected hits and check which ids or how
// many come back. They also check what happens to data the caller passes in: stale corners, a
// filled result list, a selection set the caller still has to free.
AcDbPolyline* Polyline(std::initializer_list<AcGePoint2d> points, bool closed = false) {
  auto* pline = new AcDbPolyline;
  unsigned i = 0;
  for (const AcGePoint2d& pt : points) pline->addVertexAt(i++, pt);
  pline->setClosed(closed);
  return pline;
}

std::string CornersText(const AcGePoint3d& lo, const AcGePoint3d& hi) {
  AcArray<AcGePoint3d> corners;
  corners.append(lo);
  corners.append(hi);
  return EntityDrawingTest::PointsText(corners);
}

class Extents : public EntityDrawingTest {
 protected:
  // The layer is set while the pointer is still at hand, as Add gives back only an id. The layer
  // must exist by then: SetUp adds WIRE and a test adds any other it needs.
  AcDbObjectId OnLayer(AcDbEntity* entity, const char* layer) {
    entity->setLayer(layer);
    return Add(entity);
  }
  // The base has to set up first, since the layer goes into the drawing it prepares.
  void SetUp() override {
    EntityDrawingTest::SetUp();
    AddLayer("WIRE");
  }
};

TEST_F(Extents, UnionsAndCornersStartFromTheEntitiesThemselves) {
  const AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(10, 10, 0), AcGeVector3d::kZAxis, 1));
  const AcDbObjectId pline = Add(Polyline({AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 3)}));
  AcArray<AcDbObjectId> ids;
  ids.append(circle);
  const AcDbExtents geom = CValmoEnt::GetGeomExtents(ids);
  EXPECT_EQ("(9,9,0) (11,11,0)", CornersText(geom.minPoint(), geom.maxPoint()));  // not stretched to the origin
  // With nothing to measure, the extents stay empty instead of collapsing to a point at the
  // origin.
  EXPECT_TRUE(PfDbAccess::isEmpty(CValmoEnt::GetGeomExtents(AcArray<AcDbObjectId>())));

  AcGePoint3d lo, hi;
  ASSERT_EQ(1, CValmoEnt::GetEntsExtents(pline, lo, hi));
  EXPECT_EQ("(0,0,0) (4,3,0)", CornersText(lo, hi));

  // The caller's stale corners take no part even when the first id cannot be measured, and the list stays.
  AcArray<AcDbObjectId> list;
  list.append(AcDbObjectId::kNull);
  list.append(circle);
  list.append(pline);
  // Corners far outside the drawing: had they entered the union, the result would reach from -100
  // to 100 instead of from (0,0) to (11,11).
  lo = AcGePoint3d(-100, -100, 0);
  hi = AcGePoint3d(100, 100, 0);
  ASSERT_EQ(1, CValmoEnt::GetEntsExtents(list, lo, hi));
  EXPECT_EQ("(0,0,0) (11,11,0)", CornersText(lo, hi));
  EXPECT_EQ(3, list.length());

  AcDbExtents ext;
  // Removing the first id takes the null one out, so only measurable entities remain. It is put
  // back below, because this overload, unlike GetEntsExtents, reports a null first id as an error.
  EXPECT_EQ(Acad::eOk, CValmoEnt::GetEntExtents(ext, list.removeFirst()));
  AcArray<AcDbObjectId> none;
  EXPECT_EQ(Acad::eNullPtr, CValmoEnt::GetEntExtents(ext, none));
  list.insertAt(0, AcDbObjectId::kNull);
  EXPECT_EQ(Acad::eInvalidInput, CValmoEnt::GetEntExtents(ext, list));
  // The model space record is a valid database object but has no place in the drawing, hence a
  // different error from that for a null id.
  EXPECT_EQ(Acad::eNotAnEntity, CValmoEnt::GetEntExtents(ext, PfDbAccess::modelSpaceId(db)));
}

// The region (0,0)-(10,10) and one entity for each way of lying to it; each falls under exactly one mode.
TEST_F(Extents, RegionModesPartitionTheDrawing) {
  struct Case {
    const char* name;
    AcDbEntity* entity;
    int mode;
  };
  // What counts is the entity's bounding box, not its curve. The three-point polyline is inside
  // because its box equals the region. The circle of radius 20 runs clear of the region, yet its
  // box from -15 to 25 encloses it, so it is crossing. Sharing only the edge x = 10 from outside
  // is crossing as well, not outside.
  const Case cases[] = {
      {"inside", new AcDbLine(AcGePoint3d(2, 2, 0), AcGePoint3d(8, 8, 0)), CValmoEnt::kInside},
      {"touching from inside", new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(5, 5, 0)), CValmoEnt::kInside},
      {"the region itself", Polyline({AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10)}), CValmoEnt::kInside},
      {"crossing", new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(15, 5, 0)), CValmoEnt::kCrossing},
      {"around", new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 20), CValmoEnt::kCrossing},
      {"touching from outside", new AcDbLine(AcGePoint3d(10, 3, 0), AcGePoint3d(20, 3, 0)), CValmoEnt::kCrossing},
      {"outside", new AcDbLine(AcGePoint3d(11, 0, 0), AcGePoint3d(20, 0, 0)), CValmoEnt::kOutside},
  };
  AcArray<AcDbObjectId> ids;
  for (const Case& c : cases) ids.append(Add(c.entity));
  const AcDbExtents region(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
  // Modes are bits: 1, 2 and 4 ask for one way of lying to the region, 3 for two of them and 7 for
  // all three.
  for (int mode : {1, 2, 4, 3, 7}) {
    AcArray<AcDbObjectId> found;
    const int count = CValmoEnt::GetEntsInExts(found, region, mode, db, nullptr);
    AcArray<AcDbObjectId> fromCentre;
    // The same region given as a centre and offsets: 5 - 5 = 0 to 5 + 5 = 10. This form searches
    // the given ids instead of the database, and both must agree.
    CValmoEnt::GetEntsInExts(fromCentre, AcGePoint3d(5, 5, 0), -5, 5, mode, nullptr, &ids);
    EXPECT_EQ(found.length(), count);
    for (int i = 0; i < ids.length(); ++i) {
      EXPECT_EQ((cases[i].mode & mode) != 0, found.contains(ids[i])) << cases[i].name << " mode " << mode;
      EXPECT_EQ(found.contains(ids[i]), fromCentre.contains(ids[i])) << cases[i].name << " mode " << mode;
    }
  }
  AcArray<AcDbObjectId> untouched;
  untouched.append(ids[0]);
  // The value 8 has none of the three mode bits, so the call finds nothing and leaves the caller's
  // list as it was.
  EXPECT_EQ(0, CValmoEnt::GetEntsInExts(untouched, region, 8, db, nullptr));
  EXPECT_EQ(1, untouched.length());

  // Strictly within the rectangle grown by the tolerance: what touches its border only with some room.
  AcDbExtents rect = region;
  // Without tolerance only the line from (2,2) to (8,8) is strictly within. Growing the rectangle
  // by 0.01 lets in the line that starts at x = 0 and the polyline whose box equals the region.
  EXPECT_EQ(1, CValmoEnt::GetEntInExtents(rect, 0.0).length());
  EXPECT_EQ(3, CValmoEnt::GetEntInExtents(rect, 0.01).length());
}

TEST_F(Extents, BlockReferencesAreMeasuredAsTheyShowAndWhileOthersReadThem) {
  LoadFixture("intersect.dxf");
  const AcDbObjectId ref = IdOnLayer("REF_251");  // the block DEV (a circle of radius 1 and its diameter) at
                                                  // (200, 0), scaled (2, 5, 1)
  AcDbEntity* reader = nullptr;
  // Held open for read during the measurement: a call that tried to open the reference for write
  // would fail here.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(reader, ref, AcDb::kForRead));
  AcGePoint3d lo, hi;
  EXPECT_EQ(1, CValmoEnt::GetBlkRefExtents(ref, lo, hi, 0));
  reader->close();
  // The unit circle reaches 1 from its centre, so the scale gives 200 - 2 to 200 + 2 in x and -5
  // to 5 in y, that is, 4 wide and 10 high.
  EXPECT_EQ("(198,-5,0) (202,5,0)", CornersText(lo, hi));
  AcDbExtents ext;
  ASSERT_EQ(1, CValmoEnt::GetEntExtents(ref, ext));
  EXPECT_EQ("(198,-5,0) (202,5,0)", CornersText(ext.minPoint(), ext.maxPoint()));
  double width = 0, height = 0;
  ASSERT_EQ(1, CValmoEnt::getWidthAndHeightFromBlkRef(ref, width, height));
  EXPECT_DOUBLE_EQ(4.0, width);
  EXPECT_DOUBLE_EQ(10.0, height);
  // An entity that is not a block reference is refused with 0, as is a null id below.
  EXPECT_EQ(0, CValmoEnt::GetBlkRefExtents(IdOnLayer("WIRE_A"), lo, hi, 0));
  EXPECT_EQ(0, CValmoEnt::getWidthAndHeightFromBlkRef(AcDbObjectId::kNull, width, height));

  ads_name name;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(name, ref));
  EXPECT_EQ(1, CValmoEnt::GetEntsExtents(name, 0, lo, hi));
  EXPECT_EQ("(198,-5,0) (202,5,0)", CornersText(lo, hi));
}

TEST_F(Extents, PolygonSelectionsCountWithoutTouchingTheCallersSet) {
  OnLayer(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)), "WIRE");
  OnLayer(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1), "WIRE");
  OnLayer(new AcDbLine(AcGePoint3d(50, 50, 0), AcGePoint3d(60, 60, 0)), "WIRE");
  ads_name callers;
  // The mode "X" selects the whole drawing, so this set holds the three entities. The counts below
  // stay smaller, and a length of 3 at the end shows that the call did not replace or free the
  // set.
  ASSERT_EQ(RTNORM, acedSSGet("X", nullptr, nullptr, nullptr, callers));
  AcArray<AcGePoint3d> square;
  for (const AcGePoint3d& pt :
       {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0), AcGePoint3d(0, 10, 0)})
    square.append(pt);
  struct Case {
    const char* type;
    long count;
  };
  // The type is matched like a selection filter: "*" takes any type and a comma separates
  // alternatives. The line at (50,50) lies outside the square, so "*" gives 2, not 3.
  for (const Case& c : {Case{"LINE", 1}, Case{"*", 2}, Case{"CIRCLE,LINE", 2}, Case{"ARC", 0}})
    EXPECT_EQ(c.count, CValmoEnt::SelIncludeEnt(square, c.type, callers)) << c.type;
  // Two points remain, too few for a polygon, so the count is 0 even for "*".
  square.removeLast();
  square.removeLast();
  EXPECT_EQ(0, CValmoEnt::SelIncludeEnt(square, "*", callers));
  Adesk::Int32 length = 0;
  EXPECT_EQ(RTNORM, acedSSLength(callers, &length));  // still the caller's to free
  EXPECT_EQ(3, length);
  acedSSFree(callers);
}

TEST_F(Extents, CurvesEndingAtAPointAreFoundByTheirEnds) {
  AddLayer("OTHER");
  const AcGePoint3d port(100, 100, 0);
  const AcDbObjectId own = OnLayer(new AcDbLine(AcGePoint3d(90, 100, 0), port), "WIRE");
  const AcDbObjectId wire = OnLayer(Polyline({AcGePoint2d(100, 100), AcGePoint2d(100, 120)}), "WIRE");
  const AcDbObjectId other = OnLayer(new AcDbLine(AcGePoint3d(110, 100, 0), port), "OTHER");
  OnLayer(Polyline({AcGePoint2d(100, 100), AcGePoint2d(80, 80), AcGePoint2d(120, 80)}, true), "WIRE");  // closed
  OnLayer(new AcDbLine(AcGePoint3d(95, 95, 0), AcGePoint3d(105, 105, 0)), "WIRE");        // passes, ends elsewhere
  OnLayer(new AcDbLine(AcGePoint3d(100, 100, 0), AcGePoint3d(100.2, 100.2, 0)), "WIRE");  // within the square
  const AcDbObjectId point = Add(new AcDbPoint(port));
  struct Case {
    const char* type;
    int sameLayer;
    int count;
    AcDbObjectId first;
  };
  // Only the polyline and the line on OTHER have exactly one end at the port. The entity asked
  // about is left out, which is why "LINE" on the same layer finds nothing. The rows name one id
  // that must be present, not its position in the list.
  const Case cases[] = {
      {"", 0, 2, wire}, {"", 1, 1, wire}, {"LINE", 0, 1, other}, {"LINE", 1, 0, {}}, {"LWPOLYLINE", 1, 1, wire}};
  for (const Case& c : cases) {
    AcArray<AcDbObjectId> found;
    found.append(own);  // emptied first
    EXPECT_EQ(c.count, CValmoEnt::SearchNearEnts(port, own, c.type, c.sameLayer, found)) << c.type << c.sameLayer;
    ASSERT_EQ(c.count, found.length());
    if (c.count > 0) {
      EXPECT_TRUE(found.contains(c.first)) << c.type << c.sameLayer;
    }
  }
  AcArray<AcDbObjectId> found;
  // A point has no ends to compare, so the call answers -1, distinct from the 0 that means nothing
  // was found.
  EXPECT_EQ(-1, CValmoEnt::SearchNearEnts(port, point, "", 0, found));
}

TEST_F(Extents, ThePreviousSelectionKeepsEntitiesOfTheApplication) {
  // Extended data can only be attached under an application name the drawing has registered, so
  // this comes before setXData.
  RegisterApp("Valmo");
  const AcDbObjectId tagged = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId plain = Add(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, tagged, AcDb::kForWrite));
  resbuf* data = acutBuildList(AcDb::kDxfRegAppName, "Valmo", AcDb::kDxfXdAsciiString, "wire", 0);
  entity->setXData(data);
  // The entity keeps its own copy of the data, so the list is still the test's to release.
  acutRelRb(data);
  entity->close();

  // Both sets are emptied first, so that the result of 0 does not depend on an earlier selection.
  pfSetPickfirst({});
  pfSetCurrentSelection({});
  EXPECT_EQ(0, CValmoEnt::getPreviousSS("Valmo").length());
  pfSetCurrentSelection({plain, tagged});
  AcArray<AcDbObjectId> kept = CValmoEnt::getPreviousSS("Valmo");
  ASSERT_EQ(1, kept.length());
  EXPECT_EQ(tagged, kept[0]);
  // The tagged line is still in the current selection, so the 0 shows that a filled pickfirst set
  // is used alone, without falling back to or merging with the other.
  pfSetPickfirst({plain});  // the pickfirst set comes first
  EXPECT_EQ(0, CValmoEnt::getPreviousSS("Valmo").length());
  pfSetPickfirst({});
  pfSetCurrentSelection({});
}

}  // namespace
