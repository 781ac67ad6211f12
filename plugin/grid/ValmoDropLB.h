// CValmoDropLB: a list box whose items are dragged with OLE drag and drop: within the list to reorder them (its
// parent is told and moves them, ChangeIndex), or out as text; text dragged in is handed to the parent. A line marks
// where a dragged item would go, and an item too wide for the list shows its whole text in a tip.
#pragma once

#include <afxole.h>
#include <afxwin.h>

#include "KorvelExport.h"
#include "ListBoxToolTip.h"
#include "OleDropTargetEx.h"

// To the parent: an item of this list dropped elsewhere in it (wParam the dragged index, lParam the target index
// corrected for the removal of the dragged item).
#define WM_DROPLB_MOVEITEM 0x0C85
// To the parent: text from elsewhere dropped on the list (wParam the COleDropTargetExData of the drop, valid during
// the call; lParam the target index).
#define WM_DROPLB_DROPDATA 0x0C86

// The longest item text a drag takes, with its terminator.
const int VALMO_DROPLB_MAXTEXT = 260;

class KORVEL_API CValmoDropLB : public CListBox {
  DECLARE_DYNAMIC(CValmoDropLB)

 public:
  explicit CValmoDropLB(int bDragDropEnable = 0);
  ~CValmoDropLB() override;

  // Moves the item with its data (and its selection) from one index to another; 0 for equal indexes.
  int ChangeIndex(int nOldIndex, int nNewIndex);

 protected:
  void PreSubclassWindow() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnDragpEnter(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDragOver(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDrop(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDropEx(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDragLeave(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void ScrollList(CPoint point);
  void DrawNewLines(int nIndex);
  void DrawOldLines(int nIndex);
  void ShowToolTip(CPoint point);
  void ShowToolTip(const CRect& rectText, const CRect& rectHover);
  void RelayToolTipEvent(UINT message);
  CSize GetTextExtent(const CString& strText);

 protected:
  COleDropTargetEx m_dropTarget;
  CPen m_penErase;
  CPen m_penMark;
  int m_nMarkIndex;
  int m_nDragIndex;
  int m_bDragDropEnable;
  CListBoxToolTip m_toolTip;
  CString m_strTipText;
  int m_nHoverLeft, m_nHoverTop, m_nHoverRight, m_nHoverBottom;

 private:
  // The item under the point, or -1 when the point lies below the items (an index other than 0 outside them).
  int TargetOf(CPoint point) const;
  void DrawLine(int nIndex, CPen& pen);
  void StartDrag(int nItem);
  bool OffersText(COleDropTargetExData* pData) const;
};
