// Code page 936 as the ANSI and OEM code page: MultiByteToWideChar, WideCharToMultiByte and the lead-byte tests.
#include <windows.h>

#include <cstring>
#include <string>

#include "iconvtext.h"
#include "winpath.h"

namespace {

// The encoding a Windows code page number stands for here; false for a code page this system does not have.
bool EncodingOfCodePage(UINT codePage, pf::Encoding& encoding) {
  // The ANSI, OEM and thread aliases all mean the same as 936. On false the encoding is left
  // unset, so callers must test the result before using it.
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 936:
      encoding = pf::Encoding::Gbk;
      return true;
    case CP_UTF8:
      encoding = pf::Encoding::Utf8;
      return true;
    default:
      return false;
  }
}

// A negative count means a terminated string and includes the terminator: "ab" with -1 gives 3. An
// explicit count is taken as it is, so zeros inside the text are converted like other characters.
size_t LengthOfInput(const char* text, int count) { return count < 0 ? std::strlen(text) + 1 : size_t(count); }

size_t LengthOfInput(const WCHAR* text, int count) {
  if (count >= 0) return size_t(count);
  size_t length = 0;
  while (text[length]) ++length;
  return length + 1;  // the terminator is converted too
}

// Copies a converted text to the caller's buffer: the size alone for a query, 0 and ERROR_INSUFFICIENT_BUFFER when
// the buffer is too small.
template <typename Char>
int DeliverConverted(const std::string& bytes, Char* out, int capacity) {
  // Sizes are reported in units of the output type, not in bytes: six bytes of UTF-16 are three
  // units.
  size_t units = bytes.size() / sizeof(Char);
  if (capacity == 0) return static_cast<int>(units);
  // A short buffer receives nothing at all, not a truncated text.
  if (units > size_t(capacity)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // No terminator is added; the output ends with one only if the input's length included it.
  std::memcpy(out, bytes.data(), bytes.size());
  return static_cast<int>(units);
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  pf::Encoding from;
  if (!EncodingOfCodePage(CodePage, from)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // An empty input is an error, while a negative count is valid. The output pointer may be null
  // only with a capacity of 0, the size query.
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // For UTF-8 any flag but MB_ERR_INVALID_CHARS is refused; for GBK the other flags are accepted
  // and have no effect.
  if (from == pf::Encoding::Utf8 && (dwFlags & ~DWORD(MB_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::string utf16;
  pf::OnInvalid onInvalid = (dwFlags & MB_ERR_INVALID_CHARS) ? pf::OnInvalid::Fail : pf::OnInvalid::Replace;
  std::string_view input(lpMultiByteStr, LengthOfInput(lpMultiByteStr, cbMultiByte));
  if (!pf::ConvertText(from, pf::Encoding::Utf16, input, utf16, onInvalid)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  // A size query comes here after the full conversion too, so it meets the same translation errors
  // as the real call.
  return DeliverConverted(utf16, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  pf::Encoding to;
  if (!EncodingOfCodePage(CodePage, to)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (to == pf::Encoding::Utf8) {
    // UTF-8 has a form for every character: a default character makes no sense and Windows refuses one.
    if ((dwFlags & ~DWORD(WC_ERR_INVALID_CHARS)) != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    if (lpDefaultChar || lpUsedDefaultChar) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  // ConvertText takes bytes, so the length in WCHARs is multiplied by their size.
  std::string_view input(reinterpret_cast<const char*>(lpWideCharStr),
                         LengthOfInput(lpWideCharStr, cchWideChar) * sizeof(WCHAR));
  std::string bytes;
  bool replaced = false;
  pf::OnInvalid onInvalid = (dwFlags & WC_ERR_INVALID_CHARS) ? pf::OnInvalid::Fail : pf::OnInvalid::Replace;
  std::string_view defaultChar;
  if (lpDefaultChar && *lpDefaultChar) {
    // The default character may be a GBK pair, so two bytes are taken when the first is a lead
    // byte and another follows. A lead byte right before the terminator is passed alone.
    bool doubleByte = pf::IsGbkLead(static_cast<unsigned char>(lpDefaultChar[0])) && lpDefaultChar[1];
    defaultChar = std::string_view(lpDefaultChar, doubleByte ? 2 : 1);
  }
  if (!pf::ConvertText(pf::Encoding::Utf16, to, input, bytes, onInvalid, &replaced, defaultChar)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  // Set before delivery, so the caller gets the flag from a size query and when the buffer is too
  // small, but not when the conversion itself fails.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = replaced ? TRUE : FALSE;
  return DeliverConverted(bytes, lpMultiByteStr, cbMultiByte);
}

UINT GetACP() { return 936; }

UINT GetOEMCP() { return 936; }

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
  pf::Encoding encoding;
  if (!lpCPInfo || !EncodingOfCodePage(CodePage, encoding)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The zeros also end the LeadByte list, which holds pairs of first and last lead byte. For UTF-8
  // the list stays empty.
  std::memset(lpCPInfo, 0, sizeof *lpCPInfo);
  lpCPInfo->DefaultChar[0] = '?';
  if (encoding == pf::Encoding::Utf8) {
    lpCPInfo->MaxCharSize = 4;
  } else {
    lpCPInfo->MaxCharSize = 2;
    lpCPInfo->LeadByte[0] = 0x81;
    lpCPInfo->LeadByte[1] = 0xFE;
  }
  return TRUE;
}

BOOL IsDBCSLeadByte(BYTE TestChar) { return pf::IsGbkLead(TestChar) ? TRUE : FALSE; }

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  pf::Encoding encoding;
  if (!EncodingOfCodePage(CodePage, encoding)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // UTF-8 answers FALSE without setting an error; an unknown code page answers FALSE as well, but
  // with ERROR_INVALID_PARAMETER.
  return encoding == pf::Encoding::Gbk && pf::IsGbkLead(TestChar) ? TRUE : FALSE;
}
