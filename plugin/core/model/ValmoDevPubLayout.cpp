// CValmoDevPub, port layout and device coding: where a device's or wire's ports are (from the catalogue's port
// layout, from connection points drawn on the symbol, or the two ends of a wire), their kinds, the window in which
// a port looks for what it connects to, and the device's code.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <acutads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <gemat3d.h>

#include "CodeTables.h"
#include "DevQuestions.h"
#include "GloableVar.h"
#include "NumberText.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// The property name that the port coding gives every port.
const char* const kCodingPropName = "InOut";
// A wire's two ports have a window of this half size.
const double kWirePortSize = 50.0;
// The system's own bounds of the quarter turns of a block's rotation.
const double kQuarterTurns[3] = {1.57079632729485, 3.1415926545897, 4.71238898188455};
const double kFullTurn = 6.2831853091794;
// The kinds of the window of catalogue ports (see codeTableKind).
const int kWindowLeftTop = 1;
const int kWindowRightBottom = 2;
const int kWindowLeftTopBottom = 3;
const int kWindowOther = -1;
// The device code's month is the C locale's, whatever locale the host has set.
const char* const kCMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

// Here a polyline of any kind (lightweight, 2D or 3D) stands for a wire, its two ends its ports: the system draws
// its wires as lightweight polylines (isWire), and one the designer has converted to another kind keeps its ports.
bool hasPortsAtEnds(const AcDbEntity* pEnt) {
  return isWire(pEnt) || pEnt->isKindOf(AcDb2dPolyline::desc()) || pEnt->isKindOf(AcDb3dPolyline::desc());
}

// The ends of the entity when it is a wire.
bool wireEnds(const AcDbEntity* pEnt, AcGePoint3d& ptStart, AcGePoint3d& ptEnd) {
  if (!hasPortsAtEnds(pEnt)) return false;
  const AcDbCurve* pCurve = static_cast<const AcDbCurve*>(pEnt);
  return pCurve->getStartPoint(ptStart) == Acad::eOk && pCurve->getEndPoint(ptEnd) == Acad::eOk;
}

bool resolveEntity(const CString& strHandle, AcDbObjectId& id) {
  return CValmoPub::HandleStrToObjectId(strHandle, id) != 0;
}

// The kinds of a wire's start and end under the setting; false for a setting that gives a wire no ports.
bool wireEndKinds(CString& strStart, CString& strEnd) {
  switch (g_CGloableVar.portInOutProp) {
    case 0:
      strStart = "0", strEnd = "1";
      return true;
    case 1:
      strStart = "1", strEnd = "0";
      return true;
    case 2:
      strStart = "2", strEnd = "2";
      return true;
    default:
      return false;
  }
}

// A wire's ends sorted by their kinds; "port_0" stays the start whatever the lists say (see makeDevPortCoding).
void sortWireEnds(const AcGePoint3d& ptStart, const AcGePoint3d& ptEnd, AcArray<AcGePoint3d>& aryIn,
                  AcArray<AcGePoint3d>& aryOut, AcArray<AcGePoint3d>& aryInOut) {
  CString strStart, strEnd;
  if (!wireEndKinds(strStart, strEnd)) return;
  const AcGePoint3d pts[2] = {ptStart, ptEnd};
  const CString kinds[2] = {strStart, strEnd};
  for (int i = 0; i < 2; ++i) {
    if (kinds[i] == "0")
      aryIn.append(pts[i]);
    else if (kinds[i] == "1")
      aryOut.append(pts[i]);
    else
      aryInOut.append(pts[i]);
  }
}

bool hasApp(AcDbObjectId id, const char* szApp) {
  CStringArray names;
  CValmoXData::GetXDataAppName(id, names);
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i].CompareNoCase(szApp) == 0) return true;
  }
  return false;
}

bool hasHandDrawnPorts(AcDbObjectId idRecord) {
  CStringArray names;
  CValmoXData::GetXDataAppName(idRecord, names);
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i].CompareNoCase(CValmoPortDef::kInputPointsApp) == 0 ||
        names[i].CompareNoCase(CValmoPortDef::kOutputPointsApp) == 0)
      return true;
  }
  return false;
}

// A symbol's connection point p, relative to its centre and unscaled, where it stands on the placed reference:
// scaled by the reference's scale factors and turned by its rotation about the centre.
AcGePoint3d placeHandDrawnPoint(const AcGePoint3d& pt, const AcGePoint3d& ptCentre, const AcGeScale3d& scale,
                                double dRotation, double dZ) {
  const double x = pt.x * scale.sx, y = pt.y * scale.sy;
  const double c = std::cos(dRotation), s = std::sin(dRotation);
  return AcGePoint3d(ptCentre.x + x * c - y * s, ptCentre.y + x * s + y * c, dZ);
}

int handDrawnPorts(AcDbObjectId idRef, AcDbObjectId idRecord, AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint3d>& aryOut,
                   double& dSize1, double& dSize2) {
  AcArray<AcGePoint3d> aryInPts, aryOutPts;
  if (hasApp(idRecord, CValmoPortDef::kInputPointsApp) &&
      !CValmoPortDef::getDevPortByHand(idRecord, aryInPts, CValmoPortDef::kInputPointsApp))
    return 0;
  if (hasApp(idRecord, CValmoPortDef::kOutputPointsApp) &&
      !CValmoPortDef::getDevPortByHand(idRecord, aryOutPts, CValmoPortDef::kOutputPointsApp))
    return 0;
  AcGePoint3d ptMin, ptMax;
  if (!CValmoEnt::GetBlkRefExtents(idRef, ptMin, ptMax, 0)) return 0;
  AcGeScale3d scale;
  double dRotation = 0.0;
  {
    AcDbObjectPointer<AcDbBlockReference> pRef(idRef, AcDb::kForRead);
    if (pRef.openStatus() != Acad::eOk) return 0;
    scale = pRef->scaleFactors();
    dRotation = pRef->rotation();
  }
  const AcGePoint3d ptCentre((ptMin.x + ptMax.x) / 2, (ptMin.y + ptMax.y) / 2, 0);
  for (int i = 0; i < aryInPts.length(); ++i)
    aryIn.append(placeHandDrawnPoint(aryInPts[i], ptCentre, scale, dRotation, ptMax.z));
  for (int i = 0; i < aryOutPts.length(); ++i)
    aryOut.append(placeHandDrawnPoint(aryOutPts[i], ptCentre, scale, dRotation, ptMax.z));
  // The extents are the placed reference's, already at the scale product: scaling them again would make the window
  // of a device on a plan at 1:100 a hundred times its size, reaching wires far from the device.
  dSize1 = (ptMax.x - ptMin.x) / 2;
  dSize2 = (ptMax.y - ptMin.y) / 2;
  return 1;
}

// The three counts of one side (1 to 4) of a port layout row, as the columns' numbers.
struct SideCounts {
  int iIn = 0, iOut = 0, iInOut = 0;
  int total() const { return iIn + iOut + iInOut; }
};

// The count column of the kind (0 inputs, 1 outputs, 2 both) for the side (1 to 4).
const char* sideColumn(const tagTwDevPortInfoTbl& row, int iKind, int iSide) {
  const char* const columns[3][4] = {{row.InOne, row.InTwo, row.InThree, row.InFour},
                                     {row.OutOne, row.OutTwo, row.OutThree, row.OutFour},
                                     {row.InOutOne, row.InOutTwo, row.InOutThree, row.InOutFour}};
  return columns[iKind][iSide - 1];
}

SideCounts sideCounts(const tagTwDevPortInfoTbl& row, int iSide) {
  SideCounts counts;
  counts.iIn = atoi(sideColumn(row, 0, iSide));
  counts.iOut = atoi(sideColumn(row, 1, iSide));
  counts.iInOut = atoi(sideColumn(row, 2, iSide));
  return counts;
}

// A device of the system diagram: every input on the left side, every output on the right.
void systemSides(const tagTwDevPortInfoTbl& row, SideCounts sides[4]) {
  int iIn = 0, iOut = 0;
  for (int k = 1; k <= 4; ++k) {
    const SideCounts counts = sideCounts(row, k);
    iIn += counts.iIn;
    iOut += counts.iOut;
  }
  sides[0].iIn = iIn;
  sides[2].iOut = iOut;
}

bool present(const char* szColumn) { return szColumn[0] != '\0'; }
bool sidePresent(const tagTwDevPortInfoTbl& row, int iSide) {
  return present(sideColumn(row, 0, iSide)) || present(sideColumn(row, 1, iSide));
}

// The window kind of a catalogue layout: which sides carry inputs or outputs.
int codeTableKind(const tagTwDevPortInfoTbl& row) {
  const bool leftTop = sidePresent(row, 1) && sidePresent(row, 2);
  const bool rightBottom = sidePresent(row, 3) && sidePresent(row, 4);
  const bool rightBottomEmpty = !sidePresent(row, 3) && !sidePresent(row, 4);
  const bool leftTopEmpty = !sidePresent(row, 1) && !sidePresent(row, 2);
  if (leftTop && rightBottomEmpty) return kWindowLeftTop;
  if (rightBottom && leftTopEmpty) return kWindowRightBottom;
  if (leftTop && present(row.InFour) && !present(row.InThree) && !present(row.OutThree)) return kWindowLeftTopBottom;
  return kWindowOther;
}

// A device of the system diagram by its mark; a device being written carries no mark yet and gets the one of the
// settings' mode, so that its ports are laid out as they will be read back.
bool isSystemDevice(const AcDbObjectId& idEnt) {
  CString strSystem, strPlan;
  CValmoXData::GetXdataByPos(idEnt, CValmoDevKeys::kSysDev, strSystem, 1);
  if (!strSystem.IsEmpty()) return true;
  CValmoXData::GetXdataByPos(idEnt, CValmoDevKeys::kPlanDev, strPlan, 1);
  return strPlan.IsEmpty() && g_CGloableVar.planMode == 0;
}

// The side after the block's quarter turns.
int turnedSide(int iSide, double dRotation) {
  int q = 0;
  if (dRotation >= kQuarterTurns[0] && dRotation < kQuarterTurns[1])
    q = 1;
  else if (dRotation >= kQuarterTurns[1] && dRotation < kQuarterTurns[2])
    q = 2;
  else if (dRotation >= kQuarterTurns[2] && dRotation < kFullTurn)
    q = 3;
  return (iSide - 1 + q) % 4 + 1;
}

// The extents' width and height truncated to whole units, as the system sizes ports by them.
double wholeWidth(const AcGePoint3d& ptMin, const AcGePoint3d& ptMax) {
  return std::fabs(std::trunc(ptMax.x - ptMin.x));
}
double wholeHeight(const AcGePoint3d& ptMin, const AcGePoint3d& ptMax) {
  return std::fabs(std::trunc(ptMax.y - ptMin.y));
}

void sidePositions(int iSide, int n, const AcGePoint3d& ptMin, const AcGePoint3d& ptMax, AcArray<AcGePoint3d>& aryPts) {
  const double dH = wholeHeight(ptMin, ptMax) / (n + 1), dW = wholeWidth(ptMin, ptMax) / (n + 1);
  for (int k = 1; k <= n; ++k) {
    switch (iSide) {
      case 1:
        aryPts.append(AcGePoint3d(ptMin.x, ptMin.y + k * dH, 0));
        break;
      case 2:
        aryPts.append(AcGePoint3d(ptMax.x - k * dW, ptMax.y, 0));
        break;
      case 3:
        aryPts.append(AcGePoint3d(ptMax.x, ptMax.y - k * dH, 0));
        break;
      case 4:
        aryPts.append(AcGePoint3d(ptMax.x - k * dW, ptMin.y, 0));
        break;
      default:
        return;
    }
  }
}

// Moves n positions, one at a time from the end of the list, to the other list.
void takeFromEnd(AcArray<AcGePoint3d>& aryFrom, int n, AcArray<AcGePoint3d>& aryTo) {
  for (int i = 0; i < n && !aryFrom.isEmpty(); ++i) {
    aryTo.append(aryFrom.last());
    aryFrom.removeLast();
  }
}

// The detection window of a catalogue layout of the kind, its longest side holding iPortNum ports, over the
// extents truncated to whole units (integer division, as the system sizes them).
void portSize(int iKind, const AcGePoint3d& ptMin, const AcGePoint3d& ptMax, int iPortNum, double& dSize1,
              double& dSize2) {
  const int a = int(wholeWidth(ptMin, ptMax)), b = int(wholeHeight(ptMin, ptMax));
  switch (iKind) {
    case kWindowLeftTop:
      dSize1 = b / iPortNum, dSize2 = a / 2;
      break;
    case kWindowRightBottom:
      dSize1 = a / 2, dSize2 = b / iPortNum;
      break;
    case kWindowLeftTopBottom:
      dSize1 = a / iPortNum, dSize2 = b / iPortNum;
      break;
    default:
      dSize1 = b, dSize2 = a;
      break;
  }
}

// Where a placed reference lies and how it is turned: what every side of its port layout is measured from.
struct RefGeometry {
  AcGePoint3d ptMin, ptMax;
  double dRotation = 0.0;
};

bool refGeometry(AcDbObjectId idRef, RefGeometry& geo) {
  AcDbObjectPointer<AcDbBlockReference> pRef(idRef, AcDb::kForRead);
  if (pRef.openStatus() != Acad::eOk || !CValmoEnt::GetEntsExtents(pRef.object(), geo.ptMin, geo.ptMax)) return false;
  geo.dRotation = pRef->rotation();
  return true;
}

int codeTablePorts(AcDbObjectId idEnt, const CString& strPortInfoId, AcArray<AcGePoint3d>& aryIn,
                   AcArray<AcGePoint3d>& aryOut, AcArray<AcGePoint3d>& aryInOut, double& dSize1, double& dSize2) {
  tagTwDevPortInfoTbl* pRow = NULL;
  if (!g_DevPortInfoTblMap.Lookup(strPortInfoId, pRow) || pRow == NULL) return 0;
  SideCounts sides[4];
  if (isSystemDevice(idEnt))
    systemSides(*pRow, sides);
  else
    for (int k = 1; k <= 4; ++k) sides[k - 1] = sideCounts(*pRow, k);
  // The reference is measured once for all its sides.
  RefGeometry geo;
  bool bMeasured = false;
  // Inputs of every side first, then outputs, then in-and-outs.
  AcArray<AcGePoint3d> sideIn[4], sideOut[4], sideInOut[4];
  int iMost = 0;
  for (int k = 1; k <= 4; ++k) {
    const SideCounts& counts = sides[k - 1];
    const int n = counts.total();
    if (n == 0) continue;
    if (!bMeasured && !refGeometry(idEnt, geo)) return 0;
    bMeasured = true;
    AcArray<AcGePoint3d> aryPts;
    sidePositions(turnedSide(k, geo.dRotation), n, geo.ptMin, geo.ptMax, aryPts);
    if (aryPts.length() != n) return 0;
    // The far end of the side takes the in-and-outs, then the outputs; the inputs keep the first places.
    takeFromEnd(aryPts, counts.iInOut, sideInOut[k - 1]);
    takeFromEnd(aryPts, counts.iOut, sideOut[k - 1]);
    sideIn[k - 1].append(aryPts);
    if (n > iMost) iMost = n;
  }
  for (int k = 0; k < 4; ++k) aryIn.append(sideIn[k]);
  for (int k = 0; k < 4; ++k) aryOut.append(sideOut[k]);
  for (int k = 0; k < 4; ++k) aryInOut.append(sideInOut[k]);
  if (iMost > 0) portSize(codeTableKind(*pRow), geo.ptMin, geo.ptMax, iMost, dSize1, dSize2);
  return 1;
}

// The device object stands for a wire.
bool isWireDevice(const CValmoPropDef& props) {
  CString strHandle;
  AcDbObjectId id;
  if (!props.getProp(CValmoPropDef::kDevHandle, strHandle) || !resolveEntity(strHandle, id)) return false;
  AcDbEntityPointer pEnt(id, AcDb::kForRead);
  return pEnt.openStatus() == Acad::eOk && hasPortsAtEnds(pEnt);
}

CString formatTime(const char* szFormat, const tm& local) {
  char szText[64] = {0};
  strftime(szText, sizeof(szText), szFormat, &local);
  return szText;
}

// The code's time text of the second now. A placement codes many devices within one second: each second's text
// is made once, since every local time conversion reads the time zone again.
CString codingTimeText(time_t now) {
  static time_t s_last = time_t(-1);
  static char s_szText[64] = {0};
  if (now != s_last || s_szText[0] == '\0') {
    const tm local = *localtime(&now);
    const CString strText =
        formatTime("%Y:", local) + kCMonthNames[local.tm_mon] + formatTime(":%d:%H:%M:%S:%%", local);
    if (strText.GetLength() >= int(sizeof(s_szText))) return strText;
    memcpy(s_szText, (LPCSTR)strText, size_t(strText.GetLength()) + 1);
    s_last = now;
  }
  return s_szText;
}

}  // namespace

CString CValmoDevPub::makeDevCoding() {
  CString strHandle;
  m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle);
  return codingTimeText(time(NULL)) + strHandle;
}

int CValmoDevPub::makeDevPortCoor(CString strHandle, CString strDevId, AcArray<AcGePoint3d>& aryIn,
                                  AcArray<AcGePoint3d>& aryOut, AcArray<AcGePoint3d>& aryInOut, double& dSize1,
                                  double& dSize2, int bAskPorts) {
  AcDbObjectId idEnt, idRecord;
  if (!resolveEntity(strHandle, idEnt)) return 0;
  {
    AcDbEntityPointer pEnt(idEnt, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return 0;
    AcGePoint3d ptStart, ptEnd;
    if (wireEnds(pEnt, ptStart, ptEnd)) {
      pEnt.close();
      dSize1 = dSize2 = kWirePortSize;
      sortWireEnds(ptStart, ptEnd, aryIn, aryOut, aryInOut);
      return 1;
    }
    AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt.object());
    if (pRef == NULL) return 0;
    idRecord = pRef->blockTableRecord();
  }
  tagTwDevTbl* pDev = NULL;
  if (!g_DevTblMap.Lookup(strDevId, pDev) || pDev == NULL) return 0;
  const CString strPortInfoId = pDev->PortInfoId;
  // Only a new device may ask for connection points; reading one never opens a dialog.
  bool bHandDrawn = hasHandDrawnPorts(idRecord);
  if (bAskPorts && !bHandDrawn && strPortInfoId.IsEmpty()) {
    AcArray<AcDbObjectId> ids;
    ids.append(idRecord);
    if (!CValmoDevQuestions::askDevPorts(ids)) return 0;
    bHandDrawn = hasHandDrawnPorts(idRecord);
  }
  if (bHandDrawn) return handDrawnPorts(idEnt, idRecord, aryIn, aryOut, dSize1, dSize2);
  return codeTablePorts(idEnt, strPortInfoId, aryIn, aryOut, aryInOut, dSize1, dSize2);
}

int CValmoDevPub::makeDevPortCoor(CString strHandle, CString strDevId, AcArray<AcGePoint3d>& aryPts, double& dSize1,
                                  double& dSize2) {
  AcArray<AcGePoint3d> aryIn, aryOut, aryInOut;
  if (!makeDevPortCoor(strHandle, strDevId, aryIn, aryOut, aryInOut, dSize1, dSize2, 0)) return 0;
  AcDbObjectId idEnt;
  AcGePoint3d ptStart, ptEnd;
  CString strStart, strEnd;
  {
    AcDbEntityPointer pEnt(resolveEntity(strHandle, idEnt) ? idEnt : AcDbObjectId::kNull, AcDb::kForRead);
    if (pEnt.openStatus() == Acad::eOk && wireEnds(pEnt, ptStart, ptEnd) && wireEndKinds(strStart, strEnd)) {
      // A wire's ports in port order: "port_0" its start, "port_1" its end, under every setting.
      aryPts.append(ptStart);
      aryPts.append(ptEnd);
      return 1;
    }
  }
  aryPts.append(aryIn);
  aryPts.append(aryOut);
  aryPts.append(aryInOut);
  return 1;
}

int CValmoDevPub::makeDevPortCoor(CString strHandle, int iSide, CString strInNum, CString strOutNum,
                                  CString strInOutNum, AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint3d>& aryOut,
                                  AcArray<AcGePoint3d>& aryInOut) {
  const int iOut = atoi(strOutNum), iInOut = atoi(strInOutNum);
  const int n = atoi(strInNum) + iOut + iInOut;
  if (n == 0) return 1;
  AcArray<AcGePoint3d> aryPts;
  if (!makeDevPortCoor(DecimalText(n), strHandle, iSide, aryPts) || aryPts.length() != n) return 0;
  // The far end of the side takes the in-and-outs, then the outputs; the inputs keep the first places.
  takeFromEnd(aryPts, iInOut, aryInOut);
  takeFromEnd(aryPts, iOut, aryOut);
  aryIn.append(aryPts);
  return 1;
}

int CValmoDevPub::makeDevPortCoor(CString strNum, CString strHandle, int iSide, AcArray<AcGePoint3d>& aryPts) {
  const int n = atoi(strNum);
  if (n == 0) return 0;
  AcDbObjectId id;
  if (!resolveEntity(strHandle, id)) return 0;
  AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForRead);
  if (pRef.openStatus() != Acad::eOk) return 0;
  AcGePoint3d ptMin, ptMax;
  if (!CValmoEnt::GetEntsExtents(pRef.object(), ptMin, ptMax)) return 0;
  sidePositions(turnedSide(iSide, pRef->rotation()), n, ptMin, ptMax, aryPts);
  return 1;
}

int CValmoDevPub::makePortSize(CString strHandle, int iKind, double& dSize1, double& dSize2, int iPortNum) {
  if (iPortNum == 0) return 0;
  AcDbObjectId id;
  AcGePoint3d ptMin, ptMax;
  if (!resolveEntity(strHandle, id) || !CValmoEnt::GetEntsExtents(id, ptMin, ptMax)) return 0;
  portSize(iKind, ptMin, ptMax, iPortNum, dSize1, dSize2);
  return 1;
}

int CValmoDevPub::adjustDevPortSize(CString strHandle, double dSize1, double dSize2) {
  resbuf* pList = acutBuildList(AcDb::kDxfXdReal, dSize1, AcDb::kDxfXdReal, dSize2, 0);
  if (pList == NULL) return 0;
  AcDbObjectId id;
  if (!resolveEntity(strHandle, id)) {
    acutRelRb(pList);
    return 0;
  }
  return CValmoXData::SetXdata(id, CString(CValmoDevKeys::kPortSize), pList, 1) ? 1 : 0;
}

int CValmoDevPub::makeDevPortCoding(CStringArray& aryNames, CStringArray& aryPropNames, CStringArray& aryKinds,
                                    AcArray<int>& aryCanLink, AcArray<int>& aryLinked) {
  const int iFirst = int(aryNames.GetSize());
  if (!makeDevPortCoding(aryNames, aryPropNames, aryKinds)) return 0;
  for (int i = iFirst; i < aryNames.GetSize(); ++i) {
    aryCanLink.append(1);
    aryLinked.append(0);
  }
  return 1;
}

int CValmoDevPub::makeDevPortCoding(CStringArray& aryNames, CStringArray& aryPropNames, CStringArray& aryKinds) {
  CString strNum, strIn, strOut;
  if (!m_propDef.getProp(CValmoPropDef::kPortNum, strNum) || !m_propDef.getProp(CValmoDevKeys::kPortInNum, strIn) ||
      !m_propDef.getProp(CValmoDevKeys::kPortOutNum, strOut))
    return 0;
  int n = atoi(strNum), i = atoi(strIn), o = atoi(strOut);
  if (strNum == "999") {
    if (m_aryPts.length() == 2)
      n = 2;
    else if (m_aryPts.length() == 1)
      n = 1;
  }
  CString strStart, strEnd;
  const bool bWire = n == 2 && isWireDevice(m_propDef) && wireEndKinds(strStart, strEnd);
  if (n <= 0) return 1;
  // The lists grow once; their texts are shared, the property name and kinds made once for all ports.
  const CString strPropName(kCodingPropName), strKindIn = DecimalText(0), strKindOut = DecimalText(1),
                                              strKindBoth = DecimalText(2);
  const INT_PTR iFirst = aryNames.GetSize(), iFirstProp = aryPropNames.GetSize(), iFirstKind = aryKinds.GetSize();
  aryNames.SetSize(iFirst + n);
  aryPropNames.SetSize(iFirstProp + n);
  aryKinds.SetSize(iFirstKind + n);
  for (int k = 0; k < n; ++k) {
    CString& strKind = aryKinds[iFirstKind + k];
    if (bWire)
      strKind = k == 0 ? strStart : strEnd;  // a wire's ports are its start and its end, of their own kinds
    else if (i-- > 0)
      strKind = strKindIn;
    else if (o-- > 0)
      strKind = strKindOut;
    else
      strKind = strKindBoth;
    aryNames[iFirst + k] = PortNameText(k);
    aryPropNames[iFirstProp + k] = strPropName;
  }
  return 1;
}

CValmoPortDefPtr CValmoDevPub::makePortDef(CString strPropName, CStringArray* pAryValues, int bAppend) {
  CValmoPortDefPtr pPort(new CValmoPortDef);
  if (pAryValues == NULL) return pPort;
  // One value per text in the texts' order (the texts form of setProp would reverse them when appending).
  CValmoPropValArray aryVals;
  for (int i = 0; i < pAryValues->GetSize(); ++i) {
    CValmoPropValPtr pVal(new CValmoPropVal);
    pVal->setPropVal(pAryValues->GetAt(i));
    aryVals.Add(pVal);
  }
  pPort->m_propDef.setProp(strPropName, aryVals, bAppend);
  return pPort;
}

CValmoPortDefPtr CValmoDevPub::makePortDefCoor(AcGePoint3d pt) {
  CStringArray aryValues;
  const double coords[3] = {pt.x, pt.y, pt.z};
  for (double d : coords) {
    CString strValue;
    strValue.Format("%f", d);
    aryValues.Add(strValue);
  }
  return makePortDef(CValmoPropDef::kPortCoor, &aryValues, 1);
}
