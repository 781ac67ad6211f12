// CValmoEnt curve points: the points and vertices of lines and polylines, point tests against curves, curve
// areas, and conversions to lightweight polylines.
#include "ValmoEnt.h"

#include <cmath>

#include "PolyVertexChoice.h"
#include "ValmoBlk.h"
#include "ValmoPub.h"

namespace {

// Reads curves into plain arrays and answers questions about them within one shared tolerance. The
// readers dispatch on the exact class of the entity; point lists repeat the first point of a
// closed curve at the end, while vertex lists do not repeat it and carry bulges. Most functions
// return 1 or 0 for success, and the tests for position return a code instead. The conversions
// either add a new polyline beside the source or replace an entity under its own id.
const double kOnCurve = 0.0001;
const double kPi = 3.14159265358979323846;

// The exact class name, without regard to case: derived classes are not taken for their bases.
bool IsClass(const AcRxObject* pObj, const char* szName) {
  return pObj != NULL && pObj->isA() != NULL && CString(pObj->isA()->name()).CompareNoCase(szName) == 0;
}

// Drops the height, so that distances are measured in the XY plane.
AcGePoint3d Flat(const AcGePoint3d& pt) { return AcGePoint3d(pt.x, pt.y, 0.0); }

// The angle between two vectors of the plane, 0 to pi.
double AngleBetween(const AcGeVector2d& a, const AcGeVector2d& b) {
  // atan2 of the cross and dot products needs no unit vectors and stays accurate near 0 and pi,
  // where an arc cosine loses precision. A zero vector gives 0, not an error.
  return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

}  // namespace

// Appends to the array without clearing it. If a vertex cannot be read, the result is 0 and the
// points read so far remain in the array.
int CValmoEnt::GetPolylinePoints(AcDbPolyline* pPline, AcArray<AcGePoint3d>& aryPts) {
  if (pPline == NULL) return 0;
  AcGePoint3d pt;
  for (unsigned i = 0; i < pPline->numVerts(); ++i) {
    if (pPline->getPointAt(i, pt) != Acad::eOk) return 0;
    aryPts.append(pt);
  }
  if (pPline->isClosed() && pPline->numVerts() > 0) {
    pPline->getPointAt(0, pt);
    aryPts.append(pt);
  }
  return 1;
}

int CValmoEnt::Get2dPolylinePoints(AcDb2dPolyline* pPline, AcArray<AcGePoint3d>& aryPts) {
  // The array may already hold points, so the first point of this polyline is remembered by index.
  const int iFirst = aryPts.length();
  const bool bOk = WalkChosenVertices<AcDb2dVertex>(
      pPline, false, [&](const AcDb2dVertex& vertex) { aryPts.append(pPline->vertexPosition(vertex)); });
  if (!bOk) return 0;
  // The explicit copy matters: append may move the storage, and a reference to an element of the
  // same array would then point to freed memory.
  if (pPline->isClosed() && aryPts.length() > iFirst) aryPts.append(AcGePoint3d(aryPts[iFirst]));
  return 1;
}

int CValmoEnt::Get3dPolylinePoints(AcDb3dPolyline* pPline, AcArray<AcGePoint3d>& aryPts) {
  const int iFirst = aryPts.length();
  const bool bOk = WalkChosenVertices<AcDb3dPolylineVertex>(
      pPline, false, [&](const AcDb3dPolylineVertex& vertex) { aryPts.append(vertex.position()); });
  if (!bOk) return 0;
  if (pPline->isClosed() && aryPts.length() > iFirst) aryPts.append(AcGePoint3d(aryPts[iFirst]));
  return 1;
}

int CValmoEnt::GetLinePoints(AcDbLine* pLine, AcArray<AcGePoint3d>& aryPts) {
  aryPts.append(pLine->startPoint());
  aryPts.append(pLine->endPoint());
  return 1;
}

// Clears the array, then dispatches by class name. Entities of other classes, arcs and circles
// among them, give 0 and an empty array.
int CValmoEnt::GetXLinePointArray(AcDbEntity* pEnt, AcArray<AcGePoint3d>& aryPts) {
  aryPts.setLogicalLength(0);
  if (pEnt == NULL) return 0;
  if (IsClass(pEnt, "AcDbPolyline")) return GetPolylinePoints(AcDbPolyline::cast(pEnt), aryPts);
  if (IsClass(pEnt, "AcDb2dPolyline")) return Get2dPolylinePoints(AcDb2dPolyline::cast(pEnt), aryPts);
  if (IsClass(pEnt, "AcDb3dPolyline")) return Get3dPolylinePoints(AcDb3dPolyline::cast(pEnt), aryPts);
  if (IsClass(pEnt, "AcDbLine")) return GetLinePoints(AcDbLine::cast(pEnt), aryPts);
  return 0;
}

// Collects in 3d first, so on failure the caller's array is left as it was.
int CValmoEnt::GetXLinePointArray(AcDbEntity* pEnt, AcArray<AcGePoint2d>& aryPts) {
  AcArray<AcGePoint3d> aryPts3d;
  if (!GetXLinePointArray(pEnt, aryPts3d)) return 0;
  CValmoPub::PtArray3dTo2d(aryPts3d, aryPts);
  return 1;
}

// Each vertex is stored with its bulge, the tangent of a quarter of the sweep of the segment that
// starts there. The closing segment of a closed polyline is not marked here: the caller has to ask
// the curve whether it is closed.
int CValmoEnt::GetPolylineVertex(AcDbPolyline* pPline, AcArray<CValmoVertex>& aryVertex) {
  if (pPline == NULL) return 0;
  for (unsigned i = 0; i < pPline->numVerts(); ++i) {
    AcGePoint3d pt;
    double dBulge = 0.0;
    if (pPline->getPointAt(i, pt) != Acad::eOk || pPline->getBulgeAt(i, dBulge) != Acad::eOk) return 0;
    aryVertex.append(CValmoVertex(pt, dBulge));
  }
  return 1;
}

int CValmoEnt::Get2dPolylineVertex(AcDb2dPolyline* pPline, AcArray<CValmoVertex>& aryVertex) {
  return WalkChosenVertices<AcDb2dVertex>(
             pPline, true,
             [&](const AcDb2dVertex& vertex) {
               aryVertex.append(CValmoVertex(pPline->vertexPosition(vertex), vertex.bulge()));
             })
             ? 1
             : 0;
}

int CValmoEnt::Get3dPolylineVertex(AcDb3dPolyline* pPline, AcArray<CValmoVertex>& aryVertex) {
  return WalkChosenVertices<AcDb3dPolylineVertex>(
             pPline, true,
             [&](const AcDb3dPolylineVertex& vertex) { aryVertex.append(CValmoVertex(vertex.position(), 0.0)); })
             ? 1
             : 0;
}

// Unlike the point version, this one takes polylines only; a line gives 0.
int CValmoEnt::GetPLineVertexArray(AcDbCurve* pCurve, AcArray<CValmoVertex>& aryVertex) {
  aryVertex.setLogicalLength(0);
  if (pCurve == NULL) return 0;
  if (IsClass(pCurve, "AcDbPolyline")) return GetPolylineVertex(AcDbPolyline::cast(pCurve), aryVertex);
  if (IsClass(pCurve, "AcDb2dPolyline")) return Get2dPolylineVertex(AcDb2dPolyline::cast(pCurve), aryVertex);
  if (IsClass(pCurve, "AcDb3dPolyline")) return Get3dPolylineVertex(AcDb3dPolyline::cast(pCurve), aryVertex);
  return 0;
}

int CValmoEnt::JudgePtOnCurve(AcGePoint3d pt, AcDbCurve* pCurve) {
  if (pCurve == NULL) return 0;
  AcGePoint3d ptOn;
  if (pCurve->getClosestPointTo(pt, ptOn, false) != Acad::eOk) return 0;
  // The nearest point is found in space, but the distance is compared in the plane, so a height
  // difference between the point and the curve does not count in it.
  return Flat(ptOn).distanceTo(Flat(pt)) <= kOnCurve ? 1 : 0;
}

// Tells where a point lies relative to a segment: 1 and 2 at the first and second end, 3 between
// them, 0 off the line. With iExtend set, 4 is beyond the second end and 5 beyond the first. For
// the segment (0,0) to (10,0), the point (4,0) gives 3, (15,0) gives 4 and (-5,0) gives 5.
int CValmoEnt::JudgePointOnLine(AcGePoint3d ptFirst, AcGePoint3d ptSecond, AcGePoint3d pt, int iExtend) {
  // The ends are tested first, since a point on an end has no direction to it and the angles below
  // would mean nothing. These distances include height; the angles use X and Y only.
  if (pt.distanceTo(ptFirst) <= kOnCurve) return 1;
  if (pt.distanceTo(ptSecond) <= kOnCurve) return 2;
  const AcGeVector2d u(ptSecond.x - pt.x, ptSecond.y - pt.y);
  const AcGeVector2d v(ptFirst.x - pt.x, ptFirst.y - pt.y);
  const double dAngle = AngleBetween(u, v);
  // Seen from a point between the ends, they lie in opposite directions, an angle of pi. The
  // tolerance now counts as radians, no longer as a distance.
  if (std::fabs(dAngle - kPi) < kOnCurve) return 3;
  // Beyond either end, both ends lie in the same direction, an angle near 0; any other angle is
  // off the line.
  if (!iExtend || dAngle >= kOnCurve) return 0;
  const AcGeVector2d w(ptFirst.x - ptSecond.x, ptFirst.y - ptSecond.y);
  // Compares the direction from the second end to the first with that from the point to the first:
  // the same past the second end, opposite past the first.
  const double dBeyond = AngleBetween(w, v);
  if (dBeyond < kOnCurve) return 4;
  if (std::fabs(dBeyond - kPi) < kOnCurve) return 5;
  return 0;
}

int CValmoEnt::JudgeIsRedundantPoint(CValmoVertex vPrev, CValmoVertex vMid, CValmoVertex vNext) {
  // A vertex that coincides with a neighbour is redundant whatever the bulges are.
  if (vPrev.m_pt.distanceTo(vMid.m_pt) <= kOnCurve || vMid.m_pt.distanceTo(vNext.m_pt) <= kOnCurve) return 1;
  if (std::fabs(vMid.m_dBulge) <= kOnCurve && std::fabs(vNext.m_dBulge) <= kOnCurve &&
      JudgePointOnLine(vPrev.m_pt, vNext.m_pt, vMid.m_pt, 0) != 0)
    return 1;
  return 0;
}

// The return value says only whether the question could be answered; the answer is in bClosed. A
// curve counts as closed by its own flag, or when its ends meet in the plane within the tolerance.
// One without readable ends returns 1 with bClosed at 0.
int CValmoEnt::JudgeCurveIsGeoClosed(AcDbCurve* pCurve, int& bClosed) {
  bClosed = 0;
  if (pCurve == NULL) return 0;
  if (pCurve->isClosed()) {
    bClosed = 1;
    return 1;
  }
  AcGePoint3d ptStart, ptEnd;
  if (pCurve->getStartPoint(ptStart) == Acad::eOk && pCurve->getEndPoint(ptEnd) == Acad::eOk &&
      Flat(ptStart).distanceTo(Flat(ptEnd)) <= kOnCurve)
    bClosed = 1;
  return 1;
}

int CValmoEnt::JudgeCurveIsGeoClosed(AcDbObjectId id, int& bClosed) {
  bClosed = 0;
  AcDbCurve* pCurve = NULL;
  if (acdbOpenObject(pCurve, id, AcDb::kForRead) != Acad::eOk) return 0;
  const int iResult = JudgeCurveIsGeoClosed(pCurve, bClosed);
  pCurve->close();
  return iResult;
}

// Only the three polyline classes are measured. Other entities, a circle included, give 0.0, the
// same as an id that cannot be opened.
double CValmoEnt::GetCurveArea(AcDbObjectId id) {
  AcDbEntity* pEnt = NULL;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return 0.0;
  double dArea = 0.0;
  if (IsClass(pEnt, "AcDbPolyline") || IsClass(pEnt, "AcDb2dPolyline") || IsClass(pEnt, "AcDb3dPolyline"))
    AcDbCurve::cast(pEnt)->getArea(dArea);
  pEnt->close();
  return dArea;
}

// Adds a lightweight polyline of the same shape to the block that owns the source, and returns its
// id. The source is not erased. A lightweight polyline is returned under its own id, and curves
// other than lines, arcs and circles give a null id.
AcDbObjectId CValmoEnt::ChangeEntToPline(AcDbObjectId id) {
  AcDbCurve* pCurve = NULL;
  if (acdbOpenObject(pCurve, id, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  if (AcDbPolyline::cast(pCurve)) {
    pCurve->close();
    return id;
  }
  AcDbPolyline* pPline = new AcDbPolyline;
  if (AcDbLine* pLine = AcDbLine::cast(pCurve)) {
    pPline->addVertexAt(0, AcGePoint2d(pLine->startPoint().x, pLine->startPoint().y));
    pPline->addVertexAt(1, AcGePoint2d(pLine->endPoint().x, pLine->endPoint().y));
  } else if (AcDbArc* pArc = AcDbArc::cast(pCurve)) {
    double dSweep = pArc->endAngle() - pArc->startAngle();
    // An arc that crosses angle 0 ends at a smaller angle than it starts. From 3*pi/2 to pi/2 the
    // difference is -pi, and a full turn added makes the true sweep of pi.
    if (pArc->endAngle() < pArc->startAngle()) dSweep += 2 * kPi;
    AcGePoint3d ptStart, ptEnd;
    pArc->getStartPoint(ptStart);
    pArc->getEndPoint(ptEnd);
    // The bulge of an arc is the tangent of a quarter of its sweep: a quarter circle gives
    // tan(pi/8), about 0.414.
    pPline->addVertexAt(0, AcGePoint2d(ptStart.x, ptStart.y), std::tan(dSweep / 4));
    pPline->addVertexAt(1, AcGePoint2d(ptEnd.x, ptEnd.y));
  } else if (AcDbCircle* pCircle = AcDbCircle::cast(pCurve)) {
    const AcGePoint3d c = pCircle->center();
    const double r = pCircle->radius();
    // One segment cannot describe a full circle, so two half circles are used, each with bulge
    // tan(pi/4) = 1. Closing the polyline supplies the second half.
    pPline->addVertexAt(0, AcGePoint2d(c.x + r, c.y), 1.0);
    pPline->addVertexAt(1, AcGePoint2d(c.x - r, c.y), 1.0);
    pPline->setClosed(true);
  } else {
    pCurve->close();
    delete pPline;
    return AcDbObjectId::kNull;
  }
  pPline->setPropertiesFrom(pCurve);
  // The owner is read while the source is still open, because the pointer must not be used after
  // close.
  const AcDbObjectId idOwner = pCurve->ownerId();
  pCurve->close();
  return CValmoBlk::AddToBlok(pPline, idOwner, 1);
}

int CValmoEnt::ConvertPlineTo2dPline(AcDbObjectId id) {
  AcDbPolyline* pPline = NULL;
  if (acdbOpenObject(pPline, id, AcDb::kForWrite) != Acad::eOk) return 0;
  AcDb2dPolyline* p2d = NULL;
  // With true the new polyline takes over the id and handle of the old one, so references to the
  // entity stay valid.
  if (pPline->convertTo(p2d, true) != Acad::eOk) {
    pPline->close();
    return 0;
  }
  p2d->close();
  // After the exchange the old object is no longer in the database, so it is deleted here, not
  // closed.
  delete pPline;
  return 1;
}

int CValmoEnt::Convert2dPlineToPline(AcDbObjectId id) {
  AcDb2dPolyline* p2d = NULL;
  if (acdbOpenObject(p2d, id, AcDb::kForWrite) != Acad::eOk) return 0;
  // Splined 2d polylines are refused: a lightweight polyline has no place for spline control
  // vertices.
  if (p2d->polyType() != AcDb::k2dSimplePoly && p2d->polyType() != AcDb::k2dFitCurvePoly) {
    p2d->close();
    return 0;
  }
  AcDbPolyline* pPline = new AcDbPolyline;
  // convertFrom takes a reference to an AcDbEntity pointer, to which a pointer of the derived type
  // cannot be bound.
  AcDbEntity* pEnt = p2d;
  if (pPline->convertFrom(pEnt, true) != Acad::eOk) {
    delete pPline;
    p2d->close();
    return 0;
  }
  // The new polyline now stands in the database under the old id and must be closed; p2d must not
  // be used after the conversion.
  pPline->close();
  return 1;
}
