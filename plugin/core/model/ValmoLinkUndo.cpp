// CValmoLinkUndo: the state before one link or unlink, put back when it cannot be finished.
#include "ValmoLinkUndo.h"

#include <acutads.h>
#include <dbcurve.h>
#include <dbobjptr.h>
#include "PortSearchScope.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

bool WireEnds(const CString& strHandle, AcGePoint3d& ptStart, AcGePoint3d& ptEnd) {
  AcDbObjectId id;
  if (!CValmoPub::HandleStrToObjectId(strHandle, id)) return false;
  AcDbObjectPointer<AcDbCurve> pCurve(id, AcDb::kForRead);
  return pCurve.openStatus() == Acad::eOk && pCurve->getStartPoint(ptStart) == Acad::eOk &&
         pCurve->getEndPoint(ptEnd) == Acad::eOk;
}

}  // namespace

// takeBack nulls each pointer once its list is written back, so this frees only the lists that
// were never put back.
CValmoLinkUndo::~CValmoLinkUndo() {
  for (Saved& saved : m_apps) acutRelRb(saved.pItems);
}

void CValmoLinkUndo::noteApp(AcDbObjectId id, const CString& strApp) {
  noteItems(id, strApp, CValmoXData::GetXDataRb(id, (LPCSTR)strApp));
}

void CValmoLinkUndo::noteItems(AcDbObjectId id, const CString& strApp, resbuf* pItems) {
  m_apps.push_back(Saved{id, strApp, pItems});
}

// Both ends are read before the move, because afterwards the old position is gone. With ptRef
// (0,0), start (1,0) and end (5,0), the start is nearer and is kept as ptOld.
bool CValmoLinkUndo::moveWireEnd(const CString& strWire, AcGePoint3d ptNew, AcGePoint3d ptRef) {
  AcGePoint3d ptStart, ptEnd;
  if (!WireEnds(strWire, ptStart, ptEnd)) return false;
  // movePolyLinePoint replaces the end at equal distances.
  const AcGePoint3d ptOld = ptEnd.distanceTo(ptRef) <= ptStart.distanceTo(ptRef) ? ptEnd : ptStart;
  if (CValmoPub::movePolyLinePoint(strWire, ptNew, ptRef) != 1) return false;
  // Set only after a successful move, so a refused one leaves takeBack no wire to move.
  m_strWire = strWire;
  m_ptOld = ptOld;
  m_ptNew = ptNew;
  return true;
}

void CValmoLinkUndo::takeBack() {
  // Backwards, so that if an application was noted twice on one entity, its earliest state is
  // written last and stands.
  for (size_t i = m_apps.size(); i-- > 0;) {
    Saved& saved = m_apps[i];
    CValmoPortTableScope::drop(saved.id);
    if (saved.pItems)
      CValmoXData::SetXdata(saved.id, saved.strApp, saved.pItems, 1);
    else
      CValmoXData::DelXData(saved.id, saved.strApp);
    saved.pItems = NULL;
  }
  // The moved end now lies at m_ptNew, so that point as reference selects it at distance 0 and
  // sends it to m_ptOld.
  if (!m_strWire.IsEmpty()) CValmoPub::movePolyLinePoint(m_strWire, m_ptOld, m_ptNew);
  m_strWire.Empty();
}
