// Texts between COM (UTF-16 BSTRs) and libxml2 (UTF-8).
#include "domobjects.h"

// Converts text in both directions by calling the conversion function twice, first to measure and
// then to fill, with sizes that count the terminating null.
std::string DomUtf8(const WCHAR* text) {
  if (!text || !text[0]) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
  if (size <= 1) return std::string();
  std::string utf8((size_t)size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, NULL, NULL);
  // Cuts off the converted null: "abc" measures 4 and ends as 3 bytes.
  utf8.resize((size_t)size - 1);
  return utf8;
}

BSTR DomBstr(const xmlChar* utf8) {
  const char* text = reinterpret_cast<const char*>(utf8);
  int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
  if (length <= 1) return SysAllocString(u"");
  // SysAllocStringLen adds room for a null beyond the count, so all length characters fit.
  BSTR wide = SysAllocStringLen(NULL, (UINT)(length - 1));
  if (wide) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, length);
  return wide;
}

HRESULT DomAnswerText(const xmlChar* utf8, BSTR* out) {
  if (!out) return E_POINTER;
  *out = DomBstr(utf8);
  return *out ? S_OK : E_OUTOFMEMORY;
}
