// CValmoDevPub, default properties and property labels: the stored form of a label style, the label properties a
// device takes from the styles of its symbol (or, for a wire, of model space), their drawing and their group.
#include <cstring>
#include <memory>

#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>

#include "ValmoBlk.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

const char* const CValmoDevPub::kDevPropGroupPrefix = "DevPropGroup-";
const char* const CValmoDevPub::kScalePosError = "\n比例坐标转换错误！";
const char* const CValmoDevPub::kTextGroupDescription = "Valmo";

namespace {

const char* const kTrue = "T";
const char* const kFalse = "F";

const char* flagText(int bFlag) { return bFlag ? kTrue : kFalse; }

// The sixteen items of a stored label style, in their order.
CValmoRbList labelItems(const CString& strApp, const CString& strName, const struFontMod& mod) {
  CValmoRbList list(acutBuildList(AcDb::kDxfRegAppName, (const char*)strApp, 0));
  list.Append(
      acutBuildList(AcDb::kDxfXdAsciiString, (const char*)strName, AcDb::kDxfXdAsciiString, (const char*)mod.strValue,
                    AcDb::kDxfXdReal, mod.pt.x, AcDb::kDxfXdReal, mod.pt.y, AcDb::kDxfXdAsciiString,
                    flagText(mod.bIsBlkAtt), AcDb::kDxfXdAsciiString, flagText(mod.bIsShow), AcDb::kDxfXdAsciiString,
                    flagText(mod.bIsSingleText), AcDb::kDxfXdReal, mod.dWidFactor, AcDb::kDxfXdReal, mod.dHeight,
                    AcDb::kDxfXdReal, mod.dRotation, AcDb::kDxfXdReal, mod.dWidth, AcDb::kDxfXdInteger16, mod.iColor,
                    AcDb::kDxfXdInteger16, mod.iHorMode, AcDb::kDxfXdInteger16, mod.iVerMode, AcDb::kDxfXdAsciiString,
                    (const char*)mod.strLayer, AcDb::kDxfXdAsciiString, (const char*)mod.strStyle, 0));
  return list;
}

// Reads a label style's items by kind and rank; each value is taken as soon as it is read.
class LabelItemReader {
 public:
  explicit LabelItemReader(CValmoRbList& items) : m_items(items) {}
  // A value that is missing leaves its field as it was.
  bool text(CString& strText) {
    CString strRead;
    if (m_items.GetNodeValue(AcDb::kDxfXdAsciiString, strRead, ++m_nTexts) != RTNORM) return false;
    strText = strRead;
    return true;
  }
  bool flag(int& bFlag) {
    CString strFlag;
    if (!text(strFlag)) return false;
    bFlag = strFlag == kTrue ? 1 : 0;
    return true;
  }
  bool real(double& dReal) {
    double dRead = 0.0;
    if (m_items.GetNodeValue(AcDb::kDxfXdReal, dRead, ++m_nReals) != RTNORM) return false;
    dReal = dRead;
    return true;
  }
  bool integer(int& iValue) {
    int iRead = 0;
    if (m_items.GetNodeValue(AcDb::kDxfXdInteger16, iRead, ++m_nInts) != RTNORM) return false;
    iValue = iRead;
    return true;
  }

 private:
  CValmoRbList& m_items;
  int m_nTexts = 0, m_nReals = 0, m_nInts = 0;
};

// The sixteen items in their stored order; what was read before a missing item stays read.
bool readLabelItems(CValmoRbList& items, CString& strName, struFontMod& mod) {
  LabelItemReader r(items);
  return r.text(strName) && r.text(mod.strValue) && r.real(mod.pt.x) && r.real(mod.pt.y) && r.flag(mod.bIsBlkAtt) &&
         r.flag(mod.bIsShow) && r.flag(mod.bIsSingleText) && r.real(mod.dWidFactor) && r.real(mod.dHeight) &&
         r.real(mod.dRotation) && r.real(mod.dWidth) && r.integer(mod.iColor) && r.integer(mod.iHorMode) &&
         r.integer(mod.iVerMode) && r.text(mod.strLayer) && r.text(mod.strStyle);
}

// The record whose label styles the object takes: its block's for a device block, model space's otherwise.
bool styleRecord(AcDbObjectId id, AcDbObjectId& idRecord, bool& bWire) {
  {
    AcDbEntityPointer pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return false;
    const AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt.object());
    bWire = pRef == NULL;
    if (pRef != NULL) {
      idRecord = pRef->blockTableRecord();
      return true;
    }
  }
  return CValmoBlk::GetBlockId(ACDB_MODEL_SPACE, idRecord, acdbHostApplicationServices()->workingDatabase()) != 0;
}

// A wire's labels keep their places relative to the wire.
void placeOnWire(AcDbObjectId idWire, struFontMod& mod) {
  if (CValmoLinePub::getPorpScalePos(idWire, mod.pt)) return;
  acutPrintf("%s", CValmoDevPub::kScalePosError);
  mod.pt.set(0, 0, 0);
}

// The style's value becomes the property's one value.
void setLabelProp(CValmoPropDef& props, const CString& strName, const struFontMod& mod) {
  CValmoPropValPtr pVal(new CValmoPropVal);
  pVal->setTextProp(mod);
  CValmoPropValArray aryVals;
  aryVals.Add(pVal);
  props.setProp(strName, aryVals, 0);
}

// The text of a group label: each listed style's value between its prefix and suffix, one after the other.
CString groupText(AcDbObjectId idObject, AcDbObjectId idRecord, const CString& strApp) {
  CString strText;
  CValmoRbList items(CValmoXData::GetXDataRb(idObject, strApp));
  CString strStyle;
  for (int n = 1; items.GetNodeValue(AcDb::kDxfXdAsciiString, strStyle, n) == RTNORM; ++n) {
    struFontMod mod;
    CString strName = strStyle;
    if (CValmoDevPub::getDevPropModFromXData(idRecord, strName, mod))
      strText += mod.strPrefix + mod.strValue + mod.strSuffix;
  }
  return strText;
}

bool carries(AcDbObjectId id, const CString& strApp) {
  CStringArray names;
  CValmoXData::GetXDataAppName(id, names);
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i].CompareNoCase(strApp) == 0) return true;
  }
  return false;
}

}  // namespace

int CValmoDevPub::setDevPropModXData(AcDbObjectId id, CString strName, struFontMod fontMod) {
  const CString strApp = CString(CValmoPropDef::kDevPropPrefix) + strName;
  if (CValmoXData::RegApp(strApp, acdbHostApplicationServices()->workingDatabase()) != Acad::eOk) return 0;
  const CValmoRbList items = labelItems(strApp, strName, fontMod);
  if (items.IsEmpty()) return 0;
  return CValmoXData::AddXData(id, &items) == Acad::eOk ? 1 : 0;
}

int CValmoDevPub::getDevPropModFromXData(AcDbObjectId id, CString& strName, struFontMod& fontMod) {
  CValmoRbList items(CValmoXData::GetXDataRb(id, strName));
  if (items.IsEmpty()) return 0;
  return readLabelItems(items, strName, fontMod) ? 1 : 0;
}

int CValmoDevPub::addDefProp(AcDbObjectId id) {
  AcDbObjectId idRecord;
  bool bWire = false;
  if (!styleRecord(id, idRecord, bWire)) return 0;
  CStringArray names;
  CValmoXData::GetXDataAppName(idRecord, names);
  bool bFound = false;
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i].Find(CValmoPropDef::kDevPropPrefix) < 0) continue;
    bFound = true;
    CString strName = names[i];
    struFontMod mod;
    if (!getDevPropModFromXData(idRecord, strName, mod)) continue;
    if (bWire) placeOnWire(id, mod);
    setLabelProp(m_propDef, strName, mod);
  }
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i].Find(kDevPropGroupPrefix) < 0) continue;
    bFound = true;
    struFontMod mod;
    // An object that carries the group lists the styles whose values make the group's text.
    if (carries(id, names[i])) mod.strValue = groupText(id, idRecord, names[i]);
    if (bWire) placeOnWire(id, mod);
    setLabelProp(m_propDef, names[i], mod);
  }
  return bFound ? 1 : 0;
}

int CValmoDevPub::showDefProp(AcDbObjectId /*id*/) {
  std::unique_ptr<CStringArray> names = m_propDef.getAllName();
  for (int i = 0; i < names->GetSize(); ++i) {
    // A name without those bytes anywhere cannot hold the prefix; the rest are searched as texts of their code page.
    const CString& strName = names->GetAt(i);
    if (std::strstr(strName, CValmoPropDef::kDevPropPrefix) == NULL || strName.Find(CValmoPropDef::kDevPropPrefix) < 0)
      continue;
    CValmoPropValArray aryVals;
    if (m_propDef.getProp(strName, aryVals) && aryVals.GetSize() > 0) aryVals[aryVals.GetSize() - 1]->drawPropValText();
  }
  return 1;
}

int CValmoDevPub::drawDevPropText(CString strName, int bSingleText) {
  return m_propDef.drawPropValText(strName, bSingleText);
}

int CValmoDevPub::makeDevTextGroup() {
  AcArray<AcDbObjectId> aryIds;
  if (!m_propDef.getAllPropValTextId(aryIds)) return 0;
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  getAllPort(aryNames, aryPorts);
  for (int i = 0; i < aryPorts.GetSize(); ++i) {
    bool bSeen = false;
    for (int j = 0; j < i && !bSeen; ++j) bSeen = aryPorts[j].get() == aryPorts[i].get();
    if (!bSeen && !aryPorts[i]->m_propDef.getAllPropValTextId(aryIds)) return 0;
  }
  CString strHandle;
  if (m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle)) {
    AcDbObjectId idGroup;
    CValmoPub::makeGroup(aryIds, strHandle, idGroup, kTextGroupDescription);
  }
  return 1;
}
