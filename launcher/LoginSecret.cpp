// protectLoginPassword and unprotectLoginPassword: the user's data protection, with the blob as hexadecimal text
// so that it fits a text column.
#include "LoginSecret.h"

#include <windows.h>

#include <string>

namespace {

// Protecting turns the password into an encrypted blob and each blob byte into two hexadecimal
// digits; unprotecting runs the same path backwards. Both report failure through their result and
// show no prompt. LocalBlob releases the system's buffer on every way out.
const char kHexDigits[] = "0123456789ABCDEF";

// Lower case is accepted too, although protectLoginPassword writes upper case; -1 marks any other
// character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool fromHex(const CString& text, std::string& bytes) {
  const int length = text.GetLength();
  // Two digits make a byte, so an odd length cannot be valid.
  if (length == 0 || length % 2 != 0) return false;
  bytes.clear();
  for (int i = 0; i < length; i += 2) {
    int high = hexValue(text[i]), low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    // "4F" gives 4 * 16 + 15 = 79.
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// Frees what the data protection functions allocated for their caller.
class LocalBlob {
 public:
  LocalBlob() { blob.cbData = 0, blob.pbData = NULL; }
  ~LocalBlob() {
    if (blob.pbData != NULL) ::LocalFree(blob.pbData);
  }
  // A copy would free the same buffer twice.
  LocalBlob(const LocalBlob&) = delete;
  LocalBlob& operator=(const LocalBlob&) = delete;
  DATA_BLOB blob;
};

}  // namespace

CString protectLoginPassword(const CString& password) {
  DATA_BLOB in;
  // The terminator is not counted, so unprotectLoginPassword must build its text from the blob's
  // length.
  in.cbData = (DWORD)password.GetLength();
  in.pbData = (BYTE*)(LPCSTR)password;
  LocalBlob out;
  if (!::CryptProtectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) return CString();
  CString text;
  for (DWORD i = 0; i < out.blob.cbData; ++i) {
    text += kHexDigits[out.blob.pbData[i] >> 4];
    text += kHexDigits[out.blob.pbData[i] & 0x0F];
  }
  return text;
}

bool unprotectLoginPassword(const CString& stored, CString& password) {
  // Cleared first, so that each failure below leaves it empty.
  password.Empty();
  std::string bytes;
  if (!fromHex(stored, bytes)) return false;
  DATA_BLOB in;
  in.cbData = (DWORD)bytes.size();
  in.pbData = (BYTE*)bytes.data();
  LocalBlob out;
  if (!::CryptUnprotectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) return false;
  password = CString((LPCSTR)out.blob.pbData, (int)out.blob.cbData);
  return true;
}
