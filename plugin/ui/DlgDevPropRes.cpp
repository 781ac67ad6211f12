// The template of the device property dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgDevProp.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// The controls stand in tab order. The state and property name lists carry CBS_SORT, as their
// entries are added in map order; the entry OnInitDialog selects at index 0 is therefore the first
// by sort order. Property names use CBS_DROPDOWNLIST, so only names found on the device can be
// chosen. The value box has the same number, 265, as the dialog itself, which is no clash: control
// IDs need to be unique only within their dialog. The group box runs from 66 to 118 and so
// encloses its last row, which ends at 112.
const PfResourceTable kDevPropResources = {
    {{IDD_DEVPROP,
      "设备属性",
      kDialog,
      0,
      0,
      0,
      209,
      151,
      kFontName,
      kFontSize,
      {
          {"STATIC", "类别:", -1, SS_RIGHT, 0, 7, 12, 22, 8},
          {"COMBOBOX", "", IDC_DEVPROP_CLASS, kDropDown, 0, 32, 10, 68, 100},
          {"STATIC", "类型:", -1, SS_RIGHT, 0, 106, 12, 22, 8},
          {"COMBOBOX", "", IDC_DEVPROP_TYPE, kDropDown, 0, 131, 10, 71, 100},
          {"STATIC", "型号:", -1, SS_RIGHT, 0, 7, 30, 22, 8},
          {"COMBOBOX", "", IDC_DEVPROP_MODEL, kDropDown, 0, 32, 28, 68, 100},
          {"STATIC", "状态:", -1, SS_RIGHT, 0, 106, 30, 22, 8},
          {"COMBOBOX", "", IDC_DEVPROP_STATE, kDropDown | CBS_SORT, 0, 131, 28, 71, 100},
          {"STATIC", "楼层:", -1, SS_RIGHT, 0, 7, 48, 22, 8},
          {"COMBOBOX", "", IDC_DEVPROP_FLOOR, kDropDown, 0, 32, 46, 68, 100},
          {"STATIC", "序号:", -1, SS_RIGHT, 0, 106, 48, 22, 8},
          {"EDIT", "", IDC_DEVPROP_SERIAL, kEdit, 0, 131, 46, 71, 13},
          {"STATIC", "属性名称：", -1, SS_RIGHT, 0, 13, 82, 44, 8},
          {"COMBOBOX", "", IDC_DEVPROP_PROPNAME, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 60, 80, 86,
           100},
          {"STATIC", "属性值：", -1, SS_RIGHT, 0, 13, 100, 44, 8},
          {"EDIT", "", IDC_DEVPROP_PROPVALUE, kEdit, 0, 60, 98, 86, 13},
          {"BUTTON", "应 用", IDC_DEVPROP_APPLY, kPush, 0, 152, 98, 44, 14},
          // Group boxes follow what they frame: below it, they do not paint over it.
          {"BUTTON", "其它属性", -1, BS_GROUPBOX, 0, 7, 66, 195, 52},
          {"BUTTON", "编辑", IDC_DEVPROP_EDIT, kPush, 0, 7, 128, 50, 14},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 95, 128, 50, 14},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 152, 128, 50, 14},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kDevPropResources);
