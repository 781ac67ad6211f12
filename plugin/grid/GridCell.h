// CGridCell: the ordinary cell of the grid. It keeps its own text, data, image, format, colours, font and margin;
// an attribute left at its "default" value (-1, CLR_DEFAULT, no font) is taken from the grid's default cell for the
// cell's area. The special cells derive from it.
#pragma once

#include "GridCellBase.h"

class KORVEL_API CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)

 public:
  CGridCell();
  ~CGridCell() override;
  CGridCell(const CGridCell&) = delete;

  using CGridCellBase::operator=;
  CGridCell& operator=(const CGridCell& cell) {
    CGridCellBase::operator=(cell);
    return *this;
  }

  void SetText(LPCSTR szText) override;
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; }
  void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
  // Null goes back to the default cell's font.
  void SetFont(const LOGFONT* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
  void SetCoords(int, int) override {}

  LPCSTR GetText() const override { return m_strText; }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  // The own format, else the default cell's (0 without one).
  DWORD GetFormat() const override;
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  LOGFONT* GetFont() const override;
  // The cell's own font object, made once for its font; without a font of its own, the default cell's.
  CFont* GetFontObject() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  CWnd* GetEditWnd() const override { return m_pEditWnd; }
  UINT GetMargin() const override;

  BOOL IsDefaultFont() const override { return m_plfFont == NULL; }
  BOOL IsEditing() const override { return m_bEditing; }

  void Reset() override;

  // Opens a CInPlaceEdit over the cell, or passes the character to the one already open.
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

 protected:
  CString m_strText;
  LPARAM m_lParam;
  int m_nImage;     // -1: no image
  DWORD m_nFormat;  // (DWORD)-1: the default cell's
  COLORREF m_crFgClr;
  COLORREF m_crBkClr;
  LOGFONT* m_plfFont;  // owned copy; null: the default cell's font
  UINT m_nMargin;      // (UINT)-1: the default cell's
  BOOL m_bEditing;
  CGridCtrl* m_pGrid;
  CWnd* m_pEditWnd;  // the in-place editor while one is open

 private:
  void DeleteFontObject() const;

  mutable CFont* m_pFontObject;  // made from m_plfFont on first use
};
