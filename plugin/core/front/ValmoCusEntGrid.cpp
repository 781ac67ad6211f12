// The rectangle and the fan: their base points, what an accepted drag leaves to place, and the wiring by rows,
// columns or fan rows.
#include "ValmoCusEntGrid.h"

#include "DlgJxbz.h"
#include "DlgSxbz.h"
#include "PaletteGlue.h"
#include "TwValmoCusEntity.h"
#include "ValmoBlockPub.h"

CValmoCusEntJxbz::CValmoCusEntJxbz()
    : m_nRowNum(0), m_nColNum(0), m_dRotation(0), m_bKuaXian(0), m_nLinkMode(VALMO_CUSENT_LINK_NONE), m_dBlkDis(0) {}

CValmoCusEntJxbz::~CValmoCusEntJxbz() {}

// Returns 0 when the dialog is absent or a point or the drag is cancelled; any other drag status
// counts as accepted and gives 1.
int CValmoCusEntJxbz::layBlk() {
  if (g_pDlgJxbz == NULL) return 0;
  AcGePoint3d pt;
  if (!getPoint(VALMO_CUSENT_START_PROMPT, NULL, pt)) return 0;
  pt3dLastBlkInsPos = pt;
  newPreview(pt);
  return drag() == kCancel ? 0 : 1;
}

// Copies the layout out of the preview and the wiring choice out of the dialog. The preview must
// be read in full before dropPreview, since placing and wiring work from these members alone.
bool CValmoCusEntJxbz::capture() {
  const CDlgJxbz* pDlg = g_pDlgJxbz;
  if (pDlg == NULL) return false;
  m_dRotation = m_pCusEnt->m_dRotation;
  m_nRowNum = m_pCusEnt->m_nRowNum;
  m_nColNum = m_pCusEnt->m_nColNum;
  m_dBlkDis = m_pCusEnt->m_dBlkDis;
  m_bKuaXian = pDlg->m_bHasKuaXian;
  m_nLinkMode = pDlg->m_nLinkMode;
  m_strLineName = pDlg->m_strLineName;
  m_pCusEnt->getPlacementPositions(m_aryInsPts);
  m_pCusEnt->getPreviewPositions(m_aryViewPts);
  dropPreview();
  return true;
}

// Placement order runs row by row and preview order column by column: each row, or each column, is one chain.
void CValmoCusEntJxbz::wire(const AcArray<AcDbObjectId>& aryIds) const {
  // With 2 rows of 3 columns, row wiring passes the placed ids and 2, while column wiring ignores
  // the ids and passes the preview points and 3. Any other mode leaves the devices unwired.
  if (m_nLinkMode == VALMO_CUSENT_LINK_ROWS)
    CValmoBlockPub::batBlkAndBlkLink(aryIds, m_nRowNum, m_strLineName);
  else if (m_nLinkMode == VALMO_CUSENT_LINK_COLS)
    CValmoBlockPub::batBlkAndBlkLink(m_aryViewPts, m_nColNum, m_strLineName);
}

int CValmoCusEntJxbz::layBlkjxbz() {
  // The wiring relies on the row and column counts and the preview points that capture stored for
  // the same drag.
  return runPasses([this] { return capture(); }, [this] { wire(placeDevices(m_aryInsPts, m_dRotation)); });
}

CValmoCusEntSxbz::CValmoCusEntSxbz()
    : m_nRowNum(0), m_nBlkNumPerRow(0), m_nMinsPerRow(0), m_dRotation(0), m_bNoLinkLine(0) {}

CValmoCusEntSxbz::~CValmoCusEntSxbz() {}

int CValmoCusEntSxbz::layBlk() {
  if (g_pDlgSxbz == NULL) return 0;
  AcGePoint3d ptStart, ptEnd, ptArc;
  if (!getPoint(VALMO_CUSENT_ARC_START_PROMPT, NULL, ptStart)) return 0;
  // Each later prompt is handed the point picked before it, so the three picks must keep this
  // order.
  if (!getPoint(VALMO_CUSENT_ARC_END_PROMPT, &ptStart, ptEnd)) return 0;
  if (!getPoint(VALMO_CUSENT_ARC_POINT_PROMPT, &ptEnd, ptArc)) return 0;
  pt3dLastBlkInsPos = ptArc;
  newPreview(ptStart);
  // The preview starts from the arc's start alone; its end and the point on the arc must be set
  // before the drag.
  m_pCusEnt->setEndPoint(ptEnd);
  m_pCusEnt->setArcPoint(ptArc);
  return drag() == kCancel ? 0 : 1;
}

bool CValmoCusEntSxbz::capture() {
  const CDlgSxbz* pDlg = g_pDlgSxbz;
  if (pDlg == NULL) return false;
  m_dRotation = m_pCusEnt->m_dRotation;
  m_nRowNum = m_pCusEnt->m_nRowNum;
  m_nBlkNumPerRow = pDlg->m_nBlkNumPerRow;
  // The per-row decrease counts only while the dialog's switch is on: a preview value of 2 with
  // the switch off is stored as 0.
  m_nMinsPerRow = pDlg->m_bMinsPerRow ? m_pCusEnt->m_nMinsPerRow : 0;
  m_bNoLinkLine = pDlg->m_bNoLinkLine;
  m_strLineName = pDlg->m_strLineName;
  m_pCusEnt->getPlacementPositions(m_aryInsPts);
  m_pCusEnt->getPreviewPositions(m_aryViewPts);
  dropPreview();
  return true;
}

int CValmoCusEntSxbz::layBlkSxbz() {
  return runPasses([this] { return capture(); },
                   [this] {
                     const AcArray<AcDbObjectId> ids = placeDevices(m_aryInsPts, m_dRotation);
                     // The devices are placed in either case; the flag skips only the wiring.
                     if (m_bNoLinkLine == 0)
                       CValmoBlockPub::batBlkAndBlkLink(ids, m_nRowNum, m_nBlkNumPerRow, m_nMinsPerRow, m_strLineName);
                   });
}
