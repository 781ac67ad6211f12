// CValmoPropVal: one property value and the label that shows it, drawn as a free text in model space or as an
// attribute of the device block.
#include "ValmoPropVal.h"

#include <memory>

#include <dbents.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include "ValmoEnt.h"
#include "ValmoPub.h"
#include "ValmoTxtStyle.h"

const char* const CValmoPropVal::kDefTextLayer = "TWText";
const char* const CValmoPropVal::kAttribTextStyle = "中文";
const char* const CValmoPropVal::kNewStyleFont = "宋体";

namespace {

const Adesk::UInt16 kColorByLayer = 256;

// The id of the label text the handle names, or null when it names no single-line or multi-line text.
AcDbObjectId LabelTextId(const CString& strHandle) {
  AcDbObjectId id;
  if (strHandle.IsEmpty() || !CValmoPub::HandleStrToObjectId(strHandle, id)) return AcDbObjectId::kNull;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
  if (!AcDbText::cast(pEnt.object()) && !AcDbMText::cast(pEnt.object())) return AcDbObjectId::kNull;
  // An attribute is a text too, but it belongs to its block reference, not to this label.
  if (AcDbAttribute::cast(pEnt.object())) return AcDbObjectId::kNull;
  return id;
}

// The existing text gives its place (id, handle, groups, extended data) to the new one, which is closed; the old
// one, outside the database then, is deleted with its pointer.
bool ReplaceText(AcDbObjectId id, AcDbEntity* pNew) {
  AcDbObjectPointer<AcDbEntity> pOld(id, AcDb::kForWrite);
  if (pOld.openStatus() != Acad::eOk || pOld->handOverTo(pNew) != Acad::eOk) return false;
  pNew->close();
  return true;
}

}  // namespace

CValmoPropVal::CValmoPropVal()
    : m_bIsShow(0),
      m_bIsAttribProp(0),
      m_ptPos(0.0, 0.0, 0.0),
      m_iHorMode(0),
      m_iVerMode(0),
      m_dHeight(3.0),
      m_dWidFactor(1.0),
      m_dRotation(0.0),
      m_dReal4(0.0),
      m_uColor(kColorByLayer),
      m_bLayerSet(false),
      m_iAttachment(1),
      m_bIsSingleText(1) {}

CValmoPropVal::CValmoPropVal(const CValmoPropVal& other) : CValmoRefCounted() { *this = other; }

CValmoPropVal& CValmoPropVal::operator=(const CValmoPropVal& other) {
  m_strValue = other.m_strValue;
  m_strTextHandle = other.m_strTextHandle;
  m_bIsShow = other.m_bIsShow;
  m_bIsAttribProp = other.m_bIsAttribProp;
  m_ptPos = other.m_ptPos;
  m_iHorMode = other.m_iHorMode;
  m_iVerMode = other.m_iVerMode;
  m_dHeight = other.m_dHeight;
  m_dWidFactor = other.m_dWidFactor;
  m_dRotation = other.m_dRotation;
  m_dReal4 = other.m_dReal4;
  m_uColor = other.m_uColor;
  m_bLayerSet = other.m_bLayerSet;
  m_strLayer = other.m_strLayer;
  m_idTextStyle = other.m_idTextStyle;
  m_iAttachment = other.m_iAttachment;
  m_bIsSingleText = other.m_bIsSingleText;
  m_strAttribTag = other.m_strAttribTag;
  return *this;
}

CValmoPropVal::~CValmoPropVal() {}

void CValmoPropVal::setTextProp(AcGePoint3d ptPos, int iHorMode, int iVerMode, double dHeight, double dWidFactor,
                                double dRotation, double dReal4, unsigned short uColor, CString strLayer,
                                AcDbObjectId idTextStyle, int iAttachment) {
  m_ptPos = ptPos;
  m_iHorMode = iHorMode;
  m_iVerMode = iVerMode;
  m_dHeight = dHeight;
  m_dWidFactor = dWidFactor;
  m_dRotation = dRotation;
  m_dReal4 = dReal4;
  m_uColor = uColor;
  m_bLayerSet = true;
  m_strLayer = strLayer;
  m_idTextStyle = idTextStyle;
  m_iAttachment = iAttachment;
}

void CValmoPropVal::setTextProp(const struFontMod& fontMod) {
  AcDbObjectId idStyle;
  if (!CValmoTxtStyle::getTextStyle(fontMod.strStyle, idStyle))
    idStyle = CValmoTxtStyle::CreateTextStyle(fontMod.strStyle, kNewStyleFont, "");
  setTextProp(fontMod.pt, fontMod.iHorMode, fontMod.iVerMode, fontMod.dHeight, fontMod.dWidFactor, fontMod.dRotation,
              fontMod.dReal4, (unsigned short)fontMod.iColor, fontMod.strLayer, idStyle, fontMod.iAttachment);
  m_strValue = fontMod.strValue;
}

AcDbObjectId CValmoPropVal::drawPropValText() {
  if (!m_bIsShow) return AcDbObjectId::kNull;
  return m_bIsAttribProp ? drawAttribText() : drawFreeText();
}

AcDbEntity* CValmoPropVal::makeLabelText() const {
  if (m_bIsSingleText)
    return CValmoEnt::CreateTextNoAdd(m_ptPos, m_strValue, m_iHorMode, m_iVerMode, m_dHeight, m_dWidFactor, m_dRotation,
                                      m_dReal4, m_uColor, layer(), m_idTextStyle);
  return CValmoEnt::CreateMTextNoAdd(m_ptPos, m_strValue, m_iAttachment, m_dHeight, m_dRotation, m_uColor, layer(),
                                     m_idTextStyle);
}

AcDbObjectId CValmoPropVal::drawFreeText() {
  AcDbObjectId id = LabelTextId(m_strTextHandle);
  if (!id.isNull()) {
    AcDbEntity* pNew = makeLabelText();
    if (ReplaceText(id, pNew)) return id;
    delete pNew;
  }
  id = m_bIsSingleText ? CValmoEnt::CreateText(m_ptPos, m_strValue, m_iHorMode, m_iVerMode, m_dHeight, m_dWidFactor,
                                               m_dRotation, m_dReal4, m_uColor, layer(), m_idTextStyle)
                       : CValmoEnt::CreateMText(m_ptPos, m_strValue, m_iAttachment, m_dHeight, m_dRotation, m_uColor,
                                                layer(), m_idTextStyle);
  if (!id.isNull()) CValmoPub::ObjectIdToHandleStr(id, m_strTextHandle);
  return id;
}

void CValmoPropVal::setLabelAttribute(AcDbAttribute* pAtt) const {
  pAtt->setTextString(m_strValue);
  pAtt->setHeight(m_dHeight);
  pAtt->setRotation(m_dRotation);
  pAtt->setWidthFactor(m_dWidFactor);
  pAtt->setHorizontalMode((AcDb::TextHorzMode)m_iHorMode);
  pAtt->setVerticalMode((AcDb::TextVertMode)m_iVerMode);
  pAtt->setPosition(m_ptPos);
  pAtt->setAlignmentPoint(m_ptPos);
  AcDbObjectId idStyle = m_idTextStyle;
  if (idStyle.isNull()) CValmoTxtStyle::getTextStyle(kAttribTextStyle, idStyle);
  if (!idStyle.isNull()) pAtt->setTextStyle(idStyle);
  pAtt->setColorIndex(m_uColor);
  pAtt->setLayer(layer());
}

// The reference's attribute of the tag takes the value; a reference without one gets it. No definition is added
// to the block, which every reference of the kind shares.
AcDbObjectId CValmoPropVal::drawAttribText() {
  AcDbObjectId idRef;
  if (!CValmoPub::HandleStrToObjectId(m_strTextHandle, idRef) || idRef.isNull()) return AcDbObjectId::kNull;
  AcDbObjectPointer<AcDbBlockReference> pRef(idRef, AcDb::kForWrite);
  if (pRef.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
  const CString strTag = m_strAttribTag.IsEmpty() ? m_strValue : m_strAttribTag;
  bool bFound = false;
  std::unique_ptr<AcDbObjectIterator> pIter(pRef->attributeIterator());
  for (; pIter && !pIter->done() && !bFound; pIter->step()) {
    AcDbObjectPointer<AcDbAttribute> pAtt(pIter->objectId(), AcDb::kForWrite);
    if (pAtt.openStatus() != Acad::eOk || strTag != pAtt->tagConst()) continue;
    setLabelAttribute(pAtt.object());
    bFound = true;
  }
  if (!bFound) {
    AcDbAttribute* pAtt = new AcDbAttribute;
    pAtt->setTag(strTag);
    setLabelAttribute(pAtt);
    if (pRef->appendAttribute(pAtt) != Acad::eOk) {
      delete pAtt;
      return AcDbObjectId::kNull;
    }
    pAtt->close();
  }
  pRef.close();
  CValmoPub::ObjectIdToHandleStr(idRef, m_strTextHandle);
  return idRef;
}

int CValmoPropVal::adjustTextPos() {
  AcDbObjectId id = LabelTextId(m_strTextHandle);
  if (id.isNull()) return 0;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return 0;
  AcDbExtents ext;
  return pEnt->getGeomExtents(ext) == Acad::eOk ? 1 : 0;
}
