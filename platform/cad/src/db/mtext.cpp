// AcDbMText: multi-line text kept by location, direction and width; extents estimated from the contents.
#include <algorithm>

#include "dbmtext.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Holds multi-line text as a location, a normal, a direction in the text plane, a width limit and
// a text height, and exchanges these with DXF. The rotation is not stored: it is measured from the
// direction against the OCS x axis of the normal, so a change of normal must rebuild the
// direction. Sizes are estimated from byte counts instead of font metrics. lineLengths feeds
// actualHeight and actualWidth, and getGeomExtents places the resulting box around the location
// according to the attachment point.
PF_DEFINE_BUILTIN(AcDbMText, AcDbEntity, "MTEXT")

namespace {

// Lines of the contents ("\P" and line feeds break lines) with their lengths in bytes.
std::vector<size_t> lineLengths(const std::string& contents) {
  // Begins with one empty line, so the result always has an entry, even for empty contents;
  // actualWidth dereferences the largest one without a check.
  std::vector<size_t> lengths(1, 0);
  for (size_t i = 0; i < contents.size(); ++i) {
    // "AB\PC" gives the lengths 2 and 1. Format codes other than "\P" count as ordinary bytes.
    if (contents[i] == '\n' || (contents[i] == '\\' && i + 1 < contents.size() && contents[i + 1] == 'P')) {
      lengths.push_back(0);
      // Steps over the P of "\P" as well, which would otherwise be counted as the first byte of
      // the new line.
      i += contents[i] == '\\' ? 1 : 0;
    } else {
      ++lengths.back();
    }
  }
  return lengths;
}

}  // namespace

AcDbMText::AcDbMText() = default;
AcDbMText::~AcDbMText() = default;

AcRxObject* AcDbMText::clone() const { return PfDbAccess::notifyCopied(this, new AcDbMText(*this)); }

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& point) { PF_SET_FIELD(mLocation, point); }
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint attachment) { PF_SET_FIELD(mAttachment, attachment); }
Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection flow) { PF_SET_FIELD(mFlow, flow); }
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) { PF_SET_FIELD(mStyle, style); }

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The angle is read while the old normal still holds, then laid out again in the new plane. The
  // rotation value is thus kept, and the direction stays perpendicular to the normal.
  const double angle = rotation();
  mNormal = normal.normal();
  mDirection = pfOcsDirection(mNormal, angle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction) {
  // Only the part lying in the text plane is used: with normal (0, 0, 1), the direction (3, 0, 4)
  // becomes (1, 0, 0). A direction along the normal leaves nothing and is refused.
  const AcGeVector3d inPlane = direction.orthoProject(mNormal);
  if (inPlane.isZeroLength()) return Acad::eInvalidInput;
  PF_SET_FIELD(mDirection, inPlane.normal());
}

double AcDbMText::rotation() const { return pfOcsAngle(mNormal, mDirection); }

Acad::ErrorStatus AcDbMText::setRotation(double angle) { PF_SET_FIELD(mDirection, pfOcsDirection(mNormal, angle)); }

Acad::ErrorStatus AcDbMText::setWidth(double width) {
  // Zero is accepted and means no width limit, as actualWidth shows.
  if (width < 0) return Acad::eInvalidInput;
  PF_SET_FIELD(mWidth, width);
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height) {
  if (height <= 0) return Acad::eInvalidInput;
  PF_SET_FIELD(mTextHeight, height);
}

Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double factor) {
  if (factor < 0.25 || factor > 4.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mLineSpacing, factor);
}

char* AcDbMText::contents() const { return pfNewHostString(mContents.c_str()); }

Acad::ErrorStatus AcDbMText::setContents(const char* text) {
  if (text == nullptr) return Acad::eNullPtr;
  PF_SET_FIELD(mContents, text);
}

double AcDbMText::actualHeight() const {
  const size_t lines = lineLengths(mContents).size();
  return mTextHeight * (1.0 + (double(lines) - 1.0) * 5.0 / 3.0 * mLineSpacing);
}

double AcDbMText::actualWidth() const {
  const std::vector<size_t> lengths = lineLengths(mContents);
  // Each byte counts as 0.8 of the text height, so a double-byte character counts twice. Ten bytes
  // at height 2.5 give 20, which a width of 15 cuts to 15.
  const double longest = double(*std::max_element(lengths.begin(), lengths.end())) * mTextHeight * 0.8;
  return mWidth > 0 ? std::min(mWidth, longest) : longest;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  // Taken from the old direction before the fields below are overwritten.
  const AcGeVector3d direction = pfTransformVector(xform, mDirection);
  mLocation.transformBy(xform);
  mNormal = image.normal;
  // A transform that flattens the direction to nothing would leave no unit vector to measure the
  // rotation from, so the x axis of the new plane stands in.
  mDirection = direction.isZeroLength() ? pfOcsXAxis(mNormal) : direction.normal();
  mWidth *= image.scale;
  mTextHeight *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
  const double w = actualWidth(), h = actualHeight();
  // The attachment point's place in the text's box: column 0-2 from the left, row 0-2 from the top.
  const int column = (int(mAttachment) - 1) % 3, row = (int(mAttachment) - 1) / 3;
  const AcGeVector3d up = mNormal.crossProduct(mDirection);
  // Attachment 5 gives column 1 and row 1, so the corner lies half a width back along the
  // direction and half a height up from the location. Attachment 1 gives 0 and 0, the location
  // itself.
  const AcGePoint3d topLeft = mLocation - mDirection * (w * column / 2.0) + up * (h * row / 2.0);
  extents = AcDbExtents();
  extents.addPoint(topLeft);
  extents.addPoint(topLeft + mDirection * w);
  extents.addPoint(topLeft - up * h);
  extents.addPoint(topLeft + mDirection * w - up * h);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbMText");
  filer->writePoint3d(AcDb::kDxfXCoord, mLocation);
  filer->writeDouble(AcDb::kDxfTxtSize, mTextHeight);
  filer->writeDouble(AcDb::DxfCode(41), mWidth);
  filer->writeInt16(AcDb::DxfCode(71), Adesk::Int16(mAttachment));
  filer->writeInt16(AcDb::DxfCode(72), Adesk::Int16(mFlow));
  // Contents longer than 250 bytes go in 3 items first, the rest in the 1 item.
  size_t at = 0;
  // 600 bytes go out as 250 and 250 in 3 items and 100 in the 1 item; exactly 250 bytes fit in the
  // 1 item alone. The offset never passes the size, so the unsigned difference cannot wrap.
  while (mContents.size() - at > 250) {
    filer->writeString(AcDb::DxfCode(3), mContents.substr(at, 250).c_str());
    at += 250;
  }
  // Written even for empty contents, since the reader sets the contents only when the 1 item
  // arrives.
  filer->writeString(AcDb::kDxfText, mContents.substr(at).c_str());
  if (auto* style = pfPeek<AcDbSymbolTableRecord>(mStyle))
    filer->writeString(AcDb::kDxfTextStyleName, PfDbAccess::name(style).c_str());
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  filer->writeVector3d(AcDb::DxfCode(11), mDirection);
  filer->writeDouble(AcDb::DxfCode(44), mLineSpacing);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  std::string chunks;
  // The style item holds a name that must be looked up in a database's style table; an object
  // without a database of its own uses the one for defaults.
  AcDbDatabase* db = database() != nullptr ? database() : PfDbAccess::databaseForDefaults(this);
  return pfReadSubclass(filer, "AcDbMText", [&](const resbuf& item) {
    const char* text = item.resval.rstring;
    switch (item.restype) {
      case 10:
        mLocation = pfItemPoint(item);
        break;
      case 40:
        mTextHeight = item.resval.rreal;
        break;
      case 41:
        mWidth = item.resval.rreal;
        break;
      case 71:
        mAttachment = AttachmentPoint(item.resval.rint);
        break;
      case 72:
        mFlow = FlowDirection(item.resval.rint);
        break;
      case 3:
        chunks += text != nullptr ? text : "";
        break;
      case 1:
        mContents = chunks + (text != nullptr ? text : "");
        break;
      case 7:
        // A name that the table does not have leaves the style as it was.
        if (auto* styles = db != nullptr ? pfPeek<AcDbSymbolTable>(db->textStyleTableId()) : nullptr)
          if (!PfDbAccess::find(styles, text).isNull()) mStyle = PfDbAccess::find(styles, text);
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      case 11:
        mDirection = pfItemVector(item).normal();
        break;
      case 44:
        mLineSpacing = item.resval.rreal;
        break;
      default:
        break;
    }
  });
}
