// The template of the edit-wire dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgBjdx.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// "确定" and "取消" use 3 and 4 instead of IDOK and IDCANCEL, so they work only through the entries in
// CDlgBjdx's message map. The size box lets a text be typed that is not in its list, and
// storeWireProps reads the box's text for that reason. The annotation box is read-only because
// OnDimDialog fills it. Each spin control stands directly right of its edit and after it in the
// table: the width edit runs from 60 for 66 units and its spin starts at 126, as does the one for
// the loop, 79 plus 47.
const PfResourceTable kBjdxResources = {
    {{IDD_BJDX,
      "编辑导线",
      kDialog,
      0,
      0,
      0,
      143,
      222,
      kFontName,
      kFontSize,
      {
          // The check box heads the group box from just above it: a border drawn through its caption would cross
          // the text.
          {"BUTTON", "更改线型", IDC_BJDX_CHKLINETYPE, kCheck, 0, 12, 5, 48, 10},
          {"BUTTON", "Zelvan线型库 ---- TV ----", IDC_BJDX_LINETYPEBTN, kPush, 0, 12, 24, 119, 14},
          {"EDIT", "", IDC_BJDX_LINETYPE, kEdit, 0, 12, 41, 119, 13},
          {"BUTTON", "", -1, BS_GROUPBOX, 0, 7, 17, 129, 45},
          {"BUTTON", "更改图层", IDC_BJDX_CHKLAYER, kCheck, 0, 7, 70, 48, 10},
          {"COMBOBOX", "", IDC_BJDX_LAYER, kDropList, 0, 60, 68, 76, 100},
          {"BUTTON", "更改颜色", IDC_BJDX_CHKCOLOR, kCheck, 0, 7, 88, 48, 10},
          {"BUTTON", "", IDC_BJDX_COLOR, BS_OWNERDRAW | WS_TABSTOP, 0, 60, 86, 30, 13},
          {"BUTTON", "更改线宽", IDC_BJDX_CHKWIDTH, kCheck, 0, 7, 106, 48, 10},
          {"EDIT", "", IDC_BJDX_WIDTH, kEdit, 0, 60, 104, 66, 13},
          {"msctls_updown32", "", IDC_BJDX_WIDTHSPIN, kSpinRight, 0, 126, 104, 10, 13},
          {"BUTTON", "更改回路", IDC_BJDX_CHKLOOP, kCheck, 0, 7, 124, 48, 10},
          {"BUTTON", ">>", IDC_BJDX_LOOPBTN, kPush, 0, 60, 122, 16, 13},
          {"EDIT", "", IDC_BJDX_LOOP, kEdit, 0, 79, 122, 47, 13},
          {"msctls_updown32", "", IDC_BJDX_LOOPSPIN, kSpinRight, 0, 126, 122, 10, 13},
          {"BUTTON", "更改规格", IDC_BJDX_CHKSIZE, kCheck, 0, 7, 142, 48, 10},
          {"COMBOBOX", "", IDC_BJDX_SIZE, kDropDown, 0, 60, 140, 76, 100},
          {"BUTTON", "更改标注", IDC_BJDX_CHKDIM, kCheck, 0, 7, 160, 48, 10},
          {"BUTTON", "导线标注>>", IDC_BJDX_DIMBTN, kPush, 0, 60, 158, 76, 14},
          {"EDIT", "", IDC_BJDX_DIM, kEdit | ES_READONLY, 0, 7, 177, 129, 13},
          {"BUTTON", "", IDC_BJDX_PICK, kPush, 0, 7, 199, 18, 16},
          {"BUTTON", "确定", IDC_BJDX_OK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 32, 200, 50, 14},
          {"BUTTON", "取消", IDC_BJDX_CANCEL, kPush, 0, 86, 200, 50, 14},
      }}},
    {},
    {},
    {}};

}  // namespace

// CDlgBjdx hands only IDD_BJDX to its base class; this line makes the template under that number
// known outside the unnamed namespace.
PF_RESOURCES(kBjdxResources);
