// The template of the attribute editing dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgPropEdit.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// Lays out the attribute editing dialog on 260 by 436 dialog units: the property combo on top, the
// preview across the width, the style fields below it on the left and the options on the right.
// The preview is a flat button that the dialog class subclasses at run time to show the device.
// WS_GROUP on the first button of each radio pair keeps the text type and the add or delete choice
// apart, and on the check box after them it ends the second pair. The field rows are 18 units
// apart, and a combo's height includes its opened list.
const PfResourceTable kPropEditResources = {
    {{IDD_PROPEDIT,
      "属性编辑",
      kDialog,
      0,
      0,
      0,
      260,
      436,
      kFontName,
      kFontSize,
      {
          {"STATIC", "属性", -1, SS_RIGHT, 0, 7, 9, 20, 8},
          {"COMBOBOX", "", IDC_PROPEDIT_PROP, CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0,
           30, 7, 110, 100},
          {"BUTTON", "查看全部属性", IDC_PROPEDIT_VIEWALL, kCheck, 0, 176, 8, 77, 10},
          {"BUTTON", "", IDC_PROPEDIT_PREVIEW, BS_PUSHBUTTON | BS_FLAT, 0, 7, 24, 246, 204},
          {"STATIC", "字高：", -1, SS_RIGHT, 0, 7, 238, 58, 8},
          {"EDIT", "", IDC_PROPEDIT_HEIGHT, kEdit, 0, 68, 236, 110, 13},
          {"STATIC", "字宽：", -1, SS_RIGHT, 0, 7, 256, 58, 8},
          {"EDIT", "", IDC_PROPEDIT_WIDTH, kEdit, 0, 68, 254, 110, 13},
          {"STATIC", "宽高比：", -1, SS_RIGHT, 0, 7, 274, 58, 8},
          {"EDIT", "", IDC_PROPEDIT_WIDFACTOR, kEdit, 0, 68, 272, 110, 13},
          {"STATIC", "旋转：", -1, SS_RIGHT, 0, 7, 292, 58, 8},
          {"EDIT", "", IDC_PROPEDIT_ROTATION, kEdit, 0, 68, 290, 110, 13},
          {"STATIC", "文字样式：", -1, SS_RIGHT, 0, 7, 310, 58, 8},
          {"COMBOBOX", "", IDC_PROPEDIT_STYLE, kDropList | CBS_SORT, 0, 68, 308, 110, 100},
          {"STATIC", "图层：", -1, SS_RIGHT, 0, 7, 328, 58, 8},
          {"COMBOBOX", "", IDC_PROPEDIT_LAYER, kDropList | CBS_SORT, 0, 68, 326, 110, 100},
          {"STATIC", "颜色：", -1, SS_RIGHT, 0, 7, 346, 58, 8},
          {"COMBOBOX", "", IDC_PROPEDIT_COLOR, kDropList, 0, 68, 344, 110, 120},
          {"STATIC", "水平对齐方式：", -1, SS_RIGHT, 0, 7, 364, 58, 8},
          {"COMBOBOX", "", IDC_PROPEDIT_HOR, kDropList, 0, 68, 362, 110, 100},
          {"STATIC", "垂直对齐方式：", -1, SS_RIGHT, 0, 7, 382, 58, 8},
          {"COMBOBOX", "", IDC_PROPEDIT_VER, kDropList, 0, 68, 380, 110, 100},
          {"STATIC", "示例文字：", -1, SS_RIGHT, 0, 7, 400, 58, 8},
          {"EDIT", "", IDC_PROPEDIT_SAMPLE, kEdit, 0, 68, 398, 110, 13},
          {"BUTTON", "显示属性", IDC_PROPEDIT_SHOW, kCheck, 0, 186, 236, 67, 10},
          {"BUTTON", "生成块属性", IDC_PROPEDIT_ATTRIB, kCheck, 0, 186, 250, 67, 10},
          {"BUTTON", "单行文本", IDC_PROPEDIT_SINGLE, kRadio | WS_GROUP | WS_TABSTOP, 0, 192, 276, 58, 10},
          {"BUTTON", "多行文本", IDC_PROPEDIT_MULTI, kRadio, 0, 192, 290, 58, 10},
          {"BUTTON", "文本类型", -1, BS_GROUPBOX, 0, 186, 264, 67, 40},
          {"BUTTON", "增加属性", IDC_PROPEDIT_ADD, kRadio | WS_GROUP | WS_TABSTOP, 0, 192, 320, 58, 10},
          {"BUTTON", "删除属性", IDC_PROPEDIT_DELETE, kRadio, 0, 192, 334, 58, 10},
          {"BUTTON", "操作类型", -1, BS_GROUPBOX, 0, 186, 308, 67, 40},
          {"BUTTON", "增加同类属性", IDC_PROPEDIT_SAMEKIND, kCheck | WS_GROUP, 0, 186, 354, 67, 10},
          {"BUTTON", "属性成组", IDC_PROPEDIT_GROUP, kCheck, 0, 192, 380, 58, 10},
          {"STATIC", "前缀：", -1, SS_RIGHT, 0, 188, 396, 24, 8},
          {"EDIT", "", IDC_PROPEDIT_PREFIX, kEdit, 0, 214, 394, 36, 13},
          {"STATIC", "后缀：", -1, SS_RIGHT, 0, 188, 412, 24, 8},
          {"EDIT", "", IDC_PROPEDIT_SUFFIX, kEdit, 0, 214, 410, 36, 13},
          {"BUTTON", "属性成组设置", -1, BS_GROUPBOX, 0, 186, 368, 67, 61},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 68, 414, 50, 14},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 128, 414, 50, 14},
      }}},
    {},
    {},
    {}};

}  // namespace

// CDlgPropEdit::DoDataExchange binds controls by the ids in this table, and DDX_Control fails when
// the dialog has no control with the id. A control taken out of the table must therefore lose its
// binding there too. The preview is bound separately, in OnInitDialog, and needs its id here as
// well.
PF_RESOURCES(kPropEditResources);
