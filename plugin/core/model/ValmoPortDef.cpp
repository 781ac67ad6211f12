// CValmoPortDef: a port's properties and position, and the connection points drawn by hand on a device symbol,
// kept as pairs of distance texts in the drawing's linear units under an application of the symbol's block record.
#include "ValmoPortDef.h"
#include "NumberText.h"

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbcurve.h>
#include <dbobjptr.h>
#include <cstdlib>
#include <cstring>
#include <utility>
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

const char* const CValmoPortDef::kPortCanLinkDevNum = "PortCanLinkDevNum";
const char* const CValmoPortDef::kPortLinkedDevNum = "PortLinkedDevNum";
const char* const CValmoPortDef::kDevApp = "Valmo";
const char* const CValmoPortDef::kInputPointsApp = "输入连接点";
const char* const CValmoPortDef::kOutputPointsApp = "输出连接点";
const char* const CValmoPortDef::kPortNameFormat = "port_%d";

namespace {

// Room for a distance in any of the host's unit modes.
const int kDistTextSize = 128;

// The distance as the host writes it in the current units and precision; "" when it cannot.
CString DistanceText(double d) {
  char szText[kDistTextSize] = {0};
  return acdbRToS(d, -1, -1, szText) == RTNORM ? CString(szText) : CString();
}

bool ReadDistance(const resbuf* pItem, double& d) {
  return pItem && pItem->restype == 1000 && pItem->resval.rstring &&
         acdbDisToF(pItem->resval.rstring, -1, &d) == RTNORM;
}

// The items of the application after its (1001 . name), owned by the caller; null when the object cannot be read
// or carries no such application. bFound tells the two apart.
resbuf* ReadApp(AcDbObjectId id, const CString& strApp, bool& bFound) {
  bFound = false;
  AcDbObjectPointer<AcDbObject> pObj(id, AcDb::kForRead);
  if (pObj.openStatus() != Acad::eOk) return nullptr;
  resbuf* pChain = pObj->xData(CValmoXData::CutAppName(strApp));
  if (!pChain) return nullptr;
  bFound = true;
  resbuf* pItems = pChain->rbnext;
  pChain->rbnext = nullptr;
  acutRelRb(pChain);
  return pItems;
}

// Replaces the application's items by the chain (owned from here on); an empty chain removes the application.
int WriteApp(AcDbObjectId id, const CString& strApp, resbuf* pItems) {
  if (!pItems) return CValmoXData::DelXData(id, strApp) ? 1 : 0;
  CValmoXData::RegApp(CValmoXData::CutAppName(strApp), acdbHostApplicationServices()->workingDatabase());
  return CValmoXData::SetXdata(id, strApp, pItems, 1) ? 1 : 0;
}

}  // namespace

CValmoPortDef::CValmoPortDef() { std::strcpy(m_szAppName, kDevApp); }

CValmoPortDef::CValmoPortDef(const CValmoPortDef& other) : CValmoRefCounted(), m_propDef(other.m_propDef) {
  std::memcpy(m_szAppName, other.m_szAppName, sizeof(m_szAppName));
}

CValmoPortDef& CValmoPortDef::operator=(const CValmoPortDef& other) {
  m_propDef = other.m_propDef;
  return *this;
}

CValmoPortDef::~CValmoPortDef() {}

int CValmoPortDef::getDevAroundPt(AcGePoint3d pt, AcArray<AcDbObjectId>& aryIds, double dx, double dy) {
  AcArray<AcGePoint3d> aryBox;
  if (!CValmoPub::makeExtentPoint(pt, aryBox, dx, dy, 0)) return 0;
  return CValmoPub::getEntInWindow(aryBox, aryIds, m_szAppName);
}

int CValmoPortDef::setPortPos(AcGePoint3d pt) {
  // Each value keeps the number when its text is that number exactly, so reading the position back parses nothing.
  CValmoPropVal* apVals[3];
  for (int i = 0; i < 3; ++i) {
    bool bExact = false;
    CString strText = RealText(pt[i], bExact);
    apVals[i] = new CValmoPropVal;
    if (bExact)
      apVals[i]->setPropVal(std::move(strText), pt[i]);
    else
      apVals[i]->setPropVal(std::move(strText));
  }
  return m_propDef.setPropVals(CValmoPropDef::kPortCoor, apVals, 3);
}

int CValmoPortDef::getPortPos(AcGePoint3d& pt) const {
  const CValmoPropVal* apVals[3];
  const int n = m_propDef.getPropVals(CValmoPropDef::kPortCoor, apVals, 3);
  if (n != 2 && n != 3) return 0;
  AcGePoint3d ptRead(0.0, 0.0, 0.0);
  for (int i = 0; i < n; ++i) {
    if (apVals[i]->getPropVal().IsEmpty()) return 0;
    ptRead[(unsigned)i] = apVals[i]->getNumber();
  }
  pt = ptRead;
  return 1;
}

int CValmoPortDef::drawPortText(CString strName, int bSingleText) {
  return m_propDef.drawPropValText(strName, bSingleText);
}

int CValmoPortDef::addDevPortByHand(AcDbObjectId id, AcArray<AcGePoint3d> aryPts, CString strApp) {
  resbuf* pItems = nullptr;
  resbuf** ppTail = &pItems;
  for (int i = 0; i < aryPts.length(); ++i) {
    const CString strX = DistanceText(aryPts[i].x);
    const CString strY = DistanceText(aryPts[i].y);
    *ppTail = strX.IsEmpty() || strY.IsEmpty() ? nullptr : acutBuildList(1000, (LPCSTR)strX, 1000, (LPCSTR)strY, 0);
    if (!*ppTail) {
      acutRelRb(pItems);
      return 0;
    }
    ppTail = &(*ppTail)->rbnext->rbnext;
  }
  return WriteApp(id, strApp, pItems);
}

int CValmoPortDef::getDevPortByHand(AcDbObjectId id, AcArray<AcGePoint3d>& aryPts, CString strApp) {
  bool bFound = false;
  resbuf* pItems = ReadApp(id, strApp, bFound);
  if (!bFound) return 0;
  int iResult = 1;
  for (const resbuf* rb = pItems; rb; rb = rb->rbnext->rbnext) {
    AcGePoint3d pt(0.0, 0.0, 0.0);
    if (!rb->rbnext || !ReadDistance(rb, pt.x) || !ReadDistance(rb->rbnext, pt.y)) {
      iResult = 0;
      break;
    }
    aryPts.append(pt);
  }
  acutRelRb(pItems);
  return iResult;
}

int CValmoPortDef::getDevPortByHand(AcDbObjectId id, AcArray<AcGePoint3d>& aryPts) {
  getDevPortByHand(id, aryPts, kInputPointsApp);
  getDevPortByHand(id, aryPts, kOutputPointsApp);
  return 1;
}

int CValmoPortDef::delDevPortByHand(AcDbObjectId id, AcGePoint3d pt, CString strApp) {
  bool bFound = false;
  resbuf* pItems = ReadApp(id, strApp, bFound);
  // The link that points at the current pair, so that the pair can be cut out of the chain.
  for (resbuf** ppLink = &pItems; *ppLink && (*ppLink)->rbnext; ppLink = &(*ppLink)->rbnext->rbnext) {
    double dX = 0.0, dY = 0.0;
    resbuf* pX = *ppLink;
    resbuf* pY = pX->rbnext;
    if (!ReadDistance(pX, dX) || !ReadDistance(pY, dY) || dX != pt.x || dY != pt.y) continue;
    *ppLink = pY->rbnext;
    pY->rbnext = nullptr;
    acutRelRb(pX);
    return WriteApp(id, strApp, pItems);
  }
  acutRelRb(pItems);
  return 0;
}

int CValmoPortDef::getPortNameByCoor(AcArray<AcGePoint3d> aryPts, AcGePoint3d pt, CString& strName, int& iIndex) {
  for (int i = 0; i < aryPts.length(); ++i) {
    if (aryPts[i] != pt) continue;
    strName = PortNameText(i);
    iIndex = i;
    return 1;
  }
  return 0;
}

namespace {

const double kFarAway = 10000000000.0;

double Distance(const AcGePoint3d& a, const AcGePoint3d& b) {
  const ads_point pa = {a.x, a.y, a.z};
  const ads_point pb = {b.x, b.y, b.z};
  return acutDistance(pa, pb);
}

bool IsExcluded(int iKind, const AcArray<int>& aryExcludedKinds) {
  for (int i = 0; i < aryExcludedKinds.length(); ++i) {
    if (aryExcludedKinds[i] == iKind) return true;
  }
  return false;
}

// The device's ports as its extended data describe them, read once for every point measured against them.
struct DevPorts {
  AcArray<AcGePoint3d> aryPts;
  AcArray<int> aryKinds, aryCanLink, aryLinked;

  bool read(const AcDbObjectId& idDev) {
    return CValmoDevPub::getAllPortInfoFromXData(idDev, aryPts, aryKinds, aryCanLink, aryLinked) &&
           aryLinked.length() == aryPts.length();
  }
};

// The free port, of a kind not left out, with the fewest links and then nearest to pt.
bool NearestFreePort(const AcArray<AcGePoint3d>& aryPts, const AcArray<int>& aryKinds, const AcArray<int>& aryCanLink,
                     const AcArray<int>& aryLinked, const AcGePoint3d& pt, const AcArray<int>& aryExcludedKinds,
                     AcGePoint3d& ptOut) {
  int iBest = -1;
  double dBest = kFarAway;
  for (int i = 0; i < aryPts.length(); ++i) {
    if (i < aryKinds.length() && IsExcluded(aryKinds[i], aryExcludedKinds)) continue;
    // A port without its capacity takes one link.
    const int iCanLink = i < aryCanLink.length() ? aryCanLink[i] : 1;
    if (aryLinked[i] >= iCanLink) continue;
    const double dDist = Distance(pt, aryPts[i]);
    const bool bFewerLinks = iBest >= 0 && aryLinked[i] < aryLinked[iBest];
    const bool bAsFewLinks = iBest < 0 || aryLinked[i] == aryLinked[iBest];
    if (bFewerLinks || (bAsFewLinks && dDist < dBest)) {
      iBest = i;
      dBest = dDist;
    }
  }
  if (iBest < 0) return false;
  ptOut = aryPts[iBest];
  return true;
}

bool NearestFreePort(const DevPorts& ports, const AcGePoint3d& pt, const AcArray<int>& aryExcludedKinds,
                     AcGePoint3d& ptOut) {
  return NearestFreePort(ports.aryPts, ports.aryKinds, ports.aryCanLink, ports.aryLinked, pt, aryExcludedKinds, ptOut);
}

// The straight line from the curve's start to its end, where it crosses the device.
bool CurveCrossings(const AcDbObjectId& idCurve, const AcDbObjectId& idDev, AcArray<AcGePoint3d>& aryCrossings) {
  AcGePoint3d ptStart, ptEnd;
  {
    AcDbObjectPointer<AcDbCurve> pCurve(idCurve, AcDb::kForRead);
    if (pCurve.openStatus() != Acad::eOk) return false;
    pCurve->getStartPoint(ptStart);
    pCurve->getEndPoint(ptEnd);
  }
  CValmoEnt::getInterSectPt(ptStart, ptEnd, idDev, aryCrossings);
  return true;
}

}  // namespace

int CValmoPortDef::getMinDisPos(AcGePoint3d& ptOut, AcGePoint3d pt, AcDbObjectId idDev, AcArray<int> aryExcludedKinds) {
  DevPorts ports;
  return ports.read(idDev) && NearestFreePort(ports, pt, aryExcludedKinds, ptOut) ? 1 : 0;
}

int CValmoPortDef::getMinDisPos(AcGePoint3d& ptOut, AcDbObjectId idCurve, AcDbObjectId idDev,
                                AcArray<int> aryExcludedKinds) {
  AcArray<AcGePoint3d> aryCrossings;
  if (!CurveCrossings(idCurve, idDev, aryCrossings)) return 0;
  DevPorts ports;
  bool bRead = false;
  double dBest = kFarAway;
  int bFound = 0;
  for (int i = 0; i < aryCrossings.length(); ++i) {
    // Read once for all crossings; ports that cannot be read are tried, and reported, again at each.
    if (!bRead) {
      ports = DevPorts();
      bRead = ports.read(idDev);
    }
    AcGePoint3d ptPort;
    if (!bRead || !NearestFreePort(ports, aryCrossings[i], aryExcludedKinds, ptPort)) continue;
    const double dDist = Distance(aryCrossings[i], ptPort);
    if (dDist < dBest) {
      dBest = dDist;
      ptOut = ptPort;
      bFound = 1;
    }
  }
  return bFound;
}

int CValmoPortDef::getMinDisPos(AcGePoint3d& ptOut, AcDbObjectId idCurve, AcDbObjectId idDev,
                                const AcArray<int>& aryExcludedKinds, const AcArray<AcGePoint3d>& aryPts,
                                const AcArray<int>& aryKinds, const AcArray<int>& aryCanLink,
                                const AcArray<int>& aryLinked) {
  if (aryLinked.length() != aryPts.length()) return 0;
  AcArray<AcGePoint3d> aryCrossings;
  if (!CurveCrossings(idCurve, idDev, aryCrossings)) return 0;
  double dBest = kFarAway;
  int bFound = 0;
  for (int i = 0; i < aryCrossings.length(); ++i) {
    AcGePoint3d ptPort;
    if (!NearestFreePort(aryPts, aryKinds, aryCanLink, aryLinked, aryCrossings[i], aryExcludedKinds, ptPort)) continue;
    const double dDist = Distance(aryCrossings[i], ptPort);
    if (dDist < dBest) {
      dBest = dDist;
      ptOut = ptPort;
      bFound = 1;
    }
  }
  return bFound;
}
