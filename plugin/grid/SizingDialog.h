// CSizingDialog: a dialog the user can resize, never below its size at creation, whose registered controls move
// and stretch in proportion to the change of its size, and which can be dragged by any point of its client area.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

// How one registered control follows the dialog: its rectangle when it was registered (dialog client
// coordinates) and the percentages of the dialog's growth by which it moves and stretches.
class KORVEL_API CCtrlInfo {
 public:
  CCtrlInfo();
  CCtrlInfo(const CCtrlInfo& other) = default;
  CCtrlInfo& operator=(const CCtrlInfo& other) = default;
  virtual ~CCtrlInfo();

  RECT m_rcRef;
  long m_nMoveXPercent;
  long m_nMoveYPercent;
  long m_nStretchXPercent;
  long m_nStretchYPercent;
};

class KORVEL_API CSizingDialog : public CDialog {
 public:
  CSizingDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  ~CSizingDialog() override;

  // Register a control (or update its record) and take its current rectangle as its reference; 0 when the id
  // names no live control.
  int MoveControlX(UINT nID, long nPercent);
  int MoveControlY(UINT nID, long nPercent);
  int MoveControlXY(UINT nID, long nXPercent, long nYPercent);
  int StretchControlX(UINT nID, long nPercent);
  int StretchControlY(UINT nID, long nPercent);
  int StretchControlXY(UINT nID, long nXPercent, long nYPercent);
  void LockDialogHeight(BOOL bLock = TRUE) { m_bLockHeight = bLock; }
  void LockDialogWidth(BOOL bLock = TRUE) { m_bLockWidth = bLock; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

  void ReSizeCtrl();
  void InvalidateCtrlRect(const CRect& rcOld, const CRect& rcNew);

 private:
  int Register(UINT nID, const long* moveX, const long* moveY, const long* stretchX, const long* stretchY);

  RECT m_rcInitial;
  CMapPtrToPtr m_mapCtrlInfo;
  BOOL m_bLockHeight;
  BOOL m_bLockWidth;
};
