// The grid's title tip: when it shows and where, and the rules by which it hides and hands the mouse and keys on
// to the window underneath.
#include "TitleTip.h"

// Only mouse moves are mapped. Buttons and keys are caught earlier, in PreTranslateMessage, so
// they never reach a handler here.
BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CTitleTip::CTitleTip()
    : m_pParentWnd(NULL),
      m_dwLastLButtonDown(0xFFFFFFFF),
      m_dwDblClickMsecs(::GetDoubleClickTime()),
      m_bCreated(FALSE) {
  HINSTANCE hInst = AfxGetInstanceHandle();
  WNDCLASS wndcls;
  // The class is registered once per module; later tips find it and leave the constructor here.
  if (::GetClassInfo(hInst, TW_GRIDTITLETIP_CLASSNAME, &wndcls)) return;
  wndcls = WNDCLASS();
  wndcls.style = CS_SAVEBITS;
  wndcls.lpfnWndProc = ::DefWindowProc;
  wndcls.hInstance = hInst;
  wndcls.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  // Windows takes a system colour index plus one in place of a brush handle.
  wndcls.hbrBackground = (HBRUSH)(COLOR_INFOBK + 1);
  wndcls.lpszClassName = TW_GRIDTITLETIP_CLASSNAME;
  if (!AfxRegisterClass(&wndcls)) AfxThrowResourceException();
}

CTitleTip::~CTitleTip() = default;

BOOL CTitleTip::Create(CWnd* pParentWnd) {
  // While the window lives, a further call succeeds but keeps the first parent.
  if (m_bCreated && ::IsWindow(m_hWnd)) return TRUE;
  m_pParentWnd = pParentWnd;
  // The window gets no owner, so Windows does not tie it to the parent; m_pParentWnd is the only
  // link between them.
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TW_GRIDTITLETIP_CLASSNAME, NULL, WS_BORDER | WS_POPUP,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, NULL);
  return m_bCreated;
}

BOOL CTitleTip::DestroyWindow() {
  // Cleared so that a later Create, also the one inside Show, builds a new window.
  m_bCreated = FALSE;
  return CWnd::DestroyWindow();
}

// Both rectangles are in client coordinates of the parent. Without a hover rectangle the title
// rectangle serves for both.
void CTitleTip::Show(CRect rectTitle, LPCSTR lpszTitleText, int xOffset, LPRECT lpHoverRect, const LOGFONT* lpLogFont,
                     COLORREF crTextClr, COLORREF crBackClr) {
  if (!::IsWindow(m_hWnd) && !Create(m_pParentWnd)) return;
  if (m_pParentWnd == NULL || lpszTitleText == NULL) return;
  // A tip already on screen is left alone, so it must be hidden before it can show another text.
  if (rectTitle.IsRectEmpty() || IsWindowVisible()) return;

  // The hover area in screen coordinates; made tip-relative once the tip stands at its new place.
  CRect hoverScreen = lpHoverRect != NULL ? CRect(*lpHoverRect) : rectTitle;
  // PtInRect leaves out the right and bottom edges; one more pixel brings them into the hover
  // area.
  hoverScreen.right++;
  hoverScreen.bottom++;
  m_pParentWnd->ClientToScreen(hoverScreen);

  // No window of this thread has the focus, as when another application is active, so no tip
  // appears.
  if (::GetFocus() == NULL) return;
  m_pParentWnd->ClientToScreen(rectTitle);

  CString strTitle = CString(" ") + lpszTitleText + " ";
  CFont font;
  CFont* pFont = m_pParentWnd->GetFont();
  if (lpLogFont != NULL && font.CreateFontIndirect(lpLogFont)) pFont = &font;
  CSize size;
  {
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(pFont);
    size = dc.GetTextExtent(strTitle);
    TEXTMETRIC tm;
    // Synthesised bold or italic fonts can draw a little beyond the measured extent.
    if (dc.GetTextMetrics(&tm)) size.cx += tm.tmOverhang;
    dc.SelectObject(pOldFont);
  }

  CRect rectDisplay = rectTitle;
  rectDisplay.left += xOffset;
  rectDisplay.right = rectDisplay.left + size.cx + xOffset;
  // With a title from 100 to 200 and an offset of 4, text 80 wide ends at 188, within the limit of
  // 196, and no tip shows. Text 100 wide ends at 208, so the tip covers 104 to 208.
  if (rectDisplay.right <= rectTitle.right - xOffset) return;  // the text fits where it stands

  SetWindowPos(&wndTop, rectDisplay.left, rectDisplay.top, rectDisplay.Width(), rectDisplay.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow();  // the class background first, then the text over it
  m_rectHover = hoverScreen;
  ScreenToClient(m_rectHover);

  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(pFont);
  if (crBackClr != CLR_DEFAULT) {
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, crBackClr);
  }
  if (crTextClr != CLR_DEFAULT) dc.SetTextColor(crTextClr);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(0, 0, strTitle);
  dc.SelectObject(pOldFont);
  // With the capture the tip also receives moves outside its own window, which is how OnMouseMove
  // learns that the pointer has left the hover area.
  SetCapture();
}

void CTitleTip::Hide() {
  if (!::IsWindow(m_hWnd)) return;
  // The capture is given up only when the tip holds it, so another window's capture is not
  // disturbed.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

CWnd* CTitleTip::WindowUnder(POINT screen, LRESULT* hitTest) const {
  CWnd* pWnd = CWnd::FromHandle(::WindowFromPoint(screen));
  // When the point finds no window, or the tip itself, the parent stands in.
  if (pWnd == NULL || pWnd->m_hWnd == m_hWnd) pWnd = m_pParentWnd;
  *hitTest = pWnd->SendMessage(WM_NCHITTEST, 0, MAKELONG(screen.x, screen.y));
  return pWnd;
}

void CTitleTip::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_rectHover.PtInRect(point)) return;
  // Hidden before the search, so that WindowUnder finds what lies beneath the tip.
  Hide();
  ClientToScreen(&point);
  LRESULT hitTest;
  CWnd* pWnd = WindowUnder(point, &hitTest);
  if (pWnd == NULL) return;
  // Client messages carry client coordinates; non-client ones carry screen coordinates and the hit
  // code as wParam.
  if (hitTest == HTCLIENT) {
    pWnd->ScreenToClient(&point);
    pWnd->PostMessage(WM_MOUSEMOVE, nFlags, MAKELONG(point.x, point.y));
  } else {
    pWnd->PostMessage(WM_NCMOUSEMOVE, hitTest, MAKELONG(point.x, point.y));
  }
}

BOOL CTitleTip::PassButtonOn(MSG* pMsg) {
  BOOL bDoubleClick = FALSE;
  if (pMsg->message == WM_LBUTTONDOWN) {
    DWORD dwTick = ::GetTickCount();
    // The window class lacks CS_DBLCLKS, so double clicks are timed here. Unsigned subtraction
    // survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 milliseconds.
    bDoubleClick = (dwTick - m_dwLastLButtonDown) <= m_dwDblClickMsecs;
    m_dwLastLButtonDown = dwTick;
  }
  // The casts keep the sign, since under capture a point left of or above the tip is negative.
  POINT point = {(short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)};
  ClientToScreen(&point);
  Hide();
  CWnd* pWnd = CWnd::FromHandle(::WindowFromPoint(point));
  if (pWnd == NULL) return CWnd::PreTranslateMessage(pMsg);
  if (pWnd->m_hWnd == m_hWnd) pWnd = m_pParentWnd;
  LRESULT hitTest = pWnd->SendMessage(WM_NCHITTEST, 0, MAKELONG(point.x, point.y));
  UINT message = pMsg->message;
  WPARAM wParam = pMsg->wParam;
  if (hitTest == HTCLIENT) {
    pWnd->ScreenToClient(&point);
  } else {
    message = message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
              : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                          : WM_NCMBUTTONDOWN;
    wParam = (WPARAM)hitTest;
  }
  if (bDoubleClick) message = WM_LBUTTONDBLCLK;
  pWnd->PostMessage(message, wParam, MAKELONG(point.x, point.y));
  // TRUE stops the original message from being dispatched to the tip as well.
  return TRUE;
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return PassButtonOn(pMsg);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      // Keys go to the parent, so the first key press both hides the tip and takes effect there.
      if (m_pParentWnd != NULL) m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    default:
      break;
  }
  // Once the thread has lost the focus, the next message of another kind hides the tip and is
  // dropped.
  if (::GetFocus() == NULL) {
    Hide();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
