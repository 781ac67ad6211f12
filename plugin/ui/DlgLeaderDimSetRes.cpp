// The template of the wire annotation dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgLeaderDimSet.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// Lays out the wire annotation dialog: the parts on the left, the history on the right, the
// composed text below. LBS_NOTIFY is what makes the list report a new selection; without it
// OnSelchangeHistory would not run. LBS_SORT orders the entries by text, so an index in the list
// says nothing about the order of g_DevDimMap, and the dialog finds the row of an entry by its
// text.
const DWORD kList = LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

// The three grade buttons form one group, from WS_GROUP on the first up to WS_GROUP on the button
// that follows them. The loop spin lies over the right end of its box: 102 + 10 and 60 + 52 both
// give 112. The default button is IDOK, so Enter normally leads to OnOK, which takes the text of
// the read-only box.
const PfResourceTable kLeaderDimSetResources = {
    {{IDD_LEADERDIMSET,
      "导线标注",
      kDialog,
      0,
      0,
      0,
      236,
      218,
      kFontName,
      kFontSize,
      {
          {"BUTTON", "导线型号", IDC_LEADERDIM_MODELBTN, kPush, 0, 11, 18, 46, 14},
          {"EDIT", "", IDC_LEADERDIM_MODEL, kEdit, 0, 60, 18, 36, 14},
          {"BUTTON", "", IDC_LEADERDIM_ICON1, kPush | BS_ICON, 0, 98, 18, 14, 14},
          {"BUTTON", "普通", IDC_LEADERDIM_NORMAL, kRadio | WS_GROUP | WS_TABSTOP, 0, 11, 37, 32, 10},
          {"BUTTON", "阻燃", IDC_LEADERDIM_ZR, kRadio, 0, 45, 37, 32, 10},
          {"BUTTON", "耐火", IDC_LEADERDIM_NH, kRadio, 0, 79, 37, 32, 10},
          {"BUTTON", "配线方式", IDC_LEADERDIM_METHODBTN, kPush | WS_GROUP, 0, 11, 52, 46, 14},
          {"EDIT", "", IDC_LEADERDIM_METHOD, kEdit, 0, 60, 52, 52, 14},
          {"BUTTON", "敷设部位", IDC_LEADERDIM_SITEBTN, kPush, 0, 11, 70, 46, 14},
          {"EDIT", "", IDC_LEADERDIM_SITE, kEdit, 0, 60, 70, 52, 14},
          {"BUTTON", "穿管直径", IDC_LEADERDIM_TUBEBTN, kPush, 0, 11, 88, 46, 14},
          {"EDIT", "", IDC_LEADERDIM_TUBE, kEdit, 0, 60, 88, 52, 14},
          {"BUTTON", "根数×截面积", IDC_LEADERDIM_SIZEBTN, kPush, 0, 11, 106, 46, 14},
          {"EDIT", "", IDC_LEADERDIM_SIZE, kEdit, 0, 60, 106, 52, 14},
          {"BUTTON", "编号", IDC_LEADERDIM_LOOPBTN, kPush, 0, 11, 124, 46, 14},
          {"EDIT", "", IDC_LEADERDIM_LOOP, kEdit, 0, 60, 124, 52, 14},
          {"msctls_updown32", "", IDC_LEADERDIM_LOOPSPIN, kSpinRight, 0, 102, 124, 10, 14},
          {"STATIC", "－", -1, SS_CENTER, 0, 11, 144, 101, 8},
          // Group boxes follow what they frame: below it, they do not paint over it.
          {"BUTTON", "导线类型", -1, BS_GROUPBOX, 0, 7, 7, 110, 152},
          {"BUTTON", "增加＋", IDC_LEADERDIM_ADD, kPush, 0, 125, 18, 48, 14},
          {"BUTTON", "删除－", IDC_LEADERDIM_DELETE, kPush, 0, 176, 18, 48, 14},
          {"LISTBOX", "", IDC_LEADERDIM_HISTORY, kList, 0, 125, 36, 99, 100},
          {"STATIC", "Static", IDC_LEADERDIM_STATIC, SS_LEFT, 0, 125, 142, 58, 8},
          {"BUTTON", "", IDC_LEADERDIM_ICON2, kPush | BS_ICON, 0, 208, 139, 16, 14},
          {"BUTTON", "历史记录", -1, BS_GROUPBOX, 0, 121, 7, 108, 152},
          {"EDIT", "", IDC_LEADERDIM_TEXT, kEdit | ES_READONLY, 0, 7, 164, 222, 14},
          {"BUTTON", "简标(只标型号和规格）", IDC_LEADERDIM_SHORT, kCheck, 0, 7, 182, 120, 10},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 122, 198, 50, 14},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 179, 198, 50, 14},
      }}},
    {},
    {},
    {}};

}  // namespace

// Control IDs need to be unique only within one dialog: 6023 is a grade button here and the loop
// button in the two-point placement dialog.
PF_RESOURCES(kLeaderDimSetResources);
