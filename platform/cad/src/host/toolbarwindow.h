// The window of a toolbar: a control bar of the host's frame, docked at an edge or floating over it, painting its
// buttons' small images and its separators; a button clicked types its macro on the command line.
#pragma once

#include <vector>

#include "afxwin.h"

namespace pfauto {
class Toolbar;
}

class ToolbarWindow : public CControlBar {
 public:
  explicit ToolbarWindow(pfauto::Toolbar& toolbar);
  ~ToolbarWindow() override;
  // A window floating over the frame (owned by it).
  BOOL create(CFrameWnd* frame, LPCSTR name);
  // Docks at the frame's dock bar of that id, or floats at the screen point with the items in that many rows.
  void dock(UINT dockBarId);
  void floatAt(POINT topLeft, int rows);
  // The items' rectangles in client coordinates, in the items' order, as the window lays them out now.
  std::vector<RECT> itemRects() const;
  // Lays the window out again for changed items and paints it.
  void refresh();

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool vertical() const;
  SIZE extent() const;
  void paint(HDC dc);
  int itemAt(POINT at) const;
  pfauto::Toolbar& mToolbar;
  int mRows = 1;
  int mPressed = -1;
};
