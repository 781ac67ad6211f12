// AcDbSolid, AcDbTrace and AcDbShape: planar entities kept in their OCS.
#include "dbents.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Holds the data of two planar entities, a four-cornered solid (with trace as a subclass of it)
// and a shape, and handles their editing, transformation, extents and DXF exchange. Setters go
// through the shared macros, which return from the method themselves. The solid's corners and the
// shape's position are held in world coordinates; the normal gives the direction of the thickness
// and the plane in which the rotation is measured. Only the solid's DXF methods convert points to
// and from the plane's own system, so there the normal has to be known before the corners can be
// placed.
PF_DEFINE_BUILTIN(AcDbSolid, AcDbEntity, "SOLID")
PF_DEFINE_BUILTIN(AcDbTrace, AcDbSolid, "TRACE")
PF_DEFINE_BUILTIN(AcDbShape, AcDbEntity, "SHAPE")

AcDbSolid::AcDbSolid() = default;

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3)
    : mPoints{pt0, pt1, pt2, pt3} {}

// A triangle is stored as four corners with the last one repeated, so indexes 2 and 3 start equal
// but are set separately afterwards.
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : mPoints{pt0, pt1, pt2, pt2} {}

AcDbSolid::~AcDbSolid() = default;

AcRxObject* AcDbSolid::clone() const { return PfDbAccess::notifyCopied(this, new AcDbSolid(*this)); }

// Overridden so that copying a trace yields a trace; the inherited clone would build a plain
// AcDbSolid.
AcRxObject* AcDbTrace::clone() const { return PfDbAccess::notifyCopied(this, new AcDbTrace(*this)); }

Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const {
  if (idx > 3) return Acad::eInvalidIndex;
  pntRes = mPoints[idx];
  return Acad::eOk;
}

// The index is checked before the write state, so index 4 gives eInvalidIndex even on an object
// that is not open for write.
Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntVal) {
  if (idx > 3) return Acad::eInvalidIndex;
  PF_SET_FIELD(mPoints[idx], pntVal);
}

Acad::ErrorStatus AcDbSolid::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }

// The corners stay where they are in the world; the new normal redirects the thickness and changes
// the system the corners are written in.
Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& xform) {
  // Checked before anything is touched, so a refused call leaves the entity whole.
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  for (AcGePoint3d& p : mPoints) p.transformBy(xform);
  // Must be taken while mNormal still holds the old direction, because the next line overwrites
  // it. With a scale of 2, a thickness of 3 becomes 6.
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  mNormal = image.normal;
  mThickness *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  for (const AcGePoint3d& p : mPoints) {
    extents.addPoint(p);
    // The opposite face counts too: corner (1,2,0) with normal (0,0,1) and thickness 5 also adds
    // (1,2,5). A negative thickness extends the other way.
    if (mThickness != 0.0) extents.addPoint(p + mNormal * mThickness);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  // The test is for the exact runtime class, not for descent from it.
  filer->writeString(AcDb::kDxfSubclass, isA() == AcDbTrace::desc() ? "AcDbTrace" : "AcDbSolid");
  const AcGeMatrix3d toOcs = pfWorldToOcs(mNormal);
  // Corners 0 to 3 go out under codes 10 to 13, in the plane's system.
  for (int i = 0; i < 4; ++i) filer->writePoint3d(AcDb::DxfCode(10 + i), toOcs * mPoints[i]);
  if (mThickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, mThickness);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Corners are first taken into the system of the current normal, so that one the input omits is
  // in the same kind of coordinates as those read.
  const AcGeMatrix3d toOcs = pfWorldToOcs(mNormal);
  for (AcGePoint3d& p : mPoints) p = toOcs * p;
  filer->atSubclassData("AcDbSolid");
  es = pfReadSubclass(filer, "AcDbTrace", [&](const resbuf& item) {
    if (item.restype >= 10 && item.restype <= 13)
      mPoints[item.restype - 10] = pfItemPoint(item);
    else if (item.restype == 39)
      mThickness = item.resval.rreal;
    else if (item.restype == 210)
      mNormal = pfItemVector(item).normal();
  });
  // Conversion back waits until all items are read: dxfOutFields writes the normal after the
  // corners, so converting each corner on arrival would use the old normal.
  const AcGeMatrix3d toWorld = pfOcsToWorld(mNormal);
  for (AcGePoint3d& p : mPoints) p = toWorld * p;
  return es;
}

AcDbShape::AcDbShape() = default;

// A width factor of 0 stands for the default and is stored as 1.
AcDbShape::AcDbShape(const AcGePoint3d& position, double size, double rotation, double widthFactor)
    : mPosition(position), mSize(size), mRotation(rotation), mWidthFactor(widthFactor == 0.0 ? 1.0 : widthFactor) {}

AcDbShape::~AcDbShape() = default;

AcRxObject* AcDbShape::clone() const { return PfDbAccess::notifyCopied(this, new AcDbShape(*this)); }

Acad::ErrorStatus AcDbShape::setPosition(const AcGePoint3d& pt) { PF_SET_FIELD(mPosition, pt); }
Acad::ErrorStatus AcDbShape::setRotation(double rotation) { PF_SET_FIELD(mRotation, rotation); }
Acad::ErrorStatus AcDbShape::setOblique(double angle) { PF_SET_FIELD(mOblique, angle); }
Acad::ErrorStatus AcDbShape::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }
Acad::ErrorStatus AcDbShape::setShapeNumber(Adesk::Int16 number) { PF_SET_FIELD(mNumber, number); }
Acad::ErrorStatus AcDbShape::setStyleId(AcDbObjectId id) { PF_SET_FIELD(mStyle, id); }

Acad::ErrorStatus AcDbShape::setSize(double size) {
  if (size <= 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mSize, size);
}

Acad::ErrorStatus AcDbShape::setWidthFactor(double factor) {
  if (factor <= 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mWidthFactor, factor);
}

Acad::ErrorStatus AcDbShape::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

char* AcDbShape::name() const { return pfNewHostString(mName.c_str()); }

Acad::ErrorStatus AcDbShape::setName(const char* name) {
  // Null has to be stopped here, since a string cannot be assigned from it; an empty name is
  // accepted.
  if (name == nullptr) return Acad::eNullPtr;
  PF_SET_FIELD(mName, name);
}

Acad::ErrorStatus AcDbShape::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  // The text direction is taken from the old normal and rotation, before either is replaced.
  const AcGeVector3d along = pfOcsDirection(mNormal, mRotation);
  const AcGeVector3d newAlong = pfTransformVector(xform, along);
  mPosition.transformBy(xform);
  mNormal = image.normal;
  mSize *= image.scale;
  mThickness *= image.scale;
  // The rotation is measured again from the carried direction against the new normal. With the
  // normal along Z and rotation 0, a quarter turn about Z carries (1,0,0) to (0,1,0), so the
  // rotation becomes a quarter turn.
  mRotation = pfOcsAngle(mNormal, newAlong);
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbShape::getGeomExtents(AcDbExtents& extents) const {
  // Without the shape file's strokes the shape is taken as its size-by-size cell.
  const AcGeVector3d along = pfOcsDirection(mNormal, mRotation);
  const AcGeVector3d up = mNormal.crossProduct(along);
  extents = AcDbExtents();
  extents.addPoint(mPosition);
  extents.addPoint(mPosition + along * (mSize * mWidthFactor) + up * mSize);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbShape::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbShape");
  if (mThickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, mThickness);
  // Written in world coordinates as stored, unlike a solid's corners, so reading needs no
  // conversion either.
  filer->writePoint3d(AcDb::kDxfXCoord, mPosition);
  filer->writeDouble(AcDb::kDxfReal, mSize);
  filer->writeString(AcDb::kDxfShapeName, mName.c_str());
  filer->writeAngle(AcDb::kDxfAngle, mRotation);
  filer->writeDouble(AcDb::DxfCode(41), mWidthFactor);
  filer->writeAngle(AcDb::DxfCode(51), mOblique);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbShape::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Each code sets its own member, so the items may come in any order, and a member whose code is
  // absent keeps its value, as thickness does when zero was not written.
  return pfReadSubclass(filer, "AcDbShape", [&](const resbuf& item) {
    switch (item.restype) {
      case 39:
        mThickness = item.resval.rreal;
        break;
      case 10:
        mPosition = pfItemPoint(item);
        break;
      case 40:
        mSize = item.resval.rreal;
        break;
      case 2:
        mName = pfItemText(item);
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
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      default:
        break;
    }
  });
}
