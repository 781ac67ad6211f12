// Points and vectors: angles with a reference vector, tolerance tests, rotation, plane coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "PiConstant.h"
#include "ge_expect.h"
#include "gemat3d.h"
#include "geplane.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec2d.h"
#include "gevec3d.h"

namespace {

// expected is the angle from 0 up to 2 pi, measured counterclockwise as seen with ref pointing at
// the viewer. The angle without a reference is derived from it in the test.
struct AngleCase {
  AcGeVector3d from, to, ref;
  double expected;
};

TEST(AcGeVector3d, AngleToMeasuresAboutTheReferenceVector) {
  // Reversing the reference reverses the sense of turning: X to Y is pi / 2 about +Z but 3 pi / 2
  // about -Z.
  const AngleCase cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},      {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 3 * kPi / 2},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2}, {{1, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0.0},
      {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi},  // straight back: the reference cannot tell, pi
      {{1, 0, 0}, {-1, 1, 0}, {0, 0, 1}, 3 * kPi / 4}, {{1, 0, 0}, {-1, -1, 0}, {0, 0, 1}, 5 * kPi / 4},
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(c.expected, c.from.angleTo(c.to, c.ref), 1e-12);
    // Without a reference the angle folds into 0 to pi, so 5 pi / 4 becomes 2 pi - 5 pi / 4 = 3 pi
    // / 4.
    EXPECT_NEAR(std::min(c.expected, 2 * kPi - c.expected), c.from.angleTo(c.to), 1e-12);
  }
}

TEST(AcGeVector3d, ToleranceDecidesZeroLengthAndNormal) {
  // The length 1e-11 lies below the default vector tolerance and above the 1e-12 set further down,
  // so the same vector counts as zero in one case and as a direction in the other.
  const AcGeVector3d tiny(1e-11, 0, 0);
  EXPECT_TRUE(tiny.isZeroLength());
  // kIdentity is the zero vector: normalising what counts as zero gives zero, not a unit vector.
  EXPECT_TRUE(tiny.normal().isEqualTo(AcGeVector3d::kIdentity));
  AcGeTol fine;
  fine.setEqualVector(1e-12);
  EXPECT_FALSE(tiny.isZeroLength(fine));
  EXPECT_TRUE(tiny.normal(fine).isEqualTo(AcGeVector3d::kXAxis));
  // Starts as kOk so that k0This must come from normalize, which works in place and therefore gets
  // a copy.
  AcGe::ErrorCondition flag = AcGe::kOk;
  AcGeVector3d v = tiny;
  v.normalize(AcGeContext::gTol, flag);
  EXPECT_EQ(AcGe::k0This, flag);
  EXPECT_DOUBLE_EQ(0.0, AcGeVector3d::kIdentity.length());
}

TEST(AcGeVector3d, DirectionTests) {
  // Of length 2 on purpose: the direction tests must not require unit vectors.
  const AcGeVector3d x(2, 0, 0);
  EXPECT_TRUE(x.isParallelTo(AcGeVector3d(-5, 0, 0)));
  EXPECT_FALSE(x.isCodirectionalTo(AcGeVector3d(-5, 0, 0)));
  EXPECT_TRUE(x.isCodirectionalTo(AcGeVector3d(5, 0, 0)));
  // A deviation of 1e-6 over a length of 1 is far above the default tolerance, so it already
  // breaks parallelism; the perpendicular test below is as strict.
  EXPECT_FALSE(x.isParallelTo(AcGeVector3d(1, 1e-6, 0)));
  EXPECT_TRUE(x.isPerpendicularTo(AcGeVector3d(0, 3, 4)));
  EXPECT_FALSE(x.isPerpendicularTo(AcGeVector3d(1e-6, 3, 4)));
  EXPECT_FALSE(AcGeVector3d(0, 3, 4).isUnitLength());
  EXPECT_TRUE(AcGeVector3d(0, 0.6, 0.8).isUnitLength());
}

TEST(AcGeVector3d, PerpVectorIsPerpendicularNearEveryAxis) {
  // A cross product with one fixed axis would vanish for a vector along that axis, so the list has
  // vectors on Z, on X, almost on Z and well away from the axes.
  const AcGeVector3d vectors[] = {{0, 0, 1}, {0, 0, -3}, {1, 0, 0}, {0.001, 0.001, 1}, {1, 2, 3}};
  for (const AcGeVector3d& v : vectors) {
    const AcGeVector3d p = v.perpVector();
    EXPECT_FALSE(p.isZeroLength());
    EXPECT_NEAR(0.0, p.dotProduct(v), 1e-12);
  }
}

TEST(AcGePoint3d, RotatesAboutAnAxisThroughAPoint) {
  // Relative to the centre (1, 0, 0) the point is at (1, 0, 0), which turns to (0, 1, 0) and so
  // lands on (1, 1, 0).
  AcGePoint3d p(2, 0, 0);
  p.rotateBy(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 0, 0));
  expectPoint(AcGePoint3d(1, 1, 0), p, 1e-12);
  AcGeVector3d v(1, 0, 0);
  v.rotateBy(kPi / 2, AcGeVector3d(0, 1, 0));
  EXPECT_TRUE(v.isEqualTo(AcGeVector3d(0, 0, -1), AcGeTol()));
  // Continues from the rotated point: its offset (0, 1, 0) from the centre grows to (0, 3, 0).
  p.scaleBy(3, AcGePoint3d(1, 0, 0));
  expectPoint(AcGePoint3d(1, 3, 0), p, 1e-12);
}

TEST(AcGePoint3d, ComparesWithThePointTolerance) {
  const AcGePoint3d p(1, 2, 3);
  // operator== uses the default point tolerance, which these two checks place between 1e-11 and
  // 1e-9.
  EXPECT_TRUE(p == AcGePoint3d(1, 2, 3 + 1e-11));
  EXPECT_FALSE(p == AcGePoint3d(1, 2, 3 + 1e-9));
  AcGeTol loose;
  loose.setEqualPoint(1e-3);
  EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1.0005, 2, 3), loose));
  EXPECT_DOUBLE_EQ(5.0, AcGePoint3d(0, 0, 0).distanceTo(AcGePoint3d(3, 4, 0)));
}

TEST(AcGePoint3d, ConvertsToAndFromPlaneCoordinates) {
  // The first axis has length 2, and coordinates count in axis lengths: 2.5 along it means 5 units
  // in Y.
  const AcGePlane plane(AcGePoint3d(1, 1, 1), AcGeVector3d(0, 2, 0), AcGeVector3d(0, 0, 1));
  const AcGePoint3d p = AcGePoint3d(1, 1, 1) + AcGeVector3d(0, 2, 0) * 2.5 + AcGeVector3d(0, 0, 1) * -3;
  const AcGePoint2d uv = p.convert2d(plane);
  EXPECT_NEAR(2.5, uv.x, 1e-12);
  EXPECT_NEAR(-3.0, uv.y, 1e-12);
  expectPoint(p, AcGePoint3d(plane, uv), 1e-12);
  // A point off the plane converts as its projection.
  EXPECT_NEAR(2.5, (p + AcGeVector3d(7, 0, 0)).convert2d(plane).x, 1e-12);
  // A vector has no position, so the plane's origin plays no part: 4 along Y is 2 axis lengths,
  // and 1 along Z is 1.
  const AcGeVector2d dir = AcGeVector3d(0, 4, 1).convert2d(plane);
  EXPECT_NEAR(2.0, dir.x, 1e-12);
  EXPECT_NEAR(1.0, dir.y, 1e-12);
}

TEST(AcGeVector2d, AnglesAndPerpendicular) {
  // angle() counts counterclockwise from X up to 2 pi, whereas angleTo() below gives the smaller
  // angle without a sign.
  EXPECT_NEAR(3 * kPi / 2, AcGeVector2d(0, -2).angle(), 1e-12);
  EXPECT_NEAR(kPi, AcGeVector2d(1, 0).angleTo(AcGeVector2d(-1, 0)), 1e-12);
  EXPECT_NEAR(kPi / 2, AcGeVector2d(1, 0).angleTo(AcGeVector2d(0, -1)), 1e-12);
  // The perpendicular is the vector turned a quarter counterclockwise, so (3, 1) gives (-1, 3).
  EXPECT_TRUE(AcGeVector2d(3, 1).perpVector().isEqualTo(AcGeVector2d(-1, 3)));
  AcGeVector2d v(1, 0);
  v.rotateBy(kPi / 2);
  EXPECT_TRUE(v.isEqualTo(AcGeVector2d(0, 1)));
  // Mirroring in the direction (1, 1) swaps the coordinates, which takes the turned vector back to
  // (1, 0).
  v.mirror(AcGeVector2d(1, 1));
  EXPECT_TRUE(v.isEqualTo(AcGeVector2d(1, 0)));
}

}  // namespace
