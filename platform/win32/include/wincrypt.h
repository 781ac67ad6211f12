// Data protection for the current user (CryptProtectData): authenticated encryption under a random key of the user,
// made on first use and kept in a file only that user can read (PLATFORM_USER_KEY_FILE names it; by default
// "userkey" in the platform's configuration folder, beside the default registry file).
#pragma once

#include "windef.h"

typedef struct _CRYPTOAPI_BLOB {
  DWORD cbData;
  BYTE* pbData;
} CRYPT_INTEGER_BLOB, *PCRYPT_INTEGER_BLOB, DATA_BLOB, *PDATA_BLOB, CRYPT_DATA_BLOB, *PCRYPT_DATA_BLOB;

typedef struct _CRYPTPROTECT_PROMPTSTRUCT {
  DWORD cbSize;
  DWORD dwPromptFlags;
  HWND hwndApp;
  LPCWSTR szPrompt;
} CRYPTPROTECT_PROMPTSTRUCT, *PCRYPTPROTECT_PROMPTSTRUCT;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1
#define CRYPTPROTECT_LOCAL_MACHINE 0x4
#define CRYPTPROTECT_AUDIT 0x10
#define CRYPTPROTECT_VERIFY_PROTECTION 0x40

// Protects pDataIn with the description (may be null) and the optional entropy, which unprotecting must give again.
// pDataOut->pbData is freed with LocalFree. The machine-wide key (CRYPTPROTECT_LOCAL_MACHINE) and prompts do not
// exist here: ERROR_NOT_SUPPORTED, logged.
PF_API BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                             CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
// The data and description (ppszDataDescr may be null; else freed with LocalFree) of a blob this user protected.
// A blob that does not authenticate (damaged, plain text, other entropy) fails with ERROR_INVALID_DATA; one protected
// under another key with NTE_BAD_KEY_STATE.
PF_API BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                               CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
