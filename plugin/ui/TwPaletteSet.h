// CTwPaletteSet: the dockable block palette "Wirefold", one tab per folder of support\PaletteImage under the
// plug-in's folder. The core's glue makes it once, shows and hides it, and deletes it when Sabrin unloads.
#pragma once

#include <aduiPaletteSet.h>

#include "KorvelExport.h"

#define VALMO_PALETTE_TITLE "Wirefold"
// The image folders, under the plug-in's folder.
#define VALMO_PALETTE_IMAGE_DIR "\\support\\PaletteImage"
// The palette set's first place, its window and set styles.
const int VALMO_PALETTE_WIDTH = 270;
const int VALMO_PALETTE_HEIGHT = 500;
const DWORD VALMO_PALETTE_WINDOW_STYLE = 0x00400000;  // WS_DLGFRAME
const DWORD VALMO_PALETTE_SET_STYLE = 0x1E;
const DWORD VALMO_PALETTE_TAB_STYLE = 1;
// The host frame's left dock bar.
const UINT VALMO_LEFT_DOCKBAR_ID = 0xE81C;
const DWORD VALMO_DOCK_ANY_SIDE = 0xF000;
const int VALMO_PALETTE_OPACITY = 100;

class KORVEL_API CTwPaletteSet : public CAdUiPaletteSet {
  DECLARE_DYNCREATE(CTwPaletteSet)

 public:
  CTwPaletteSet();
  ~CTwPaletteSet() override;

  // Makes the set window with a tab per image folder, docks it at the frame's left and shows it: 1, or 0 when its
  // window cannot be made (the caller then deletes the set).
  int CreateBlockPalettes();
  // The same over another image root (a folder of image folders).
  int CreateBlockPalettes(const CString& imageRoot);
  // Makes, fills and adds one tab.
  void AddImagePalette(CString name, CString folder);

 protected:
  CSize GetMinimumSize() override;
  CSize GetMaximumSize() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
