// IUnknown of the platform's own COM objects: a reference count, and QueryInterface answering IUnknown and the ids
// the object names (its interface and those the interface derives from). The last Release deletes the object.
#pragma once

#include <unknwn.h>

#include <atomic>

template <class Interface, const IID&... Answered>
class PfUnknownObject : public Interface {
 public:
  PfUnknownObject(const PfUnknownObject&) = delete;
  PfUnknownObject& operator=(const PfUnknownObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || ((riid == Answered) || ...)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  PfUnknownObject() = default;
  virtual ~PfUnknownObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
};
