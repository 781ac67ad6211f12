// The template of the fan placement dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgResStyles.h"
#include "DlgSxbz.h"

namespace {

using namespace DlgResStyles;

// Describes the whole window as constant data: one dialog of 105 by 151 units whose controls run
// from top to bottom. Each spin lies over the right end of its edit: the edit ends at 53 + 45 = 98
// and the spin at 88 + 10 = 98. Keep each spin directly after its edit, since a spin with the
// auto-buddy style attaches to the control before it. The height of 60 on the two combo boxes
// includes the opened list.
const PfResourceTable kSxbzResources = {
    {{IDD_SXBZ,
      "扇形布置",
      kDialog,
      0,
      0,
      0,
      105,
      151,
      kFontName,
      kFontSize,
      {
          {"BUTTON", "回路编号", IDC_SXBZ_LOOP, kPush, 0, 7, 6, 42, 14},
          {"EDIT", "", IDC_SXBZ_LOOPNUM, kEdit, 0, 53, 7, 45, 12},
          {"msctls_updown32", "", IDC_SXBZ_LOOPNUM_SPIN, kSpinRight, 0, 88, 7, 10, 12},
          {"STATIC", "图块旋转：", -1, SS_LEFT, 0, 7, 28, 40, 8},
          {"COMBOBOX", "", IDC_SXBZ_BLKROT, kDropList, 0, 49, 26, 50, 60},
          {"STATIC", "行   数：", -1, SS_LEFT, 0, 7, 46, 44, 8},
          {"EDIT", "", IDC_SXBZ_ROWNUM, kEdit, 0, 53, 44, 45, 12},
          {"msctls_updown32", "", IDC_SXBZ_ROWNUM_SPIN, kSpinRight, 0, 88, 44, 10, 12},
          {"STATIC", "每行数量：", -1, SS_LEFT, 0, 7, 63, 44, 8},
          {"EDIT", "", IDC_SXBZ_PERROW, kEdit, 0, 53, 61, 45, 12},
          {"msctls_updown32", "", IDC_SXBZ_PERROW_SPIN, kSpinRight, 0, 88, 61, 10, 12},
          {"BUTTON", "每行递减", IDC_SXBZ_ISMINSPERROW, kCheck, 0, 7, 79, 44, 10},
          {"EDIT", "", IDC_SXBZ_MINSPERROW, kEdit, 0, 53, 78, 45, 12},
          {"msctls_updown32", "", IDC_SXBZ_MINSPERROW_SPIN, kSpinRight, 0, 88, 78, 10, 12},
          {"STATIC", "距边距离：", -1, SS_LEFT, 0, 7, 97, 40, 8},
          {"COMBOBOX", "", IDC_SXBZ_BLKSIDE, kDropList, 0, 49, 95, 50, 60},
          {"BUTTON", "不连导线", IDC_SXBZ_NOLINKLINE, kCheck, 0, 7, 114, 44, 10},
          {"BUTTON", "选择线", IDC_SXBZ_SELLINE, kPush, 0, 53, 112, 45, 14},
          {"STATIC", "线名称", -1, SS_LEFT, 0, 7, 133, 30, 8},
          {"EDIT", "", IDC_SXBZ_LINENAME, kEdit | WS_DISABLED, 0, 38, 131, 60, 12},
      }}},
    {},
    {},
    {}};

}  // namespace

// The table is local to this source, so this line is what passes it on.
PF_RESOURCES(kSxbzResources);
