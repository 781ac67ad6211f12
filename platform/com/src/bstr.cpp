// BSTR: one heap block holding a 4-byte byte count, the text (which may hold zeros) and a zero WCHAR.
#include <oleauto.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefixSize = sizeof(DWORD);
constexpr UINT kMaxByteLength = 0x7FFFFFF0u;  // the count must stay a positive 32-bit value

DWORD* PrefixOf(BSTR bstr) { return reinterpret_cast<DWORD*>(reinterpret_cast<char*>(bstr) - kPrefixSize); }

// A block for `bytes` bytes of text, filled from `source` when given; the two bytes after the text are zero.
BSTR AllocateBytes(const void* source, UINT bytes) {
  if (bytes > kMaxByteLength) return nullptr;
  auto* block = static_cast<char*>(std::malloc(kPrefixSize + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  DWORD count = bytes;
  std::memcpy(block, &count, kPrefixSize);
  char* text = block + kPrefixSize;
  if (source)
    std::memcpy(text, source, bytes);
  else
    std::memset(text, 0, bytes);
  text[bytes] = 0;
  text[bytes + 1] = 0;
  return reinterpret_cast<BSTR>(text);
}

UINT WideLength(const OLECHAR* text) {
  UINT length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, WideLength(psz));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  if (ui > kMaxByteLength / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(strIn, ui * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return AllocateBytes(psz, len); }

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  return SysReAllocStringLen(pbstr, psz, psz ? WideLength(psz) : 0);
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
  if (!pbstr) return FALSE;
  // The source may lie inside the old string, so the new one is made before the old one goes.
  BSTR replacement = SysAllocStringLen(psz, len);
  if (!replacement) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = replacement;
  return TRUE;
}

void SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(PrefixOf(bstrString));
}

UINT SysStringByteLen(BSTR bstr) { return bstr ? *PrefixOf(bstr) : 0; }

UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }
