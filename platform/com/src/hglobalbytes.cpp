// The bytes of a global memory block behind the memory stream and lock bytes.
#include "hglobalbytes.h"

#include <cstring>

namespace pfcom {

GlobalBytes::GlobalBytes(HGLOBAL block, BOOL deleteOnRelease)
    : m_block(block), m_deleteOnRelease(deleteOnRelease), m_size(0) {
  if (m_block == nullptr) {
    m_block = GlobalAlloc(GMEM_MOVEABLE, 0);
    m_deleteOnRelease = deleteOnRelease;
  } else {
    m_size = GlobalSize(m_block);  // a given block is taken whole, as its contents
  }
}

GlobalBytes::~GlobalBytes() {
  if (m_deleteOnRelease && m_block != nullptr) GlobalFree(m_block);
}

ULONG GlobalBytes::readAt(uint64_t offset, void* into, ULONG count) const {
  if (m_block == nullptr || offset >= m_size) return 0;
  uint64_t available = m_size - offset;
  ULONG n = available < count ? static_cast<ULONG>(available) : count;
  const auto* base = static_cast<const unsigned char*>(GlobalLock(m_block));
  if (base == nullptr) return 0;
  std::memcpy(into, base + offset, n);
  GlobalUnlock(m_block);
  return n;
}

bool GlobalBytes::resize(uint64_t size) {
  if (m_block == nullptr) return false;
  if (size > GlobalSize(m_block)) {
    // Grow by half again, so that a stream written in small pieces is not copied at every write.
    uint64_t capacity = size + size / 2;
    HGLOBAL grown = GlobalReAlloc(m_block, static_cast<SIZE_T>(capacity), GMEM_MOVEABLE);
    if (grown == nullptr) grown = GlobalReAlloc(m_block, static_cast<SIZE_T>(size), GMEM_MOVEABLE);
    if (grown == nullptr) return false;
    m_block = grown;
  }
  m_size = size;
  return true;
}

bool GlobalBytes::writeAt(uint64_t offset, const void* from, ULONG count) {
  if (count == 0) return true;
  uint64_t end = offset + count;
  uint64_t oldSize = m_size;
  if (end > m_size && !resize(end)) return false;
  auto* base = static_cast<unsigned char*>(GlobalLock(m_block));
  if (base == nullptr) return false;
  if (offset > oldSize) std::memset(base + oldSize, 0, static_cast<size_t>(offset - oldSize));
  std::memcpy(base + offset, from, count);
  GlobalUnlock(m_block);
  return true;
}

}  // namespace pfcom
