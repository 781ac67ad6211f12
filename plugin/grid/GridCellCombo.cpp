// CGridCellCombo with its in-place combo box (CInPlaceList) and the combo box's edit (CComboEdit).
#include "GridCellCombo.h"

#include <algorithm>

#include "GridCtrl.h"

// Edits a grid cell by laying a combo box of options over it. CGridCellCombo::Edit creates a
// CInPlaceList, whose constructor fills, selects and focuses the box and, unless it is the list
// kind, subclasses its edit part as a CComboEdit. Keys that finish the edit travel from the edit
// part to the box, which notes the key and gives the focus to the grid; the focus loss then runs
// EndEdit. EndEdit sends the text and that key to the owner, then posts the close after which the
// box deletes itself.
IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)

namespace {

// The control id of a combo box's edit part.
const UINT kComboEditId = 1001;
const int kMaxDropWidth = 200;

bool IsPageOrArrow(UINT nChar) {
  return nChar == VK_PRIOR || nChar == VK_NEXT || (nChar >= VK_LEFT && nChar <= VK_DOWN);
}

}  // namespace

CGridCellCombo::CGridCellCombo() : m_dwStyle(CBS_DROPDOWN) {}

void CGridCellCombo::SetOptions(const CStringArray& ar) {
  m_Strings.RemoveAll();
  for (INT_PTR i = 0; i < ar.GetSize(); i++) m_Strings.Add(ar[i]);
}

CWnd* CGridCellCombo::GetEditWnd() const {
  CInPlaceList* pList = DYNAMIC_DOWNCAST(CInPlaceList, m_pEditWnd);
  // CBS_DROPDOWNLIST is 3 and CBS_DROPDOWN is 2, so the masked value must equal the whole
  // constant: a plain bit test would take 2 & 3 = 2 for the list kind. That kind has no edit part,
  // hence no window to give.
  if (pList == NULL || (m_dwStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) return NULL;
  return &pList->m_edit;
}

CSize CGridCellCombo::GetCellExtent(CDC* pDC) {
  CSize size = CGridCell::GetCellExtent(pDC);
  size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
  size.cy = std::max<int>(size.cy, ::GetSystemMetrics(SM_CYHSCROLL));
  return size;
}

BOOL CGridCellCombo::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  CGridCtrl* pGrid = GetGrid();
  const int nButton = ::GetSystemMetrics(SM_CYHSCROLL);
  if (pGrid != NULL && pGrid->IsCellEditable(nRow, nCol) && !IsEditing() && nButton < rect.Width() &&
      nButton < rect.Height()) {
    CRect button(rect.right - ::GetSystemMetrics(SM_CXVSCROLL), rect.top, rect.right, rect.top + nButton);
    pDC->DrawFrameControl(button, DFC_SCROLL, DFCS_SCROLLDOWN);
    rect.right = button.left;
  }
  // While the combo box is open over the cell, the cell shows no text of its own.
  const CString strText = GetText();
  if (IsEditing()) m_strText.Empty();
  const BOOL bResult = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  if (IsEditing()) m_strText = strText;
  return bResult;
}

BOOL CGridCellCombo::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  // Set before the construction, since the box takes the focus there and the edit may already be
  // over when the constructor returns; the pointer is kept only if the flag still stands.
  m_bEditing = TRUE;
  CInPlaceList* pList = new CInPlaceList(GetGrid(), rect, m_dwStyle, nID, nRow, nCol, GetTextClr(), GetBackClr(),
                                         m_Strings, GetText(), nChar);
  if (!::IsWindow(pList->GetSafeHwnd())) {
    delete pList;
    m_bEditing = FALSE;
    return FALSE;
  }
  if (m_bEditing) m_pEditWnd = pList;
  return TRUE;
}

void CGridCellCombo::EndEdit() {
  CInPlaceList* pList = DYNAMIC_DOWNCAST(CInPlaceList, m_pEditWnd);
  if (pList != NULL) pList->EndEdit();
}

// ========================================== CComboEdit ==========================================

IMPLEMENT_DYNAMIC(CComboEdit, CEdit)

BEGIN_MESSAGE_MAP(CComboEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
END_MESSAGE_MAP()

BOOL CComboEdit::PreTranslateMessage(MSG* pMsg) {
  // Dispatched here and reported as handled, so that no dialog navigation or accelerator further
  // up takes Tab, Return or Escape before OnKeyDown and OnKeyUp see them.
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
  }
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CComboEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  CInPlaceList* pOwner = DYNAMIC_DOWNCAST(CInPlaceList, GetOwner());
  if (pOwner != NULL) pOwner->EndEdit();
}

void CComboEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsPageOrArrow(nChar) && ::GetKeyState(VK_CONTROL) < 0 && GetDlgCtrlID() == (int)kComboEditId) {
    CWnd* pOwner = GetOwner();
    // The message's lParam is put together again, repeat count in the low word and flags in the
    // high: 1 and 0x151 give 0x01510001.
    if (pOwner != NULL) pOwner->SendMessage(WM_KEYDOWN, nChar, nRepCnt | (((DWORD)nFlags) << 16));
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CComboEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_RETURN || nChar == VK_TAB) {
    CWnd* pOwner = GetOwner();
    if (pOwner != NULL) pOwner->SendMessage(WM_KEYUP, nChar, nRepCnt | (((DWORD)nFlags) << 16));
    return;
  }
  CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

// ========================================== CInPlaceList ==========================================

IMPLEMENT_DYNAMIC(CInPlaceList, CComboBox)

BEGIN_MESSAGE_MAP(CInPlaceList, CComboBox)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_GETDLGCODE()
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropdown)
END_MESSAGE_MAP()

CInPlaceList::CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
                           COLORREF crBack, CStringArray& Items, CString sInitText, UINT nFirstChar)
    : m_nNumLines(4),
      m_sInitText(sInitText),
      m_nRow(nRow),
      m_nCol(nColumn),
      m_nLastChar(0),
      m_bExitOnArrows(FALSE),
      m_crForeClr(crFore),
      m_crBackClr(crBack),
      m_bEnded(FALSE) {
  const int nHeight = rect.Height();
  CRect dropRect = rect;
  // A combo box's creation height includes its dropped list: for a cell 20 high and a scroll bar
  // of 17, 4 * 20 + 17 = 97 pixels are added below the cell.
  dropRect.bottom += m_nNumLines * nHeight + ::GetSystemMetrics(SM_CYHSCROLL);
  if (!Create(WS_BORDER | WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | dwStyle, dropRect, pParent, nID))
    return;
  for (INT_PTR i = 0; i < Items.GetSize(); i++) AddString(Items[i]);
  if (pParent != NULL) SetFont(pParent->GetFont());
  SetItemHeight(-1, (UINT)nHeight);
  SetDroppedWidth(GetCorrectDropWidth());
  SetHorizontalExtent(0);
  // The search ignores case, so a cell text that differs from an option only in case takes the
  // option's spelling.
  const int nIndex = FindStringExact(-1, m_sInitText);
  if (nIndex != CB_ERR)
    SetCurSel(nIndex);
  else
    SetWindowText(m_sInitText);
  ShowDropDown();

  if ((dwStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
    SetFocus();
    return;
  }
  m_edit.SubclassDlgItem(kComboEditId, this);
  SetFocus();
  // The key that opened the edit decides the selection: after a click or Return nothing is
  // selected, while a character selects the whole text and so replaces it.
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetEditSel(-1, -1);
      break;
    case VK_BACK:
      SetEditSel(-1, -1);
      m_edit.SendMessage(WM_CHAR, nFirstChar);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      SetEditSel(0, -1);
      break;
    default:
      // The character reaches the edit part, where a Windows combo box passes it.
      SetEditSel(0, -1);
      m_edit.SendMessage(WM_CHAR, nFirstChar);
      break;
  }
}

int CInPlaceList::GetCorrectDropWidth() {
  CDC* pDC = GetDC();
  if (pDC == NULL) return kMaxDropWidth;
  // Measured in the box's own font: an option of 120 pixels with a scroll bar of 17 and a digit of
  // 7 gives 144, while one of 190 gives 214 and is cut to 200.
  CFont* pOldFont = pDC->SelectObject(GetFont());
  int nWidest = 0;
  for (int i = 0; i < GetCount(); i++) {
    CString str;
    GetLBText(i, str);
    nWidest = std::max<int>(nWidest, pDC->GetTextExtent(str).cx);
  }
  nWidest += ::GetSystemMetrics(SM_CXVSCROLL) + pDC->GetTextExtent("0").cx;
  pDC->SelectObject(pOldFont);
  ReleaseDC(pDC);
  return std::min(nWidest, kMaxDropWidth);
}

void CInPlaceList::OnDropdown() { SetDroppedWidth(GetCorrectDropWidth()); }

void CInPlaceList::EndEdit() {
  // Closing takes the focus away, which calls here again.
  // An edit ends once: the cell may be gone when the closed combo box loses the focus.
  static BOOL bAlreadyEnding = FALSE;
  if (bAlreadyEnding || m_bEnded || !::IsWindow(GetSafeHwnd())) return;
  bAlreadyEnding = TRUE;
  // Set before the owner is told, because its handler may move the focus and call back here.
  m_bEnded = TRUE;
  CString str;
  GetWindowText(str);
  NMGRIDDISPINFO dispinfo{};
  dispinfo.hdr.hwndFrom = GetSafeHwnd();
  dispinfo.hdr.idFrom = GetDlgCtrlID();
  dispinfo.hdr.code = (UINT)GRN_ENDEDIT;
  dispinfo.item.mask = GRIF_TEXT | GRIF_PARAM;
  dispinfo.item.row = m_nRow;
  dispinfo.item.col = m_nCol;
  dispinfo.item.strText = str;
  dispinfo.item.lParam = (LPARAM)m_nLastChar;
  CWnd* pOwner = GetOwner();
  // Sent, not posted: dispinfo lives on this stack frame, and the owner has to read it before the
  // return.
  if (pOwner != NULL) pOwner->SendMessage(WM_NOTIFY, GetDlgCtrlID(), (LPARAM)&dispinfo);
  // Posted, so that the window, and with it this object, goes only after the callers on the stack
  // have finished.
  PostMessage(WM_CLOSE);
  bAlreadyEnding = FALSE;
}

void CInPlaceList::PostNcDestroy() {
  CComboBox::PostNcDestroy();
  delete this;
}

void CInPlaceList::OnKillFocus(CWnd* pNewWnd) {
  CComboBox::OnKillFocus(pNewWnd);
  // The drop-down kinds pass the focus to their edit: only the list kind ends here.
  if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) return;
  if (pNewWnd == NULL || pNewWnd->GetSafeHwnd() != GetSafeHwnd()) EndEdit();
}

void CInPlaceList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsPageOrArrow(nChar) && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
    // Noted before the focus moves, since the focus loss runs EndEdit at once and EndEdit reports
    // this key.
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceList::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Restored first, so that in a box with an edit part EndEdit, run by the focus loss, reads the
  // text the edit began with.
  if (nChar == VK_ESCAPE) SetWindowText(m_sInitText);
  if (nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE) {
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  CComboBox::OnKeyUp(nChar, nRepCnt, nFlags);
}

UINT CInPlaceList::OnGetDlgCode() { return DLGC_WANTALLKEYS; }
