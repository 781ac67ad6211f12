// CValmoDevPub: construction, the ports by name with their properties, and the propagation of port values.
#include "ValmoDevPub.h"
#include "NumberText.h"

#include <acedads.h>
#include <cmath>
#include <cstdlib>
#include "ValmoPub.h"

const char* const CValmoDevPub::kLinePortMoving = "linePortMoving";
const char* const CValmoDevPub::kPortValueOne = "PortValueOne";
const char* const CValmoDevPub::kPortCountMismatch = "端口与属性数量不一致!";

namespace {

// Ports of kind "0" take values in, ports of kind "1" pass them on.
const char* const kInputKind = "0";
const char* const kOutputKind = "1";

// The whole part of a finite value, in decimal, however large: a cast to long would be undefined past its range.
CString WholeNumberText(double d) {
  CString str;
  // Truncation comes first because "%.0f" would round: 7.9 gives "7", not "8". A value such as
  // -0.4 truncates to negative zero, which prints as "-0" and is turned into "0" below.
  str.Format("%.0f", std::trunc(d));
  return str == "-0" ? CString("0") : str;
}

}  // namespace

CValmoDevPub::CValmoDevPub() : m_aryPts(0, 8) {}

CValmoDevPub::CValmoDevPub(AcDbObjectId id, int iMoving) : CValmoDevPub() {
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  m_propDef.setProp(CValmoPropDef::kDevHandle, strHandle, 0);
  m_propDef.setProp(kLinePortMoving, DecimalText(iMoving), 0);
}

CValmoDevPub::~CValmoDevPub() {}

// The rule calPortVal applies to each output: a is the input port's value, b the amount given for
// that output. Being virtual, an override changes the propagation without touching the port
// lookup.
double CValmoDevPub::retOutPortValue(double a, double b) { return a - b; }

// Amounts are matched to output ports by position, in the map's visiting order and not by port
// number, so aryVals must follow that order. If several ports are inputs, the last one visited
// supplies the value; ports of other kinds are passed over.
void CValmoDevPub::calSpecilPortVal(AcArray<double> aryVals) {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  if (!getAllPort(aryNames, aryPorts)) return;
  CString strInPort;
  CStringArray aryOutPorts;
  for (INT_PTR i = 0; i < aryPorts.GetSize(); ++i) {
    CString strKind;
    // Leaving here, before calPortVal runs, means one port without a kind keeps every port value
    // unchanged.
    if (!aryPorts[i]->m_propDef.getProp(CValmoPropDef::kPortInOut, strKind)) return;
    if (strKind == kInputKind)
      strInPort = aryNames[i];
    else if (strKind == kOutputKind)
      aryOutPorts.Add(aryNames[i]);
  }
  calPortVal(strInPort, aryOutPorts, aryVals);
}

// The type name in m_strDevName is not reset here.
int CValmoDevPub::emptyPropValue() {
  m_aryPts.setLogicalLength(0);
  m_mapPorts.RemoveAll();
  return m_propDef.emptyPropValue();
}

int CValmoDevPub::readDateBase() { return 1; }

int CValmoDevPub::getPortNum(int& iNum) const {
  // The count is stored even when the result is 0, so the caller can read iNum either way.
  iNum = (int)m_mapPorts.GetCount();
  return iNum > 0 ? 1 : 0;
}

int CValmoDevPub::getOnePort(LPCSTR pszName, CValmoPortDefPtr& pPort) const {
  return m_mapPorts.Lookup(pszName != NULL ? pszName : "", pPort) ? 1 : 0;
}

int CValmoDevPub::setOnePort(LPCSTR pszName, CValmoPortDef* pPort) {
  // Every reader of the map takes its ports as there.
  if (!pPort) return 0;
  // A name already in the map has its port replaced, not a second one added.
  m_mapPorts.SetAt(pszName != NULL ? pszName : "", pPort);
  return 1;
}

int CValmoDevPub::setAllPort(const CStringArray& aryNames, const CValmoPortDefArray& aryPorts) {
  // The lengths are compared before anything is stored, so a mismatch leaves the ports as they
  // were. Otherwise ports under other names stay, and a null port is skipped with the result still
  // 1.
  if (aryNames.GetSize() != aryPorts.GetSize()) {
    acedAlert(kPortCountMismatch);
    return 0;
  }
  for (INT_PTR i = 0; i < aryNames.GetSize(); ++i) setOnePort(aryNames[i], aryPorts[i]);
  return 1;
}

int CValmoDevPub::getAllPort(CStringArray& aryNames, CValmoPortDefArray& aryPorts) const {
  if (m_mapPorts.IsEmpty()) return 0;
  // Both lists grow once, and each pair is read straight into its place.
  INT_PTR iName = aryNames.GetSize(), iPort = aryPorts.GetSize();
  // Each list keeps its own offset, so they may arrive with different lengths: with 2 names
  // already there and 3 ports, the new names fill places 2 to 4.
  aryNames.SetSize(iName + m_mapPorts.GetCount());
  aryPorts.SetSize(iPort + m_mapPorts.GetCount());
  for (POSITION pos = m_mapPorts.GetStartPosition(); pos;)
    m_mapPorts.GetNextAssoc(pos, aryNames.ElementAt(iName++), aryPorts.ElementAt(iPort++));
  return 1;
}

int CValmoDevPub::getOnePortCoor(LPCSTR pszName, AcGePoint3d& pt) const {
  CValmoPortDefPtr pPort;
  return getOnePort(pszName, pPort) && pPort->getPortPos(pt) ? 1 : 0;
}

// The result is 1 whenever the device has ports, even if none matches the filter and nothing is
// appended.
int CValmoDevPub::getAllPortCoor(AcArray<AcGePoint3d>& aryPts, CString strKind) const {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  if (!getAllPort(aryNames, aryPorts) || aryNames.GetSize() != aryPorts.GetSize()) return 0;
  for (INT_PTR i = 0; i < aryPorts.GetSize(); ++i) {
    if (!strKind.IsEmpty()) {
      CString strPortKind;
      if (!aryPorts[i]->m_propDef.getProp(CValmoPropDef::kPortInOut, strPortKind) || strPortKind != strKind) continue;
    }
    AcGePoint3d pt(0.0, 0.0, 0.0);
    // A port without a position still adds the origin, so the number of points equals the number
    // of matching ports.
    if (!aryPorts[i]->getPortPos(pt)) pt.set(0.0, 0.0, 0.0);
    aryPts.append(pt);
  }
  return 1;
}

// On a 0 result, strKind and iCanLink may already have been overwritten, since the linked count is
// read last.
int CValmoDevPub::getPortMemoryData(CString strName, CString& strKind, int& iCanLink, int& iLinked) const {
  CValmoPortDefPtr pPort;
  CString strCanLink;
  if (!getOnePort(strName, pPort) || !pPort->m_propDef.getProp(CValmoPortDef::kPortCanLinkDevNum, strCanLink)) return 0;
  iCanLink = std::atoi(strCanLink);
  pPort->m_propDef.getProp(CValmoPropDef::kPortInOut, strKind);
  CString strLinked;
  if (!pPort->m_propDef.getProp(CValmoPortDef::kPortLinkedDevNum, strLinked)) return 0;
  iLinked = std::atoi(strLinked);
  return 1;
}

int CValmoDevPub::getOnePortOnePropValue(CString strPortName, CString strPropName, CStringArray& aryValues) const {
  CValmoPortDefPtr pPort;
  if (!getOnePort(strPortName, pPort)) return 0;
  return pPort->m_propDef.getProp(strPropName, aryValues);
}

int CValmoDevPub::setOnePortOnePropValue(CString strPortName, CString strPropName, const CStringArray& aryValues,
                                         int bAppend) {
  CValmoPortDefPtr pPort;
  if (getOnePort(strPortName, pPort)) return pPort->m_propDef.setProp(strPropName, aryValues, bAppend);
  // A port the device lacks keeps nothing: the values go to a set of their own, which is then dropped.
  CValmoPropDef dropped;
  // The result is that of the temporary set, so it does not tell the caller whether the port
  // exists.
  return dropped.setProp(strPropName, aryValues, bAppend);
}

int CValmoDevPub::getAllPropVal(CString strPropName, CStringArray& aryValues) const {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  if (!getAllPort(aryNames, aryPorts)) return 0;
  for (INT_PTR i = 0; i < aryPorts.GetSize(); ++i) aryPorts[i]->m_propDef.getProp(strPropName, aryValues);
  return 1;
}

// The input is read once and each output is computed from it alone: input "10" with amounts 3 and
// 2.5 stores "7" and, from 7.5, "7" again.
void CValmoDevPub::calPortVal(CString strInPort, const CStringArray& aryOutPorts, const AcArray<double>& aryVals) {
  if (aryOutPorts.GetSize() != aryVals.length()) return;
  CValmoPortDefPtr pIn;
  CString strIn;
  if (!getOnePort(strInPort, pIn) || !pIn->m_propDef.getProp(kPortValueOne, strIn)) return;
  // Only the leading whole number counts: "12.9" is taken as 12.
  const int v = std::atoi(strIn);
  for (int k = 0; k < aryVals.length(); ++k) {
    CValmoPortDefPtr pOut;
    // A missing output is skipped together with its amount, so later outputs keep their own.
    if (!getOnePort(aryOutPorts[k], pOut)) continue;
    const double r = retOutPortValue(v, aryVals[k]);
    // A value that is no number at all leaves the port as it was rather than storing a made-up one.
    if (std::isfinite(r)) pOut->m_propDef.setProp(kPortValueOne, WholeNumberText(r), 0);
  }
}
