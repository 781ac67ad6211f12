// Object coordinate systems and plane images.
#include "ocs.h"

namespace {

// The world's own z axis (any positive length): its OCS is the world coordinate system.
bool isWorldZ(const AcGeVector3d& normal) { return normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0; }

}  // namespace

AcGeMatrix3d pfOcsToWorld(const AcGeVector3d& normal) {
  // The comparison is exact: (0, 0, 5) takes this short way, while (0, 0, -1) or a slightly tilted
  // normal goes through the full construction.
  if (isWorldZ(normal)) return AcGeMatrix3d::kIdentity;
  AcGeMatrix3d m;
  m.setToPlaneToWorld(normal.isZeroLength() ? AcGeVector3d(0, 0, 1) : normal.normal());
  // Leaves a pure rotation about the origin, so points and directions convert alike.
  m.setTranslation(AcGeVector3d(0, 0, 0));
  return m;
}

AcGeMatrix3d pfWorldToOcs(const AcGeVector3d& normal) {
  return isWorldZ(normal) ? AcGeMatrix3d::kIdentity : pfOcsToWorld(normal).inverse();
}

AcGeVector3d pfOcsXAxis(const AcGeVector3d& normal) { return pfOcsToWorld(normal).getCsXAxis(); }

AcGeVector3d pfOcsYAxis(const AcGeVector3d& normal) { return pfOcsToWorld(normal).getCsYAxis(); }

double pfNormalizeAngle(double angle) {
  angle = std::fmod(angle, kPfTwoPi);
  // fmod keeps the sign of its argument, so -pi/2 arrives here negative and becomes 3 pi/2.
  if (angle < 0) angle += kPfTwoPi;
  // A tiny negative angle such as -1e-20 rounds to exactly 2 pi in the addition above; this brings
  // it back to 0.
  if (angle >= kPfTwoPi) angle -= kPfTwoPi;
  return angle;
}

AcGeVector3d pfOcsDirection(const AcGeVector3d& normal, double angle) {
  return pfOcsXAxis(normal) * std::cos(angle) + pfOcsYAxis(normal) * std::sin(angle);
}

double pfOcsAngle(const AcGeVector3d& normal, const AcGeVector3d& direction) {
  const double x = direction.dotProduct(pfOcsXAxis(normal));
  return pfNormalizeAngle(std::atan2(direction.dotProduct(pfOcsYAxis(normal)), x));
}

AcGeVector3d pfTransformVector(const AcGeMatrix3d& xform, const AcGeVector3d& v) {
  AcGeVector3d out = v;
  out.transformBy(xform);
  return out;
}

PfPlaneImage pfPlaneImage(const AcGeMatrix3d& xform, const AcGeVector3d& normal) {
  PfPlaneImage image;
  const AcGeVector3d x = pfOcsXAxis(normal);
  const AcGeVector3d y = pfOcsYAxis(normal);
  image.xImage = pfTransformVector(xform, x);
  image.yImage = pfTransformVector(xform, y);
  const double lx = image.xImage.length();
  const double ly = image.yImage.length();
  image.scale = lx;
  // Only the plane counts: with normal z, scaling by (2, 2, 5) is uniform with scale 2, but (2, 1,
  // 1) is not.
  image.uniform = lx > 1e-12 && std::fabs(lx - ly) <= 1e-9 * std::max(1.0, lx) &&
                  std::fabs(image.xImage.dotProduct(image.yImage)) <= 1e-9 * std::max(1.0, lx * ly);
  const AcGeVector3d oriented = image.xImage.crossProduct(image.yImage);
  const double det = xform.det();
  image.reversed = det < 0;
  // A mirror turns the cross product round, and the sign of the determinant turns it back.
  // Mirroring x under normal z gives the product (0, 0, -1) and determinant -1, hence normal (0,
  // 0, 1) with reversed set. A collapsed plane keeps its old normal.
  image.normal = oriented.isZeroLength() ? normal : (det < 0 ? -oriented : oriented).normal();
  return image;
}

Acad::ErrorStatus pfPlanar(const AcGePoint3d& origin, const AcGeVector3d& normal, AcGePlane& plane,
                           AcDb::Planarity& type) {
  plane.set(origin, normal);
  type = AcDb::kPlanar;
  return Acad::eOk;
}
