// The filers through which every object files its fields: AcDbDwgFiler (binary, in the order written) and
// AcDbDxfFiler (group-coded items). Copying, entity lists and drawing files are filers; custom classes file themselves.
#pragma once

#include "acdb.h"
#include "adsdef.h"
#include "dbid.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gescl3d.h"
#include "gevec3d.h"

class AcDbDatabase;

class PF_API AcDbDwgFiler {
 public:
  virtual ~AcDbDwgFiler();

  virtual Acad::ErrorStatus filerStatus() const { return mStatus; }
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus es) { mStatus = es; }
  virtual void resetFilerStatus() { mStatus = Acad::eOk; }
  virtual AcDbDatabase* database() const { return nullptr; }

  // Every value is filed as bytes through these two; the typed members below are built on them.
  virtual Acad::ErrorStatus readBytes(void* buffer, Adesk::UIntPtr length) = 0;
  virtual Acad::ErrorStatus writeBytes(const void* buffer, Adesk::UIntPtr length) = 0;

  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) { return readId(id); }
  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) { return writeId(id); }
  Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) { return readId(id); }
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) { return writeId(id); }
  Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) { return readId(id); }
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) { return writeId(id); }
  Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) { return readId(id); }
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) { return writeId(id); }

  // The string is allocated with the host's allocator (free it with acutDelString).
  Acad::ErrorStatus readString(char** value);
  Acad::ErrorStatus writeString(const char* value);
  // The chunk's buffer is allocated with the host's allocator.
  Acad::ErrorStatus readBChunk(ads_binary* value);
  Acad::ErrorStatus writeBChunk(const ads_binary& value);
  Acad::ErrorStatus readAcDbHandle(AcDbHandle* value);
  Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& value);
  Acad::ErrorStatus readInt8(Adesk::Int8* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeInt8(Adesk::Int8 value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readInt16(Adesk::Int16* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeInt16(Adesk::Int16 value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readInt32(Adesk::Int32* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeInt32(Adesk::Int32 value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readInt64(Adesk::Int64* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeInt64(Adesk::Int64 value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readUInt8(Adesk::UInt8* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeUInt8(Adesk::UInt8 value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readUInt16(Adesk::UInt16* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeUInt16(Adesk::UInt16 value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readUInt32(Adesk::UInt32* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeUInt32(Adesk::UInt32 value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readBoolean(Adesk::Boolean* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeBoolean(Adesk::Boolean value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readBool(bool* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeBool(bool value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readDouble(double* value) { return readBytes(value, sizeof *value); }
  Acad::ErrorStatus writeDouble(double value) { return writeBytes(&value, sizeof value); }
  Acad::ErrorStatus readPoint2d(AcGePoint2d* value);
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& value);
  Acad::ErrorStatus readPoint3d(AcGePoint3d* value);
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& value);
  Acad::ErrorStatus readVector2d(AcGeVector2d* value);
  Acad::ErrorStatus writeVector2d(const AcGeVector2d& value);
  Acad::ErrorStatus readVector3d(AcGeVector3d* value);
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& value);
  Acad::ErrorStatus readScale3d(AcGeScale3d* value);
  Acad::ErrorStatus writeScale3d(const AcGeScale3d& value);

 protected:
  AcDbDwgFiler() = default;
  // Ids are filed as their handles by file filers; in memory filers may file the id itself.
  virtual Acad::ErrorStatus readId(AcDbObjectId* id);
  virtual Acad::ErrorStatus writeId(const AcDbObjectId& id);

 private:
  Acad::ErrorStatus mStatus = Acad::eOk;
};

class PF_API AcDbDxfFiler {
 public:
  enum { kDfltPrec = -1, kMaxPrec = 16 };

  virtual ~AcDbDxfFiler();

  virtual Acad::ErrorStatus filerStatus() const { return mStatus; }
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus es) { mStatus = es; }
  virtual void resetFilerStatus() { mStatus = Acad::eOk; }
  virtual AcDbDatabase* database() const { return nullptr; }

  // The next item (the caller's resbuf; a text value is the host's allocation, freed by the caller unless
  // it is released as part of a chain); eEndOfObject when the object's items are used up.
  virtual Acad::ErrorStatus readItem(resbuf* item) = 0;
  Acad::ErrorStatus readResBuf(resbuf* item) { return readItem(item); }
  // The item just read is read again by the next readItem.
  virtual void pushBackItem() = 0;
  virtual bool atEOF() = 0;
  // At a (100 . className) marker: consumes it and answers true; otherwise leaves the position.
  virtual bool atSubclassData(const char* className) = 0;
  virtual bool atExtendedData() { return false; }
  virtual bool atEmbeddedObjectStart() { return false; }

  // Every value is written as one group-coded item through writeItem; the typed members are built on it.
  virtual Acad::ErrorStatus writeItem(const resbuf& item) = 0;
  Acad::ErrorStatus writeResBuf(const resbuf& item) { return writeItem(item); }
  Acad::ErrorStatus writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id);
  Acad::ErrorStatus writeInt8(AcDb::DxfCode code, Adesk::Int8 value) { return writeInt16(code, value); }
  Acad::ErrorStatus writeString(AcDb::DxfCode code, const char* value);
  Acad::ErrorStatus writeBChunk(AcDb::DxfCode code, const ads_binary& value);
  Acad::ErrorStatus writeAcDbHandle(AcDb::DxfCode code, const AcDbHandle& value);
  Acad::ErrorStatus writeInt16(AcDb::DxfCode code, Adesk::Int16 value);
  Acad::ErrorStatus writeInt32(AcDb::DxfCode code, Adesk::Int32 value);
  Acad::ErrorStatus writeUInt16(AcDb::DxfCode code, Adesk::UInt16 value) {
    return writeInt16(code, Adesk::Int16(value));
  }
  Acad::ErrorStatus writeUInt32(AcDb::DxfCode code, Adesk::UInt32 value) {
    return writeInt32(code, Adesk::Int32(value));
  }
  Acad::ErrorStatus writeBoolean(AcDb::DxfCode code, Adesk::Boolean value) { return writeInt16(code, value ? 1 : 0); }
  Acad::ErrorStatus writeBool(AcDb::DxfCode code, bool value) { return writeInt16(code, value ? 1 : 0); }
  Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double value, int precision = kDfltPrec);
  Acad::ErrorStatus writeAngle(AcDb::DxfCode code, double value, int precision = kDfltPrec) {
    return writeDouble(code, value, precision);
  }
  Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& value, int precision = kDfltPrec);
  Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& value, int precision = kDfltPrec);
  Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& value, int precision = kDfltPrec);
  Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& value, int precision = kDfltPrec);
  Acad::ErrorStatus writeScale3d(AcDb::DxfCode code, const AcGeScale3d& value, int precision = kDfltPrec);
  // Marks the start of extended data (-3) for the filers that write it.
  virtual Acad::ErrorStatus writeXDataStart();
  virtual bool includesDefaultValues() const { return true; }
  virtual int precision() const { return mPrecision; }
  virtual void setPrecision(int precision) { mPrecision = precision; }

 protected:
  AcDbDxfFiler() = default;

 private:
  Acad::ErrorStatus mStatus = Acad::eOk;
  int mPrecision = kDfltPrec;
};
