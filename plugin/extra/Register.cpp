// CRegister: registry reads and writes with defaults. Every read stays inside its buffer and leaves a terminated
// text, whether or not the stored data carries its own terminator.
#include "Register.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A registry key opened for one call, closed when the holder goes out of scope.
class CRegKeyHolder {
 public:
  CRegKeyHolder() : m_hKey(NULL) {}
  ~CRegKeyHolder() {
    if (m_hKey) ::RegCloseKey(m_hKey);
  }
  CRegKeyHolder(const CRegKeyHolder&) = delete;
  CRegKeyHolder& operator=(const CRegKeyHolder&) = delete;

  bool Open(HKEY root, const char* subKey, REGSAM access) {
    HKEY key = NULL;
    if (::RegOpenKeyExA(root, subKey, 0, access, &key) != ERROR_SUCCESS) return false;
    m_hKey = key;
    return true;
  }

  bool Create(HKEY root, const char* subKey, REGSAM access) {
    HKEY key = NULL;
    if (::RegCreateKeyExA(root, subKey, 0, NULL, REG_OPTION_NON_VOLATILE, access, NULL, &key, NULL) != ERROR_SUCCESS)
      return false;
    m_hKey = key;
    return true;
  }

  // Reads at most *size bytes into data; *size becomes the count read.
  bool Query(const char* valueName, BYTE* data, DWORD* size) const {
    return ::RegQueryValueExA(m_hKey, valueName, NULL, NULL, data, size) == ERROR_SUCCESS;
  }

  bool Write(const char* valueName, DWORD type, const BYTE* data, DWORD size) const {
    return ::RegSetValueExA(m_hKey, valueName, 0, type, data, size) == ERROR_SUCCESS;
  }

 private:
  HKEY m_hKey;
};

void CopyText(char* out, const char* text) {
  if (text)
    strcpy(out, text);
  else
    out[0] = '\0';
}

// The length of a text that is read no further than limit bytes.
DWORD BoundedLength(const unsigned char* text, DWORD limit) {
  return static_cast<DWORD>(std::find(text, text + limit, 0) - text);
}

}  // namespace

int CRegister::GetRegister(HKEY root, const char* subKey, const char* valueName, const char* defaultValue, char* out) {
  CRegKeyHolder key;
  if (!key.Open(root, subKey, KEY_READ)) {
    CopyText(out, defaultValue);
    return -1;
  }
  DWORD size = 0;
  std::vector<BYTE> data;
  bool read = key.Query(valueName, NULL, &size);
  if (read) {
    data.assign(size + 1, 0);  // room for a terminator the stored data may lack
    read = key.Query(valueName, data.data(), &size);
  }
  if (!read) {
    CopyText(out, defaultValue);
    return -2;
  }
  data[size] = 0;
  CopyText(out, reinterpret_cast<const char*>(data.data()));
  return static_cast<int>(strlen(out)) + 1;
}

DWORD CRegister::GetRegister(HKEY root, const char* subKey, const char* valueName, DWORD defaultValue) {
  CRegKeyHolder key;
  if (!key.Open(root, subKey, KEY_READ)) return defaultValue;
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (!key.Query(valueName, reinterpret_cast<BYTE*>(&value), &size)) return defaultValue;
  return value;
}

int CRegister::GetKey(HKEY root, const char* subKey, const char* valueName, unsigned char* out) {
  CRegKeyHolder key;
  if (!key.Open(root, subKey, KEY_READ)) return 0;
  BYTE data[KEY_BUFFER_SIZE];
  DWORD size = KEY_BUFFER_SIZE;
  if (!key.Query(valueName, data, &size)) return 0;
  // The caller's buffer is written only on success, and always ends in a zero within its 255 bytes.
  DWORD kept = std::min<DWORD>(size, KEY_BUFFER_SIZE - 1);
  memcpy(out, data, kept);
  out[kept] = 0;
  return 1;
}

int CRegister::SetRegister(HKEY root, const char* subKey, const char* valueName, DWORD value) {
  CRegKeyHolder key;
  if (!key.Create(root, subKey, KEY_WRITE)) return 0;
  return key.Write(valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ? 1 : 0;
}

int CRegister::SetRegister(HKEY root, const char* subKey, const char* valueName, const char* text) {
  if (!text) return 0;
  CRegKeyHolder key;
  if (!key.Create(root, subKey, KEY_WRITE)) return 0;
  DWORD size = static_cast<DWORD>(strlen(text)) + 1;
  return key.Write(valueName, REG_SZ, reinterpret_cast<const BYTE*>(text), size) ? 1 : 0;
}

int CRegister::SetKey(HKEY root, const char* subKey, const char* valueName, const unsigned char* data) {
  if (!data) return 0;
  CRegKeyHolder key;
  if (!key.Open(root, subKey, KEY_WRITE)) return 0;
  DWORD length = BoundedLength(data, KEY_BUFFER_SIZE);
  DWORD size = length < KEY_BUFFER_SIZE ? length + 1 : KEY_BUFFER_SIZE;
  return key.Write(valueName, REG_SZ, data, size) ? 1 : 0;
}

int CRegister::FindKey(HKEY root, const char* subKey, const char* valueName) {
  CRegKeyHolder key;
  if (!key.Open(root, subKey, KEY_READ)) return 0;
  BYTE data[KEY_BUFFER_SIZE + 1];
  DWORD size = sizeof(data);
  return key.Query(valueName, data, &size) ? 1 : 0;
}

int CRegister::CreateKey(HKEY root, const char* subKey) {
  CRegKeyHolder key;
  return key.Create(root, subKey, KEY_ALL_ACCESS) ? 1 : 0;
}
