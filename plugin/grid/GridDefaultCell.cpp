// The grid's default cells: their starting values and the measuring of a new font.
#include "GridDefaultCell.h"

IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

CGridDefaultCell::CGridDefaultCell() : m_Size(30, 10), m_dwStyle(0) {
  m_crFgClr = CLR_DEFAULT;
  m_crBkClr = CLR_DEFAULT;
  m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  NONCLIENTMETRICS ncm;
  ncm.cbSize = sizeof(NONCLIENTMETRICS);
  // SetFont replaces the initial size, so 30 x 10 lasts only when the metrics cannot be read.
  if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(NONCLIENTMETRICS), &ncm, 0))
    CGridDefaultCell::SetFont(&ncm.lfMessageFont);
}

CGridDefaultCell::~CGridDefaultCell() { m_Font.DeleteObject(); }

void CGridDefaultCell::SetFont(const LOGFONT* plf) {
  if (plf == NULL) return;
  // The CFont must be empty before CreateFontIndirect can attach a new font to it.
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(plf);
  CGridCell::SetFont(plf);

  HDC hScreenDC = ::GetDC(NULL);
  if (hScreenDC == NULL) {
    SetMargin(3);
    m_Size = CSize(40, 16);
    return;
  }
  CDC* pDC = CDC::FromHandle(hScreenDC);
  CFont* pOldFont = pDC->SelectObject(&m_Font);
  SetMargin(pDC->GetTextExtent(" ", 1).cx);
  m_Size = pDC->GetTextExtent(" XXXXXXXXXXXX ", 14);
  // Integer arithmetic rounds down: a text height of 13 gives 39 / 2 = 19.
  m_Size.cy = (m_Size.cy * 3) / 2;
  // Puts the old font back, because a font still selected into a DC cannot be properly deleted by
  // the next SetFont.
  pDC->SelectObject(pOldFont);
  ::ReleaseDC(NULL, hScreenDC);
}

LOGFONT* CGridDefaultCell::GetFont() const { return m_plfFont; }

// The cast drops const; the font still belongs to the cell, and the next SetFont replaces its
// handle.
CFont* CGridDefaultCell::GetFontObject() const { return (CFont*)&m_Font; }
