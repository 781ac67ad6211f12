// SAFEARRAY of any number of dimensions. The first index varies fastest in the data; the bounds are kept from the
// last dimension to the first; the element type is kept in the 4 bytes before the record (FADF_HAVEVARTYPE).
#include <oleauto.h>

#include <cstdlib>
#include <cstring>

#include "vartypes.h"

namespace {

// Creates, locks, reads, writes, copies and destroys arrays whose record and data are two separate
// heap blocks. SafeArrayCreate stores the element type in front of the record and sets feature
// flags from it; these flags later decide whether a cell is copied and released as a string, an
// interface, a VARIANT or plain bytes. Element access turns indices into a byte offset with
// CellOffset and then works under a lock. A lock count above zero makes SafeArrayDestroy refuse,
// so each successful lock needs its unlock.
constexpr size_t kHeaderPrefix = 16;  // room for the element type, where Windows keeps it
constexpr ULONG kMaxLocks = 0xFFFF;

// SAFEARRAY already contains one bound, so three dimensions add two more. cDims must be at least
// 1, or the subtraction wraps; SafeArrayCreate refuses 0.
size_t RecordSize(UINT cDims) { return sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND); }

// The allocation starts at the prefix, not at the record, so this is the pointer that free needs.
char* BlockOf(SAFEARRAY* psa) { return reinterpret_cast<char*>(psa) - kHeaderPrefix; }

DWORD* StoredVartype(SAFEARRAY* psa) { return reinterpret_cast<DWORD*>(reinterpret_cast<char*>(psa) - sizeof(DWORD)); }

USHORT FeaturesFor(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR:
      return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN:
      return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH:
      return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT:
      return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
      return FADF_HAVEVARTYPE;
  }
}

bool ElementCount(SAFEARRAY* psa, size_t* count) {
  size_t total = 1;
  for (USHORT i = 0; i < psa->cDims; ++i) {
    size_t n = psa->rgsabound[i].cElements;
    // Tests for overflow before multiplying. The check for zero avoids dividing by it, as a
    // dimension may be empty.
    if (n != 0 && total > static_cast<size_t>(-1) / n) return false;
    total *= n;
  }
  *count = total;
  return true;
}

size_t CellCount(SAFEARRAY* psa) {
  size_t count = 0;
  // The overflow answer can be dropped here because SafeArrayCreate has already refused bounds
  // whose product does not fit.
  ElementCount(psa, &count);
  return count;
}

// The data offset of the element at rgIndices (first dimension first), or false when an index is out of bounds.
bool CellOffset(SAFEARRAY* psa, const LONG* rgIndices, size_t* offset) {
  size_t cell = 0;
  size_t stride = 1;
  for (USHORT dim = 0; dim < psa->cDims; ++dim) {
    const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - 1 - dim];
    // Widened before subtracting, since an index of 2147483647 with a lower bound of -1 would not
    // fit a LONG.
    long long position = static_cast<long long>(rgIndices[dim]) - bound.lLbound;
    if (position < 0 || position >= static_cast<long long>(bound.cElements)) return false;
    // For 3 elements from 1 and 4 elements from 0, the indices (2, 3) give 1 * 1 + 3 * 3 = cell
    // 10, which is offset 40 with 4-byte elements.
    cell += static_cast<size_t>(position) * stride;
    stride *= bound.cElements;
  }
  *offset = cell * psa->cbElements;
  return true;
}

// Frees what the cells own but does not reset them, so the data must not be used afterwards. Cells
// of plain types own nothing and are passed over.
void ReleaseElements(SAFEARRAY* psa) {
  size_t count = CellCount(psa);
  auto* data = static_cast<char*>(psa->pvData);
  for (size_t i = 0; i < count; ++i) {
    void* cell = data + i * psa->cbElements;
    if (psa->fFeatures & FADF_BSTR) {
      SysFreeString(*static_cast<BSTR*>(cell));
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
      if (IUnknown* unknown = *static_cast<IUnknown**>(cell)) unknown->Release();
    } else if (psa->fFeatures & FADF_VARIANT) {
      VariantClear(static_cast<VARIANT*>(cell));
    }
  }
}

// Copies one element into empty storage, taking the copy's own BSTR, reference or VARIANT contents.
HRESULT CopyElement(SAFEARRAY* psa, const void* from, void* to) {
  if (psa->fFeatures & FADF_BSTR) {
    BSTR source = *static_cast<const BSTR*>(from);
    BSTR copy = nullptr;
    if (source) {
      // Copying by byte length keeps embedded null characters and an odd last byte, which a copy
      // up to the terminator would lose.
      copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source), SysStringByteLen(source));
      if (!copy) return E_OUTOFMEMORY;
    }
    *static_cast<BSTR*>(to) = copy;
    return S_OK;
  }
  if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* unknown = *static_cast<IUnknown* const*>(from);
    if (unknown) unknown->AddRef();
    *static_cast<IUnknown**>(to) = unknown;
    return S_OK;
  }
  if (psa->fFeatures & FADF_VARIANT) {
    // VariantCopy clears its destination first, so storage with arbitrary contents must be made an
    // empty VARIANT beforehand.
    VariantInit(static_cast<VARIANT*>(to));
    return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
  }
  std::memcpy(to, from, psa->cbElements);
  return S_OK;
}

// Runs an action with the array locked, as Windows does around element access.
template <typename Action>
HRESULT WithLock(SAFEARRAY* psa, Action action) {
  // While the action runs, SafeArrayDestroy answers DISP_E_ARRAYISLOCKED. The action must return
  // normally for the unlock to be reached.
  HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  hr = action();
  SafeArrayUnlock(psa);
  return hr;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  // The upper limit is what the 16-bit cDims field can hold.
  if (cDims == 0 || cDims > 0xFFFF || !rgsabound) return nullptr;
  if (vt == VT_EMPTY || vt == VT_NULL || PfVarValueSize(vt) == 0) return nullptr;
  auto* block = static_cast<char*>(std::calloc(1, kHeaderPrefix + RecordSize(cDims)));
  if (!block) return nullptr;
  auto* psa = reinterpret_cast<SAFEARRAY*>(block + kHeaderPrefix);
  psa->cDims = static_cast<USHORT>(cDims);
  psa->fFeatures = FeaturesFor(vt);
  psa->cbElements = static_cast<ULONG>(PfVarValueSize(vt));
  *StoredVartype(psa) = vt;
  // Turns the caller's order, first dimension first, into the stored order, last dimension first.
  for (UINT i = 0; i < cDims; ++i) psa->rgsabound[i] = rgsabound[cDims - 1 - i];
  size_t count = 0;
  if (!ElementCount(psa, &count) || count > static_cast<size_t>(-1) / psa->cbElements) {
    std::free(block);
    return nullptr;
  }
  // An array without elements still gets one cell, because calloc may answer null for a size of
  // zero and that would look like a failure.
  psa->pvData = std::calloc(count ? count : 1, psa->cbElements);  // zeroed: null BSTRs, empty VARIANTs
  if (!psa->pvData) {
    std::free(block);
    return nullptr;
  }
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND bound = {cElements, lLbound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  // Tested before anything is released, so a refused call leaves the array whole.
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  ReleaseElements(psa);
  std::free(psa->pvData);
  std::free(BlockOf(psa));
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  if (!(psa->fFeatures & FADF_HAVEVARTYPE)) return E_INVALIDARG;
  *pvt = static_cast<VARTYPE>(*StoredVartype(psa));
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (!psa || !plLbound) return E_INVALIDARG;
  // nDim counts from 1 and the bounds are stored backwards: with three dimensions, nDim 1 reads
  // entry 2 and nDim 3 reads entry 0.
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (!psa || !plUbound) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(bound.lLbound + static_cast<long long>(bound.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks >= kMaxLocks) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(psa);
  *ppvData = SUCCEEDED(hr) ? psa->pvData : nullptr;
  return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

// Takes no lock, so a caller who keeps the pointer should hold one to stop SafeArrayDestroy from
// freeing the data under it.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData) {
  if (!psa || !rgIndices || !ppvData) return E_INVALIDARG;
  size_t offset = 0;
  if (!CellOffset(psa, rgIndices, &offset)) return DISP_E_BADINDEX;
  *ppvData = static_cast<char*>(psa->pvData) + offset;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!psa || !rgIndices || !pv) return E_INVALIDARG;
  size_t offset = 0;
  if (!CellOffset(psa, rgIndices, &offset)) return DISP_E_BADINDEX;
  // The caller owns the copy. Whatever pv held before is overwritten without being freed.
  return WithLock(psa, [&] { return CopyElement(psa, static_cast<char*>(psa->pvData) + offset, pv); });
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!psa || !rgIndices) return E_INVALIDARG;
  size_t offset = 0;
  if (!CellOffset(psa, rgIndices, &offset)) return DISP_E_BADINDEX;
  void* cell = static_cast<char*>(psa->pvData) + offset;
  return WithLock(psa, [&]() -> HRESULT {
    // BSTR and interface elements are passed by value, the others by address.
    if (psa->fFeatures & FADF_BSTR) {
      BSTR copy = nullptr;
      // For a BSTR, pv is the string itself, so its address serves as the cell to copy from. The
      // old string is freed only after the copy succeeds, which keeps the cell intact on failure
      // and allows storing a cell's own string back.
      HRESULT hr = CopyElement(psa, &pv, &copy);
      if (FAILED(hr)) return hr;
      SysFreeString(*static_cast<BSTR*>(cell));
      *static_cast<BSTR*>(cell) = copy;
      return S_OK;
    }
    if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
      IUnknown* previous = *static_cast<IUnknown**>(cell);
      CopyElement(psa, &pv, cell);
      // Released after the new reference is taken, so that putting the same object back cannot
      // drop its last reference.
      if (previous) previous->Release();
      return S_OK;
    }
    // Null is refused only from here on; for strings and interfaces above it is a value and
    // empties the cell.
    if (!pv) return E_INVALIDARG;
    if (psa->fFeatures & FADF_VARIANT) return VariantCopy(static_cast<VARIANT*>(cell), static_cast<VARIANT*>(pv));
    std::memcpy(cell, pv, psa->cbElements);
    return S_OK;
  });
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (!psa) return S_OK;
  VARTYPE vt;
  if (FAILED(SafeArrayGetVartype(psa, &vt))) return E_INVALIDARG;
  SAFEARRAYBOUND bounds[64];
  if (psa->cDims > 64) return E_INVALIDARG;
  // Back to first dimension first, as SafeArrayCreate reverses the bounds again.
  for (USHORT i = 0; i < psa->cDims; ++i) bounds[i] = psa->rgsabound[psa->cDims - 1 - i];
  SAFEARRAY* copy = SafeArrayCreate(vt, psa->cDims, bounds);
  if (!copy) return E_OUTOFMEMORY;
  size_t count = CellCount(psa);
  for (size_t i = 0; i < count; ++i) {
    size_t offset = i * psa->cbElements;
    HRESULT hr = CopyElement(psa, static_cast<char*>(psa->pvData) + offset, static_cast<char*>(copy->pvData) + offset);
    if (FAILED(hr)) {
      // The cells not yet copied are still zero, so destroying the partial copy releases only what
      // was really copied.
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *ppsaOut = copy;
  return S_OK;
}
