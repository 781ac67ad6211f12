// CValmoDevPub, writing: a newly placed device or drawn wire gets its code, catalogue ID, ports, detection window
// and labels, in memory and in its entity's extended data. A device is written whole or not at all: when a step
// fails, the entity's extended data are put back as they were.
#include <cstdlib>

#include <adslib.h>
#include <dbcurve.h>
#include <dbents.h>
#include <dbobjptr.h>

#include "CodeTables.h"
#include "DevQuestions.h"
#include "GloableVar.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

namespace {

const char* const kPortWriteError = "\n写端口数据时有错误发生!";
const char* const kDevXDataError = "\n写设备相关扩展数据有误！";
const char* const kPortXDataError = "\n写端口相关扩展数据有误！";

// Keeps an entity's extended data as they were and puts them back when it ends, unless the write was kept.
class CXDataRollback {
 public:
  explicit CXDataRollback(const AcDbObjectId& id) : m_id(id) {
    AcDbObjectPointer<AcDbObject> pObj(id, AcDb::kForRead);
    if (pObj.openStatus() == Acad::eOk) m_saved.SetListData(pObj->xData(NULL));
  }
  ~CXDataRollback() {
    if (!m_bKept) restore();
  }
  CXDataRollback(const CXDataRollback&) = delete;
  CXDataRollback& operator=(const CXDataRollback&) = delete;

  void keep() { m_bKept = true; }

 private:
  void restore() {
    AcDbObjectPointer<AcDbEntity> pEnt(m_id, AcDb::kForWrite);
    if (pEnt.openStatus() != Acad::eOk) return;
    CValmoXData::delAllXData(pEnt.object());
    if (!m_saved.IsEmpty()) pEnt->setXData(m_saved.GetData());
  }

  AcDbObjectId m_id;
  CValmoRbList m_saved;
  bool m_bKept = false;
};

// Where a new device's ports lie, by kind, and the half sizes of its detection window.
struct CPortLayout {
  AcArray<AcGePoint3d> aryIn;
  AcArray<AcGePoint3d> aryOut;
  AcArray<AcGePoint3d> aryInOut;
  double dWidth = 0.0;
  double dHeight = 0.0;
  // A wire's ports are its two ends, start first, whatever kind each end has.
  bool bWire = false;
  AcGePoint3d ptStart;
  AcGePoint3d ptEnd;
};

CString decimal(int iValue) {
  CString strText;
  strText.Format("%d", iValue);
  return strText;
}

CString real(double dValue) {
  CString strText;
  strText.Format("%f", dValue);
  return strText;
}

int devObjectId(const CValmoDevPub& dev, AcDbObjectId& id) {
  CString strHandle;
  return dev.m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle) && CValmoPub::HandleStrToObjectId(strHandle, id)
             ? 1
             : 0;
}

// A wire is a curve carrying the model; its ends are its ports.
bool wireEnds(const AcDbObjectId& id, AcGePoint3d& ptStart, AcGePoint3d& ptEnd) {
  AcDbObjectPointer<AcDbCurve> pCurve(id, AcDb::kForRead);
  return pCurve.openStatus() == Acad::eOk && pCurve->getStartPoint(ptStart) == Acad::eOk &&
         pCurve->getEndPoint(ptEnd) == Acad::eOk;
}

int layOutPorts(const CString& strHandle, const CString& strDevId, CPortLayout& layout) {
  // A new device is offered the connection-point dialog when its kind has no ports yet (readers never are).
  if (!CValmoDevPub::makeDevPortCoor(strHandle, strDevId, layout.aryIn, layout.aryOut, layout.aryInOut, layout.dWidth,
                                     layout.dHeight, 1))
    return 0;
  AcDbObjectId id;
  CValmoPub::HandleStrToObjectId(strHandle, id);
  const int iPorts = layout.aryIn.length() + layout.aryOut.length() + layout.aryInOut.length();
  layout.bWire = iPorts == 2 && wireEnds(id, layout.ptStart, layout.ptEnd);
  return 1;
}

// Inputs, then outputs, then ports of both kinds; a wire's start, then its end.
void portPoints(const CPortLayout& layout, AcArray<AcGePoint3d>& aryPts) {
  aryPts.setLogicalLength(0);
  if (layout.bWire) {
    aryPts.append(layout.ptStart);
    aryPts.append(layout.ptEnd);
    return;
  }
  aryPts.append(layout.aryIn);
  aryPts.append(layout.aryOut);
  aryPts.append(layout.aryInOut);
}

int setCountProps(CValmoPropDef& props, const CPortLayout& layout) {
  const int iIn = layout.aryIn.length();
  const int iOut = layout.aryOut.length();
  const int iInOut = layout.aryInOut.length();
  const char* const pszMarker = g_CGloableVar.planMode != 0 ? CValmoDevKeys::kPlanDev : CValmoDevKeys::kSysDev;
  // Width, then height, in list order (appending one value at a time would put the height first).
  CValmoPropValArray arySize;
  arySize.Add(new CValmoPropVal);
  arySize.Add(new CValmoPropVal);
  arySize[0]->setPropVal(real(layout.dWidth));
  arySize[1]->setPropVal(real(layout.dHeight));
  return props.setProp(CValmoDevKeys::kPortSize, arySize, 0) &&
         props.setProp(CValmoPropDef::kPortNum, decimal(iIn + iOut + iInOut), 0) &&
         props.setProp(CValmoDevKeys::kPortInNum, decimal(iIn), 0) &&
         props.setProp(CValmoDevKeys::kPortOutNum, decimal(iOut), 0) &&
         props.setProp(CValmoDevKeys::kPortTwoWayNum, decimal(iInOut), 0) &&
         props.setProp(pszMarker, CValmoDevKeys::kPlanSysMark, 0);
}

// Where labels are placed from: a block's insertion point, a wire's start.
AcGePoint3d labelBase(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return AcGePoint3d::kOrigin;
  if (const AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt.object())) return pRef->position();
  AcGePoint3d ptStart;
  const AcDbCurve* pCurve = AcDbCurve::cast(pEnt.object());
  if (pCurve != NULL && pCurve->getStartPoint(ptStart) == Acad::eOk) return ptStart;
  return AcGePoint3d::kOrigin;
}

// One label application "DevProp-" + name in the sixteen-item layout of a label style, placed at the offsets
// from the base point.
int writeLabel(AcDbObjectId id, const CString& strName, const CString& strValue, const AcGePoint3d& ptBase,
               double dOffsetX, double dOffsetY, const tagTwFont& font) {
  CValmoRbList items(acutBuildList(1000, (LPCSTR)strName, 1000, (LPCSTR)strValue, 1040, ptBase.x + dOffsetX, 1040,
                                   ptBase.y + dOffsetY, 1000, font.ISBLKATT, 1000, font.ISSHOW, 1000, font.ISSINGLETEXT,
                                   1040, font.FACTOR, 1040, font.HEIGHT, 1040, font.ROT, 1040, font.WIDTH, 1070,
                                   font.COLOR, 1070, font.HOR, 1070, font.VER, 1000, font.LAYER, 1000, font.STYLE, 0));
  if (items.IsEmpty()) return 0;
  const CString strApp = CString(CValmoPropDef::kDevPropPrefix) + strName;
  return CValmoXData::AddXData(id, strApp, &items) == RTNORM ? 1 : 0;
}

// A label of the catalogue's common attributes: the word, the name column of the row of that key, the row's
// place and font; nothing when the row or its font is missing.
template <class MAP, class ROW, size_t N>
int writeCommonLabel(AcDbObjectId id, const AcGePoint3d& ptBase, const char* pszWord, MAP& map, int iKey,
                     char (ROW::*pName)[N]) {
  ROW* pRow = NULL;
  tagTwFont* pFont = NULL;
  if (!map.Lookup(iKey, pRow) || pRow == NULL || !g_FontMap.Lookup(pRow->FONTID, pFont) || pFont == NULL) return 1;
  return writeLabel(id, pszWord, pRow->*pName, ptBase, pRow->COORx, pRow->COORy, *pFont);
}

// The common attributes in their order; the serial number is a text alone, without a style.
int writeCommonLabels(AcDbObjectId id, const AcGePoint3d& ptBase, const tagTwCommonDevProp& common) {
  const CString strSerialApp = CString(CValmoPropDef::kDevPropPrefix) + CValmoDevKeys::kSerialWord;
  return writeCommonLabel(id, ptBase, CValmoDevKeys::kFloorWord, g_FloorMap, common.FLOORID, &tagTwFloor::FLOORNAME) &&
         CValmoXData::SetXData(id, strSerialApp, decimal(common.SERIAL)) == Acad::eOk &&
         writeCommonLabel(id, ptBase, CValmoDevKeys::kClassWord, g_ClassMap, common.CLASSID, &tagTwClass::CLASSNAME) &&
         writeCommonLabel(id, ptBase, CValmoDevKeys::kModelWord, g_ModelMap, common.MODELID, &tagTwModel::MODELNAME) &&
         writeCommonLabel(id, ptBase, CValmoDevKeys::kTypeWord, g_TypeMap, common.TYPEID, &tagTwType::TYPENAME) &&
         writeCommonLabel(id, ptBase, CValmoDevKeys::kStateWord, g_DevStateMap, common.STATEID, &tagTwDevState::STATE);
}

// The rows of the device's property table: each a property, and a label where its font exists.
int writePropRows(CValmoDevPub& dev, AcDbObjectId id, const AcGePoint3d& ptBase) {
  for (POSITION pos = g_DevPropTblMap.GetStartPosition(); pos;) {
    CString strKey;
    tagTwDevPropDyn* pRow = NULL;
    g_DevPropTblMap.GetNextAssoc(pos, strKey, pRow);
    if (pRow == NULL) continue;
    dev.m_propDef.setProp(pRow->PropName, pRow->PropValue, 0);
    tagTwFont* pFont = NULL;
    if (!g_FontMap.Lookup(pRow->FONTID, pFont) || pFont == NULL) continue;
    if (!writeLabel(id, pRow->PropName, pRow->PropValue, ptBase, pRow->COORx, pRow->COORy, *pFont)) return 0;
  }
  return 1;
}

// Steps of a new device's data before its labels are drawn; 0 at the first that fails.
int writeNewDevice(CValmoDevPub& dev) {
  if (!dev.writeMemoryData(dev.makeDevCoding())) return 0;
  CString strHandle, strDevId;
  if (!dev.m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle) ||
      !dev.m_propDef.getProp(CValmoDevKeys::kDevId, strDevId))
    return 0;
  CPortLayout layout;
  if (!layOutPorts(strHandle, strDevId, layout)) return 0;
  portPoints(layout, dev.m_aryPts);
  if (!CValmoDevPub::adjustDevPortSize(strHandle, layout.dWidth, layout.dHeight)) return 0;
  if (!setCountProps(dev.m_propDef, layout)) return 0;
  CStringArray aryNames, aryPropNames, aryKinds;
  AcArray<int> aryCanLink, aryLinked;
  if (!dev.makeDevPortCoding(aryNames, aryPropNames, aryKinds, aryCanLink, aryLinked)) return 0;
  return dev.writeMemoryData(aryNames, aryKinds, dev.m_aryPts, aryCanLink, aryLinked) && dev.writeXData() &&
         dev.writeDataBaseData();
}

}  // namespace

int CValmoDevPub::writeFirstData() {
  AcDbObjectId id;
  if (!devObjectId(*this, id)) return 0;
  CXDataRollback rollback(id);
  if (!writeNewDevice(*this) || !showDefProp(id)) return 0;
  rollback.keep();
  return 1;
}

int CValmoDevPub::writeMemoryData(CString strCoding) {
  if (!m_propDef.setProp(CValmoPropDef::kCoding, strCoding, 0) ||
      !m_propDef.setProp(CValmoPropDef::kDevName, m_strDevName, 0))
    return 0;
  CString strId;
  if (!findDevTblId(m_strDevName, strId) && !CValmoDevQuestions::askNewDeviceId(m_strDevName, strId)) return 0;
  if (strId.IsEmpty()) return 0;
  return m_propDef.setProp(CValmoDevKeys::kDevId, strId, 0);
}

int CValmoDevPub::writeMemoryData(CStringArray& aryNames, CStringArray& aryKinds, AcArray<AcGePoint3d> aryPts,
                                  AcArray<int> aryCanLink, AcArray<int> aryLinked) {
  const int n = int(aryNames.GetSize());
  if (aryKinds.GetSize() != n || aryPts.length() != n || aryCanLink.length() != n || aryLinked.length() != n) return 0;
  int iResult = 1;
  for (int i = 0; i < n; ++i) {
    if (writeMemoryData(aryNames[i], aryKinds[i], aryPts[i], aryCanLink[i], aryLinked[i])) continue;
    acutPrintf(kPortWriteError);
    iResult = 0;
  }
  return iResult;
}

int CValmoDevPub::writeMemoryData(CString strName, CString strKind, AcGePoint3d pt, int iCanLink, int iLinked) {
  CValmoPortDefPtr pPort;
  if (!getOnePort(strName, pPort) || pPort == NULL) pPort = new CValmoPortDef;
  pPort->m_propDef.setProp(CValmoPortDef::kPortCanLinkDevNum, decimal(iCanLink), 0);
  pPort->m_propDef.setProp(CValmoDevKeys::kPortName, strName, 0);
  pPort->m_propDef.setProp(CValmoPropDef::kPortInOut, strKind, 0);
  pPort->m_propDef.setProp(CValmoPortDef::kPortLinkedDevNum, decimal(iLinked), 0);
  pPort->setPortPos(pt);
  return setOnePort(strName, pPort);
}

int CValmoDevPub::writeXData() {
  if (!writeDevRelXData()) {
    acutPrintf(kDevXDataError);
    return 0;
  }
  if (!writeAllPortXData()) {
    acutPrintf(kPortXDataError);
    return 0;
  }
  return 1;
}

int CValmoDevPub::writeDevRelXData() {
  AcDbObjectId id;
  CString strCoding, strName, strValue;
  if (!devObjectId(*this, id) || !m_propDef.getProp(CValmoPropDef::kCoding, strCoding)) return 0;
  if (m_propDef.getProp(CValmoPropDef::kDevName, strName) &&
      !CValmoXData::SetXdata(id, CValmoDevKeys::kValmo,
                             acutBuildList(1000, (LPCSTR)strCoding, 1000, (LPCSTR)strName, 0), 1))
    return 0;
  if (m_propDef.getProp(CValmoDevKeys::kDevId, strValue) &&
      !CValmoXData::SetXdata(id, CValmoDevKeys::kDevId, acutBuildList(1000, (LPCSTR)strValue, 0), 1))
    return 0;
  const char* const counts[] = {CValmoPropDef::kPortNum, CValmoDevKeys::kPortInNum, CValmoDevKeys::kPortOutNum};
  for (const char* pszApp : counts) {
    if (m_propDef.getProp(pszApp, strValue) &&
        !CValmoXData::SetXdata(id, pszApp, acutBuildList(1070, atoi(strValue), 0), 1))
      return 0;
  }
  const char* pszMarker = NULL;
  if (m_propDef.getProp(CValmoDevKeys::kPlanDev, strValue))
    pszMarker = CValmoDevKeys::kPlanDev;
  else if (m_propDef.getProp(CValmoDevKeys::kSysDev, strValue))
    pszMarker = CValmoDevKeys::kSysDev;
  if (pszMarker == NULL) return 0;
  return CValmoXData::SetXdata(id, pszMarker, acutBuildList(1000, (LPCSTR)strValue, 0), 1);
}

int CValmoDevPub::writeAllPortXData() {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  AcDbObjectId id;
  if (!getAllPort(aryNames, aryPorts) || aryNames.GetSize() != aryPorts.GetSize() || !devObjectId(*this, id)) return 0;
  // Each port under its own name: a wire's "port_0" is its start and "port_1" its end, whatever their kinds.
  for (int i = 0; i < aryNames.GetSize(); ++i) {
    CString strKind, strCanLink;
    if (!aryPorts[i]->m_propDef.getProp(CValmoPropDef::kPortInOut, strKind) ||
        !aryPorts[i]->m_propDef.getProp(CValmoPortDef::kPortCanLinkDevNum, strCanLink))
      return 0;
    if (!writeSinglePortXData(aryNames[i], strKind, atoi(strCanLink))) {
      acutPrintf(kPortWriteError);
      return 0;
    }
  }
  return 1;
}

int CValmoDevPub::writeSinglePortXData(CString strName, CString strKind, int iCanLink) {
  AcDbObjectId id;
  if (!devObjectId(*this, id)) return 0;
  return CValmoXData::SetXdata(id, strName, acutBuildList(1070, atoi(strKind), 1070, iCanLink, 0), 1);
}

int CValmoDevPub::writeDataBaseData() {
  AcDbObjectId id;
  if (!devObjectId(*this, id)) return 0;
  if (addDefProp(id)) return 1;
  CString strId;
  if (!findDevTblId(m_strDevName, strId)) return 0;
  const AcGePoint3d ptBase = labelBase(id);
  if (loadDevPropTbl(strId) && !writePropRows(*this, id, ptBase)) return 0;
  tagTwCommonDevProp* pCommon = NULL;
  if (!g_CommonDevPropMap.Lookup(atol(strId), pCommon) || pCommon == NULL) return 1;
  return writeCommonLabels(id, ptBase, *pCommon);
}
