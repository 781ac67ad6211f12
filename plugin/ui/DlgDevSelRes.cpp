// The template of the value picker, as the resource script holds it.
#include <pfresource.h>

#include "DlgDevSel.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// OnInitDialog sets the caption to the kind of value. LBS_SORT orders the entries, which arrive in
// map order, and LBS_NOTIFY is required: without it the list sends no LBN_SELCHANGE and
// OnSelchangeItems would not update the description at the bottom.
const PfResourceTable kDevSelResources = {
    {{IDD_DEVSEL,
      "",
      kDialog,
      0,
      0,
      0,
      172,
      119,
      kFontName,
      kFontSize,
      {
          {"LISTBOX", "", IDC_DEVSEL_LIST, LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0, 7, 7, 100,
           84},
          {"STATIC", "", IDC_DEVSEL_DESC, SS_LEFT, 0, 7, 96, 158, 16},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 115, 7, 50, 14},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 115, 25, 50, 14},
          {"BUTTON", "增加＋", IDC_DEVSEL_ADD, kPush, 0, 115, 47, 50, 14},
          {"BUTTON", "删除－", IDC_DEVSEL_DELETE, kPush, 0, 115, 65, 50, 14},
          {"BUTTON", "排序↓", IDC_DEVSEL_SORT, kCheck, 0, 115, 83, 50, 10},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kDevSelResources);
