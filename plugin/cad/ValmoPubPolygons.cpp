// CValmoPub, point lists and polygons: line and segment intersection, area, orientation, reversing, duplicate
// removal and comparison of point lists; unattached polylines from points; entity kinds and a few curve reads.
#include "ValmoPub.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <acutads.h>
#include <dbents.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <dbsymtb.h>

namespace {

const double kParallel = 0.00001;
const double kPi = 3.1415926545897;  // the value the segment test compares with

// A product counts as non-negative also when it is within 0.00001 of zero.
bool NonNegative(double dValue) { return dValue >= 0.0 || std::fabs(dValue) < 0.00001; }

bool Near(double x, double y, double px, double py) { return std::hypot(x - px, y - py) < 0.0001; }

// Swaps from both ends towards the middle; with an odd count the middle element stays in place.
template <class T>
void Reverse(AcArray<T>& ary) {
  const int n = ary.length();
  for (int i = 0; i < n / 2; ++i) std::swap(ary[i], ary[n - 1 - i]);
}

}  // namespace

// Intersects the two infinite lines through the point pairs; JudgeIntersect adds the limits of the
// segments. The results are valid only when 1 is returned, since x may be written before a return
// of 0. The lines (0,0)-(10,10) and (0,10)-(10,0) give d = -200, x = -1000 / -200 = 5 and y = 5.
int CValmoPub::JudgeCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double& x, double& y) {
  const double d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
  // d is the cross product of the two directions, so it scales with both lengths and not with the
  // angle alone.
  if (std::fabs(d) < kParallel) return 0;
  x = ((y1 - y3) * (x2 - x1) * (x4 - x3) + (y4 - y3) * (x2 - x1) * x3 - (x4 - x3) * (y2 - y1) * x1) / d;
  // y is read off a line that is not vertical, as the division by its x difference would otherwise
  // fail.
  if (std::fabs(x4 - x3) >= kParallel) {
    y = y3 + (y4 - y3) * (x - x3) / (x4 - x3);
    return 1;
  }
  if (std::fabs(x2 - x1) >= kParallel) {
    y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    return 1;
  }
  return 0;
}

int CValmoPub::JudgeIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double& x, double& y) {
  if (!JudgeCross(x1, y1, x2, y2, x3, y3, x4, y4, x, y)) return 0;
  // The product is non-negative when x lies between x3 and x4 in either order: for x3 = 10, x4 = 2
  // and x = 5 it is (-5) * (-3) = 15.
  const bool bInSecondX = NonNegative((x - x3) * (x4 - x));
  const bool bInFirst = NonNegative((x - x1) * (x2 - x)) && NonNegative((y - y1) * (y2 - y));
  if (bInSecondX && NonNegative((y - y3) * (y4 - y)) && bInFirst) return 1;
  // An intersection at an end of one segment may miss a range check by rounding, so being near
  // that end stands in for part of the checks.
  if ((Near(x, y, x1, y1) || Near(x, y, x2, y2)) && bInSecondX) return 1;
  if ((Near(x, y, x3, y3) || Near(x, y, x4, y4)) && bInFirst) return 1;
  return 0;
}

// Sums the cross products of neighbouring points and halves them; the absolute value drops the
// orientation. A repeated closing point adds a zero term, so open and closed lists give the same
// area. A 10 by 10 square at the origin sums to 200, giving 100.
double CValmoPub::CalcMPtArea(const AcArray<AcGePoint3d>& aryPts) {
  const int n = aryPts.length();
  if (n < 3) return 0.0;
  double dSum = 0.0;
  for (int i = 0; i < n; ++i) {
    const AcGePoint3d& a = aryPts[i];
    const AcGePoint3d& b = aryPts[(i + 1) % n];
    dSum += a.x * b.y - b.x * a.y;
  }
  return std::fabs(dSum / 2.0);
}

bool CValmoPub::IsPointAsLine(AcGePoint3d ptA, AcGePoint3d ptB, AcGePoint3d pt) {
  // The ends are handled first because a zero-length vector has no angle.
  if (Is2PtEqualEx(ptA, pt, 1e-7) || Is2PtEqualEx(ptB, pt, 1e-7)) return true;
  const double ax = ptA.x - pt.x, ay = ptA.y - pt.y, bx = ptB.x - pt.x, by = ptB.y - pt.y;
  // This is the angle at pt between the directions to A and B. Between the ends they oppose each
  // other: A (0, 0), B (10, 0) and pt (5, 0) give pi, while pt (15, 0) gives 0 and fails.
  const double dAngle = std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);  // 0 to pi
  return std::fabs(dAngle - kPi) <= 0.0001;
}

// Compares position by position, so the same outline started at another vertex or reversed is
// unequal; two empty lists are equal.
bool CValmoPub::Is2AcGePoint3dArrayEqual(AcArray<AcGePoint3d>& ary1, AcArray<AcGePoint3d>& ary2, double dTol) {
  if (ary1.length() != ary2.length()) return false;
  for (int i = 0; i < ary1.length(); ++i)
    if (!Is2PtEqualEx(ary1[i], ary2[i], dTol)) return false;
  return true;
}

// To find further matches, call again with iStart one past the index found; a miss sets iIndex to
// -1, and a negative iStart counts as 0.
bool CValmoPub::AcGePoint3dArrayFindEx(AcArray<AcGePoint3d>& aryPts, AcGePoint3d& pt, int& iIndex, double dTol,
                                       int iStart) {
  for (int i = std::max(iStart, 0); i < aryPts.length(); ++i)
    if (Is2PtEqualEx(aryPts[i], pt, dTol)) {
      iIndex = i;
      return true;
    }
  iIndex = -1;
  return false;
}

void CValmoPub::clear3dPtArrayZValue(AcArray<AcGePoint3d>& aryPts) {
  for (int i = 0; i < aryPts.length(); ++i) aryPts[i].z = 0.0;
}

void CValmoPub::DelRedundancyPt(AcArray<AcGePoint3d>& aryPts) {
  for (int i = 1; i < aryPts.length();) {
    // The index stays put after a removal, so a run of equal points shrinks to its first. Only
    // neighbours are compared, which keeps the closing point of a longer closed list.
    if (Is2PtEqualEx(aryPts[i - 1], aryPts[i], 1e-7))
      aryPts.removeAt(i);
    else
      ++i;
  }
}

void CValmoPub::SwapHAndE(AcArray<AcGePoint3d>& aryPts) { Reverse(aryPts); }

void CValmoPub::SwapHAndE(AcArray<CURVE_VERTEX>& aryVertices) { Reverse(aryVertices); }

// Does not sort: it leaves the ring as it is or reverses it whole, so that it runs clockwise for a
// nonzero iClockwise and counterclockwise for 0.
void CValmoPub::MPointSort(AcArray<AcGePoint3d>& aryPts, int iClockwise) {
  const int n = aryPts.length();
  if (n == 0) return;
  int iPivot = 0;
  for (int i = 1; i < n; ++i)
    if (aryPts[i].y < aryPts[iPivot].y) iPivot = i;
  const double dLowY = aryPts[iPivot].y;
  // The rightmost of the lowest points is an outer corner of the ring, so the turn there shows the
  // direction of the whole ring, even a concave one.
  for (int i = 0; i < n; ++i)
    if (aryPts[i].y == dLowY && aryPts[i].x > aryPts[iPivot].x) iPivot = i;
  const AcGePoint3d& pivot = aryPts[iPivot];
  const AcGePoint3d& prev = aryPts[iPivot == 0 ? n - 1 : iPivot - 1];
  const AcGePoint3d& next = aryPts[iPivot == n - 1 ? 0 : iPivot + 1];
  const ads_point p = {pivot.x, pivot.y, pivot.z}, a = {prev.x, prev.y, prev.z}, b = {next.x, next.y, next.z};
  // In the counterclockwise square (0,0), (10,0), (10,10), (0,10) the pivot is (10,0): the
  // previous point lies at angle pi and the next at pi/2, so the difference is positive.
  const double a1 = acutAngle(p, a), a2 = acutAngle(p, b);
  const double dDiff = a1 - a2;
  if ((a1 == 0.0 || dDiff > 0.0) && iClockwise != 0)
    Reverse(aryPts);
  else if (dDiff < 0.0 && iClockwise == 0)
    Reverse(aryPts);
}

int CValmoPub::SortPtsOnCurve(AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryPts) {
  std::vector<std::pair<double, AcGePoint3d>> keyed;
  for (int i = 0; i < aryPts.length(); ++i) {
    double dDist = 0.0;
    // A point whose distance cannot be read gets 0 and sorts to the front; with a null curve all
    // keys are 0.
    if (pCurve == nullptr || pCurve->getDistAtPoint(aryPts[i], dDist) != Acad::eOk) dDist = 0.0;
    keyed.emplace_back(dDist, aryPts[i]);
  }
  // A stable sort keeps points with equal distances in their input order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const std::pair<double, AcGePoint3d>& a, const std::pair<double, AcGePoint3d>& b) {
                     return a.first < b.first;
                   });
  for (int i = 0; i < aryPts.length(); ++i) aryPts[i] = keyed[size_t(i)].second;
  return 1;
}

// The polyline is not added to a database, so it belongs to the caller, who deletes it as
// OutlinesCross does. Heights are dropped.
AcDbPolyline* CValmoPub::CreatePline(AcArray<AcGePoint3d> aryPts, int iClose) {
  AcDbPolyline* pPline = new (std::nothrow) AcDbPolyline;
  if (pPline == nullptr) {
    acutPrintf("\n创建Polyline错误！");
    return nullptr;
  }
  for (int i = 0; i < aryPts.length(); ++i)
    pPline->addVertexAt(pPline->numVerts(), AcGePoint2d(aryPts[i].x, aryPts[i].y));
  // Closing repeats the first vertex and does not set the closed flag; ends within 0.01 of each
  // other count as closed already.
  if (iClose != 0 && aryPts.length() > 0 && aryPts.first().distanceTo(aryPts.last()) > 0.01)
    pPline->addVertexAt(pPline->numVerts(), AcGePoint2d(aryPts.first().x, aryPts.first().y));
  return pPline;
}

// iEdge is the 1-based edge in corner order; with the corners of GetFramePos that is bottom,
// right, top, left. The lower left corner lies on edges 1 and 4 and reports 1. On false iEdge is
// left unchanged.
bool CValmoPub::IsCurveTouchFrame(AcGePoint3d pt1, AcGePoint3d pt2, AcArray<AcGePoint3d>& aryFrame, int& iEdge) {
  if (aryFrame.length() < 4) return false;
  for (int i = 0; i < 4; ++i) {
    AcDbLine edge(aryFrame[i], aryFrame[(i + 1) % 4]);
    if (isPointOnCurve(pt1, &edge) || isPointOnCurve(pt2, &edge)) {
      iEdge = i + 1;
      return true;
    }
  }
  return false;
}

// Tests only the two ends, so a curve that crosses the border midway does not count. iEdge is
// cleared first because the point version leaves it alone on a miss.
bool CValmoPub::IsCurveTouchFrame(AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryFrame, int& iEdge) {
  iEdge = 0;
  AcGePoint3d ptStart, ptEnd;
  if (pCurve == nullptr || pCurve->getStartPoint(ptStart) != Acad::eOk || pCurve->getEndPoint(ptEnd) != Acad::eOk)
    return false;
  return IsCurveTouchFrame(ptStart, ptEnd, aryFrame, iEdge);
}

// isKindOf also accepts derived classes; null and kinds not listed give -1.
int CValmoPub::JudgeType(AcDbEntity* pEnt) {
  if (pEnt == nullptr) return -1;
  if (pEnt->isKindOf(AcDbPoint::desc())) return 0;
  if (pEnt->isKindOf(AcDbLine::desc())) return 1;
  if (pEnt->isKindOf(AcDbArc::desc())) return 2;
  if (pEnt->isKindOf(AcDbCircle::desc())) return 3;
  if (pEnt->isKindOf(AcDbPolyline::desc())) return 4;
  if (pEnt->isKindOf(AcDb2dPolyline::desc())) return 5;
  if (pEnt->isKindOf(AcDb3dPolyline::desc())) return 6;
  if (pEnt->isKindOf(AcDbText::desc())) return 7;
  if (pEnt->isKindOf(AcDbShape::desc())) return 9;
  if (pEnt->isKindOf(AcDbBlockReference::desc())) return 12;
  return -1;
}

void CValmoPub::GetMinMaxPt(AcDbEntity* pEnt, AcGePoint3d& ptMin, AcGePoint3d& ptMax) {
  AcDbExtents extents;
  // On failure both points keep their old values, so callers should set them beforehand.
  if (pEnt == nullptr || pEnt->getGeomExtents(extents) != Acad::eOk) return;
  ptMin = extents.minPoint();
  ptMax = extents.maxPoint();
}

bool CValmoPub::GetMinMaxPt(AcDbObjectId id, AcGePoint3d& ptMin, AcGePoint3d& ptMax) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) return false;
  GetMinMaxPt(pEnt, ptMin, ptMax);
  pEnt->close();
  return true;
}

void CValmoPub::GetPlineWidth(AcDbCurve* pCurve, double& dStart, double& dEnd) {
  // -1 in both remains only when the curve is neither kind of polyline.
  dStart = dEnd = -1.0;
  if (AcDb2dPolyline* p2d = AcDb2dPolyline::cast(pCurve)) {
    dStart = p2d->defaultStartWidth();
    dEnd = p2d->defaultEndWidth();
  } else if (AcDbPolyline* pLw = AcDbPolyline::cast(pCurve)) {
    // Converted to a 2D polyline, a constant width becomes its default widths; other widths stay on the vertices.
    double dWidth = 0.0;
    if (pLw->getConstantWidth(dWidth) != Acad::eOk) dWidth = 0.0;
    dStart = dEnd = dWidth;
  }
}

void CValmoPub::GetPlineElevation(AcDbCurve* pCurve, double& dElevation) {
  dElevation = 0.0;
  if (AcDbPolyline* pLw = AcDbPolyline::cast(pCurve))
    dElevation = pLw->elevation();
  else if (AcDb2dPolyline* p2d = AcDb2dPolyline::cast(pCurve))
    dElevation = p2d->elevation();
}

// Reads the color of the entity's layer, not the entity's own; iColor is untouched when the layer
// cannot be opened.
void CValmoPub::getEntLayerColor(AcDbEntity* pEnt, int& iColor) {
  AcDbLayerTableRecord* pLayer = nullptr;
  if (pEnt == nullptr || acdbOpenObject(pLayer, pEnt->layerId(), AcDb::kForRead) != Acad::eOk) {
    acutPrintf("\n层表打开错误！\n");
    return;
  }
  iColor = pLayer->color().colorIndex();
  pLayer->close();
}

// Each entry of aryRemove takes out one occurrence at most: removing {a} from {a, b, a} leaves {b,
// a}. Ids that are not found are skipped.
void CValmoPub::DelSubIdArray(AcArray<AcDbObjectId>& aryIds, AcArray<AcDbObjectId>& aryRemove) {
  for (int i = 0; i < aryRemove.length(); ++i) {
    int iAt = -1;
    if (aryIds.find(aryRemove[i], iAt)) aryIds.removeAt(iAt);
  }
}
