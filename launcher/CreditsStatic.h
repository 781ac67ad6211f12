// CCreditsStatic: a static control that tiles a background bitmap under a drawing layer of its own, on which it
// can scroll lines of credits. The splash screen uses it for its picture only.
#pragma once

#include <afxwin.h>

// The control's own timer; other timer ids go to the default handler.
#define CREDITS_SCROLL_TIMER_ID 150

class CCreditsStatic : public CStatic {
 public:
  CCreditsStatic();
  ~CCreditsStatic() override;

  // With a background bitmap, fills the drawing layer with the colour that lets the bitmap show through.
  void setTransparent(BOOL transparent = TRUE);
  // Takes over the bitmap handle (deleting an earlier one and its palette). 0 when given none, else 1.
  BOOL setBackgroundBitmap(HBITMAP bitmap);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF fillColour() const;
  void createDrawingLayer(CDC& dc, const CRect& client);
  void composeWithBackground(CDC& dc, const CRect& client);
  void tileBackground(CDC& target, const CRect& client);
  void scrollOneStep();
  void deleteBackground();
  void deleteDrawingLayer();

  COLORREF m_crBackground;
  // Lines ending with a mark: title, group, subgroup (bold "Arial"); other lines thin; "^" names a bitmap.
  COLORREF m_crTitle;
  int m_nTitleHeight;
  COLORREF m_crGroup;
  int m_nGroupHeight;
  COLORREF m_crSubgroup;
  int m_nSubgroupHeight;
  COLORREF m_crNormal;
  int m_nNormalHeight;
  char m_cTitleMark;
  char m_cGroupMark;
  char m_cSubgroupMark;
  char m_cBitmapMark;
  UINT m_nScrollPeriods[3];  // slow, medium and fast scrolling, in milliseconds
  int m_nScrollStep;         // pixels per timer tick; negative moves the lines up
  int m_nGradientMode;
  BOOL m_bTransparent;
  HBITMAP m_hBackground;
  int m_nBackgroundWidth;
  int m_nBackgroundHeight;
  CPalette m_backgroundPalette;
  CBitmap m_drawingLayer;
  // The lines' kinds and fonts above are those of a credits roll; nothing in the launcher supplies lines, so the
  // list stays empty and only the picture is drawn.
  CStringArray m_creditLines;
};
