// CGridCellDateTime and its in-place date-time picker.
#include "GridCellDateTime.h"

#include <algorithm>

#include "GridCtrl.h"

// Edits a date or time cell with a picker laid over it. CGridCellDateTime keeps a CTime and a text
// formed from it; Edit gives the picker the address of that CTime, and the picker's EndEdit writes
// the chosen time straight into it before telling the owner the new text and the key that ended
// the edit. Return, Tab and the like only move the focus to the grid: the focus loss is what runs
// EndEdit, whose posted close later deletes the picker.
IMPLEMENT_DYNCREATE(CGridCellDateTime, CGridCell)

namespace {

// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS
const DWORD kDateTimeFormat = 0x8825;

}  // namespace

CGridCellDateTime::CGridCellDateTime() : m_cTime(CTime::GetCurrentTime()), m_dwStyle(0) {}

CGridCellDateTime::CGridCellDateTime(DWORD dwStyle) : m_dwStyle(dwStyle) {
  SetTime(CTime::GetCurrentTime());
  SetFormat(kDateTimeFormat);
}

void CGridCellDateTime::Init(DWORD dwStyle) {
  m_dwStyle = dwStyle;
  SetTime(CTime::GetCurrentTime());
  SetFormat(kDateTimeFormat);
}

void CGridCellDateTime::SetTime(CTime time) {
  m_cTime = time;
  // The style is compared whole, not bit by bit: DTS_SHORTDATEFORMAT is 0, so a style with any bit
  // set matches only if it is exactly DTS_TIMEFORMAT. The style must be in place before this call,
  // as Init and the constructor taking a style arrange.
  if (m_dwStyle == DTS_TIMEFORMAT)
    SetText(m_cTime.Format("%X"));
  else if (m_dwStyle == DTS_SHORTDATEFORMAT)
    SetText(m_cTime.Format("%x"));
}

CWnd* CGridCellDateTime::GetEditWnd() const { return m_pEditWnd; }

CSize CGridCellDateTime::GetCellExtent(CDC* pDC) {
  CSize size = CGridCell::GetCellExtent(pDC);
  size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
  size.cy = std::max<int>(size.cy, ::GetSystemMetrics(SM_CYHSCROLL));
  return size;
}

BOOL CGridCellDateTime::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  m_bEditing = TRUE;
  // DTS_UPDOWN gives the picker spin buttons in place of a drop-down calendar. It is added for the
  // picker only; m_dwStyle, which SetTime compares, is left as it was.
  CInPlaceDateTime* pPicker = new CInPlaceDateTime(GetGrid(), rect, m_dwStyle | DTS_UPDOWN, nID, nRow, nCol,
                                                   GetTextClr(), GetBackClr(), &m_cTime, nChar);
  if (!::IsWindow(pPicker->GetSafeHwnd())) {
    delete pPicker;
    m_bEditing = FALSE;
    return FALSE;
  }
  if (m_bEditing) m_pEditWnd = pPicker;
  return TRUE;
}

void CGridCellDateTime::EndEdit() {
  CInPlaceDateTime* pPicker = DYNAMIC_DOWNCAST(CInPlaceDateTime, m_pEditWnd);
  if (pPicker != NULL) pPicker->EndEdit();
}

// ========================================== CInPlaceDateTime ==========================================

IMPLEMENT_DYNAMIC(CInPlaceDateTime, CDateTimeCtrl)

BEGIN_MESSAGE_MAP(CInPlaceDateTime, CDateTimeCtrl)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

bool IsPageOrArrow(UINT nChar) {
  return nChar == VK_PRIOR || nChar == VK_NEXT || (nChar >= VK_LEFT && nChar <= VK_DOWN);
}

}  // namespace

CInPlaceDateTime::CInPlaceDateTime(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                                   COLORREF crFore, COLORREF crBack, CTime* pcTime, UINT nFirstChar)
    : m_pcTime(pcTime),
      m_nRow(nRow),
      m_nCol(nColumn),
      m_nLastChar(0),
      m_bExitOnArrows(FALSE),
      m_crForeClr(crFore),
      m_crBackClr(crBack),
      m_bEnded(FALSE) {
  if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | dwStyle, rect, pParent, nID)) return;
  SetTime(m_pcTime);
  if (pParent != NULL) SetFont(pParent->GetFont());
  SetFocus();
  // VK_PRIOR to VK_DOWN run from 0x21 to 0x28 and take in the page, End, Home and arrow keys. A
  // key such as '5' (0x35) lies outside and goes on to the picker as its first input.
  const bool bMoveKey =
      nFirstChar == VK_LBUTTON || nFirstChar == VK_RETURN || (nFirstChar >= VK_PRIOR && nFirstChar <= VK_DOWN);
  if (!bMoveKey) SendMessage(WM_CHAR, nFirstChar);
}

void CInPlaceDateTime::EndEdit() {
  // Closing takes the focus away, which calls here again.
  // An edit ends once: the cell may be gone when the closed picker loses the focus.
  static BOOL bAlreadyEnding = FALSE;
  if (bAlreadyEnding || m_bEnded || !::IsWindow(GetSafeHwnd())) return;
  bAlreadyEnding = TRUE;
  m_bEnded = TRUE;
  CString str;
  GetWindowText(str);
  // Read while the window lives and before the owner is told, so that its handler finds the new
  // time in the cell.
  if (m_pcTime != NULL) GetTime(*m_pcTime);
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
  if (pOwner != NULL) pOwner->SendMessage(WM_NOTIFY, GetDlgCtrlID(), (LPARAM)&dispinfo);
  m_pcTime = NULL;  // the cell may go before the posted close is handled
  PostMessage(WM_CLOSE);
  bAlreadyEnding = FALSE;
}

void CInPlaceDateTime::PostNcDestroy() {
  CDateTimeCtrl::PostNcDestroy();
  delete this;
}

void CInPlaceDateTime::OnKillFocus(CWnd* pNewWnd) {
  CDateTimeCtrl::OnKillFocus(pNewWnd);
  if (pNewWnd == NULL || pNewWnd->GetSafeHwnd() != GetSafeHwnd()) EndEdit();
}

void CInPlaceDateTime::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsPageOrArrow(nChar) && (m_bExitOnArrows || ::GetKeyState(VK_CONTROL) < 0)) {
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  CDateTimeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceDateTime::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE) {
    // Noted before SetFocus, whose focus loss runs EndEdit, which reports it.
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  CDateTimeCtrl::OnKeyUp(nChar, nRepCnt, nFlags);
}

UINT CInPlaceDateTime::OnGetDlgCode() { return DLGC_WANTALLKEYS; }
