// CGridDefaultCell: the cell the grid keeps one of per area (ordinary, fixed row, fixed column, corner) to hold the
// default format, colours, margin, font and size of that area's cells.
#pragma once

#include "GridCell.h"

class KORVEL_API CGridDefaultCell : public CGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)

 public:
  // Colours CLR_DEFAULT, size 30 x 10, left-aligned single-line format, the system's message font.
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  using CGridCell::operator=;

  virtual DWORD GetStyle() const { return m_dwStyle; }
  virtual void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  virtual int GetWidth() const { return m_Size.cx; }
  virtual int GetHeight() const { return m_Size.cy; }
  virtual void SetWidth(int nWidth) { m_Size.cx = nWidth; }
  virtual void SetHeight(int nHeight) { m_Size.cy = nHeight; }

  void SetData(LPARAM) override {}
  void SetState(DWORD) override {}
  DWORD GetState() const override { return CGridCell::GetState() | GRIS_READONLY; }
  void SetCoords(int, int) override {}
  // Also measures the font: the margin becomes one blank's width, the size that of " XXXXXXXXXXXX " with half
  // again its height.
  void SetFont(const LOGFONT* plf) override;
  LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;

 protected:
  CSize m_Size;
  CFont m_Font;
  DWORD m_dwStyle;
};
