// IStream and ILockBytes over global memory (CreateStreamOnHGlobal, CreateILockBytesOnHGlobal).
#include <objidl.h>
#include <pfunknown.h>

#include <cstring>
#include <memory>
#include <new>

#include "hglobalbytes.h"

namespace {

// Presents a block of global memory as a COM stream and as a COM byte array, both passing reads,
// writes and resizing on to pfcom::GlobalBytes. A stream adds a current position and shares its
// bytes with its clones, so a write through one shows in the others. The byte array keeps its
// bytes to itself and takes an offset with each call. The create functions hand out an object only
// if valid() holds for its bytes. The functions that give back the handle recognise this code's
// own objects by dynamic_cast.
void ClearStat(STATSTG* stat, DWORD type, uint64_t size) {
  std::memset(stat, 0, sizeof *stat);
  stat->type = type;
  stat->cbSize.QuadPart = size;
}

class MemoryStream final : public PfUnknownObject<IStream, IID_ISequentialStream, IID_IStream> {
 public:
  MemoryStream(std::shared_ptr<pfcom::GlobalBytes> bytes, uint64_t position)
      : m_bytes(std::move(bytes)), m_position(position) {}

  STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    // The answer is S_OK however few bytes readAt delivers, so a caller finds the end of the data
    // by comparing *pcbRead with cb.
    ULONG n = m_bytes->readAt(m_position, pv, cb);
    m_position += n;
    if (pcbRead) *pcbRead = n;
    return S_OK;
  }
  STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    // Cleared before any check, so that both failure returns below report zero bytes written. The
    // position also stays put when writeAt fails.
    if (pcbWritten) *pcbWritten = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    if (!m_bytes->writeAt(m_position, pv, cb)) return STG_E_INSUFFICIENTMEMORY;
    m_position += cb;
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
  }
  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    int64_t base;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(m_position);
        break;
      case STREAM_SEEK_END:
        base = static_cast<int64_t>(m_bytes->size());
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    // Worked out signed, so that a move to before the start shows up as a negative target and
    // leaves the position alone. With 100 bytes, STREAM_SEEK_END and -10 give 90. A target past
    // the end is accepted, as nothing here compares it with the size.
    int64_t target = base + move.QuadPart;
    if (target < 0) return STG_E_INVALIDFUNCTION;
    m_position = static_cast<uint64_t>(target);
    if (newPosition) newPosition->QuadPart = m_position;
    return S_OK;
  }
  STDMETHODIMP SetSize(ULARGE_INTEGER size) override {
    // The position is not adjusted, so after shrinking it may lie past the new end. Clones see the
    // new size too.
    return m_bytes->resize(size.QuadPart) ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
  STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                      ULARGE_INTEGER* pcbWritten) override {
    if (target == nullptr) return STG_E_INVALIDPOINTER;
    uint64_t read = 0, written = 0;
    unsigned char chunk[4096];
    HRESULT result = S_OK;
    while (read < cb.QuadPart) {
      // Taking the minimum in 64 bits first makes the cast to ULONG lossless even for a huge cb. A
      // cb of 10000 goes in pieces of 4096, 4096 and 1808.
      ULONG want = static_cast<ULONG>(std::min<uint64_t>(sizeof chunk, cb.QuadPart - read));
      ULONG got = m_bytes->readAt(m_position, chunk, want);
      // Running out of source bytes before cb is reached is a normal end, not an error.
      if (got == 0) break;
      m_position += got;
      read += got;
      ULONG put = 0;
      result = target->Write(chunk, got, &put);
      // After a failed write the totals may differ: read and the position already include the
      // chunk, while written holds only what the target reported.
      written += put;
      if (FAILED(result)) break;
    }
    if (pcbRead) pcbRead->QuadPart = read;
    if (pcbWritten) pcbWritten->QuadPart = written;
    return result;
  }
  STDMETHODIMP Commit(DWORD) override { return S_OK; }  // memory has nothing to flush
  STDMETHODIMP Revert() override { return S_OK; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    // ClearStat zeroes the name pointer as well, so the caller gets no name to free, whichever
    // flag was passed.
    ClearStat(stat, STGTY_STREAM, m_bytes->size());
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }
  STDMETHODIMP Clone(IStream** clone) override {
    if (clone == nullptr) return STG_E_INVALIDPOINTER;
    *clone = new (std::nothrow) MemoryStream(m_bytes, m_position);
    // The clone starts at this stream's position, and from then on the two positions move
    // independently.
    return *clone ? S_OK : E_OUTOFMEMORY;
  }

  HGLOBAL block() const { return m_bytes->block(); }

 private:
  ~MemoryStream() = default;
  std::shared_ptr<pfcom::GlobalBytes> m_bytes;  // shared with clones
  uint64_t m_position;
};

class MemoryLockBytes final : public PfUnknownObject<ILockBytes, IID_ILockBytes> {
 public:
  MemoryLockBytes(HGLOBAL block, BOOL deleteOnRelease) : m_bytes(block, deleteOnRelease) {}
  bool valid() const { return m_bytes.valid(); }

  STDMETHODIMP ReadAt(ULARGE_INTEGER offset, void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    ULONG n = m_bytes.readAt(offset.QuadPart, pv, cb);
    if (pcbRead) *pcbRead = n;
    return S_OK;
  }
  STDMETHODIMP WriteAt(ULARGE_INTEGER offset, const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten) *pcbWritten = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    if (!m_bytes.writeAt(offset.QuadPart, pv, cb)) return STG_E_INSUFFICIENTMEMORY;
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
  }
  STDMETHODIMP Flush() override { return S_OK; }
  STDMETHODIMP SetSize(ULARGE_INTEGER cb) override {
    return m_bytes.resize(cb.QuadPart) ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    ClearStat(stat, STGTY_LOCKBYTES, m_bytes.size());
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }

  HGLOBAL block() const { return m_bytes.block(); }

 private:
  ~MemoryLockBytes() = default;
  // Held by value, since there is no Clone here and so nobody to share the bytes with.
  pfcom::GlobalBytes m_bytes;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm) {
  if (ppstm == nullptr) return E_INVALIDARG;
  *ppstm = nullptr;
  auto bytes = std::make_shared<pfcom::GlobalBytes>(hGlobal, fDeleteOnRelease);
  if (!bytes->valid()) return E_OUTOFMEMORY;
  *ppstm = new (std::nothrow) MemoryStream(std::move(bytes), 0);
  return *ppstm ? S_OK : E_OUTOFMEMORY;
}

HRESULT GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal) {
  if (phglobal == nullptr) return E_INVALIDARG;
  // A null pointer and a stream of some other class both come out of the cast as null and are
  // refused. Clones pass, being MemoryStream objects too.
  auto* stream = dynamic_cast<MemoryStream*>(pstm);
  if (stream == nullptr) return E_INVALIDARG;
  *phglobal = stream->block();
  return S_OK;
}

HRESULT CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPLOCKBYTES* pplkbyt) {
  if (pplkbyt == nullptr) return E_INVALIDARG;
  auto* lockBytes = new (std::nothrow) MemoryLockBytes(hGlobal, fDeleteOnRelease);
  // The object exists but its bytes are unusable. It has to go through Release, because the
  // private destructor rules out a plain delete here.
  if (lockBytes != nullptr && !lockBytes->valid()) {
    lockBytes->Release();
    lockBytes = nullptr;
  }
  *pplkbyt = lockBytes;
  return lockBytes ? S_OK : E_OUTOFMEMORY;
}

HRESULT GetHGlobalFromILockBytes(LPLOCKBYTES plkbyt, HGLOBAL* phglobal) {
  if (phglobal == nullptr) return E_INVALIDARG;
  auto* lockBytes = dynamic_cast<MemoryLockBytes*>(plkbyt);
  if (lockBytes == nullptr) return E_INVALIDARG;
  *phglobal = lockBytes->block();
  return S_OK;
}

// Does not test valid() as CreateStreamOnHGlobal does, so the caller must bring usable bytes. The
// result is null when memory runs out.
IStream* pfcom::NewMemoryStream(std::shared_ptr<pfcom::GlobalBytes> bytes) {
  return new (std::nothrow) MemoryStream(std::move(bytes), 0);
}
