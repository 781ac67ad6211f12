// The attribute editing dialog's OK: each shown label's record written under its own property with the value the
// device holds, the labels drawn anew in the device's label group (the old ones erased first, so confirming again
// draws nothing twice), stored labels removed here hidden, and the groups of properties stored.
#include <aced.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbents.h>
#include <dbgroup.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include <dbsymtb.h>

#include "DlgPropEdit.h"
#include "ValmoBlk.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoPropVal.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

bool isLabelText(AcDbEntity* pEnt) {
  return (AcDbText::cast(pEnt) != NULL && AcDbAttribute::cast(pEnt) == NULL) || AcDbMText::cast(pEnt) != NULL;
}

// Erases the texts of the device's label group, then the group; whatever else it holds is left in the drawing.
void eraseLabelGroup(const CString& strName) {
  AcDbDictionary* pGroups = NULL;
  if (acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(pGroups, AcDb::kForRead) != Acad::eOk)
    return;
  AcDbObjectId idGroup;
  const bool bFound = pGroups->getAt(strName, idGroup) == Acad::eOk;
  pGroups->close();
  if (!bFound) return;
  AcDbObjectPointer<AcDbGroup> pGroup(idGroup, AcDb::kForWrite);
  if (pGroup.openStatus() != Acad::eOk) return;
  AcDbObjectIdArray ids;
  pGroup->allEntityIds(ids);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntityPointer pEnt(ids[i], AcDb::kForWrite);
    if (pEnt.openStatus() == Acad::eOk && isLabelText(pEnt.object())) pEnt->erase();
  }
  pGroup->erase();
}

// Where labels of the same kind of device take their styles: a block's definition; for a device with a name of
// its kind (a wire), model space. Null for anything else.
AcDbObjectId kindRecord(AcDbObjectId devId) {
  {
    AcDbEntityPointer pEnt(devId, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
    if (AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt.object())) return pRef->blockTableRecord();
  }
  CString strKind;
  if (!CValmoXData::GetXdataByPos(devId, CString(CValmoDevKeys::kValmo), strKind, 2) || strKind.IsEmpty())
    return AcDbObjectId::kNull;
  AcDbObjectId idSpace;
  CValmoBlk::GetBlockId(ACDB_MODEL_SPACE, idSpace, acdbHostApplicationServices()->workingDatabase());
  return idSpace;
}

// The value the device holds for the property, "" when it holds none.
CString heldValue(AcDbObjectId devId, const CString& strProp) {
  CString strApp = CString(CValmoPropDef::kDevPropPrefix) + strProp;
  struFontMod stored;
  if (CValmoDevPub::getDevPropModFromXData(devId, strApp, stored)) return stored.strValue;
  return CValmoXData::GetXData(devId, strApp);  // a value placed alone, as the serial number is
}

void removeAttribute(AcDbObjectId idRef, const CString& strTag) {
  AcDbObjectPointer<AcDbBlockReference> pRef(idRef, AcDb::kForRead);
  if (pRef.openStatus() != Acad::eOk) return;
  AcDbObjectIterator* pIter = pRef->attributeIterator();
  for (; pIter != NULL && !pIter->done(); pIter->step()) {
    AcDbObjectPointer<AcDbAttribute> pAtt(pIter->objectId(), AcDb::kForWrite);
    if (pAtt.openStatus() == Acad::eOk && strTag == pAtt->tagConst()) pAtt->erase();
  }
  delete pIter;
}

bool listed(const CStringArray& names, const CString& strName) {
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i] == strName) return true;
  }
  return false;
}

}  // namespace

void CDlgPropEdit::OnOK() {
  if (!writeLabels()) return;  // reported; the dialog stays for another try
  if (m_groupMembers.GetSize() > 0 && !finishGroup()) return;
  if (m_groupNames.GetSize() != m_groupLists.length()) {
    acedAlert(VALMO_PROPEDIT_GROUP_ERROR);
    return;
  }
  writeGroups();
  EndDialog(IDOK);
}

bool CDlgPropEdit::writeLabels() {
  const CString strHandle = handleOf(m_devId);
  eraseLabelGroup(strHandle);
  hideRemovedLabels();
  AcArray<AcDbObjectId> drawn;
  bool bAll = true;
  for (int i = 0; i < m_texts.length(); ++i) bAll = writeLabel(m_textProps[i], *m_textMods[i], drawn) && bAll;
  for (int i = 0; i < m_mtexts.length(); ++i) bAll = writeLabel(m_mtextProps[i], *m_mtextMods[i], drawn) && bAll;
  AcDbObjectId idGroup;
  if (drawn.length() > 0) CValmoPub::makeGroup(drawn, strHandle, idGroup, CValmoDevPub::kTextGroupDescription);
  return bAll;
}

bool CDlgPropEdit::writeLabel(const CString& strProp, struFontMod mod, AcArray<AcDbObjectId>& drawn) {
  mod.strValue = heldValue(m_devId, strProp);
  if (!CValmoDevPub::setDevPropModXData(m_devId, strProp, mod)) {
    CString strMessage;
    strMessage.Format(VALMO_PROPEDIT_WRITE_ERROR, (LPCSTR)strProp);
    acedAlert(strMessage);
    return false;
  }
  if (m_chkSameKind.GetCheck() == BST_CHECKED) {
    const AcDbObjectId idKind = kindRecord(m_devId);
    if (!idKind.isNull()) CValmoDevPub::setDevPropModXData(idKind, strProp, mod);
  }
  struFontMod shown = mod;
  shown.strValue = mod.strPrefix + mod.strValue + mod.strSuffix;
  if (!mod.bIsShow || shown.strValue.IsEmpty()) return true;
  if (isWire() && !CValmoLinePub::getPorpScalePos(m_devId, shown.pt)) return true;
  CValmoPropValPtr pVal(new CValmoPropVal);
  pVal->setTextProp(shown);
  pVal->setIsShow(1);
  pVal->setIsAttribProp(mod.bIsBlkAtt);
  pVal->setIsSingleText(mod.bIsSingleText);
  pVal->setTextHandle(handleOf(m_devId));
  pVal->setAttribTag(strProp);
  const AcDbObjectId id = pVal->drawPropValText();
  if (!id.isNull() && !mod.bIsBlkAtt) drawn.append(id);
  return true;
}

// A stored label that is no longer shown keeps its record and value, marked as not shown.
void CDlgPropEdit::hideRemovedLabels() {
  CStringArray apps;
  CValmoXData::GetXDataAppName(m_devId, apps);
  for (int i = 0; i < apps.GetSize(); ++i) {
    if (apps[i].Find(CValmoPropDef::kDevPropPrefix) < 0) continue;
    CString strProp = apps[i];
    struFontMod mod;
    if (!CValmoDevPub::getDevPropModFromXData(m_devId, strProp, mod) || !mod.bIsShow) continue;
    if (listed(m_textProps, strProp) || listed(m_mtextProps, strProp)) continue;
    mod.bIsShow = 0;
    if (!CValmoDevPub::setDevPropModXData(m_devId, strProp, mod)) {
      CString strMessage;
      strMessage.Format(VALMO_PROPEDIT_WRITE_ERROR, (LPCSTR)strProp);
      acedAlert(strMessage);
    }
    if (mod.bIsBlkAtt) removeAttribute(m_devId, strProp);
  }
}

void CDlgPropEdit::writeGroups() {
  for (int i = 0; i < m_groupNames.GetSize(); ++i) CValmoXData::AddXData(m_devId, m_groupNames[i], m_groupLists[i]);
}
