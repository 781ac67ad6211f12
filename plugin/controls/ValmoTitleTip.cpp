// The title tip: placement and measuring, and the rules by which it hides and hands input on.
#include "ValmoTitleTip.h"

#include <cstring>

// Covers a clipped text with a pop-up showing all of it, then gives way at the first input meant
// for something else. Create stores the owner and makes the window, and Show does nothing without
// both. Show measures in the owner's font, sizes and paints the tip, and captures the mouse. From
// then on OnMouseMove and PreTranslateMessage decide when to call Hide, and post mouse input to
// the window that WindowUnder finds and keys to the owner.
BEGIN_MESSAGE_MAP(CValmoTitleTip, CWnd)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CValmoTitleTip::CValmoTitleTip() : m_pOwnerWnd(NULL) {
  HINSTANCE hInst = AfxGetInstanceHandle();
  WNDCLASS wndcls;
  if (::GetClassInfo(hInst, VALMO_TITLETIP_CLASSNAME, &wndcls)) return;
  wndcls = WNDCLASS();
  wndcls.style = CS_SAVEBITS;
  wndcls.lpfnWndProc = ::DefWindowProc;
  wndcls.hInstance = hInst;
  wndcls.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  // A system colour index plus one stands for a brush here. Show relies on this background being
  // erased before it draws its text transparently.
  wndcls.hbrBackground = (HBRUSH)(COLOR_INFOBK + 1);
  wndcls.lpszClassName = VALMO_TITLETIP_CLASSNAME;
  if (!AfxRegisterClass(&wndcls)) AfxThrowResourceException();
}

CValmoTitleTip::~CValmoTitleTip() = default;

BOOL CValmoTitleTip::Create(CWnd* pParentWnd) {
  m_pOwnerWnd = pParentWnd;
  return CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, VALMO_TITLETIP_CLASSNAME, NULL, WS_BORDER | WS_POPUP, 0, 0, 0,
                        0, NULL, NULL, NULL);
}

void CValmoTitleTip::Show(CRect rectTitle, LPCSTR lpszTitleText, int xOffset) {
  if (m_hWnd == NULL || m_pOwnerWnd == NULL || lpszTitleText == NULL) return;
  if (IsWindowVisible() || ::GetFocus() == NULL) return;
  // The owner may have no font (a window that never got WM_SETFONT): then there is nothing to measure with.
  HFONT hFont = (HFONT)m_pOwnerWnd->SendMessage(WM_GETFONT);
  if (hFont == NULL) return;

  // Kept in the tip's client coordinates, whose origin lies xOffset right of the cell's left edge.
  // A cell of 100 by 16 with xOffset 4 gives (-5, -1, 96, 17).
  m_rectHover.SetRect(-xOffset - 1, -1, rectTitle.Width() - xOffset, rectTitle.Height() + 1);
  m_pOwnerWnd->ClientToScreen(rectTitle);
  int length = (int)std::strlen(lpszTitleText);
  CSize size;
  {
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(CFont::FromHandle(hFont));
    size = dc.GetTextExtent(lpszTitleText, length);
    dc.SelectObject(pOldFont);
  }
  CRect rectDisplay = rectTitle;
  rectDisplay.left += xOffset;
  rectDisplay.right = rectDisplay.left + size.cx + 3;
  // The text must leave xOffset free on the right too. In a cell 100 wide with xOffset 4, a text
  // of 89 ends at 96 and fits, while one of 90 brings up the tip.
  if (rectDisplay.right <= rectTitle.right - xOffset) return;
  SetWindowPos(&wndTop, rectDisplay.left, rectDisplay.top, rectDisplay.Width(), rectDisplay.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow();  // the class background first, then the text over it
  // A DC of the window at its new size and place.
  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(CFont::FromHandle(hFont));
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(0, 0, lpszTitleText, length);
  dc.SelectObject(pOldFont);
  // Without the capture, moves outside the tip would go to other windows and OnMouseMove could not
  // notice the mouse leaving.
  SetCapture();
}

void CValmoTitleTip::Hide() {
  ReleaseCapture();
  ShowWindow(SW_HIDE);
}

CWnd* CValmoTitleTip::WindowUnder(POINT screen, LRESULT* hitTest) const {
  CWnd* pWnd = CWnd::FromHandle(::WindowFromPoint(screen));
  // PreTranslateMessage asks while the tip is still visible, so the tip itself can be the window
  // found.
  if (pWnd == NULL || pWnd->m_hWnd == m_hWnd) pWnd = m_pOwnerWnd;
  *hitTest = pWnd->SendMessage(WM_NCHITTEST, 0, MAKELONG(screen.x, screen.y));
  return pWnd;
}

void CValmoTitleTip::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_rectHover.PtInRect(point)) return;
  Hide();
  ClientToScreen(&point);
  LRESULT hitTest = 0;
  CWnd* pWnd = WindowUnder(point, &hitTest);
  if (hitTest == HTCLIENT) {
    pWnd->ScreenToClient(&point);
    pWnd->PostMessage(WM_MOUSEMOVE, nFlags, MAKELONG(point.x, point.y));
  } else {
    pWnd->PostMessage(WM_NCMOUSEMOVE, (WPARAM)hitTest, MAKELONG(point.x, point.y));
  }
}

BOOL CValmoTitleTip::PreTranslateMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // Captured clicks can lie left of or above the tip. The cast to short keeps -5 from becoming
      // 65531.
      POINT point = {(short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)};
      ClientToScreen(&point);
      LRESULT hitTest = 0;
      CWnd* pWnd = WindowUnder(point, &hitTest);
      if (hitTest == HTCLIENT) {
        pWnd->ScreenToClient(&point);
        pMsg->lParam = MAKELONG(point.x, point.y);
      } else {
        pMsg->message = pMsg->message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                        : pMsg->message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                          : WM_NCMBUTTONDOWN;
        // Non-client messages carry the hit-test code instead of the key flags, and screen
        // coordinates.
        pMsg->wParam = (WPARAM)hitTest;
        pMsg->lParam = MAKELONG(point.x, point.y);
      }
      Hide();
      pWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      m_pOwnerWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    default:
      break;
  }
  if (::GetFocus() == NULL) {
    Hide();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
