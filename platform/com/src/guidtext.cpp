// GUIDs as text in the registry's "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" form, both ways.
#include <objbase.h>

#include <cstring>

namespace {

// Two braces, four hyphens and 32 hexadecimal digits.
constexpr int kGuidTextLength = 38;  // without the terminator

int HexValue(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at text[pos]; false at the first other character.
bool ReadHex(LPCOLESTR text, int pos, int digits, DWORD* value) {
  // A DWORD has room for eight digits, the most that a caller asks for. Each digit moves the
  // earlier ones up four bits: "1F" gives 1, then 0x1F. On failure *value is left alone.
  DWORD result = 0;
  for (int i = 0; i < digits; ++i) {
    int digit = HexValue(text[pos + i]);
    if (digit < 0) return false;
    result = (result << 4) | static_cast<DWORD>(digit);
  }
  *value = result;
  return true;
}

bool ParseBracedGuid(LPCOLESTR text, GUID* guid) {
  // The scan stops at the first zero, so a short text is never read past its end, and the fixed
  // positions below can then be used without further checks.
  for (int i = 0; i < kGuidTextLength; ++i)
    if (text[i] == 0) return false;
  if (text[kGuidTextLength] != 0) return false;
  if (text[0] != u'{' || text[9] != u'-' || text[14] != u'-' || text[19] != u'-' || text[24] != u'-' ||
      text[37] != u'}')
    return false;
  DWORD data1, data2, data3, byte;
  if (!ReadHex(text, 1, 8, &data1) || !ReadHex(text, 10, 4, &data2) || !ReadHex(text, 15, 4, &data3)) return false;
  // Two pairs lie in the fourth group and six in the last; the step from 22 to 25 passes over the
  // hyphen at 24.
  static const int kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  // Parsing goes into a local, so the caller's GUID is unchanged when a later digit turns out bad.
  GUID parsed;
  parsed.Data1 = data1;
  parsed.Data2 = static_cast<WORD>(data2);
  parsed.Data3 = static_cast<WORD>(data3);
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePositions[i], 2, &byte)) return false;
    parsed.Data4[i] = static_cast<BYTE>(byte);
  }
  *guid = parsed;
  return true;
}

LPOLESTR TaskMemGuidText(REFGUID guid) {
  auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidTextLength + 1) * sizeof(OLECHAR)));
  if (text) StringFromGUID2(guid, text, kGuidTextLength + 1);
  return text;
}

}  // namespace

// Returns 39, the terminator included, or 0 with nothing written when the buffer is too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  if (!lpsz || cchMax < kGuidTextLength + 1) return 0;
  static const char kDigits[] = "0123456789ABCDEF";
  int pos = 0;
  auto put = [&](unsigned long value, int digits) {
    // The highest digit comes first: 0x1A2B with four digits is shifted by 12, 8, 4 and 0, giving
    // 1, A, 2, B.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) lpsz[pos++] = kDigits[(value >> shift) & 0xF];
  };
  lpsz[pos++] = u'{';
  put(rguid.Data1, 8);
  lpsz[pos++] = u'-';
  put(rguid.Data2, 4);
  lpsz[pos++] = u'-';
  put(rguid.Data3, 4);
  lpsz[pos++] = u'-';
  put(rguid.Data4[0], 2);
  put(rguid.Data4[1], 2);
  lpsz[pos++] = u'-';
  for (int i = 2; i < 8; ++i) put(rguid.Data4[i], 2);
  lpsz[pos++] = u'}';
  lpsz[pos++] = 0;
  return pos;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  if (!lplpsz) return E_INVALIDARG;
  *lplpsz = TaskMemGuidText(rclsid);
  return *lplpsz ? S_OK : E_OUTOFMEMORY;
}

HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) { return StringFromCLSID(rclsid, lplpsz); }

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!pclsid) return E_INVALIDARG;
  if (!lpsz) {
    *pclsid = CLSID_NULL;
    return S_OK;
  }
  // Text without an opening brace is looked up as a ProgID, which may load the local server
  // libraries.
  if (lpsz[0] != u'{') return CLSIDFromProgID(lpsz, pclsid);
  if (ParseBracedGuid(lpsz, pclsid)) return S_OK;
  *pclsid = CLSID_NULL;
  return CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
  if (!lpiid) return E_INVALIDARG;
  if (!lpsz) {
    *lpiid = IID_NULL;
    return S_OK;
  }
  // Unlike CLSIDFromString, this tries no ProgID, and a malformed text leaves *lpiid as it was.
  return ParseBracedGuid(lpsz, lpiid) ? S_OK : E_INVALIDARG;
}
