// The dialog templates of the window tests, registered in the test program's resource table.
#include <commctrl.h>
#include <pfresource.h>

#include "WndTestSupport.h"

namespace {

// Describes three dialogs as constant data: a data form with edits, a check box and radio buttons,
// a bare one with a single edit, and one with combo boxes and lists. Each control row carries the
// identifier by which code can reach the control, and this shared style keeps the edit boxes
// alike.
const DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// The order of the controls matters, since Windows uses it for the tab order and for radio groups.
// WS_GROUP on the first button of each pair starts a new group, so choosing a size leaves the side
// alone, and WS_GROUP on the OK button closes the second pair.
const PfResourceTable kResources = {
    {
        {IDD_DATA,
         "数据",
         DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
         0,
         0,
         0,
         200,
         120,
         "MS Shell Dlg",
         8,
         {
             {"STATIC", "名称：", IDC_LABEL, SS_LEFT, 0, 7, 9, 40, 8},
             {"EDIT", "", IDC_NAME, kEdit, 0, 50, 7, 100, 12},
             {"EDIT", "", IDC_COUNT, kEdit, 0, 50, 23, 40, 12},
             {"BUTTON", "同意", IDC_AGREE, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 7, 40, 60, 10},
             {"BUTTON", "小", IDC_SIZE_SMALL, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 7, 55, 40, 10},
             {"BUTTON", "大", IDC_SIZE_LARGE, BS_AUTORADIOBUTTON, 0, 50, 55, 40, 10},
             {"BUTTON", "左", IDC_SIDE_LEFT, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 7, 70, 40, 10},
             {"BUTTON", "右", IDC_SIDE_RIGHT, BS_AUTORADIOBUTTON, 0, 50, 70, 40, 10},
             {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 20, 98, 50, 14},
             {"BUTTON", "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 75, 98, 50, 14},
             {"BUTTON", "应用", IDC_APPLY, BS_PUSHBUTTON | WS_TABSTOP, 0, 130, 98, 50, 14},
         }},
        {IDD_BARE,
         "简单",
         WS_POPUP | WS_VISIBLE | WS_CAPTION,
         0,
         0,
         0,
         100,
         40,
         "MS Shell Dlg",
         8,
         {
             {"EDIT", "", IDC_BARE_EDIT, kEdit, 0, 7, 7, 80, 12},
         }},
        {IDD_LISTS,
         "列表",
         WS_POPUP | WS_VISIBLE | WS_CAPTION,
         0,
         0,
         0,
         220,
         140,
         "MS Shell Dlg",
         8,
         {
             {"COMBOBOX", "", IDC_COMBO, CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, 0, 7, 7, 80, 60},
             {"COMBOBOX", "", IDC_DROPLIST, CBS_DROPDOWNLIST | WS_TABSTOP, 0, 100, 7, 80, 60},
             {"LISTBOX", "", IDC_LISTBOX, LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_TABSTOP, 0, 7, 25, 80, 40},
             {"SysListView32", "", IDC_REPORT, LVS_REPORT | WS_BORDER | WS_TABSTOP, 0, 100, 25, 110, 60},
         }},
    },
    {},
    {},
    {}};

}  // namespace

// Has to follow the table, because it refers to it by name.
PF_RESOURCES(kResources);
