// CImageFileCtrl: one thumbnail of the block palette. It shows an image file (decoded once) fitted to its height,
// names the block the file stands for in a title tip while hovered, and on a click makes that block the current
// one and starts its placement in the host.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"
#include "ValmoTitleTip.h"
#include "mvImage.h"

// The command a thumbnail click sends, after the cancel character: the name and two blanks.
#define VALMO_DRAWBLK_COMMAND "drawBlk  "
// Resource type of the metafiles shown by SetEmfResource.
#define VALMO_EMF_RESOURCE_TYPE "emf"
// The colour of the frame around the thumbnail clicked last.
const COLORREF VALMO_THUMB_FRAME_COLOR = RGB(255, 0, 0);
// The frame leaves this many pixels free on the left and right: the right ones lie under the next thumbnail.
const int VALMO_THUMB_FRAME_INSET = 10;

class KORVEL_API CImageFileCtrl : public CStatic {
  DECLARE_DYNAMIC(CImageFileCtrl)

 public:
  CImageFileCtrl();
  explicit CImageFileCtrl(CString path);
  ~CImageFileCtrl() override;
  CImageFileCtrl(const CImageFileCtrl&) = delete;
  CImageFileCtrl& operator=(const CImageFileCtrl&) = delete;

  // Called once, right after the window is made: names the block and decodes the image.
  void ShowImage();
  // The block name: the file name up to its first dot. Supplies the current block while none is chosen.
  void ExtractBlockName();
  // Shows the enhanced metafile of a module's "emf" resource instead of a file; 1, or 0 when it cannot.
  int SetEmfResource(UINT id, HINSTANCE module);

  const CString& GetPath() const { return m_strPath; }
  const CString& GetBlockName() const { return m_strBlkName; }
  const mvImage* GetViewer() const { return m_pImage; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawSelectionFrame();

  mvImage* m_pImage;
  CString m_strPath;
  CString m_strBlkName;
  HENHMETAFILE m_hEmf;
  CValmoTitleTip m_TitleTip;
};

// The thumbnail clicked last, over all tabs; null when none is, or when it has been destroyed.
extern KORVEL_API CImageFileCtrl* g_pSelectedThumb;
