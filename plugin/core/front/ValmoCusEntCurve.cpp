// Devices beside a picked curve: the pick, the layout on the cursor's side, the replies typed at the drag (count,
// wall distance, "R") applied once each before the drag goes on, and the devices placed each turned along the
// curve as previewed.
#include "ValmoCusEntCurve.h"

#include <cstdlib>

#include <acedads.h>
#include <acutads.h>
#include <dbcurve.h>
#include <dbobjptr.h>
#include <dbxutil.h>

#include "PaletteGlue.h"
#include "TwValmoCusEntity.h"
#include "ValmoSysVar.h"

namespace {

// The whole text is a number.
bool parseNumber(const char* text, double& value) {
  char* end = NULL;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

}  // namespace

CValmoCusEntYxdb::CValmoCusEntYxdb() : m_dRotation(0) {}

CValmoCusEntYxdb::~CValmoCusEntYxdb() {}

int CValmoCusEntYxdb::layBlk() { return layOnCurve(false); }

bool CValmoCusEntYxdb::layout(bool bEven) {
  AcDbObjectPointer<AcDbCurve> pCurve(m_idCurve, AcDb::kForRead);
  if (pCurve.openStatus() != Acad::eOk) return false;
  const int done = bEven ? m_pCusEnt->calEvenOnCurve(pCurve, m_ptPick) : m_pCusEnt->calSingleOnCurve(pCurve, m_ptPick);
  if (!done) return false;
  chooseCursorSide();
  m_pCusEnt->refreshBlkRefs();
  return true;
}

int CValmoCusEntYxdb::layOnCurve(bool bEven) {
  ads_name en;
  ads_point ucs, wcs;
  acedInitGet(RSG_NONULL, NULL);
  const int rc = acedEntSel(VALMO_CUSENT_PICK_PROMPT, en, ucs);
  if (rc != RTNORM) {
    // An empty answer asks again in both curve modes: the palette's "drawBlk  " brings one as the pick's first.
    if (rc == RTCAN) return 0;
    int err = 0;
    CValmoSysVar::Get("ERRNO", err);
    return err == VALMO_CUSENT_ERRNO_EMPTY ? 1 : 0;
  }
  acdbUcs2Wcs(ucs, wcs, false);
  m_ptPick.set(wcs[0], wcs[1], wcs[2]);
  if (acdbGetObjectId(m_idCurve, en) != Acad::eOk) return 0;
  pt3dLastBlkInsPos = m_ptPick;
  newPreview(m_ptPick);
  m_pCusEnt->m_dWallDis = 0;
  if (!bEven) m_pCusEnt->m_nBlkNum = 1;
  if (!layout(bEven)) return 0;
  for (;;) {
    const DragStatus status = drag();
    if (status == kCancel) return 0;
    if (status != kKW1 && status != kOther) return 1;
    applyReply(status, bEven);
  }
}

void CValmoCusEntYxdb::applyReply(DragStatus status, bool bEven) {
  if (status == kKW1) {
    m_pCusEnt->m_bVertical = 1;
    layout(bEven);
    return;
  }
  char text[512] = "";
  if (acedGetInput(text) == RTNORM) applyNumber(text, bEven);
}

void CValmoCusEntYxdb::applyNumber(const char* text, bool bEven) {
  double value = 0;
  const bool number = parseNumber(text, value);
  if (isWallMode()) {
    if (!number) {
      acutPrintf(VALMO_CUSENT_BAD_INPUT);
      return;
    }
    const double dBefore = m_pCusEnt->m_dWallDis;
    m_pCusEnt->m_dWallDis = value;
    if (!layout(bEven)) m_pCusEnt->m_dWallDis = dBefore;
    return;
  }
  if (!number || value < 1 || value > 2147483647.0) {
    acutPrintf(VALMO_CUSENT_BAD_COUNT);
    return;
  }
  const int nBefore = m_pCusEnt->m_nBlkNum;
  m_pCusEnt->m_nBlkNum = int(value);
  // One device stays one; along the curve the layout is spread again, or kept when refused.
  if (bEven && !layout(bEven)) m_pCusEnt->m_nBlkNum = nBefore;
}

void CValmoCusEntYxdb::capture() {
  m_dRotation = m_pCusEnt->m_dRotation;
  m_pCusEnt->getPlacementPositions(m_aryPts);
  m_aryRot.setLogicalLength(0);
  for (int i = 0; i < m_pCusEnt->getBlkRefNum(); ++i) m_aryRot.append(m_pCusEnt->getBlkRef(i)->rotation());
  dropPreview();
}

int CValmoCusEntYxdb::placeLoop() {
  // The curve modes have no dialog: every accepted drag places its devices, unwired.
  return runPasses(
      [this] {
        capture();
        return true;
      },
      [this] { placeDevices(m_aryPts, m_aryRot); });
}

int CValmoCusEntYxdb::layBlkYxdb() { return placeLoop(); }

CValmoCusEntYxjb::CValmoCusEntYxjb() {}

CValmoCusEntYxjb::~CValmoCusEntYxjb() {}

int CValmoCusEntYxjb::layBlk() { return layOnCurve(true); }

int CValmoCusEntYxjb::layBlkYxjb() { return placeLoop(); }
