// The system diagram of a floor plan: the device tree, the system blocks and their cross references, the wires.
#include "ValmoPlanToSys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>

#include "DevPropTables.h"
#include "DlgPSysModeSel.h"
#include "GloableVar.h"
#include "RbChain.h"
#include "ValmoBlockPub.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoLockedLayer.h"
#include "ValmoModuleRes.h"
#include "ValmoPortDef.h"
#include "ValmoPropDef.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// A selection set freed however the caller leaves.
class SelectionSet {
 public:
  SelectionSet() : m_bHeld(false) { m_ss[0] = m_ss[1] = 0; }
  ~SelectionSet() {
    if (m_bHeld) acedSSFree(m_ss);
  }
  SelectionSet(const SelectionSet&) = delete;
  SelectionSet& operator=(const SelectionSet&) = delete;
  bool get(const char* szMode, const resbuf* pFilter) {
    m_bHeld = acedSSGet(szMode, NULL, NULL, pFilter, m_ss) == RTNORM;
    return m_bHeld;
  }
  ads_name& name() { return m_ss; }

 private:
  ads_name m_ss;
  bool m_bHeld;
};

// Below this a port lies on its block's right edge.
const double kRightEdgeTol = 0.00001;

// The port's position, kind and free places as the device object holds them.
struct PortState {
  AcGePoint3d pt;
  CString strKind;
  int iCanLink = 0;
  int iLinked = 0;
  bool read(const CValmoDevPub& dev, const CString& strName) {
    return dev.getOnePortCoor(strName, pt) && dev.getPortMemoryData(strName, strKind, iCanLink, iLinked);
  }
  bool hasRoom() const { return iLinked < iCanLink; }
};

// The locked layer the diagram would have to write on: a plan device's (its system block is a copy of it there,
// and the device records the block), or that of a wire linked to it or of that wire's type; empty when none is.
CString lockedLayerOfDiagram(const AcArray<CValmoDevNode*>& aryNodes) {
  for (int i = 0; i < aryNodes.length(); ++i) {
    const AcDbObjectId idPlan = aryNodes[i]->getThisNodeObjId();
    CString strLocked = CValmoLockedLayer::ofLinked(idPlan);
    if (!strLocked.IsEmpty()) return strLocked;
    CString strHandle;
    CValmoPub::ObjectIdToHandleStr(idPlan, strHandle);
    AcArray<CString> aryHandles, aryPorts;
    AcArray<int> aryKinds;
    CValmoDevPub::getAllLinkedDevInfoFromXData(strHandle, aryHandles, aryPorts, aryKinds);
    for (int k = 0; k < aryHandles.length(); ++k) {
      AcDbObjectId idWire;
      CString strType;
      if (CValmoPub::HandleStrToObjectId(aryHandles[k], idWire) &&
          CValmoXData::GetXdataByPos(idWire, CString(CValmoDevKeys::kValmo), strType, 2))
        strLocked = CValmoLockedLayer::ofWireType(strType);
      if (!strLocked.IsEmpty()) return strLocked;
    }
  }
  return "";
}

CString portName(int iIndex) {
  CString strName;
  strName.Format(CValmoPortDef::kPortNameFormat, iIndex);
  return strName;
}

bool hasDevId(const CValmoDevPub& dev) {
  CString strId;
  return dev.m_propDef.getProp(CValmoDevKeys::kDevId, strId) != 0;
}

int kindNumber(const CString& strKind) { return std::atoi(strKind); }

}  // namespace

CValmoSysModeScope::CValmoSysModeScope() : m_iSaved(g_CGloableVar.planMode) { g_CGloableVar.planMode = 0; }
CValmoSysModeScope::~CValmoSysModeScope() { g_CGloableVar.planMode = m_iSaved; }

CValmoPlanToSys::CValmoPlanToSys()
    : m_dRowDis(20.0),
      m_dColDis(20.0),
      m_dFrameWidth(100.0),
      m_dFrameHeight(100.0),
      m_bFrame(0),
      m_bChildLink(0),
      m_bParentLink(0),
      m_dCellWidth(0.0),
      m_dCellHeight(0.0),
      m_iMode(VALMO_DEVTREE_MODE_SYMMETRIC),
      m_dScale(g_CGloableVar.scaleProduct()),
      m_ptBase(AcGePoint3d::kOrigin) {}

CValmoPlanToSys::~CValmoPlanToSys() {}

int CValmoPlanToSys::initParam(double dRowDis, double dColDis, int iMode, double dFrameWidth, double dFrameHeight,
                               int bFrame, int bChildLink, int bParentLink) {
  m_dRowDis = dRowDis;
  m_dColDis = dColDis;
  m_iMode = iMode;
  m_dFrameWidth = dFrameWidth;
  m_dFrameHeight = dFrameHeight;
  m_bFrame = bFrame;
  m_bChildLink = bChildLink;
  m_bParentLink = bParentLink;
  return 1;
}

int CValmoPlanToSys::planToSys() {
  if (m_bParentLink) {
    m_iMode = VALMO_DEVTREE_MODE_CHAIN;
    if (!buildDevTree(VALMO_DEVTREE_INPUT_SIDE)) return 0;
    m_devTree.reverseSinglePath();
  } else if (m_bChildLink) {
    if (!buildDevTree(VALMO_DEVTREE_OUTPUT_SIDE)) return 0;
  } else if (!initDevTree()) {
    return 0;
  }
  const CString strLocked = lockedLayerOfDiagram(m_devTree.getAllDevNod());
  if (!strLocked.IsEmpty()) {
    CValmoLockedLayer::report(strLocked, CValmoLockedLayer::kDiagram);
    return 0;
  }
  if (!insertSysBlk() || !initSysBlk()) return 0;
  return linkSysBlk();
}

// --- The tree ---

int CValmoPlanToSys::askBasePoint() {
  ads_point pt;
  if (acedGetPoint(NULL, VALMO_PLANTOSYS_BASE_POINT, pt) != RTNORM) return 0;
  m_ptBase.set(pt[0], pt[1], pt[2]);
  return 1;
}

int CValmoPlanToSys::buildDevTree(int iDirection) {
  acutPrintf(VALMO_PLANTOSYS_PICK_ROOT);
  RbChain pFilter(acutBuildList(-3, 1001, CValmoDevKeys::kPlanDev, 0));
  AcDbObjectId id;
  {
    SelectionSet ss;
    if (!ss.get(":S", pFilter.get())) {
      acutPrintf(VALMO_PLANTOSYS_SELECT_FAILED);
      return 0;
    }
    ads_name ent;
    if (acedSSName(ss.name(), 0, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk) return 0;
  }
  if (!askBasePoint()) return 0;
  return buildDevTree(id, iDirection);
}

int CValmoPlanToSys::buildDevTree(AcDbObjectId id, int iDirection) {
  if (!m_devTree.getNodeCollect(id, iDirection)) return 0;
  m_devTree.m_iMode = m_iMode;
  // A tree built only in part is still drawn.
  m_devTree.buildTree(iDirection);
  return m_devTree.initDevNodePos();
}

int CValmoPlanToSys::initDevTree() {
  acutPrintf(VALMO_PLANTOSYS_SELECT_DEVS);
  RbChain pFilter(acutBuildList(-4, "<and", RTDXF0, "INSERT", -3, 1001, CValmoDevKeys::kPlanDev, -4, "and>", 0));
  AcArray<AcDbObjectId> aryIds;
  {
    SelectionSet ss;
    if (!ss.get(NULL, pFilter.get())) {
      acutPrintf(VALMO_PLANTOSYS_SELECT_FAILED);
      return 0;
    }
    CValmoPub::AdsNameToObjIdArray(ss.name(), aryIds);
  }
  if (!askBasePoint()) return 0;
  return initDevTree(aryIds);
}

int CValmoPlanToSys::initDevTree(AcArray<AcDbObjectId> aryIds) {
  if (!m_devTree.getNoParentNodeCollect(aryIds)) return 0;
  m_devTree.m_iMode = m_iMode;
  m_devTree.buildTree(VALMO_DEVTREE_OUTPUT_SIDE);
  return m_devTree.initDevNodePos();
}

// --- The system blocks ---

int CValmoPlanToSys::sysBlkSize(AcDbObjectId idPlan, double& dWidth, double& dHeight) const {
  double w = 0.0, h = 0.0;
  if (!CValmoEnt::getWidthAndHeightFromBlkRef(idPlan, w, h)) return 0;
  AcDbObjectPointer<AcDbBlockReference> pRef(idPlan, AcDb::kForRead);
  if (pRef.openStatus() != Acad::eOk) return 0;
  // The plan extents carry the plan block's own scale; the system block is drawn at the builder's.
  const AcGeScale3d scale = pRef->scaleFactors();
  if (std::fabs(scale.sx) < 1e-12 || std::fabs(scale.sy) < 1e-12) return 0;
  dWidth = w / std::fabs(scale.sx) * m_dScale;
  dHeight = h / std::fabs(scale.sy) * m_dScale;
  return 1;
}

int CValmoPlanToSys::insertSysBlk() {
  AcArray<CValmoDevNode*> aryAll = m_devTree.getAllDevNod();
  m_dCellWidth = m_dCellHeight = 0.0;
  for (int i = 0; i < aryAll.length(); ++i) {
    double w = 0.0, h = 0.0;
    if (!sysBlkSize(aryAll[i]->getThisNodeObjId(), w, h)) continue;
    m_dCellWidth = std::max(m_dCellWidth, w);
    m_dCellHeight = std::max(m_dCellHeight, h);
  }
  m_dRowDis += m_dCellHeight / 2;
  m_dColDis += m_dCellWidth / 2;
  if (!getRowColDisByTuFu()) return 0;
  // Row by row, in one pass over the nodes: each row's nodes in breadth-first order.
  const int iRows = std::max(m_devTree.m_iRowNum + 1, 0);
  std::vector<AcArray<CValmoDevNode*>> aryByRow(iRows);
  for (int i = 0; i < aryAll.length(); ++i) {
    const int iRow = aryAll[i]->m_iRow;
    if (iRow >= 0 && iRow < iRows) aryByRow[iRow].append(aryAll[i]);
  }
  const AcGeScale3d scale(m_dScale, m_dScale, m_dScale);
  for (int r = 0; r < iRows; ++r)
    for (int i = 0; i < aryByRow[r].length(); ++i) cloneBlk(aryByRow[r][i], scale);
  return 1;
}

int CValmoPlanToSys::cloneBlk(CValmoDevNode*& pNode, AcGeScale3d scale) {
  if (pNode == NULL) return 0;
  const AcDbObjectId idPlan = pNode->getThisNodeObjId();
  double w = 0.0, h = 0.0;
  if (!idPlan.isValid() || !sysBlkSize(idPlan, w, h)) return 0;
  AcDbBlockReference* pClone = NULL;
  {
    AcDbObjectPointer<AcDbBlockReference> pRef(idPlan, AcDb::kForWrite);
    if (pRef.openStatus() != Acad::eOk) return 0;
    pClone = AcDbBlockReference::cast(pRef->clone());
  }
  if (pClone == NULL) return 0;
  AcGePoint3d pt = m_ptBase;
  pt.x += (m_dCellWidth + m_dRowDis) * pNode->m_iCol + w / 2;
  pt.y += (m_dCellHeight + m_dColDis) * pNode->m_iRow + h / 2;
  pClone->setPosition(pt);
  pClone->setScaleFactors(scale);
  const AcDbObjectId idSys = CValmoEnt::AddEntityToModelSpace(pClone, 1);
  if (idSys.isNull()) return 0;
  CValmoXData::DelAllXData(idSys);
  pNode->m_idSysBlk = idSys;
  return 1;
}

int CValmoPlanToSys::initSysBlk() {
  // The property tables of a kind are read once for the whole diagram, as a layout reads them.
  CValmoDevPropTblScope tables;
  initSysBlk(m_devTree.getAllDevNod());
  moveToPickedLayer();
  return 1;
}

int CValmoPlanToSys::initSysBlk(AcArray<CValmoDevNode*> aryNodes) {
  for (int i = 0; i < aryNodes.length(); ++i)
    if (!aryNodes[i]->m_idSysBlk.isNull()) initSysBlk(aryNodes[i]->getThisNodeObjId(), aryNodes[i]->m_idSysBlk);
  return 1;
}

void CValmoPlanToSys::moveToPickedLayer() {
  if (!m_bParentLink && !m_bChildLink) return;
  AcArray<CValmoDevNode*> aryAll = m_devTree.getAllDevNod();
  if (aryAll.length() == 0) return;
  // The picked device: the chain's end in the parent-link diagram, the root in the child-link diagram.
  const AcDbObjectId idSys = m_bParentLink ? aryAll.last()->m_idSysBlk : aryAll.first()->m_idSysBlk;
  if (idSys.isNull()) return;
  const AcDbObjectId idLayer =
      CValmoLayerOpr::GetId(VALMO_PLANTOSYS_PICKED_LAYER_KEY, 1, acdbHostApplicationServices()->workingDatabase());
  if (!idLayer.isNull()) CValmoLayerOpr::SetEntLayer(idSys, idLayer);
}

int CValmoPlanToSys::initSysBlk(AcDbObjectId idPlan, AcDbObjectId idSys) {
  CValmoXData::SetXData(idPlan, VALMO_SYSBLK_HANDLE_APP, handleOf(idSys));
  CString strDevId;
  if (!CValmoXData::GetXdataByPos(idPlan, CString(CValmoDevKeys::kDevId), strDevId, 1)) return 0;
  CValmoXData::SetXData(idSys, CValmoDevKeys::kDevId, strDevId);
  CValmoXData::SetXData(idSys, VALMO_PLANBLK_HANDLE_APP, handleOf(idPlan));
  CString strDevName;
  CValmoXData::GetXdataByPos(idPlan, CString(CValmoDevKeys::kValmo), strDevName, 2);
  CValmoBlockPub pub;
  pub.setDevName(strDevName);
  CValmoSysModeScope sysMode;
  pub.initBlk(idSys, 1);
  return 1;
}

// --- The wires ---

int CValmoPlanToSys::linkSysBlk() {
  CValmoSysModeScope sysMode;
  CValmoDevPropTblScope tables;
  AcArray<CValmoDevNode*> aryAll = m_devTree.getAllDevNod();
  for (int i = 0; i < aryAll.length(); ++i) linkSysBlk(aryAll[i]);
  return 1;
}

namespace {

// What a child's wire needs: its system block read, the position of its input "port_0" and the wire type.
struct ChildEnd {
  AcDbObjectId idSys;
  AcGePoint3d pt;
  CString strLineType;
};

// Whether one of the wire's ends is linked to the device of the given handle.
bool wireReaches(const CValmoDevPub& wire, const CString& strDevHandle) {
  int iPorts = 0;
  wire.getPortNum(iPorts);
  for (int i = 0; i < iPorts; ++i) {
    CStringArray aryHandles;
    if (!wire.getOnePortOnePropValue(portName(i), CValmoPropDef::kPortLinkDevices, aryHandles)) continue;
    for (INT_PTR k = 0; k < aryHandles.GetSize(); ++k)
      if (aryHandles[k] == strDevHandle) return true;
  }
  return false;
}

// The type of the plan wire that brings the child its link: the one between the child's inputs and the parent,
// else the one at the child's first linked input. A device with several inputs is linked at whichever input lay
// nearest, not always at "port_0".
bool planWireType(const CValmoDevPub& plan, AcDbObjectId idParent, CString& strType) {
  CString strParent, strFirst;
  CValmoPub::ObjectIdToHandleStr(idParent, strParent);
  int iPorts = 0;
  plan.getPortNum(iPorts);
  for (int i = 0; i < iPorts; ++i) {
    CString strKind;
    int iCanLink = 0, iLinked = 0;
    CStringArray aryHandles;
    if (!plan.getPortMemoryData(portName(i), strKind, iCanLink, iLinked) || strKind != "0" ||
        !plan.getOnePortOnePropValue(portName(i), CValmoPropDef::kPortLinkDevices, aryHandles))
      continue;
    for (INT_PTR k = 0; k < aryHandles.GetSize(); ++k) {
      AcDbObjectId idWire;
      CValmoDevPub wire;
      CString strWireType;
      if (!CValmoPub::HandleStrToObjectId(aryHandles[k], idWire) || !wire.readData(idWire) ||
          !wire.m_propDef.getProp(CValmoPropDef::kDevName, strWireType) || strWireType.IsEmpty())
        continue;
      if (!strParent.IsEmpty() && wireReaches(wire, strParent)) {
        strType = strWireType;
        return true;
      }
      if (strFirst.IsEmpty()) strFirst = strWireType;
    }
  }
  if (strFirst.IsEmpty()) return false;
  strType = strFirst;
  return true;
}

bool readChild(const CValmoDevNode* pChild, AcDbObjectId idParent, ChildEnd& end) {
  CValmoDevPub plan, sys;
  if (pChild->m_idSysBlk.isNull() || !plan.readData(pChild->getThisNodeObjId()) || !sys.readData(pChild->m_idSysBlk) ||
      !hasDevId(sys))
    return false;
  PortState input;
  if (!input.read(sys, portName(0)) || input.strKind != "0") return false;
  if (!planWireType(plan, idParent, end.strLineType)) return false;
  end.idSys = pChild->m_idSysBlk;
  end.pt = input.pt;
  return true;
}

// The route from the parent's port P to the child's input C in the layout mode. A port counts as on the right
// edge of the parent's block when it lies at its extents' right side.
AcArray<AcGePoint3d> routeOf(int iMode, const AcGePoint3d& P, const AcGePoint3d& C, bool bExtents, bool bRightEdge,
                             int iChildren) {
  const AcGePoint3d bend(P.x, C.y, 0.0);
  const AcGePoint3d corner(P.x, P.y, 0.0);
  AcArray<AcGePoint3d> aryPts;
  if (iMode == VALMO_DEVTREE_MODE_CHAIN) {
    aryPts.append(P);
  } else if (iMode == VALMO_DEVTREE_MODE_SYMMETRIC && !bExtents) {
    aryPts.append(P);
    aryPts.append(P);
    aryPts.append(bend);
  } else if (iMode == VALMO_DEVTREE_MODE_SYMMETRIC && bRightEdge) {
    aryPts.append(P);
    aryPts.append(corner);
    if (iChildren != 1) aryPts.append(bend);
  } else if (!bExtents) {
    aryPts.append(P);
  } else if (!bRightEdge) {
    aryPts.append(P);
    aryPts.append(bend);
  } else {
    // Modes 1 and 3; mode 2 with the port off the right edge routes the same way.
    aryPts.append(P);
    aryPts.append(corner);
    aryPts.append(bend);
  }
  aryPts.append(C);
  return aryPts;
}

// The two links of a new wire: the parent's port to its start, the child's "port_0" to its end.
void linkWire(AcDbObjectId idParent, const CString& strParentPort, const PortState& parentPort, const ChildEnd& child,
              AcDbObjectId idWire) {
  CValmoDevPub wire;
  PortState start, end;
  if (!wire.readData(idWire) || !start.read(wire, portName(0)) || !end.read(wire, portName(1))) return;
  if (!parentPort.hasRoom() || !start.hasRoom()) return;
  CValmoPortDef::linkDev(idParent, strParentPort, kindNumber(parentPort.strKind), parentPort.iLinked + 1, idWire,
                         portName(0), kindNumber(start.strKind), start.iLinked + 1);
  CValmoDevPub childDev;
  PortState input;
  if (!childDev.readData(child.idSys) || !input.read(childDev, portName(0)) || !input.hasRoom() || !end.hasRoom())
    return;
  CValmoPortDef::linkDev(child.idSys, portName(0), kindNumber(input.strKind), input.iLinked + 1, idWire, portName(1),
                         kindNumber(end.strKind), end.iLinked + 1);
}

}  // namespace

int CValmoPlanToSys::linkSysBlk(CValmoDevNode* pNode) {
  if (pNode == NULL || pNode->m_idSysBlk.isNull()) return 0;
  CValmoDevPub parent;
  if (!parent.readData(pNode->m_idSysBlk) || !hasDevId(parent)) return 0;
  AcArray<CValmoDevNode*> aryChildren;
  if (!pNode->getAllChildNode(aryChildren)) return 0;
  AcArray<AcGePoint3d> aryIn, aryOut;
  parent.getAllPortCoor(aryIn, CString("0"));
  parent.getAllPortCoor(aryOut, CString("1"));
  if (aryOut.length() < aryChildren.length()) return 0;
  AcGePoint3d ptMin, ptMax;
  const bool bExtents = CValmoEnt::GetEntsExtents(pNode->m_idSysBlk, ptMin, ptMax) != 0;
  for (int k = 0; k < aryChildren.length(); ++k) {
    // Child k takes the k-th output port, by its name: the outputs follow the inputs.
    const CString strPort = portName(aryIn.length() + k);
    PortState port;
    ChildEnd child;
    if (!port.read(parent, strPort) || !readChild(aryChildren[k], pNode->getThisNodeObjId(), child)) continue;
    const bool bRightEdge = bExtents && ptMax.x - port.pt.x < kRightEdgeTol;
    const int iRouteMode = m_iMode == VALMO_DEVTREE_MODE_LASTCOL ? VALMO_DEVTREE_MODE_UP : m_iMode;
    AcArray<AcGePoint3d> aryPts = routeOf(iRouteMode, port.pt, child.pt, bExtents, bRightEdge, aryChildren.length());
    CValmoLinePub line;
    const AcDbObjectId idWire = line.drawDevLine(child.strLineType, aryPts, 0);
    if (idWire.isNull()) continue;
    linkWire(pNode->m_idSysBlk, strPort, port, child, idWire);
  }
  return 1;
}

int CValmoPlanToSys::getLinkLineName(AcDbObjectId id, CString strPort, CString& strName) {
  CValmoDevPub dev;
  if (!dev.readData(id)) return 0;
  CStringArray aryHandles;
  if (!dev.getOnePortOnePropValue(strPort, CValmoPropDef::kPortLinkDevices, aryHandles) || aryHandles.GetSize() == 0)
    return 0;
  AcDbObjectId idWire;
  CValmoDevPub wire;
  if (!CValmoPub::HandleStrToObjectId(aryHandles[0], idWire) || !wire.readData(idWire)) return 0;
  CString strType;
  if (!wire.m_propDef.getProp(CValmoPropDef::kDevName, strType) || strType.IsEmpty()) return 0;
  strName = strType;
  return 1;
}

// --- Offered, not used by the conversion ---

namespace {

AcArray<AcDbObjectId> planIdsOf(const AcArray<CValmoDevNode*>& aryNodes) {
  AcArray<AcDbObjectId> aryIds;
  for (int i = 0; i < aryNodes.length(); ++i) aryIds.append(aryNodes[i]->getThisNodeObjId());
  return aryIds;
}

}  // namespace

AcArray<AcDbObjectId> CValmoPlanToSys::getNodeCollectInOneRow(int iRow) {
  return planIdsOf(m_devTree.getRowDevNod(iRow));
}

AcArray<AcDbObjectId> CValmoPlanToSys::getNodeCollectInOneCol(int iCol) {
  return planIdsOf(m_devTree.getColDevNod(iCol));
}

int CValmoPlanToSys::reverseDevTreeSingPath() { return m_bParentLink ? m_devTree.reverseSinglePath() : 0; }

void CValmoPlanToSys::usedGrid(int& iColumns, int& iRows) {
  iColumns = iRows = 0;
  AcArray<CValmoDevNode*> aryAll = m_devTree.getAllDevNod();
  // As insertSysBlk places them: a node without a row, or past the last, gets no block.
  for (int i = 0; i < aryAll.length(); ++i) {
    if (aryAll[i]->m_iRow < 0 || aryAll[i]->m_iRow > m_devTree.m_iRowNum) continue;
    iColumns = std::max(iColumns, aryAll[i]->m_iCol + 1);
    iRows = std::max(iRows, aryAll[i]->m_iRow + 1);
  }
}

// Columns lie m_dRowDis apart and rows m_dColDis.
int CValmoPlanToSys::getExtentTree(double& dWidth, double& dHeight) {
  int iColumns = 0, iRows = 0;
  usedGrid(iColumns, iRows);
  dWidth = iColumns * m_dCellWidth + std::max(iColumns - 1, 0) * m_dRowDis;
  dHeight = iRows * m_dCellHeight + std::max(iRows - 1, 0) * m_dColDis;
  return 1;
}

int CValmoPlanToSys::getRowColDisByTuFu() {
  if (!m_bFrame) return 1;
  int iColumns = 0, iRows = 0;
  usedGrid(iColumns, iRows);
  const double dCellsWidth = iColumns * m_dCellWidth, dCellsHeight = iRows * m_dCellHeight;
  if (!(m_dFrameWidth >= dCellsWidth && m_dFrameHeight >= dCellsHeight)) {
    acutPrintf("\n" VALMO_PLANTOSYS_FRAME_TOO_SMALL, dCellsWidth, dCellsHeight);
    return 0;
  }
  // A single column or row has no distance to fit: it keeps the one given.
  if (iColumns > 1) m_dRowDis = (m_dFrameWidth - dCellsWidth) / (iColumns - 1);
  if (iRows > 1) m_dColDis = (m_dFrameHeight - dCellsHeight) / (iRows - 1);
  return 1;
}

// --- The command body ---

namespace {

// The mode dialog's choices after "确定".
struct ModeChoice {
  double dRowDis, dColDis, dSheetWid, dSheetHei;
  int iMode, bSheet, bChildLink, bParentLink;
};

bool askMode(ModeChoice& choice) {
  CValmoModuleRes resources;
  CDlgPSysModeSel dlg(acedGetAcadFrame());
  if (dlg.DoModal() != IDOK) return false;
  choice = {dlg.m_dRowDis, dlg.m_dColDis, dlg.m_dSheetWid,  dlg.m_dSheetHei,
            dlg.m_nUp,     dlg.m_bTufu,   dlg.m_bChildLink, dlg.m_bParentLink};
  return true;
}

}  // namespace

void g_PlanToSys() {
  ModeChoice choice;
  if (!askMode(choice)) return;
  // Built after the dialog, which may have changed the device scale.
  CValmoPlanToSys builder;
  builder.initParam(choice.dRowDis, choice.dColDis, choice.iMode, choice.dSheetWid, choice.dSheetHei, choice.bSheet,
                    choice.bChildLink, choice.bParentLink);
  builder.planToSys();
}
