// CValmoBtnSet: an owner-drawn push or check button with an icon or a masked bitmap beside or above its caption,
// flat with hover highlighting or raised, with a tooltip, its own cursor, a web or mail address opened on a click
// and an auto-repeat mode. It is attached to an existing button by subclassing.
#pragma once

#include <afxcmn.h>

#include "KorvelExport.h"

class KORVEL_API CValmoBtnSet : public CButton {
 public:
  // Image placement against the caption.
  enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };
  // Colour indexes of SetColor and GetColor.
  enum { BTNST_COLOR_BK_IN = 0, BTNST_COLOR_FG_IN = 1, BTNST_COLOR_BK_OUT = 2, BTNST_COLOR_FG_OUT = 3 };
  // Results of the setters.
  enum { BTNST_OK = 0, BTNST_INVALIDRESOURCE = 1, BTNST_FAILEDMASK = 2, BTNST_INVALIDINDEX = 3 };

  CValmoBtnSet();
  ~CValmoBtnSet() override;

  static short GetVersionI() { return 31; }
  static LPCSTR GetVersionC() { return "3.1"; }

  DWORD SetIcon(HICON hIconIn, HICON hIconOut = NULL);
  DWORD SetIcon(int nIconInId, int nIconOutId = 0);
  DWORD SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransColorIn, HBITMAP hBitmapOut = NULL, COLORREF crTransColorOut = 0);
  DWORD SetBitmaps(int nBitmapIn, COLORREF crTransColorIn, int nBitmapOut = 0, COLORREF crTransColorOut = 0);

  void SetFlat(BOOL bState = TRUE);
  BOOL GetFlat() const { return m_bIsFlat; }
  void SetAlign(int nAlign);
  int GetAlign() const { return m_nAlign; }
  void SetShowText(BOOL bShow = TRUE);
  BOOL GetShowText() const { return m_bShowText; }
  void DrawBorder(BOOL bEnable = TRUE) { m_bDrawBorder = bEnable; }
  void SetFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint = FALSE);
  BOOL GetFlatFocus() const { return m_bDrawFlatFocus; }
  BOOL GetDefault() const { return m_bIsDefault; }
  void SetCheck(int nCheck, BOOL bRepaint = TRUE);
  int GetCheck() const { return m_nCheck; }

  DWORD SetDefaultColors(BOOL bRepaint = TRUE);
  DWORD SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint = TRUE);
  DWORD GetColor(BYTE byColorIndex, COLORREF* crpColor) const;
  // Only web ("http://", "https://") and mail ("mailto:") addresses are opened on a click.
  DWORD SetURL(LPCSTR lpszURL = NULL);
  DWORD SetAutoRepeat(BOOL bSet, DWORD dwMilliseconds = 100);
  BOOL SetBtnCursor(int nCursorId = 0);
  void SetTooltipText(LPCSTR lpszText, BOOL bActivate = TRUE);
  void SetTooltipText(int nText, BOOL bActivate = TRUE);
  void ActivateTooltip(BOOL bEnable = TRUE);
  void DrawTransparent(BOOL bRepaint = FALSE);

  // The tooltip, made on first use (tests look at it).
  CToolTipCtrl& Tooltip() { return m_ToolTip; }
  BOOL IsHovered() const { return m_bMouseOnButton; }

 protected:
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnClicked();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnCancelMode();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct STRUCT_ICONS {
    HICON hIcon;
    DWORD dwWidth;
    DWORD dwHeight;
  };
  struct STRUCT_BITMAPS {
    HBITMAP hBitmap;
    DWORD dwWidth;
    DWORD dwHeight;
    HBITMAP hMask;
    COLORREF crTransparent;
  };

  void FreeResources(BOOL bCheckForNULL = TRUE);
  void InitToolTip();
  void PaintBk(CDC* pDC);
  void ReleaseBkCache();
  void CancelHover();
  HBITMAP CreateBitmapMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTransColor);
  void PrepareImageRect(BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, DWORD dwWidth, DWORD dwHeight,
                        CRect* rpImage);
  void DrawBackground(CDC* pDC, CRect* rpItem, BOOL bIsPressed);
  void DrawTheIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, BOOL bIsDisabled);
  void DrawTheBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, CRect* rpTitle, BOOL bIsPressed, BOOL bIsDisabled);
  void DrawTheText(CDC* pDC, const CString& sTitle, CRect captionRect, BOOL bIsPressed, BOOL bIsDisabled);
  int ImageIndex(BOOL bIsPressed, bool hasIdle) const;

  int m_nAlign;
  BOOL m_bShowText;
  BOOL m_bDrawBorder;
  BOOL m_bIsFlat;
  BOOL m_bMouseOnButton;
  BOOL m_bDrawFlatFocus;
  BOOL m_bAutoRepeat;
  DWORD m_dwPeriodAutoRepeat;
  HCURSOR m_hCursor;
  CToolTipCtrl m_ToolTip;
  STRUCT_ICONS m_csIcons[2];
  STRUCT_BITMAPS m_csBitmaps[2];
  CDC m_dcBk;
  CBitmap m_bmpBk;
  CBitmap* m_pbmpOldBk;
  BOOL m_bDrawTransparent;
  BOOL m_bIsDefault;
  BOOL m_bIsCheckBox;
  int m_nCheck;
  COLORREF m_crColors[4];
  char m_szURL[260];
};
