// CValmoLinePub: the wire object and the conversion of a wire's label position to and from the form that a label
// style keeps, relative to the wire's first segment.
#include "ValmoLinePub.h"

#include <cmath>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gevec3d.h>

namespace {

const double kMinSegment = 1e-6;
// A measure a hair short of a whole number counts as that number: the stored form is made of integers and must
// come back from the point made from it.
const double kWholeTol = 1e-9;

// The integer part, toward zero.
double WholePart(double d) { return d < 0.0 ? -std::floor(-d + kWholeTol) : std::floor(d + kWholeTol); }

// The wire's first segment, from p0 to p1; false when the entity is no polyline with a first segment of some
// length.
bool FirstSegment(AcDbObjectId idWire, AcGePoint3d& p0, AcGePoint3d& p1) {
  AcDbObjectPointer<AcDbPolyline> pWire(idWire, AcDb::kForRead);
  if (pWire.openStatus() != Acad::eOk || pWire->numVerts() < 2) return false;
  pWire->getPointAt(0, p0);
  pWire->getPointAt(1, p1);
  return p0.distanceTo(p1) >= kMinSegment;
}

// The unit normal to the left of p0 -> p1, in the plane of the drawing.
AcGeVector3d LeftNormal(const AcGePoint3d& p0, const AcGePoint3d& p1) {
  AcGeVector3d dir(p1.x - p0.x, p1.y - p0.y, 0.0);
  dir.normalize();
  return AcGeVector3d(-dir.y, dir.x, 0.0);
}

}  // namespace

CValmoLinePub::CValmoLinePub() : m_dWidth(0.0), m_iColor(-1) { m_szLayer[0] = '\0'; }

CValmoLinePub::~CValmoLinePub() {}

int CValmoLinePub::makePorpScalePos(AcDbObjectId idWire, AcGePoint3d& pt) {
  AcGePoint3d p0, p1;
  if (!FirstSegment(idWire, p0, p1)) return 0;
  const AcGeVector3d offset(pt.x - p0.x, pt.y - p0.y, 0.0);
  if (offset.length() < kMinSegment) {
    pt.set(0.0, 0.0, 0.0);
    return 1;
  }
  const double dLengths = WholePart(offset.length() / p0.distanceTo(p1));
  const double dSide = WholePart(offset.dotProduct(LeftNormal(p0, p1)));
  pt.set(dLengths, dSide, pt.z);
  return 1;
}

int CValmoLinePub::getPorpScalePos(AcDbObjectId idWire, AcGePoint3d& pt) {
  AcGePoint3d p0, p1;
  if (!FirstSegment(idWire, p0, p1)) return 0;
  const AcGePoint3d ptLabel = p0 + (p1 - p0) * pt.x + LeftNormal(p0, p1) * pt.y;
  pt.set(ptLabel.x, ptLabel.y, pt.z);
  return 1;
}
