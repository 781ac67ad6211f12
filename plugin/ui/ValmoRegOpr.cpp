// CValmoRegOpr: the registry calls behind the wrapper; a text value is read no further than its stored bytes.
#include "ValmoRegOpr.h"

#include <cstring>
#include <vector>

namespace {

// Keeps at most one registry key open and runs the value and subkey calls on it. Opening or
// creating drops the key held before and stores the new one only on success, so after a failure no
// key is held and the reads and writes answer 0 until another Open or Create succeeds.
bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

CValmoRegOpr::CValmoRegOpr() : m_hKey(NULL) {}

CValmoRegOpr::~CValmoRegOpr() { Close(); }

int CValmoRegOpr::Open(HKEY hRoot, LPCSTR lpSubKey) {
  Close();
  HKEY key = NULL;
  if (::RegOpenKey(hRoot, lpSubKey, &key) != ERROR_SUCCESS) return 0;
  m_hKey = key;
  return 1;
}

int CValmoRegOpr::Create(HKEY hRoot, LPCSTR lpSubKey) {
  Close();
  HKEY key = NULL;
  if (::RegCreateKey(hRoot, lpSubKey, &key) != ERROR_SUCCESS) return 0;
  m_hKey = key;
  return 1;
}

int CValmoRegOpr::GetStringValue(CString& strValue, LPCSTR lpValueName) {
  strValue.Empty();
  if (m_hKey == NULL) return 0;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // With no buffer given, this query answers only the type and the byte count, which sizes the
  // buffer below.
  if (::RegQueryValueEx(m_hKey, lpValueName, NULL, &type, NULL, &size) != ERROR_SUCCESS || !IsTextType(type)) return 0;
  // One byte more than stored, so that a value written without its terminator still ends.
  std::vector<BYTE> buffer(static_cast<size_t>(size) + 1, 0);
  // The type is tested again because the value may have changed since the first query; one that
  // has outgrown the passed size fails here.
  if (::RegQueryValueEx(m_hKey, lpValueName, NULL, &type, buffer.data(), &size) != ERROR_SUCCESS || !IsTextType(type)) {
    return 0;
  }
  strValue = reinterpret_cast<const char*>(buffer.data());
  return 1;
}

int CValmoRegOpr::SetStringValue(LPCSTR lpValue, LPCSTR lpValueName) {
  if (m_hKey == NULL || lpValue == NULL) return 0;
  // The stored size includes the terminating zero: "ab" is written as 3 bytes.
  DWORD size = static_cast<DWORD>(std::strlen(lpValue) + 1);
  LONG result = ::RegSetValueEx(m_hKey, lpValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpValue), size);
  return result == ERROR_SUCCESS ? 1 : 0;
}

int CValmoRegOpr::GetRegEnumKey(CString& strName, DWORD dwIndex) {
  strName.Empty();
  if (m_hKey == NULL) return 0;
  char name[VALMO_REG_MAX_KEY_NAME + 1] = "";
  // On input the length counts the whole buffer, terminating zero included, so the longest name of
  // 255 characters needs 256.
  DWORD length = VALMO_REG_MAX_KEY_NAME + 1;
  if (::RegEnumKeyEx(m_hKey, dwIndex, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) return 0;
  strName = name;
  return 1;
}

void CValmoRegOpr::Close() {
  if (m_hKey == NULL) return;
  ::RegCloseKey(m_hKey);
  // The null marks the key as closed, so the destructor does not close it again after an explicit
  // Close.
  m_hKey = NULL;
}
