// AcDbDimStyleTableRecord: the dimension variables a dimension is drawn with, filed as a DIMSTYLE record.
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Stores the sizes and decimals that dimensions refer to by style, and files them as one DXF group
// each. The setters and the DXF reader apply the same limits but treat a bad value differently: a
// setter returns eInvalidInput, while the reader skips the item and reads on. A new variable
// therefore needs its limit in both places and the same group code in the writer and the reader.
PF_DEFINE_BUILTIN(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, "DIMSTYLE")

namespace {

// Highest number of decimals accepted, shared by setDimdec() and the DXF reader.
const int kMaxDecimals = 8;

}  // namespace

AcDbDimStyleTableRecord::~AcDbDimStyleTableRecord() = default;

// Zero is accepted here, as in the other size setters. The range is tested before write access, so
// a negative value reports eInvalidInput even on an object that is not open for write.
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimscale(double value) {
  if (value < 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mScale, value);
}

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimasz(double value) {
  if (value < 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mArrowSize, value);
}

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimexo(double value) {
  if (value < 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mExtensionOffset, value);
}

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimexe(double value) {
  if (value < 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mExtensionBeyond, value);
}

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtxt(double value) {
  if (value < 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mTextHeight, value);
}

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtsz(double value) {
  if (value < 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mTickSize, value);
}

// Takes any sign, unlike the sizes: DIMGAP uses a negative value to ask for a frame around the
// text. The reader accepts it unchecked as well.
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimgap(double value) { PF_SET_FIELD(mGap, value); }

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimdec(int value) {
  // Both limits are included: 0 and 8 pass, 9 is refused.
  if (value < 0 || value > kMaxDecimals) return Acad::eInvalidInput;
  PF_SET_FIELD(mDecimals, value);
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbDimStyleTableRecord");
  filer->writeString(AcDb::kDxfSymbolTableName, PfDbAccess::name(this).c_str());
  // The record's flags are filed as a constant 0, and the reader has no case for this group.
  filer->writeInt16(AcDb::kDxfInt16, 0);
  filer->writeDouble(AcDb::DxfCode(40), mScale);
  filer->writeDouble(AcDb::DxfCode(41), mArrowSize);
  filer->writeDouble(AcDb::DxfCode(42), mExtensionOffset);
  filer->writeDouble(AcDb::DxfCode(44), mExtensionBeyond);
  filer->writeDouble(AcDb::DxfCode(140), mTextHeight);
  filer->writeDouble(AcDb::DxfCode(142), mTickSize);
  filer->writeDouble(AcDb::DxfCode(147), mGap);
  filer->writeInt16(AcDb::DxfCode(271), Adesk::Int16(mDecimals));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // A value out of its range keeps the default, as the host's own setter would refuse it.
  auto size = [](double value, double& field) {
    if (value >= 0.0) field = value;
  };
  return pfReadSubclass(filer, "AcDbDimStyleTableRecord", [&](const resbuf& item) {
    switch (item.restype) {
      case AcDb::kDxfSymbolTableName:
        setName(item.resval.rstring);
        break;
      case 40:
        size(item.resval.rreal, mScale);
        break;
      case 41:
        size(item.resval.rreal, mArrowSize);
        break;
      case 42:
        size(item.resval.rreal, mExtensionOffset);
        break;
      case 44:
        size(item.resval.rreal, mExtensionBeyond);
        break;
      case 140:
        size(item.resval.rreal, mTextHeight);
        break;
      case 142:
        size(item.resval.rreal, mTickSize);
        break;
      case 147:
        mGap = item.resval.rreal;
        break;
      case 271:
        // A count of 9 would be skipped here and the earlier value would stay, without failing the
        // record.
        if (item.resval.rint >= 0 && item.resval.rint <= kMaxDecimals) mDecimals = item.resval.rint;
        break;
      default:
        break;
    }
  });
}
