// CValmoDevPub, writing: a newly placed device or drawn wire gets its code, catalogue ID, ports, detection window
// and labels, in memory and in its entity's extended data. A device is written whole or not at all: when a step
// fails, the entity's extended data are put back as they were.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include <adslib.h>
#include <dbcurve.h>
#include <dbents.h>
#include <dbobjptr.h>

#include "CodeTables.h"
#include "DevQuestions.h"
#include "GloableVar.h"
#include "NumberText.h"
#include "PortSearchScope.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoLinkRead.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

namespace {

const char* const kPortWriteError = "\n写端口数据时有错误发生!";
const char* const kDevXDataError = "\n写设备相关扩展数据有误！";
const char* const kPortXDataError = "\n写端口相关扩展数据有误！";
// The steps of a new device's applications: detection window, device, ports, labels.
const int kDevRelStep = 1;
const int kPortsStep = 2;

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
    CValmoPortTableScope::drop(m_id);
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

int devObjectId(const CValmoDevPub& dev, AcDbObjectId& id) {
  CString strHandle;
  return dev.m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle) && CValmoPub::HandleStrToObjectId(strHandle, id)
             ? 1
             : 0;
}

// One item of an application's list: a text (1000), a real (1040) or a short (1070).
struct XItem {
  short type;
  const char* text;
  double real;
  short num;
};

XItem TextItem(const char* psz) { return XItem{1000, psz != NULL ? psz : "", 0.0, 0}; }
XItem RealItem(double d) { return XItem{AcDb::kDxfXdReal, NULL, d, 0}; }
XItem ShortItem(int i) { return XItem{1070, NULL, 0.0, short(i)}; }

// Where a writer puts each application of a device: the items replace what the application held. 0 when they
// cannot be put.
class CXDataSink {
 public:
  virtual ~CXDataSink() = default;
  virtual int put(const char* pszApp, std::initializer_list<XItem> items) = 0;
};

// Each application written at once on the device's entity, which stays open for write while the sink lives.
class CDevSink : public CXDataSink {
 public:
  explicit CDevSink(const CValmoDevPub& dev) {
    AcDbObjectId id;
    if (devObjectId(dev, id)) m_pEnt.open(id, AcDb::kForWrite);
  }
  bool isOpen() const { return m_pEnt.openStatus() == Acad::eOk; }
  int put(const char* pszApp, std::initializer_list<XItem> items) override {
    resbuf* pItems = NULL;
    resbuf** ppNext = &pItems;
    bool bBuilt = true;
    for (const XItem& item : items) {
      *ppNext = item.type == 1000   ? acutBuildList(1000, item.text, 0)
                : item.type == 1070 ? acutBuildList(1070, int(item.num), 0)
                                    : acutBuildList(int(item.type), item.real, 0);
      if (*ppNext == NULL) {
        bBuilt = false;
        break;
      }
      ppNext = &(*ppNext)->rbnext;
    }
    if (!bBuilt || pItems == NULL || !isOpen()) {
      acutRelRb(pItems);
      return 0;
    }
    return CValmoXData::SetXdata(m_pEnt.object(), CString(pszApp), pItems, 1);
  }

 private:
  AcDbObjectPointer<AcDbEntity> m_pEnt;
};

// The nodes and texts of a batch's chain, in a few blocks freed together: the entity copies the chain. The blocks
// stay below the allocator's large sizes, which would sweep its free lists at each request.
class CChainArena {
 public:
  resbuf* node(short type) {
    if (m_nodesLeft == 0) {
      m_nodeBlocks.emplace_back(new resbuf[kNodesPerBlock]);
      m_nodesLeft = kNodesPerBlock;
    }
    resbuf* rb = &m_nodeBlocks.back()[kNodesPerBlock - m_nodesLeft--];
    std::memset(rb, 0, sizeof *rb);
    rb->restype = type;
    return rb;
  }
  char* text(const char* psz) {
    const size_t n = std::strlen(psz) + 1;
    if (n > kTextBlock) {
      // A text longer than a block has one of its own.
      m_textBlocks.emplace_back(new char[n]);
      return static_cast<char*>(std::memcpy(m_textBlocks.back().get(), psz, n));
    }
    if (n > m_textLeft) {
      m_textBlocks.emplace_back(new char[kTextBlock]);
      m_pText = m_textBlocks.back().get();
      m_textLeft = kTextBlock;
    }
    char* pCopy = static_cast<char*>(std::memcpy(m_pText, psz, n));
    m_pText += n;
    m_textLeft -= n;
    return pCopy;
  }

 private:
  static const int kNodesPerBlock = 24;
  static const size_t kTextBlock = 960;
  std::vector<std::unique_ptr<resbuf[]>> m_nodeBlocks;
  int m_nodesLeft = 0;
  std::vector<std::unique_ptr<char[]>> m_textBlocks;
  char* m_pText = NULL;
  size_t m_textLeft = 0;
};

// The applications of a new device gathered step by step and written in one call: the entity ends up as one write
// per application would leave it (each replaces its name's data in place, or comes after the others). When the
// entity refuses them all at once, the steps are written one after the other up to the one it refuses.
class CBatchSink : public CXDataSink {
 public:
  int put(const char* pszApp, std::initializer_list<XItem> items) override {
    if (items.size() == 0) return 0;
    resbuf* pApp = m_arena.node(1001);
    pApp->resval.rstring = m_arena.text(CValmoXData::CutAppName(pszApp));
    resbuf* pLast = pApp;
    for (const XItem& item : items) {
      resbuf* rb = m_arena.node(item.type);
      if (item.type == 1000)
        rb->resval.rstring = m_arena.text(item.text);
      else if (item.type == 1070)
        rb->resval.rint = item.num;
      else
        rb->resval.rreal = item.real;
      pLast = pLast->rbnext = rb;
    }
    // An application refused is left out of the chain, its nodes unused in the arena.
    if (CValmoXData::HasLongText(pApp->rbnext)) return 0;
    // The chain grows at its known end, without being walked.
    if (m_pLast == NULL)
      m_pFirst = pApp;
    else
      m_pLast->rbnext = pApp;
    m_pLast = pLast;
    return 1;
  }
  // The applications put since the last step make a step.
  void endStep() { m_steps.push_back(m_pLast); }

  int commit(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
    if (pEnt.openStatus() != Acad::eOk) return int(m_steps.size());
    if (m_pFirst == NULL || write(pEnt.object(), m_pFirst)) return -1;
    const resbuf* pStart = m_pFirst;
    for (size_t k = 0; k < m_steps.size(); ++k) {
      resbuf* pLast = m_steps[k];
      if (pLast == NULL || pStart == NULL) continue;  // a step with nothing to write
      resbuf* pNext = pLast->rbnext;
      pLast->rbnext = NULL;
      const bool bWritten = write(pEnt.object(), pStart);
      pLast->rbnext = pNext;
      if (!bWritten) return int(k);
      pStart = pNext;
    }
    return -1;
  }

 private:
  // The names are registered when the drawing does not know them yet.
  static bool write(AcDbEntity* pEnt, const resbuf* pChain) {
    Acad::ErrorStatus es = pEnt->setXData(pChain);
    if (es != Acad::eRegappIdNotFound) return es == Acad::eOk;
    for (const resbuf* rb = pChain; rb != NULL; rb = rb->rbnext)
      if (rb->restype == 1001) CValmoXData::RegApp(rb->resval.rstring, pEnt->database());
    return pEnt->setXData(pChain) == Acad::eOk;
  }

  CChainArena m_arena;
  resbuf* m_pFirst = NULL;       // the chain, in the arena
  resbuf* m_pLast = NULL;        // the chain's last node
  std::vector<resbuf*> m_steps;  // the last node of each step, null for a step of none
};

// A wire is a curve carrying the model; its ends are its ports.
bool wireEnds(const AcDbObjectId& id, AcGePoint3d& ptStart, AcGePoint3d& ptEnd) {
  AcDbObjectPointer<AcDbCurve> pCurve(id, AcDb::kForRead);
  return pCurve.openStatus() == Acad::eOk && pCurve->getStartPoint(ptStart) == Acad::eOk &&
         pCurve->getEndPoint(ptEnd) == Acad::eOk;
}

int layOutPorts(const CString& strHandle, const CString& strDevId, const AcDbObjectId& id, CPortLayout& layout) {
  // A new device is offered the connection-point dialog when its kind has no ports yet (readers never are).
  if (!CValmoDevPub::makeDevPortCoor(strHandle, strDevId, layout.aryIn, layout.aryOut, layout.aryInOut, layout.dWidth,
                                     layout.dHeight, 1))
    return 0;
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
  arySize.SetSize(2);
  arySize.ElementAt(0) = new CValmoPropVal;
  arySize.ElementAt(1) = new CValmoPropVal;
  arySize[0]->setPropVal(RealText(layout.dWidth));
  arySize[1]->setPropVal(RealText(layout.dHeight));
  return props.setProp(CValmoDevKeys::kPortSize, arySize, 0) &&
         props.setProp(CValmoPropDef::kPortNum, DecimalText(iIn + iOut + iInOut), 0) &&
         props.setProp(CValmoDevKeys::kPortInNum, DecimalText(iIn), 0) &&
         props.setProp(CValmoDevKeys::kPortOutNum, DecimalText(iOut), 0) &&
         props.setProp(CValmoDevKeys::kPortTwoWayNum, DecimalText(iInOut), 0) &&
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

// The application "DevProp-" + name of a label, made on the stack when it fits.
class CLabelApp {
 public:
  explicit CLabelApp(const char* pszName) {
    const size_t nPrefix = std::strlen(CValmoPropDef::kDevPropPrefix), nName = std::strlen(pszName);
    if (nPrefix + nName < sizeof(m_szApp)) {
      std::memcpy(m_szApp, CValmoPropDef::kDevPropPrefix, nPrefix);
      std::memcpy(m_szApp + nPrefix, pszName, nName + 1);
      m_pszApp = m_szApp;
    } else {
      m_strLong = CString(CValmoPropDef::kDevPropPrefix) + pszName;
      m_pszApp = m_strLong;
    }
  }
  CLabelApp(const CLabelApp&) = delete;
  CLabelApp& operator=(const CLabelApp&) = delete;
  operator const char*() const { return m_pszApp; }

 private:
  char m_szApp[128];
  CString m_strLong;
  const char* m_pszApp;
};

// One label application "DevProp-" + name in the sixteen-item layout of a label style, placed at the offsets
// from the base point, replacing what the application held. The texts are taken as they stand in the tables.
int writeLabel(CXDataSink& sink, const char* pszName, const char* pszValue, const AcGePoint3d& ptBase, double dOffsetX,
               double dOffsetY, const tagTwFont& font) {
  return sink.put(CLabelApp(pszName),
                  {TextItem(pszName), TextItem(pszValue), RealItem(ptBase.x + dOffsetX), RealItem(ptBase.y + dOffsetY),
                   TextItem(font.ISBLKATT), TextItem(font.ISSHOW), TextItem(font.ISSINGLETEXT), RealItem(font.FACTOR),
                   RealItem(font.HEIGHT), RealItem(font.ROT), RealItem(font.WIDTH), ShortItem(font.COLOR),
                   ShortItem(font.HOR), ShortItem(font.VER), TextItem(font.LAYER), TextItem(font.STYLE)});
}

// A label of the catalogue's common attributes: the word, the name column of the row of that key, the row's
// place and font; nothing when the row or its font is missing.
template <class MAP, class ROW, size_t N>
int writeCommonLabel(CXDataSink& sink, const AcGePoint3d& ptBase, const char* pszWord, MAP& map, int iKey,
                     char (ROW::*pName)[N]) {
  ROW* pRow = NULL;
  tagTwFont* pFont = NULL;
  if (!map.Lookup(iKey, pRow) || pRow == NULL || !g_FontMap.Lookup(pRow->FONTID, pFont) || pFont == NULL) return 1;
  return writeLabel(sink, pszWord, pRow->*pName, ptBase, pRow->COORx, pRow->COORy, *pFont);
}

// The common attributes in their order; the serial number is a text alone, without a style.
int writeCommonLabels(CXDataSink& sink, const AcGePoint3d& ptBase, const tagTwCommonDevProp& common) {
  const CLabelApp serialApp(CValmoDevKeys::kSerialWord);
  return writeCommonLabel(sink, ptBase, CValmoDevKeys::kFloorWord, g_FloorMap, common.FLOORID,
                          &tagTwFloor::FLOORNAME) &&
         sink.put(serialApp, {TextItem(DecimalText(common.SERIAL))}) &&
         writeCommonLabel(sink, ptBase, CValmoDevKeys::kClassWord, g_ClassMap, common.CLASSID,
                          &tagTwClass::CLASSNAME) &&
         writeCommonLabel(sink, ptBase, CValmoDevKeys::kModelWord, g_ModelMap, common.MODELID,
                          &tagTwModel::MODELNAME) &&
         writeCommonLabel(sink, ptBase, CValmoDevKeys::kTypeWord, g_TypeMap, common.TYPEID, &tagTwType::TYPENAME) &&
         writeCommonLabel(sink, ptBase, CValmoDevKeys::kStateWord, g_DevStateMap, common.STATEID,
                          &tagTwDevState::STATE);
}

// The rows of the device's property table: each a property, and a label where its font exists.
int writePropRows(CValmoDevPub& dev, CXDataSink& sink, const AcGePoint3d& ptBase) {
  for (POSITION pos = g_DevPropTblMap.GetStartPosition(); pos;) {
    CString strKey;
    tagTwDevPropDyn* pRow = NULL;
    g_DevPropTblMap.GetNextAssoc(pos, strKey, pRow);
    if (pRow == NULL) continue;
    dev.m_propDef.setProp(pRow->PropName, pRow->PropValue, 0);
    tagTwFont* pFont = NULL;
    if (!g_FontMap.Lookup(pRow->FONTID, pFont) || pFont == NULL) continue;
    if (!writeLabel(sink, pRow->PropName, pRow->PropValue, ptBase, pRow->COORx, pRow->COORy, *pFont)) return 0;
  }
  return 1;
}

int writeDevRel(const CValmoDevPub& dev, CXDataSink& sink) {
  CString strCoding, strName, strValue;
  if (!dev.m_propDef.getProp(CValmoPropDef::kCoding, strCoding)) return 0;
  if (dev.m_propDef.getProp(CValmoPropDef::kDevName, strName) &&
      !sink.put(CValmoDevKeys::kValmo, {TextItem(strCoding), TextItem(strName)}))
    return 0;
  if (dev.m_propDef.getProp(CValmoDevKeys::kDevId, strValue) && !sink.put(CValmoDevKeys::kDevId, {TextItem(strValue)}))
    return 0;
  const char* const counts[] = {CValmoPropDef::kPortNum, CValmoDevKeys::kPortInNum, CValmoDevKeys::kPortOutNum};
  for (const char* pszApp : counts) {
    if (dev.m_propDef.getProp(pszApp, strValue) && !sink.put(pszApp, {ShortItem(atoi(strValue))})) return 0;
  }
  const char* pszMarker = NULL;
  if (dev.m_propDef.getProp(CValmoDevKeys::kPlanDev, strValue))
    pszMarker = CValmoDevKeys::kPlanDev;
  else if (dev.m_propDef.getProp(CValmoDevKeys::kSysDev, strValue))
    pszMarker = CValmoDevKeys::kSysDev;
  if (pszMarker == NULL) return 0;
  return sink.put(pszMarker, {TextItem(strValue)});
}

int writePort(CXDataSink& sink, const CString& strName, const CString& strKind, int iCanLink) {
  return sink.put(strName, {ShortItem(atoi(strKind)), ShortItem(iCanLink)});
}

int writePorts(CValmoDevPub& dev, CXDataSink& sink) {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  if (!dev.getAllPort(aryNames, aryPorts) || aryNames.GetSize() != aryPorts.GetSize()) return 0;
  // Each port under its own name: a wire's "port_0" is its start and "port_1" its end, whatever their kinds.
  for (int i = 0; i < aryNames.GetSize(); ++i) {
    CString strKind, strCanLink;
    if (!aryPorts[i]->m_propDef.getProp(CValmoPropDef::kPortInOut, strKind) ||
        !aryPorts[i]->m_propDef.getProp(CValmoPortDef::kPortCanLinkDevNum, strCanLink))
      return 0;
    if (!writePort(sink, aryNames[i], strKind, atoi(strCanLink))) {
      acutPrintf(kPortWriteError);
      return 0;
    }
  }
  return 1;
}

// The device-level applications, then the ports', each application at once on the entity.
int writeDevAndPorts(CValmoDevPub& dev) {
  CDevSink sink(dev);
  if (!writeDevRel(dev, sink)) {
    acutPrintf(kDevXDataError);
    return 0;
  }
  if (!writePorts(dev, sink)) {
    acutPrintf(kPortXDataError);
    return 0;
  }
  return 1;
}

int writePortSize(CXDataSink& sink, double dWidth, double dHeight) {
  return sink.put(CValmoDevKeys::kPortSize, {RealItem(dWidth), RealItem(dHeight)});
}

// The labels of the device's property table and common attributes, unless its symbol supplied them; put into the
// batch when there is one, else written at once.
int writeLabels(CValmoDevPub& dev, const AcDbObjectId& id, CXDataSink* pBatch) {
  if (dev.addDefProp(id)) return 1;
  CString strId;
  if (!findDevTblId(dev.m_strDevName, strId)) return 0;
  const AcGePoint3d ptBase = labelBase(id);
  const bool bRows = loadDevPropTbl(strId) != 0;
  tagTwCommonDevProp* pCommon = NULL;
  if (!g_CommonDevPropMap.Lookup(atol(strId), pCommon)) pCommon = NULL;
  if (!bRows && pCommon == NULL) return 1;
  std::unique_ptr<CDevSink> pDirect(pBatch == NULL ? new CDevSink(dev) : NULL);
  CXDataSink& sink = pBatch != NULL ? *pBatch : *pDirect;
  return (!bRows || writePropRows(dev, sink, ptBase)) && (pCommon == NULL || writeCommonLabels(sink, ptBase, *pCommon));
}

// The ports of a new block as ReadPortTable reads them back: where they were laid out, each entry's kind and
// capacity as its short items hold them, and no count or handle yet.
void newPortTable(const AcArray<AcGePoint3d>& aryPts, const CStringArray& aryKinds, const AcArray<int>& aryCanLink,
                  CValmoPortTable& table) {
  const int n = aryPts.length();
  if (aryKinds.GetSize() != n || aryCanLink.length() != n) return;
  table.aryPts = aryPts;
  table.counts.assign(size_t(n), CValmoPortTable::Counts{0, 0, 0});
  for (int i = 0; i < n; ++i) {
    table.aryKinds.append(short(atoi(aryKinds[i])));
    table.aryCanLink.append(short(aryCanLink[i]));
    table.aryLinked.append(0);
  }
}

// Steps of a new device's data before its labels are drawn, on the entity id that its handle names; 0 at the first
// that fails. A block's ports as written go into pPorts when it is given.
int writeNewDevice(CValmoDevPub& dev, const AcDbObjectId& id, CValmoPortTable* pPorts) {
  if (!dev.writeMemoryData(dev.makeDevCoding())) return 0;
  CString strHandle, strDevId;
  if (!dev.m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle) ||
      !dev.m_propDef.getProp(CValmoDevKeys::kDevId, strDevId))
    return 0;
  CPortLayout layout;
  if (!layOutPorts(strHandle, strDevId, id, layout)) return 0;
  portPoints(layout, dev.m_aryPts);
  // The steps' applications are gathered, then written in one call.
  CBatchSink batch;
  if (!writePortSize(batch, layout.dWidth, layout.dHeight)) return 0;
  batch.endStep();
  if (!setCountProps(dev.m_propDef, layout)) return 0;
  CStringArray aryNames, aryPropNames, aryKinds;
  AcArray<int> aryCanLink, aryLinked;
  if (!dev.makeDevPortCoding(aryNames, aryPropNames, aryKinds, aryCanLink, aryLinked)) return 0;
  if (!dev.writeMemoryData(aryNames, aryKinds, dev.m_aryPts, aryCanLink, aryLinked)) return 0;
  if (!writeDevRel(dev, batch)) {
    acutPrintf(kDevXDataError);
    return 0;
  }
  batch.endStep();
  if (!writePorts(dev, batch)) {
    acutPrintf(kPortXDataError);
    return 0;
  }
  batch.endStep();
  if (!writeLabels(dev, id, &batch)) return 0;
  batch.endStep();
  // The step the entity refuses is reported as its own write would be.
  switch (batch.commit(id)) {
    case -1:
      if (pPorts != NULL && !layout.bWire) newPortTable(dev.m_aryPts, aryKinds, aryCanLink, *pPorts);
      return 1;
    case kDevRelStep:
      acutPrintf(kDevXDataError);
      break;
    case kPortsStep:
      acutPrintf(kPortWriteError);
      acutPrintf(kPortXDataError);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

int CValmoDevPub::writeFirstData() {
  AcDbObjectId id;
  if (!devObjectId(*this, id)) return 0;
  CXDataRollback rollback(id);
  // Linking in an open port table scope reads the new block's ports from what was written.
  CValmoPortTable ports;
  const bool bKeepPorts = CValmoPortTableScope::isOpen();
  if (!writeNewDevice(*this, id, bKeepPorts ? &ports : NULL) || !showDefProp(id)) return 0;
  rollback.keep();
  if (bKeepPorts && !ports.aryPts.isEmpty()) CValmoPortTableScope::keepWritten(id, std::move(ports));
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

int CValmoDevPub::writeMemoryData(const CString& strName, const CString& strKind, AcGePoint3d pt, int iCanLink,
                                  int iLinked) {
  CValmoPortDefPtr pPort;
  if (!getOnePort(strName, pPort) || pPort == NULL) pPort = new CValmoPortDef;
  pPort->m_propDef.setProp(CValmoPortDef::kPortCanLinkDevNum, DecimalText(iCanLink), 0);
  pPort->m_propDef.setProp(CValmoDevKeys::kPortName, strName, 0);
  pPort->m_propDef.setProp(CValmoPropDef::kPortInOut, strKind, 0);
  pPort->m_propDef.setProp(CValmoPortDef::kPortLinkedDevNum, DecimalText(iLinked), 0);
  pPort->setPortPos(pt);
  return setOnePort(strName, pPort);
}

int CValmoDevPub::writeXData() { return writeDevAndPorts(*this); }

int CValmoDevPub::writeDevRelXData() {
  CDevSink sink(*this);
  return writeDevRel(*this, sink);
}

int CValmoDevPub::writeAllPortXData() {
  CDevSink sink(*this);
  return writePorts(*this, sink);
}

int CValmoDevPub::writeSinglePortXData(CString strName, CString strKind, int iCanLink) {
  CDevSink sink(*this);
  return writePort(sink, strName, strKind, iCanLink);
}

int CValmoDevPub::writeDataBaseData() {
  AcDbObjectId id;
  return devObjectId(*this, id) ? writeLabels(*this, id, NULL) : 0;
}
