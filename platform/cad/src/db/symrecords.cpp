// The symbol table records other than blocks: names, layer flags, linetype dashes, text style fonts.
#include <cstring>

#include "acutads.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "valueranges.h"

// Provides the records that symbol tables hold: a shared base with the name, and kinds that add
// layer, linetype or text style fields. Edits pass through setters that check the value and then
// the write state. Both places that change mName report it with pfNoteSymbolRenamed(), because the
// owning table finds its records through an index of names. DXF reading runs the base class first
// and then goes through the record's own subclass section by group code. A layer finds its
// linetype by name in the database, so the linetypes have to be there before the layers are read.
PF_DEFINE_BUILTIN_NO_CONS(AcDbSymbolTableRecord, AcDbObject)
PF_DEFINE_BUILTIN(AcDbLayerTableRecord, AcDbSymbolTableRecord, "LAYER")
PF_DEFINE_BUILTIN(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, "LTYPE")
PF_DEFINE_BUILTIN(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, "STYLE")
PF_DEFINE_BUILTIN(AcDbRegAppTableRecord, AcDbSymbolTableRecord, "APPID")
PF_DEFINE_BUILTIN(AcDbViewTableRecord, AcDbSymbolTableRecord, "VIEW")
PF_DEFINE_BUILTIN(AcDbUCSTableRecord, AcDbSymbolTableRecord, "UCS")

namespace {

// The limit is in bytes, not characters: 127 two-byte GBK characters (254 bytes) fit, 128 do not.
constexpr size_t kMaxNameBytes = 255;

// Walks the name one character at a time, where a character is one byte or a GBK pair. Null, empty
// and overlong names are refused before the walk.
bool isValidName(const char* name) {
  if (name == nullptr || *name == '\0' || std::strlen(name) > kMaxNameBytes) return false;
  for (const char* p = name; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Without this skip, a pair such as 0x95 0x5C would be refused because its second byte equals
    // a backslash. A lead byte at the very end has no partner and goes through the single-byte
    // tests below.
    if (c >= 0x81 && c <= 0xFE && p[1] != '\0') {
      ++p;  // a GBK character's trail byte may be any value
      continue;
    }
    if (c < 0x20 || std::strchr("<>/\\\":;?|,=`", c) != nullptr) return false;
    // So "*Model_Space" passes and "A*B" does not.
    if (c == '*' && p != name)  // only anonymous and layout names start with '*'
      return false;
  }
  return true;
}

}  // namespace

AcDbSymbolTableRecord::~AcDbSymbolTableRecord() = default;

// This form gives the caller a separate copy to release; the const char* form below lends the
// record's own buffer.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& pName) const {
  pName = pfNewHostString(mName.c_str());
  return pName != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const char*& pName) const {
  // The pointer goes straight into mName, so it holds only until the name changes or the record is
  // deleted. Copy the text if it has to outlive that.
  pName = mName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const char* pName) {
  if (!isValidName(pName)) return Acad::eInvalidSymbolTableName;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The record's own id is left out of the search, so changing "walls" to "WALLS" is not taken for
  // a clash with itself. A record that has no table yet skips this test, and
  // AcDbSymbolTable::add() checks its name later.
  if (auto* table = pfPeek<AcDbSymbolTable>(ownerId()))
    if (!PfDbAccess::find(table, pName, objectId()).isNull()) return Acad::eDuplicateRecordName;
  // This comparison is exact, so a change of case alone still goes on to be stored. An identical
  // name returns here and spares the table a rebuild of its index.
  if (mName == pName) return Acad::eOk;
  mName = pName;
  // The table's index still files the record under its old name, so it has to be told after every
  // change of mName.
  pfNoteSymbolRenamed(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  AcDbObject::dwgOutFields(filer);
  filer->writeString(mName.c_str());
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  char* name = nullptr;
  filer->readString(&name);
  // A null string is stored as an empty name, since a std::string must not be assigned from a null
  // pointer.
  mName = name != nullptr ? name : "";
  // This path sets mName without setName(), so it has to report the change itself.
  pfNoteSymbolRenamed(this);
  // mName holds its own copy by now, so the string received from the filer can be released,
  // whether or not the read succeeded.
  acutDelString(name);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbSymbolTableRecord");
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // The base has no fields to take from this section, but still reads it, so that the derived
  // class can go on with its own section.
  return pfReadSubclass(filer, "AcDbSymbolTableRecord", [](const resbuf&) {});
}

AcDbLayerTableRecord::AcDbLayerTableRecord() { mColor.setColorIndex(7); }

AcDbLayerTableRecord::~AcDbLayerTableRecord() = default;

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The host never freezes the current layer.
  AcDbDatabase* db = database();
  // Only freezing is tested; thawing is accepted for any layer. A layer outside a database cannot
  // be the current one, so it skips the test.
  if (frozen && db != nullptr && db->clayer() == objectId()) return Acad::eInvalidInput;
  mFrozen = frozen;
  return Acad::eOk;
}

// There is no status to return: if the record is not open for write, the call leaves it as it was.
// The other void setters here work the same way.
void AcDbLayerTableRecord::setIsOff(bool off) {
  if (assertWriteEnabled()) mOff = off;
}

void AcDbLayerTableRecord::setIsLocked(bool locked) {
  if (assertWriteEnabled()) mLocked = locked;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plot) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mPlottable = plot;
  return Acad::eOk;
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  if (assertWriteEnabled()) mColor = color;
}

void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
  if (assertWriteEnabled()) mLinetypeId = id;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
  // A layer has its own weight or the default one; by layer and by block are for entities.
  if (weight == AcDb::kLnWtByLayer || weight == AcDb::kLnWtByBlock || !pfIsLineWeight(weight))
    return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mLineWeight = weight;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbLayerTableRecord");
  filer->writeString(AcDb::kDxfSymbolTableName, PfDbAccess::name(this).c_str());
  // Frozen is bit 1 and locked is bit 4, so a layer with both gives 5. The off state is not among
  // these flags; the sign of the color below carries it.
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16((mFrozen ? 1 : 0) | (mLocked ? 4 : 0)));
  const auto index = Adesk::Int16(mColor.colorIndex());
  // An off layer has its color index negated: color 3 is written as -3 and still comes back as
  // color 3.
  filer->writeInt16(AcDb::kDxfColor, mOff ? Adesk::Int16(-index) : index);
  // The mask keeps the three color bytes and drops the top byte of color(), which is not part of
  // the RGB value.
  if (mColor.isByColor()) filer->writeInt32(AcDb::kDxfColorRGB, Adesk::Int32(mColor.color() & 0xFFFFFF));
  // If the linetype cannot be reached, the group is left out, and on reading mLinetypeId then
  // keeps the value it had.
  if (auto* linetype = pfPeek<AcDbLinetypeTableRecord>(mLinetypeId))
    filer->writeString(AcDb::kDxfLinetypeName, PfDbAccess::name(linetype).c_str());
  filer->writeBool(AcDb::DxfCode(290), mPlottable);
  filer->writeInt16(AcDb::kDxfLineWeight, Adesk::Int16(mLineWeight));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // The database is reached through the owning table. Without an owner db stays null, and the
  // linetype group below is passed over.
  auto* table = pfPeek<AcDbSymbolTable>(ownerId());
  AcDbDatabase* db = table != nullptr ? table->database() : nullptr;
  return pfReadSubclass(filer, "AcDbLayerTableRecord", [&](const resbuf& item) {
    switch (item.restype) {
      case AcDb::kDxfSymbolTableName:
        // The name goes through setName(), so the rules for characters and duplicates hold for
        // names from a file too, and the table's index is told.
        setName(item.resval.rstring);
        break;
      case AcDb::kDxfInt16:
        mFrozen = (item.resval.rint & 1) != 0;
        mLocked = (item.resval.rint & 4) != 0;
        break;
      case AcDb::kDxfColor:
        mOff = item.resval.rint < 0;
        // The sign has to go before the conversion to unsigned: -3 becomes index 3 with mOff set,
        // whereas converting -3 directly would give 65533.
        mColor.setColorIndex(Adesk::UInt16(item.resval.rint < 0 ? -item.resval.rint : item.resval.rint));
        break;
      case AcDb::kDxfColorRGB:
        // The bytes are packed as 0xRRGGBB, and each cast keeps the lowest one: 0xFF8000 gives
        // 255, 128 and 0. This replaces the color set from the index, so it relies on coming after
        // that group, the order dxfOutFields() writes.
        mColor.setRGB(Adesk::UInt8(item.resval.rlong >> 16), Adesk::UInt8(item.resval.rlong >> 8),
                      Adesk::UInt8(item.resval.rlong));
        break;
      case AcDb::kDxfLinetypeName:
        // The name is looked up among the linetypes already in the database; if it is not found,
        // mLinetypeId stays as it was.
        if (db != nullptr)
          if (auto* linetypes = pfPeek<AcDbLinetypeTable>(db->linetypeTableId()))
            if (!PfDbAccess::find(linetypes, item.resval.rstring).isNull())
              mLinetypeId = PfDbAccess::find(linetypes, item.resval.rstring);
        break;
      case 290:
        mPlottable = item.resval.rint != 0;
        break;
      case AcDb::kDxfLineWeight:
        // The same rule as in setLineWeight(). A value that breaks it leaves mLineWeight alone and
        // is noted instead of ending the read.
        if (pfIsLineWeight(item.resval.rint) && item.resval.rint != AcDb::kLnWtByLayer &&
            item.resval.rint != AcDb::kLnWtByBlock)
          mLineWeight = AcDb::LineWeight(item.resval.rint);
        else
          pfDxfNoteReplaced(this, item.restype, item.resval.rint, "the default lineweight");
        break;
      default:
        break;
    }
  });
}

AcDbLinetypeTableRecord::~AcDbLinetypeTableRecord() = default;

// As with the name, this form hands out a copy for the caller to release, and the const char* form
// lends the record's own text.
Acad::ErrorStatus AcDbLinetypeTableRecord::comments(char*& pString) const {
  pString = pfNewHostString(mComments.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(const char*& pString) const {
  pString = mComments.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const char* pString) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mComments = pString != nullptr ? pString : "";
  return Acad::eOk;
}

void AcDbLinetypeTableRecord::setNumDashes(int count) {
  // Growing keeps the present dashes and adds new ones of length 0.0; shrinking drops them from
  // the end. mPatternLength is not recalculated here or in setDashLengthAt().
  if (count >= 0 && assertWriteEnabled()) mDashes.resize(size_t(count), 0.0);
}

// An index out of range gives 0.0, which a real dash may have too, so compare with numDashes() to
// tell them apart.
double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
  return index >= 0 && index < numDashes() ? mDashes[size_t(index)] : 0.0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double value) {
  if (index < 0 || index >= numDashes()) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mDashes[size_t(index)] = value;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbLinetypeTableRecord");
  filer->writeString(AcDb::kDxfSymbolTableName, PfDbAccess::name(this).c_str());
  filer->writeInt16(AcDb::kDxfInt16, 0);
  filer->writeString(AcDb::kDxfDescription, mComments.c_str());
  filer->writeInt16(AcDb::DxfCode(72), 65);
  filer->writeInt16(AcDb::DxfCode(73), Adesk::Int16(mDashes.size()));
  filer->writeDouble(AcDb::kDxfReal, mPatternLength);
  for (double dash : mDashes) {
    filer->writeDouble(AcDb::kDxfDashLength, dash);
    filer->writeInt16(AcDb::DxfCode(74), 0);
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // The dashes are appended as their groups arrive, so reading into a record that already has a
  // pattern would otherwise add to it. The number of dashes follows from the groups themselves,
  // not from the count written in group 73.
  mDashes.clear();
  return pfReadSubclass(filer, "AcDbLinetypeTableRecord", [&](const resbuf& item) {
    switch (item.restype) {
      case AcDb::kDxfSymbolTableName:
        setName(item.resval.rstring);
        break;
      case AcDb::kDxfDescription:
        mComments = pfItemText(item);
        break;
      case AcDb::kDxfReal:
        mPatternLength = item.resval.rreal;
        break;
      case AcDb::kDxfDashLength:
        mDashes.push_back(item.resval.rreal);
        break;
      default:
        break;
    }
  });
}

AcDbTextStyleTableRecord::~AcDbTextStyleTableRecord() = default;

Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(char*& fontFileName) const {
  fontFileName = pfNewHostString(mFileName.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const char*& fontFileName) const {
  fontFileName = mFileName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const char* fontFileName) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Null clears the file name, and bigFontFileName below follows the same rule.
  mFileName = fontFileName != nullptr ? fontFileName : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(char*& fontFileName) const {
  fontFileName = pfNewHostString(mBigFontFileName.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(const char*& fontFileName) const {
  fontFileName = mBigFontFileName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const char* fontFileName) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mBigFontFileName = fontFileName != nullptr ? fontFileName : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
  // Zero is allowed: by the usual convention it means that the style sets no fixed text height.
  if (size < 0.0) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mTextSize = size;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double xScale) {
  // Zero is refused along with negative values, as it would leave the characters without any
  // width.
  if (xScale <= 0.0) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mXScale = xScale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double obliquingAngle) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mObliquingAngle = obliquingAngle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setPriorSize(double priorSize) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mPriorSize = priorSize;
  return Acad::eOk;
}

void AcDbTextStyleTableRecord::setIsShapeFile(bool shape) {
  if (assertWriteEnabled()) mShapeFile = shape;
}

void AcDbTextStyleTableRecord::setIsVertical(bool vertical) {
  if (assertWriteEnabled()) mVertical = vertical;
}

void AcDbTextStyleTableRecord::setFlagBits(Adesk::UInt8 flagBits) {
  if (assertWriteEnabled()) mFlagBits = flagBits;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbTextStyleTableRecord");
  filer->writeString(AcDb::kDxfSymbolTableName, PfDbAccess::name(this).c_str());
  // Shape file is bit 1 and vertical is bit 4, so both together give 5. mFlagBits is separate and
  // has its own group, 71.
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16((mShapeFile ? 1 : 0) | (mVertical ? 4 : 0)));
  filer->writeDouble(AcDb::kDxfTxtSize, mTextSize);
  filer->writeDouble(AcDb::kDxfTxtStyleXScale, mXScale);
  filer->writeDouble(AcDb::kDxfAngle, mObliquingAngle);
  filer->writeInt16(AcDb::DxfCode(71), mFlagBits);
  filer->writeDouble(AcDb::DxfCode(42), mPriorSize);
  filer->writeString(AcDb::kDxfTextFontFile, mFileName.c_str());
  filer->writeString(AcDb::kDxfTextBigFontFile, mBigFontFileName.c_str());
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  return pfReadSubclass(filer, "AcDbTextStyleTableRecord", [&](const resbuf& item) {
    // resval is a union, so text means something only in the cases whose group holds a string. The
    // numeric cases must not use it.
    const char* text = item.resval.rstring;
    switch (item.restype) {
      case AcDb::kDxfSymbolTableName:
        setName(text);
        break;
      case AcDb::kDxfInt16:
        mShapeFile = (item.resval.rint & 1) != 0;
        mVertical = (item.resval.rint & 4) != 0;
        break;
      case AcDb::kDxfTxtSize:
        mTextSize = item.resval.rreal;
        break;
      case AcDb::kDxfTxtStyleXScale:
        mXScale = item.resval.rreal;
        break;
      case AcDb::kDxfAngle:
        mObliquingAngle = item.resval.rreal;
        break;
      case 71:
        mFlagBits = Adesk::UInt8(item.resval.rint);
        break;
      case 42:
        mPriorSize = item.resval.rreal;
        break;
      case AcDb::kDxfTextFontFile:
        // A missing string becomes an empty one, as in setFileName().
        mFileName = text != nullptr ? text : "";
        break;
      case AcDb::kDxfTextBigFontFile:
        mBigFontFileName = text != nullptr ? text : "";
        break;
      default:
        break;
    }
  });
}

AcDbRegAppTableRecord::~AcDbRegAppTableRecord() = default;
AcDbViewTableRecord::~AcDbViewTableRecord() = default;
AcDbUCSTableRecord::~AcDbUCSTableRecord() = default;
