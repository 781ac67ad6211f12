// The template of the two-point placement dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgLdjb.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// Lays out the dialog that CDlgLdjb drives, under the control IDs its message map and
// DoDataExchange use. WS_GROUP on the first radio button opens the group and WS_GROUP on the count
// box ends it, so checking one of the two radio buttons clears the other. Each spin control lies
// over the right end of its edit box: the count box ends at 52 + 47 = 99, as does its spin at 89 +
// 10. No button carries IDOK or IDCANCEL.
const PfResourceTable kLdjbResources = {
    {{IDD_LDJB,
      "两点均布",
      kDialog,
      0,
      0,
      0,
      112,
      155,
      kFontName,
      kFontSize,
      {
          {"BUTTON", "回路编号", IDC_LDJB_LOOP, kPush, 0, 7, 6, 42, 14},
          {"EDIT", "", IDC_LDJB_LOOPNUM, kEdit, 0, 55, 7, 50, 12},
          {"msctls_updown32", "", IDC_LDJB_LOOPNUM_SPIN, kSpinRight, 0, 95, 7, 10, 12},
          {"BUTTON", "数量", IDC_LDJB_BYNUM, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 13, 36, 36, 10},
          {"BUTTON", "间距", IDC_LDJB_BYDIS, BS_AUTORADIOBUTTON, 0, 13, 53, 36, 10},
          {"EDIT", "", IDC_LDJB_BLKNUM, kEdit | WS_GROUP, 0, 52, 35, 47, 12},
          {"msctls_updown32", "", IDC_LDJB_BLKNUM_SPIN, kSpinRight, 0, 89, 35, 10, 12},
          {"EDIT", "", IDC_LDJB_BLKDIS, kEdit | WS_GROUP, 0, 52, 52, 47, 12},
          // Below the controls it frames: a frame drawn over them would hide them.
          {"BUTTON", "布置方式", -1, BS_GROUPBOX | WS_GROUP, 0, 7, 24, 98, 46},
          {"STATIC", "图块旋转：", -1, SS_LEFT, 0, 7, 80, 44, 8},
          {"COMBOBOX", "", IDC_LDJB_BLKROT, kDropList | WS_GROUP, 0, 55, 78, 50, 60},
          {"STATIC", "距边距离：", -1, SS_LEFT, 0, 7, 97, 44, 8},
          {"COMBOBOX", "", IDC_LDJB_BLKSIDE, kDropList, 0, 55, 95, 50, 60},
          {"BUTTON", "接导线", IDC_LDJB_LINKLINE, kCheck, 0, 7, 116, 44, 10},
          {"BUTTON", "选 择...", IDC_LDJB_SELLINE, kPush, 0, 55, 114, 50, 14},
          {"STATIC", "线名称：", -1, SS_LEFT, 0, 7, 137, 34, 8},
          {"EDIT", "", IDC_LDJB_LINENAME, kEdit | ES_READONLY, 0, 42, 135, 63, 12},
      }}},
    {},
    {},
    {}};

}  // namespace

// The table is local to this source file, so the macro must be used here, where its name is
// visible.
PF_RESOURCES(kLdjbResources);
