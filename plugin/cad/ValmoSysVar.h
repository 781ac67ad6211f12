// CValmoSysVar: system variables read by type, and a guard that changes one for the length of an operation.
#pragma once

#include <adsdef.h>
#include <afx.h>
#include <gepnt3d.h>
#include "KorvelExport.h"

// Reads system variables by type; as a guard, sets one and puts the old value back when it ends (with restore
// set) or at Release.
class KORVEL_API CValmoSysVar {
 public:
  // 1 when the variable exists and has the type asked for (short, real, point, text), else 0.
  static int Get(const char* name, resbuf*& rb);
  static int Get(const char* name, int& out);
  static int Get(const char* name, double& out);
  static int Get(const char* name, double (&out)[3]);
  static int Get(const char* name, AcGePoint3d& out);
  static int Get(const char* name, CString& out);

  CValmoSysVar(const char* name, const char* text, int restore);
  CValmoSysVar(const char* name, resbuf* value, int restore);
  CValmoSysVar(const char* name, int value, int restore);
  CValmoSysVar(const char* name, double value, int restore);
  CValmoSysVar(const char* name, const double pt[3], int restore);
  CValmoSysVar(const char* name, AcGePoint3d pt, int restore);
  // A copy would restore the variable twice.
  CValmoSysVar(const CValmoSysVar&) = delete;
  CValmoSysVar& operator=(const CValmoSysVar&) = delete;
  virtual ~CValmoSysVar();

  // Puts the saved value back now; 0 when nothing was changed or the host refuses.
  int Release();

 private:
  void Change(const char* name, const resbuf& value, int restore);

  int m_iRestore;
  CString m_strName;
  resbuf m_rbSaved;
};
