// The grid's structure and cell addressing.
#include "GridCtrl.h"

BOOL CGridCtrl::RegisterGridClass() {
  HINSTANCE hInst = AfxGetInstanceHandle();
  WNDCLASS wndcls;
  if (::GetClassInfo(hInst, TW_GRIDCTRL_CLASSNAME, &wndcls)) return TRUE;
  wndcls = WNDCLASS();
  wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wndcls.lpfnWndProc = ::DefWindowProc;
  wndcls.cbClsExtra = wndcls.cbWndExtra = 0;
  wndcls.hInstance = hInst;
  wndcls.hIcon = NULL;
  wndcls.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wndcls.hbrBackground = (HBRUSH)(COLOR_3DFACE + 1);
  wndcls.lpszMenuName = NULL;
  wndcls.lpszClassName = TW_GRIDCTRL_CLASSNAME;
  if (!AfxRegisterClass(&wndcls)) {
    AfxThrowResourceException();
    return FALSE;
  }
  return TRUE;
}
