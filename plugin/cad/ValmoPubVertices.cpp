// CValmoPub, curve vertices: the vertices of lines and polylines as point lists, old-style polylines copied into
// lightweight ones, and two curves compared vertex by vertex.
#include "ValmoPub.h"

#include <acedads.h>
#include <acutads.h>
#include <dbents.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include "PolyVertexChoice.h"

namespace {

// Reads the vertices of lines and polylines into point lists, copies old-style polylines into
// lightweight ones and tests two curves for overlap. The readers choose by the curve's runtime
// class and empty the caller's list before filling it. The overloads taking object ids only open
// the curves, hand them to the pointer overloads and close them again. The overlap test sorts both
// lists alike, turns the second until it begins at the first one's start, and then compares the
// two.
constexpr double kRepeatedPointTol = 0.001;

bool Poly2dVertices(const AcDb2dPolyline* pPoly, AcArray<CURVE_VERTEX>& aryVertices) {
  return WalkChosenVertices<AcDb2dVertex>(pPoly, true, [&](const AcDb2dVertex& vertex) {
    aryVertices.append(CURVE_VERTEX{vertex.position(), vertex.bulge()});
  });
}

// Segments of a 3D polyline are straight, so each vertex gets bulge 0.
bool Poly3dVertices(const AcDb3dPolyline* pPoly, AcArray<CURVE_VERTEX>& aryVertices) {
  return WalkChosenVertices<AcDb3dPolylineVertex>(pPoly, true, [&](const AcDb3dPolylineVertex& vertex) {
    aryVertices.append(CURVE_VERTEX{vertex.position(), 0.0});
  });
}

void LightweightVertices(const AcDbPolyline* pPoly, AcArray<CURVE_VERTEX>& aryVertices) {
  for (unsigned int i = 0; i < pPoly->numVerts(); ++i) {
    CURVE_VERTEX vertex{AcGePoint3d(), 0.0};
    // The AcGePoint3d overload yields world coordinates; the 2D overload would yield coordinates
    // in the polyline's own plane.
    pPoly->getPointAt(i, vertex.pt);
    pPoly->getBulgeAt(i, vertex.bulge);
    aryVertices.append(vertex);
  }
}

// Appends the source's chosen vertices at their x and y and copies its closed flag; nothing is appended when a
// vertex cannot be read.
template <class Poly>
bool CopyIntoLightweight(const Poly* pSource, AcDbPolyline* pTarget,
                         bool (*readVertices)(const Poly*, AcArray<CURVE_VERTEX>&)) {
  // Vertices are gathered here first, so a failed read leaves the target untouched.
  AcArray<CURVE_VERTEX> aryVertices;
  if (pSource == nullptr || pTarget == nullptr || !readVertices(pSource, aryVertices)) return false;
  for (int i = 0; i < aryVertices.length(); ++i) {
    // Vertices already in the target stay: with three present, the first new one goes in at index
    // 3.
    const unsigned int index = pTarget->numVerts();
    pTarget->addVertexAt(index, AcGePoint2d(aryVertices[i].pt.x, aryVertices[i].pt.y), 0.0, -1.0, -1.0);
    pTarget->setBulgeAt(index, aryVertices[i].bulge);
  }
  // The last vertex's bulge shapes the closing segment, so it shows only when this flag is copied
  // too.
  pTarget->setClosed(pSource->isClosed());
  return true;
}

// 3D polylines and null are refused here, although getVertexArray can read a 3D polyline.
bool IsComparableCurve(const AcDbCurve* pCurve) {
  return AcDbLine::cast(pCurve) != nullptr || AcDbPolyline::cast(pCurve) != nullptr ||
         AcDb2dPolyline::cast(pCurve) != nullptr;
}

// Moves the vertices before iFirst to the end, in order.
void RotateToFront(AcArray<AcGePoint3d>& aryPts, int iFirst) {
  // With iFirst 2, A B C D becomes C D A B. An empty list skips the loop, so there is no division
  // by zero.
  AcArray<AcGePoint3d> aryRotated;
  for (int i = 0; i < aryPts.length(); ++i) aryRotated.append(aryPts[(iFirst + i) % aryPts.length()]);
  aryPts = aryRotated;
}

}  // namespace

bool CValmoPub::getVertexArray(AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryPts) {
  aryPts.setLogicalLength(0);
  // Lines are handled here because getVertexStructArray knows polylines only.
  if (AcDbLine* pLine = AcDbLine::cast(pCurve)) {
    aryPts.append(pLine->startPoint());
    aryPts.append(pLine->endPoint());
    return true;
  }
  AcArray<CURVE_VERTEX> aryVertices;
  if (!getVertexStructArray(pCurve, aryVertices)) return false;
  for (int i = 0; i < aryVertices.length(); ++i) aryPts.append(aryVertices[i].pt);
  return true;
}

bool CValmoPub::getVertexArray(AcDbObjectId idCurve, AcArray<AcGePoint3d>& aryPts) {
  AcDbCurve* pCurve = nullptr;
  // A failed open returns before the list is emptied, so the caller's old points remain.
  if (acdbOpenObject(pCurve, idCurve, AcDb::kForRead) != Acad::eOk) return false;
  const bool bRead = getVertexArray(pCurve, aryPts);
  pCurve->close();
  return bRead;
}

bool CValmoPub::getVertexStructArray(AcDbCurve* pCurve, AcArray<CURVE_VERTEX>& aryVertices) {
  aryVertices.setLogicalLength(0);
  if (AcDbPolyline* pPoly = AcDbPolyline::cast(pCurve)) {
    LightweightVertices(pPoly, aryVertices);
    return true;
  }
  if (AcDb2dPolyline* pPoly = AcDb2dPolyline::cast(pCurve)) return Poly2dVertices(pPoly, aryVertices);
  if (AcDb3dPolyline* pPoly = AcDb3dPolyline::cast(pCurve)) return Poly3dVertices(pPoly, aryVertices);
  return false;
}

int CValmoPub::GetMPolyLineVertex(ads_name ent, AcArray<AcGePoint3d>& aryPts) {
  resbuf* pList = acdbEntGet(ent);
  aryPts.setLogicalLength(0);
  // An entity that cannot be read is no lightweight polyline.
  int iResult = pList != nullptr ? 1 : 0;
  for (const resbuf* pItem = pList; pItem != nullptr; pItem = pItem->rbnext) {
    if (pItem->restype == 0 && CString(pItem->resval.rstring) != "LWPOLYLINE") {
      iResult = 0;
      break;
    }
    if (pItem->restype != 10) continue;
    const AcGePoint3d pt(pItem->resval.rpoint[0], pItem->resval.rpoint[1], pItem->resval.rpoint[2]);
    if (aryPts.length() > 0) {
      const AcGePoint3d& last = aryPts.last();
      const ads_point lastPt = {last.x, last.y, last.z};
      // The distance is taken to the last point kept, not the last one read: x values 0, 0.0004,
      // 0.0008 and 0.0012 leave 0 and 0.0012.
      if (acutDistance(lastPt, pItem->resval.rpoint) < kRepeatedPointTol) continue;
    }
    aryPts.append(pt);
  }
  acutRelRb(pList);
  if (iResult == 1) {
    // The loop compares neighbours only, so a ring's repeated start is dropped here, while the
    // points still stand in the entity's order.
    if (aryPts.length() > 1 && aryPts.first() == aryPts.last()) aryPts.removeLast();
    MPointSort(aryPts, 0);
  }
  return iResult;
}

bool CValmoPub::Poly2dToLWPoly(AcDb2dPolyline* pSource, AcDbPolyline* pTarget) {
  return CopyIntoLightweight(pSource, pTarget, Poly2dVertices);
}

bool CValmoPub::Poly3dToLWPoly(AcDb3dPolyline* pSource, AcDbPolyline* pTarget) {
  return CopyIntoLightweight(pSource, pTarget, Poly3dVertices);
}

// The caller must have sorted aryFirst as arySecond is sorted here. The list is worked on in place
// and may come back without its closing point.
bool CValmoPub::CheckIf2CurveCompleteOverlap(AcDbCurve* pFirst, AcDbCurve* pSecond, AcArray<AcGePoint3d>& aryFirst,
                                             double dTol) {
  (void)pFirst;
  if (!IsComparableCurve(pSecond)) return false;
  AcArray<AcGePoint3d> arySecond;
  if (!getVertexArray(pSecond, arySecond) || aryFirst.isEmpty()) return false;
  DelRedundancyPt(arySecond);
  MPointSort(arySecond, 1);
  clear3dPtArrayZValue(arySecond);
  clear3dPtArrayZValue(aryFirst);
  int iFound = -1;
  if (!AcGePoint3dArrayFindEx(arySecond, aryFirst[0], iFound, dTol, 0)) return false;
  // Closing copies must go before the rotation: A B C A turned to start at B gives B C A A, which
  // never matches B C A B, while both shorten to B C A.
  if (aryFirst.length() > 1 && Is2PtEqualEx(aryFirst.first(), aryFirst.last(), dTol)) {
    if (arySecond.length() < 2 || !Is2PtEqualEx(arySecond.first(), arySecond.last(), dTol)) return false;
    aryFirst.removeLast();
    arySecond.removeLast();
    // The match may have been the closing copy just removed; index 0 holds the same position.
    if (iFound >= arySecond.length()) iFound = 0;
  }
  RotateToFront(arySecond, iFound);
  return Is2AcGePoint3dArrayEqual(aryFirst, arySecond, dTol);
}

bool CValmoPub::CheckIf2CurveCompleteOverlap(AcDbCurve* pFirst, AcDbCurve* pSecond, double dTol) {
  // A curve that has no vertices to compare overlaps nothing.
  if (!IsComparableCurve(pFirst)) return false;
  AcArray<AcGePoint3d> aryFirst;
  if (!getVertexArray(pFirst, aryFirst)) return false;
  // The flag must equal the one used for the second curve's list in the overload called below.
  MPointSort(aryFirst, 1);
  return CheckIf2CurveCompleteOverlap(pFirst, pSecond, aryFirst, dTol);
}

bool CValmoPub::CheckIf2CurveCompleteOverlap(AcDbObjectId idFirst, AcDbObjectId idSecond, double dTol) {
  AcDbCurve* pFirst = nullptr;
  if (acdbOpenObject(pFirst, idFirst, AcDb::kForRead) != Acad::eOk) return false;
  AcDbCurve* pSecond = nullptr;
  if (acdbOpenObject(pSecond, idSecond, AcDb::kForRead) != Acad::eOk) {
    // The first curve is already open here and must be closed on this path too.
    pFirst->close();
    return false;
  }
  const bool bOverlap = CheckIf2CurveCompleteOverlap(pFirst, pSecond, dTol);
  pSecond->close();
  pFirst->close();
  return bOverlap;
}
