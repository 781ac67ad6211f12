// The dimension base and the linear dimensions (aligned and rotated) as a DIMENSION record files them: the
// base's items, then the AcDbAlignedDimension subclass with the two points, then the rotated one's marker.
#include "dbents.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Holds what the linear dimensions share and lets each class add its own part. The base keeps the
// points, text, style, flags and the block that pictures the dimension, and asks
// pfMeasuredDirection() of the derived class for the direction along which it measures. DXF input
// and output run from the base to the derived class, one subclass section after another, and the
// reader expects the order of the writer. Transforms also start with the base, which checks write
// access and updates the normal before the derived class moves its points.
PF_DEFINE_BUILTIN_NO_CONS(AcDbDimension, AcDbEntity)
PF_DEFINE_BUILTIN(AcDbAlignedDimension, AcDbDimension, "DIMENSION")
PF_DEFINE_BUILTIN(AcDbRotatedDimension, AcDbDimension, "DIMENSION")

namespace {

// Mask for the low four bits of the flags, which hold the dimension's kind. They are dropped on
// reading and supplied by pfDimensionKind() on writing, so mFlags carries just the other bits.
const int kKindBits = 15;

// The record of that name in the database's table, or null.
AcDbObjectId blockNamed(AcDbDatabase* db, const char* name) {
  auto* table = db != nullptr ? pfPeek<AcDbSymbolTable>(db->blockTableId()) : nullptr;
  return table != nullptr && *name != '\0' ? PfDbAccess::find(table, name) : AcDbObjectId::kNull;
}

AcDbObjectId dimStyleNamed(AcDbDatabase* db, const char* name) {
  auto* table = db != nullptr ? pfPeek<AcDbSymbolTable>(db->dimStyleTableId()) : nullptr;
  return table != nullptr && *name != '\0' ? PfDbAccess::find(table, name) : AcDbObjectId::kNull;
}

// An empty string means there is no such record, and the DXF writer then leaves the group out or
// looks for a substitute.
std::string recordName(const AcDbObjectId& id) {
  auto* record = pfPeek<AcDbSymbolTableRecord>(id);
  return record != nullptr ? PfDbAccess::name(record) : std::string();
}

}  // namespace

AcDbDimension::~AcDbDimension() = default;

Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& pt) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mTextPosition = pt;
  // The flag marks the position as placed by the user rather than worked out from the geometry.
  mFlags |= kUserTextPosition;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setDimBlockId(const AcDbObjectId& id) { PF_SET_FIELD(mBlock, id); }
Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId id) { PF_SET_FIELD(mStyle, id); }

char* AcDbDimension::dimensionText() const { return pfNewHostString(mText.c_str()); }

Acad::ErrorStatus AcDbDimension::setDimensionText(const char* text) {
  PF_SET_FIELD(mText, text != nullptr ? text : "");
}

Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

// Moves the parts common to the linear kinds. The definition points are left to
// pfLinearTransform(), which the derived classes call once this has succeeded.
Acad::ErrorStatus AcDbDimension::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mTextPosition.transformBy(xform);
  mNormal = pfPlaneImage(xform, mNormal).normal;
  // The block showed the dimension where it stood: from now on its points show it.
  mBlock = AcDbObjectId::kNull;
  xDataTransformBy(xform);
  return Acad::eOk;
}

// Prefers the extents of the picture block. If the block is unset, cannot be opened, fails or is
// empty, the box is built from the definition points.
Acad::ErrorStatus AcDbDimension::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  AcDbBlockTableRecord* block = nullptr;
  if (!mBlock.isNull() && acdbOpenObject(block, mBlock, AcDb::kForRead) == Acad::eOk) {
    const Acad::ErrorStatus es = extents.addBlockExt(block);
    block->close();
    if (es == Acad::eOk && !PfDbAccess::isEmpty(extents)) return Acad::eOk;
    // A failed attempt may have left something in the box, so the fallback starts from a fresh
    // one.
    extents = AcDbExtents();
  }
  const AcGeVector3d along = pfMeasuredDirection();
  for (const AcGePoint3d& p : {mXLine1, mXLine2}) {
    extents.addPoint(p);
    // The foot of each extension line: the point projected onto the dimension line. With the line
    // through (0,5) along (1,0), the point (3,0) gives a dot product of 3 and the foot (3,5).
    extents.addPoint(mDimLine + along * (p - mDimLine).dotProduct(along));
  }
  if (!isUsingDefaultTextPosition()) extents.addPoint(mTextPosition);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbDimension");
  const std::string block = recordName(mBlock);
  if (!block.empty()) filer->writeString(AcDb::kDxfBlockName, block.c_str());
  filer->writePoint3d(AcDb::kDxfXCoord, mDimLine);
  // The text position is kept in world coordinates but filed in the plane's own system, while the
  // dimension line point above goes out in world coordinates.
  filer->writePoint3d(AcDb::DxfCode(11), pfWorldToOcs(mNormal) * mTextPosition);
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16((mFlags & ~kKindBits) | pfDimensionKind()));
  filer->writeString(AcDb::kDxfText, mText.c_str());
  // A dimension without a style of its own goes by the drawing's current one.
  std::string style = recordName(mStyle);
  // Without a database there is no current style either, and the group is then left out.
  if (style.empty()) style = recordName(database() != nullptr ? database()->dimstyle() : AcDbObjectId::kNull);
  if (!style.empty()) filer->writeString(AcDb::kDxfDimStyleName, style.c_str());
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbDimension::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Blocks and styles are filed by name and looked up while the record is read, so their tables
  // must be filled by then. An unknown name leaves a null id.
  AcDbDatabase* db = filer->database();
  es = pfReadSubclass(filer, "AcDbDimension", [&](const resbuf& item) {
    switch (item.restype) {
      case 2:
        mBlock = blockNamed(db, pfItemText(item));
        break;
      case 3:
        mStyle = dimStyleNamed(db, pfItemText(item));
        break;
      case 10:
        mDimLine = pfItemPoint(item);
        break;
      case 11:
        mTextPosition = pfItemPoint(item);
        break;
      case 70:
        // A filed value of 161 is kept as 160: the low bits, here 1, are masked off because the
        // class itself tells the kind.
        mFlags = item.resval.rint & ~kKindBits;
        break;
      case 1:
        mText = pfItemText(item);
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      default:
        break;
    }
  });
  // The conversion waits until the section is read, because the normal it depends on (group 210)
  // is written after the text position (group 11).
  mTextPosition = pfOcsToWorld(mNormal) * mTextPosition;
  return es;
}

// Zero angles are left out, and the reader then keeps the value it already has. An aligned
// dimension passes 0 as its rotation and so never files group 50.
Acad::ErrorStatus AcDbDimension::pfLinearOut(AcDbDxfFiler* filer, double rotation) const {
  filer->writeString(AcDb::kDxfSubclass, "AcDbAlignedDimension");
  filer->writePoint3d(AcDb::DxfCode(13), mXLine1);
  filer->writePoint3d(AcDb::DxfCode(14), mXLine2);
  if (rotation != 0.0) filer->writeDouble(AcDb::kDxfAngle, rotation);
  if (mOblique != 0.0) filer->writeDouble(AcDb::DxfCode(52), mOblique);
  return filer->filerStatus();
}

// Counterpart of pfLinearOut(). With a null rotation, as for an aligned dimension, group 50 is
// ignored.
Acad::ErrorStatus AcDbDimension::pfLinearIn(AcDbDxfFiler* filer, double* rotation) {
  return pfReadSubclass(filer, "AcDbAlignedDimension", [&](const resbuf& item) {
    if (item.restype == 13)
      mXLine1 = pfItemPoint(item);
    else if (item.restype == 14)
      mXLine2 = pfItemPoint(item);
    else if (item.restype == 50 && rotation != nullptr)
      *rotation = item.resval.rreal;
    else if (item.restype == 52)
      mOblique = item.resval.rreal;
  });
}

void AcDbDimension::pfLinearTransform(const AcGeMatrix3d& xform) {
  mXLine1.transformBy(xform);
  mXLine2.transformBy(xform);
  mDimLine.transformBy(xform);
}

AcDbAlignedDimension::AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                                           const AcGePoint3d& dimLinePoint, const char* dimText,
                                           AcDbObjectId dimStyle) {
  mXLine1 = xLine1Point;
  mXLine2 = xLine2Point;
  mDimLine = dimLinePoint;
  // The setter turns a null text into an empty string, which std::string could not take directly.
  setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}

Acad::ErrorStatus AcDbAlignedDimension::transformBy(const AcGeMatrix3d& xform) {
  const Acad::ErrorStatus es = AcDbDimension::transformBy(xform);
  // The points move only if the base accepted the change, so a refused call doesn't leave the
  // dimension half moved.
  if (es == Acad::eOk) pfLinearTransform(xform);
  return es;
}

// Measures from the first point to the second. Coinciding points have no direction, so the one at
// angle 0 in the dimension's plane stands in for it.
AcGeVector3d AcDbAlignedDimension::pfMeasuredDirection() const {
  const AcGeVector3d span = mXLine2 - mXLine1;
  return span.isZeroLength() ? pfOcsDirection(normal(), 0.0) : span.normal();
}

AcRxObject* AcDbAlignedDimension::clone() const {
  return PfDbAccess::notifyCopied(this, new AcDbAlignedDimension(*this));
}

Acad::ErrorStatus AcDbAlignedDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  return pfLinearOut(filer, 0.0);
}

Acad::ErrorStatus AcDbAlignedDimension::dxfInFields(AcDbDxfFiler* filer) {
  const Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer);
  return es != Acad::eOk ? es : pfLinearIn(filer, nullptr);
}

AcDbRotatedDimension::AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point,
                                           const AcGePoint3d& xLine2Point, const AcGePoint3d& dimLinePoint,
                                           const char* dimText, AcDbObjectId dimStyle)
    : mRotation(rotation) {
  mXLine1 = xLine1Point;
  mXLine2 = xLine2Point;
  mDimLine = dimLinePoint;
  setDimensionText(dimText);
  setDimensionStyle(dimStyle);
}

Acad::ErrorStatus AcDbRotatedDimension::transformBy(const AcGeMatrix3d& xform) {
  // The direction must be taken before the base replaces the normal, since mRotation is an angle
  // within the old plane. It is then transformed as a vector and measured again in the new plane:
  // a quarter turn about the normal takes a rotation of 0 to pi/2.
  const AcGeVector3d along = pfOcsDirection(normal(), mRotation);
  const Acad::ErrorStatus es = AcDbDimension::transformBy(xform);
  if (es != Acad::eOk) return es;
  pfLinearTransform(xform);
  mRotation = pfOcsAngle(normal(), pfTransformVector(xform, along));
  return Acad::eOk;
}

// Depends on the stored angle alone, so the points may lie askew to the measured direction.
AcGeVector3d AcDbRotatedDimension::pfMeasuredDirection() const { return pfOcsDirection(normal(), mRotation); }

AcRxObject* AcDbRotatedDimension::clone() const {
  return PfDbAccess::notifyCopied(this, new AcDbRotatedDimension(*this));
}

Acad::ErrorStatus AcDbRotatedDimension::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbDimension::dxfOutFields(filer);
  pfLinearOut(filer, mRotation);
  // The section has no items; its name alone tells a rotated dimension from an aligned one, and it
  // must follow the aligned section.
  filer->writeString(AcDb::kDxfSubclass, "AcDbRotatedDimension");
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbRotatedDimension::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbDimension::dxfInFields(filer);
  if (es == Acad::eOk) es = pfLinearIn(filer, &mRotation);
  // Reads past the marker section, which holds nothing to store.
  return es != Acad::eOk ? es : pfReadSubclass(filer, "AcDbRotatedDimension", [](const resbuf&) {});
}
