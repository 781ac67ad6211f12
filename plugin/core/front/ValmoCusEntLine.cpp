// Evenly between two points and on an arc: their base points, what an accepted drag leaves to place, and the one
// chain through the devices.
#include "ValmoCusEntLine.h"

#include "DlgHxjb.h"
#include "DlgLdjb.h"
#include "PaletteGlue.h"
#include "TwValmoCusEntity.h"
#include "ValmoBlockPub.h"

// Two drag layouts that differ in their base points and captured values but share one cycle.
// layBlk asks for the points, starts a preview and drags it. For an accepted drag, runPasses calls
// capture, which copies positions, rotation and link settings into the jig and drops the preview;
// the place step then works without the preview. Both layouts read a dialog through a global
// pointer, and a null pointer ends the layout.
CValmoCusEntLdjb::CValmoCusEntLdjb() : m_dRotation(0), m_bLinkLine(0) {}

CValmoCusEntLdjb::~CValmoCusEntLdjb() {}

int CValmoCusEntLdjb::layBlk() {
  if (g_pDlgLdjb == NULL) return 0;
  AcGePoint3d pt;
  if (!getPoint(VALMO_CUSENT_START_PROMPT, NULL, pt)) return 0;
  pt3dLastBlkInsPos = pt;
  newPreview(pt);
  return drag() == kCancel ? 0 : 1;
}

bool CValmoCusEntLdjb::capture() {
  const CDlgLdjb* pDlg = g_pDlgLdjb;
  if (pDlg == NULL) return false;
  // Everything wanted from the preview has to be read before dropPreview deletes it and nulls the
  // pointer.
  m_dRotation = m_pCusEnt->m_dRotation;
  m_bLinkLine = pDlg->m_bLinkLine;
  m_strLineName = pDlg->m_strLineName;
  m_pCusEnt->getPlacementPositions(m_aryPts);
  dropPreview();
  return true;
}

int CValmoCusEntLdjb::layBlkLdjb() {
  return runPasses([this] { return capture(); },
                   [this] {
                     const AcArray<AcDbObjectId> ids = placeDevices(m_aryPts, m_dRotation);
                     if (m_bLinkLine) CValmoBlockPub::batBlkAndBlkLink(ids, 0, m_strLineName);
                   });
}

CValmoCusEntHxbz::CValmoCusEntHxbz() : m_nBlkNum(0), m_dRotation(0), m_bLinkLine(0) {}

CValmoCusEntHxbz::~CValmoCusEntHxbz() {}

int CValmoCusEntHxbz::layBlk() {
  if (g_pDlgHxjb == NULL) return 0;
  AcGePoint3d ptStart, ptEnd;
  if (!getPoint(VALMO_CUSENT_ARC_START_PROMPT, NULL, ptStart)) return 0;
  if (!getPoint(VALMO_CUSENT_ARC_END_PROMPT, &ptStart, ptEnd)) return 0;
  // Set before newPreview, which copies it into the cursor; update then leaves the preview alone
  // until the cursor moves off the arc's end.
  pt3dLastBlkInsPos = ptEnd;
  newPreview(ptStart);
  m_pCusEnt->setEndPoint(ptEnd);
  return drag() == kCancel ? 0 : 1;
}

bool CValmoCusEntHxbz::capture() {
  const CDlgHxjb* pDlg = g_pDlgHxjb;
  if (pDlg == NULL) return false;
  m_dRotation = m_pCusEnt->m_dRotation;
  m_nBlkNum = m_pCusEnt->m_nBlkNum;
  m_bLinkLine = pDlg->m_bLinkLine;
  m_strLineName = pDlg->m_strLineName;
  m_pCusEnt->getPlacementPositions(m_aryPts);
  dropPreview();
  return true;
}

int CValmoCusEntHxbz::layBlkHxbz() {
  return runPasses([this] { return capture(); },
                   [this] {
                     const AcArray<AcDbObjectId> ids = placeDevices(m_aryPts, m_dRotation);
                     if (m_bLinkLine) CValmoBlockPub::batBlkAndBlkLink(ids, 0, m_strLineName);
                   });
}
