// CValmoProxyCfg: a proxy server address and port, kept through MFC serialisation, and the switch of the Internet
// proxy of a connection (the LAN by default) on or off through WinINet's per-connection options.
#pragma once

#include <afx.h>

#include "KorvelExport.h"
#include "ValmoIPValidater.h"

// The connection whose proxy is switched: Windows' name for the LAN's settings.
#define VALMO_PROXY_CONNECTION "DefaultConnectionSettings"
// What the proxy is not used for: the names without a dot, as Windows writes the choice.
#define VALMO_PROXY_BYPASS "<local>"

class KORVEL_API CValmoProxyCfg : public CObject, public CValmoIPValidater {
 public:
  CValmoProxyCfg();
  ~CValmoProxyCfg() override;

  // An address that IsValidIP refuses is reported in a message box and leaves the server unchanged.
  void SetProxyServer(CString address);
  void SetProxyServer(int a, int b, int c, int d);
  void SetProxyPort(int port);
  void SetProxyPort(CString port);
  CString GetProxyServer();
  CString GetProxyPort();

  // Non-zero when WinINet took the setting; the change is announced to WinINet either way. A null proxy is refused.
  int SetIEProxy(const char* proxy);
  int DisableIEProxy();

  // Server, ":" and port as three archive texts; the connection name is not stored.
  void Serialize(CArchive& ar) override;

 private:
  // Sets the options on the connection and announces the change; the debugger hears of a failed allocation.
  int SetConnectionOptions(const DWORD* flags, const char* proxy, const char* bypass, const char* failureText);

  CString m_strProxyServer;
  CString m_strProxyPort;
  CString m_strConnectionName;
};
