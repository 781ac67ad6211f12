// The host's dockable control bar: a control bar of the host's frame with a title, that docks at the frame's
// edges or floats, and is put back where the host keeps it.
#pragma once

#include <afxwin.h>

#include "pfapi.h"

class PF_API CAdUiDockControlBar : public CControlBar {
  DECLARE_DYNAMIC(CAdUiDockControlBar)

 public:
  CAdUiDockControlBar();
  ~CAdUiDockControlBar() override;
  // Makes the bar's window, titled, over its parent frame: it floats at the rectangle (screen coordinates) until
  // it is docked. False when the window cannot be made or the parent is no frame.
  virtual BOOL Create(LPCSTR lpszTitle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Docks the bar in the frame's dock bar of that id (AFX_IDW_DOCKBAR_LEFT...), or floats it
  // (AFX_IDW_DOCKBAR_FLOAT) at pRectDocked or where it floated last; a side the bar may not dock to leaves it.
  void RestoreControlBar(UINT dockBarID = AFX_IDW_DOCKBAR_FLOAT, CRect* pRectDocked = NULL);
};
