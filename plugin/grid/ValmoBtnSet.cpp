// The owner-drawn bitmap push button: images, colours, hover tracking, tooltip, cursor, address and auto-repeat.
#include "ValmoBtnSet.h"

#include <shellapi.h>

#include <cstring>

namespace {

// Only these are handed to the shell: a button's address must never start a program or open a local file.
bool IsWebOrMailAddress(const char* url) {
  // A prefix counts only with its full separator, so "http" followed by anything but "://" is
  // refused.
  static const char* const kSchemes[] = {"http://", "https://", "mailto:"};
  for (const char* scheme : kSchemes) {
    // The comparison ignores case and looks at the start of the text alone: "MAILTO:" passes,
    // while a leading blank or a bare host name makes the address fail.
    if (_strnicmp(url, scheme, std::strlen(scheme)) == 0) return true;
  }
  return false;
}

// Only the left edge moves, so the rectangle then gives the image's position but no longer its
// size. With a width of 100 and an image of 32, left grows by (100 - 32) / 2 = 34. The cast keeps
// the arithmetic signed: an image wider than the rectangle gets a negative shift and sticks out
// equally on both sides.
void CentreHorizontally(CRect* rect, DWORD width) { rect->left += (rect->Width() - (LONG)width) / 2; }
// The same for the top edge; the bottom stays where it was.
void CentreVertically(CRect* rect, DWORD height) { rect->top += (rect->Height() - (LONG)height) / 2; }

}  // namespace

BEGIN_MESSAGE_MAP(CValmoBtnSet, CButton)
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_SYSCOLORCHANGE()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_WM_ACTIVATE()
ON_WM_ENABLE()
ON_WM_CANCELMODE()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CValmoBtnSet::CValmoBtnSet()
    : m_nAlign(ST_ALIGN_HORIZ),
      m_bShowText(TRUE),
      m_bDrawBorder(TRUE),
      m_bIsFlat(TRUE),
      m_bMouseOnButton(FALSE),
      m_bDrawFlatFocus(FALSE),
      m_bAutoRepeat(FALSE),
      m_dwPeriodAutoRepeat(100),
      m_hCursor(NULL),
      m_csIcons(),
      m_csBitmaps(),
      m_pbmpOldBk(NULL),
      m_bDrawTransparent(FALSE),
      m_bIsDefault(FALSE),
      m_bIsCheckBox(FALSE),
      m_nCheck(0),
      m_crColors(),
      m_szURL() {
  // No window exists yet, so the colours are set without asking for a repaint.
  SetDefaultColors(FALSE);
}

CValmoBtnSet::~CValmoBtnSet() {
  // A bitmap cannot be deleted while it is selected into a DC, and m_bmpBk is destroyed before
  // m_dcBk because members go in reverse order of declaration. The DC's first bitmap therefore
  // goes back in here.
  if (m_dcBk.m_hDC != NULL && m_pbmpOldBk != NULL) m_dcBk.SelectObject(m_pbmpOldBk);
  FreeResources();
  if (m_hCursor != NULL) ::DestroyCursor(m_hCursor);
}

// --- Images ---
void CValmoBtnSet::FreeResources(BOOL bCheckForNULL) {
  // The button owns the handles it was given and destroys them here. With FALSE they are only
  // forgotten, not destroyed. Either way both tables end up zeroed, which the drawing code reads
  // as "no image".
  if (bCheckForNULL) {
    for (STRUCT_ICONS& icon : m_csIcons) {
      if (icon.hIcon != NULL) ::DestroyIcon(icon.hIcon);
    }
    for (STRUCT_BITMAPS& bitmap : m_csBitmaps) {
      if (bitmap.hBitmap != NULL) ::DeleteObject(bitmap.hBitmap);
      if (bitmap.hMask != NULL) ::DeleteObject(bitmap.hMask);
    }
  }
  std::memset(m_csIcons, 0, sizeof m_csIcons);
  std::memset(m_csBitmaps, 0, sizeof m_csBitmaps);
}

DWORD CValmoBtnSet::SetIcon(HICON hIconIn, HICON hIconOut) {
  // Icons and bitmaps are dropped together, so setting one kind replaces the other and the button
  // never holds both.
  FreeResources();
  // A NULL first icon just leaves the button without an image.
  if (hIconIn != NULL) {
    HICON icons[2] = {hIconIn, hIconOut};
    // The loop ends at the first NULL, so the idle icon in slot 1 is optional; ImageIndex falls
    // back to slot 0 without it.
    for (int i = 0; i < 2 && icons[i] != NULL; ++i) {
      ICONINFO info;
      // On failure the icon already stored in an earlier pass is destroyed too, leaving no
      // half-set pair.
      if (!::GetIconInfo(icons[i], &info)) {
        FreeResources();
        return BTNST_INVALIDRESOURCE;
      }
      m_csIcons[i].hIcon = icons[i];
      // An icon's hotspot is its centre, so twice the hotspot is its size: 16 gives 32.
      // GetIconInfo also makes two bitmaps that belong to the caller, hence the deletions that
      // follow.
      m_csIcons[i].dwWidth = info.xHotspot * 2;
      m_csIcons[i].dwHeight = info.yHotspot * 2;
      ::DeleteObject(info.hbmMask);
      ::DeleteObject(info.hbmColor);
    }
  }
  RedrawWindow();
  return BTNST_OK;
}

DWORD CValmoBtnSet::SetIcon(int nIconInId, int nIconOutId) {
  // The module is looked up with the first id alone, and both icons are loaded from it.
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIconInId), RT_GROUP_ICON);
  auto load = [hInst](int id) {
    // Sizes of 0 without LR_DEFAULTSIZE load the icon at its own size. It is not loaded as shared,
    // so FreeResources may destroy it.
    return id == 0 ? (HICON)NULL : (HICON)::LoadImage(hInst, MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
  };
  return SetIcon(load(nIconInId), load(nIconOutId));
}

DWORD CValmoBtnSet::SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransColorIn, HBITMAP hBitmapOut,
                               COLORREF crTransColorOut) {
  FreeResources();
  if (hBitmapIn != NULL) {
    HBITMAP bitmaps[2] = {hBitmapIn, hBitmapOut};
    COLORREF transparent[2] = {crTransColorIn, crTransColorOut};
    for (int i = 0; i < 2 && bitmaps[i] != NULL; ++i) {
      // The handle is stored before anything can fail, so that FreeResources in the error branches
      // destroys this bitmap as well.
      STRUCT_BITMAPS& entry = m_csBitmaps[i];
      entry.hBitmap = bitmaps[i];
      entry.crTransparent = transparent[i];
      BITMAP info;
      if (!::GetObject(bitmaps[i], sizeof info, &info)) {
        FreeResources();
        return BTNST_INVALIDRESOURCE;
      }
      entry.dwWidth = (DWORD)info.bmWidth;
      entry.dwHeight = (DWORD)info.bmHeight;
      // This also changes the bitmap itself: its transparent pixels turn black. The stored bitmap
      // and its mask therefore belong together and must be drawn as a pair.
      entry.hMask = CreateBitmapMask(bitmaps[i], entry.dwWidth, entry.dwHeight, transparent[i]);
      if (entry.hMask == NULL) {
        FreeResources();
        return BTNST_FAILEDMASK;
      }
    }
  }
  RedrawWindow();
  return BTNST_OK;
}

DWORD CValmoBtnSet::SetBitmaps(int nBitmapIn, COLORREF crTransColorIn, int nBitmapOut, COLORREF crTransColorOut) {
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nBitmapIn), RT_BITMAP);
  auto load = [hInst](int id) {
    // An id of 0 gives NULL, which means no active image for the first bitmap and no idle one for
    // the second.
    return id == 0 ? (HBITMAP)NULL : (HBITMAP)::LoadImage(hInst, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, 0);
  };
  return SetBitmaps(load(nBitmapIn), crTransColorIn, load(nBitmapOut), crTransColorOut);
}

// The mask has 1 where the source has the transparent colour; those source pixels are made black so that the
// bitmap can be ORed onto the background the mask left there.
HBITMAP CValmoBtnSet::CreateBitmapMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTransColor) {
  // One plane with one bit per pixel: the mask has to be monochrome for the colour conversion
  // below to work.
  HBITMAP hMask = ::CreateBitmap((int)dwWidth, (int)dwHeight, 1, 1, NULL);
  if (hMask == NULL) return NULL;
  HDC hdcSrc = ::CreateCompatibleDC(NULL);
  HDC hdcDest = ::CreateCompatibleDC(NULL);
  HGDIOBJ hbmSrcT = ::SelectObject(hdcSrc, hSourceBitmap);
  HGDIOBJ hbmDestT = ::SelectObject(hdcDest, hMask);
  // When a colour bitmap is copied to a monochrome one, pixels equal to the source DC's background
  // colour become 1 and the others 0. Setting the transparent colour as background makes the copy
  // build the mask.
  COLORREF crSaveBk = ::SetBkColor(hdcSrc, crTransColor);
  ::BitBlt(hdcDest, 0, 0, (int)dwWidth, (int)dwHeight, hdcSrc, 0, 0, SRCCOPY);
  // Copying back from monochrome to colour, 0 takes the text colour and 1 the background colour.
  // With white and black, the AND keeps the picture pixels (AND white) and blackens the
  // transparent ones (AND black).
  COLORREF crSaveDestText = ::SetTextColor(hdcSrc, RGB(255, 255, 255));
  ::SetBkColor(hdcSrc, RGB(0, 0, 0));
  ::BitBlt(hdcSrc, 0, 0, (int)dwWidth, (int)dwHeight, hdcDest, 0, 0, SRCAND);
  ::SetTextColor(hdcDest, crSaveDestText);
  ::SetBkColor(hdcSrc, crSaveBk);
  ::SelectObject(hdcSrc, hbmSrcT);
  ::SelectObject(hdcDest, hbmDestT);
  ::DeleteDC(hdcSrc);
  ::DeleteDC(hdcDest);
  return hMask;
}

// --- Settings ---
void CValmoBtnSet::SetFlat(BOOL bState) {
  m_bIsFlat = bState;
  Invalidate();
}

void CValmoBtnSet::SetAlign(int nAlign) {
  // A value outside the three placements is ignored and the old one kept.
  if (nAlign >= ST_ALIGN_HORIZ && nAlign <= ST_ALIGN_HORIZ_RIGHT) m_nAlign = nAlign;
  Invalidate();
}

void CValmoBtnSet::SetShowText(BOOL bShow) {
  m_bShowText = bShow;
  Invalidate();
}

void CValmoBtnSet::SetFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint) {
  m_bDrawFlatFocus = bDrawFlatFocus;
  if (bRepaint) Invalidate();
}

void CValmoBtnSet::SetCheck(int nCheck, BOOL bRepaint) {
  // A push button has no check state, so the call does nothing there. This relies on
  // PreSubclassWindow having recognised the button's kind, so it has no effect before the button
  // is attached.
  if (!m_bIsCheckBox) return;
  m_nCheck = nCheck != 0 ? 1 : 0;
  if (bRepaint) Invalidate();
}

DWORD CValmoBtnSet::SetDefaultColors(BOOL bRepaint) {
  // The colours are copied, not looked up at each paint, and overwrite whatever SetColor had
  // stored.
  m_crColors[BTNST_COLOR_BK_IN] = ::GetSysColor(COLOR_BTNFACE);
  m_crColors[BTNST_COLOR_FG_IN] = ::GetSysColor(COLOR_BTNTEXT);
  m_crColors[BTNST_COLOR_BK_OUT] = ::GetSysColor(COLOR_BTNFACE);
  m_crColors[BTNST_COLOR_FG_OUT] = ::GetSysColor(COLOR_BTNTEXT);
  if (bRepaint) Invalidate();
  return BTNST_OK;
}

DWORD CValmoBtnSet::SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint) {
  // The index is an unsigned byte, so testing the upper end is enough to stay inside the four
  // entries.
  if (byColorIndex > BTNST_COLOR_FG_OUT) return BTNST_INVALIDINDEX;
  m_crColors[byColorIndex] = crColor;
  if (bRepaint) Invalidate();
  return BTNST_OK;
}

DWORD CValmoBtnSet::GetColor(BYTE byColorIndex, COLORREF* crpColor) const {
  // With a bad index the caller's variable is left untouched.
  if (byColorIndex > BTNST_COLOR_FG_OUT) return BTNST_INVALIDINDEX;
  *crpColor = m_crColors[byColorIndex];
  return BTNST_OK;
}

DWORD CValmoBtnSet::SetURL(LPCSTR lpszURL) {
  // The buffer is zeroed first and at most 259 characters are copied, so the text stays
  // terminated; a longer address is cut. NULL leaves it empty, which turns the address off in
  // OnClicked.
  std::memset(m_szURL, 0, sizeof m_szURL);
  if (lpszURL != NULL) std::strncpy(m_szURL, lpszURL, sizeof m_szURL - 1);
  return BTNST_OK;
}

DWORD CValmoBtnSet::SetAutoRepeat(BOOL bSet, DWORD dwMilliseconds) {
  m_bAutoRepeat = bSet;
  m_dwPeriodAutoRepeat = dwMilliseconds;
  return BTNST_OK;
}

BOOL CValmoBtnSet::SetBtnCursor(int nCursorId) {
  if (m_hCursor != NULL) ::DestroyCursor(m_hCursor);
  // The handle is cleared before loading, so a failed load or an id of 0 falls back to the default
  // cursor in OnSetCursor rather than using a destroyed one.
  m_hCursor = NULL;
  if (nCursorId == 0) return TRUE;
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nCursorId), RT_GROUP_CURSOR);
  m_hCursor = (HCURSOR)::LoadImage(hInst, MAKEINTRESOURCE(nCursorId), IMAGE_CURSOR, 0, 0, 0);
  return m_hCursor != NULL;
}

// --- Tooltip ---
void CValmoBtnSet::InitToolTip() {
  // Called from several places, so an existing tooltip window is left alone. It starts inactive
  // and is switched on when a text is set.
  if (m_ToolTip.m_hWnd != NULL) return;
  m_ToolTip.Create(this);
  m_ToolTip.Activate(FALSE);
  m_ToolTip.SetMaxTipWidth(400);  // long texts wrap
}

void CValmoBtnSet::SetTooltipText(LPCSTR lpszText, BOOL bActivate) {
  if (lpszText == NULL) return;
  InitToolTip();
  // The button is registered once, as tool 1; later calls only replace the text of that tool.
  if (m_ToolTip.GetToolCount() == 0) {
    CRect rectBtn;
    GetClientRect(rectBtn);
    m_ToolTip.AddTool(this, lpszText, rectBtn, 1);
  }
  m_ToolTip.UpdateTipText(lpszText, this, 1);
  m_ToolTip.Activate(bActivate);
}

void CValmoBtnSet::SetTooltipText(int nText, BOOL bActivate) {
  char text[1024] = {};
  // Strings are stored in blocks of 16 numbered from 1, and the search needs the block's number:
  // string 100 is in block (100 >> 4) + 1 = 7.
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE((nText >> 4) + 1), RT_STRING);
  // A missing or empty string leaves the present tooltip as it is.
  if (::LoadString(hInst, (UINT)nText, text, sizeof text) > 0) SetTooltipText(text, bActivate);
}

void CValmoBtnSet::ActivateTooltip(BOOL bEnable) {
  if (m_ToolTip.m_hWnd == NULL || m_ToolTip.GetToolCount() == 0) return;
  m_ToolTip.Activate(bEnable);
}

void CValmoBtnSet::DrawTransparent(BOOL bRepaint) {
  m_bDrawTransparent = TRUE;
  // The background is copied afresh at the next paint, so calling this again picks up a changed
  // parent.
  ReleaseBkCache();
  if (bRepaint) Invalidate();
}

void CValmoBtnSet::ReleaseBkCache() {
  // The old bitmap is selected back before m_bmpBk is deleted, since a selected bitmap cannot be.
  // The NULL DC left at the end is what makes PaintBk take a new copy.
  if (m_dcBk.m_hDC != NULL && m_pbmpOldBk != NULL) m_dcBk.SelectObject(m_pbmpOldBk);
  m_pbmpOldBk = NULL;
  m_bmpBk.DeleteObject();
  m_dcBk.DeleteDC();
}

// --- Subclassing and messages ---
// The button's kind is the type number in the low four bits of the style, not a set of flags: an automatic check
// box (3) is no default button (1).
void CValmoBtnSet::PreSubclassWindow() {
  // The kind must be read before BM_SETSTYLE: owner-draw is itself a type number and takes the
  // place of the old one, so afterwards only m_bIsDefault and m_bIsCheckBox still know it.
  UINT style = GetButtonStyle();
  UINT type = style & BS_TYPEMASK;
  m_bIsDefault = type == BS_DEFPUSHBUTTON;
  m_bIsCheckBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
  SendMessage(BM_SETSTYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW, TRUE);
  CButton::PreSubclassWindow();
}

BOOL CValmoBtnSet::PreTranslateMessage(MSG* pMsg) {
  InitToolTip();
  // The tooltip sees mouse messages only by this relay; without it, it would never appear.
  m_ToolTip.RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}

// A fast second click is another click, not a double click.
LRESULT CValmoBtnSet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(message, wParam, lParam);
}

void CValmoBtnSet::CancelHover() {
  // Only flat buttons track hovering, so there is nothing to undo on a raised one.
  if (m_bIsFlat && m_bMouseOnButton) {
    m_bMouseOnButton = FALSE;
    Invalidate();
  }
}

void CValmoBtnSet::OnCaptureChanged(CWnd* pWnd) {
  if (m_bMouseOnButton) {
    ReleaseCapture();
    Invalidate();
  }
  CButton::OnCaptureChanged(pWnd);
}

BOOL CValmoBtnSet::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hCursor != NULL) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CValmoBtnSet::OnKillFocus(CWnd* pNewWnd) {
  if (m_bIsFlat) {
    CancelHover();
    return;
  }
  CButton::OnKillFocus(pNewWnd);
}

void CValmoBtnSet::OnMouseMove(UINT nFlags, CPoint point) {
  CButton::OnMouseMove(nFlags, point);
  // The mouse came in with the left button already down, from a press begun elsewhere: that is no
  // hover.
  if ((nFlags & MK_LBUTTON) && !m_bMouseOnButton) return;
  if (!m_bIsFlat) return;
  // Entering: the capture is taken so that moves outside the button still arrive here, which is
  // how leaving is noticed. Nothing lights up while no window of this thread is active.
  if (::GetCapture() != m_hWnd && ::GetActiveWindow() != NULL && GetOwner() != NULL) {
    m_bMouseOnButton = TRUE;
    SetCapture();
    Invalidate();
    return;
  }
  POINT screen = point;
  ClientToScreen(&screen);
  // With the capture held, the coordinates may lie anywhere on the screen. As long as this button
  // is the window under them, the hover goes on.
  if (::WindowFromPoint(screen) == m_hWnd) return;
  if (m_bMouseOnButton) {
    m_bMouseOnButton = FALSE;
    Invalidate();
  }
  // While the left button is held, the capture stays, because the button control needs it to
  // follow the press to its release.
  if (!(nFlags & MK_LBUTTON)) ReleaseCapture();
}

void CValmoBtnSet::OnSysColorChange() {
  CButton::OnSysColorChange();
  // The copy of the parent's background was made with the old colours.
  ReleaseBkCache();
}

BOOL CValmoBtnSet::OnClicked() {
  if (m_bIsCheckBox) {
    // Owner-draw has replaced the automatic check box type, so the state has to be toggled here. A
    // check box does not open an address even if one is set.
    m_nCheck = !m_nCheck;
    Invalidate();
  } else if (m_szURL[0] != '\0' && IsWebOrMailAddress(m_szURL)) {
    ::ShellExecute(NULL, "open", m_szURL, NULL, NULL, SW_SHOWMAXIMIZED);
  }
  return FALSE;  // the parent still gets BN_CLICKED
}

void CValmoBtnSet::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CButton::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE) CancelHover();
}

void CValmoBtnSet::OnEnable(BOOL bEnable) {
  CButton::OnEnable(bEnable);
  if (!bEnable) CancelHover();
}

void CValmoBtnSet::OnCancelMode() {
  CButton::OnCancelMode();
  CancelHover();
}

// A hollow brush fills nothing; DrawItem paints the whole surface itself, so filling it beforehand
// would only add flicker.
HBRUSH CValmoBtnSet::CtlColor(CDC*, UINT) { return (HBRUSH)::GetStockObject(NULL_BRUSH); }

// Auto-repeat: clicks go to the parent until the button is released. The loop also ends when another window
// takes the mouse (a message box, a menu), which would otherwise leave it clicking for ever.
void CValmoBtnSet::OnLButtonDown(UINT nFlags, CPoint point) {
  CButton::OnLButtonDown(nFlags, point);
  if (!m_bAutoRepeat) return;
  HWND hWndParent = ::GetParent(m_hWnd);
  int nButtonID = GetDlgCtrlID();
  MSG csMsg;
  bool released = false;
  // The base handler has just taken the capture for the press. Each pass first looks for the
  // release and only then sends a click, so a release is noticed up to one period late.
  while (::GetCapture() == m_hWnd) {
    if (::PeekMessage(&csMsg, m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) {
      released = true;
      break;
    }
    ::SendMessage(hWndParent, WM_COMMAND, MAKEWPARAM((WORD)nButtonID, BN_CLICKED), (LPARAM)m_hWnd);
    ::Sleep(m_dwPeriodAutoRepeat);
  }
  // The loop took the release out of the queue, so it is sent on for the control to end its
  // pressed state. After losing the capture there is no release to pass on.
  if (released) SendMessage(WM_LBUTTONUP);
}

// --- Drawing ---
void CValmoBtnSet::PaintBk(CDC* pDC) {
  CWnd* pParent = GetParent();
  CRect rect, rectInParent;
  GetClientRect(rect);
  GetWindowRect(rectInParent);
  pParent->ScreenToClient(rectInParent);
  // The parent's pixels under the button are copied once and reused. Copying at each paint would
  // pick up what the button itself had drawn there.
  if (m_dcBk.m_hDC == NULL) {
    CClientDC clDC(pParent);
    m_dcBk.CreateCompatibleDC(&clDC);
    m_bmpBk.CreateCompatibleBitmap(&clDC, rect.Width(), rect.Height());
    m_pbmpOldBk = m_dcBk.SelectObject(&m_bmpBk);
    m_dcBk.BitBlt(0, 0, rect.Width(), rect.Height(), &clDC, rectInParent.left, rectInParent.top, SRCCOPY);
  }
  pDC->BitBlt(0, 0, rect.Width(), rect.Height(), &m_dcBk, 0, 0, SRCCOPY);
}

void CValmoBtnSet::PrepareImageRect(BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, DWORD dwWidth,
                                    DWORD dwHeight, CRect* rpImage) {
  CRect rBtn;
  GetClientRect(rBtn);
  // Both rectangles are adjusted: rpImage receives the image's corner, and rpTitle shrinks to the
  // space left for the caption.
  rpImage->CopyRect(rpItem);
  switch (m_nAlign) {
    case ST_ALIGN_HORIZ:
      if (!bHasTitle) {
        CentreHorizontally(rpImage, dwWidth);
      } else {
        // In a button 80 by 24 with an image 16 by 16, the image starts at 3, the caption at 16 +
        // 3 = 19, and the image's top becomes (24 - 16) / 2 = 4.
        rpImage->left += 3;
        rpTitle->left += (LONG)dwWidth + 3;
      }
      CentreVertically(rpImage, dwHeight);
      break;
    case ST_ALIGN_HORIZ_RIGHT:
      if (!bHasTitle) {
        CentreHorizontally(rpImage, dwWidth);
      } else {
        // right must be set before left, because Width() depends on left. For a width of 80 and an
        // image of 16 the caption runs from 3 to 80 - 16 - 3 = 61, where the image begins.
        rpTitle->right = rpTitle->Width() - (LONG)dwWidth - 3;
        rpTitle->left = 3;
        rpImage->left = rBtn.right - (LONG)dwWidth - 3;
        CentreVertically(rpImage, dwHeight);
      }
      break;
    case ST_ALIGN_VERT:
      CentreHorizontally(rpImage, dwWidth);
      if (!bHasTitle) {
        CentreVertically(rpImage, dwHeight);
      } else {
        // The image stays near the top and the caption is later centred in what remains below it.
        rpImage->top = 3;
        rpTitle->top += (LONG)dwHeight;
      }
      break;
  }
  // A push button's image moves by one pixel when pressed, as its caption does in DrawTheText; a
  // check box shows its state without moving.
  if (bIsPressed && !m_bIsCheckBox) rpImage->OffsetRect(1, 1);
}

// Active when pressed, when a push button is hovered, or when there is no idle image.
int CValmoBtnSet::ImageIndex(BOOL bIsPressed, bool hasIdle) const {
  // Slot 0 is the active image and slot 1 the idle one.
  return bIsPressed || (!m_bIsCheckBox && m_bMouseOnButton) || !hasIdle ? 0 : 1;
}

void CValmoBtnSet::DrawTheIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed,
                               BOOL bIsDisabled) {
  const STRUCT_ICONS& icon = m_csIcons[ImageIndex(bIsPressed, m_csIcons[1].hIcon != NULL)];
  CRect rImage;
  PrepareImageRect(bHasTitle, rpItem, rpTitle, bIsPressed, icon.dwWidth, icon.dwHeight, &rImage);
  ::DrawState(pDC->m_hDC, NULL, NULL, (LPARAM)icon.hIcon, 0, rImage.left, rImage.top, (int)icon.dwWidth,
              (int)icon.dwHeight, DST_ICON | (bIsDisabled ? DSS_DISABLED : DSS_NORMAL));
}

void CValmoBtnSet::DrawTheBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, BOOL) {
  const STRUCT_BITMAPS& bitmap = m_csBitmaps[ImageIndex(bIsPressed, m_csBitmaps[1].hBitmap != NULL)];
  CRect rImage;
  PrepareImageRect(bHasTitle, rpItem, rpTitle, bIsPressed, bitmap.dwWidth, bitmap.dwHeight, &rImage);
  CDC srcDC;
  srcDC.CreateCompatibleDC(pDC);
  HGDIOBJ previous = srcDC.SelectObject((HGDIOBJ)bitmap.hMask);
  // First the AND with the mask clears the picture's place and keeps the background elsewhere;
  // then the OR adds the picture, whose transparent pixels are black and change nothing. The order
  // cannot be swapped. DrawItem sets the white background colour that the mask's 1 bits turn into.
  pDC->BitBlt(rImage.left, rImage.top, (int)bitmap.dwWidth, (int)bitmap.dwHeight, &srcDC, 0, 0, SRCAND);
  srcDC.SelectObject((HGDIOBJ)bitmap.hBitmap);
  pDC->BitBlt(rImage.left, rImage.top, (int)bitmap.dwWidth, (int)bitmap.dwHeight, &srcDC, 0, 0, SRCPAINT);
  srcDC.SelectObject(previous);
  srcDC.DeleteDC();
}

void CValmoBtnSet::DrawTheText(CDC* pDC, const CString& sTitle, CRect captionRect, BOOL bIsPressed, BOOL bIsDisabled) {
  if (bIsPressed && !m_bIsCheckBox) captionRect.OffsetRect(1, 1);
  CRect centerRect = captionRect;
  // DT_CALCRECT draws nothing but shrinks the rectangle to the wrapped text, which is then centred
  // in the original one: 50 wide in 80 moves right by 15.
  pDC->DrawText(sTitle, captionRect, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  captionRect.OffsetRect((centerRect.Width() - captionRect.Width()) / 2,
                         (centerRect.Height() - captionRect.Height()) / 2);
  pDC->SetBkMode(TRANSPARENT);
  if (bIsDisabled) {
    // Disabled text looks engraved: a light copy one pixel down and right, then the dark one over
    // it.
    captionRect.OffsetRect(1, 1);
    pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
    pDC->DrawText(sTitle, captionRect, DT_WORDBREAK | DT_CENTER);
    captionRect.OffsetRect(-1, -1);
    pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
    pDC->DrawText(sTitle, captionRect, DT_WORDBREAK | DT_CENTER);
    return;
  }
  bool in = m_bMouseOnButton || bIsPressed;
  pDC->SetTextColor(m_crColors[in ? BTNST_COLOR_FG_IN : BTNST_COLOR_FG_OUT]);
  pDC->SetBkColor(m_crColors[in ? BTNST_COLOR_BK_IN : BTNST_COLOR_BK_OUT]);
  pDC->DrawText(sTitle, captionRect, DT_WORDBREAK | DT_CENTER);
}

void CValmoBtnSet::DrawBackground(CDC* pDC, CRect* rpItem, BOOL bIsPressed) {
  COLORREF background = m_crColors[m_bMouseOnButton || bIsPressed ? BTNST_COLOR_BK_IN : BTNST_COLOR_BK_OUT];
  if (m_bDrawTransparent) {
    PaintBk(pDC);
  } else {
    pDC->FillSolidRect(rpItem, background);
  }
  if (bIsPressed) {
    if (!m_bIsFlat) {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      pDC->FrameRect(rpItem, &shadow);
    } else if (m_bDrawBorder) {
      pDC->Draw3dRect(rpItem, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    return;
  }
  if (m_bIsFlat) {
    if (m_bMouseOnButton && m_bDrawBorder) {
      pDC->Draw3dRect(rpItem, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
    return;
  }
  const CRect& r = *rpItem;
  struct Edge {
    int colour;
    POINT points[3];
  };
  // LineTo leaves out its end point, so the ends lie one pixel further. In a 10 by 10 rectangle
  // the dark line goes up to y = -1 and last paints (9, 0). The shadows come after the lights and
  // so win the shared corners.
  const Edge edges[] = {
      {COLOR_BTNHIGHLIGHT, {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top}}},
      {COLOR_3DLIGHT, {{r.left + 1, r.bottom - 1}, {r.left + 1, r.top + 1}, {r.right, r.top + 1}}},
      {COLOR_3DDKSHADOW, {{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1}}},
      {COLOR_BTNSHADOW, {{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top}}},
  };
  for (const Edge& edge : edges) {
    CPen pen(PS_SOLID, 1, ::GetSysColor(edge.colour));
    CPen* previous = pDC->SelectObject(&pen);
    pDC->MoveTo(edge.points[0]);
    pDC->LineTo(edge.points[1]);
    pDC->LineTo(edge.points[2]);
    pDC->SelectObject(previous);
  }
}

void CValmoBtnSet::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  BOOL bIsSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
  // A checked box is drawn as pressed for as long as it stays checked.
  BOOL bIsPressed = m_bIsCheckBox ? (bIsSelected || m_nCheck == 1) : bIsSelected;
  BOOL bIsFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
  BOOL bIsDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  CRect itemRect = lpDIS->rcItem;
  pDC->SetBkMode(TRANSPARENT);
  if (!m_bIsFlat && (bIsFocused || m_bIsDefault)) {
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(&itemRect, &black);
    // The background moves inside the black frame, while image and caption are laid out in the
    // full item, so they do not shift when the focus comes or goes.
    itemRect.DeflateRect(1, 1);
  }
  DrawBackground(pDC, &itemRect, bIsPressed);

  CString sTitle;
  if (m_bShowText) GetWindowText(sTitle);
  CRect captionRect = lpDIS->rcItem;
  BOOL bHasTitle = !sTitle.IsEmpty();
  if (m_csIcons[0].hIcon != NULL) DrawTheIcon(pDC, bHasTitle, &lpDIS->rcItem, &captionRect, bIsPressed, bIsDisabled);
  if (m_csBitmaps[0].hBitmap != NULL) {
    // The white is needed by the mask's AND step: 1 bits become white and leave the background as
    // it is.
    pDC->SetBkColor(RGB(255, 255, 255));
    DrawTheBitmap(pDC, bHasTitle, &lpDIS->rcItem, &captionRect, bIsPressed, bIsDisabled);
  }
  if (bHasTitle) DrawTheText(pDC, sTitle, captionRect, bIsPressed, bIsDisabled);
  if (bIsFocused && (!m_bIsFlat || m_bDrawFlatFocus)) {
    CRect focusRect = itemRect;
    focusRect.DeflateRect(3, 3);
    pDC->DrawFocusRect(&focusRect);
  }
}
