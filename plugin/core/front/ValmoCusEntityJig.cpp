// The array layout drag shared by the six layouts: the pass (dialog, block, base geometry, drag), the cursor
// samples, the preview recomputed for the cursor, the devices inserted where it showed them, and the command body.
#include "ValmoCusEntityJig.h"

#include <memory>

#include <acedads.h>
#include <dbents.h>
#include <dbxutil.h>
#include <gescl3d.h>
#include <gevec3d.h>

#include "DevPropTables.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "PortSearchScope.h"
#include "TwValmoCusEntity.h"
#include "ValmoBlk.h"
#include "ValmoBlockPub.h"
#include "ValmoCusEntCurve.h"
#include "ValmoCusEntGrid.h"
#include "ValmoCusEntLine.h"
#include "ValmoDevPub.h"

namespace {

// At most this angle between the cursor's offset and the curve's side 1, the devices go to side 1.
const double kSideAngle = 1.57079632729485;

// The jig lives only for this call, so its destructor frees a preview left over however the loop
// ends.
template <class Jig, int (Jig::*Loop)()>
void runLayout() {
  Jig jig;
  (jig.*Loop)();
}

}  // namespace

AcGePoint3d CValmoCusEntityJig::pt3dLastBlkInsPos;

CValmoCusEntityJig::CValmoCusEntityJig() : m_pCusEnt(NULL), m_ptCursor(AcGePoint3d::kOrigin) {}

CValmoCusEntityJig::~CValmoCusEntityJig() { delete m_pCusEnt; }

// The range test relies on the four curve modes having consecutive numbers.
bool CValmoCusEntityJig::isCurveMode() { return g_iCmdSelect >= VALMO_MODE_YXDB && g_iCmdSelect <= VALMO_MODE_YQJB; }

bool CValmoCusEntityJig::isWallMode() { return g_iCmdSelect == VALMO_MODE_YQDB || g_iCmdSelect == VALMO_MODE_YQJB; }

AcEdJig::DragStatus CValmoCusEntityJig::doIt() {
  showDlgSelect();
  // Each name is looked up once a pass, here or at a sample of the drag.
  m_aryTriedNames.RemoveAll();
  // A failed load keeps the m_idBlk of an earlier pass, so that block can still be placed; only a
  // jig that has never loaded one stops below.
  if (m_strBlkName != g_strCurBlkName) {
    m_aryTriedNames.Add(g_strCurBlkName);
    const AcDbObjectId id = CValmoBlk::loadBlk(m_strBlkName, g_strCurBlkName, 1);
    if (id.isValid()) m_idBlk = id;
  }
  // Nothing to place: the dialog stays open for another try.
  if (!m_idBlk.isValid()) return kCancel;
  CValmoBlk::adjustBlkInsBasePt(m_idBlk);
  if (layBlk() == 0) {
    destroyDlgSelect();
    return kCancel;
  }
  return kNormal;
}

AcEdJig::DragStatus CValmoCusEntityJig::sampler() {
  const bool curve = isCurveMode();
  if (!curve) {
    setDispPrompt(VALMO_CUSENT_PROMPT);
    setKeywordList("");
    setUserInputControls(kAccept3dCoordinates);
  } else {
    // A typed count, distance or "R" ends the drag; the jig applies it and drags again.
    setDispPrompt(isWallMode() ? VALMO_CUSENT_WALL_PROMPT : VALMO_CUSENT_COUNT_PROMPT);
    setKeywordList(VALMO_CUSENT_KEYWORDS);
    setUserInputControls(UserInputControls(kAccept3dCoordinates | kAcceptOtherInputString));
  }
  AcGePoint3d pt;
  const DragStatus status = acquirePoint(pt, m_ptCursor);
  // Typed input and cancelling leave here with m_ptCursor unchanged, so the preview stays at the
  // last sampled point.
  if (status != kNormal) return status;
  // kNoChange spares the preview a recomputation while the cursor rests.
  if (pt == m_ptCursor) return kNoChange;
  m_ptCursor = pt;
  return kNormal;
}

// Runs at each update, so it returns at once while the palette still shows the loaded block. A
// name that failed is remembered and not loaded again at the next samples; the old block then
// stays in the preview.
void CValmoCusEntityJig::followPaletteBlock() {
  if (g_strCurBlkName == m_strBlkName) return;
  for (int i = 0; i < m_aryTriedNames.GetSize(); ++i)
    if (m_aryTriedNames[i] == g_strCurBlkName) return;
  m_aryTriedNames.Add(g_strCurBlkName);
  const AcDbObjectId id = CValmoBlk::loadBlk(m_strBlkName, g_strCurBlkName, 1);
  if (!id.isValid()) return;
  m_idBlk = id;
  CValmoBlk::adjustBlkInsBasePt(m_idBlk);
  if (m_pCusEnt == NULL) return;
  m_pCusEnt->setBlkId(m_idBlk);
  // The existing references are switched here as well, because update skips relayout while the
  // cursor is still on the last base point.
  for (int i = 0; i < m_pCusEnt->getBlkRefNum(); ++i) m_pCusEnt->getBlkRef(i)->setBlockTableRecord(m_idBlk);
}

void CValmoCusEntityJig::relayoutRect() {
  CTwValmoCusEntity* pEnt = m_pCusEnt;
  if (pEnt->m_bKuaXian == 0) {
    pEnt->setBlkId(m_idBlk);
    if (pEnt->calRectLayout(m_ptCursor) && pEnt->calRectPositions()) pEnt->refreshBlkRefs();
    return;
  }
  AcArray<AcGePoint3d> pts;
  // Without exactly two points the base line keeps its previous ends.
  if (pEnt->calJumperPoints(m_ptCursor, pts, 0) && pts.length() == 2) {
    pEnt->setStartPoint(pts[0]);
    pEnt->setBaseLineEnd(pts[1]);
  }
}

// Compares the cursor's offset from the pick with m_vecSide, ignoring height. With m_vecSide
// (0,1,0), an offset of (3,4,0) makes about 0.64 rad and gives side 1, while (3,-4,0) makes about
// 2.50 rad and gives side 0. A zero offset has no direction, so the side chosen before is kept.
void CValmoCusEntityJig::chooseCursorSide() {
  AcGeVector3d v = m_ptCursor - pt3dLastBlkInsPos;
  v.z = 0;
  if (!v.isZeroLength()) m_pCusEnt->chooseSide(v.angleTo(m_pCusEnt->m_vecSide) <= kSideAngle ? 1 : 0);
}

void CValmoCusEntityJig::relayout() {
  CTwValmoCusEntity* pEnt = m_pCusEnt;
  if (isCurveMode()) {
    pEnt->setBlkId(m_idBlk);
    chooseCursorSide();
    pEnt->refreshBlkRefs();
    return;
  }
  switch (g_iCmdSelect) {
    case VALMO_MODE_JXBZ:
      relayoutRect();
      break;
    case VALMO_MODE_SXJB:
      pEnt->setBlkId(m_idBlk);
      pEnt->calFanLayout(m_ptCursor);
      break;
    case VALMO_MODE_LDJB:
      pEnt->setBlkId(m_idBlk);
      pEnt->setBaseLineEnd(m_ptCursor);
      // The references are refreshed only when the layout could be computed; otherwise they stay
      // as they were.
      if (pEnt->calTwoPointLayout()) pEnt->refreshBlkRefs();
      break;
    case VALMO_MODE_HXJB:
      pEnt->setBlkId(m_idBlk);
      pEnt->calArcLayout(m_ptCursor);
      break;
    default:
      break;
  }
}

Adesk::Boolean CValmoCusEntityJig::update() {
  followPaletteBlock();
  if (m_pCusEnt == NULL) return Adesk::kFalse;
  // At the base point itself there is no direction to lay out along: in the two-point mode the
  // line would have no length.
  if (m_ptCursor != pt3dLastBlkInsPos) relayout();
  return Adesk::kTrue;
}

AcDbEntity* CValmoCusEntityJig::entity() const { return m_pCusEnt; }

int CValmoCusEntityJig::layBlk() { return 0; }

bool CValmoCusEntityJig::getPoint(const char* prompt, const AcGePoint3d* pBase, AcGePoint3d& pt) {
  ads_point base = {0, 0, 0}, ucs, wcs;
  if (pBase != NULL) {
    const ads_point world = {pBase->x, pBase->y, pBase->z};
    // acedGetPoint takes and returns coordinates of the current UCS, while the jig works in world
    // coordinates. With the UCS origin moved to (10,0,0), a world base of (12,5,0) is passed as
    // (2,5,0), and a reply of (3,5,0) becomes (13,5,0).
    acdbWcs2Ucs(world, base, false);
  }
  // Applies only to the next input call, so it must stay directly before acedGetPoint.
  acedInitGet(RSG_NONULL, NULL);
  if (acedGetPoint(pBase != NULL ? base : NULL, prompt, ucs) != RTNORM) return false;
  acdbUcs2Wcs(ucs, wcs, false);
  pt.set(wcs[0], wcs[1], wcs[2]);
  return true;
}

void CValmoCusEntityJig::dropPreview() {
  delete m_pCusEnt;
  // Nulled so that the destructor or a second dropPreview does not delete it again.
  m_pCusEnt = NULL;
}

// The caller must set pt3dLastBlkInsPos first, since the cursor starts from it. A stale value
// would let update recompute the preview before the designer has moved.
void CValmoCusEntityJig::newPreview(AcGePoint3d ptStart) {
  dropPreview();
  m_pCusEnt = new CTwValmoCusEntity();
  m_pCusEnt->setBlkId(m_idBlk);
  m_pCusEnt->setStartPoint(ptStart);
  m_ptCursor = pt3dLastBlkInsPos;
}

AcArray<AcDbObjectId> CValmoCusEntityJig::placeDevices(const AcArray<AcGePoint3d>& aryPts,
                                                       const AcArray<double>& aryRot) const {
  const double s = g_CGloableVar.scaleProduct();
  AcArray<AcDbObjectId> ids;
  double rotation = 0;
  for (int i = 0; i < aryPts.length(); ++i) {
    // Past the end of aryRot the last rotation carries on: rotations {0.1, 0.2} for four positions
    // give 0.1, 0.2, 0.2, 0.2. An empty array gives 0 throughout.
    if (i < aryRot.length()) rotation = aryRot[i];
    CValmoBlockPub blockPub;
    blockPub.setDevName(m_strBlkName);
    const AcDbObjectId id = blockPub.insertDevBlkByHand(m_idBlk, aryPts[i], rotation, AcGeScale3d(s, s, s), 1);
    if (id.isValid() && g_CGloableVar.breakLine) CValmoDevPub::breakLineUnderBlk(id);
    // Appended even when null, so that ids[i] still belongs to aryPts[i].
    ids.append(id);
  }
  return ids;
}

AcArray<AcDbObjectId> CValmoCusEntityJig::placeDevices(const AcArray<AcGePoint3d>& aryPts, double dRotation) const {
  AcArray<double> aryRot;
  // One entry is enough, as the overload repeats the last rotation for the remaining positions.
  aryRot.append(dRotation);
  return placeDevices(aryPts, aryRot);
}

void g_BlkCusEnt() {
  // Held until the function returns, so it covers all passes of the layout and not just one.
  CValmoLinkInWindowOff linkInWindowOff;
  switch (g_iCmdSelect) {
    case VALMO_MODE_JXBZ:
      runLayout<CValmoCusEntJxbz, &CValmoCusEntJxbz::layBlkjxbz>();
      break;
    case VALMO_MODE_SXJB:
      runLayout<CValmoCusEntSxbz, &CValmoCusEntSxbz::layBlkSxbz>();
      break;
    case VALMO_MODE_LDJB:
      runLayout<CValmoCusEntLdjb, &CValmoCusEntLdjb::layBlkLdjb>();
      break;
    case VALMO_MODE_HXJB:
      runLayout<CValmoCusEntHxbz, &CValmoCusEntHxbz::layBlkHxbz>();
      break;
    case VALMO_MODE_YXDB:
    case VALMO_MODE_YQDB:  // along a wall: the single device with the typed wall distance
      runLayout<CValmoCusEntYxdb, &CValmoCusEntYxdb::layBlkYxdb>();
      break;
    case VALMO_MODE_YXJB:
    case VALMO_MODE_YQJB:
      runLayout<CValmoCusEntYxjb, &CValmoCusEntYxjb::layBlkYxjb>();
      break;
    default:
      break;
  }
}

// Repeats doIt, capture and place until doIt reports kCancel or capture fails. The line layouts
// delete the preview in capture, so place must rely on what capture stored in the jig. The result
// is 1 however the loop ends.
int CValmoCusEntityJig::runPasses(const std::function<bool()>& capture, const std::function<void()>& place) {
  for (;;) {
    if (doIt() == kCancel) break;
    if (m_pCusEnt == NULL) continue;
    if (!capture()) {
      destroyDlgSelect();
      break;
    }
    // A pass reads each kind's tables and each new device's ports once, for its devices and their wiring.
    CValmoDevPropTblScope tables;
    // Both scopes end with the pass, so the next one reads its tables afresh.
    CValmoPortTableScope ports;
    place();
  }
  // A cancelled drag never reaches capture, so its preview is still held here.
  dropPreview();
  return 1;
}
