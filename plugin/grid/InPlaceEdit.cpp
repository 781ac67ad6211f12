// The in-place editor of grid cells: how the first key starts it, how typing widens it, which keys end it and how
// it hands its text to the grid.
#include "InPlaceEdit.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

BOOL isPageOrArrowKey(UINT nChar) {
  return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP || nChar == VK_RIGHT ||
         nChar == VK_LEFT;
}

// Keys that only select the text when they start an edit: page up and down, end, home and the arrows.
BOOL isNavigationKey(UINT nChar) { return nChar >= VK_PRIOR && nChar <= VK_DOWN; }

}  // namespace

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar)
    : m_nRow(nRow),
      m_nColumn(nColumn),
      m_sInitText(sInitText),
      m_nLastChar(0),
      m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect) {
  DWORD dwEditStyle = WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | dwStyle;
  if (!Create(dwEditStyle, rect, pParent, nID)) return;
  SetFont(pParent->GetFont());
  SetWindowText(sInitText);
  SetFocus();
  ActOnFirstChar(nFirstChar);
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::ActOnFirstChar(UINT nFirstChar) {
  int nEnd = m_sInitText.GetLength();
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetSel(nEnd, nEnd);
      return;
    case VK_BACK:
      SetSel(nEnd, nEnd);
      break;
    default:
      SelectAllText();
      if (nFirstChar == VK_TAB || nFirstChar == VK_SPACE || isNavigationKey(nFirstChar)) return;
      break;
  }
  // The key is typed over the selection once the editor runs; a double-byte character arrives whole.
  PostMessage(nFirstChar >= 0x80 ? WM_IME_CHAR : WM_CHAR, nFirstChar, 0);
}

void CInPlaceEdit::SelectAllText() { SetSel(0, -1); }

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
  // Alt combinations would reach the dialog manager and close the dialog around the grid.
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::EndWithKey(UINT nKey) {
  m_nLastChar = nKey;
  GetParent()->SetFocus();  // the focus loss ends the edit
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (isPageOrArrowKey(nChar) && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
    EndWithKey(nChar);
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    EndWithKey(nChar);
    return;
  }
  if (nChar == VK_ESCAPE) {
    SetWindowText(m_sInitText);
    EndWithKey(nChar);
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  WidenToText();
}

void CInPlaceEdit::WidenToText() {
  CString str;
  GetWindowText(str);
  str += "  ";
  CSize size;
  {
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(GetFont());
    size = dc.GetTextExtent(str);
    dc.SelectObject(pOldFont);
  }
  if (size.cx <= m_Rect.Width()) return;
  CRect parentRect;
  GetParent()->GetClientRect(&parentRect);
  m_Rect.right = std::min(m_Rect.left + size.cx, parentRect.right);
  MoveWindow(&m_Rect);
}

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  EndEdit();
}

void CInPlaceEdit::EndEdit() {
  // Closing the window takes the focus away, which calls here again.
  static BOOL bAlreadyEnding = FALSE;
  if (bAlreadyEnding) return;
  bAlreadyEnding = TRUE;

  CString str;
  GetWindowText(str);
  NMGRIDDISPINFO dispinfo{};
  dispinfo.hdr.hwndFrom = GetSafeHwnd();
  dispinfo.hdr.idFrom = GetDlgCtrlID();
  dispinfo.hdr.code = (UINT)GRN_ENDEDIT;
  dispinfo.item.mask = GRIF_TEXT | GRIF_PARAM;
  dispinfo.item.row = m_nRow;
  dispinfo.item.col = m_nColumn;
  dispinfo.item.strText = str;
  dispinfo.item.lParam = (LPARAM)m_nLastChar;
  CWnd* pOwner = GetOwner();
  if (pOwner != NULL) pOwner->SendMessage(WM_NOTIFY, GetDlgCtrlID(), (LPARAM)&dispinfo);
  if (::IsWindow(GetSafeHwnd())) SendMessage(WM_CLOSE);  // this object is gone afterwards
  bAlreadyEnding = FALSE;
}

void CInPlaceEdit::PostNcDestroy() {
  CEdit::PostNcDestroy();
  delete this;
}
