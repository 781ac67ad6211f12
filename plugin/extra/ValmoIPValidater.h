// CValmoIPValidater: checks and formats IPv4 addresses in dotted decimal form.
#pragma once

#include <afx.h>

#include "KorvelExport.h"

// Exported with the proxy settings that derive from it.
class KORVEL_API CValmoIPValidater {
 public:
  CValmoIPValidater();
  ~CValmoIPValidater();

  // True for exactly four decimal numbers of 0 to 255 (one to three digits each) joined by ".".
  bool IsValidIP(CString text);
  CString FormatIP(int a, int b, int c, int d);
};
