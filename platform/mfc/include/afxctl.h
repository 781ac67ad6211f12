// CPictureHolder: holds one OLE picture and releases it when it goes.
#pragma once

#include <olectl.h>

#include "afxwin.h"

class CPictureHolder {
 public:
  CPictureHolder() : m_pPict(NULL) {}
  ~CPictureHolder() {
    if (m_pPict != NULL) m_pPict->Release();
  }

  LPPICTURE m_pPict;  // null when no picture is held
};
