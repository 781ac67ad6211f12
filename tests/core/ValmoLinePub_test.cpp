// The wire object and its label positions: a point beside a wire kept relative to the wire's first segment, and
// turned back into a point of the drawing on straight and bent wires.
#include <gtest/gtest.h>

#include <string>

#include <dbobjptr.h>
#include <dbpl.h>

#include <pfdbaccess.h>
#include "DrawingTest.h"
#include "ValmoLinePub.h"

namespace {

class ValmoLinePubTest : public DrawingTest {
 protected:
  AcDbObjectId AddWire(std::initializer_list<AcGePoint2d> vertices) {
    auto* wire = new AcDbPolyline;
    unsigned index = 0;
    for (const AcGePoint2d& pt : vertices) wire->addVertexAt(index++, pt);
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, wire));
    wire->close();
    return id;
  }

  static std::string Text(const AcGePoint3d& pt) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%g,%g,%g)", pt.x, pt.y, pt.z);
    return buffer;
  }
};

TEST_F(ValmoLinePubTest, ANewWireHasNoAttributesYet) {
  CValmoLinePub wire;
  EXPECT_DOUBLE_EQ(0.0, wire.m_dWidth);
  EXPECT_TRUE(wire.m_strLineType.IsEmpty());
  EXPECT_STREQ("", wire.m_szLayer);
  EXPECT_EQ(-1, wire.m_iColor);
  int count = -1;
  EXPECT_EQ(0, wire.getPortNum(count));
}

TEST_F(ValmoLinePubTest, ALabelIsKeptInWholeSegmentLengthsAndUnitsBeside) {
  const AcDbObjectId wire = AddWire({{100, 100}, {200, 100}, {200, 300}});
  const struct {
    AcGePoint3d label;
    std::string stored;
  } cases[] = {
      {{100, 100, 0}, "(0,0,0)"},     // on the first vertex
      {{350, 100, 5}, "(2,0,5)"},     // 2.5 segment lengths along; z stays
      {{100, 130.7, 0}, "(0,30,0)"},  // beside the start, to the left
      {{140, 60, 0}, "(0,-40,0)"},    // to the right
      {{200, 120, 0}, "(1,20,0)"},    // beside the second vertex
      {{100.0000001, 100, 0}, "(0,0,0)"},
  };
  for (const auto& c : cases) {
    AcGePoint3d pt = c.label;
    EXPECT_EQ(1, CValmoLinePub::makePorpScalePos(wire, pt)) << Text(c.label);
    EXPECT_EQ(c.stored, Text(pt)) << Text(c.label);
  }
}

TEST_F(ValmoLinePubTest, OnlyPolylinesWithAFirstSegmentHaveLabelPositions) {
  const AcDbObjectId cases[] = {AddWire({{0, 0}}), AddWire({{5, 5}, {5, 5}, {9, 9}}), AddPoint(), AcDbObjectId::kNull};
  for (const AcDbObjectId& id : cases) {
    AcGePoint3d pt(7, 8, 9);
    EXPECT_EQ(0, CValmoLinePub::makePorpScalePos(id, pt));
    EXPECT_EQ(0, CValmoLinePub::getPorpScalePos(id, pt));
    EXPECT_TRUE(pt.isEqualTo(AcGePoint3d(7, 8, 9)));
  }
}

TEST_F(ValmoLinePubTest, AStoredPositionComesBackAsAPointBesideEachWire) {
  const struct {
    std::initializer_list<AcGePoint2d> vertices;
    AcGePoint3d stored;
    std::string label;
  } cases[] = {
      {{{0, 0}, {3000, 0}}, {0, 0, 0}, "(0,0,0)"},
      {{{0, 0}, {3000, 0}}, {0, 300, 0}, "(0,300,0)"},
      {{{0, 0}, {3000, 0}}, {1, -250, 0}, "(3000,-250,0)"},
      // Bent wires: only the first segment counts, whatever its direction.
      {{{1000, 0}, {1000, 2000}, {4000, 2000}}, {0, 300, 0}, "(700,0,0)"},
      {{{1000, 0}, {1000, 2000}, {4000, 2000}}, {1, 100, 0}, "(900,2000,0)"},
      {{{0, 0}, {300, 400}, {900, 400}, {900, 0}}, {2, 10, 0}, "(592,806,0)"},
  };
  for (const auto& c : cases) {
    const AcDbObjectId wire = AddWire(c.vertices);
    AcGePoint3d pt = c.stored;
    ASSERT_EQ(1, CValmoLinePub::getPorpScalePos(wire, pt)) << Text(c.stored);
    EXPECT_EQ(c.label, Text(pt)) << Text(c.stored);
    // The round trip: the label point gives back the stored position.
    ASSERT_EQ(1, CValmoLinePub::makePorpScalePos(wire, pt));
    EXPECT_EQ(Text(c.stored), Text(pt)) << c.label;
  }
}

TEST_F(ValmoLinePubTest, OneStoredPositionPlacesTheLabelsOfOtherWiresAlike) {
  const AcDbObjectId first = AddWire({{0, 0}, {1000, 0}});
  AcGePoint3d pt(0, 150, 0);  // placed by the designer beside the first wire's start
  ASSERT_EQ(1, CValmoLinePub::makePorpScalePos(first, pt));
  const AcDbObjectId second = AddWire({{500, 500}, {500, -1500}, {2000, -1500}});
  ASSERT_EQ(1, CValmoLinePub::getPorpScalePos(second, pt));
  EXPECT_EQ("(650,500,0)", Text(pt)) << "150 to the left of the second wire's start, seen along it";
}

}  // namespace
