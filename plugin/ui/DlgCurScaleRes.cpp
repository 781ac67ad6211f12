// The template of the scale dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgCurScale.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// One row of this table is one dialog: its ID, caption and size come first, then the controls in
// creation order, each ending in left, top, width and height. The combo box height of 120 includes
// the dropped list: it opens from 14 down to 134, over the rows at 35 and 56. The rule at 7 with
// width 239 ends at 246, which leaves the same margin of 7 inside the width of 253.
const PfResourceTable kCurScaleResources = {
    {{IDD_CURSCALE,
      "设置当前比例",
      kDialog,
      0,
      0,
      0,
      253,
      158,
      kFontName,
      kFontSize,
      {
          {"STATIC", "图纸比例:", -1, SS_RIGHT, 0, 10, 16, 54, 8},
          {"COMBOBOX", "", IDC_CURSCALE_TUZI, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0, 68, 14, 66, 120},
          {"STATIC", "图块比例:", -1, SS_RIGHT, 0, 10, 37, 54, 8},
          {"EDIT", "", IDC_CURSCALE_BLK, kEdit, 0, 68, 35, 66, 13},
          {"STATIC", "图纸标注长度：", -1, SS_RIGHT, 0, 10, 58, 54, 8},
          {"EDIT", "", IDC_CURSCALE_LENGTH, kEdit, 0, 68, 56, 66, 13},
          {"BUTTON", "自动计算", IDC_CURSCALE_AUTO, kPush, 0, 68, 76, 66, 16},
          {"BUTTON", "自动预览", IDC_CURSCALE_AUTOPREVIEW, kCheck, 0, 16, 104, 60, 10},
          {"BUTTON", "预览", IDC_CURSCALE_PREVIEW, kPush, 0, 146, 14, 98, 98},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 136, 132, 50, 16},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 194, 132, 50, 16},
          {"STATIC", "", -1, SS_ETCHEDHORZ, 0, 7, 124, 239, 1},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kCurScaleResources);
