// The template of the new-device dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgAddDev.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// The name is read-only because newRow stores it as the block name the catalogue is searched by.
// The maker box is CBS_DROPDOWN, not a fixed list, so that a name can be typed and fillMakers can
// put "DEFAULT" in it when there are no makers; CBS_SORT orders the names, which come from a map
// in no useful order.
const PfResourceTable kAddDevResources = {
    {{IDD_ADDDEV,
      "新增设备",
      kDialog,
      0,
      0,
      0,
      297,
      97,
      kFontName,
      kFontSize,
      {
          {"STATIC", "设备名称：", -1, SS_RIGHT, 0, 7, 12, 45, 8},
          {"EDIT", "", IDC_ADDDEV_NAME, kEdit | ES_READONLY, 0, 55, 10, 90, 12},
          {"STATIC", "类型：", -1, SS_RIGHT, 0, 152, 12, 35, 8},
          {"EDIT", "", IDC_ADDDEV_TYPE, kEdit, 0, 190, 10, 100, 12},
          {"STATIC", "型号：", -1, SS_RIGHT, 0, 7, 36, 45, 8},
          {"EDIT", "", IDC_ADDDEV_MODEL, kEdit, 0, 55, 34, 90, 12},
          {"STATIC", "厂家：", -1, SS_RIGHT, 0, 152, 36, 35, 8},
          {"COMBOBOX", "", IDC_ADDDEV_MAKER, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 190, 34, 100, 80},
          {"BUTTON", "连接点编辑", IDC_ADDDEV_POINTS, kPush, 0, 7, 72, 60, 16},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 176, 72, 50, 16},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 240, 72, 50, 16},
      }}},
    {},
    {},
    {}};

}  // namespace

// CDlgAddDev passes only the number IDD_ADDDEV to its base class, so the template has to be
// registered under it.
PF_RESOURCES(kAddDevResources);
