// ANSI and wide texts at the OLE DB interface, converted whole or not at all.
#include "ValmoOleText.h"

#include "ValmoOleConnect.h"

// Both converters here call the API twice, first for the size with its terminator and then for the
// text, and shorten the string by that terminator at the end.
HRESULT ValmoAnsiToWide(const char* text, int maxChars, std::u16string& wide) {
  wide.clear();
  if (!text) return E_POINTER;
  int length = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
  if (length <= 0) return HRESULT_FROM_WIN32(GetLastError());
  // The length includes the terminator: "abc" needs 4, so it passes with maxChars 4 and fails with
  // 3.
  if (length > maxChars) return VALMO_E_TEXTTOOLONG;
  wide.assign((size_t)length, u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, (LPWSTR)&wide[0], length);
  wide.resize((size_t)length - 1);
  return S_OK;
}

std::string ValmoWideToAnsi(const WCHAR* text) {
  if (!text || !*text) return std::string();
  int length = WideCharToMultiByte(CP_ACP, 0, text, -1, NULL, 0, NULL, NULL);
  // 1 is the terminator alone and 0 a failed conversion; both give the empty text.
  if (length <= 1) return std::string();
  std::string ansi((size_t)length, '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, &ansi[0], length, NULL, NULL);
  ansi.resize((size_t)length - 1);
  return ansi;
}
