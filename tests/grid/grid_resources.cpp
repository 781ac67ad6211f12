// The dialog templates of the control-library tests, registered in the test program's resource table.
#include <pfresource.h>

#include "GridTestSupport.h"

namespace {

// ES_AUTOHSCROLL lets an edit take text longer than its visible width; without it typing stops at
// the border.
const DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Positions and sizes are in dialog units, scaled by the 8-point font. A combo box's height
// includes its dropped list, so the 60 does not make the closed box taller. IDC_NUMBER_COMBO is
// CBS_DROPDOWN because its tests type into it; IDC_WIDE_COMBO is only 40 wide, so that a long item
// exceeds the box. IDD_GRID_SIZING lacks WS_VISIBLE and stays hidden until it is shown. IDC_OTHER
// can appear in two templates, as control ids need to differ only within one dialog.
const PfResourceTable kResources = {
    {
        {IDD_GRID_CONTROLS,
         "控件",
         WS_POPUP | WS_VISIBLE | WS_CAPTION,
         0,
         0,
         0,
         240,
         110,
         "MS Shell Dlg",
         8,
         {
             {"BUTTON", "推", IDC_PUSH, BS_PUSHBUTTON | WS_TABSTOP, 0, 7, 7, 50, 20},
             {"BUTTON", "默认", IDC_DEFPUSH, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 60, 7, 50, 20},
             {"BUTTON", "检查", IDC_CHECK, BS_CHECKBOX | WS_TABSTOP, 0, 113, 7, 50, 20},
             {"BUTTON", "自动", IDC_AUTOCHECK, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 166, 7, 50, 20},
             {"BUTTON", "单选", IDC_RADIO, BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 7, 30, 50, 20},
             {"BUTTON", "", IDC_IMAGE, BS_PUSHBUTTON | WS_TABSTOP, 0, 60, 30, 50, 30},
             {"EDIT", "", IDC_NUMBER, kEdit, 0, 7, 65, 60, 12},
             {"COMBOBOX", "", IDC_NUMBER_COMBO, CBS_DROPDOWN | WS_TABSTOP, 0, 70, 65, 60, 60},
             {"COMBOBOX", "", IDC_WIDE_COMBO, CBS_DROPDOWNLIST | WS_TABSTOP, 0, 133, 65, 40, 60},
             {"EDIT", "", IDC_OTHER, kEdit, 0, 7, 85, 60, 12},
         }},
        {IDD_GRID_SIZING,
         "可调",
         WS_POPUP | WS_CAPTION | WS_SYSMENU,
         0,
         0,
         0,
         200,
         100,
         "MS Shell Dlg",
         8,
         {
             {"EDIT", "", IDC_LEFT, kEdit, 0, 10, 10, 60, 12},
             {"EDIT", "", IDC_RIGHT, kEdit, 0, 120, 10, 60, 12},
             {"EDIT", "", IDC_BOTTOM, kEdit, 0, 10, 60, 170, 20},
         }},
        {IDD_GRID_HOST,
         "表格",
         WS_POPUP | WS_VISIBLE | WS_CAPTION,
         0,
         0,
         0,
         280,
         160,
         "MS Shell Dlg",
         8,
         {
             {"EDIT", "", IDC_OTHER, kEdit, 0, 210, 140, 60, 12},
         }},
    },
    {},
    {},
    {}};

}  // namespace

// kResources has internal linkage, so it must be registered in this source file, after its
// definition.
PF_RESOURCES(kResources);
