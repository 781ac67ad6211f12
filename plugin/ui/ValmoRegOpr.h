// CValmoRegOpr: one registry key held by an object, with the text values and subkey names the launcher and the
// profile repair read and write. Compiled into the launcher as well as into the plug-in.
#pragma once

#include <afx.h>

#include "KorvelExport.h"

// The registry's own limit for a key name, in characters.
const DWORD VALMO_REG_MAX_KEY_NAME = 255;

// Every operation that returns int gives 1 on success and 0 on failure.
class KORVEL_API CValmoRegOpr {
 public:
  CValmoRegOpr();
  ~CValmoRegOpr();
  // The key is closed by its one owner.
  CValmoRegOpr(const CValmoRegOpr&) = delete;
  CValmoRegOpr& operator=(const CValmoRegOpr&) = delete;

  // Both close the key held before.
  int Open(HKEY hRoot, LPCSTR lpSubKey);
  int Create(HKEY hRoot, LPCSTR lpSubKey);
  // The value's bytes up to its first zero; a value that is not text fails. A null or empty name is the default
  // value. The output is emptied first.
  int GetStringValue(CString& strValue, LPCSTR lpValueName);
  // Written as REG_SZ with its terminating zero.
  int SetStringValue(LPCSTR lpValue, LPCSTR lpValueName);
  // The name of the subkey at that index; fails past the end of the list.
  int GetRegEnumKey(CString& strName, DWORD dwIndex);
  void Close();

 private:
  HKEY m_hKey;
};
