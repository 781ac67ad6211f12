// Profile (ini) files: the GetPrivateProfile* / WritePrivateProfile* family of the Windows API, ANSI (GBK) forms.
// A file name without a folder names a file in the platform's Windows folder, $XDG_CONFIG_HOME/winplatform/Windows
// (else ~/.config/winplatform/Windows). Files are byte text in code page 936; lines may end in CRLF or LF.
#pragma once

#include "windef.h"
#include "winerror.h"

// The value of a key, or with a null key the names of the section's keys, or with a null section the names of all
// sections (each list: names ended by a zero, the list by a second zero). Returns the bytes copied, without the
// final zero; when the buffer is too small: nSize - 1 for a value, nSize - 2 for a list.
PF_API DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                      DWORD nSize, LPCSTR lpFileName);
// The leading decimal number (optional sign) of the key's value; nDefault when the key is missing or empty.
PF_API UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
// Writes a key; a null key deletes the section, a null value deletes the key. All three null: nothing to flush.
PF_API BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
// The "key=value" entries of a section as a double-zero-terminated list.
PF_API DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
PF_API DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);
// Replaces the entries of a section with the double-zero-terminated "key=value" list; a null list deletes it.
PF_API BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);

// The same on win.ini in the Windows folder.
PF_API DWORD GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize);
PF_API UINT GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
PF_API BOOL WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);

// The ANSI build's names.
#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define WritePrivateProfileSection WritePrivateProfileSectionA
#define GetProfileString GetProfileStringA
#define GetProfileInt GetProfileIntA
#define WriteProfileString WriteProfileStringA
