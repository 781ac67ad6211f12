// CValmoEnt, selections by region: the entities inside or crossing a polygon, curves ending near a point, and the
// entities of the current selection.
#include "ValmoEnt.h"

#include <memory>

#include <acedads.h>
#include <acutads.h>
#include "RbChain.h"
#include "ValmoPub.h"

namespace {

// Compared with a 3D distance, so a difference in height counts as well; a distance of exactly
// this much still matches.
constexpr double kEndTol = 0.0001;
// Half the side of the square fence drawn around the search point, in drawing units, which makes
// the square 1 by 1.
constexpr double kFenceHalfSide = 0.5;

// Frees a selection set when it goes out of scope.
class SelectionSet {
 public:
  SelectionSet() { m_name[0] = m_name[1] = 0; }
  ~SelectionSet() {
    // Only a set that acedSSGet really filled is released; after a failed selection there is
    // nothing to free.
    if (m_bHeld) acedSSFree(m_name);
  }
  // Copying is barred because two objects holding the same name would both free the one set.
  SelectionSet(const SelectionSet&) = delete;
  SelectionSet& operator=(const SelectionSet&) = delete;

  // acedSSGet into this set; true when it selected.
  bool Select(const char* pszMode, const void* pPoints, const resbuf* pFilter) {
    // Call this once per object: a second selection would overwrite m_name without freeing the set
    // already held.
    m_bHeld = acedSSGet(pszMode, pPoints, nullptr, pFilter, m_name) == RTNORM;
    return m_bHeld;
  }
  AcArray<AcDbObjectId> Ids() const {
    AcArray<AcDbObjectId> aryIds;
    if (m_bHeld) CValmoPub::AdsNameToObjIdArray(m_name, aryIds);
    return aryIds;
  }

 private:
  ads_name m_name;
  bool m_bHeld = false;
};

// An id that cannot be opened as an entity counts as having no data for strApp.
bool HasXDataOf(AcDbObjectId id, const CString& strApp) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* pData = pEnt->xData(strApp);
  pEnt->close();
  acutRelRb(pData);
  return pData != nullptr;
}

// The open curve other than idSkip whose start or end lies at the point.
bool IsCurveEndingAt(AcDbObjectId id, AcDbObjectId idSkip, const AcGePoint3d& pt) {
  // The curve the search started from normally ends at the point too, so it must not report
  // itself.
  if (id == idSkip) return false;
  AcDbCurve* pCurve = nullptr;
  if (acdbOpenObject(pCurve, id, AcDb::kForRead) != Acad::eOk) return false;
  AcGePoint3d ptStart, ptEnd;
  // A closed curve has no free end and is refused before its points are read. The distances are
  // tested only once both end points were obtained.
  const bool bEnds = !pCurve->isClosed() && pCurve->getStartPoint(ptStart) == Acad::eOk &&
                     pCurve->getEndPoint(ptEnd) == Acad::eOk &&
                     (ptStart.distanceTo(pt) <= kEndTol || ptEnd.distanceTo(pt) <= kEndTol);
  pCurve->close();
  return bEnds;
}

}  // namespace

// Selects by crossing polygon and adds to aryIds without clearing it, so results of several calls
// can be gathered. When nothing is selected, aryIds is left as it was and the result is 0.
int CValmoEnt::getEntInAround(resbuf* pPoints, AcArray<AcDbObjectId>& aryIds, resbuf* pFilter) {
  SelectionSet selection;
  if (!selection.Select("CP", pPoints, pFilter)) return 0;
  aryIds.append(selection.Ids());
  return 1;
}

// Returns the number of entities of type strType that lie inside the polygon or cross its edge. A
// result of 0 can also mean that fewer than three points were given.
long CValmoEnt::SelIncludeEnt(AcArray<AcGePoint3d>& aryPolygon, CString strType, ads_name) {
  if (aryPolygon.length() < 3) return 0;
  RbChain pPoints(CValmoPub::PtArrayToRb(aryPolygon));
  RbChain pFilter(acutBuildList(RTDXF0, (LPCSTR)strType, 0));
  SelectionSet selection;
  if (!selection.Select("CP", pPoints.get(), pFilter.get())) return 0;
  return selection.Ids().length();
}

// Returns -1 when idCurve cannot be opened as a curve, otherwise the number of curves put in
// aryOut, which is emptied first in either case.
int CValmoEnt::SearchNearEnts(AcGePoint3d pt, AcDbObjectId idCurve, CString strType, int bSameLayer,
                              AcArray<AcDbObjectId>& aryOut) {
  aryOut.setLogicalLength(0);
  AcDbCurve* pCurve = nullptr;
  if (acdbOpenObject(pCurve, idCurve, AcDb::kForRead) != Acad::eOk) return -1;
  char* pszLayer = pCurve->layer();
  const CString strLayer = pszLayer;
  // The layer name is a string the caller has to free, so it is copied into strLayer beforehand.
  acutDelString(pszLayer);
  pCurve->close();
  // Stays empty when strType is empty and bSameLayer is 0, so nothing is filtered out; with both
  // given, an entity must match the type and the layer.
  RbChain pFilter;
  if (!strType.IsEmpty() && bSameLayer)
    pFilter.reset(acutBuildList(RTDXF0, (LPCSTR)strType, 8, (LPCSTR)strLayer, 0));
  else if (!strType.IsEmpty())
    pFilter.reset(acutBuildList(RTDXF0, (LPCSTR)strType, 0));
  else if (bSameLayer)
    pFilter.reset(acutBuildList(8, (LPCSTR)strLayer, 0));
  // For a point at (10, 5) the corners run (9.5, 5.5), (9.5, 4.5), (10.5, 4.5), (10.5, 5.5). A
  // fence is an open line, so the first corner is repeated to add the top side.
  const double h = kFenceHalfSide;
  AcArray<AcGePoint3d> aryFence;
  aryFence.append(AcGePoint3d(pt.x - h, pt.y + h, 0.0));
  aryFence.append(AcGePoint3d(pt.x - h, pt.y - h, 0.0));
  aryFence.append(AcGePoint3d(pt.x + h, pt.y - h, 0.0));
  aryFence.append(AcGePoint3d(pt.x + h, pt.y + h, 0.0));
  aryFence.append(aryFence[0]);
  RbChain pPoints(CValmoPub::PtArrayToRb(aryFence));
  SelectionSet selection;
  if (!selection.Select("F", pPoints.get(), pFilter.get())) return 0;
  // The fence only gathers candidates that cross the square; the end point test below decides
  // which ones count.
  const AcArray<AcDbObjectId> aryIds = selection.Ids();
  for (int i = 0; i < aryIds.length(); ++i)
    if (IsCurveEndingAt(aryIds[i], idCurve, pt)) aryOut.append(aryIds[i]);
  return aryOut.length();
}

// Takes the pickfirst selection if there is one, otherwise the current selection set, and keeps,
// in order, the entities carrying extended data of strApp.
AcArray<AcDbObjectId> CValmoEnt::getPreviousSS(CString strApp) {
  AcArray<AcDbObjectId> arySelected;
  resbuf* pPickfirst = nullptr;
  if (acedSSGetFirst(nullptr, &pPickfirst) == RTNORM && pPickfirst != nullptr) {
    CValmoPub::AdsNameToObjIdArray(pPickfirst->resval.rlname, arySelected);
    // The ids are already copied out, so the set can go; it is freed before the chain that holds
    // its name.
    acedSSFree(pPickfirst->resval.rlname);
    acutRelRb(pPickfirst);
  } else {
    AcDbObjectIdArray aryCurrent;
    acedGetCurrentSelectionSet(aryCurrent);
    arySelected = aryCurrent;
  }
  AcArray<AcDbObjectId> aryKept;
  for (int i = 0; i < arySelected.length(); ++i)
    if (HasXDataOf(arySelected[i], strApp)) aryKept.append(arySelected[i]);
  return aryKept;
}
