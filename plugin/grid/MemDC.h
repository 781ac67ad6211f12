// CMemDC: an off-screen DC over a target DC. Drawing goes into a bitmap of the target's clip box, copied to the
// target in one BitBlt when the CMemDC ends, so that painting does not flicker. A printing target is drawn on
// directly.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

class KORVEL_API CMemDC : public CDC {
 public:
  explicit CMemDC(CDC* pDC);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  CMemDC* operator->() { return this; }
  operator CMemDC*() { return this; }

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap;
  CDC* m_pDC;
  CRect m_rect;
  BOOL m_bMemDC;
};
