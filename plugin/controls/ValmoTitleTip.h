// CValmoTitleTip: a small pop-up that shows, over a rectangle of its owner, a text that does not fit there. It never
// takes the focus, hides when the mouse leaves the rectangle or a key or button is pressed, and passes that input
// on to the window underneath.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

// The window class of the title tips; registered by the first tip of the module.
#define VALMO_TITLETIP_CLASSNAME "CValmoTitleTip"

class KORVEL_API CValmoTitleTip : public CWnd {
 public:
  CValmoTitleTip();  // registers the class when needed; CResourceException when it cannot
  ~CValmoTitleTip() override;

  // Makes the (hidden) tip window; the owner's font, client coordinates and input are the tip's.
  virtual BOOL Create(CWnd* pParentWnd);
  // Shows the text over the rectangle (owner client coordinates), starting xOffset pixels from its left edge,
  // when it does not fit there; nothing while the tip is shown already, while no window has the focus, or when
  // the owner has no font to measure it with.
  void Show(CRect rectTitle, LPCSTR lpszTitleText, int xOffset = 0);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwnerWnd;
  CRect m_rectHover;

 private:
  void Hide();
  // The window under a screen point, the owner standing in for the tip itself, and its hit-test code there.
  CWnd* WindowUnder(POINT screen, LRESULT* hitTest) const;
};
