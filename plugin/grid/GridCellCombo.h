// CGridCellCombo: a cell edited with a combo box of options (CInPlaceList) over the cell; its drop-down button
// shows while the cell is editable.
#pragma once

#include "GridCell.h"

class KORVEL_API CGridCellCombo : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCombo)

 public:
  CGridCellCombo();

  void SetOptions(const CStringArray& ar);
  CStringArray& GetOptions() { return m_Strings; }
  // CBS_DROPDOWN (an edit with a list) or CBS_DROPDOWNLIST (the list only).
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetStyle() const { return m_dwStyle; }

  CWnd* GetEditWnd() const override;
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  CSize GetCellExtent(CDC* pDC) override;
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;

 protected:
  CStringArray m_Strings;
  DWORD m_dwStyle;
};

// The combo box's edit part while a drop-down combo edits a cell: it passes Ctrl with page and arrow keys, and Tab,
// Return and Escape, on to the combo box, and ends the edit when it loses the focus.
class KORVEL_API CComboEdit : public CEdit {
  DECLARE_DYNAMIC(CComboEdit)

 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

// The combo box over a combo cell: it ends on Tab, Return, Escape (which restores the text) or, when allowed, a page
// or arrow key with Ctrl, telling the grid the text chosen.
class KORVEL_API CInPlaceList : public CComboBox {
  DECLARE_DYNAMIC(CInPlaceList)

 public:
  CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
               COLORREF crBack, CStringArray& Items, CString sInitText, UINT nFirstChar);
  void EndEdit();
  // The widest option (with the scroll bar and a digit's width), at most 200 pixels.
  int GetCorrectDropWidth();

  CComboEdit m_edit;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnDropdown();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nNumLines;
  CString m_sInitText;
  int m_nRow;
  int m_nCol;
  UINT m_nLastChar;
  BOOL m_bExitOnArrows;
  COLORREF m_crForeClr, m_crBackClr;
  BOOL m_bEnded;
};
