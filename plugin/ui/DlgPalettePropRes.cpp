// The template of the palette strip: a child window without caption, one line high.
#include <pfresource.h>

#include "DlgPaletteProp.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

const PfResourceTable kPalettePropResources = {
    {{IDD_PALETTE_PROP,
      "",
      DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE,
      0,
      0,
      0,
      152,
      15,
      kFontName,
      kFontSize,
      {
          {"STATIC", "图块尺寸：", -1, SS_LEFT, 0, 2, 4, 40, 8},
          {"EDIT", "", IDC_PALETTE_DEVSCALE, kEdit, 0, 42, 2, 44, 12},
          {"BUTTON", "打断块下线", IDC_PALETTE_BREAKLINE, kCheck, 0, 92, 3, 58, 10},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kPalettePropResources);
