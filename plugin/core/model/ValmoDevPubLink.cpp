// CValmoDevPub, linking and moving: every port of a device searched for links after it was placed or moved, the
// links that a move or an erase makes stale removed from both ends, and wire ends brought to the ports of a moved
// block. An unlink that cannot be finished is taken back, so a link stays on both entities or on neither.

#include <acedads.h>
#include <acutads.h>
#include <dbcurve.h>
#include <dbobjptr.h>

#include "GloableVar.h"
#include "NumberText.h"
#include "PortSearchScope.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoLinkUndo.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

const char* const CValmoDevPub::kDelLinkError = "删除端口连接设备数据时出错!";
const char* const CValmoDevPub::kPortNoLinkHandle = "PortNoLInkHandle";

namespace {

// Codes of "linePortMoving" for a wire: which of its ends moved.
const char* const kBothEndsMoved = "6";
const char* const kStartMoved = "7";
const char* const kEndMoved = "8";
const char* const kStartPort = "port_0";
const char* const kEndPort = "port_1";
// Half size of the detection window of a device without one, in units of the scale product.
const double kDefaultWindow = 200.0;

bool LiveId(const CString& strHandle, AcDbObjectId& id) {
  return CValmoPub::HandleStrToObjectId(strHandle, id) && !id.isNull() && !id.isErased();
}

// The port of the linked entity by which a handle is linked: the first value of the property named by it.
bool LinkedPortName(const CValmoPropDef& props, const CString& strHandle, CString& strPort) {
  CStringArray aryValues;
  if (!props.getProp(strHandle, aryValues) || aryValues.GetSize() == 0 || aryValues[0].IsEmpty()) return false;
  strPort = aryValues[0];
  return true;
}

// Whether the entity opens for read, and whether it is a curve (a wire).
bool IsCurve(const AcDbObjectId& id, bool& bCurve) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return false;
  bCurve = AcDbCurve::cast(pEnt.object()) != NULL;
  return true;
}

}  // namespace

int CValmoDevPub::devLink(CString strPortName, CValmoPortDef port) {
  CString strHandle;
  if (!m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle)) return 0;
  const double dScale = g_CGloableVar.scaleProduct();
  double dHalfWid = kDefaultWindow * dScale;
  double dHalfHei = dHalfWid;
  CValmoPropValArray arySize;
  if (m_propDef.getProp(CValmoDevKeys::kPortSize, arySize) && arySize.GetSize() == 2) {
    dHalfWid = NumberOf(arySize[0]->getPropVal());
    dHalfHei = NumberOf(arySize[1]->getPropVal());
  }
  return port.getDevPortLinkDev(strHandle, strPortName, dHalfWid, dHalfHei);
}

int CValmoDevPub::devLink() {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  if (!getAllPort(aryNames, aryPorts)) return 0;
  // A port with nothing to link returns 0 like one that failed; neither stops the others.
  {
    CValmoPortSearchScope scope;
    CString strHandle;
    if (m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle)) scope.notePorts(strHandle, aryNames, aryPorts);
    // A block with nothing to link around any of its ports, as a placement in open space leaves it, is done.
    const bool bNothing = aryPorts.GetSize() > 0 && !strHandle.IsEmpty() && scope.nothingAround(*aryPorts[0]);
    for (INT_PTR i = 0; !bNothing && i < aryPorts.GetSize() && i < aryNames.GetSize(); ++i)
      devLink(aryNames[i], *aryPorts[i]);
  }
  // The handles to link without a search, from the ports listed above: linking adds and removes no port.
  CStringArray aryHandles;
  for (INT_PTR i = 0; i < aryPorts.GetSize(); ++i) aryPorts[i]->m_propDef.getProp(kPortNoLinkHandle, aryHandles);
  if (aryHandles.GetSize() == 0) return 1;
  AcArray<CString> aryList;
  for (INT_PTR i = 0; i < aryHandles.GetSize(); ++i) aryList.append(aryHandles[i]);
  return adjustNoLinkDev(aryList);
}

int CValmoDevPub::adjustNoLinkDev(AcArray<CString> aryHandles) {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  CString strHandle;
  if (!getAllPort(aryNames, aryPorts) || aryNames.GetSize() != aryPorts.GetSize() ||
      !m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle))
    return 0;
  for (INT_PTR i = 0; i < aryPorts.GetSize(); ++i) {
    for (int k = 0; k < aryHandles.length(); ++k) {
      const int iResult = aryPorts[i]->linkDev(strHandle, aryNames[i], aryHandles[k]);
      if (iResult == 0 || iResult == 2) break;
    }
  }
  return 1;
}

int CValmoDevPub::devMove(int bRelink, int bErase) {
  if (!readAllXData() || !upDateOldLinkData(bErase)) return 0;
  if (!bRelink) return 1;
  // The search starts from the data as the unlinking left them: ports it freed take links again.
  CString strHandle, strMoving;
  m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle);
  m_propDef.getProp(kLinePortMoving, strMoving);
  emptyPropValue();
  m_propDef.setProp(CValmoPropDef::kDevHandle, strHandle, 0);
  m_propDef.setProp(kLinePortMoving, strMoving, 0);
  if (!readAllXData()) return 0;
  return devLink();
}

// What unlinking one end of a wire changes: the wire's entry and records, and those of every entity linked there.
static void NoteWirePortLinks(const CValmoDevPub& wire, CValmoLinkUndo& undo, const AcDbObjectId& idWire,
                              const char* pszPort) {
  undo.noteApp(idWire, pszPort);
  undo.noteApp(idWire, CValmoPropDef::kPortLinkDevices);
  CStringArray aryLinked;
  wire.getOnePortOnePropValue(pszPort, CValmoPropDef::kPortLinkDevices, aryLinked);
  for (INT_PTR i = 0; i < aryLinked.GetSize(); ++i) {
    AcDbObjectId idLinked;
    CString strPort;
    if (!LiveId(aryLinked[i], idLinked) || !LinkedPortName(wire.m_propDef, aryLinked[i], strPort)) continue;
    undo.noteApp(idLinked, strPort);
    undo.noteApp(idLinked, CValmoPropDef::kPortLinkDevices);
  }
}

void CValmoDevPub::noteWireLinks(CValmoLinkUndo& undo, AcDbObjectId idWire) const {
  NoteWirePortLinks(*this, undo, idWire, kStartPort);
  NoteWirePortLinks(*this, undo, idWire, kEndPort);
}

// Unlinks one end of a wire: its own entry and records, then the wire on every device linked there; taken back
// whole when a removal fails.
static int UnlinkWirePort(CValmoDevPub& wire, const AcDbObjectId& idWire, const CString& strWire, const char* pszPort) {
  CValmoLinkUndo undo;
  NoteWirePortLinks(wire, undo, idWire, pszPort);
  int iResult = 0;
  {
    AcDbObjectPointer<AcDbEntity> pWire(idWire, AcDb::kForRead);
    iResult = pWire.openStatus() == Acad::eOk && CValmoDevPub::delLinkInfo(pWire.object(), pszPort, "");
  }
  if (iResult) iResult = wire.delSpecHandleLinkInfo(pszPort, strWire);
  if (!iResult) undo.takeBack();
  return iResult;
}

int CValmoDevPub::upDateOldLinkData(int bErase) {
  CString strHandle;
  AcDbObjectId id;
  bool bCurve = false;
  if (!m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle) || !CValmoPub::HandleStrToObjectId(strHandle, id) ||
      !IsCurve(id, bCurve))
    return 0;
  if (bCurve) {
    CString strMoving;
    if (!m_propDef.getProp(kLinePortMoving, strMoving)) return 0;
    const bool bStart = strMoving == kStartMoved || strMoving == kBothEndsMoved;
    const bool bEnd = strMoving == kEndMoved || strMoving == kBothEndsMoved;
    if (bStart && !UnlinkWirePort(*this, id, strHandle, kStartPort)) return 0;
    if (bEnd && !UnlinkWirePort(*this, id, strHandle, kEndPort)) return 0;
    return 1;
  }
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  if (!getAllPort(aryNames, aryPorts) || aryNames.GetSize() != aryPorts.GetSize()) return 0;
  if (bErase) {
    // No wire keeps a reference to the erased device.
    for (INT_PTR i = 0; i < aryNames.GetSize(); ++i) {
      if (!delSpecHandleLinkInfo(aryNames[i], strHandle)) return 0;
    }
    return 1;
  }
  // The device moved: the wire ends linked to its ports follow them; the link data stay as they are.
  for (INT_PTR i = 0; i < aryPorts.GetSize(); ++i) {
    AcGePoint3d ptPort;
    if (!aryPorts[i]->getPortPos(ptPort)) continue;
    CStringArray aryLinked;
    aryPorts[i]->m_propDef.getProp(CValmoPropDef::kPortLinkDevices, aryLinked);
    for (INT_PTR k = 0; k < aryLinked.GetSize(); ++k) {
      AcDbObjectId idLinked;
      CString strPort;
      AcGePoint3d ptOld;
      if (!LinkedPortName(m_propDef, aryLinked[k], strPort) || !LiveId(aryLinked[k], idLinked) ||
          !getLinkedDevCoorByPortName(aryLinked[k], strPort, ptOld))
        continue;
      CValmoPub::movePolyLinePoint(aryLinked[k], ptPort, ptOld);
    }
  }
  return 1;
}

int CValmoDevPub::delSpecHandleLinkInfo(CString strPortName, CString strHandle) {
  CStringArray aryLinked;
  if (!getOnePortOnePropValue(strPortName, CValmoPropDef::kPortLinkDevices, aryLinked)) return 1;
  for (INT_PTR i = 0; i < aryLinked.GetSize(); ++i) {
    AcDbObjectId idLinked;
    CString strPort;
    if (!LinkedPortName(m_propDef, aryLinked[i], strPort) || !LiveId(aryLinked[i], idLinked)) continue;
    CValmoLinkUndo undo;
    undo.noteApp(idLinked, strPort);
    undo.noteApp(idLinked, CValmoPropDef::kPortLinkDevices);
    if (!delSpecValueInXData(idLinked, strPort, strHandle, 0) ||
        !delSpecValueInXData(idLinked, CValmoPropDef::kPortLinkDevices, strHandle, 2)) {
      undo.takeBack();
      acutPrintf("\n%s", kDelLinkError);
      return 0;
    }
  }
  return 1;
}

int CValmoDevPub::delLinkInfo(AcDbEntity* pEnt, CString strPortName, CString strHandle) {
  if (pEnt == NULL || strPortName.IsEmpty()) return 0;
  AcArray<CString> aryHandles;
  CValmoRbList entry(pEnt->xData(CValmoXData::CutAppName(strPortName)));
  if (!entry.GetData()) return 1;
  if (!strHandle.IsEmpty()) {
    aryHandles.append(strHandle);
  } else {
    for (const resbuf* rb = entry.GetData()->rbnext; rb; rb = rb->rbnext) {
      if (rb->restype == 1000 && rb->resval.rstring) aryHandles.append(CString(rb->resval.rstring));
    }
  }
  for (int i = 0; i < aryHandles.length(); ++i) {
    if (!delSpecValueInXData(pEnt, strPortName, aryHandles[i], 0) ||
        !delSpecValueInXData(pEnt, CValmoPropDef::kPortLinkDevices, aryHandles[i], 2))
      return 0;
  }
  return 1;
}
