// CValmoPropVal: one property value and the label that shows it, drawn as a free text in model space or as an
// attribute of the device block.
#include "ValmoPropVal.h"

#include <memory>

#include <dbents.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include "NumberText.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"
#include "ValmoTxtStyle.h"

// Turns one property value into something visible in the drawing and keeps the link to what it
// drew. drawPropValText picks between a free text in model space and an attribute on a block
// reference. Both paths read the style through label(), which falls back to a shared default, and
// write through ownLabel(), which gives the value a label of its own first. The stored handle
// carries the state between draws: it lets a later draw find and replace the earlier text, and for
// an attribute it must name the block reference beforehand.
const char* const CValmoPropVal::kDefTextLayer = "TWText";
const char* const CValmoPropVal::kAttribTextStyle = "中文";
const char* const CValmoPropVal::kNewStyleFont = "宋体";

namespace {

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
  // On failure pNew still belongs to the caller, which deletes it.
  if (pOld.openStatus() != Acad::eOk || pOld->handOverTo(pNew) != Acad::eOk) return false;
  pNew->close();
  return true;
}

}  // namespace

CValmoPropVal::CValmoPropVal() : m_bIsShow(0), m_bIsAttribProp(0), m_bIsSingleText(1) {}

// The base starts with a count of zero, so the copy needs a holder of its own; the members then
// come from the assignment.
CValmoPropVal::CValmoPropVal(const CValmoPropVal& other) : CValmoRefCounted() { *this = other; }

CValmoPropVal& CValmoPropVal::operator=(const CValmoPropVal& other) {
  m_strValue = other.m_strValue;
  m_bNumber = other.m_bNumber;
  m_dNumber = other.m_dNumber;
  m_bIsShow = other.m_bIsShow;
  m_bIsAttribProp = other.m_bIsAttribProp;
  m_bIsSingleText = other.m_bIsSingleText;
  // The label is copied deeply, text handle included, so a copy of a drawn value names the same
  // text and drawing it replaces that text.
  if (this != &other) m_pLabel.reset(other.m_pLabel ? new CLabel(*other.m_pLabel) : nullptr);
  return *this;
}

CValmoPropVal::~CValmoPropVal() {}

double CValmoPropVal::getNumber() const { return m_bNumber ? m_dNumber : NumberOf(m_strValue); }

const CValmoPropVal::CLabel& CValmoPropVal::defaultLabel() {
  static const CLabel kDefault;
  return kDefault;
}

void CValmoPropVal::setTextProp(AcGePoint3d ptPos, int iHorMode, int iVerMode, double dHeight, double dWidFactor,
                                double dRotation, double dReal4, unsigned short uColor, CString strLayer,
                                AcDbObjectId idTextStyle, int iAttachment) {
  // The text handle and attribute tag are not touched, so a restyled value still finds what it
  // drew before.
  CLabel& s = ownLabel();
  s.ptPos = ptPos;
  s.iHorMode = iHorMode;
  s.iVerMode = iVerMode;
  s.dHeight = dHeight;
  s.dWidFactor = dWidFactor;
  s.dRotation = dRotation;
  s.dReal4 = dReal4;
  s.uColor = uColor;
  s.strLayer = strLayer;
  s.idTextStyle = idTextStyle;
  s.iAttachment = iAttachment;
}

void CValmoPropVal::setTextProp(const struFontMod& fontMod) {
  AcDbObjectId idStyle;
  if (!CValmoTxtStyle::getTextStyle(fontMod.strStyle, idStyle))
    idStyle = CValmoTxtStyle::CreateTextStyle(fontMod.strStyle, kNewStyleFont, "");
  setTextProp(fontMod.pt, fontMod.iHorMode, fontMod.iVerMode, fontMod.dHeight, fontMod.dWidFactor, fontMod.dRotation,
              fontMod.dReal4, (unsigned short)fontMod.iColor, fontMod.strLayer, idStyle, fontMod.iAttachment);
  // This overload also drops a cached number, so getNumber reads the new text.
  setPropVal(fontMod.strValue);
}

AcDbObjectId CValmoPropVal::drawPropValText() {
  // A hidden value leaves the drawing alone: a text drawn earlier stays where it is.
  if (!m_bIsShow) return AcDbObjectId::kNull;
  return m_bIsAttribProp ? drawAttribText() : drawFreeText();
}

// The entity is not yet in the database and the caller owns it. Horizontal and vertical modes,
// width factor and dReal4 reach only a single-line text; a multi-line one takes the attachment
// instead.
AcDbEntity* CValmoPropVal::makeLabelText() const {
  const CLabel& s = label();
  if (m_bIsSingleText)
    return CValmoEnt::CreateTextNoAdd(s.ptPos, m_strValue, s.iHorMode, s.iVerMode, s.dHeight, s.dWidFactor, s.dRotation,
                                      s.dReal4, s.uColor, s.strLayer, s.idTextStyle);
  return CValmoEnt::CreateMTextNoAdd(s.ptPos, m_strValue, s.iAttachment, s.dHeight, s.dRotation, s.uColor, s.strLayer,
                                     s.idTextStyle);
}

AcDbObjectId CValmoPropVal::drawFreeText() {
  AcDbObjectId id = LabelTextId(label().strTextHandle);
  if (!id.isNull()) {
    // Built from the current flags, so a single-line text can become a multi-line one under the
    // same id.
    AcDbEntity* pNew = makeLabelText();
    if (ReplaceText(id, pNew)) return id;
    // The hand-over failed, so the unused entity is freed and a new text is created below.
    delete pNew;
  }
  const CLabel& s = label();
  id = m_bIsSingleText ? CValmoEnt::CreateText(s.ptPos, m_strValue, s.iHorMode, s.iVerMode, s.dHeight, s.dWidFactor,
                                               s.dRotation, s.dReal4, s.uColor, s.strLayer, s.idTextStyle)
                       : CValmoEnt::CreateMText(s.ptPos, m_strValue, s.iAttachment, s.dHeight, s.dRotation, s.uColor,
                                                s.strLayer, s.idTextStyle);
  // Remembering the handle is what makes the next draw replace this text; when creation fails, the
  // old handle stays.
  if (!id.isNull()) CValmoPub::ObjectIdToHandleStr(id, ownLabel().strTextHandle);
  return id;
}

void CValmoPropVal::setLabelAttribute(AcDbAttribute* pAtt) const {
  const CLabel& s = label();
  pAtt->setTextString(m_strValue);
  pAtt->setHeight(s.dHeight);
  pAtt->setRotation(s.dRotation);
  pAtt->setWidthFactor(s.dWidFactor);
  pAtt->setHorizontalMode((AcDb::TextHorzMode)s.iHorMode);
  pAtt->setVerticalMode((AcDb::TextVertMode)s.iVerMode);
  // AutoCAD places left-baseline text by its position and other justifications by the alignment
  // point, so both are set.
  pAtt->setPosition(s.ptPos);
  pAtt->setAlignmentPoint(s.ptPos);
  AcDbObjectId idStyle = s.idTextStyle;
  // If this style is missing too, the attribute keeps the one it has.
  if (idStyle.isNull()) CValmoTxtStyle::getTextStyle(kAttribTextStyle, idStyle);
  if (!idStyle.isNull()) pAtt->setTextStyle(idStyle);
  pAtt->setColorIndex(s.uColor);
  pAtt->setLayer(s.strLayer);
}

// The reference's attribute of the tag takes the value; a reference without one gets it. No definition is added
// to the block, which every reference of the kind shares.
AcDbObjectId CValmoPropVal::drawAttribText() {
  AcDbObjectId idRef;
  // Here the handle names the block reference, not a text; an empty result or an object of another
  // class ends the draw with null.
  if (!CValmoPub::HandleStrToObjectId(label().strTextHandle, idRef) || idRef.isNull()) return AcDbObjectId::kNull;
  AcDbObjectPointer<AcDbBlockReference> pRef(idRef, AcDb::kForWrite);
  if (pRef.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
  // With no tag set, a value "10A" is stored under the tag "10A"; after a change to "16A" that
  // attribute no longer matches and another is appended.
  const CString strTag = label().strAttribTag.IsEmpty() ? m_strValue : label().strAttribTag;
  bool bFound = false;
  std::unique_ptr<AcDbObjectIterator> pIter(pRef->attributeIterator());
  // The search stops at the first match, so a second attribute with the same tag keeps its old
  // text.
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
    // Once appended, the attribute belongs to the database and is closed rather than deleted; only
    // a refused one is freed here.
    if (pRef->appendAttribute(pAtt) != Acad::eOk) {
      delete pAtt;
      return AcDbObjectId::kNull;
    }
    pAtt->close();
  }
  pRef.close();
  CValmoPub::ObjectIdToHandleStr(idRef, ownLabel().strTextHandle);
  // The id returned is the block reference's, not the attribute's.
  return idRef;
}

// Gives 0 for an attribute label as well, since its handle names a block reference, which
// LabelTextId rejects.
int CValmoPropVal::adjustTextPos() {
  AcDbObjectId id = LabelTextId(label().strTextHandle);
  if (id.isNull()) return 0;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return 0;
  AcDbExtents ext;
  return pEnt->getGeomExtents(ext) == Acad::eOk ? 1 : 0;
}
