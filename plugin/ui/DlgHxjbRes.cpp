// The template of the arc placement dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgHxjb.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// The order of the rows carries meaning. WS_GROUP on the count radio opens a group that the
// WS_GROUP of the first entry box closes, so the two automatic radios clear each other and nothing
// else; a row with WS_GROUP put between them would break that. Each spin lies over the right end
// of its box: the count box ends at 52 + 50 = 102, as does its spin at 92 + 10. The rows with id
// -1 are fixed texts and the frame, which the code has no need to find.
const PfResourceTable kHxjbResources = {
    {{IDD_HXJB,
      "弧线均布",
      kDialog,
      0,
      0,
      0,
      115,
      166,
      kFontName,
      kFontSize,
      {
          {"BUTTON", "回路编号", IDC_HXJB_LOOP, kPush, 0, 7, 6, 42, 14},
          {"EDIT", "", IDC_HXJB_LOOPNUM, kEdit, 0, 55, 7, 53, 12},
          {"msctls_updown32", "", IDC_HXJB_LOOPNUM_SPIN, kSpinRight, 0, 98, 7, 10, 12},
          {"BUTTON", "数量", IDC_HXJB_BYNUM, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 13, 36, 36, 10},
          {"BUTTON", "间距", IDC_HXJB_BYDIS, BS_AUTORADIOBUTTON, 0, 13, 53, 36, 10},
          {"EDIT", "", IDC_HXJB_BLKNUM, kEdit | WS_GROUP, 0, 52, 35, 50, 12},
          {"msctls_updown32", "", IDC_HXJB_BLKNUM_SPIN, kSpinRight, 0, 92, 35, 10, 12},
          {"EDIT", "", IDC_HXJB_BLKDIS, kEdit | WS_GROUP, 0, 52, 52, 50, 12},
          // Below the controls it frames: a frame drawn over them would hide them.
          {"BUTTON", "布置方式", -1, BS_GROUPBOX | WS_GROUP, 0, 7, 24, 101, 46},
          {"STATIC", "图块旋转：", -1, SS_LEFT, 0, 7, 80, 44, 8},
          {"COMBOBOX", "", IDC_HXJB_BLKROT, kDropList | WS_GROUP, 0, 55, 78, 53, 60},
          {"STATIC", "距边距离：", -1, SS_LEFT, 0, 7, 97, 44, 8},
          {"COMBOBOX", "", IDC_HXJB_BLKSIDE, kDropList, 0, 55, 95, 53, 60},
          {"BUTTON", "连导线", IDC_HXJB_LINKLINE, kCheck, 0, 7, 116, 44, 10},
          {"BUTTON", "选 择...", IDC_HXJB_SELLINE, kPush, 0, 55, 114, 53, 14},
          {"STATIC", "导线名称：", -1, SS_LEFT, 0, 7, 140, 42, 8},
          {"EDIT", "", IDC_HXJB_LINENAME, kEdit | ES_READONLY, 0, 50, 138, 58, 12},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kHxjbResources);
