// The launcher's resources: the splash screen, about and login dialogs, the about entry's text and the program icon,
// registered under the module the launcher's code is linked into.
#include <windows.h>

#include <pfresource.h>

#include "Resource.h"

PF_DECLARE_EMBEDDED(kLauncherFiles);

namespace {

const char kDialogFont[] = "MS Shell Dlg";
const WORD kDialogFontSize = 8;
// The login dialog's entries; the password shows as typed.
const DWORD kEditBox = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

const PfResourceTable kLauncherResources = {
    // Dialogs.
    {{IDD_ABOUTBOX,
      "关于 Quenta",
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,
      0,
      0,
      235,
      55,
      kDialogFont,
      kDialogFontSize,
      {{"STATIC", "#133", -1, SS_ICON, 0, 11, 17, 20, 20},
       {"STATIC", "Quenta 启动程序 1.0 版", -1, SS_LEFT | SS_NOPREFIX, 0, 40, 10, 119, 8},
       {"STATIC", "版权所有 (C) 2010", -1, SS_LEFT, 0, 40, 25, 119, 8},
       {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 178, 7, 50, 16}}},
     {IDD_SPLASH,
      "",
      DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_SYSMENU,
      WS_EX_TOPMOST | WS_EX_APPWINDOW,
      0,
      0,
      311,
      191,
      kDialogFont,
      kDialogFontSize,
      {{"STATIC", "", IDC_CREDITS, SS_LEFT, WS_EX_TRANSPARENT, 1, 1, 309, 189}}},
     {IDD_CADVERSEL,
      "用户登录",
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,
      0,
      0,
      206,
      126,
      kDialogFont,
      kDialogFontSize,
      {{"COMBOBOX", "", IDC_CADVER, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 62, 18, 102, 73},
       {"EDIT", "", IDC_USERNAME, kEditBox, 0, 62, 37, 102, 12},
       {"EDIT", "", IDC_PASSWORD, kEditBox, 0, 62, 56, 102, 12},
       {"BUTTON", "保存密码", IDC_SAVEPASSWORD, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 60, 74, 43, 12},
       {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 39, 105, 50, 14},
       {"BUTTON", "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 125, 105, 50, 14},
       {"STATIC", "CAD版本：", -1, SS_LEFT, 0, 19, 17, 39, 8},
       {"STATIC", "用户名：", -1, SS_LEFT, 0, 19, 41, 33, 8},
       {"STATIC", "密码：", -1, SS_LEFT, 0, 19, 59, 25, 8},
       {"BUTTON", "", -1, BS_GROUPBOX, 0, 7, 7, 192, 86}}}},
    // Strings.
    {{IDS_ABOUTBOX, "关于 Quenta(&A)..."}},
    // Pictures: the group icon of 16 x 16 and 32 x 32 images.
    {{RT_GROUP_ICON, IDR_MAINFRAME, PfEmbedded(kLauncherFiles, "Ferrow.ico")}},
    // Menus: none.
    {}};

}  // namespace

PF_RESOURCES(kLauncherResources);
