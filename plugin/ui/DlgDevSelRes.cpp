// The template of the value picker, as the resource script holds it.
#include <pfresource.h>

#include "DlgDevSel.h"

namespace {

const PfResourceTable kDevSelResources = {
    {{IDD_DEVSEL,
      "",
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,
      0,
      0,
      172,
      119,
      "MS Shell Dlg",
      8,
      {
          {"LISTBOX", "", IDC_DEVSEL_LIST, LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0, 7, 7, 100,
           84},
          {"STATIC", "", IDC_DEVSEL_DESC, SS_LEFT, 0, 7, 96, 158, 16},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 115, 7, 50, 14},
          {"BUTTON", "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 115, 25, 50, 14},
          {"BUTTON", "增加＋", IDC_DEVSEL_ADD, BS_PUSHBUTTON | WS_TABSTOP, 0, 115, 47, 50, 14},
          {"BUTTON", "删除－", IDC_DEVSEL_DELETE, BS_PUSHBUTTON | WS_TABSTOP, 0, 115, 65, 50, 14},
          {"BUTTON", "排序↓", IDC_DEVSEL_SORT, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 115, 83, 50, 10},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kDevSelResources);
