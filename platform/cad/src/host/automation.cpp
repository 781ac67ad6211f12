// Texts and indexes of the host's automation objects: BSTR to and from the ANSI code page, index VARIANTs.
#include "host/automation.h"

#include "afxstr.h"

namespace pfauto {

// Converts texts between BSTR and ANSI by explicit length, and reads index VARIANTs into an
// IndexArg that callers match by number or, through sameName, by name.
std::string ansiOf(BSTR text) {
  if (text == nullptr) return std::string();
  const CString ansi(text, int(SysStringLen(text)));
  return std::string(ansi.GetString(), size_t(ansi.GetLength()));
}

HRESULT putText(const std::string& ansi, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The first call only measures. An empty text gives 0, the second call is skipped and the result
  // is an empty BSTR, not null.
  const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
  std::u16string text(size_t(wide), u'\0');
  if (wide > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &text[0], wide);
  *out = SysAllocStringLen(text.data(), UINT(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

bool readIndex(const VARIANT& index, IndexArg& out) {
  VARIANT value;
  VariantInit(&value);
  // Works on a copy with any reference resolved, so the conversion below leaves the caller's
  // VARIANT unchanged.
  if (FAILED(VariantCopyInd(&value, &index))) return false;
  bool read = false;
  // A text is a name even when it consists of digits: "2" looks for an element called 2.
  if (value.vt == VT_BSTR) {
    out.isNumber = false;
    out.name = ansiOf(value.bstrVal);
    read = true;
  } else if (value.vt != VT_EMPTY && value.vt != VT_NULL && value.vt != VT_ERROR &&
             SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I4))) {
    out.isNumber = true;
    out.number = value.lVal;
    read = true;
  }
  VariantClear(&value);
  return read;
}

bool sameName(const std::string& a, const std::string& b) {
  return CString(a.c_str(), int(a.size())).CompareNoCase(CString(b.c_str(), int(b.size()))) == 0;
}

}  // namespace pfauto
