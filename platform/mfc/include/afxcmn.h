// The common-control classes of MFC that the Parts use: the image list, a row of equally sized images cut from
// bitmaps, each with the colour that stands for transparent.
#pragma once

#include <vector>
#include "afxwin.h"

#define CLR_NONE 0xFFFFFFFFL
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

class PF_API CImageList : public CObject {
 public:
  CImageList();
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // Images of cx by cy pixels; FALSE for a non-positive size or a list already created.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // Adds the bitmap, cut into images of the list's width (a bitmap narrower than one image, or of another height,
  // is refused); the index of the first image added, -1 on failure.
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int GetImageCount() const { return int(m_images.size()); }
  BOOL DeleteImageList();
  // The image's own bitmap (owned by the list) and its transparent colour.
  HBITMAP PfImage(int nImage) const;
  COLORREF PfMaskColor(int nImage) const;

 private:
  bool m_bCreated;
  int m_cx;
  int m_cy;
  std::vector<HBITMAP> m_images;
  std::vector<COLORREF> m_masks;
};
