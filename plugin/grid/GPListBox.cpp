// CGPListBox: measuring the item under the mouse and showing its title tip.
#include "GPListBox.h"

// Each mouse move looks up the item under the cursor, measures its text and, when the text is not
// narrower than the client area, shows it whole in a tip. OnGetItemInfo does the measuring and
// IsRectCompletelyVisible the decision. The tip must exist by then, so PreTranslateMessage creates
// it at the first message it sees.
IMPLEMENT_DYNAMIC(CGPListBox, CListBox)

BEGIN_MESSAGE_MAP(CGPListBox, CListBox)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CGPListBox::CGPListBox() : m_bTitleTipCreated(0) {}

CGPListBox::~CGPListBox() {}

BOOL CGPListBox::PreTranslateMessage(MSG* pMsg) {
  if (!m_bTitleTipCreated) {
    m_TitleTip.Create(this);
    m_TitleTip.SetParentWnd(this);
    m_bTitleTipCreated = 1;
  }
  return CListBox::PreTranslateMessage(pMsg);
}

int CGPListBox::IsRectCompletelyVisible(const CRect& rect) {
  CRect rcClient;
  GetClientRect(&rcClient);
  // Only widths count, and equal ones do not pass: 100 in a client area of 100 gives 0.
  return rect.Width() < rcClient.Width() ? 1 : 0;
}

UINT CGPListBox::OnGetItemInfo(CPoint point, CRect& rectText, CString& strText) {
  strText.Empty();
  BOOL bOutside = TRUE;
  const UINT nIndex = ItemFromPoint(point, bOutside);
  if (bOutside || nIndex >= (UINT)GetCount()) return (UINT)-1;
  GetText((int)nIndex, strText);
  CRect rcItem;
  GetItemRect((int)nIndex, &rcItem);
  CClientDC dc(this);
  // A new DC carries the system font; without the list's own font the measured width would be
  // wrong.
  CFont* pOldFont = dc.SelectObject(GetFont());
  rectText = rcItem;
  dc.DrawText(strText, &rectText, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(pOldFont);
  return nIndex;
}

void CGPListBox::OnMouseMove(UINT nFlags, CPoint point) {
  CListBox::OnMouseMove(nFlags, point);
  CRect rectText;
  CString strText;
  const UINT nIndex = OnGetItemInfo(point, rectText, strText);
  // Hidden first, so a tip goes away when the mouse leaves its item.
  m_TitleTip.Hide();
  if (nIndex == (UINT)-1 || IsRectCompletelyVisible(rectText)) return;
  rectText.InflateRect(0, 1);
  LOGFONT logFont = {};
  CFont* pFont = GetFont();
  LOGFONT* pLogFont = NULL;
  if (pFont != NULL && pFont->GetLogFont(&logFont)) pLogFont = &logFont;
  m_TitleTip.Show(rectText, strText, 0, NULL, pLogFont, CLR_DEFAULT, CLR_DEFAULT);
}

void CGPListBox::OnLButtonDown(UINT nFlags, CPoint point) { CListBox::OnLButtonDown(nFlags, point); }
