// Matrices: the builders applied to points, composition order, inversion, coordinate systems and planes.
#include <gtest/gtest.h>

#include <cmath>

#include "PiConstant.h"
#include "ge_expect.h"
#include "geline2d.h"
#include "geline3d.h"
#include "gemat2d.h"
#include "gemat3d.h"
#include "geplane.h"
#include "gescl3d.h"

namespace {

// One row of the table that the builder and inverse tests share. matrix must take input to
// expected, and its inverse must take expected back to input. det is the exact determinant, and a
// literal 0.0 also marks the row as singular.
struct TransformCase {
  const char* name;
  AcGeMatrix3d matrix;
  AcGePoint3d input, expected;
  double det;
};

// The expected values can be worked by hand. Turning (2, 1, 5) a quarter about the axis through
// (1, 1, 0) takes the offset (1, 0) to (0, 1), giving (1, 2, 5). A third of a turn about (1, 1, 1)
// carries X onto Y. Mirroring in a line is a half turn, so its determinant is 1, while mirroring
// in a plane or a point gives -1. The projection slides (0, 0, 3) back by twice (1, 0, 1) until z
// is 1, giving (-2, 0, 1). A new row is picked up by both tests, so input and expected must be
// exact inverses unless det is 0.0.
std::vector<TransformCase> transformCases() {
  return {
      {"translation", AcGeMatrix3d::translation(AcGeVector3d(1, -2, 3)), {1, 1, 1}, {2, -1, 4}, 1.0},
      {"rotation about an axis through a point",
       AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d(0, 0, 1), {1, 1, 0}),
       {2, 1, 5},
       {1, 2, 5},
       1.0},
      {"rotation about a slanted axis",
       AcGeMatrix3d::rotation(2 * kPi / 3, AcGeVector3d(1, 1, 1)),
       {1, 0, 0},
       {0, 1, 0},
       1.0},
      {"scaling about a point", AcGeMatrix3d::scaling(2.0, {1, 1, 1}), {2, 3, 1}, {3, 5, 1}, 8.0},
      {"scaling by axes", AcGeMatrix3d::scaling(AcGeScale3d(2, 3, -1), {0, 0, 0}), {1, 1, 1}, {2, 3, -1}, -6.0},
      {"mirroring in a plane",
       AcGeMatrix3d::mirroring(AcGePlane({0, 0, 2}, AcGeVector3d(0, 0, 1))),
       {1, 2, 5},
       {1, 2, -1},
       -1.0},
      {"mirroring in a slanted plane",
       AcGeMatrix3d::mirroring(AcGePlane({0, 0, 0}, AcGeVector3d(1, -1, 0))),
       {3, 0, 7},
       {0, 3, 7},
       -1.0},
      {"mirroring in a line",
       AcGeMatrix3d::mirroring(AcGeLine3d({0, 1, 0}, AcGeVector3d(1, 0, 0))),
       {4, 3, 2},
       {4, -1, -2},
       1.0},
      {"mirroring in a point", AcGeMatrix3d::mirroring(AcGePoint3d(1, 1, 1)), {3, 0, 1}, {-1, 2, 1}, -1.0},
      {"projection along a direction",
       AcGeMatrix3d::projection(AcGePlane({0, 0, 1}, AcGeVector3d(0, 0, 1)), AcGeVector3d(1, 0, 1)),
       {0, 0, 3},
       {-2, 0, 1},
       0.0},
  };
}

TEST(AcGeMatrix3d, BuildersMoveAPointAsTheHostDoes) {
  for (const TransformCase& c : transformCases()) {
    SCOPED_TRACE(c.name);
    expectPoint(c.expected, c.matrix * c.input, 1e-12);
    EXPECT_NEAR(c.det, c.matrix.det(), 1e-12);
  }
}

TEST(AcGeMatrix3d, InverseUndoesEveryRegularBuilder) {
  for (const TransformCase& c : transformCases()) {
    SCOPED_TRACE(c.name);
    // Comparing exactly with 0.0 works because det is the literal from the table, not a computed
    // determinant.
    if (c.det == 0.0) {
      EXPECT_TRUE(c.matrix.isSingular());
      // invert() works in place, so it runs on a copy. A singular matrix has to come out of it
      // unchanged.
      AcGeMatrix3d kept = c.matrix;
      EXPECT_TRUE(kept.invert().isEqualTo(c.matrix));
      continue;
    }
    EXPECT_FALSE(c.matrix.isSingular());
    expectPoint(c.input, c.matrix.inverse() * c.expected, 1e-12);
    // The point check above covers a single point; the product with the inverse covers the whole
    // matrix.
    EXPECT_TRUE((c.matrix * c.matrix.inverse()).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol()));
  }
}

TEST(AcGeMatrix3d, ProductAppliesTheRightFactorFirst) {
  const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0));
  const AcGeMatrix3d turn = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
  // The turn acts first: (1, 0, 0) goes to (0, 1, 0), then the move gives (10, 1, 0). In the other
  // order the point moves to (11, 0, 0) and then turns to (0, 11, 0).
  expectPoint(AcGePoint3d(10, 1, 0), (move * turn) * AcGePoint3d(1, 0, 0), 1e-12);
  expectPoint(AcGePoint3d(0, 11, 0), (turn * move) * AcGePoint3d(1, 0, 0), 1e-12);
  AcGeMatrix3d m = turn;
  // preMultBy puts its argument on the left, so the move is applied after the turn; postMultBy
  // below puts it on the right, so the move comes first.
  m.preMultBy(move);
  EXPECT_TRUE(m.isEqualTo(move * turn));
  m = turn;
  m.postMultBy(move);
  EXPECT_TRUE(m.isEqualTo(turn * move));
  EXPECT_TRUE((move * turn).transpose().transpose().isEqualTo(move * turn));
  // The translation sits in the last column, so transposing brings its x of 10 to row 3, column 0.
  EXPECT_DOUBLE_EQ(10.0, (move * turn).transpose()(3, 0));
}

TEST(AcGeMatrix3d, CoordinateSystems) {
  const AcGePoint3d origin(1, 2, 3);
  // The axes are the world's turned a quarter about Z: perpendicular, of unit length and
  // right-handed. The isUniScaledOrtho check below depends on that.
  const AcGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
  AcGeMatrix3d cs;
  cs.setCoordSystem(origin, x, y, z);
  AcGePoint3d o;
  AcGeVector3d ax, ay, az;
  cs.getCoordSystem(o, ax, ay, az);
  expectPoint(origin, o, 1e-12);
  EXPECT_TRUE(ax.isEqualTo(x) && ay.isEqualTo(y) && az.isEqualTo(z));
  // Two units along the system's X axis (0, 1, 0) from the origin (1, 2, 3) give (1, 4, 3).
  expectPoint(AcGePoint3d(1, 4, 3), cs * AcGePoint3d(2, 0, 0), 1e-12);
  EXPECT_TRUE(cs.isUniScaledOrtho());

  // Aligning the world to that system maps each world axis onto the system's axis.
  const AcGeMatrix3d align = AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                                         AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, origin, x, y, z);
  EXPECT_TRUE(align.isEqualTo(cs));
  // With the two systems swapped the result is the inverse mapping, so (1, 4, 3) goes back to (2,
  // 0, 0).
  const AcGeMatrix3d back = AcGeMatrix3d::alignCoordSys(origin, x, y, z, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                                        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  expectPoint(AcGePoint3d(2, 0, 0), back * AcGePoint3d(1, 4, 3), 1e-12);
}

TEST(AcGeMatrix3d, PlaneSystemsFollowTheArbitraryAxisRule) {
  EXPECT_TRUE(AcGeMatrix3d::planeToWorld(AcGeVector3d(0, 0, 1)).isEqualTo(AcGeMatrix3d::kIdentity));
  // A downward normal turns the X axis round, as for an entity extruded along -Z.
  EXPECT_TRUE(AcGeMatrix3d::planeToWorld(AcGeVector3d(0, 0, -1)).getCsXAxis().isEqualTo(AcGeVector3d(-1, 0, 0)));
  // For a normal along X, the plane's X axis is world Z cross the normal, which is (0, 1, 0).
  EXPECT_TRUE(AcGeMatrix3d::planeToWorld(AcGeVector3d(1, 0, 0)).getCsXAxis().isEqualTo(AcGeVector3d(0, 1, 0)));

  const AcGePlane plane(AcGePoint3d(0, 0, 5), AcGeVector3d(1, 1, 1));
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(plane);
  // The point is built from the plane's own axes, so the test need not know which axes the plane
  // chose for this normal, just that the plane and both matrices agree on them.
  const AcGePoint3d inPlane = plane.evalPoint(AcGePoint2d(2, -3));
  expectPoint(AcGePoint3d(2, -3, 0), toPlane * inPlane, 1e-12);
  expectPoint(inPlane, AcGeMatrix3d::planeToWorld(plane) * AcGePoint3d(2, -3, 0), 1e-12);
  // One step along the normal has to read as a height of 1, so normal() must be of unit length
  // although the plane was given (1, 1, 1).
  EXPECT_NEAR(1.0, (toPlane * (inPlane + plane.normal())).z, 1e-12);
}

TEST(AcGeScale3d, ExtractsAndRemovesTheScaleOfAMatrix) {
  // With the scaling on the right, the matrix columns are the rotation's columns stretched to
  // lengths 2, 3 and 4. Swapping the factors would mix the X and Y scales.
  AcGeMatrix3d m = AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(AcGeScale3d(2, 3, 4));
  AcGeScale3d s;
  s.extractScale(m);
  EXPECT_TRUE(s.isEqualTo(AcGeScale3d(2, 3, 4)));
  // removeScale changes m in place. Its determinant was 2 * 3 * 4 = 24 and falls to 1 once the
  // pure rotation is left.
  s.removeScale(m);
  EXPECT_TRUE(m.isUniScaledOrtho());
  EXPECT_NEAR(1.0, m.det(), 1e-12);
  EXPECT_TRUE(AcGeScale3d(2).isProportional());
  EXPECT_FALSE(AcGeScale3d(2, 2, 1).isProportional());
}

TEST(AcGeMatrix2d, RotatesAndMirrorsInThePlane) {
  AcGePoint2d p(2, 1);
  // The offset of (2, 1) from (1, 1) is (1, 0), which turns to (0, 1) and gives (1, 2). The
  // mirroring in the line y = x below starts from that result and swaps the coordinates back to
  // (2, 1).
  p.transformBy(AcGeMatrix2d::rotation(kPi / 2, AcGePoint2d(1, 1)));
  EXPECT_TRUE(p.isEqualTo(AcGePoint2d(1, 2), AcGeTol()));
  p.mirror(AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(1, 1)));
  EXPECT_TRUE(p.isEqualTo(AcGePoint2d(2, 1), AcGeTol()));
  const AcGeMatrix2d m = AcGeMatrix2d::translation(AcGeVector2d(3, 0)) * AcGeMatrix2d::scaling(2);
  EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
  // The translation leaves the determinant alone; scaling both axes by 2 makes it 4.
  EXPECT_NEAR(4.0, m.det(), 1e-12);
  EXPECT_NEAR(-1.0, AcGeMatrix2d::mirroring(AcGeLine2d(AcGePoint2d(0, 0), AcGePoint2d(1, 2))).det(), 1e-12);
}

}  // namespace
