// The template of the edit-wire dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgBjdx.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

const PfResourceTable kBjdxResources = {
    {{IDD_BJDX,
      "编辑导线",
      kDialog,
      0,
      0,
      0,
      143,
      214,
      kFontName,
      kFontSize,
      {
          // The check box stands over the caption of the group box, whose caption is blanks; the group box follows
          // it, below it, and does not paint over it.
          {"BUTTON", "更改线型", IDC_BJDX_CHKLINETYPE, kCheck, 0, 12, 5, 48, 10},
          {"BUTTON", "Zelvan线型库 ---- TV ----", IDC_BJDX_LINETYPEBTN, kPush, 0, 12, 18, 119, 14},
          {"EDIT", "", IDC_BJDX_LINETYPE, kEdit, 0, 12, 35, 119, 13},
          {"BUTTON", "         ", -1, BS_GROUPBOX, 0, 7, 5, 129, 49},
          {"BUTTON", "更改图层", IDC_BJDX_CHKLAYER, kCheck, 0, 7, 62, 48, 10},
          {"COMBOBOX", "", IDC_BJDX_LAYER, kDropList, 0, 60, 60, 76, 100},
          {"BUTTON", "更改颜色", IDC_BJDX_CHKCOLOR, kCheck, 0, 7, 80, 48, 10},
          {"BUTTON", "", IDC_BJDX_COLOR, BS_OWNERDRAW | WS_TABSTOP, 0, 60, 78, 30, 13},
          {"BUTTON", "更改线宽", IDC_BJDX_CHKWIDTH, kCheck, 0, 7, 98, 48, 10},
          {"EDIT", "", IDC_BJDX_WIDTH, kEdit, 0, 60, 96, 66, 13},
          {"msctls_updown32", "", IDC_BJDX_WIDTHSPIN, kSpinRight, 0, 126, 96, 10, 13},
          {"BUTTON", "更改回路", IDC_BJDX_CHKLOOP, kCheck, 0, 7, 116, 48, 10},
          {"BUTTON", ">>", IDC_BJDX_LOOPBTN, kPush, 0, 60, 114, 16, 13},
          {"EDIT", "", IDC_BJDX_LOOP, kEdit, 0, 79, 114, 47, 13},
          {"msctls_updown32", "", IDC_BJDX_LOOPSPIN, kSpinRight, 0, 126, 114, 10, 13},
          {"BUTTON", "更改规格", IDC_BJDX_CHKSIZE, kCheck, 0, 7, 134, 48, 10},
          {"COMBOBOX", "", IDC_BJDX_SIZE, kDropDown, 0, 60, 132, 76, 100},
          {"BUTTON", "更改标注", IDC_BJDX_CHKDIM, kCheck, 0, 7, 152, 48, 10},
          {"BUTTON", "导线标注>>", IDC_BJDX_DIMBTN, kPush, 0, 60, 150, 76, 14},
          {"EDIT", "", IDC_BJDX_DIM, kEdit | ES_READONLY, 0, 7, 169, 129, 13},
          {"BUTTON", "", IDC_BJDX_PICK, kPush, 0, 7, 191, 18, 16},
          {"BUTTON", "确定", IDC_BJDX_OK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 32, 192, 50, 14},
          {"BUTTON", "取消", IDC_BJDX_CANCEL, kPush, 0, 86, 192, 50, 14},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kBjdxResources);
