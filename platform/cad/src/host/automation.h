// What every automation object of the host shares: COM reference counting and QueryInterface for its one dual
// interface, the IDispatch part (no type library here, so late binding is refused with the platform's codes), and
// the conversions of BSTR texts and VARIANT indexes.
#pragma once

#include <objbase.h>
#include <pfunknown.h>

#include <string>

#include "pflog.h"

namespace pfauto {

// A COM object answering IUnknown, IDispatch and Interface (whose id is Iid); it deletes itself at the last Release.
template <class Interface, const IID& Iid>
class DispatchObject : public PfUnknownObject<Interface, IID_IDispatch, Iid> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID, DISPID* rgDispId) override {
    for (UINT i = 0; rgDispId != nullptr && i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    PfLog("Automation: the host's objects are bound early only (no type library); a name was asked for");
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    PfLog("Automation: the host's objects are bound early only (no type library); Invoke was called");
    return DISP_E_MEMBERNOTFOUND;
  }

 protected:
  DispatchObject() = default;
  ~DispatchObject() override = default;
};

// The ANSI (code page 936) text of a BSTR; a null BSTR is the empty text.
std::string ansiOf(BSTR text);
// A new BSTR of the ANSI text into *out; E_POINTER for a null out, E_OUTOFMEMORY when it cannot be made.
HRESULT putText(const std::string& ansi, BSTR* out);

// An index VARIANT (by reference or not): a number, or a text naming an element.
struct IndexArg {
  bool isNumber = false;
  LONG number = 0;
  std::string name;
};
// False for a VARIANT that is neither a number nor a text.
bool readIndex(const VARIANT& index, IndexArg& out);
// Whether two ANSI texts are equal ignoring case (GBK-aware, as the host compares names).
bool sameName(const std::string& a, const std::string& b);

}  // namespace pfauto
