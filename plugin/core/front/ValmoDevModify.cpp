// Device modification: the selection of devices or wires by their "Valmo" data, then one change per selected
// entity in selection order. Scaled and turned devices take their linked wire ends along, as after the host's
// SCALE and ROTATE.
#include "ValmoDevModify.h"

#include <acedads.h>
#include <acutads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <gescl3d.h>

#include "GlobleReac.h"
#include "PaletteGlue.h"
#include "RbChain.h"
#include "ValmoBlk.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// Entity types of the two selection filters.
const char kDeviceType[] = "INSERT";
const char kWireType[] = "LWPOLYLINE";
// Item of "Valmo" holding the device or wire type name.
const int kDevNamePos = 2;
// Degrees typed at the rotation prompt, in radians.
const double kDegToRad = 0.017453292222222222;

// The device's or wire's selection: the entities of that type carrying "Valmo" data, as ids in selection order;
// false, after the error message, when nothing was selected.
bool selectValmo(const char* pszText, const char* pszType, AcArray<AcDbObjectId>& aryIds) {
  acutPrintf("%s", pszText);
  // Group 0 is written RTDXF0 in a built list, where 0 ends it.
  RbChain filter(acutBuildList(-4, "<and", RTDXF0, pszType, -3, 1001, CValmoDevKeys::kValmo, -4, "and>", 0));
  ads_name ss;
  if (acedSSGet(NULL, NULL, NULL, filter.get(), ss) != RTNORM) {
    acutPrintf("%s", VALMO_MODIFY_SELECT_ERROR);
    return false;
  }
  CValmoPub::AdsNameToObjIdArray(ss, aryIds);
  acedSSFree(ss);
  return true;
}

// The linked wire ends follow the device's ports to where the change put them.
void wiresFollow(AcDbObjectId id) {
  CValmoDevPub dev(id, VALMO_MOVED_BLOCK);
  dev.devMove(1, 0);
}

void setScale(AcDbObjectId id, const AcGeScale3d& scale) {
  {
    AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForWrite);
    if (pRef.openStatus() != Acad::eOk) return;
    pRef->setScaleFactors(scale);
  }
  wiresFollow(id);
}

void setRotation(AcDbObjectId id, double dRadians) {
  {
    AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForWrite);
    if (pRef.openStatus() != Acad::eOk) return;
    pRef->setRotation(dRadians);
  }
  wiresFollow(id);
}

// One wire replaced by a wire of the type on the same vertices; the old one goes once the new one is drawn.
void replaceWire(AcDbObjectId idOld, const CString& strType) {
  CString strOldType;
  if (!CValmoXData::GetXdataByPos(idOld, CValmoDevKeys::kValmo, strOldType, kDevNamePos)) return;
  if (strOldType == strType) return;
  AcArray<AcGePoint3d> aryPts;
  {
    AcDbObjectPointer<AcDbCurve> pCurve(idOld, AcDb::kForRead);
    if (pCurve.openStatus() != Acad::eOk || !CValmoPub::getVertexArray(pCurve.object(), aryPts)) return;
  }
  {
    CValmoDevPub oldWire(idOld, VALMO_MOVED_BOTH_ENDS);
    oldWire.devMove(0, 1);
  }
  CValmoLinePub newWire;
  if (newWire.drawDevLine(strType, aryPts, 1).isValid()) CValmoPub::EarseEntity(idOld);
}

}  // namespace

CValmoDevModify::CValmoDevModify() {}

CValmoDevModify::~CValmoDevModify() {}

int CValmoDevModify::devBlkDisplace() {
  insertBlockPalette();
  AcArray<AcDbObjectId> aryIds;
  if (!selectValmo(VALMO_MODIFY_DISPLACE_TEXT, kDeviceType, aryIds)) return 0;
  CString strLoaded;
  CValmoBlk::loadBlk(strLoaded, g_strCurBlkName, 1);
  return 0;
}

int CValmoDevModify::devBlkScale() {
  insertBlockPalette();
  AcArray<AcDbObjectId> aryIds;
  if (!selectValmo(VALMO_MODIFY_SCALE_TEXT, kDeviceType, aryIds)) return 0;
  AcGeScale3d scale(1.0, 1.0, 1.0);
  acedInitGet(RSG_NOZERO | RSG_NONEG, NULL);
  ads_real dFactor = 1.0;
  const int iResult = acedGetReal(VALMO_MODIFY_SCALE_PROMPT, &dFactor);
  if (iResult != RTNORM && iResult != RTNONE) return 0;
  if (iResult == RTNORM) scale.set(dFactor, dFactor, 1.0);
  for (int i = 0; i < aryIds.length(); ++i) setScale(aryIds[i], scale);
  HideBlockPalette();
  return 1;
}

int CValmoDevModify::devBlkRorate() {
  insertBlockPalette();
  AcArray<AcDbObjectId> aryIds;
  if (!selectValmo(VALMO_MODIFY_ROTATE_TEXT, kDeviceType, aryIds)) return 0;
  ads_real dDegrees = 0.0;
  acedInitGet(RSG_NOZERO | RSG_NONEG, NULL);
  const int iResult = acedGetReal(VALMO_MODIFY_ROTATE_PROMPT, &dDegrees);
  if (iResult != RTNORM && iResult != RTNONE) return 0;
  if (iResult == RTNONE) dDegrees = 0.0;
  for (int i = 0; i < aryIds.length(); ++i) setRotation(aryIds[i], dDegrees * kDegToRad);
  HideBlockPalette();
  return 1;
}

int CValmoDevModify::devLineDisplace() {
  g_iCmdSelect = VALMO_MODE_PMBX;
  showDlgSelect();
  const CString strType = g_strCurBlkName;
  if (strType.IsEmpty()) return 0;
  AcArray<AcDbObjectId> aryIds;
  if (!selectValmo(VALMO_MODIFY_LINE_TEXT, kWireType, aryIds)) return 0;
  for (int i = 0; i < aryIds.length(); ++i) replaceWire(aryIds[i], strType);
  destroyDlgSelect();
  return 1;
}
