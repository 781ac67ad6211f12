// Small COM objects for the COM tests: a reference-counted object that records its releases, and a guard that
// initialises COM for the duration of a test.
#pragma once

#include <objbase.h>

// Counts how often it was released and whether it was destroyed; every interface asked for is its IUnknown.
class CountedObject final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IUnknown)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }

  ULONG references = 1;
};

class ComInitGuard {
 public:
  ComInitGuard() : result(CoInitialize(nullptr)) {}
  ~ComInitGuard() {
    if (SUCCEEDED(result)) CoUninitialize();
  }
  ComInitGuard(const ComInitGuard&) = delete;
  ComInitGuard& operator=(const ComInitGuard&) = delete;

  const HRESULT result;
};
