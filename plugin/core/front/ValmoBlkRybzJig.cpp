// Free placement: the drag of one palette block, and the command loop that places, initialises and wires one
// device per accepted drag until the designer presses Esc.
#include "ValmoBlkRybzJig.h"

#include <acarray.h>
#include <acedads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <gescl3d.h>

#include "DlgRybz.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "ValmoBlk.h"
#include "ValmoBlockPub.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"

namespace {

bool insertionPoint(AcDbObjectId id, AcGePoint3d& pt) {
  AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForRead);
  if (pRef.openStatus() != Acad::eOk) return false;
  pt = pRef->position();
  return true;
}

// Turns the appended reference into a device with its ports linked; false when that failed (the block is gone).
bool initDevice(AcDbObjectId idBlkRef, const CString& strBlkName) {
  CValmoBlockPub blockPub;
  blockPub.setDevName(strBlkName);
  return blockPub.initBlk(idBlkRef, 1) != 0;
}

// The dialog's layer key; "自动" or none yet (the list's first entry, or nothing picked) keeps the wire on its
// wire type's layer.
void putWireOnLayer(AcDbObjectId idWire, const CString& strKey) {
  if (strKey.IsEmpty() || strKey == VALMO_RYBZ_LAYER_AUTO) return;
  const AcDbObjectId idLayer = CValmoLayerOpr::GetId(strKey, 1, acdbHostApplicationServices()->workingDatabase());
  if (idLayer.isValid()) CValmoLayerOpr::SetEntLayer(idWire, idLayer);
}

// Joins the new device to the previous one as the dialog asks; false when the command must end.
bool wireToPrevious(const CDlgRybz& dlg, AcDbObjectId idPrev, AcDbObjectId idNew) {
  if (!idPrev.isValid() || !dlg.m_bAutoLinkDX) return true;
  if (dlg.m_nBreak == VALMO_RYBZ_BREAK_ON_TOP_INDEX) CValmoDevPub::breakLineUnderBlk(idNew);
  AcGePoint3d ptPrev, ptNew;
  if (!insertionPoint(idNew, ptNew) || !insertionPoint(idPrev, ptPrev)) return false;
  AcArray<AcGePoint3d> aryPts;
  aryPts.append(ptPrev);
  aryPts.append(ptNew);
  CValmoLinePub line;
  const AcDbObjectId idWire = line.drawDevLine(dlg.m_strLineName, aryPts, 1);
  if (!idWire.isValid()) return false;
  CValmoEnt::flushEntity(idWire);
  putWireOnLayer(idWire, dlg.m_strLayer);
  return true;
}

}  // namespace

CValmoBlkRybzJig::CValmoBlkRybzJig()
    : m_pBlkRef(nullptr), m_ptIns(AcGePoint3d::kOrigin), m_dRotation(0.0), m_dScale(g_CGloableVar.scaleProduct()) {}

CValmoBlkRybzJig::~CValmoBlkRybzJig() {
  // A reference still held never reached the drawing.
  delete m_pBlkRef;
}

AcEdJig::DragStatus CValmoBlkRybzJig::doIt() {
  acedInitGet(RSG_NONULL, NULL);
  m_idBlkDef = CValmoBlk::loadBlk(m_strBlkName, g_strCurBlkName, 1);
  if (!m_idBlkDef.isValid()) return kCancel;
  CValmoBlk::adjustBlkInsBasePt(m_idBlkDef);
  m_pBlkRef = new AcDbBlockReference(m_ptIns, m_idBlkDef);
  m_pBlkRef->setScaleFactors(AcGeScale3d(g_CGloableVar.blkScale));
  const DragStatus status = drag();
  if (status == kCancel) {
    delete m_pBlkRef;
    m_pBlkRef = nullptr;
    return kCancel;
  }
  m_idBlkRef = append();
  if (!m_idBlkRef.isValid()) {
    delete m_pBlkRef;
    m_pBlkRef = nullptr;
    return kCancel;
  }
  m_pBlkRef->draw();
  m_pBlkRef->close();
  m_pBlkRef = nullptr;
  return status;
}

AcEdJig::DragStatus CValmoBlkRybzJig::sampler() {
  setDispPrompt(VALMO_RYBZ_PROMPT);
  setUserInputControls(kAccept3dCoordinates);
  AcGePoint3d pt;
  const DragStatus status = acquirePoint(pt, m_ptIns);
  if (status != kNormal) return status;
  if (pt == m_ptIns) return kNoChange;
  m_ptIns = pt;
  return kNormal;
}

Adesk::Boolean CValmoBlkRybzJig::update() {
  if (m_strBlkName != g_strCurBlkName) {
    // Another block was chosen meanwhile: the drag goes on with it, so that the device placed is the one named.
    const AcDbObjectId idBlkDef = CValmoBlk::loadBlk(m_strBlkName, g_strCurBlkName, 1);
    if (!idBlkDef.isValid()) return Adesk::kFalse;
    m_idBlkDef = idBlkDef;
    CValmoBlk::adjustBlkInsBasePt(m_idBlkDef);
    m_pBlkRef->setBlockTableRecord(m_idBlkDef);
  }
  m_dScale = g_CGloableVar.scaleProduct();
  m_pBlkRef->setScaleFactors(AcGeScale3d(m_dScale));
  m_pBlkRef->setRotation(m_dRotation);
  m_pBlkRef->setPosition(m_ptIns);
  return Adesk::kTrue;
}

AcDbEntity* CValmoBlkRybzJig::entity() const { return m_pBlkRef; }

void CValmoBlkRybzJig::setRybzJigParam(double dScale, double dRotation) {
  m_dScale = dScale;
  m_dRotation = dRotation;
}

void g_BlkRybz() {
  CValmoLinkInWindowOff linkInWindowOff;
  AcDbObjectId idPrev;
  for (;;) {
    CValmoBlkRybzJig jig;
    const AcEdJig::DragStatus status = jig.doIt();
    if (status == AcEdJig::kCancel) break;
    if (!initDevice(jig.m_idBlkRef, jig.m_strBlkName) || g_pDlgRybz == NULL) return;
    if (!wireToPrevious(*g_pDlgRybz, idPrev, jig.m_idBlkRef)) return;
    idPrev = jig.m_idBlkRef;
    if (status != AcEdJig::kNormal) break;
  }
  // Esc (or the end of the drags): the palette goes with the command.
  HideBlockPalette();
}
