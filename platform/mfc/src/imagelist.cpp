// CImageList: images cut from bitmaps into bitmaps of their own, kept with their mask colours.
#include "afxcmn.h"

// Cuts bitmap strips into equal cells and keeps each cell as a bitmap the list owns. Create fixes
// the cell size and must precede Add; DeleteImageList frees the bitmaps and allows Create again.
// Images and mask colours sit in two parallel vectors, so one index serves both.
CImageList::CImageList() : m_bCreated(false), m_cx(0), m_cy(0) {}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
  if (m_bCreated || cx <= 0 || cy <= 0) return FALSE;
  m_bCreated = true;
  m_cx = cx;
  m_cy = cy;
  return TRUE;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  BITMAP info;
  if (!m_bCreated || pbmImage == NULL || pbmImage->GetSafeHandle() == NULL || pbmImage->GetBitmap(&info) == 0 ||
      info.bmHeight != m_cy || info.bmWidth < m_cx)
    return -1;
  // The count before adding is the index of the strip's first image.
  const int nFirst = GetImageCount();
  HDC hScreen = ::GetDC(NULL);
  HDC hFrom = ::CreateCompatibleDC(hScreen);
  HDC hTo = ::CreateCompatibleDC(hScreen);
  HGDIOBJ hOldFrom = ::SelectObject(hFrom, pbmImage->GetSafeHandle());
  // Whole cells only: a strip 50 wide with cells of 16 gives images at 0, 16 and 32, and the last
  // 2 columns are dropped.
  for (int x = 0; x + m_cx <= info.bmWidth; x += m_cx) {
    HBITMAP hImage = ::CreateCompatibleBitmap(hScreen, m_cx, m_cy);
    HGDIOBJ hOldTo = ::SelectObject(hTo, hImage);
    ::BitBlt(hTo, 0, 0, m_cx, m_cy, hFrom, x, 0, SRCCOPY);
    ::SelectObject(hTo, hOldTo);
    m_images.push_back(hImage);
    m_masks.push_back(crMask);
  }
  ::SelectObject(hFrom, hOldFrom);
  ::DeleteDC(hFrom);
  ::DeleteDC(hTo);
  ::ReleaseDC(NULL, hScreen);
  return nFirst;
}

BOOL CImageList::DeleteImageList() {
  if (!m_bCreated) return FALSE;
  for (HBITMAP hImage : m_images) ::DeleteObject(hImage);
  m_images.clear();
  m_masks.clear();
  m_bCreated = false;
  return TRUE;
}

// The handle stays the list's, so callers must not delete it.
HBITMAP CImageList::PfImage(int nImage) const {
  return nImage >= 0 && nImage < GetImageCount() ? m_images[size_t(nImage)] : NULL;
}

COLORREF CImageList::PfMaskColor(int nImage) const {
  return nImage >= 0 && nImage < GetImageCount() ? m_masks[size_t(nImage)] : CLR_NONE;
}
