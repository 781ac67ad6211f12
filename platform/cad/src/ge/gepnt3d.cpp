// AcGePoint3d: transformation, projection onto planes and plane coordinates.
#include "gepnt3d.h"

#include "gemat3d.h"
#include "geplane.h"

// Moves points by matrices and converts them between world and plane coordinates. Rotation and
// mirroring build a matrix and, like operator*, end in setToProduct, while scaling works directly
// on the offset from the fixed point. The plane conversions and the perpendicular projection are
// left to the plane's own methods.
const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

AcGePoint3d::AcGePoint3d(const AcGePlanarEnt& plane, const AcGePoint2d& pnt) { set(plane, pnt); }

AcGePoint3d& AcGePoint3d::set(const AcGePlanarEnt& plane, const AcGePoint2d& pnt) {
  return *this = plane.evalPoint(pnt);
}

AcGePoint3d& AcGePoint3d::setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt) {
  const AcGePoint3d p = pnt;  // pnt may be this point
  double out[4];
  for (unsigned int r = 0; r < 4; ++r)
    out[r] = mat.entry[r][0] * p.x + mat.entry[r][1] * p.y + mat.entry[r][2] * p.z + mat.entry[r][3];
  // A projective bottom row divides through, as homogeneous coordinates do.
  const double w = out[3] != 0.0 ? out[3] : 1.0;
  // Results of 4, 6, 8 with a bottom value of 2 become (2,3,4); a bottom value of 0 is replaced by
  // 1 to avoid dividing by zero.
  return set(out[0] / w, out[1] / w, out[2] / w);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& mat) { return setToProduct(mat, *this); }

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint) {
  return transformBy(AcGeMatrix3d::rotation(angle, vec, wrtPoint));
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane) { return transformBy(AcGeMatrix3d::mirroring(plane)); }

AcGePoint3d& AcGePoint3d::scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint) {
  return *this = wrtPoint + (*this - wrtPoint) * scaleFactor;
}

// Any offset from the plane is lost, so set() with the result gives back this point just when it
// lies on the plane.
AcGePoint2d AcGePoint3d::convert2d(const AcGePlanarEnt& plane) const { return plane.paramOf(*this); }

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& vec) const {
  const AcGeVector3d n = plane.normal();
  const double along = n.dotProduct(vec);
  if (along == 0.0) return *this;  // the direction lies in the plane: no projection exists
  // The length and sign of vec cancel out. From (0,0,4) along (1,0,-2) onto the XY plane, the
  // factor is -4 / -2 = 2 and the result (2,0,0).
  return *this + vec * (-plane.signedDistanceTo(*this) / along);
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const { return plane.closestPointTo(*this); }

bool AcGePoint3d::isEqualTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint3d operator*(const AcGeMatrix3d& mat, const AcGePoint3d& pnt) {
  AcGePoint3d result;
  return result.setToProduct(mat, pnt);
}
