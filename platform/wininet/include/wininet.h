// WinINet's per-connection proxy options. The settings live where Windows keeps them, in the registry of the current
// user: the binary value named for the connection ("DefaultConnectionSettings" for the LAN) under
// "Software\Microsoft\Windows\CurrentVersion\Internet Settings\Connections", and, for the LAN, the values
// ProxyEnable, ProxyServer and ProxyOverride of "...\Internet Settings"; other processes read them from there.
// Only the global settings exist here (no InternetOpen): a handle other than null fails with
// ERROR_INTERNET_INCORRECT_HANDLE_TYPE, another option with ERROR_INTERNET_INVALID_OPTION.
#pragma once

#include <windows.h>

typedef LPVOID HINTERNET;

#define INTERNET_OPTION_REFRESH 37
#define INTERNET_OPTION_SETTINGS_CHANGED 39
#define INTERNET_OPTION_PER_CONNECTION_OPTION 75

#define INTERNET_PER_CONN_FLAGS 1
#define INTERNET_PER_CONN_PROXY_SERVER 2
#define INTERNET_PER_CONN_PROXY_BYPASS 3
#define INTERNET_PER_CONN_AUTOCONFIG_URL 4
#define INTERNET_PER_CONN_AUTODISCOVERY_FLAGS 5

#define PROXY_TYPE_DIRECT 0x00000001
#define PROXY_TYPE_PROXY 0x00000002
#define PROXY_TYPE_AUTO_PROXY_URL 0x00000004
#define PROXY_TYPE_AUTO_DETECT 0x00000008

#define ERROR_INTERNET_INVALID_OPTION 12009L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L

typedef struct {
  DWORD dwOption;
  union {
    DWORD dwValue;
    LPSTR pszValue;
    FILETIME ftValue;
  } Value;
} INTERNET_PER_CONN_OPTIONA, *LPINTERNET_PER_CONN_OPTIONA;

// dwSize must be sizeof(INTERNET_PER_CONN_OPTION_LISTA) (ERROR_INVALID_PARAMETER otherwise); pszConnection null
// names the LAN. A failing option's index is put in dwOptionError.
typedef struct {
  DWORD dwSize;
  LPSTR pszConnection;
  DWORD dwOptionCount;
  DWORD dwOptionError;
  LPINTERNET_PER_CONN_OPTIONA pOptions;
} INTERNET_PER_CONN_OPTION_LISTA, *LPINTERNET_PER_CONN_OPTION_LISTA;

typedef INTERNET_PER_CONN_OPTIONA INTERNET_PER_CONN_OPTION;
typedef LPINTERNET_PER_CONN_OPTIONA LPINTERNET_PER_CONN_OPTION;
typedef INTERNET_PER_CONN_OPTION_LISTA INTERNET_PER_CONN_OPTION_LIST;
typedef LPINTERNET_PER_CONN_OPTION_LISTA LPINTERNET_PER_CONN_OPTION_LIST;

// INTERNET_OPTION_PER_CONNECTION_OPTION writes the options given (the others keep their values);
// INTERNET_OPTION_SETTINGS_CHANGED and INTERNET_OPTION_REFRESH take no data: the settings are read afresh from the
// registry on every query, so that there is nothing to reload.
PF_API BOOL InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength);
// INTERNET_OPTION_PER_CONNECTION_OPTION fills the options asked for; texts are allocated with GlobalAlloc and freed
// by the caller with GlobalFree (null for an empty text).
PF_API BOOL InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufferLength);

#define InternetSetOption InternetSetOptionA
#define InternetQueryOption InternetQueryOptionA
