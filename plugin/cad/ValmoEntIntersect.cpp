// CValmoEnt, intersections: a segment or an entity against another entity or a block reference's contents,
// curves split at their vertices, and the tests whether a curve crosses itself.
#include "ValmoEnt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <acutads.h>
#include <dbapserv.h>
#include <dbregion.h>
#include <dbsymtb.h>
#include <geplane.h>
#include "ValmoPub.h"

namespace {

// Distance in drawing units below which two points count as one, and within which a point counts
// as lying on a line.
constexpr double kOnTol = 0.0001;
constexpr double kProbeRadius = 0.5;
// Just under the probe's diameter of 1.0, so that on a straight stretch neighbouring circles
// overlap by 0.005 and leave no gap.
constexpr double kProbeStep = 0.995;
// Two probe points closer than this along the curve are taken as one stretch; a straight pass
// through the centre of the circle measures 1.0.
constexpr double kSameStretch = 1.25;

// Closes an entity opened here when it goes out of scope.
struct EntityCloser {
  void operator()(AcDbEntity* pEnt) const { pEnt->close(); }
};
using OpenEntity = std::unique_ptr<AcDbEntity, EntityCloser>;

OpenEntity OpenForRead(AcDbObjectId id) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return OpenEntity();
  return OpenEntity(pEnt);
}

// Owns the entities of a void* list made by a split or an explosion.
class OwnedPieces {
 public:
  // Meant for entities that are in no database. Hand the object on by reference: a copy would
  // delete the same entities a second time.
  ~OwnedPieces() {
    for (int i = 0; i < m_aryPieces.length(); ++i) delete static_cast<AcDbEntity*>(m_aryPieces[i]);
  }
  AcArray<void*>& List() { return m_aryPieces; }
  AcDbCurve* Curve(int i) { return AcDbCurve::cast(static_cast<AcDbEntity*>(m_aryPieces[i])); }

 private:
  AcArray<void*> m_aryPieces;
};

Acad::ErrorStatus Intersect(const AcDbEntity* pFirst, const AcDbEntity* pSecond, const AcGePlane* pPlane,
                            AcArray<AcGePoint3d>& aryPts) {
  // With a plane the operands are compared as projected onto it, without one where they truly meet
  // in space. Either way intersectWith adds to aryPts, which RefIntersectWith relies on to gather
  // points over several calls.
  if (pPlane != nullptr) return pFirst->intersectWith(pSecond, AcDb::kOnBothOperands, *pPlane, aryPts);
  return pFirst->intersectWith(pSecond, AcDb::kOnBothOperands, aryPts);
}

// The block's entities as the reference shows them, the caller's to delete; false when the block cannot be read.
bool ShownBlockEntities(const AcDbBlockReference* pRef, std::vector<std::unique_ptr<AcDbEntity>>& aryShown) {
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, pRef->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* pIter = nullptr;
  const bool bIterated = pBlock->newIterator(pIter) == Acad::eOk;
  pBlock->close();
  if (!bIterated) return false;
  // Takes block coordinates to the drawing: with the base point at the origin, scale 2, no
  // rotation and insertion at (10,0), the point (1,1) shows at (12,2).
  const AcGeMatrix3d xform = pRef->blockTransform();
  for (; !pIter->done(); pIter->step()) {
    AcDbEntity* pEnt = nullptr;
    if (pIter->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) break;
    // A transformed copy rather than a transformed clone: under unequal scales a circle shows as an ellipse.
    AcDbEntity* pShown = nullptr;
    if (pEnt->getTransformedCopy(xform, pShown) == Acad::eOk && pShown != nullptr) aryShown.emplace_back(pShown);
    pEnt->close();
  }
  delete pIter;
  return true;
}

bool IsCurvedPiece(const AcDbCurve* pPiece) {
  if (AcDbArc::cast(pPiece) != nullptr) return true;
  const AcDbPolyline* pPoly = AcDbPolyline::cast(pPiece);
  return pPoly != nullptr && pPoly->hasBulges();
}

// Whether piece i meets a later piece away from the joints of the split.
bool PieceCrossesLaterOnes(OwnedPieces& pieces, int i) {
  AcDbCurve* pPiece = pieces.Curve(i);
  AcGePoint3d ptStart, ptEnd;
  pPiece->getStartPoint(ptStart);
  pPiece->getEndPoint(ptEnd);
  const bool bCurved = IsCurvedPiece(pPiece);
  for (int j = i + 1; j < pieces.List().length(); ++j) {
    AcDbCurve* pLater = pieces.Curve(j);
    AcArray<AcGePoint3d> aryPts;
    pPiece->intersectWith(pLater, AcDb::kOnBothOperands, aryPts);
    for (int k = 0; k < aryPts.length(); ++k) {
      const AcGePoint3d& pt = aryPts[k];
      // No later piece joins this one at its start, so a meeting there means that the curve has
      // come back. It counts only where a curved piece takes part, and not for piece 0, whose
      // start is the start of the whole curve.
      if (i != 0 && pt.distanceTo(ptStart) < kOnTol && (bCurved || IsCurvedPiece(pLater))) return true;
      // Piece i and its successor share the end of piece i by construction, so points at the ends
      // of piece i do not count here.
      if (CValmoEnt::JudgePtOnCurve(pt, pPiece) && CValmoEnt::JudgePtOnCurve(pt, pLater) &&
          pt.distanceTo(ptStart) > kOnTol && pt.distanceTo(ptEnd) > kOnTol)
        return true;
    }
  }
  return false;
}

// A closed curve crosses itself when it bounds no region of its own.
int ClosedCurveCrosses(AcDbCurve* pCurve) {
  AcArray<void*> aryCurves;
  // A plain array, not OwnedPieces: the curve is still open from the database and must not be
  // deleted. The regions are new and have to be.
  aryCurves.append(pCurve);
  OwnedPieces regions;
  return AcDbRegion::createFromCurves(aryCurves, regions.List()) == Acad::eOk ? 0 : 1;
}

AcGePoint3d Flat(AcGePoint3d pt) {
  pt.z = 0.0;
  return pt;
}

bool SegmentsMeet(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
  double x = 0.0, y = 0.0;
  return CValmoPub::JudgeIntersect(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, x, y) == 1;
}

// Three points on the probe circle: two on one stretch of the curve, the third on another. The curve crosses
// itself unless the end nearer to the third point lies on the line through the pair.
bool ThreeProbePointsCross(AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryPts, const AcGePoint3d& ptStart,
                           const AcGePoint3d& ptEnd) {
  double aKeys[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    aryPts[i].z = 0.0;
    pCurve->getDistAtPoint(aryPts[i], aKeys[i]);
  }
  int a = 1, b = 2, rest = 0;
  // Finds the pair by distance along the curve: keys 10.2, 14.0 and 11.2 differ by 3.8 for 0 and 1
  // but by 1.0 for 0 and 2, so 0 and 2 are the pair and 1 is the rest. When neither test holds, 1
  // and 2 are taken as the pair.
  if (std::fabs(aKeys[0] - aKeys[1]) < kSameStretch)
    a = 0, b = 1, rest = 2;
  else if (std::fabs(aKeys[0] - aKeys[2]) < kSameStretch)
    a = 0, b = 2, rest = 1;
  const AcGePoint3d& pa = aryPts[a];
  const AcGePoint3d& pb = aryPts[b];
  const AcGePoint3d& ptX = aryPts[rest].distanceTo(ptStart) <= aryPts[rest].distanceTo(ptEnd) ? ptStart : ptEnd;
  if (std::fabs(pa.y - ptX.y) < kOnTol && std::fabs(pb.y - ptX.y) < kOnTol) return false;
  // A level pair line has no x at another y: the end then lies off it only in y, which is not this test.
  if (std::fabs(pb.y - pa.y) < 1e-12) return false;
  // The line's x at the height of the end: for the pair (0,0) and (0.6,0.8) and an end at y 0.4 it
  // is 0.3. An end at x 0.3 stops on the line and is no crossing; one at 0.35 is.
  const double xOnLine = pa.x + (pb.x - pa.x) * (ptX.y - pa.y) / (pb.y - pa.y);
  return std::fabs(ptX.x - xOnLine) > kOnTol;
}

// The plane the entity lies in, when it reports one (a multiline its own).
bool PlaneOf(const AcDbEntity* pEnt, AcGePlane& plane) {
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  // A straight line reports kLinear, since many planes hold it; the caller then passes no plane.
  return pEnt->getPlane(plane, planarity) == Acad::eOk && planarity == AcDb::kPlanar;
}

// Orders the points, and their ids with them, by their distance along the curve; left as they are when a
// distance cannot be read.
void OrderAlongCurve(const AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryPts, AcArray<AcDbObjectId>& aryIds) {
  struct Met {
    double dKey;
    AcGePoint3d pt;
    AcDbObjectId id;
  };
  std::vector<Met> aryMet;
  for (int i = 0; i < aryPts.length(); ++i) {
    AcGePoint3d ptOn;
    double dKey = 0.0;
    // getDistAtPoint accepts only points on the curve, so each is first moved to the closest point
    // there; the original point is what gets stored. Both arrays are written after the last
    // distance is read, so an early return changes neither.
    if (pCurve->getClosestPointTo(aryPts[i], ptOn, false) != Acad::eOk ||
        pCurve->getDistAtPoint(ptOn, dKey) != Acad::eOk)
      return;
    aryMet.push_back({dKey, aryPts[i], aryIds[i]});
  }
  std::stable_sort(aryMet.begin(), aryMet.end(), [](const Met& a, const Met& b) { return a.dKey < b.dKey; });
  for (size_t i = 0; i < aryMet.size(); ++i) {
    aryPts[int(i)] = aryMet[i].pt;
    aryIds[int(i)] = aryMet[i].id;
  }
}

}  // namespace

int CValmoEnt::GetEntsInterset(AcArray<AcGePoint3d>& aryPts, AcArray<AcDbObjectId>& aryIds, AcDbObjectId id) {
  if (id.isNull() || !id.isValid()) return 0;
  aryPts.setLogicalLength(0);
  aryIds.setLogicalLength(0);
  AcDbExtents ext;
  if (GetEntExtents(ext, id) != Acad::eOk) return 0;
  AcArray<AcDbObjectId> aryCandidates;
  // A comparison of extents narrows the model space of the working database before the exact
  // tests. kCrossing also brings in entities whose box encloses this one, and the entity itself is
  // among the candidates, hence the check in the loop.
  GetEntsInExts(aryCandidates, ext, kInside | kCrossing, acdbHostApplicationServices()->workingDatabase(), nullptr);
  OpenEntity pEnt = OpenForRead(id);
  if (!pEnt) return 0;
  AcGePlane plane;
  AcGePlane* pPlane = PlaneOf(pEnt.get(), plane) ? &plane : nullptr;
  for (int i = 0; i < aryCandidates.length(); ++i) {
    if (aryCandidates[i] == id) continue;
    OpenEntity pOther = OpenForRead(aryCandidates[i]);
    AcArray<AcGePoint3d> aryMet;
    if (!pOther || CalIntersection(aryMet, pEnt.get(), pOther.get(), AcDb::kOnBothOperands, pPlane) != Acad::eOk)
      continue;
    for (int k = 0; k < aryMet.length(); ++k) {
      // The two arrays run in parallel: an entity met three times has its id in three places, and
      // OrderAlongCurve moves points and ids together.
      aryPts.append(aryMet[k]);
      aryIds.append(aryCandidates[i]);
    }
  }
  const AcDbCurve* pCurve = AcDbCurve::cast(pEnt.get());
  if (pCurve != nullptr && aryPts.length() >= 2) OrderAlongCurve(pCurve, aryPts, aryIds);
  return aryPts.length();
}

int CValmoEnt::GetEntsIntersetByPolyline(AcArray<AcGePoint3d>& aryPts, AcArray<AcDbObjectId>& aryIds, AcDbObjectId id,
                                         AcArray<AcDbObjectId>*) {
  return GetEntsInterset(aryPts, aryIds, id);
}

int CValmoEnt::GetEntsInterset(AcArray<AcDbObjectId>& aryIds, AcDbObjectId id) {
  if (id.isNull() || !id.isValid()) return 0;
  aryIds.setLogicalLength(0);
  AcArray<AcGePoint3d> aryPts;
  AcArray<AcDbObjectId> aryMet;
  GetEntsInterset(aryPts, aryMet, id);
  for (int i = 0; i < aryMet.length(); ++i)
    if (!aryIds.contains(aryMet[i])) aryIds.append(aryMet[i]);
  return aryIds.length();
}

int CValmoEnt::getInterSectPt(AcGePoint3d pt1, AcGePoint3d pt2, AcDbObjectId id, AcArray<AcGePoint3d>& aryPts) {
  OpenEntity pEnt = OpenForRead(id);
  if (!pEnt) return 0;
  AcDbLine segment(pt1, pt2);
  const int iBefore = aryPts.length();
  const Acad::ErrorStatus es = segment.intersectWith(pEnt.get(), AcDb::kOnBothOperands, aryPts);
  // aryPts is added to, not emptied, so success is judged by growth beyond what the caller passed
  // in.
  return es == Acad::eOk && aryPts.length() > iBefore ? 1 : 0;
}

Acad::ErrorStatus CValmoEnt::CalIntersection(AcArray<AcGePoint3d>& aryPts, AcDbEntity* pFirst, AcDbEntity* pSecond,
                                             AcDb::Intersect, AcGePlane* pPlane) {
  if (pFirst == nullptr || pSecond == nullptr) return Acad::eNullEntityPointer;
  if (pFirst == pSecond) return Acad::eInvalidInput;
  aryPts.setLogicalLength(0);
  AcDbBlockReference* pFirstRef = AcDbBlockReference::cast(pFirst);
  AcDbBlockReference* pSecondRef = AcDbBlockReference::cast(pSecond);
  // Two ordinary entities return the status of intersectWith, which can be eOk without a point,
  // whereas a block reference that meets nothing gives eNullExtents. Callers have to look at the
  // length of aryPts as well.
  if (pFirstRef == nullptr && pSecondRef == nullptr) return Intersect(pFirst, pSecond, pPlane, aryPts);
  if (pFirstRef != nullptr && pSecondRef != nullptr) return Acad::eInvalidInput;
  const int iFound = pFirstRef != nullptr ? RefIntersectWith(aryPts, pFirstRef, pSecond, pPlane)
                                          : RefIntersectWith(aryPts, pSecondRef, pFirst, pPlane);
  if (iFound == kInvalidBlock) return Acad::eInvalidInput;
  return iFound > 0 ? Acad::eOk : Acad::eNullExtents;
}

int CValmoEnt::RefIntersectWith(AcArray<AcGePoint3d>& aryPts, AcDbBlockReference* pRef, AcDbEntity* pEnt,
                                AcGePlane* pPlane) {
  if (pRef == nullptr || pEnt == nullptr) return 0;
  aryPts.setLogicalLength(0);
  std::vector<std::unique_ptr<AcDbEntity>> aryShown;
  if (!ShownBlockEntities(pRef, aryShown)) return kInvalidBlock;
  for (const auto& pShown : aryShown) Intersect(pEnt, pShown.get(), pPlane, aryPts);
  return aryPts.length();
}

int CValmoEnt::SplitCurve(AcDbCurve* pCurve, AcArray<void*>& aryPieces) {
  AcArray<AcGePoint3d> aryPts;
  if (pCurve == nullptr || !GetXLinePointArray(pCurve, aryPts)) return 0;
  AcGePoint3dArray arySplit;
  // The two ends are no split points, so the loop takes the inner vertices. Four distinct vertices
  // give two split points and three pieces; with fewer than two split points the result is 0, as
  // two neighbouring straight pieces can only meet at their joint.
  for (int i = 1; i + 1 < aryPts.length(); ++i) {
    if (!arySplit.isEmpty() && arySplit.last().distanceTo(aryPts[i]) < kOnTol) continue;
    AcGePoint3d ptOn;
    // getSplitCurves needs points on the curve itself, hence the closest point instead of the
    // vertex as read.
    if (pCurve->getClosestPointTo(aryPts[i], ptOn, false) == Acad::eOk) arySplit.append(ptOn);
  }
  if (arySplit.length() < 2) return 0;
  const AcDb2dPolyline* pPoly2d = AcDb2dPolyline::cast(pCurve);
  const AcDb3dPolyline* pPoly3d = AcDb3dPolyline::cast(pCurve);
  if ((pPoly2d != nullptr && pPoly2d->polyType() == AcDb::k2dQuadSplinePoly) ||
      (pPoly3d != nullptr && pPoly3d->polyType() != AcDb::k3dSimplePoly))
    return 0;
  if (pCurve->getSplitCurves(arySplit, aryPieces) != Acad::eOk) {
    acutPrintf("\nError : Cannot Split the Curve!");
    return 0;
  }
  return 1;
}

int CValmoEnt::JudgeIsSelfCross(AcDbObjectId id) {
  OpenEntity pEnt = OpenForRead(id);
  AcDbCurve* pCurve = AcDbCurve::cast(pEnt.get());
  if (pCurve == nullptr) return 0;
  // A closed curve is judged by region building. For an open one a 0 from SplitCurve becomes a 0
  // here, so that answer also covers curves that were not split.
  if (pCurve->isClosed()) return ClosedCurveCrosses(pCurve);
  OwnedPieces pieces;
  if (!SplitCurve(pCurve, pieces.List())) return 0;
  for (int i = 0; i < pieces.List().length(); ++i)
    if (pieces.Curve(i) != nullptr && PieceCrossesLaterOnes(pieces, i)) return 1;
  return 0;
}

int CValmoEnt::JudgeIsSelfCross2(AcDbObjectId id) {
  OpenEntity pEnt = OpenForRead(id);
  AcDbCurve* pCurve = AcDbCurve::cast(pEnt.get());
  if (pCurve == nullptr) return 0;
  AcGePoint3d ptStart, ptEnd;
  pCurve->getStartPoint(ptStart);
  pCurve->getEndPoint(ptEnd);
  ptStart = Flat(ptStart);
  ptEnd = Flat(ptEnd);
  if (pCurve->isClosed()) return ClosedCurveCrosses(pCurve);
  const double dGap = ptStart.distanceTo(ptEnd);
  // Ends less than 1.0 apart but not coincident make the curve nearly closed, and its first and
  // last segments are tested against each other directly. With three points those two share the
  // middle vertex, so the answer is 0 without a test.
  if (dGap > 0.00001 && dGap < 1.0) {
    AcArray<AcGePoint3d> aryPts;
    GetXLinePointArray(pCurve, aryPts);
    const int n = aryPts.length();
    if (n <= 3) return 0;
    if (SegmentsMeet(ptStart, aryPts[1], aryPts[n - 2], ptEnd)) return 1;
  }
  double dEndParam = 0.0, dLength = 0.0;
  if (pCurve->getEndParam(dEndParam) != Acad::eOk || pCurve->getDistAtParam(dEndParam, dLength) != Acad::eOk) return 0;
  // The probe stays outside the drawing.
  AcDbCircle probe(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, kProbeRadius);
  // A curve of length 3 is probed at 0, 0.995 and 1.99, as the next step, 2.985, passes the limit
  // of 2.5; a curve of length 0.5 or less is not probed at all.
  for (double d = 0.0; d < dLength - kProbeRadius; d += kProbeStep) {
    AcGePoint3d ptCentre;
    if (pCurve->getPointAtDist(d, ptCentre) != Acad::eOk) continue;
    probe.setCenter(ptCentre);
    AcArray<AcGePoint3d> aryPts;
    pCurve->intersectWith(&probe, AcDb::kOnBothOperands, aryPts);
    // One stretch passing through the circle cuts it twice and two cut it four times, so the
    // points are taken as two chords, 0-1 and 2-3, which must meet for a crossing.
    if (aryPts.length() >= 4 && SegmentsMeet(aryPts[0], aryPts[1], aryPts[2], aryPts[3])) return 1;
    // Three points can arise where one end of the curve lies inside the circle beside a full pass;
    // the helper decides whether that end merely touches.
    if (aryPts.length() == 3 && ThreeProbePointsCross(pCurve, aryPts, ptStart, ptEnd)) return 1;
  }
  return 0;
}
