// CTitleTip: a borderless topmost pop-up showing the whole text of an item that is clipped where it stands. It
// holds the mouse while shown, hides when the mouse leaves the item or a key or button is pressed, and hands those
// clicks and keys on to the window underneath. Used by the grid and by list boxes of the control library.
#pragma once

#include <afxwin.h>

#include "GridTypes.h"
#include "KorvelExport.h"

// The window class of the tips, registered by the first tip of the module.
#define TW_GRIDTITLETIP_CLASSNAME "TwGridTitleTip"

class KORVEL_API CTitleTip : public CWnd {
 public:
  // Registers the window class when the module has none; CResourceException when it cannot.
  CTitleTip();
  ~CTitleTip() override;

  // Makes the hidden pop-up (once); its result is kept as the created flag.
  virtual BOOL Create(CWnd* pParentWnd);
  BOOL DestroyWindow() override;
  void SetParentWnd(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }

  // Shows the text over rectTitle (parent client coordinates), xOffset pixels in, when it does not fit there. The
  // tip stays while the mouse is in lpHoverRect (else rectTitle). CLR_DEFAULT keeps the class's colours.
  void Show(CRect rectTitle, LPCSTR lpszTitleText, int xOffset = 0, LPRECT lpHoverRect = NULL,
            const LOGFONT* lpLogFont = NULL, COLORREF crTextClr = CLR_DEFAULT, COLORREF crBackClr = CLR_DEFAULT);
  void Hide();
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The window under a screen point, the parent standing in for the tip itself, and its hit-test code there.
  CWnd* WindowUnder(POINT screen, LRESULT* hitTest) const;
  BOOL PassButtonOn(MSG* pMsg);

  CWnd* m_pParentWnd;
  CRect m_rectHover;
  DWORD m_dwLastLButtonDown;
  DWORD m_dwDblClickMsecs;
  BOOL m_bCreated;
};
