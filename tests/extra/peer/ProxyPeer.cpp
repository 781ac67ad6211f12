// Another process of the proxy tests: prints the LAN's proxy settings as WinINet answers them, and the legacy value
// ProxyEnable, from the registry that PLATFORM_REGISTRY_FILE names.
#include <wininet.h>

#include <cstdio>

int main() {
  INTERNET_PER_CONN_OPTIONA options[3];
  options[0].dwOption = INTERNET_PER_CONN_FLAGS;
  options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
  INTERNET_PER_CONN_OPTION_LISTA list = {sizeof list, NULL, 3, 0, options};
  DWORD size = sizeof list;
  if (!InternetQueryOptionA(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, &size)) {
    printf("query failed %u\n", (unsigned)GetLastError());
    return 1;
  }
  DWORD enable = 0;
  DWORD enableSize = sizeof enable;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0, KEY_READ,
                    &key) == ERROR_SUCCESS) {
    RegQueryValueExA(key, "ProxyEnable", NULL, NULL, reinterpret_cast<BYTE*>(&enable), &enableSize);
    RegCloseKey(key);
  }
  printf("flags=%u server=%s bypass=%s enable=%u\n", (unsigned)options[0].Value.dwValue,
         options[1].Value.pszValue ? options[1].Value.pszValue : "",
         options[2].Value.pszValue ? options[2].Value.pszValue : "", (unsigned)enable);
  GlobalFree(options[1].Value.pszValue);
  GlobalFree(options[2].Value.pszValue);
  return 0;
}
