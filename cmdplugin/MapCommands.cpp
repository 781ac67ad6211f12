// Greying and hiding keep what they change on each entity, so that the restoring commands give back exactly that
// and a drawing greyed or hidden in one session is restored in the next. Each entity is changed only once its old
// state is recorded, and each record is removed when its state is given back.
#include "MapCommands.h"

#include <afx.h>

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>

#include <set>
#include <string>

#include "SabrinSelection.h"
#include "ValmoEnt.h"
#include "ValmoEntAtt.h"
#include "ValmoLayerOpr.h"
#include "ValmoLockDoc.h"
#include "ValmoXData.h"

namespace {

// Greys and restores the drawing, hides and shows dimensions, and runs the layer commands. The
// greying and hiding commands select through the whole drawing, turn the selection into object ids
// and pass each id to a helper that opens the entity for read, checks it and upgrades to write
// only when there is something to change. The old state travels from one command to its
// counterpart solely as extended data on the entity, so that data also marks which entities were
// treated. The layer commands get their layer names from typed answers or picked entities and hand
// the changes to CValmoLayerOpr.
const char kAlreadyGrey[] = "图纸已经变灰!\n";
const char kHideLayerFailed[] = "创建隐藏图纸图层失败!";
const char kSourcePrompt[] = "请输入实体来源图层：";
const char kTargetPrompt[] = "请输入实体移动到的目的图层：";
const char kInputError[] = "输入错误！";
const char kMoveDone[] = "\n命令执行成功!";
const char kMoveFailed[] = "\n命令没执行成功!";
const char kPickLayersPrompt[] = "\n请选择打开层上的图元 <退出>";
const char kPickDeletePrompt[] = "\n请选择要删除的层上的图元(层及其上所有图元都将删除) <退出>";
const char kLayerKept[] = "\n图层 %s 仍在使用, 未删除。";

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// The host allocates the list that xData returns, so it is released here even though only its
// presence matters.
bool hasApp(const AcDbObject* pObj, const char* app) {
  resbuf* data = pObj->xData(app);
  const bool found = data != NULL;
  acutRelRb(data);
  return found;
}

// Removes the application's data from an object open for write.
void dropApp(AcDbObject* pObj, const char* app) {
  // A list with the application name and nothing after it makes setXData delete that application's
  // data; data of other applications stays on the entity.
  resbuf* only = acutBuildList(AcDb::kDxfRegAppName, app, 0);
  pObj->setXData(only);
  acutRelRb(only);
}

// The first item after the application name, as the caller asks for it; false when there is none of that code.
bool firstItem(const AcDbObject* pObj, const char* app, int code, resbuf& out) {
  resbuf* data = pObj->xData(app);
  const resbuf* item = data != NULL ? data->rbnext : NULL;
  const bool found = item != NULL && item->restype == code;
  // Only the number is copied out, because the list is freed on the next line and a string pointer
  // taken from it would dangle.
  if (found && code == AcDb::kDxfXdInteger16) out.resval.rint = item->resval.rint;
  acutRelRb(data);
  return found;
}

std::string layerName(const AcDbEntity* pEnt) {
  char* name = pEnt->layer();
  const std::string text = name != NULL ? name : "";
  acutDelString(name);
  return text;
}

CString oldLayerOf(const AcDbObject* pObj) {
  resbuf* data = pObj->xData(VALMO_APP_OLDLAYER);
  const resbuf* item = data != NULL ? data->rbnext : NULL;
  // An empty name stands for no usable record, which showDimension takes as a reason to leave the
  // entity alone. The text is copied before the list is released.
  const CString name = item != NULL && item->restype == AcDb::kDxfXdAsciiString ? item->resval.rstring : "";
  acutRelRb(data);
  return name;
}

// 1 when the entity was greyed, 0 when it was left (not writable), -1 when it was grey already.
int greyEntity(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return 0;
  // An existing record must not be overwritten: a red entity (1) greyed once holds 1, and a second
  // greying would record 253, losing the red for good.
  if (hasApp(pEnt, VALMO_APP_OLDCOR)) return -1;
  if (pEnt->upgradeOpen() != Acad::eOk) return 0;
  resbuf* old = acutBuildList(AcDb::kDxfXdInteger16, int(pEnt->colorIndex()), 0);
  if (!CValmoXData::SetXdata(pEnt.object(), (char*)VALMO_APP_OLDCOR, old, 1)) return 0;
  return pEnt->setColorIndex(VALMO_GREY_COLOR, true) == Acad::eOk ? 1 : 0;
}

void restoreEntity(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  resbuf old;
  // Without a recorded colour there is nothing to give back, so entities drawn since the greying
  // keep the colour they have.
  if (pEnt.openStatus() != Acad::eOk || !firstItem(pEnt, VALMO_APP_OLDCOR, AcDb::kDxfXdInteger16, old)) return;
  if (pEnt->upgradeOpen() != Acad::eOk) return;
  // If the colour cannot be set the record stays, and a later restoreMapCol can try again.
  if (pEnt->setColorIndex(Adesk::UInt16(old.resval.rint), true) == Acad::eOk) dropApp(pEnt.object(), VALMO_APP_OLDCOR);
}

// Layer names do not depend on case in the host, so "HIDEENT" counts as the same layer.
bool isHideLayer(const std::string& name) { return CString(name.c_str()).CompareNoCase(VALMO_LAYER_HIDEENT) == 0; }

void hideDimension(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk || !pEnt->isKindOf(AcDbDimension::desc())) return;
  const std::string layer = layerName(pEnt);
  // A dimension already on the hiding layer is skipped: recording it now would store "hideEnt" as
  // its old layer, and showDimension would put it back where it already is.
  if (isHideLayer(layer) || pEnt->upgradeOpen() != Acad::eOk) return;
  resbuf* old = acutBuildList(AcDb::kDxfXdAsciiString, layer.c_str(), 0);
  if (!CValmoXData::SetXdata(pEnt.object(), (char*)VALMO_APP_OLDLAYER, old, 1)) return;
  // When the move fails the fresh record is taken back, so a dimension that never moved does not
  // claim an old layer.
  if (pEnt->setLayer(VALMO_LAYER_HIDEENT, true) != Acad::eOk) dropApp(pEnt.object(), VALMO_APP_OLDLAYER);
}

void showDimension(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk || !pEnt->isKindOf(AcDbDimension::desc())) return;
  const CString old = oldLayerOf(pEnt);
  // A dimension with no recorded layer, such as one drawn directly on "hideEnt", stays there.
  if (old.IsEmpty() || pEnt->upgradeOpen() != Acad::eOk) return;
  if (pEnt->setLayer(old, true) == Acad::eOk) dropApp(pEnt.object(), VALMO_APP_OLDLAYER);
}

// Thaws and unlocks "hideEnt" so that its dimensions can be written.
void openHideLayer(AcDbDatabase* pDb) {
  if (!CValmoLayerOpr::checkLayerFrozLock(VALMO_LAYER_HIDEENT, pDb)) return;
  CValmoLayerOpr::SetLayerFrozen(VALMO_LAYER_HIDEENT, false, pDb);
  CValmoLayerOpr::SetLayerLock(VALMO_LAYER_HIDEENT, false, pDb);
}

// RTNORM with the text, RTCAN and RTERROR as the host answered; any other answer leaves the text empty.
int askLayerName(const char* prompt, CString& name) {
  // The 0 lets a space end the answer just as Enter does.
  char answer[256] = "";
  const int rc = acedGetString(0, prompt, answer);
  if (rc == RTERROR) acutPrintf(kInputError);
  if (rc == RTNORM) name = answer;
  return rc;
}

// The layers of the picked entities, each once, in the order first picked.
void pickedLayers(const AcArray<AcDbObjectId>& ids, CStringArray& layers) {
  std::set<std::string> seen;
  for (int i = 0; i < ids.length(); ++i) {
    CValmoEntAtt att;
    if (!CValmoEnt::GetEntAttribute(ids[i], att)) continue;
    CString key = att.m_strLayer;
    key.MakeUpper();
    // The upper-case key only serves the comparison: picks on "Wall" and then "WALL" add one
    // entry, spelled "Wall".
    if (seen.insert((LPCSTR)key).second) layers.Add(att.m_strLayer);
  }
}

// Whether nothing refers to the layer any more: entities in blocks or on a locked layer, and the layers "0" and
// current, keep it.
bool layerUnused(AcDbDatabase* pDb, const CString& name) {
  AcDbLayerTablePointer pTable(pDb, AcDb::kForRead);
  AcDbObjectId id;
  if (pTable.openStatus() != Acad::eOk || pTable->getAt(name, id) != Acad::eOk) return false;
  pTable.close();
  AcDbObjectIdArray ids;
  ids.append(id);
  // purge erases nothing itself; it takes out of the array the ids that are still referenced. An
  // id left in the array is therefore free to be deleted.
  return pDb->purge(ids) == Acad::eOk && ids.contains(id);
}

void deleteLayerWithEntities(AcDbDatabase* pDb, const CString& name) {
  CValmoLayerOpr::DeleteLayerEntity(name);
  // The layer's entities are dealt with first, since any left on it would fail the layerUnused
  // test. DeleteLayer runs only after that test passes, and either failure prints the same
  // message.
  if (!layerUnused(pDb, name) || CValmoLayerOpr::DeleteLayer(name) != Acad::eOk) acutPrintf(kLayerKept, (LPCSTR)name);
}

}  // namespace

// A partly grey drawing is completed: with 3 of 10 entities already recorded, the other 7 are
// tried and the message appears once, after the loop.
void setMapCol() {
  CValmoLockDoc lock;
  CSabrinSelection all;
  if (!all.select("X", NULL)) return;
  const AcArray<AcDbObjectId> ids = all.ids();
  bool bMetGrey = false;
  for (int i = 0; i < ids.length(); ++i)
    if (greyEntity(ids[i]) < 0) bMetGrey = true;
  if (bMetGrey) acutPrintf(kAlreadyGrey);
}

void restoreMapCol() {
  CValmoLockDoc lock;
  CSabrinSelection all;
  if (!all.select("X", NULL)) return;
  const AcArray<AcDbObjectId> ids = all.ids();
  for (int i = 0; i < ids.length(); ++i) restoreEntity(ids[i]);
}

void hideDim() {
  CValmoLockDoc lock;
  AcDbDatabase* pDb = workingDb();
  CSabrinSelection all;
  if (!all.select("X", NULL)) return;
  // An empty selection has returned by now, so the layer is not created for a drawing without
  // entities.
  if (!CValmoLayerOpr::CheckLayerExist(VALMO_LAYER_HIDEENT, pDb) &&
      !CValmoLayerOpr::CreateLayer(VALMO_LAYER_HIDEENT, VALMO_GREY_COLOR, pDb)) {
    acedAlert(kHideLayerFailed);
    return;
  }
  // An earlier hideDim leaves this layer frozen and locked, so it is opened before more dimensions
  // join those already on it.
  openHideLayer(pDb);
  const AcArray<AcDbObjectId> ids = all.ids();
  for (int i = 0; i < ids.length(); ++i) hideDimension(ids[i]);
  all.free();
  // The layer is closed after the loop even if no dimension moved, so repeating the command ends
  // in the same layer state.
  CValmoLayerOpr::SetLayerFrozen(VALMO_LAYER_HIDEENT, true, pDb);
  CValmoLayerOpr::SetLayerLock(VALMO_LAYER_HIDEENT, true, pDb);
  CValmoLayerOpr::SetLayerVisible(VALMO_LAYER_HIDEENT, false, pDb);
}

void showDim() {
  CValmoLockDoc lock;
  AcDbDatabase* pDb = workingDb();
  if (!CValmoLayerOpr::CheckLayerExist(VALMO_LAYER_HIDEENT, pDb)) return;
  openHideLayer(pDb);
  // Only entities on the hiding layer are looked at; a dimension the user has since moved
  // elsewhere is not selected and stays where it was put.
  resbuf* filter = acutBuildList(AcDb::kDxfLayerName, VALMO_LAYER_HIDEENT, 0);
  CSabrinSelection onLayer;
  const int selected = onLayer.select("X", filter);
  acutRelRb(filter);
  if (!selected) return;
  const AcArray<AcDbObjectId> ids = onLayer.ids();
  for (int i = 0; i < ids.length(); ++i) showDimension(ids[i]);
  onLayer.free();
  openHideLayer(pDb);
}

void hbtc() {
  CString from, to;
  int rc = askLayerName(kSourcePrompt, from);
  if (rc == RTCAN || rc == RTERROR) return;
  rc = askLayerName(kTargetPrompt, to);
  if (rc == RTCAN || rc == RTERROR) return;
  // The move waits for both answers, so cancelling at either prompt leaves the drawing unchanged.
  const int moved = CValmoLayerOpr::MoveAllEntsFromLayerToLayer(from, to, workingDb());
  acutPrintf(moved ? kMoveDone : kMoveFailed);
}

void kqbc() { CValmoLayerOpr::SetAllLayersVisible(true, workingDb()); }

void zkxc() {
  acutPrintf(kPickLayersPrompt);
  CSabrinSelection picked;
  if (!picked.select(NULL, NULL)) return;
  const AcArray<AcDbObjectId> ids = picked.ids();
  for (int i = 0; i < ids.length(); ++i) {
    CValmoEntAtt att;
    if (CValmoEnt::GetEntAttribute(ids[i], att)) CValmoLayerOpr::SetLayerVisible(att.m_strLayer, true, workingDb());
  }
}

void scxc() {
  acutPrintf(kPickDeletePrompt);
  CSabrinSelection picked;
  if (!picked.select(NULL, NULL)) return;
  CStringArray layers;
  // The layer names are gathered and the selection is freed before any deletion, because the
  // picked entities belong to the very layers being deleted.
  pickedLayers(picked.ids(), layers);
  picked.free();
  for (int i = 0; i < layers.GetSize(); ++i) deleteLayerWithEntities(workingDb(), layers[i]);
}

void xd() {
  CSabrinSelection picked;
  if (!picked.select(NULL, NULL)) return;
  const AcArray<AcDbObjectId> ids = picked.ids();
  picked.free();
  if (ids.isEmpty()) return;
  // Only the first entity picked is printed, however many were selected.
  AcDbObjectPointer<AcDbEntity> pEnt(ids[0], AcDb::kForRead);
  if (pEnt.openStatus() == Acad::eOk) CValmoXData::outPutAllXdata(pEnt.object());
}
