// CValmoPub, points: conversions between list-interface points and geometry points, comparisons with their
// tolerances, closest points on curves and moving a point along a direction.
#include "ValmoPub.h"

#include <dbcurve.h>
#include <dbmain.h>
#include <gegbl.h>
#include <cmath>
#include <cstdarg>

void CValmoPub::adsPtToPt3d(const double adsPt[3], AcGePoint3d& pt) { pt.set(adsPt[0], adsPt[1], adsPt[2]); }

void CValmoPub::adsPtToPt2d(const double adsPt[3], AcGePoint2d& pt) { pt.set(adsPt[0], adsPt[1]); }

void CValmoPub::pt3dToadsPt(AcGePoint3d pt, double (&adsPt)[3]) {
  adsPt[0] = pt.x;
  adsPt[1] = pt.y;
  adsPt[2] = pt.z;
}

// Writes only the first two elements; the third keeps whatever value the caller left in it.
void CValmoPub::pt2dToadsPt(AcGePoint2d pt, double (&adsPt)[3]) {
  adsPt[0] = pt.x;
  adsPt[1] = pt.y;
}

void CValmoPub::pt3dTopt2d(AcGePoint3d pt, AcGePoint2d& pt2d) { pt2d.set(pt.x, pt.y); }

void CValmoPub::pt2dTopt3d(AcGePoint2d pt2d, AcGePoint3d& pt) { pt.set(pt2d.x, pt2d.y, 0.0); }

void CValmoPub::CopyAdsPoint(const double src[3], double dst[3]) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

// A failed lookup comes back as a null id, so callers test the id itself and get no error status.
AcDbObjectId CValmoPub::AdsNameToObjId(const ads_name name) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) id.setNull();
  return id;
}

// Compares in XY only, with the global tolerance, so the result follows any change to gTol.
bool CValmoPub::Is2PtEqual(AcGePoint3d pt1, AcGePoint3d pt2) {
  return std::hypot(pt1.x - pt2.x, pt1.y - pt2.y) <= AcGeContext::gTol.equalPoint();
}

// The bound is strict: a dTol of 0 matches nothing, not even two identical points.
int CValmoPub::Is2PtEqualEx(AcGePoint3d pt1, AcGePoint3d pt2, double dTol) {
  return std::hypot(pt1.x - pt2.x, pt1.y - pt2.y) < dTol ? 1 : 0;
}

int CValmoPub::Is2PtEqualEx(const double pt1[3], const double pt2[3], double dTol) {
  return Is2PtEqualEx(AcGePoint3d(pt1[0], pt1[1], pt1[2]), AcGePoint3d(pt2[0], pt2[1], pt2[2]), dTol);
}

// Tests each axis on its own: offsets of 0.9e-7 in both x and y pass here, although the distance
// of about 1.27e-7 would fail Is2PtEqualEx with 1e-7.
bool CValmoPub::PointEq(const double pt1[3], const double pt2[3]) {
  return std::fabs(pt1[0] - pt2[0]) < 1e-7 && std::fabs(pt1[1] - pt2[1]) < 1e-7;
}

double CValmoPub::PtDistanceToPt(AcGePoint3d pt1, AcGePoint3d pt2) { return std::hypot(pt1.x - pt2.x, pt1.y - pt2.y); }

namespace {

// The XY distance from the point (z dropped) to the curve's closest point; negative when there is none.
double FlatDistanceToCurve(AcGePoint3d pt, AcDbCurve* pCurve, bool bExtend) {
  if (pCurve == nullptr) return -1.0;
  // With z dropped on both sides, a flat curve at elevation 50 still gives 0 for a point over its
  // path.
  pt.z = 0.0;
  AcGePoint3d ptOn;
  if (pCurve->getClosestPointTo(pt, ptOn, bExtend) != Acad::eOk) return -1.0;
  ptOn.z = 0.0;
  return std::hypot(ptOn.x - pt.x, ptOn.y - pt.y);
}

}  // namespace

int CValmoPub::IsPointOnCurve(AcGePoint3d pt, AcDbCurve* pCurve) {
  const double dDist = FlatDistanceToCurve(pt, pCurve, false);
  // The lower bound keeps the -1 of a failed lookup from passing as a tiny distance.
  return dDist >= 0.0 && dDist < 1e-7 ? 1 : 0;
}

// Same test as IsPointOnCurve with a tolerance a thousand times wider; the frame tests use this
// one.
bool CValmoPub::isPointOnCurve(AcGePoint3d pt, AcDbCurve* pCurve) {
  const double dDist = FlatDistanceToCurve(pt, pCurve, false);
  return dDist >= 0.0 && dDist < 0.0001;
}

// Measures to the curve extended past its ends, and also returns 0 for a null curve or a failed
// lookup, so 0 alone does not prove contact.
double CValmoPub::PtDistanceToCurve(AcGePoint3d pt, AcDbCurve* pCurve) {
  if (pCurve == nullptr) return 0.0;
  AcGePoint3d ptOn;
  if (pCurve->getClosestPointTo(pt, ptOn, true) != Acad::eOk) return 0.0;
  return std::hypot(ptOn.x - pt.x, ptOn.y - pt.y);
}

bool CValmoPub::IsZeroLowPrecision(double dValue) { return dValue >= -0.0001 && dValue <= 0.0001; }

namespace {

// The smallest (or largest) of first and the count - 1 doubles of the list.
double Extreme(int iCount, double dFirst, va_list args, bool bLargest) {
  double dResult = dFirst;
  for (int i = 1; i < iCount; ++i) {
    // Every variable argument must be a double, since an int literal such as 3 would be read
    // wrongly. The count includes dFirst: three values need iCount 3.
    const double dNext = va_arg(args, double);
    dResult = bLargest ? std::max(dResult, dNext) : std::min(dResult, dNext);
  }
  return dResult;
}

}  // namespace

double CValmoPub::MinValue(int iCount, double dFirst, ...) {
  va_list args;
  va_start(args, dFirst);
  const double dMin = Extreme(iCount, dFirst, args, false);
  va_end(args);
  return dMin;
}

double CValmoPub::MaxValue(int iCount, double dFirst, ...) {
  va_list args;
  va_start(args, dFirst);
  const double dMax = Extreme(iCount, dFirst, args, true);
  va_end(args);
  return dMax;
}

int CValmoPub::movePoint3d(AcGeVector3d vecDir, double dDist, AcGePoint3d& pt) {
  // Normalizing makes dDist the real distance whatever the vector's length: direction (3, 4, 0)
  // with dDist 10 moves the point by (6, 8, 0).
  vecDir.normalize();
  pt += vecDir * dDist;
  return 1;
}
