// CWnd's wrappers of the window functions that need more than one call, and its default message handlers, which
// pass the message on to the window's default procedure (reflecting the controls' messages first).
#include <afxwin.h>

#include "wndstate.h"

// Works on the window behind m_hWnd: reads and changes its text, styles, position and painting
// state, finds its relatives, and answers messages nobody handled. Handles that come back from
// Windows are turned into objects with FromHandle, which may be temporary ones deleted at idle
// time, so callers should not keep such pointers. The message handlers ignore their arguments and
// go through Default() or ReflectLastMsg, which use the message recorded for the thread.
// OnNcDestroy ends the life of the object's tie to its window, and its steps depend on their
// order.
void CWnd::GetWindowText(CString& rString) const {
  int length = ::GetWindowTextLength(m_hWnd);
  ::GetWindowText(m_hWnd, rString.GetBufferSetLength(length), length + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing control leaves an empty string and a result of 0 rather than the
  // caller's old text.
  rString.Empty();
  HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
  if (hWndItem == NULL) return 0;
  int length = ::GetWindowTextLength(hWndItem);
  ::GetWindowText(hWndItem, rString.GetBufferSetLength(length), length + 1);
  // Measures the text again up to its terminator, because GetWindowTextLength may report more
  // characters than are really copied; the length returned below is therefore the true one.
  rString.ReleaseBuffer();
  return rString.GetLength();
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = (DWORD)::GetWindowLong(hWnd, GWL_STYLE);
  // Removal comes before addition, so a bit named in both masks ends up set: style 6 with dwRemove
  // 2 and dwAdd 1 gives (6 & ~2) | 1 = 5.
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  // FALSE means nothing changed, not that a call failed; nFlags is then ignored as well, so no
  // SetWindowPos takes place.
  if (style == newStyle) return FALSE;
  ::SetWindowLong(hWnd, GWL_STYLE, (LONG)newStyle);
  // Windows caches frame data, so a change of border or caption shows only after a SetWindowPos
  // with SWP_FRAMECHANGED, which the caller passes here. Size, place, order and activation stay as
  // they are.
  if (nFlags != 0) {
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = (DWORD)::GetWindowLong(hWnd, GWL_EXSTYLE);
  DWORD newStyle = (style & ~dwRemove) | dwAdd;
  if (style == newStyle) return FALSE;
  ::SetWindowLong(hWnd, GWL_EXSTYLE, (LONG)newStyle);
  if (nFlags != 0) {
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  // A null pWndInsertAfter equals HWND_TOP, so the window moves to the top of the order unless
  // nFlags holds SWP_NOZORDER.
  return ::SetWindowPos(m_hWnd, pWndInsertAfter == NULL ? NULL : pWndInsertAfter->m_hWnd, x, y, cx, cy, nFlags);
}

// A RECT is laid out as two POINTs, left/top then right/bottom, so each corner is converted in
// place as a point of its own.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
  ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
  ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

namespace {

HWND ParentOrOwner(HWND hWnd) {
  // The style has to decide, since GetParent answers the owner for a popup window, while GW_OWNER
  // finds nothing for a child.
  if (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
  return ::GetWindow(hWnd, GW_OWNER);
}

}  // namespace

// A window without an owner answers its parent, as MFC does (a child window has no owner of its own).
CWnd* CWnd::GetOwner() const {
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  return CWnd::FromHandle(owner != NULL ? owner : ::GetParent(m_hWnd));
}
void CWnd::SetOwner(CWnd* pOwnerWnd) { ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)PfSafeHwnd(pOwnerWnd)); }
CWnd* CWnd::GetParentOwner() const { return CWnd::FromHandle(ParentOrOwner(m_hWnd)); }

CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == NULL) return NULL;
  HWND hWnd = m_hWnd;
  // Climbs through parents and owners alike until neither is left: a button in a dialog owned by a
  // frame answers the frame, not the dialog. A window with neither answers itself.
  for (HWND next = ParentOrOwner(hWnd); next != NULL; next = ParentOrOwner(hWnd)) hWnd = next;
  return CWnd::FromHandle(hWnd);
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  // Searches depth first in z-order: a child is tested, then everything below it, before its next
  // sibling. With duplicate IDs the first one met this way wins.
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(hWndChild) == nID) {
      CWnd* pWnd = bOnlyPerm ? CWnd::FromHandlePermanent(hWndChild) : CWnd::FromHandle(hWndChild);
      // With bOnlyPerm a matching window that has no permanent object does not end the search; its
      // own children and later siblings are still tried.
      if (pWnd != NULL) return pWnd;
    }
    if (::GetTopWindow(hWndChild) != NULL) {
      // A stack object that only borrows the handle so the method can recurse. The handle is
      // cleared again before any return, so the destructor finds no window to act on.
      CWnd child(hWndChild);
      CWnd* pWnd = child.GetDescendantWindow(nID, bOnlyPerm);
      child.m_hWnd = NULL;
      if (pWnd != NULL) return pWnd;
    }
  }
  return NULL;
}

// A child is centred in its parent's client area; a top-level window over its owner (when that is visible and not
// minimised), else in the work area, and kept inside the work area.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD style = GetStyle();
  HWND hWndCenter = PfSafeHwnd(pAlternateOwner);
  // The caller's window takes precedence; the parent or owner serves only when none was given.
  if (hWndCenter == NULL) hWndCenter = ParentOrOwner(m_hWnd);
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CRect rcArea, rcCenter;
  if (!(style & WS_CHILD)) {
    if (hWndCenter != NULL && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter))) hWndCenter = NULL;
    // The work area leaves out the taskbar; if it can't be read, the whole primary screen stands
    // in for it.
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcArea, 0)) {
      rcArea.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    }
    if (hWndCenter != NULL) {
      ::GetWindowRect(hWndCenter, &rcCenter);
    } else {
      rcCenter = rcArea;
    }
  } else {
    // SetWindowPos takes a child's position in its parent's client coordinates, so both rectangles
    // are brought into that system. The mapping matters only when pAlternateOwner is not the
    // parent. rcDlg stays in screen coordinates, as just its width and height are used.
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
  }
  // With a centre rectangle from 100 to 500 and a window 200 wide, this gives 300 - 100 = 200.
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
  if (xLeft + rcDlg.Width() > rcArea.right) xLeft = rcArea.right - rcDlg.Width();
  // Checked after the right edge so that the left one wins when the window is too wide: 1000 in an
  // area from 0 to 800 is first moved to -200, then back to 0, keeping the caption's start in
  // view. The vertical pair works the same way.
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + rcDlg.Height() > rcArea.bottom) yTop = rcArea.bottom - rcDlg.Height();
  if (yTop < rcArea.top) yTop = rcArea.top;
  ::SetWindowPos(m_hWnd, NULL, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Painting ---
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, (HRGN)PfSafeHandle(pRgn), bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)PfSafeHandle(prgnUpdate), flags);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
// Each DC from GetDC or GetWindowDC has to come back through here, on the same window object.
int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, PfSafeHdc(pDC)); }

// --- Menus, message boxes, scroll bars ---
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null pMenu takes the menu bar away. Windows does not destroy the menu that was replaced, so it
// remains the caller's to destroy.
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu != NULL ? pMenu->m_hMenu : NULL); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  if (lpszCaption == NULL) lpszCaption = AfxGetAppName();
  return ::MessageBox(GetSafeHwnd(), lpszText, lpszCaption, nType);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  // Windows rejects the structure unless cbSize is set, and reads fMask to know which fields to
  // fill; both are overwritten here, so the caller need not prepare them.
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  // Relies on the group having consecutive IDs in ascending order; the first checked one is
  // answered, and 0 stands for none.
  for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++) {
    if (IsDlgButtonChecked(nID)) return nID;
  }
  return 0;
}

// --- Default handlers ---
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// An override that calls its base with altered arguments changes nothing for the default
// procedure, because Default() sends on the recorded message instead of these parameters.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

// The control's own CtlColor (ON_WM_CTLCOLOR_REFLECT) answers first.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  // The control's answer travels back as an LRESULT and is the brush itself; without a reflected
  // answer the default procedure supplies the brush.
  if (pWnd != NULL && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return (HBRUSH)lResult;
  return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // For a menu item hwndItem holds a menu handle, not a window, so there is no control to reflect
  // to.
  if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct->CtlType != ODT_MENU) {
    // Unlike the draw structure, this one carries no window handle, so the control is looked up by
    // its ID; if it isn't found, the default procedure answers.
    HWND hWndChild = ::GetDlgItem(m_hWnd, (int)lpMeasureItemStruct->CtlID);
    if (hWndChild != NULL && ReflectLastMsg(hWndChild)) return;
  }
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // pScrollBar is null when the message comes from the window's own scroll bar rather than from a
  // control; then there is nothing to reflect to.
  if (pScrollBar != NULL && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar != NULL && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}

// The last message a window gets: the main window's end ends the program's message loop; the object lets go of
// the window and PostNcDestroy may delete it.
void CWnd::OnNcDestroy() {
  CWinThread* pThread = AfxGetThread();
  if (pThread != NULL) {
    if (pThread->m_pMainWnd == this) {
      // Only a program's application ends with its main window; a plug-in's does not end its host.
      if (pThread == AfxGetApp() && AfxModuleStateOf(::GetModuleHandle(NULL))->m_pCurrentWinApp == AfxGetApp()) {
        AfxPostQuitMessage(0);
      }
      // Cleared even when no quit message is posted, as is m_pActiveWnd below, so the thread never
      // keeps a pointer to an object that may soon be deleted.
      pThread->m_pMainWnd = NULL;
    }
    if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = NULL;
  }
  // Remembered before Default(), which may itself change the window procedure.
  WNDPROC ownProc = (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC);
  Default();
  // The earlier procedure is put back only if the current one is still the one seen before
  // Default(); a procedure installed meanwhile is left in place.
  if ((WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == ownProc && m_pfnSuper != NULL) {
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  }
  m_pfnSuper = NULL;
  // Needs m_hWnd no longer, so it follows the calls above that use the handle, and it precedes
  // PostNcDestroy so that an object deleted there is no longer tied to the window.
  Detach();
  // Has to stay last: the object may no longer exist when this returns, so no member may be
  // touched afterwards.
  PostNcDestroy();
}
