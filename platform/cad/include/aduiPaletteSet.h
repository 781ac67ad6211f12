// The host's palette set: a dockable bar with a title strip and one tab per palette, the active palette filling
// the area below the tabs. A click on a tab activates its palette.
#pragma once

#include <vector>

#include "aduiDock.h"
#include "aduiPalette.h"

// Palette-set styles (Create).
#define PSS_AUTO_ROLLUP 0x00000002      // rolls up to its title when the mouse leaves it (floating)
#define PSS_PROPERTIES_MENU 0x00000004  // its title strip offers the properties menu
#define PSS_CLOSE_BUTTON 0x00000008     // its title strip has a close button
#define PSS_EDIT_NAME 0x00000010        // the user may rename it

class PF_API CAdUiPaletteSet : public CAdUiDockControlBar {
  DECLARE_DYNAMIC(CAdUiPaletteSet)

 public:
  explicit CAdUiPaletteSet(int nToolID = 0);
  ~CAdUiPaletteSet() override;
  // Makes the set's window, titled, floating at the rectangle over the parent frame, with its style (PSS_*).
  virtual BOOL Create(LPCSTR strTitle, DWORD dwStyle, const RECT& rect, CWnd* pwndParent,
                      DWORD dwPaletteSetStyle = PSS_PROPERTIES_MENU | PSS_CLOSE_BUTTON | PSS_EDIT_NAME);
  DWORD GetPaletteSetStyle() const { return m_dwPaletteSetStyle; }

  // Adds a palette made as a child of this set (CAdUiPalette::Create) as the last tab; the first becomes active.
  // Its index, or -1 for a palette of another set or one added already.
  int AddPalette(CAdUiPalette* pPalette);
  // Takes the palette out (it is neither destroyed nor deleted); the next tab becomes active.
  BOOL RemovePalette(CAdUiPalette* pPalette);
  int GetPaletteCount() const { return int(m_palettes.size()); }
  CAdUiPalette* GetPalette(int nIndex) const;
  CAdUiPalette* GetActivePalette() const;
  // Activates the palette (asks its OnSetActive); FALSE when it is not in this set or refuses.
  BOOL SetActivePalette(CAdUiPalette* pPalette);
  BOOL SetActivePalette(int nIndex);
  // Opacity of the floating set in percent (100: opaque).
  int GetOpacity() const { return m_nOpacity; }
  BOOL SetOpacity(int nOpacity);
  // Where the palettes go: the client area below the title strip and the tabs (client coordinates).
  CRect GetPaletteRect() const;
  // Where the tab of the palette is (client coordinates), empty for none.
  CRect GetTabRect(int nIndex) const;

  // Context-menu items the set adds to its title strip's menu (the host adds none of its own).
  virtual void AddContextMenuItems(CMenu* pMenu, int nHitFlag);
  // The limits on the set's size: the largest minimum and the smallest maximum of its palettes (0: none).
  virtual CSize GetMinimumSize();
  virtual CSize GetMaximumSize();
  // Height the set keeps free between its tabs and its palettes (the host's own sets keep none).
  virtual int GetTopReservedHeight();
  // Its size in a dock bar: its window's, kept within the minimum and maximum sizes.
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void layoutPalettes();
  void paint(HDC dc);
  int tabAt(POINT client) const;
  std::vector<CAdUiPalette*> m_palettes;
  int m_nActive = -1;
  int m_nOpacity = 100;
  DWORD m_dwPaletteSetStyle = 0;
};
