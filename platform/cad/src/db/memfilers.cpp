// The in-memory filers.
#include "memfilers.h"

#include <cstring>

#include "acutads.h"
#include "rbvalue.h"

// Moves data through memory in place of a file: bytes go through a growing buffer, DXF items
// through a linked chain. Byte writes go at the end whatever the read position, so writing and
// then reading needs no repositioning in between. A read that asks for more than remains copies
// nothing and leaves the position where it was.
Acad::ErrorStatus PfMemoryDwgFiler::readBytes(void* buffer, Adesk::UIntPtr length) {
  if (mReadAt + length > mBytes.size()) {
    setFilerStatus(Acad::eEndOfFile);
    return Acad::eEndOfFile;
  }
  std::memcpy(buffer, mBytes.data() + mReadAt, length);
  mReadAt += length;
  return Acad::eOk;
}

Acad::ErrorStatus PfMemoryDwgFiler::writeBytes(const void* buffer, Adesk::UIntPtr length) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  mBytes.insert(mBytes.end(), bytes, bytes + length);
  return Acad::eOk;
}

PfResbufDxfFiler::~PfResbufDxfFiler() { acutRelRb(mHead); }

Acad::ErrorStatus PfResbufDxfFiler::readItem(resbuf* item) {
  if (mNext == nullptr) return Acad::eEndOfObject;
  *item = *mNext;
  // Cuts the copy loose, so that the caller's item does not lead into the rest of the chain.
  item->rbnext = nullptr;
  mLast = mNext;
  mNext = mNext->rbnext;
  return Acad::eOk;
}

void PfResbufDxfFiler::pushBackItem() {
  if (mLast != nullptr) {
    // Only one step back is remembered; a second call without a read between does nothing.
    mNext = mLast;
    mLast = nullptr;
  }
}

bool PfResbufDxfFiler::atSubclassData(const char* className) {
  if (mNext == nullptr || mNext->restype != AcDb::kDxfSubclass || mNext->resval.rstring == nullptr ||
      std::strcmp(mNext->resval.rstring, className) != 0)
    return false;
  // A matching marker is consumed, but can still be pushed back; otherwise the position does not
  // move.
  mLast = mNext;
  mNext = mNext->rbnext;
  return true;
}

bool PfResbufDxfFiler::atExtendedData() {
  return mNext != nullptr && (mNext->restype == AcDb::kDxfXDataStart || mNext->restype == AcDb::kDxfRegAppName);
}

Acad::ErrorStatus PfResbufDxfFiler::writeItem(const resbuf& item) {
  resbuf* copy = pfCopyRbNode(&item);
  if (copy == nullptr) return Acad::eOutOfMemory;
  copy->rbnext = nullptr;
  mTail = pfAppendRb(mHead, mTail, copy);
  return Acad::eOk;
}

resbuf* PfResbufDxfFiler::takeChain() {
  resbuf* chain = mHead;
  // Forgetting the chain keeps the destructor from releasing what the caller now owns.
  mHead = mTail = nullptr;
  return chain;
}
