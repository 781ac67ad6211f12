// The tip list control: finding the cell under the mouse and showing its text when it is clipped.
#include "ValmoListCtrl.h"

// Shows a cell's text in a tip window as the mouse moves over a report-style list. OnMouseMove
// asks CellRectFromPoint for the cell and hands its rectangle, text and text offset to the tip
// window, which PreSubclassWindow has created.
BEGIN_MESSAGE_MAP(CValmoListCtrl, CListCtrl)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CValmoListCtrl::CValmoListCtrl() = default;
CValmoListCtrl::~CValmoListCtrl() = default;

void CValmoListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  // MFC calls this both for created controls and for ones attached to a dialog item, so the tip
  // window exists either way.
  m_tipWnd.Create(this);
}

int CValmoListCtrl::CellRectFromPoint(CPoint& point, RECT* cellRect, int* column) const {
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return -1;
  int row = GetTopIndex();
  int last = row + GetCountPerPage();  // the partly visible row below the last full one too
  // In an empty list last becomes -1 and the loop does not run.
  if (last >= GetItemCount()) last = GetItemCount() - 1;
  CHeaderCtrl* pHeader = GetHeaderCtrl();
  int columns = pHeader != NULL ? pHeader->GetItemCount() : 0;
  CRect client;
  GetClientRect(&client);
  for (; row <= last; ++row) {
    CRect rect;
    if (!GetItemRect(row, &rect, LVIR_BOUNDS) || !rect.PtInRect(point)) continue;
    for (int col = 0; col < columns; ++col) {
      int width = GetColumnWidth(col);
      // rect.left moves right column by column. Both edges count, so a shared border pixel belongs
      // to the left column.
      if (point.x >= rect.left && point.x <= rect.left + width) {
        if (point.x > client.right) return -1;
        if (column != NULL) *column = col;
        rect.right = rect.left + width;
        if (rect.right > client.right) rect.right = client.right;
        *cellRect = rect;
        return row;
      }
      rect.left += width;
    }
  }
  return -1;
}

void CValmoListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  // Zero means no mouse button, Shift or Ctrl is down.
  if (nFlags == 0) {
    RECT cell;
    int column = 0;
    int row = CellRectFromPoint(point, &cell, &column);
    if (row != -1) {
      int offset = 6;
      if (column == 0) {
        CRect label;
        GetItemRect(row, &label, LVIR_LABEL);
        // The first column's label may start after an icon: a label 20 pixels in gives 20 + 3 =
        // 23, passed on as 22. Other columns pass 5.
        offset = label.left - cell.left + offset / 2;
      }
      cell.top--;
      m_tipWnd.Show(cell, GetItemText(row, column), offset - 1);
    }
  }
  CListCtrl::OnMouseMove(nFlags, point);
}
