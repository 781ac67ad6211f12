// CValmoEnt, curve points: the points of lines and polylines, and whether a point lies on a curve.
#include "ValmoEnt.h"

#include "PolyVertexChoice.h"

#include <cstring>
#include <memory>

namespace {

// The positions of the chosen vertices, each taken from the iterator when it holds it in memory or opened by id;
// a closed polyline repeats its first position.
template <class Vertex, class Poly>
int OldStylePoints(Poly* pPline, AcArray<AcGePoint3d>& aryPts) {
  std::unique_ptr<AcDbObjectIterator> pIter(pPline->vertexIterator());
  if (pIter == nullptr) return 0;
  const int iFirst = aryPts.length();
  for (; !pIter->done(); pIter->step()) {
    if (Vertex* pHeld = Vertex::cast(pIter->entity())) {
      if (IsChosenVertex(pPline->polyType(), pHeld->vertexType())) aryPts.append(pHeld->position());
      continue;
    }
    Vertex* pVertex = nullptr;
    if (acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForRead) != Acad::eOk) return 0;
    if (IsChosenVertex(pPline->polyType(), pVertex->vertexType())) aryPts.append(pVertex->position());
    pVertex->close();
  }
  if (pPline->isClosed() && aryPts.length() > iFirst) aryPts.append(AcGePoint3d(aryPts[iFirst]));
  return 1;
}

}  // namespace

int CValmoEnt::GetPolylinePoints(AcDbPolyline* pPline, AcArray<AcGePoint3d>& aryPts) {
  const int iFirst = aryPts.length();
  for (unsigned int i = 0; i < pPline->numVerts(); ++i) {
    AcGePoint3d pt;
    if (pPline->getPointAt(i, pt) != Acad::eOk) return 0;
    aryPts.append(pt);
  }
  if (pPline->isClosed() && aryPts.length() > iFirst) aryPts.append(AcGePoint3d(aryPts[iFirst]));
  return 1;
}

int CValmoEnt::Get2dPolylinePoints(AcDb2dPolyline* pPline, AcArray<AcGePoint3d>& aryPts) {
  return OldStylePoints<AcDb2dVertex>(pPline, aryPts);
}

int CValmoEnt::Get3dPolylinePoints(AcDb3dPolyline* pPline, AcArray<AcGePoint3d>& aryPts) {
  return OldStylePoints<AcDb3dPolylineVertex>(pPline, aryPts);
}

int CValmoEnt::GetLinePoints(AcDbLine* pLine, AcArray<AcGePoint3d>& aryPts) {
  aryPts.append(pLine->startPoint());
  aryPts.append(pLine->endPoint());
  return 1;
}

int CValmoEnt::GetXLinePointArray(AcDbEntity* pEnt, AcArray<AcGePoint3d>& aryPts) {
  aryPts.setLogicalLength(0);
  if (pEnt == nullptr) return 0;
  const char* pszClass = pEnt->isA()->name();
  if (std::strcmp(pszClass, "AcDbPolyline") == 0) return GetPolylinePoints(AcDbPolyline::cast(pEnt), aryPts);
  if (std::strcmp(pszClass, "AcDb2dPolyline") == 0) return Get2dPolylinePoints(AcDb2dPolyline::cast(pEnt), aryPts);
  if (std::strcmp(pszClass, "AcDb3dPolyline") == 0) return Get3dPolylinePoints(AcDb3dPolyline::cast(pEnt), aryPts);
  if (std::strcmp(pszClass, "AcDbLine") == 0) return GetLinePoints(AcDbLine::cast(pEnt), aryPts);
  return 0;
}

int CValmoEnt::JudgePtOnCurve(AcGePoint3d pt, AcDbCurve* pCurve) {
  if (pCurve == nullptr) return 0;
  AcGePoint3d ptOn;
  if (pCurve->getClosestPointTo(pt, ptOn, false) != Acad::eOk) return 0;
  ptOn.z = pt.z = 0.0;
  return ptOn.distanceTo(pt) < 0.0001 ? 1 : 0;
}
