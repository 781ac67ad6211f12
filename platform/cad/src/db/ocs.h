// Object coordinate systems and the effect of a transformation on a plane: helpers of the planar entities.
#pragma once

#include <cmath>
#include "acdb.h"
#include "gemat3d.h"
#include "geplane.h"
#include "gepnt2d.h"

constexpr double kPfTwoPi = 6.28318530717958647692;
constexpr double kPfPi = 3.14159265358979323846;
// The point tolerance of the curve queries (points closer than this are on the curve).
constexpr double kPfPointTol = 1e-7;

// OCS to world for a normal (the host's arbitrary-axis rule); its inverse maps world to OCS.
AcGeMatrix3d pfOcsToWorld(const AcGeVector3d& normal);
AcGeMatrix3d pfWorldToOcs(const AcGeVector3d& normal);
AcGeVector3d pfOcsXAxis(const AcGeVector3d& normal);
AcGeVector3d pfOcsYAxis(const AcGeVector3d& normal);
// An angle brought into [0, 2 pi).
double pfNormalizeAngle(double angle);
// The unit direction at an angle from the OCS x axis, in the plane of the normal.
AcGeVector3d pfOcsDirection(const AcGeVector3d& normal, double angle);
// The angle in [0, 2 pi) of a direction's projection into the plane, from the OCS x axis.
double pfOcsAngle(const AcGeVector3d& normal, const AcGeVector3d& direction);

// What a transformation does to a plane with the given normal: the image plane's normal (the plane's geometric
// normal, M^-T n), the in-plane scale, whether it is a similarity (uniform) and whether it reverses the sense of
// rotation about the new normal (a mirror).
struct PfPlaneImage {
  AcGeVector3d normal;
  double scale = 1.0;
  bool uniform = true;
  bool reversed = false;
  AcGeVector3d xImage;  // image of the OCS x axis (not normalised)
  AcGeVector3d yImage;
};
PfPlaneImage pfPlaneImage(const AcGeMatrix3d& xform, const AcGeVector3d& normal);
// The linear part of a matrix applied to a vector.
AcGeVector3d pfTransformVector(const AcGeMatrix3d& xform, const AcGeVector3d& v);

// getPlane of an entity that always lies in one plane: the plane through the point with the normal.
Acad::ErrorStatus pfPlanar(const AcGePoint3d& origin, const AcGeVector3d& normal, AcGePlane& plane,
                           AcDb::Planarity& type);
