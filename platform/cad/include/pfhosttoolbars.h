// The host's side of its toolbars (those of the menu group "ACAD" that automation added): what they hold and where
// they show, for the host's script steps that list them and press their buttons.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

struct PfToolbarItemInfo {
  bool separator = false;
  std::string name, helpString, macro;
  std::string smallBitmap, largeBitmap;  // the files SetBitmaps loaded, empty before
  RECT rect{};                           // in the toolbar window's client area
};

struct PfToolbarInfo {
  std::string name;
  HWND window = nullptr;
  int side = 4;                     // AcToolbarDockStatus: 0 top, 1 bottom, 2 left, 3 right, 4 floating
  int top = 0, left = 0, rows = 1;  // while floating
  std::vector<PfToolbarItemInfo> items;
};

// The toolbars in the order they were added.
PF_API std::vector<PfToolbarInfo> PfHostToolbars();
// Deletes every toolbar (the host ends: their windows go before the frame's).
PF_API void PfDeleteHostToolbars();
