// CValmoDropLB: starting a drag, marking the place, dropping, and the tip of a clipped item.
#include "ValmoDropLB.h"

#include <cstring>

namespace {

// Width of both pens; they must match for the erasing line to cover the mark completely.
const int kMarkWidth = 2;
// Pixels an item must have beyond its text's width to count as fully shown.
const int kTipSlack = 3;
const COLORREF kEraseColour = RGB(255, 255, 255);
const COLORREF kMarkColour = RGB(0, 0, 0);

// One guard for all lists: hiding the tip sends messages that would come back here.
bool g_bRelaying = false;

}  // namespace

IMPLEMENT_DYNAMIC(CValmoDropLB, CListBox)

BEGIN_MESSAGE_MAP(CValmoDropLB, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_DROPEX_DRAGENTER, OnDragpEnter)
ON_MESSAGE(WM_DROPEX_DRAGOVER, OnDragOver)
ON_MESSAGE(WM_DROPEX_DROP, OnDrop)
ON_MESSAGE(WM_DROPEX_DROPEX, OnDropEx)
ON_MESSAGE(WM_DROPEX_DRAGLEAVE, OnDragLeave)
END_MESSAGE_MAP()

CValmoDropLB::CValmoDropLB(int bDragDropEnable)
    : m_nMarkIndex(-1),
      m_nDragIndex(-1),
      m_bDragDropEnable(bDragDropEnable),
      m_nHoverLeft(0),
      m_nHoverTop(0),
      m_nHoverRight(0),
      m_nHoverBottom(0) {
  m_penErase.CreatePen(PS_SOLID, kMarkWidth, kEraseColour);
  m_penMark.CreatePen(PS_SOLID, kMarkWidth, kMarkColour);
}

CValmoDropLB::~CValmoDropLB() {}

void CValmoDropLB::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  // The registration needs the window, so it is done here and not in the constructor.
  if (m_bDragDropEnable) m_dropTarget.Register(this);
}

int CValmoDropLB::ChangeIndex(int nOldIndex, int nNewIndex) {
  // Both are places of the list as it is: a place outside would lose an item or invent an empty one.
  const int nCount = GetCount();
  // Equal places count as nothing done and also answer 0.
  if (nOldIndex == nNewIndex || nOldIndex < 0 || nNewIndex < 0 || nOldIndex >= nCount || nNewIndex >= nCount) return 0;
  const int nSelected = GetCurSel();
  CString strText;
  GetText(nOldIndex, strText);
  // DeleteString discards the item's data along with its text, so both are fetched first.
  const DWORD_PTR data = GetItemData(nOldIndex);
  DeleteString(nOldIndex);
  // The new index counts in the list after the removal, so it is the item's final place: moving 1
  // to 3 in A B C D gives A C D, then A C D B.
  const int nInserted = InsertString(nNewIndex, strText);
  SetItemData(nInserted, data);
  if (nSelected == nOldIndex) SetCurSel(nInserted);
  return 1;
}

int CValmoDropLB::TargetOf(CPoint point) const {
  BOOL bOutside = FALSE;
  const int nItem = (int)ItemFromPoint(point, bOutside);
  // -1 stands for the place after the last item, which DrawLine marks at that item's bottom edge.
  return bOutside && nItem != 0 ? -1 : nItem;
}

void CValmoDropLB::OnLButtonDown(UINT nFlags, CPoint point) {
  CListBox::OnLButtonDown(nFlags, point);
  if (!m_bDragDropEnable) return;
  BOOL bOutside = FALSE;
  const int nItem = (int)ItemFromPoint(point, bOutside);
  // A press below the items or in an empty list starts no drag.
  m_nMarkIndex = bOutside || GetCount() == 0 ? -1 : nItem;
  if (m_nMarkIndex == -1) return;
  StartDrag(m_nMarkIndex);
}

void CValmoDropLB::StartDrag(int nItem) {
  const int nLength = GetTextLen(nItem);
  // LB_ERR is negative and is caught here too. The limit leaves room for the terminator in szText.
  if (nLength < 0 || nLength >= VALMO_DROPLB_MAXTEXT) {
    m_nMarkIndex = -1;
    return;
  }
  char szText[VALMO_DROPLB_MAXTEXT] = "";
  if (GetText(nItem, szText) == LB_ERR) {
    m_nMarkIndex = -1;
    return;
  }
  HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, nLength + 1);
  char* pText = hText != NULL ? (char*)::GlobalLock(hText) : NULL;
  if (pText == NULL) {
    // Until it is handed to the data source the block belongs to this method, so it is freed when
    // it cannot be locked.
    if (hText != NULL) ::GlobalFree(hText);
    m_nMarkIndex = -1;
    return;
  }
  memcpy(pText, szText, nLength + 1);
  ::GlobalUnlock(hText);
  // OnDrop runs inside DoDragDrop when the item lands on this same list, and tells a move from
  // foreign data by this index, so it must be set before.
  m_nDragIndex = nItem;
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, hText);
  // Nothing is removed from the list here; a move is requested from the parent in OnDrop.
  source.DoDragDrop(DROPEFFECT_COPY);
  // The drag has ended: dropped here (the index was used), elsewhere or cancelled. A later drop from elsewhere must
  // not be taken for a move of this item.
  m_nDragIndex = -1;
}

bool CValmoDropLB::OffersText(COleDropTargetExData* pData) const {
  return pData != NULL && pData->m_pDataObject != NULL && pData->m_pDataObject->IsDataAvailable(CF_TEXT);
}

LRESULT CValmoDropLB::OnDragpEnter(WPARAM wParam, LPARAM) {
  auto* pData = (COleDropTargetExData*)wParam;
  if (!OffersText(pData)) return DROPEFFECT_NONE;
  const int nTarget = TargetOf(pData->m_point);
  // The line is drawn again at each event, even if the target is unchanged; the old one is erased
  // only when the target differs, or the fresh mark would vanish.
  DrawNewLines(nTarget);
  if (nTarget != m_nMarkIndex) DrawOldLines(m_nMarkIndex);
  m_nMarkIndex = nTarget;
  return DROPEFFECT_COPY;
}

LRESULT CValmoDropLB::OnDragOver(WPARAM wParam, LPARAM) {
  auto* pData = (COleDropTargetExData*)wParam;
  if (!OffersText(pData)) return DROPEFFECT_NONE;
  // Scrolling comes first because it changes which item lies under the point.
  ScrollList(pData->m_point);
  const int nTarget = TargetOf(pData->m_point);
  DrawNewLines(nTarget);
  if (nTarget != m_nMarkIndex) DrawOldLines(m_nMarkIndex);
  m_nMarkIndex = nTarget;
  return DROPEFFECT_COPY;
}

LRESULT CValmoDropLB::OnDragLeave(WPARAM, LPARAM) {
  DrawOldLines(m_nMarkIndex);
  return 0;
}

LRESULT CValmoDropLB::OnDropEx(WPARAM, LPARAM) {
  DrawOldLines(m_nMarkIndex);
  return (LRESULT)(DROPEFFECT)-1;  // the drop comes as OnDrop
}

LRESULT CValmoDropLB::OnDrop(WPARAM wParam, LPARAM) {
  auto* pData = (COleDropTargetExData*)wParam;
  DrawOldLines(m_nMarkIndex);
  LRESULT answer = 0;
  if (OffersText(pData)) {
    BOOL bOutside = FALSE;
    int nTarget = (int)ItemFromPoint(pData->m_point, bOutside);
    // ItemFromPoint gives the nearest item, so below the last one the target moves one on, to the
    // end of the list.
    if (bOutside && nTarget != 0) ++nTarget;
    CWnd* pParent = GetParent();
    if (m_nDragIndex != -1) {
      // The target is a gap in the list that still holds the dragged item; behind it everything
      // moves up by one. Dragging item 0 before item 2 gives place 1. Dropping item 1 before item
      // 2 gives 1 again, its own place, and no message is sent.
      if (nTarget > m_nDragIndex) --nTarget;
      if (nTarget != m_nDragIndex && pParent != NULL)
        answer = pParent->SendMessage(WM_DROPLB_MOVEITEM, (WPARAM)m_nDragIndex, (LPARAM)nTarget);
    } else if (pParent != NULL) {
      // Data from elsewhere: the parent gets the drop data itself and decides what to insert.
      answer = pParent->SendMessage(WM_DROPLB_DROPDATA, (WPARAM)pData, (LPARAM)nTarget);
    }
  }
  m_nDragIndex = -1;
  return answer;
}

void CValmoDropLB::ScrollList(CPoint point) {
  CRect client;
  GetClientRect(&client);
  // Half a scroll thumb's width serves as the hot zone at both edges; each drag event within it
  // scrolls by one item.
  const int nMargin = ::GetSystemMetrics(SM_CXHTHUMB) / 2;
  if (point.y >= client.bottom - nMargin)
    SetTopIndex(GetTopIndex() + 1);
  else if (point.y <= nMargin)
    SetTopIndex(GetTopIndex() - 1);
}

void CValmoDropLB::DrawLine(int nIndex, CPen& pen) {
  CRect item;
  int nY = 0;
  // The mark is the top edge of the target item, or the bottom edge of the last one for -1.
  if (nIndex != -1) {
    if (GetItemRect(nIndex, &item) == LB_ERR) return;
    nY = item.top;
  } else {
    if (GetCount() == 0 || GetItemRect(GetCount() - 1, &item) == LB_ERR) return;
    nY = item.bottom;
  }
  CRect client;
  GetClientRect(&client);
  // Items scrolled out of view have rectangles outside the client area and get no line.
  if (!client.PtInRect(CPoint(nIndex != -1 ? item.left : 0, nY))) return;
  CClientDC dc(this);
  CPen* pOld = dc.SelectObject(&pen);
  dc.MoveTo(item.right - 1, nY);
  dc.LineTo(item.left, nY);
  dc.SelectObject(pOld);
}

void CValmoDropLB::DrawNewLines(int nIndex) { DrawLine(nIndex, m_penMark); }

void CValmoDropLB::DrawOldLines(int nIndex) {
  DrawLine(nIndex, m_penErase);
  if (nIndex != 0) return;
  // The top item's line runs along the frame: the item and the frame are drawn again.
  CRect item;
  if (GetItemRect(0, &item) != LB_ERR) InvalidateRect(&item, FALSE);
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

CSize CValmoDropLB::GetTextExtent(const CString& strText) {
  CClientDC dc(this);
  // A fresh DC has the system font; measuring without the list's own font would give the wrong
  // width.
  CFont* pOld = dc.SelectObject(GetFont());
  const CSize extent = dc.GetTextExtent(strText);
  dc.SelectObject(pOld);
  return extent;
}

void CValmoDropLB::OnMouseMove(UINT nFlags, CPoint point) {
  ShowToolTip(point);
  CListBox::OnMouseMove(nFlags, point);
}

void CValmoDropLB::ShowToolTip(CPoint point) {
  if (m_toolTip.GetSafeHwnd() == NULL) m_toolTip.Create(this);
  BOOL bOutside = TRUE;
  const int nItem = (int)ItemFromPoint(point, bOutside);
  if (bOutside || nItem < 0 || nItem >= GetCount()) return;
  CRect item;
  GetItemRect(nItem, &item);
  if (item.IsRectNull()) return;
  CString strText;
  GetText(nItem, strText);
  // The pointer is still on the item handled last, so measuring and showing are not repeated at
  // each move.
  if (strText == m_strTipText) return;
  m_strTipText = strText;
  // Screen coordinates are needed because RelayToolTipEvent compares the hover rectangle with
  // GetCursorPos.
  ClientToScreen(&item);
  // With a text of 100 pixels, an item 103 wide shows no tip and one 102 wide does.
  if (item.Width() >= GetTextExtent(strText).cx + kTipSlack) return;
  item.top -= 1;
  ShowToolTip(item, item);
}

void CValmoDropLB::ShowToolTip(const CRect& rectText, const CRect& rectHover) {
  m_toolTip.SetWindowText(m_strTipText);
  m_toolTip.MoveWindow(&rectText, FALSE);
  m_toolTip.Show(TRUE);
  m_nHoverLeft = rectHover.left;
  m_nHoverTop = rectHover.top;
  m_nHoverRight = rectHover.right;
  m_nHoverBottom = rectHover.bottom;
  // Windows sends WM_MOUSELEAVE only on request and once per request, so it is asked for at each
  // showing.
  TRACKMOUSEEVENT track = {};
  track.cbSize = sizeof(TRACKMOUSEEVENT);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&track);
}

void CValmoDropLB::RelayToolTipEvent(UINT message) {
  if (g_bRelaying || m_toolTip.GetSafeHwnd() == NULL || !m_toolTip.IsWindowVisible()) return;
  g_bRelaying = true;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  const CRect hover(m_nHoverLeft, m_nHoverTop, m_nHoverRight, m_nHoverBottom);
  if (!hover.PtInRect(cursor)) {
    // Forgetting the text lets the tip appear again when the mouse returns to the same item.
    m_strTipText.Empty();
    m_toolTip.Show(FALSE);
  }
  switch (message) {
    case WM_MOUSEWHEEL:
      // The wheel moves other items under a resting pointer, so the remembered item no longer
      // counts.
      m_strTipText.Empty();
      m_toolTip.Show(FALSE);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
      m_toolTip.Show(FALSE);  // the text stays: the same item shows no tip again until another has
      break;
    default:
      break;
  }
  g_bRelaying = false;
}

BOOL CValmoDropLB::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The relay runs before the message is handled, so a tip left behind is hidden before
  // OnMouseMove can show the next one.
  RelayToolTipEvent(message);
  return CListBox::OnWndMsg(message, wParam, lParam, pResult);
}
