// The template of the connection-point dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgInfoSet.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

const PfResourceTable kInfoSetResources = {
    {{IDD_INFOSET,
      "设备信息设置",
      kDialog,
      0,
      0,
      0,
      279,
      227,
      kFontName,
      kFontSize,
      {
          {"STATIC", "名称：", -1, SS_RIGHT, 0, 7, 9, 25, 8},
          {"COMBOBOX", "", IDC_INFOSET_NAME, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 35, 7, 150, 120},
          {"BUTTON", "", IDC_INFOSET_PREVIEW, BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP, 0, 7, 26, 180, 194},
          // The check box heads the group box from just above it: a border drawn through its caption would cross
          // the text.
          {"BUTTON", "", -1, BS_GROUPBOX, 0, 194, 18, 78, 49},
          {"BUTTON", "编辑连接点", IDC_INFOSET_EDIT, BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP, 0, 200, 6, 56, 10},
          {"BUTTON", "增加连接点", IDC_INFOSET_ADD, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 202, 24, 62, 10},
          {"BUTTON", "删除连接点", IDC_INFOSET_DELETE, BS_AUTORADIOBUTTON, 0, 202, 42, 62, 10},
          {"BUTTON", "", -1, BS_GROUPBOX, 0, 194, 74, 78, 50},
          {"BUTTON", "输入点", IDC_INFOSET_INPUT, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 202, 88, 62, 10},
          {"BUTTON", "输出点", IDC_INFOSET_OUTPUT, BS_AUTORADIOBUTTON, 0, 202, 106, 62, 10},
          {"BUTTON", "确定", IDC_INFOSET_CONFIRM, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 208, 180, 56, 16},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 208, 202, 56, 16},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kInfoSetResources);
