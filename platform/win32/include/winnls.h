// National language support of the ANSI build: the ANSI code page is 936 (GBK), conversions to and from UTF-16.
#pragma once

#include "windef.h"
#include "winerror.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

// LeadByte holds inclusive first/last pairs closed by two zero bytes, so 12 bytes fit five ranges;
// code page 936 needs one, 0x81 to 0xFE.
typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

// A cbMultiByte of -1 converts through the terminator and counts it; a cchWideChar of 0 only asks
// for the size, in WCHARs.
PF_API int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
// The result counts bytes, up to two per GBK character. CP_UTF8 requires both default-character
// pointers to be null.
PF_API int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);
PF_API UINT GetACP();
PF_API UINT GetOEMCP();
PF_API BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
// GBK trail bytes overlap the lead range, so the answer holds only for a byte known to start a
// character.
PF_API BOOL IsDBCSLeadByte(BYTE TestChar);
PF_API BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
