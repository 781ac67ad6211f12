// CValmoBlkView: the paged block picker. It shows a drawing's block definitions (or a given list of them) as a grid
// of block previews, one page at a time; a left click tells its owner of the block chosen ("BtnList"), holding the
// right button on a cell shows that block enlarged over the whole picker. It closes with the drawing it shows.
#pragma once

#include <afxtempl.h>
#include <afxwin.h>

#include <acarray.h>
#include <acdocman.h>
#include <dbid.h>
#include <gs.h>

#include "KorvelExport.h"

class CValmoBtnBlkView;

const int VALMO_BLKVIEW_DEFAULT_ROWS = 5;
const int VALMO_BLKVIEW_DEFAULT_COLS = 5;
// The enlarged preview's control id.
const UINT VALMO_BLKVIEW_BIGVIEW_ID = 0;

class KORVEL_API CValmoBlkView : public CWnd {
  DECLARE_DYNAMIC(CValmoBlkView)

 public:
  CValmoBlkView();
  ~CValmoBlkView() override;
  CValmoBlkView(const CValmoBlkView&) = delete;
  CValmoBlkView& operator=(const CValmoBlkView&) = delete;

  // Offers the named block definitions of the drawing (never "*Model_Space" or anonymous blocks), shows page 0 and
  // registers the picker with the current drawing, so that closing it closes the picker's window; 1.
  int init(AcDbDatabase* pDb);
  // Offers the valid ids of the list, in order; as above.
  int init(AcArray<AcDbObjectId> ids);

  // Shows the page (from 0); a page past the last one is ignored, except page 0, shown empty when there are no
  // blocks. Only the page's previews are made.
  void DisplayOnePage(int nPage);
  // 1 when there was a page before (after) the one shown, which is then shown; else 0.
  int PageUp();
  int PageDown();
  // Unregisters the picker, destroys its previews and forgets its blocks.
  void ClearAll();

  void SetEnableSel(int bEnable);
  void SetEnableOrbit(int bEnable);
  void SetEnablePan(int bEnable);
  void SetEnableZoom(int bEnable);
  void SetEnableDrag(int bEnable);
  void SetEnableTooltip(int bEnable);
  void SetRenderMode(AcGsView::RenderMode mode);
  BOOL IsSelEnable() const { return m_bSelEnable; }
  BOOL IsOrbitEnable() const { return m_bOrbitEnable; }
  BOOL IsPanEnable() const { return m_bPanEnable; }
  BOOL IsZoomEnable() const { return m_bZoomEnable; }
  BOOL IsDragEnable() const { return m_bDragEnable; }
  BOOL IsTooltipEnable() const { return m_bTooltipEnable; }
  int GetRowNum() const { return m_nRows; }
  int GetColNum() const { return m_nCols; }
  // The grid's size for the next page shown; 0, leaving it, for less than one row or column.
  int setRowNum(int nRows);
  int setColNum(int nCols);
  AcDbObjectId GetCurSelBlockRec() const { return m_idCurSel; }
  AcApDocument* GetCreateDoc() const { return m_pCreateDoc; }
  void SetCurBlockRec(AcDbObjectId id);

  int GetCurPage() const { return m_nCurPage; }
  int GetPageCount() const { return m_nPageCount; }

  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // A picker destroyed with the window that holds it is never told through DestroyWindow: it leaves the reactor.
  afx_msg void OnDestroy();
  afx_msg LRESULT OnButtonClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRButtonClickDown(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nCurPage;
  int m_nPageCount;
  CValmoBtnBlkView* m_pSelView;
  AcArray<AcDbObjectId> m_blockIds;
  AcDbObjectId m_idCurSel;
  int m_nRows, m_nCols;
  RECT m_rcClient;
  int m_nCellHeight, m_nCellWidth;
  CArray<CValmoBtnBlkView*, CValmoBtnBlkView*> m_cells;
  CValmoBtnBlkView* m_pBigView;
  AcApDocument* m_pCreateDoc;
  BOOL m_bPanEnable, m_bSelEnable, m_bOrbitEnable, m_bZoomEnable, m_bDragEnable;
  BOOL m_bTooltipEnable;
  AcGsView::RenderMode m_nRenderMode;

 private:
  int fill(const AcArray<AcDbObjectId>& ids);
  int pageCountFor(int nBlocks) const;
  static bool fitsPage(int nRows, int nCols);
  void measureCells();
  CRect cellRect(int nCell) const;
  void destroyCells();
  void destroyBigView();
  void applyToCells(void (CValmoBtnBlkView::*setter)(int), int value);
  bool isCell(const CValmoBtnBlkView* pView) const;
};
