// CRegister: small registry reads and writes with defaults; each call opens its key and closes it again.
#pragma once

#include <windows.h>

#include "KorvelExport.h"

class KORVEL_API CRegister {
 public:
  // Size of the buffers of GetKey and SetKey.
  static constexpr DWORD KEY_BUFFER_SIZE = 255;

  // Copies the value's text (or the default) into out, which must hold it; the length of out plus 1, or -1 when
  // the key cannot be opened, -2 when the value cannot be read.
  static int GetRegister(HKEY root, const char* subKey, const char* valueName, const char* defaultValue, char* out);
  static DWORD GetRegister(HKEY root, const char* subKey, const char* valueName, DWORD defaultValue);
  // out holds at least KEY_BUFFER_SIZE bytes; it is left untouched when the value cannot be read.
  static int GetKey(HKEY root, const char* subKey, const char* valueName, unsigned char* out);

  // The writers create the key when it is missing, except SetKey.
  static int SetRegister(HKEY root, const char* subKey, const char* valueName, DWORD value);
  static int SetRegister(HKEY root, const char* subKey, const char* valueName, const char* text);
  // data holds a text of at most KEY_BUFFER_SIZE bytes that are written (the terminator included when shorter).
  static int SetKey(HKEY root, const char* subKey, const char* valueName, const unsigned char* data);

  // 1 when the value exists and fits in 256 bytes.
  static int FindKey(HKEY root, const char* subKey, const char* valueName);
  static int CreateKey(HKEY root, const char* subKey);
};
