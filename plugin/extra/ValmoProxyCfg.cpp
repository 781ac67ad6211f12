// CValmoProxyCfg.
#include "ValmoProxyCfg.h"

#include <wininet.h>

#include <memory>
#include <new>

namespace {

const char kInvalidAddressText[] = "请确认IP地址的格式为:xxx.xxx.xxx.xxx!";
const char kInvalidAddressCaption[] = "错误4";
const char kSeparator[] = ":";

}  // namespace

CValmoProxyCfg::CValmoProxyCfg() : m_strConnectionName(VALMO_PROXY_CONNECTION) {}

CValmoProxyCfg::~CValmoProxyCfg() {}

void CValmoProxyCfg::SetProxyServer(CString address) {
  if (!IsValidIP(address)) {
    ::MessageBoxA(NULL, kInvalidAddressText, kInvalidAddressCaption, MB_OK);
    return;
  }
  m_strProxyServer = address;
}

// The numbers go straight through FormatIP; IsValidIP and its message box take part only in the
// text overload.
void CValmoProxyCfg::SetProxyServer(int a, int b, int c, int d) { m_strProxyServer = FormatIP(a, b, c, d); }

void CValmoProxyCfg::SetProxyPort(int port) { m_strProxyPort.Format("%d", port); }

void CValmoProxyCfg::SetProxyPort(CString port) { m_strProxyPort = port; }

CString CValmoProxyCfg::GetProxyServer() { return m_strProxyServer; }

CString CValmoProxyCfg::GetProxyPort() { return m_strProxyPort; }

int CValmoProxyCfg::SetConnectionOptions(const DWORD* flags, const char* proxy, const char* bypass,
                                         const char* failureText) {
  // Without a proxy only the flags are sent, so the server and bypass list stored for the
  // connection are not overwritten.
  const DWORD count = proxy ? 3 : 1;
  // The nothrow form returns null on failure, which is what makes the check below work.
  std::unique_ptr<INTERNET_PER_CONN_OPTIONA[]> options(new (std::nothrow) INTERNET_PER_CONN_OPTIONA[count]);
  if (!options) {
    ::OutputDebugStringA(failureText);
    return 0;
  }
  options[0].dwOption = INTERNET_PER_CONN_FLAGS;
  options[0].Value.dwValue = *flags;
  if (proxy) {
    options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    // The structure has only a non-const text field, hence the cast; setting an option reads the
    // text.
    options[1].Value.pszValue = const_cast<LPSTR>(proxy);
    options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[2].Value.pszValue = const_cast<LPSTR>(bypass);
  }
  INTERNET_PER_CONN_OPTION_LISTA list;
  list.dwSize = sizeof list;  // the size of this build's list, not a fixed one
  // The list wants a writable pointer, so the name's buffer stays borrowed until ReleaseBuffer
  // after the call.
  list.pszConnection = m_strConnectionName.GetBuffer();
  list.dwOptionCount = count;
  list.dwOptionError = 0;
  list.pOptions = options.get();
  BOOL result = ::InternetSetOptionA(NULL, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof list);
  m_strConnectionName.ReleaseBuffer();
  ::InternetSetOptionA(NULL, INTERNET_OPTION_SETTINGS_CHANGED, NULL, 0);
  ::InternetSetOptionA(NULL, INTERNET_OPTION_REFRESH, NULL, 0);
  // This is the outcome of setting the options alone; the two announcements do not affect it.
  return result;
}

int CValmoProxyCfg::SetIEProxy(const char* proxy) {
  if (!proxy) return 0;
  const DWORD flags = PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY;
  return SetConnectionOptions(&flags, proxy, VALMO_PROXY_BYPASS, "failed to allocat memory in SetConnectionOptions()");
}

int CValmoProxyCfg::DisableIEProxy() {
  const DWORD flags = PROXY_TYPE_DIRECT;
  return SetConnectionOptions(&flags, NULL, NULL, "failed to allocat memory in DisableConnectionProxy()");
}

void CValmoProxyCfg::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order must match the reading branch, which reads the separator only to step over it, so
    // that the port does not receive ":".
    ar << m_strProxyServer << CString(kSeparator) << m_strProxyPort;
    return;
  }
  // Read whole before anything changes, so that a short archive keeps the old settings.
  CString server, separator, port;
  ar >> server >> separator >> port;
  m_strProxyServer = server;
  m_strProxyPort = port;
}
