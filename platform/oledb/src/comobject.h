// The reference count and the IUnknown plumbing shared by every COM object of the OLE DB stand-in.
#pragma once

#include <objbase.h>

#include <atomic>

// An object that hands out several interfaces counts its references once; the last Release deletes it.
class JetRefCounted {
 public:
  JetRefCounted() = default;
  JetRefCounted(const JetRefCounted&) = delete;
  JetRefCounted& operator=(const JetRefCounted&) = delete;

 protected:
  virtual ~JetRefCounted() = default;
  ULONG AddRefObject() { return ++refs_; }
  ULONG ReleaseObject() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> refs_{1};
};

// Declares AddRef and Release of a class derived from JetRefCounted and from its interfaces.
#define JET_REFCOUNT_METHODS                                        \
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefObject(); } \
  STDMETHODIMP_(ULONG) Release() override { return ReleaseObject(); }

// Answers an interface pointer with one reference added, as QueryInterface does.
template <typename Interface>
HRESULT JetAnswer(Interface* answer, void** ppv) {
  *ppv = answer;
  answer->AddRef();
  return S_OK;
}

// Releases a held interface when the holder goes.
template <typename Interface>
class JetComPtr {
 public:
  JetComPtr() = default;
  explicit JetComPtr(Interface* held) : p_(held) {}
  ~JetComPtr() { Reset(); }
  JetComPtr(const JetComPtr&) = delete;
  JetComPtr& operator=(const JetComPtr&) = delete;

  void Reset(Interface* held = nullptr) {
    if (p_) p_->Release();
    p_ = held;
  }
  Interface* Get() const { return p_; }
  Interface* operator->() const { return p_; }
  Interface** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  Interface* Detach() {
    Interface* held = p_;
    p_ = nullptr;
    return held;
  }

 private:
  Interface* p_ = nullptr;
};
