// CListBoxToolTip: its window class, size and painting.
#include "ListBoxToolTip.h"

namespace {

// Padding is the whole extra width of the window, not a margin per side: text 100 pixels wide
// gives a window 108 wide, border included.
const int kTextPadding = 8;
const int kTextIndent = 4;

// Finding the class already registered counts as success, so a second tip in the same module does
// not try to register it again.
bool RegisterTipClass() {
  WNDCLASS wc = {};
  HINSTANCE instance = AfxGetInstanceHandle();
  if (::GetClassInfo(instance, VALMO_LISTBOXTOOLTIP_CLASSNAME, &wc)) return true;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  // No background brush is needed because OnPaint fills the whole client area.
  wc.hbrBackground = NULL;
  wc.lpszClassName = VALMO_LISTBOXTOOLTIP_CLASSNAME;
  return AfxRegisterClass(&wc) != FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CListBoxToolTip, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CListBoxToolTip::CListBoxToolTip() : m_pListBox(NULL) {}

CListBoxToolTip::~CListBoxToolTip() {
  // The window goes while the object is still a CListBoxToolTip, before its CWnd part is torn
  // down.
  if (GetSafeHwnd() != NULL) DestroyWindow();
}

// The window starts hidden and with zero size. The list is kept because Show and OnPaint need its
// font.
BOOL CListBoxToolTip::Create(CListBox* pListBox) {
  m_pListBox = pListBox;
  if (!RegisterTipClass()) return FALSE;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, VALMO_LISTBOXTOOLTIP_CLASSNAME, "", WS_POPUP | WS_BORDER,
                  CRect(0, 0, 0, 0), pListBox, 0);
}

// Only the width is worked out here. Text, position and height are taken from the window as they
// stand, so the caller sets them first.
void CListBoxToolTip::Show(BOOL bShow) {
  if (GetSafeHwnd() == NULL) return;
  if (!bShow) {
    ShowWindow(SW_HIDE);
    return;
  }
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  // Measured in the font that OnPaint draws with; otherwise the width would not match the text.
  CFont* pOld = dc.SelectObject(m_pListBox->GetFont());
  const CSize extent = dc.GetTextExtent(text);
  dc.SelectObject(pOld);
  CRect rect;
  GetWindowRect(&rect);
  rect.right = rect.left + extent.cx + kTextPadding;
  // Kept inside the work area of the monitor that holds the list.
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(MONITORINFO);
  CRect work;
  // A null answer, when the list is on no monitor, leads to the primary monitor's work area
  // instead.
  HMONITOR hMonitor = ::MonitorFromWindow(m_pListBox->GetSafeHwnd(), MONITOR_DEFAULTTONULL);
  if (hMonitor != NULL && ::GetMonitorInfo(hMonitor, &monitor))
    work = monitor.rcWork;
  else
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // The tip slides left at full width: a right edge at 1930 with a work area ending at 1920 moves
  // it by -10.
  if (rect.right > work.right) rect.OffsetRect(work.right - rect.right, 0);
  SetWindowPos(&CWnd::wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CListBoxToolTip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_INFOBK));
  CBrush frame(::GetSysColor(COLOR_INFOTEXT));
  dc.FrameRect(&client, &frame);
  CString text;
  GetWindowText(text);
  CFont* pOld = dc.SelectObject(m_pListBox != NULL ? m_pListBox->GetFont() : NULL);
  dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  CRect textRect = client;
  textRect.left += kTextIndent;
  // DT_NOPREFIX shows an ampersand in an item as it is instead of underlining the next letter.
  dc.DrawText(text, &textRect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(pOld);
}

// TRUE reports the background as done, which avoids a separate erase before OnPaint fills it.
BOOL CListBoxToolTip::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CListBoxToolTip::OnNcHitTest(CPoint) { return HTTRANSPARENT; }
