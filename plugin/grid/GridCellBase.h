// CGridCellBase: what every cell of the grid is: the state word and the operations by which a cell is read and set,
// draws, prints and measures itself, and starts and ends its in-place editing. The attributes themselves live in
// the derived classes (CGridCell); the drawing here reads them through the getters.
#pragma once

#include <afxwin.h>

#include "GridTypes.h"
#include "KorvelExport.h"

class CGridCtrl;

class KORVEL_API CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)

 public:
  CGridCellBase();
  ~CGridCellBase() override;

  // Cells live in pooled blocks: a grid makes and destroys them by the hundred thousand.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // --- Attributes (in the order of the virtual table) ---
  virtual void SetText(LPCSTR szText) = 0;
  virtual void SetImage(int nImage) = 0;
  virtual void SetData(LPARAM lParam) = 0;
  virtual void SetState(DWORD nState) { m_nState = nState; }
  virtual void SetFormat(DWORD nFormat) = 0;
  virtual void SetTextClr(COLORREF clr) = 0;
  virtual void SetBackClr(COLORREF clr) = 0;
  virtual void SetFont(const LOGFONT* plf) = 0;
  virtual void SetMargin(UINT nMargin) = 0;
  virtual void SetGrid(CGridCtrl* pGrid) = 0;
  virtual void SetCoords(int nRow, int nCol) = 0;

  virtual LPCSTR GetText() const = 0;
  virtual LPCSTR GetTipText() const { return GetText(); }
  virtual int GetImage() const = 0;
  virtual LPARAM GetData() const = 0;
  virtual DWORD GetState() const { return m_nState; }
  virtual DWORD GetFormat() const = 0;
  virtual COLORREF GetTextClr() const = 0;
  virtual COLORREF GetBackClr() const = 0;
  virtual LOGFONT* GetFont() const = 0;
  virtual CFont* GetFontObject() const = 0;
  virtual CGridCtrl* GetGrid() const = 0;
  virtual CWnd* GetEditWnd() const = 0;
  virtual UINT GetMargin() const = 0;
  // The grid's default cell for this cell's area (corner, fixed row, fixed column or ordinary); null without a grid.
  virtual CGridCellBase* GetDefaultCell() const;

  virtual BOOL IsDefaultFont() const = 0;
  virtual BOOL IsEditing() const = 0;
  virtual BOOL IsFocused() const { return (m_nState & GRIS_FOCUSED) != 0; }
  virtual BOOL IsFixed() const { return (m_nState & GRIS_FIXED) != 0; }
  virtual BOOL IsFixedCol() const { return (m_nState & GRIS_FIXEDCOL) != 0; }
  virtual BOOL IsFixedRow() const { return (m_nState & GRIS_FIXEDROW) != 0; }
  virtual BOOL IsSelected() const { return (m_nState & GRIS_SELECTED) != 0; }
  virtual BOOL IsReadOnly() const { return (m_nState & GRIS_READONLY) != 0; }
  virtual BOOL IsModified() const { return (m_nState & GRIS_MODIFIED) != 0; }
  virtual BOOL IsDropHighlighted() const { return (m_nState & GRIS_DROPHILITED) != 0; }

  // Copies grid, text, image, data, state, format, colours, font and margin; format and margin as the source
  // resolves them, so that the copy keeps them when the default cell changes.
  virtual CGridCellBase& operator=(const CGridCellBase& cell);
  virtual void Reset();

  // --- Drawing, measuring, editing (in the order of the virtual table) ---
  virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
  // Moves the left edge past the cell's image; answers TRUE.
  virtual BOOL GetTextRect(LPRECT pRect);
  virtual BOOL GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
  // The text's size in the cell's font plus the margins; the default cell's size without a text or a DC.
  virtual CSize GetTextExtent(LPCSTR str, CDC* pDC = NULL);
  virtual CSize GetCellExtent(CDC* pDC);
  virtual BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar);
  virtual BOOL ValidateEdit(LPCSTR str);
  virtual void EndEdit();
  virtual BOOL PrintCell(CDC* pDC, int nRow, int nCol, CRect rect);
  virtual void OnEndEdit();
  virtual void OnMouseEnter();
  virtual void OnMouseOver();
  virtual void OnMouseLeave();
  virtual void OnClick(CPoint PointCellRelative);
  virtual void OnClickDown(CPoint PointCellRelative);
  virtual void OnRClick(CPoint PointCellRelative);
  virtual void OnDblClick(CPoint PointCellRelative);
  virtual BOOL OnSetCursor();

  // Sends the grid's owner a cell notification; 0 without a grid.
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage);

 protected:
  DWORD m_nState;

 private:
  void DrawBackground(CDC* pDC, CRect& rect, COLORREF& textClr, BOOL bEraseBkgnd);
  void DrawFixedEdge(CDC* pDC, int nRow, int nCol, CRect& rect);
  // The ascending or descending mark of the grid's sort column in row 0; narrows the text rectangle past it.
  void DrawSortArrow(CDC* pDC, int nRow, int nCol, CRect& rect);
  void DrawImage(CDC* pDC, const CRect& rect, BOOL bMustFit);
  BOOL GetImageRect(CRect& imageRect) const;
};
