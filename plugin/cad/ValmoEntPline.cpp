// CValmoEnt polyline editing: the last entity, removing vertices, cutting a polyline in two and merging curves
// end to end.
#include "ValmoEnt.h"

#include <cmath>
#include <vector>

#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbobjptr.h>

#include "ValmoBlk.h"
#include "ValmoLockDoc.h"
#include "ValmoPub.h"

namespace {

const double kOnCurve = 0.0001;

struct PlineVertex {
  AcGePoint2d pt;
  double dBulge, dStartWidth, dEndWidth;
};

std::vector<PlineVertex> ReadVertices(const AcDbPolyline* pPline) {
  std::vector<PlineVertex> vertices;
  for (unsigned i = 0; i < pPline->numVerts(); ++i) {
    PlineVertex v = {AcGePoint2d(), 0.0, 0.0, 0.0};
    pPline->getPointAt(i, v.pt);
    pPline->getBulgeAt(i, v.dBulge);
    pPline->getWidthsAt(i, v.dStartWidth, v.dEndWidth);
    vertices.push_back(v);
  }
  return vertices;
}

void WriteVertices(AcDbPolyline* pPline, const std::vector<PlineVertex>& vertices) {
  while (pPline->numVerts() > 0) pPline->removeVertexAt(pPline->numVerts() - 1);
  for (const PlineVertex& v : vertices)
    pPline->addVertexAt(pPline->numVerts(), v.pt, v.dBulge, v.dStartWidth, v.dEndWidth);
}

// The same path run backwards: each segment keeps its arc (bulge negated) and its widths (swapped).
std::vector<PlineVertex> Reversed(const std::vector<PlineVertex>& vertices) {
  std::vector<PlineVertex> turned;
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i) {
    PlineVertex v = vertices[n - 1 - i];
    if (i + 1 < n) {
      const PlineVertex& segment = vertices[n - 2 - i];
      v.dBulge = -segment.dBulge;
      v.dStartWidth = segment.dEndWidth;
      v.dEndWidth = segment.dStartWidth;
    } else {
      v.dBulge = 0.0;
      v.dStartWidth = v.dEndWidth = 0.0;
    }
    turned.push_back(v);
  }
  return turned;
}

// Appends the path tail after head, their joint written once: the joint takes the tail's first segment.
void AppendPath(std::vector<PlineVertex>& head, const std::vector<PlineVertex>& tail) {
  if (tail.empty()) return;
  if (head.empty()) {
    head = tail;
    return;
  }
  head.back().dBulge = tail.front().dBulge;
  head.back().dStartWidth = tail.front().dStartWidth;
  head.back().dEndWidth = tail.front().dEndWidth;
  head.insert(head.end(), tail.begin() + 1, tail.end());
}

// The parameter of a point within 0.0001 of the polyline; false when it is off it.
bool ParamOn(const AcDbPolyline* pPline, const AcGePoint3d& pt, double& dParam) {
  AcGePoint3d ptOn;
  if (pPline->getClosestPointTo(pt, ptOn, false) != Acad::eOk) return false;
  if (AcGePoint2d(ptOn.x, ptOn.y).distanceTo(AcGePoint2d(pt.x, pt.y)) > kOnCurve) return false;
  return pPline->getParamAtPoint(ptOn, dParam) == Acad::eOk;
}

// The part of the polyline from its start to dTo (bFromStart) or from dFrom to its end, as a new polyline with
// the source's shape data and display properties and none of its extended data.
AcDbPolyline* PieceOf(const AcDbPolyline* pSource, double dParam, bool bFromStart) {
  double dEnd = 0.0;
  pSource->getEndParam(dEnd);
  AcGeDoubleArray params;
  params.append(dParam);
  AcDbVoidPtrArray pieces;
  pSource->getSplitCurves(params, pieces);
  std::vector<PlineVertex> vertices;
  const bool bCutInside = dParam > 1e-12 && dParam < dEnd - 1e-12;
  if (bCutInside && pieces.length() == 2) {
    vertices = ReadVertices(AcDbPolyline::cast(static_cast<AcDbEntity*>(pieces[bFromStart ? 0 : 1])));
  } else if (pieces.length() == 1) {
    // A cut at an end leaves the whole polyline on one side and a point on the other.
    const std::vector<PlineVertex> whole = ReadVertices(AcDbPolyline::cast(static_cast<AcDbEntity*>(pieces[0])));
    const bool bWhole = bFromStart == (dParam >= dEnd - 1e-12);
    if (bWhole) {
      vertices = whole;
    } else if (!whole.empty()) {
      PlineVertex v = bFromStart ? whole.front() : whole.back();
      v.dBulge = v.dStartWidth = v.dEndWidth = 0.0;
      vertices.assign(2, v);
    }
  }
  for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);
  if (vertices.size() < 2) return NULL;
  AcDbPolyline* pPiece = new AcDbPolyline;
  pPiece->setPropertiesFrom(pSource);
  pPiece->setNormal(pSource->normal());
  pPiece->setElevation(pSource->elevation());
  pPiece->setThickness(pSource->thickness());
  pPiece->setPlinegen(pSource->hasPlinegen());
  WriteVertices(pPiece, vertices);
  return pPiece;
}

// Appends the piece beside the source (its block, or model space for a source outside a database).
AcDbObjectId AppendBeside(const AcDbPolyline* pSource, AcDbPolyline* pPiece) {
  if (pSource->database() != NULL && !pSource->ownerId().isNull())
    return CValmoBlk::AddToBlok(pPiece, pSource->ownerId(), 1);
  const AcDbObjectId id = CValmoEnt::AddEntityToModelSpace(pPiece, 1);
  if (id.isNull()) delete pPiece;
  return id;
}

void EraseEntity(AcDbObjectId id) {
  AcDbEntity* pEnt = NULL;
  if (acdbOpenObject(pEnt, id, AcDb::kForWrite) != Acad::eOk) return;
  pEnt->erase();
  pEnt->close();
}

// Joins B to A where an end of B meets an end of A within the tolerance; B's path is added to A's.
bool JoinInto(std::vector<PlineVertex>& a, const std::vector<PlineVertex>& b, double dTol) {
  if (a.empty() || b.empty()) return false;
  const AcGePoint2d as = a.front().pt, ae = a.back().pt, bs = b.front().pt, be = b.back().pt;
  if (bs.distanceTo(as) <= dTol) {
    a = Reversed(a);
    AppendPath(a, b);
  } else if (bs.distanceTo(ae) <= dTol) {
    AppendPath(a, b);
  } else if (be.distanceTo(as) <= dTol) {
    a = Reversed(a);
    AppendPath(a, Reversed(b));
  } else if (be.distanceTo(ae) <= dTol) {
    AppendPath(a, Reversed(b));
  } else {
    return false;
  }
  return true;
}

// Joins two or three polylines with the host's PEDIT. The joined one is the polyline that still stands when every
// other one was taken into it; anything else is a failed join, whatever the command line shows.
int JoinPolylines(const AcDbObjectId* pIds, int iCount, AcDbObjectId& idJoined) {
  idJoined.setNull();
  ads_name names[3];
  for (int i = 0; i < iCount; ++i) {
    AcDbPolyline* pPline = NULL;
    if (acdbOpenObject(pPline, pIds[i], AcDb::kForRead) != Acad::eOk) return 0;
    pPline->close();
    if (acdbGetAdsName(names[i], pIds[i]) != Acad::eOk) return 0;
    for (int j = 0; j < i; ++j)
      if (pIds[j] == pIds[i]) return 0;
  }
  const int iStatus = iCount == 2 ? acedCommand(RTSTR, "pedit", RTSTR, "m", RTENAME, names[0], RTENAME, names[1], RTSTR,
                                                "", RTSTR, "j", RTSTR, "", RTSTR, "", RTNONE)
                                  : acedCommand(RTSTR, "pedit", RTSTR, "m", RTENAME, names[0], RTENAME, names[1],
                                                RTENAME, names[2], RTSTR, "", RTSTR, "j", RTSTR, "", RTSTR, "", RTNONE);
  acedPostCommandPrompt();
  if (iStatus != RTNORM) return 0;
  AcDbObjectId idStanding;
  for (int i = 0; i < iCount; ++i) {
    if (pIds[i].isErased()) continue;
    if (!idStanding.isNull()) return 0;
    idStanding = pIds[i];
  }
  idJoined = idStanding;
  return idJoined.isNull() ? 0 : 1;
}

// The vertices of a 2d or 3d polyline, live ones only (the caller deletes the iterator); null for another curve.
AcDbObjectIterator* OldPlineVertices(AcDbCurve* pCurve) {
  if (AcDb2dPolyline* p2d = AcDb2dPolyline::cast(pCurve)) return p2d->vertexIterator();
  if (AcDb3dPolyline* p3d = AcDb3dPolyline::cast(pCurve)) return p3d->vertexIterator();
  return NULL;
}

}  // namespace

int CValmoEnt::GetLastEntObjectId(AcDbObjectId& id) {
  id.setNull();
  ads_name ss;
  if (acedSSGet("L", NULL, NULL, NULL, ss) != RTNORM) return 0;
  Adesk::Int32 iLength = 0;
  ads_name ent;
  const bool bOne = acedSSLength(ss, &iLength) == RTNORM && iLength == 1 && acedSSName(ss, 0, ent) == RTNORM &&
                    acdbGetObjectId(id, ent) == Acad::eOk;
  acedSSFree(ss);
  if (!bOne) id.setNull();
  return bOne ? 1 : 0;
}

int CValmoEnt::ConnectTwoCurves(AcDbObjectId idFirst, AcDbObjectId idSecond, AcDbObjectId& idJoined) {
  const AcDbObjectId aryIds[] = {idFirst, idSecond};
  return JoinPolylines(aryIds, 2, idJoined);
}

int CValmoEnt::ConnectThreeCurves(AcDbObjectId idFirst, AcDbObjectId idSecond, AcDbObjectId idThird,
                                  AcDbObjectId& idJoined) {
  const AcDbObjectId aryIds[] = {idFirst, idSecond, idThird};
  return JoinPolylines(aryIds, 3, idJoined);
}

int CValmoEnt::RemoveCurveVertexAt(AcDbObjectId id, int iIndex) {
  AcDbObjectPointer<AcDbCurve> pCurve(id, AcDb::kForWrite);
  if (pCurve.openStatus() != Acad::eOk) return 0;
  int iResult = 0;
  if (AcDbPolyline* pPline = AcDbPolyline::cast(pCurve)) {
    if (iIndex >= 0 && unsigned(iIndex) < pPline->numVerts() && CString(pCurve->isA()->name()) == "AcDbPolyline")
      iResult = pPline->removeVertexAt(unsigned(iIndex)) == Acad::eOk ? 1 : 0;
  } else if (AcDbObjectIterator* pIter = OldPlineVertices(pCurve)) {
    // Every vertex counts, whatever its kind; an index past the last one removes nothing and fails.
    for (int i = 0; i < iIndex && !pIter->done(); ++i) pIter->step();
    if (iIndex >= 0 && !pIter->done()) {
      AcDbEntityPointer pVertex(pIter->objectId(), AcDb::kForWrite);
      iResult = pVertex.openStatus() == Acad::eOk && pVertex->erase() == Acad::eOk ? 1 : 0;
    }
    delete pIter;
  }
  return iResult;
}

int CValmoEnt::makeTwoPolyline(AcDbPolyline* pPline, AcArray<AcGePoint3d> aryCut, CString& strFirst,
                               CString& strSecond) {
  if (pPline == NULL || aryCut.isEmpty()) return 0;
  const AcGePoint3d c1 = aryCut[0];
  const AcGePoint3d c2 = aryCut.length() > 1 ? aryCut[1] : aryCut[0];
  double dParam1 = 0.0, dParam2 = 0.0;
  if (!ParamOn(pPline, c1, dParam1) || !ParamOn(pPline, c2, dParam2)) return 0;
  // The first piece ends at the cut point met first along the polyline, the second starts at the other, so the
  // stretch between them (under a device block) is dropped whichever order the points come in.
  const bool bC1First = dParam1 <= dParam2;
  AcDbPolyline* pFirst = PieceOf(pPline, bC1First ? dParam1 : dParam2, true);
  AcDbPolyline* pSecond = PieceOf(pPline, bC1First ? dParam2 : dParam1, false);
  if (pFirst == NULL || pSecond == NULL) {
    delete pFirst;
    delete pSecond;
    return 0;
  }
  CValmoLockDoc lock;
  const AcDbObjectId idFirst = AppendBeside(pPline, pFirst);
  if (idFirst.isNull()) {
    delete pSecond;
    return 0;
  }
  const AcDbObjectId idSecond = AppendBeside(pPline, pSecond);
  if (idSecond.isNull()) {
    EraseEntity(idFirst);
    return 0;
  }
  CValmoPub::ObjectIdToHandleStr(idFirst, strFirst);
  CValmoPub::ObjectIdToHandleStr(idSecond, strSecond);
  return 1;
}

AcArray<AcDbObjectId> CValmoEnt::MergerCurve(AcArray<AcDbObjectId> aryIds, double dTol) {
  AcArray<AcDbObjectId> aryWork, aryResult;
  for (int i = 0; i < aryIds.length(); ++i) {
    const AcDbObjectId id = ChangeEntToPline(aryIds[i]);
    if (!id.isNull()) aryWork.append(id);  // a curve that cannot become a polyline takes no part
  }
  while (aryWork.length() > 1) {
    AcDbPolyline* pBase = NULL;
    if (acdbOpenObject(pBase, aryWork[0], AcDb::kForWrite) != Acad::eOk) {
      aryWork.removeAt(0);
      continue;
    }
    std::vector<PlineVertex> path = ReadVertices(pBase);
    bool bAbsorbed = false;
    for (int k = 1; k < aryWork.length();) {
      AcDbPolyline* pOther = NULL;
      if (acdbOpenObject(pOther, aryWork[k], AcDb::kForWrite) != Acad::eOk) {
        ++k;
        continue;
      }
      if (JoinInto(path, ReadVertices(pOther), dTol)) {
        pOther->erase();
        pOther->close();
        aryWork.removeAt(k);
        bAbsorbed = true;
      } else {
        pOther->close();
        ++k;
      }
    }
    if (bAbsorbed) WriteVertices(pBase, path);
    pBase->close();
    if (bAbsorbed) {
      if (!aryResult.contains(aryWork[0])) aryResult.append(aryWork[0]);
    } else {
      aryWork.removeAt(0);
    }
  }
  return aryResult;
}
