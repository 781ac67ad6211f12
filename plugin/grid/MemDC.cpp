// The off-screen DC: a bitmap of the target's clip box, copied back in one BitBlt.
#include "MemDC.h"

CMemDC::CMemDC(CDC* pDC) : m_oldBitmap(NULL), m_pDC(pDC), m_bMemDC(!pDC->IsPrinting()) {
  if (m_bMemDC) {
    pDC->GetClipBox(&m_rect);
    // Nothing to buffer, or no memory for it: draw on the target itself.
    m_bMemDC = !m_rect.IsRectEmpty() && CreateCompatibleDC(pDC) &&
               m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    if (!m_bMemDC && m_hDC != NULL) DeleteDC();
  }
  if (m_bMemDC) {
    m_oldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
    FillSolidRect(m_rect, pDC->GetBkColor());
  } else {
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
  }
}

CMemDC::~CMemDC() {
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
  } else {
    // The target's handles are the target's to release.
    m_hDC = m_hAttribDC = NULL;
  }
}
