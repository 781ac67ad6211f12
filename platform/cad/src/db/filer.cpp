// The typed members of the two filer interfaces, built on their byte and item primitives.
#include <cstring>
#include <new>

#include "acutads.h"
#include "dbfiler.h"
#include "objecttable.h"
#include "rbvalue.h"

namespace {

// The geometry values travel as their doubles in order: x, y and, for the 3D ones, z.
template <class Xy>
Acad::ErrorStatus readXy(AcDbDwgFiler& filer, Xy* value) {
  // The zero fill means a read that fails without touching the buffer gives (0, 0). The value is
  // set whether or not the read worked, so only the returned status tells a failure from a real
  // origin.
  double xy[2] = {};
  const Acad::ErrorStatus es = filer.readBytes(xy, sizeof xy);
  value->set(xy[0], xy[1]);
  return es;
}

// Points, vectors and scales can share this because it asks only for a three-argument set;
// AcGeScale3d fits although its fields are sx, sy and sz.
template <class Xyz>
Acad::ErrorStatus readXyz(AcDbDwgFiler& filer, Xyz* value) {
  double xyz[3] = {};
  const Acad::ErrorStatus es = filer.readBytes(xyz, sizeof xyz);
  value->set(xyz[0], xyz[1], xyz[2]);
  return es;
}

}  // namespace

AcDbDwgFiler::~AcDbDwgFiler() = default;

// The reference travels as the id's serial number and is turned back into an id through the object
// table. After a failed read the id keeps its former value.
Acad::ErrorStatus AcDbDwgFiler::readId(AcDbObjectId* id) {
  Adesk::IntDbId raw = 0;
  const Acad::ErrorStatus es = readBytes(&raw, sizeof raw);
  if (es == Acad::eOk) id->setFromOldId(raw);
  return es;
}

// A null id has the old id 0, so it is written as 0 in the same width as any other id.
Acad::ErrorStatus AcDbDwgFiler::writeId(const AcDbObjectId& id) {
  const Adesk::IntDbId raw = id.asOldId();
  return writeBytes(&raw, sizeof raw);
}

// The text is allocated with new[], so the caller frees it with delete[], as
// AcDbGroup::dwgInFields does. The result is null both after an error and for a stored null
// string; the status tells the two apart.
Acad::ErrorStatus AcDbDwgFiler::readString(char** value) {
  *value = nullptr;
  Adesk::Int32 length = 0;
  Acad::ErrorStatus es = readInt32(&length);
  if (es != Acad::eOk) return es;
  if (length < 0) return Acad::eOk;  // a null string was written
  // The extra byte is for the terminator, which is not in the stream: "ABC" travels as length 3
  // and three bytes, and is read into four.
  char* text = new (std::nothrow) char[size_t(length) + 1];
  if (text == nullptr) return Acad::eOutOfMemory;
  es = readBytes(text, Adesk::UIntPtr(length));
  text[length] = '\0';
  if (es != Acad::eOk) {
    // A partly read text is dropped, so a caller that gets an error has nothing to free.
    delete[] text;
    return es;
  }
  *value = text;
  return Acad::eOk;
}

// The length goes first, then the bytes without a terminator. Null is written as -1 and an empty
// string as 0, which lets readString give back the same one of the two.
Acad::ErrorStatus AcDbDwgFiler::writeString(const char* value) {
  if (value == nullptr) return writeInt32(-1);
  const auto length = Adesk::Int32(std::strlen(value));
  Acad::ErrorStatus es = writeInt32(length);
  return es == Acad::eOk ? writeBytes(value, Adesk::UIntPtr(length)) : es;
}

// A chunk is an Int16 length followed by its bytes. The result is emptied first, so a failed
// length read, or a length of zero or less, leaves clen 0 and a null buf. Otherwise buf comes from
// new[].
Acad::ErrorStatus AcDbDwgFiler::readBChunk(ads_binary* value) {
  value->clen = 0;
  value->buf = nullptr;
  Adesk::Int16 length = 0;
  Acad::ErrorStatus es = readInt16(&length);
  if (es != Acad::eOk || length <= 0) return es;
  value->buf = new (std::nothrow) char[size_t(length)];
  if (value->buf == nullptr) return Acad::eOutOfMemory;
  value->clen = length;
  return readBytes(value->buf, Adesk::UIntPtr(length));
}

// This mirrors readBChunk and must change with it: a chunk whose clen is zero or less is written
// as its length alone, and buf is not looked at.
Acad::ErrorStatus AcDbDwgFiler::writeBChunk(const ads_binary& value) {
  Acad::ErrorStatus es = writeInt16(value.clen);
  return es == Acad::eOk && value.clen > 0 ? writeBytes(value.buf, Adesk::UIntPtr(value.clen)) : es;
}

Acad::ErrorStatus AcDbDwgFiler::readAcDbHandle(AcDbHandle* value) {
  Adesk::UInt64 raw = 0;
  const Acad::ErrorStatus es = readBytes(&raw, sizeof raw);
  *value = AcDbHandle(uint64_t(raw));
  return es;
}

// The handle goes out as its raw 64-bit number here, while the DXF filer below writes it as hex
// text.
Acad::ErrorStatus AcDbDwgFiler::writeAcDbHandle(const AcDbHandle& value) {
  const Adesk::UInt64 raw = Adesk::UInt64(value);
  return writeBytes(&raw, sizeof raw);
}

Acad::ErrorStatus AcDbDwgFiler::readPoint2d(AcGePoint2d* value) { return readXy(*this, value); }

Acad::ErrorStatus AcDbDwgFiler::writePoint2d(const AcGePoint2d& value) {
  // Copying the fields into an array makes exactly two doubles go out in the order readXy expects,
  // independent of how the point class is laid out.
  const double xy[2] = {value.x, value.y};
  return writeBytes(xy, sizeof xy);
}

Acad::ErrorStatus AcDbDwgFiler::readPoint3d(AcGePoint3d* value) { return readXyz(*this, value); }

Acad::ErrorStatus AcDbDwgFiler::writePoint3d(const AcGePoint3d& value) {
  const double xyz[3] = {value.x, value.y, value.z};
  return writeBytes(xyz, sizeof xyz);
}

Acad::ErrorStatus AcDbDwgFiler::readVector2d(AcGeVector2d* value) { return readXy(*this, value); }

Acad::ErrorStatus AcDbDwgFiler::writeVector2d(const AcGeVector2d& value) {
  const double xy[2] = {value.x, value.y};
  return writeBytes(xy, sizeof xy);
}

Acad::ErrorStatus AcDbDwgFiler::readVector3d(AcGeVector3d* value) { return readXyz(*this, value); }

Acad::ErrorStatus AcDbDwgFiler::writeVector3d(const AcGeVector3d& value) {
  const double xyz[3] = {value.x, value.y, value.z};
  return writeBytes(xyz, sizeof xyz);
}

Acad::ErrorStatus AcDbDwgFiler::readScale3d(AcGeScale3d* value) { return readXyz(*this, value); }

Acad::ErrorStatus AcDbDwgFiler::writeScale3d(const AcGeScale3d& value) {
  const double xyz[3] = {value.sx, value.sy, value.sz};
  return writeBytes(xyz, sizeof xyz);
}

AcDbDxfFiler::~AcDbDxfFiler() = default;

namespace {

// Items are handed to writeItem from the stack: a writer files hundreds of thousands of them.
resbuf item(AcDb::DxfCode code) {
  // The braces zero the whole item, so union members that a writer leaves alone hold no stack
  // leftovers.
  resbuf rb{};
  rb.restype = short(code);
  return rb;
}

// Every point, vector and scale becomes one item of three doubles; the 2D writers pass 0.0 for z.
Acad::ErrorStatus writePoint(AcDbDxfFiler* filer, AcDb::DxfCode code, double x, double y, double z) {
  resbuf rb = item(code);
  rb.resval.rpoint[0] = x;
  rb.resval.rpoint[1] = y;
  rb.resval.rpoint[2] = z;
  return filer->writeItem(rb);
}

}  // namespace

Acad::ErrorStatus AcDbDxfFiler::writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id) {
  resbuf rb = item(code);
  rb.resval.rlname[0] = id.asOldId();
  rb.resval.rlname[1] = 0;
  return writeItem(rb);
}

// Unlike the DWG form, this one does not keep null apart from empty: both are written as an empty
// string. The item only borrows the text, so the pointer has to stay valid until writeItem
// returns.
Acad::ErrorStatus AcDbDxfFiler::writeString(AcDb::DxfCode code, const char* value) {
  resbuf rb = item(code);
  rb.resval.rstring = const_cast<char*>(value != nullptr ? value : "");
  return writeItem(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeBChunk(AcDb::DxfCode code, const ads_binary& value) {
  resbuf rb = item(code);
  // This copies the length and the pointer, not the bytes, which stay with the caller.
  rb.resval.rbinary = value;
  return writeItem(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeAcDbHandle(AcDb::DxfCode code, const AcDbHandle& value) {
  // Sixteen hex digits for a 64-bit handle, plus the terminator. The buffer ends with this call,
  // so a writeItem that wants to keep the text must copy it.
  char text[17];
  value.getIntoAsciiBuffer(text);
  return writeString(code, text);
}

Acad::ErrorStatus AcDbDxfFiler::writeInt16(AcDb::DxfCode code, Adesk::Int16 value) {
  resbuf rb = item(code);
  rb.resval.rint = value;
  return writeItem(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writeInt32(AcDb::DxfCode code, Adesk::Int32 value) {
  resbuf rb = item(code);
  rb.resval.rlong = value;
  return writeItem(rb);
}

// The unnamed last argument has no effect here: the double is handed to writeItem unrounded.
Acad::ErrorStatus AcDbDxfFiler::writeDouble(AcDb::DxfCode code, double value, int) {
  resbuf rb = item(code);
  rb.resval.rreal = value;
  return writeItem(rb);
}

Acad::ErrorStatus AcDbDxfFiler::writePoint2d(AcDb::DxfCode code, const AcGePoint2d& value, int) {
  return writePoint(this, code, value.x, value.y, 0.0);
}

Acad::ErrorStatus AcDbDxfFiler::writePoint3d(AcDb::DxfCode code, const AcGePoint3d& value, int) {
  return writePoint(this, code, value.x, value.y, value.z);
}

Acad::ErrorStatus AcDbDxfFiler::writeVector2d(AcDb::DxfCode code, const AcGeVector2d& value, int) {
  return writePoint(this, code, value.x, value.y, 0.0);
}

Acad::ErrorStatus AcDbDxfFiler::writeVector3d(AcDb::DxfCode code, const AcGeVector3d& value, int) {
  return writePoint(this, code, value.x, value.y, value.z);
}

Acad::ErrorStatus AcDbDxfFiler::writeScale3d(AcDb::DxfCode code, const AcGeScale3d& value, int) {
  return writePoint(this, code, value.sx, value.sy, value.sz);
}

// The item is a bare marker: its restype is set and its value stays zero.
Acad::ErrorStatus AcDbDxfFiler::writeXDataStart() {
  resbuf rb{};
  rb.restype = -3;
  return writeItem(rb);
}
