// AcDbPoint, and the texts: AcDbText, AcDbAttributeDefinition, AcDbAttribute.
#include <cstring>

#include "dbents.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Implements the point entity and the three kinds of text, with their transforms, extents and DXF
// exchange. A text keeps its position and alignment point in world coordinates, and its rotation
// as an angle from the OCS x axis of its normal. DXF has both points in the OCS, so writing
// converts them, and reading converts to the OCS, takes the items and converts back with the
// normal then in force. Attribute definitions and attributes reuse pfTextOut and pfTextIn and add
// their own fields around them. Text sizes are estimated from the byte count, alike for layout and
// extents.
PF_DEFINE_BUILTIN(AcDbPoint, AcDbEntity, "POINT")
PF_DEFINE_BUILTIN(AcDbText, AcDbEntity, "TEXT")
PF_DEFINE_BUILTIN(AcDbAttributeDefinition, AcDbText, "ATTDEF")
PF_DEFINE_BUILTIN(AcDbAttribute, AcDbText, "ATTRIB")

AcDbPoint::AcDbPoint() = default;
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : mPosition(position) {}
AcDbPoint::~AcDbPoint() = default;

AcRxObject* AcDbPoint::clone() const { return PfDbAccess::notifyCopied(this, new AcDbPoint(*this)); }

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& pt) { PF_SET_FIELD(mPosition, pt); }
Acad::ErrorStatus AcDbPoint::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }
Acad::ErrorStatus AcDbPoint::setEcsRotation(double rotation) { PF_SET_FIELD(mEcsRotation, rotation); }

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mPosition.transformBy(xform);
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  mNormal = image.normal;
  mThickness *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  extents.addPoint(mPosition);
  // A point with thickness reaches along its normal: from the origin with normal z and thickness
  // 5, the box runs from z 0 to z 5.
  if (mThickness != 0.0) extents.addPoint(mPosition + mNormal * mThickness);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbPoint");
  // Unlike the points of a text, this one is written in world coordinates, and dxfInFields takes
  // it back without conversion.
  filer->writePoint3d(AcDb::kDxfXCoord, mPosition);
  // Left out when zero, as is the rotation below; the reader then keeps whatever value its field
  // already had.
  if (mThickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, mThickness);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  if (mEcsRotation != 0.0) filer->writeAngle(AcDb::kDxfAngle, mEcsRotation);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  return pfReadSubclass(filer, "AcDbPoint", [&](const resbuf& item) {
    switch (item.restype) {
      case 10:
        mPosition = pfItemPoint(item);
        break;
      case 39:
        mThickness = item.resval.rreal;
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      case 50:
        mEcsRotation = item.resval.rreal;
        break;
      default:
        break;
    }
  });
}

AcDbText::AcDbText() = default;

// The alignment point starts out equal to the position, which is how adjustAlignment keeps the two
// under default alignment. A null text is stored as an empty one.
AcDbText::AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style, double height, double rotation)
    : mPosition(position),
      mAlignment(position),
      mRotation(rotation),
      mHeight(height),
      mText(text != nullptr ? text : ""),
      mStyle(style) {}

AcDbText::~AcDbText() = default;

AcRxObject* AcDbText::clone() const { return PfDbAccess::notifyCopied(this, new AcDbText(*this)); }

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& pt) { PF_SET_FIELD(mPosition, pt); }
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& pt) { PF_SET_FIELD(mAlignment, pt); }
Acad::ErrorStatus AcDbText::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }
Acad::ErrorStatus AcDbText::setOblique(double angle) { PF_SET_FIELD(mOblique, angle); }
Acad::ErrorStatus AcDbText::setRotation(double angle) { PF_SET_FIELD(mRotation, angle); }
Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) { PF_SET_FIELD(mHorz, mode); }
Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) { PF_SET_FIELD(mVert, mode); }
Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) { PF_SET_FIELD(mStyle, style); }

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDbText::setHeight(double height) {
  // Zero is refused as well, since the estimated size of the text is a multiple of the height;
  // setWidthFactor applies the same rule.
  if (height <= 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mHeight, height);
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
  if (factor <= 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mWidthFactor, factor);
}

Acad::ErrorStatus AcDbText::mirrorInX(bool mirror) {
  // Touches only the bit of value 2, the same one that transformBy toggles for a mirror: 4 becomes
  // 6 when set and 4 again when cleared. mirrorInY does the same with the bit of value 4.
  PF_SET_FIELD(mGeneration, mirror ? (mGeneration | 2) : (mGeneration & ~2));
}
Acad::ErrorStatus AcDbText::mirrorInY(bool mirror) {
  PF_SET_FIELD(mGeneration, mirror ? (mGeneration | 4) : (mGeneration & ~4));
}

char* AcDbText::textString() const { return pfNewHostString(mText.c_str()); }

Acad::ErrorStatus AcDbText::setTextString(const char* text) {
  if (text == nullptr) return Acad::eNullPtr;
  PF_SET_FIELD(mText, text);
}

Acad::ErrorStatus AcDbText::adjustAlignment(const AcDbDatabase*) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Under default alignment the position leads and the alignment point follows it; otherwise the
  // position is worked out from the alignment point. The setters do not do this themselves, so
  // after a change of text, height or mode the stored position is current only once this has run.
  if (isDefaultAlignment())
    mAlignment = mPosition;
  else
    mPosition = pfLaidOutPosition();
  return Acad::eOk;
}

AcGePoint3d AcDbText::pfLaidOutPosition() const {
  // For these modes the stored position is taken as the start of the baseline, and nothing is
  // computed.
  if (isDefaultAlignment() || mHorz == AcDb::kTextAlign || mHorz == AcDb::kTextFit) return mPosition;
  // Ten bytes at height 2.5 and width factor 1 give 20. getGeomExtents uses the same formula; if
  // only one of them changed, a centred or right-aligned box would no longer sit on its alignment
  // point.
  const double width = mHeight * mWidthFactor * double(mText.size()) * 0.8;
  const AcGeVector3d along = pfOcsDirection(mNormal, mRotation);
  const AcGeVector3d up = mNormal.crossProduct(along);
  double shift = 0.0;  // along the baseline
  // With a width of 20 the start moves back by 10 for centred and middle text and by 20 for
  // right-aligned text; other modes start at the alignment point.
  if (mHorz == AcDb::kTextCenter || mHorz == AcDb::kTextMid) shift = -width / 2;
  if (mHorz == AcDb::kTextRight) shift = -width;
  double rise = 0.0;  // of the baseline above the alignment point
  // The estimated text has no descent (its extents start at the baseline): bottom and baseline coincide.
  if (mVert == AcDb::kTextVertMid || (mHorz == AcDb::kTextMid && mVert == AcDb::kTextBase)) rise = -mHeight / 2;
  // Top alignment hangs the text a full height below the point: -2.5 at height 2.5, against -1.25
  // for the middle modes above.
  if (mVert == AcDb::kTextTop) rise = -mHeight;
  return mAlignment + along * shift + up * rise;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The plane image and the baseline both depend on the old normal and rotation, so they are
  // worked out before any field changes.
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  // The text direction follows the image of its baseline direction in the new plane.
  const AcGeVector3d baseline = pfOcsDirection(mNormal, mRotation);
  const AcGeVector3d newBaseline = pfTransformVector(xform, baseline);
  mPosition.transformBy(xform);
  mAlignment.transformBy(xform);
  mNormal = image.normal;
  // One factor scales height and thickness, namely the stretch of the plane's OCS x axis. A
  // non-uniform transform is accepted here and not refused as AcDbMline does.
  mHeight *= image.scale;
  mThickness *= image.scale;
  // Measured in the OCS of the new normal, so it must come after mNormal is set. Mirroring x on an
  // unrotated text with normal z turns its baseline to (-1, 0, 0), which gives a rotation of pi.
  mRotation = pfOcsAngle(mNormal, newBaseline);
  // Toggled and not set, so that a second mirror undoes the first.
  if (image.reversed) mGeneration ^= 2;  // a mirrored text reads backwards
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
  // Each byte of text taken as one character cell of height x width factor.
  const double width = mHeight * mWidthFactor * double(mText.size()) * 0.8;
  const AcGeVector3d along = pfOcsDirection(mNormal, mRotation);
  const AcGeVector3d up = mNormal.crossProduct(along);
  // Starts from the computed position and not the stored one, so the box is right even when
  // adjustAlignment has not been called since the last change.
  const AcGePoint3d start = pfLaidOutPosition();
  extents = AcDbExtents();
  // All four corners are added because a rotated or tilted text has its extremes at different
  // ones.
  extents.addPoint(start);
  extents.addPoint(start + along * width);
  extents.addPoint(start + up * mHeight);
  extents.addPoint(start + along * width + up * mHeight);
  return Acad::eOk;
}

// Writes the items that the three text classes share. The vertical mode is left to the callers,
// because its group code differs: 73 in a text, 74 in attributes and their definitions.
Acad::ErrorStatus AcDbText::pfTextOut(AcDbDxfFiler* filer, const char* subclass) const {
  filer->writeString(AcDb::kDxfSubclass, subclass);
  if (mThickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, mThickness);
  // Both points are written in the OCS, while the normal goes out in world coordinates. With
  // normal (0, 0, -1) the OCS x axis is (-1, 0, 0), so the world point (3, 4, 0) is written as
  // (-3, 4, 0).
  const AcGeMatrix3d toOcs = pfWorldToOcs(mNormal);
  filer->writePoint3d(AcDb::kDxfXCoord, toOcs * mPosition);
  filer->writeDouble(AcDb::kDxfTxtSize, mHeight);
  filer->writeString(AcDb::kDxfText, mText.c_str());
  filer->writeAngle(AcDb::kDxfAngle, mRotation);
  filer->writeDouble(AcDb::kDxfTxtStyleXScale, mWidthFactor);
  filer->writeAngle(AcDb::DxfCode(51), mOblique);
  // The style is written by name; if the id leads to no live record, the item is left out.
  if (auto* style = pfPeek<AcDbSymbolTableRecord>(mStyle))
    filer->writeString(AcDb::kDxfTextStyleName, PfDbAccess::name(style).c_str());
  filer->writeInt16(AcDb::DxfCode(71), Adesk::Int16(mGeneration));
  filer->writeInt16(AcDb::DxfCode(72), Adesk::Int16(mHorz));
  filer->writePoint3d(AcDb::DxfCode(11), toOcs * mAlignment);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

// Stores one item in its field. Points stay in the OCS here, because the normal may arrive after
// them; the caller must convert them once all items are read.
void AcDbText::pfTextIn(const resbuf& item) {
  switch (item.restype) {
    case 39:
      mThickness = item.resval.rreal;
      break;
    case 10:
      mPosition = pfItemPoint(item);
      break;  // OCS until the normal is known
    case 40:
      mHeight = item.resval.rreal;
      break;
    case 1:
      mText = pfItemText(item);
      break;
    case 50:
      mRotation = item.resval.rreal;
      break;
    case 41:
      mWidthFactor = item.resval.rreal;
      break;
    case 51:
      mOblique = item.resval.rreal;
      break;
    case 7: {
      // The style name needs a style table to be looked up in. Without a database, or with a name
      // the table does not know, the style stays as it was.
      AcDbDatabase* db = database() != nullptr ? database() : PfDbAccess::databaseForDefaults(this);
      if (auto* styles = db != nullptr ? pfPeek<AcDbSymbolTable>(db->textStyleTableId()) : nullptr)
        if (!PfDbAccess::find(styles, item.resval.rstring).isNull())
          mStyle = PfDbAccess::find(styles, item.resval.rstring);
      break;
    }
    case 71:
      mGeneration = item.resval.rint;
      break;
    case 72:
      mHorz = AcDb::TextHorzMode(item.resval.rint);
      break;
    // Both codes lead here because a text uses 73 and the attribute classes 74. In those classes
    // 73 is the field length, which takeAttributeField picks out before this method sees it.
    case 73:
    case 74:
      mVert = AcDb::TextVertMode(item.resval.rint);
      break;
    case 11:
      mAlignment = pfItemPoint(item);
      break;
    case 210:
      mNormal = pfItemVector(item).normal();
      break;
    default:
      break;
  }
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  pfTextOut(filer, "AcDbText");
  // The subclass marker is written a second time, with the vertical mode after it; dxfInFields
  // matches this by reading the subclass twice.
  filer->writeString(AcDb::kDxfSubclass, "AcDbText");
  filer->writeInt16(AcDb::DxfCode(73), Adesk::Int16(mVert));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // The points are taken into the OCS of the present normal first, so that a point no item
  // replaces comes back unchanged if the normal stays the same.
  const AcGeMatrix3d toOcs = pfWorldToOcs(mNormal);
  mPosition = toOcs * mPosition;
  mAlignment = toOcs * mAlignment;
  auto take = [this](const resbuf& item) { pfTextIn(item); };
  pfReadSubclass(filer, "AcDbText", take);
  es = pfReadSubclass(filer, "AcDbText", take);
  // Computed anew, since a 210 item may have changed the normal during the reading. The conversion
  // runs whatever the status is, so the points end in world coordinates even after a failed read.
  const AcGeMatrix3d toWorld = pfOcsToWorld(mNormal);
  mPosition = toWorld * mPosition;
  mAlignment = toWorld * mAlignment;
  return es;
}

namespace {

// Null, empty text and text with a space are refused; the null test must come first, as the others
// read through the pointer.
bool isValidTag(const char* tag) { return tag != nullptr && *tag != '\0' && std::strchr(tag, ' ') == nullptr; }

// The fields an attribute and its definition both have; false for any other item.
bool takeAttributeField(const resbuf& item, std::string& tag, int& flags, Adesk::UInt16& fieldLength) {
  // Returning true means the item is used up and must not go on to pfTextIn, which would store a
  // 73 item as the vertical mode.
  switch (item.restype) {
    case 2:
      tag = pfItemText(item);
      return true;
    case 70:
      flags = item.resval.rint;
      return true;
    case 73:
      fieldLength = Adesk::UInt16(item.resval.rint);
      return true;
    default:
      return false;
  }
}

// An attribute's items: the AcDbText subclass, then its own. The file keeps both points in the OCS of the normal
// that the items may change, so they pass through the OCS around the reading.
template <class Take>
Acad::ErrorStatus readAttributeSubclasses(AcDbText& text, AcDbDxfFiler* filer, const char* subclass, Take take) {
  const AcGeMatrix3d toOcs = pfWorldToOcs(text.normal());
  AcGePoint3d pos = toOcs * text.position(), align = toOcs * text.alignmentPoint();
  text.setPosition(pos);
  text.setAlignmentPoint(align);
  pfReadSubclass(filer, "AcDbText", take);
  // Held back until the points are converted, so that both are in world coordinates again whatever
  // the outcome. The status of the AcDbText part is not passed on.
  const Acad::ErrorStatus es = pfReadSubclass(filer, subclass, take);
  const AcGeMatrix3d toWorld = pfOcsToWorld(text.normal());
  text.setPosition(toWorld * text.position());
  text.setAlignmentPoint(toWorld * text.alignmentPoint());
  return es;
}

}  // namespace

AcDbAttributeDefinition::AcDbAttributeDefinition() = default;

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const char* text, const char* tag,
                                                 const char* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), mPrompt(prompt != nullptr ? prompt : ""), mTag(tag != nullptr ? tag : "") {}

AcDbAttributeDefinition::~AcDbAttributeDefinition() = default;

AcRxObject* AcDbAttributeDefinition::clone() const {
  return PfDbAccess::notifyCopied(this, new AcDbAttributeDefinition(*this));
}

char* AcDbAttributeDefinition::prompt() const { return pfNewHostString(mPrompt.c_str()); }

Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const char* prompt) {
  // A null prompt is stored as an empty one, whereas setTag refuses a null tag.
  PF_SET_FIELD(mPrompt, prompt != nullptr ? prompt : "");
}

char* AcDbAttributeDefinition::tag() const { return pfNewHostString(mTag.c_str()); }

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const char* tag) {
  if (!isValidTag(tag)) return Acad::eInvalidInput;
  PF_SET_FIELD(mTag, tag);
}

Acad::ErrorStatus AcDbAttributeDefinition::setInvisible(bool value) {
  // Each of the four setters changes one bit and keeps the rest: 1 invisible, 2 constant, 4
  // verifiable, 8 preset. They travel together in the 70 item.
  PF_SET_FIELD(mFlags, value ? mFlags | 1 : mFlags & ~1);
}
Acad::ErrorStatus AcDbAttributeDefinition::setConstant(bool value) {
  PF_SET_FIELD(mFlags, value ? mFlags | 2 : mFlags & ~2);
}
Acad::ErrorStatus AcDbAttributeDefinition::setVerifiable(bool value) {
  PF_SET_FIELD(mFlags, value ? mFlags | 4 : mFlags & ~4);
}
Acad::ErrorStatus AcDbAttributeDefinition::setPreset(bool value) {
  PF_SET_FIELD(mFlags, value ? mFlags | 8 : mFlags & ~8);
}
Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(Adesk::UInt16 length) { PF_SET_FIELD(mFieldLength, length); }

Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  pfTextOut(filer, "AcDbText");
  filer->writeString(AcDb::kDxfSubclass, "AcDbAttributeDefinition");
  filer->writeString(AcDb::kDxfAttributePrompt, mPrompt.c_str());
  filer->writeString(AcDb::kDxfAttributeTag, mTag.c_str());
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16(mFlags));
  filer->writeInt16(AcDb::DxfCode(73), Adesk::Int16(mFieldLength));
  // The vertical mode moves to 74 because 73 holds the field length in this class.
  filer->writeInt16(AcDb::DxfCode(74), Adesk::Int16(verticalMode()));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // The same function serves both subclasses, so the order of the tests decides: the prompt first,
  // then the fields shared with attributes, and what is left goes to the text.
  auto take = [this](const resbuf& item) {
    if (item.restype == 3)
      mPrompt = pfItemText(item);
    else if (!takeAttributeField(item, mTag, mFlags, mFieldLength))
      pfTextIn(item);
  };
  return readAttributeSubclasses(*this, filer, "AcDbAttributeDefinition", take);
}

AcDbAttribute::AcDbAttribute() = default;

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const char* text, const char* tag, AcDbObjectId style)
    : AcDbText(position, text, style), mTag(tag != nullptr ? tag : "") {}

AcDbAttribute::~AcDbAttribute() = default;

AcRxObject* AcDbAttribute::clone() const { return PfDbAccess::notifyCopied(this, new AcDbAttribute(*this)); }

char* AcDbAttribute::tag() const { return pfNewHostString(mTag.c_str()); }

Acad::ErrorStatus AcDbAttribute::setTag(const char* tag) {
  if (!isValidTag(tag)) return Acad::eInvalidInput;
  PF_SET_FIELD(mTag, tag);
}

Acad::ErrorStatus AcDbAttribute::setInvisible(bool value) { PF_SET_FIELD(mFlags, value ? mFlags | 1 : mFlags & ~1); }
Acad::ErrorStatus AcDbAttribute::setFieldLength(Adesk::UInt16 length) { PF_SET_FIELD(mFieldLength, length); }

// Copies the definition's properties and then carries them from block coordinates to their place
// with the given matrix. Each call starts again from the definition, so repeating it with the same
// arguments does not add up transforms.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* pAttdef,
                                                       const AcGeMatrix3d& blkXform) {
  if (pAttdef == nullptr) return Acad::eNullObjectPointer;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  setPropertiesFrom(pAttdef);
  setPosition(pAttdef->position());
  setAlignmentPoint(pAttdef->alignmentPoint());
  setNormal(pAttdef->normal());
  // setHeight refuses zero, which would leave this attribute's previous height in place; a
  // definition without a usable height therefore gives 1.0.
  setHeight(pAttdef->height() > 0 ? pAttdef->height() : 1.0);
  setRotation(pAttdef->rotation());
  setWidthFactor(pAttdef->widthFactor());
  setOblique(pAttdef->oblique());
  setHorizontalMode(pAttdef->horizontalMode());
  setVerticalMode(pAttdef->verticalMode());
  setTextStyle(pAttdef->textStyle());
  setThickness(pAttdef->thickness());
  if (isDefaultAlignment() == false || pAttdef->textStringConst() != nullptr) setTextString(pAttdef->textStringConst());
  // Set directly, as write access was checked above. This also carries over an empty tag, which
  // setTag would refuse.
  mTag = pAttdef->tagConst();
  // Rebuilt from the four queries, so earlier flags of this attribute are lost: a constant and
  // preset definition gives 2 | 8 = 10.
  mFlags = (pAttdef->isInvisible() ? 1 : 0) | (pAttdef->isConstant() ? 2 : 0) | (pAttdef->isVerifiable() ? 4 : 0) |
           (pAttdef->isPreset() ? 8 : 0);
  mFieldLength = pAttdef->fieldLength();
  // Must come last: it moves the points, normal, height and rotation just copied, and a setter
  // called afterwards would put a block coordinate back in.
  return transformBy(blkXform);
}

// Works on the attribute's present state, so unlike the overload above, repeated calls do add up.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcGeMatrix3d& blkXform) { return transformBy(blkXform); }

Acad::ErrorStatus AcDbAttribute::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  pfTextOut(filer, "AcDbText");
  filer->writeString(AcDb::kDxfSubclass, "AcDbAttribute");
  filer->writeString(AcDb::kDxfAttributeTag, mTag.c_str());
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16(mFlags));
  filer->writeInt16(AcDb::DxfCode(73), Adesk::Int16(mFieldLength));
  // As in the definition, 74 carries the vertical mode and 73 the field length; dxfInFields relies
  // on this split.
  filer->writeInt16(AcDb::DxfCode(74), Adesk::Int16(verticalMode()));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbAttribute::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  auto take = [this](const resbuf& item) {
    // Tag, flags and field length are tried first so that a 73 item does not reach pfTextIn.
    if (!takeAttributeField(item, mTag, mFlags, mFieldLength)) pfTextIn(item);
  };
  return readAttributeSubclasses(*this, filer, "AcDbAttribute", take);
}
