// CValmoSysVar: typed reads of system variables, and the guard that sets one and puts the old value back.
#include "ValmoSysVar.h"

#include <acedads.h>
#include <acutads.h>

namespace {

// Reads into a node of our own; false when the variable does not exist.
bool Read(const char* name, resbuf& rb) {
  // Both fields are set before the call, so after a failed read FreeText finds RTNONE and has
  // nothing to release.
  rb.rbnext = nullptr;
  rb.restype = RTNONE;
  return name != nullptr && acedGetVar(name, &rb) == RTNORM;
}

// The string of a text variable is allocated by acedGetVar and has to be released by the caller.
// Setting RTNONE afterwards keeps a second call from releasing it again.
void FreeText(resbuf& rb) {
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  rb.restype = RTNONE;
}

}  // namespace

// No type is checked here, and a text that arrives in the node is the caller's to release.
int CValmoSysVar::Get(const char* name, resbuf*& rb) {
  return rb != nullptr && name != nullptr && acedGetVar(name, rb) == RTNORM ? 1 : 0;
}

// A variable of another type leaves out unchanged. FreeText runs either way, because a text
// variable asked for as a number still brings an allocated string.
int CValmoSysVar::Get(const char* name, int& out) {
  resbuf rb;
  if (!Read(name, rb)) return 0;
  const bool bShort = rb.restype == RTSHORT;
  if (bShort) out = rb.resval.rint;
  FreeText(rb);
  return bShort ? 1 : 0;
}

int CValmoSysVar::Get(const char* name, double& out) {
  resbuf rb;
  if (!Read(name, rb)) return 0;
  const bool bReal = rb.restype == RTREAL;
  if (bReal) out = rb.resval.rreal;
  FreeText(rb);
  return bReal ? 1 : 0;
}

int CValmoSysVar::Get(const char* name, double (&out)[3]) {
  resbuf rb;
  if (!Read(name, rb)) return 0;
  const bool bPoint = rb.restype == RTPOINT || rb.restype == RT3DPOINT;
  if (bPoint)
    for (int i = 0; i < 3; ++i) out[i] = rb.resval.rpoint[i];
  FreeText(rb);
  return bPoint ? 1 : 0;
}

int CValmoSysVar::Get(const char* name, AcGePoint3d& out) {
  double pt[3];
  if (!Get(name, pt)) return 0;
  out.set(pt[0], pt[1], pt[2]);
  return 1;
}

int CValmoSysVar::Get(const char* name, CString& out) {
  resbuf rb;
  if (!Read(name, rb)) return 0;
  const bool bText = rb.restype == RTSTR;
  if (bText) out = rb.resval.rstring;
  FreeText(rb);
  return bText ? 1 : 0;
}

CValmoSysVar::CValmoSysVar(const char* name, const char* text, int restore) : m_iRestore(0) {
  resbuf rb;
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char*>(text ? text : "");
  Change(name, rb, restore);
}

CValmoSysVar::CValmoSysVar(const char* name, resbuf* value, int restore) : m_iRestore(0) {
  // Change is skipped for a null value, so the type is set here for the destructor, which hands
  // m_rbSaved to FreeText.
  m_rbSaved.restype = RTNONE;
  if (value != nullptr) Change(name, *value, restore);
}

CValmoSysVar::CValmoSysVar(const char* name, int value, int restore) : m_iRestore(0) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = short(value);
  Change(name, rb, restore);
}

CValmoSysVar::CValmoSysVar(const char* name, double value, int restore) : m_iRestore(0) {
  resbuf rb;
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  Change(name, rb, restore);
}

CValmoSysVar::CValmoSysVar(const char* name, const double pt[3], int restore) : m_iRestore(0) {
  resbuf rb;
  rb.restype = RTPOINT;
  for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = pt[i];
  Change(name, rb, restore);
}

CValmoSysVar::CValmoSysVar(const char* name, AcGePoint3d pt, int restore) : m_iRestore(0) {
  resbuf rb;
  rb.restype = RTPOINT;
  rb.resval.rpoint[0] = pt.x;
  rb.resval.rpoint[1] = pt.y;
  rb.resval.rpoint[2] = pt.z;
  Change(name, rb, restore);
}

// Saves the old value, then sets the new one. The name is stored only after both succeed, so an
// empty m_strName marks a guard that changed nothing and has nothing to put back.
void CValmoSysVar::Change(const char* name, const resbuf& value, int restore) {
  m_rbSaved.rbnext = nullptr;
  m_rbSaved.restype = RTNONE;
  if (!Read(name, m_rbSaved)) return;
  // The host gets a shallow copy cut off from any following nodes, so the caller's chain keeps its
  // links.
  resbuf rb = value;
  rb.rbnext = nullptr;
  if (acedSetVar(name, &rb) != RTNORM) return;
  m_strName = name;
  m_iRestore = restore;
}

// Tests the name and not the restore flag, so a guard built with restore 0 can still be put back
// by hand. Clearing the flag stops the destructor from restoring a second time.
int CValmoSysVar::Release() {
  if (m_strName.IsEmpty() || acedSetVar(m_strName, &m_rbSaved) != RTNORM) return 0;
  m_iRestore = 0;
  return 1;
}

CValmoSysVar::~CValmoSysVar() {
  if (m_iRestore != 0 && !m_strName.IsEmpty() && acedSetVar(m_strName, &m_rbSaved) == RTNORM) m_iRestore = 0;
  // Freed last, since the restore above may still pass this text to acedSetVar.
  FreeText(m_rbSaved);
}
