// VARIANT life cycle: initialisation, clearing (frees a BSTR, releases an interface, destroys an array) and copies.
#include <oleauto.h>

#include <cstring>

#include "vartypes.h"

// Implements the ownership rules of a VARIANT: what it holds by value is freed by VariantClear and
// duplicated by VariantCopy, while anything marked VT_BYREF is only borrowed and copied as a
// pointer. The clearing and copying functions check the type tag first, because it decides which
// union member is read. VariantCopyInd follows a reference, then relies on VariantCopy to make an
// independent value. VariantInit frees nothing, so a VARIANT that owns something must go through
// VariantClear instead.
bool PfVariantTypeIsValid(VARTYPE vt) {
  VARTYPE flags = vt & ~VT_TYPEMASK;
  VARTYPE base = vt & VT_TYPEMASK;
  if (flags & ~(VT_ARRAY | VT_BYREF)) return false;
  bool known = base <= VT_DECIMAL || (base >= VT_I1 && base <= VT_UINT);
  if (!known) return false;
  if (flags == 0) return base != VT_VARIANT;
  return base != VT_EMPTY && base != VT_NULL;
}

size_t PfVarValueSize(VARTYPE baseType) {
  switch (baseType) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return sizeof(void*);
    case VT_DECIMAL:
      return sizeof(DECIMAL);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

void VariantInit(VARIANTARG* pvarg) {
  if (!pvarg) return;
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  if (!PfVariantTypeIsValid(pvarg->vt)) return DISP_E_BADVARTYPE;
  if (!(pvarg->vt & VT_BYREF)) {
    if (pvarg->vt & VT_ARRAY) {
      HRESULT hr = SafeArrayDestroy(pvarg->parray);
      // The type is kept on failure, so the VARIANT still owns its array.
      if (FAILED(hr)) return hr;
    } else if (pvarg->vt == VT_BSTR) {
      SysFreeString(pvarg->bstrVal);
    } else if (pvarg->vt == VT_UNKNOWN || pvarg->vt == VT_DISPATCH) {
      if (pvarg->punkVal) pvarg->punkVal->Release();
    }
  }
  pvarg->vt = VT_EMPTY;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  // Clearing the destination first would destroy the source here.
  if (pvargDest == pvargSrc) return S_OK;
  if (!PfVariantTypeIsValid(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  // The destination is emptied before the copy is made, so it stays VT_EMPTY if an allocation
  // below fails.
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) return hr;
  VARIANT copy;
  std::memcpy(&copy, pvargSrc, sizeof(VARIANT));
  if (!(copy.vt & VT_BYREF)) {
    if (copy.vt & VT_ARRAY) {
      copy.parray = nullptr;
      if (pvargSrc->parray) {
        hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
        if (FAILED(hr)) return hr;
      }
    } else if (copy.vt == VT_BSTR && pvargSrc->bstrVal) {
      // Copying by byte length keeps embedded nulls and odd byte counts.
      copy.bstrVal =
          SysAllocStringByteLen(reinterpret_cast<LPCSTR>(pvargSrc->bstrVal), SysStringByteLen(pvargSrc->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((copy.vt == VT_UNKNOWN || copy.vt == VT_DISPATCH) && copy.punkVal) {
      copy.punkVal->AddRef();
    }
  }
  std::memcpy(pvargDest, &copy, sizeof(VARIANT));
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
  if (!pvarDest || !pvargSrc) return E_INVALIDARG;
  if (!(pvargSrc->vt & VT_BYREF)) return VariantCopy(pvarDest, pvargSrc);
  if (!PfVariantTypeIsValid(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  if (!pvargSrc->byref) return E_INVALIDARG;
  // The value behind the reference, as a VARIANT that still shares its resources with the referenced one.
  VARIANT shared;
  VariantInit(&shared);
  VARTYPE target = pvargSrc->vt & ~VT_BYREF;
  if (target == VT_VARIANT) {
    // Only one level of reference is followed.
    if (pvargSrc->pvarVal->vt & VT_BYREF) return E_INVALIDARG;
    std::memcpy(&shared, pvargSrc->pvarVal, sizeof(VARIANT));
  } else if (target & VT_ARRAY) {
    shared.parray = *pvargSrc->pparray;
  } else if (target == VT_DECIMAL) {
    shared.decVal = *pvargSrc->pdecVal;
  } else {
    // The type check above leaves only types with a size, and with DECIMAL handled separately at
    // most 8 bytes are copied.
    std::memcpy(&shared.llVal, pvargSrc->byref, PfVarValueSize(target));
  }
  // Set last because a DECIMAL overlays the whole VARIANT, including vt.
  if (target != VT_VARIANT) shared.vt = target;
  VARIANT owned;
  VariantInit(&owned);
  // The copy is completed before the destination is cleared, since the reference may point into
  // the destination itself. On failure the destination is unchanged.
  HRESULT hr = VariantCopy(&owned, &shared);
  if (FAILED(hr)) return hr;
  hr = VariantClear(pvarDest);
  if (FAILED(hr)) {
    VariantClear(&owned);
    return hr;
  }
  // Ownership moves with the bytes, so owned must not be cleared afterwards; shared never owned
  // anything.
  std::memcpy(pvarDest, &owned, sizeof(VARIANT));
  return S_OK;
}
