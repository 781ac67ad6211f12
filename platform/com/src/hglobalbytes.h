// The bytes of a movable global memory block, read and written at offsets and grown as needed; shared by the
// memory stream and the memory lock bytes. Private to the library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace pfcom {

class GlobalBytes {
 public:
  // Takes the block (a new empty one when null); frees it at the end when deleteOnRelease.
  GlobalBytes(HGLOBAL block, BOOL deleteOnRelease);
  ~GlobalBytes();
  GlobalBytes(const GlobalBytes&) = delete;
  GlobalBytes& operator=(const GlobalBytes&) = delete;

  bool valid() const { return m_block != nullptr; }
  HGLOBAL block() const { return m_block; }
  uint64_t size() const { return m_size; }
  // Bytes read (fewer past the end).
  ULONG readAt(uint64_t offset, void* into, ULONG count) const;
  // False when the block cannot grow.
  bool writeAt(uint64_t offset, const void* from, ULONG count);
  bool resize(uint64_t size);

 private:
  HGLOBAL m_block;
  BOOL m_deleteOnRelease;
  uint64_t m_size;  // the logical size: the block may be larger
};

}  // namespace pfcom

struct IStream;

namespace pfcom {

// A stream over the bytes, starting at offset 0; its clones and other streams made on the same bytes share them.
IStream* NewMemoryStream(std::shared_ptr<GlobalBytes> bytes);

}  // namespace pfcom
