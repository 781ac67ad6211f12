// Hashing through a verify-only context of the base provider (CryptCreateHash with CALG_MD5), and data protection
// for the current user (CryptProtectData): authenticated encryption under a random key of the user,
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

// --- Hashing: only MD5 exists here, in an ephemeral context (CRYPT_VERIFYCONTEXT); a context with a key container
// fails with NTE_BAD_KEYSET, another algorithm with NTE_BAD_ALGID ---
typedef ULONG_PTR HCRYPTPROV;
typedef ULONG_PTR HCRYPTKEY;
typedef ULONG_PTR HCRYPTHASH;
typedef unsigned int ALG_ID;

#define PROV_RSA_FULL 1
#define CRYPT_VERIFYCONTEXT 0xF0000000
#define CALG_MD5 0x00008003
#define HP_ALGID 0x0001
#define HP_HASHVAL 0x0002
#define HP_HASHSIZE 0x0004

PF_API BOOL CryptAcquireContextA(HCRYPTPROV* phProv, LPCSTR szContainer, LPCSTR szProvider, DWORD dwProvType,
                                 DWORD dwFlags);
PF_API BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags);
PF_API BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash);
// Once the value has been read (HP_HASHVAL), more data fails with NTE_BAD_HASH_STATE, as on Windows.
PF_API BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags);
// pbData null answers the size in *pdwDataLen; a buffer too small fails with ERROR_MORE_DATA and the size needed.
PF_API BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags);
PF_API BOOL CryptDestroyHash(HCRYPTHASH hHash);
