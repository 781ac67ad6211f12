// The template of the wire type dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgLeaderSet.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// CBS_DROPDOWN gives the box an edit part, so a wire type name that is not in the list can be
// typed. CBS_SORT orders the entries by text: an entry's index is not its order of adding, and a
// later addition can shift it.
const DWORD kCombo = CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// Right-aligned labels in the left column end at 7 + 44 = 51, three units before the boxes at 54.
const DWORD kLabel = SS_RIGHT;

// Row order is the tab order, so a new control belongs at its place in that sequence. The spin
// control covers the right end of the width box: both end at 102 (54 + 48 and 92 + 10).
const PfResourceTable kLeaderSetResources = {
    {{IDD_LEADERSET,
      "平面图导线设置",
      kDialog,
      0,
      0,
      0,
      222,
      134,
      kFontName,
      kFontSize,
      {
          {"STATIC", "导线名称：", -1, kLabel, 0, 7, 12, 44, 8},
          {"COMBOBOX", "", IDC_LEADERSET_NAME, kCombo, 0, 54, 10, 98, 90},
          {"STATIC", "导线线型：", -1, kLabel, 0, 7, 31, 44, 8},
          {"COMBOBOX", "", IDC_LEADERSET_LINETYPE, kCombo, 0, 54, 29, 98, 90},
          {"BUTTON", "Zelvan线型库", IDC_LEADERSET_LTLIB, kPush, 0, 156, 28, 59, 14},
          {"STATIC", "导线标注：", -1, kLabel, 0, 7, 50, 44, 8},
          {"EDIT", "", IDC_LEADERSET_DIM, kEdit, 0, 54, 48, 98, 14},
          {"BUTTON", "标注设置", IDC_LEADERSET_DIMSET, kPush, 0, 156, 47, 59, 14},
          {"STATIC", "导线图层：", -1, kLabel, 0, 7, 69, 44, 8},
          {"COMBOBOX", "", IDC_LEADERSET_LAYER, kCombo, 0, 54, 67, 98, 90},
          {"STATIC", "导线线宽：", -1, kLabel, 0, 7, 88, 44, 8},
          {"EDIT", "", IDC_LEADERSET_WIDTH, kEdit, 0, 54, 86, 48, 14},
          {"msctls_updown32", "", IDC_LEADERSET_WIDTHSPIN, kSpinRight, 0, 92, 86, 10, 14},
          {"STATIC", "导线颜色：", -1, kLabel, 0, 106, 88, 44, 8},
          {"BUTTON", "", IDC_LEADERSET_COLOR, BS_OWNERDRAW | WS_TABSTOP, 0, 154, 86, 30, 14},
          {"BUTTON", "应用", IDC_LEADERSET_APPLY, kPush, 0, 54, 112, 50, 14},
          {"BUTTON", "删除", IDC_LEADERSET_DELETE, kPush, 0, 110, 112, 50, 14},
          {"BUTTON", "退出", IDCANCEL, kPush, 0, 166, 112, 50, 14},
      }}},
    {},
    {},
    {}};

}  // namespace

// The table has internal linkage, so this line must stay in the same source file.
PF_RESOURCES(kLeaderSetResources);
