// CGridCellDateTime: a date or time cell edited with a date-time picker (CInPlaceDateTime) over the cell.
#pragma once

#include <afxcmn.h>

#include "GridCell.h"

class KORVEL_API CGridCellDateTime : public CGridCell {
  DECLARE_DYNCREATE(CGridCellDateTime)

 public:
  // Now, picker style 0; the text stays empty until Init or SetTime.
  CGridCellDateTime();
  // That picker style, now, and the centred format.
  explicit CGridCellDateTime(DWORD dwStyle);

  void Init(DWORD dwStyle);
  // Stores the time; the text becomes it as the C runtime formats a time (DTS_TIMEFORMAT, "%X") or a date
  // (DTS_SHORTDATEFORMAT, "%x"); other styles leave the text.
  void SetTime(CTime time);
  CTime* GetTime() { return &m_cTime; }

  CWnd* GetEditWnd() const override;
  CSize GetCellExtent(CDC* pDC) override;
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;

 protected:
  CTime m_cTime;
  DWORD m_dwStyle;
};

// The picker over a date-time cell: it ends on focus loss, Tab, Return, Escape (the time then stays as picked) or,
// when allowed, a page or arrow key with Ctrl, writing its time into the cell's and telling the grid.
class KORVEL_API CInPlaceDateTime : public CDateTimeCtrl {
  DECLARE_DYNAMIC(CInPlaceDateTime)

 public:
  CInPlaceDateTime(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
                   COLORREF crBack, CTime* pcTime, UINT nFirstChar);
  void EndEdit();

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  CTime* m_pcTime;
  int m_nRow;
  int m_nCol;
  UINT m_nLastChar;
  BOOL m_bExitOnArrows;
  COLORREF m_crForeClr, m_crBackClr;
  BOOL m_bEnded;
};
