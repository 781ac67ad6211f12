// CValmoModuleRes: makes the plug-in's own resources current on the host's resource-handle stack for the guard's
// lifetime, so that the dialogs and menus opened meanwhile are made from the plug-in's templates.
#pragma once

#include "KorvelExport.h"

class KORVEL_API CValmoModuleRes {
 public:
  CValmoModuleRes();
  ~CValmoModuleRes();
  // One guard pushes once: a copy would pop twice.
  CValmoModuleRes(const CValmoModuleRes&) = delete;
  CValmoModuleRes& operator=(const CValmoModuleRes&) = delete;

 private:
  bool m_bPushed;
};
