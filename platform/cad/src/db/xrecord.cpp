// AcDbXrecord: arbitrary group-coded data in a non-graphical object.
#include "acutads.h"
#include "dbxrecrd.h"
#include "dxf/dxfread.h"
#include "memfilers.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "valueranges.h"

// Keeps an arbitrary list of group-coded values as a resbuf chain the record owns, with a merge
// style and a flag for translating references. Chains are copied on the way in and on the way out,
// so the caller's chain and the record's stay separate. The binary methods file a count and then
// each item by its kind of value, and reading must follow the order of writing. The DXF methods
// put the merge style ahead of the items.
PF_DEFINE_BUILTIN(AcDbXrecord, AcDbObject, "XRECORD")

namespace {

// Group codes an xrecord can hold: any data code, but not the object's own markers (0, 5, 100, 102, 105, -n).
bool isDataCode(int code) {
  // Codes from 1 to 4999 pass only when pfRbValueOf knows a kind of value for them, as the binary
  // methods below pick the form of an item by that kind.
  return code > 0 && code != 5 && code != 100 && code != 102 && code != 105 && code < 5000 &&
         pfRbValueOf(code) != PfRbValue::None;
}

}  // namespace

AcDbXrecord::AcDbXrecord() = default;

AcDbXrecord::~AcDbXrecord() { acutRelRb(mData); }

// The caller owns the copy and must free it. An empty record gives null with eOk; null counts as
// out of memory only when there was data to copy.
Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** ppRb, AcDbDatabase*) const {
  if (ppRb == nullptr) return Acad::eNullPtr;
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  *ppRb = pfCopyRbChain(mData);
  return (mData != nullptr && *ppRb == nullptr) ? Acad::eOutOfMemory : Acad::eOk;
}

// The whole chain is checked, then copied, and the old data is freed last, so every error return
// leaves the record's data as it was.
Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& pRb, AcDbDatabase*) {
  for (const resbuf* rb = &pRb; rb != nullptr; rb = rb->rbnext)
    if (!isDataCode(rb->restype)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  resbuf* copy = pfCopyRbChain(&pRb);
  if (copy == nullptr) return Acad::eOutOfMemory;
  acutRelRb(mData);
  mData = copy;
  return Acad::eOk;
}

void AcDbXrecord::setXlateReferences(bool translate) {
  if (assertWriteEnabled()) mXlateReferences = translate;
}

void AcDbXrecord::setMergeStyle(AcDb::DuplicateRecordCloning style) {
  if (pfIsMergeStyle(style) && assertWriteEnabled()) mMergeStyle = style;
}

Acad::ErrorStatus AcDbXrecord::dwgOutFields(AcDbDwgFiler* filer) const {
  AcDbObject::dwgOutFields(filer);
  // The data goes as its DXF items, the form every filer can carry.
  Adesk::Int32 count = 0;
  for (const resbuf* rb = mData; rb != nullptr; rb = rb->rbnext) ++count;
  // The items have no end mark, so the reader needs their number first.
  filer->writeInt32(count);
  for (const resbuf* rb = mData; rb != nullptr; rb = rb->rbnext) {
    filer->writeInt16(rb->restype);
    switch (pfRbValueOf(rb->restype)) {
      case PfRbValue::String:
        filer->writeString(rb->resval.rstring);
        break;
      case PfRbValue::Binary:
        filer->writeBChunk(rb->resval.rbinary);
        break;
      default:
        // Other kinds go as the raw bytes of the whole value union, which dwgInFields reads back
        // at the same size.
        filer->writeBytes(&rb->resval, sizeof rb->resval);
        break;
    }
  }
  filer->writeInt16(Adesk::Int16(mMergeStyle));
  filer->writeBool(mXlateReferences);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  Adesk::Int32 count = 0;
  filer->readInt32(&count);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  // The status is tested before each item, so a failed read ends the loop even when count promises
  // more.
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    Adesk::Int16 code = 0;
    filer->readInt16(&code);
    resbuf* rb = acutNewRb(code);
    switch (pfRbValueOf(code)) {
      case PfRbValue::String:
        filer->readString(&rb->resval.rstring);
        break;
      case PfRbValue::Binary:
        filer->readBChunk(&rb->resval.rbinary);
        break;
      default:
        filer->readBytes(&rb->resval, sizeof rb->resval);
        break;
    }
    tail = pfAppendRb(head, tail, rb);
  }
  acutRelRb(mData);
  mData = head;
  Adesk::Int16 style = 0;
  filer->readInt16(&style);
  mMergeStyle = AcDb::DuplicateRecordCloning(style);
  filer->readBool(&mXlateReferences);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbXrecord");
  // Written even for a record whose data starts with its own 280: the reader takes the first 280
  // as the style and the second as data.
  filer->writeInt16(AcDb::DxfCode(280), Adesk::Int16(mMergeStyle));
  for (const resbuf* rb = mData; rb != nullptr; rb = rb->rbnext) filer->writeItem(*rb);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  filer->atSubclassData("AcDbXrecord");
  // Everything up to extended data is the record's own data; 280 first is the merge style.
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  resbuf item;
  bool first = true;
  while (filer->readItem(&item) == Acad::eOk) {
    if (item.restype == AcDb::kDxfXDataStart || item.restype >= 1000) {
      // The item that ended the data is put back for whoever reads the extended data next.
      filer->pushBackItem();
      break;
    }
    if (first && item.restype == 280) {
      if (pfIsMergeStyle(item.resval.rint))
        mMergeStyle = AcDb::DuplicateRecordCloning(item.resval.rint);
      else
        pfDxfNoteReplaced(this, item.restype, item.resval.rint, "the merge style 1 (ignore)");
      first = false;
      continue;
    }
    first = false;
    if (resbuf* copy = pfCopyRbNode(&item)) tail = pfAppendRb(head, tail, copy);
  }
  acutRelRb(mData);
  mData = head;
  return filer->filerStatus();
}
