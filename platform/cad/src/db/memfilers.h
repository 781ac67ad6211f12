// Filers in memory: a DWG filer over a byte buffer (copies and clones), and a DXF filer over a resbuf chain
// (entity lists of acdbEntGet and acdbEntMod).
#pragma once

#include <vector>
#include "dbfiler.h"

class PfMemoryDwgFiler : public AcDbDwgFiler {
 public:
  explicit PfMemoryDwgFiler(AcDb::FilerType type = AcDb::kCopyFiler) : mType(type) {}
  AcDb::FilerType filerType() const override { return mType; }
  Acad::ErrorStatus readBytes(void* buffer, Adesk::UIntPtr length) override;
  Acad::ErrorStatus writeBytes(const void* buffer, Adesk::UIntPtr length) override;
  void rewind() { mReadAt = 0; }

 private:
  AcDb::FilerType mType;
  std::vector<unsigned char> mBytes;
  size_t mReadAt = 0;
};

// Writing appends copies of the items to a chain; reading walks a chain (not owned) item by item.
// Items read are shallow copies: a text points into the chain, so the chain must outlive their use.
class PfResbufDxfFiler : public AcDbDxfFiler {
 public:
  PfResbufDxfFiler() = default;
  explicit PfResbufDxfFiler(const resbuf* readFrom) : mNext(readFrom) {}
  ~PfResbufDxfFiler() override;

  AcDb::FilerType filerType() const override { return AcDb::kBagFiler; }
  Acad::ErrorStatus readItem(resbuf* item) override;
  void pushBackItem() override;
  bool atEOF() override { return mNext == nullptr; }
  bool atSubclassData(const char* className) override;
  bool atExtendedData() override;
  Acad::ErrorStatus writeItem(const resbuf& item) override;

  // Hands over the written chain to the caller.
  resbuf* takeChain();

 private:
  resbuf* mHead = nullptr;
  resbuf* mTail = nullptr;
  const resbuf* mNext = nullptr;
  const resbuf* mLast = nullptr;
};
