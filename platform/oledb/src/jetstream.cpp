// The provider's BLOB stream: reads run to the end of the value and then answer S_FALSE with nothing read.
#include "jetstream.h"

#include <cstring>

#include "comobject.h"

namespace {

class JetBlobStream final : public ISequentialStream, public JetRefCounted {
 public:
  explicit JetBlobStream(std::string bytes) : bytes_(std::move(bytes)) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // A null result pointer is refused before anything is written through it.
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_ISequentialStream)
      return JetAnswer(static_cast<ISequentialStream*>(this), ppv);
    return E_NOINTERFACE;
  }
  JET_REFCOUNT_METHODS

  STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead) *pcbRead = 0;
    if (!pv) return STG_E_INVALIDPOINTER;
    // position_ never passes the size, so the subtraction cannot wrap. With 10 bytes stored and cb
    // 8, the reads give 8 with S_OK, 2 with S_FALSE, then 0 with S_FALSE.
    size_t n = std::min<size_t>(cb, bytes_.size() - position_);
    std::memcpy(pv, bytes_.data() + position_, n);
    position_ += n;
    if (pcbRead) *pcbRead = static_cast<ULONG>(n);
    return n < cb ? S_FALSE : S_OK;
  }

  STDMETHODIMP Write(const void*, ULONG, ULONG* pcbWritten) override {
    if (pcbWritten) *pcbWritten = 0;
    return STG_E_ACCESSDENIED;  // a fetched BLOB is read only
  }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

}  // namespace

ISequentialStream* JetCreateBlobStream(std::string bytes) { return new JetBlobStream(std::move(bytes)); }

// On failure, bytes keeps what was read before the error.
HRESULT JetReadWholeStream(ISequentialStream* stream, std::string& bytes) {
  bytes.clear();
  char chunk[8192];
  for (;;) {
    ULONG got = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return hr;
    // Append before looking at hr, because S_FALSE can come with the last bytes.
    bytes.append(chunk, got);
    // A stream may also end with S_OK and nothing read; without the zero test that would loop
    // forever.
    if (hr != S_OK || got == 0) return S_OK;
  }
}
