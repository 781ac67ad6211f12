// The template of the scale dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgCurScale.h"

namespace {

const DWORD kBox = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

const PfResourceTable kCurScaleResources = {
    {{IDD_CURSCALE,
      "设置当前比例",
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,
      0,
      0,
      253,
      158,
      "MS Shell Dlg",
      8,
      {
          {"STATIC", "图纸比例:", -1, SS_RIGHT, 0, 10, 16, 54, 8},
          {"COMBOBOX", "", IDC_CURSCALE_TUZI, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0, 68, 14, 66, 120},
          {"STATIC", "图块比例:", -1, SS_RIGHT, 0, 10, 37, 54, 8},
          {"EDIT", "", IDC_CURSCALE_BLK, kBox, 0, 68, 35, 66, 13},
          {"STATIC", "图纸标注长度：", -1, SS_RIGHT, 0, 10, 58, 54, 8},
          {"EDIT", "", IDC_CURSCALE_LENGTH, kBox, 0, 68, 56, 66, 13},
          {"BUTTON", "自动计算", IDC_CURSCALE_AUTO, BS_PUSHBUTTON | WS_TABSTOP, 0, 68, 76, 66, 16},
          {"BUTTON", "自动预览", IDC_CURSCALE_AUTOPREVIEW, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 16, 104, 60, 10},
          {"BUTTON", "预览", IDC_CURSCALE_PREVIEW, BS_PUSHBUTTON | WS_TABSTOP, 0, 146, 14, 98, 98},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 136, 132, 50, 16},
          {"BUTTON", "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 194, 132, 50, 16},
          {"STATIC", "", -1, SS_ETCHEDHORZ, 0, 7, 124, 239, 1},
      }}},
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kCurScaleResources);
