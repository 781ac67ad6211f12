// The plug-in's resources made current for the length of a call.
#include "ValmoModuleRes.h"

#include <afxwin.h>

#include <acdocman.h>

CValmoModuleRes::CValmoModuleRes() : m_bPushed(false) {
  if (acDocManager == NULL) return;
  acDocManager->pushResourceHandle(AfxGetInstanceHandle());
  m_bPushed = true;
}

CValmoModuleRes::~CValmoModuleRes() {
  if (m_bPushed && acDocManager != NULL) acDocManager->popResourceHandle();
}
