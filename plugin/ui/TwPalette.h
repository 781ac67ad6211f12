// CTwPalette: one tab of the block palette: the images of one folder as a grid of overlapping thumbnails under the
// tab's property strip, scrolled vertically when their rows do not fit.
#pragma once

#include <aduiPaletteSet.h>
#include <afxtempl.h>

#include "KorvelExport.h"

class CImageFileCtrl;
class CDlgPaletteProp;

// The extensions of the image files a tab shows (whole extensions, as written).
#define VALMO_PALETTE_IMAGE_EXTS "bmp,wmf,png,jpeg"
// Control id of every thumbnail.
const UINT VALMO_THUMB_ID = 0xFFFF;

// The grid, in pixels: a cell is twice as wide as high; a negative column gap makes neighbours overlap.
const int VALMO_THUMB_CELL_WIDTH = 60;
const int VALMO_THUMB_COL_GAP = -15;
const int VALMO_THUMB_ROW_GAP = 2;
const int VALMO_THUMB_TOP = 35;  // the first row, below the property strip

class KORVEL_API CTwPalette : public CAdUiPalette {
  DECLARE_DYNCREATE(CTwPalette)

 public:
  CTwPalette();
  ~CTwPalette() override;

  // Lists the folder's image files (not hidden ones) in the folder's order.
  void LoadFileList(CString folder);
  // Makes the property strip (once) and one thumbnail per listed image.
  void CreateThumbnails();
  void AddThumbnail(CString path, CRect rect);
  // Places every thumbnail on the grid for the current top offset and client width.
  void LayoutThumbnails();
  void ScrollThumbnails(int shift);

  BOOL OnSetActive() override;
  // The tab takes the keyboard focus only while its set floats.
  BOOL CanFrameworkTakeFocus() override;

  // What the grid needs: columns for the client width (at least 1), rows for the thumbnails, and the height of
  // the rows from the top of the tab when not scrolled.
  int GetColumnCount() const;
  int GetRowCount() const;
  int GetContentHeight() const;
  CRect GetCellRect(int index) const;

  const CStringArray& GetImagePaths() const { return m_arrImagePaths; }
  int GetThumbnailCount() const { return int(m_arrThumbs.GetSize()); }
  CImageFileCtrl* GetThumbnail(int index) const { return m_arrThumbs[index]; }
  CDlgPaletteProp* GetPropStrip() const { return m_pPropDlg; }
  int GetTopOffset() const { return m_nTopOffset; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void CreatePropStrip();
  // Shows the scroll bar with a range over all rows when they do not fit the client height, else hides it.
  void UpdateScrollBar();
  // Moves the bar to the position (kept within its range) and the thumbnails with it.
  void ScrollTo(int position);

  CStringArray m_arrImagePaths;
  int m_nColGap;
  int m_nRowGap;
  int m_nCellWidth;
  int m_nClientWidth;
  int m_nClientHeight;
  int m_nTopOffset;
  int m_nDragStart;
  int m_bDragging;
  int m_nScrollPos;
  int m_nLayoutShift;
  CArray<CImageFileCtrl*, CImageFileCtrl*> m_arrThumbs;
  CDlgPaletteProp* m_pPropDlg;
};

// Places the window at the rectangle on top of its siblings and shows it, as a thumbnail is placed.
KORVEL_API void PlaceWindow(CWnd** window, const CRect* rect);
