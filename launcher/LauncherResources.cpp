// The launcher's resources: the splash screen and about dialogs, the about entry's text and the program icon,
// registered under the module the launcher's code is linked into.
#include <windows.h>

#include <pfresource.h>

#include "Resource.h"

PF_DECLARE_EMBEDDED(kLauncherFiles);

namespace {

const char kDialogFont[] = "MS Shell Dlg";
const WORD kDialogFontSize = 8;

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
      {{"STATIC", "", IDC_CREDITS, SS_LEFT, WS_EX_TRANSPARENT, 1, 1, 309, 189}}}},
    // Strings.
    {{IDS_ABOUTBOX, "关于 Quenta(&A)..."}},
    // Pictures: the group icon of 16 x 16 and 32 x 32 images.
    {{RT_GROUP_ICON, IDR_MAINFRAME, PfEmbedded(kLauncherFiles, "Ferrow.ico")}},
    // Menus: none.
    {}};

}  // namespace

PF_RESOURCES(kLauncherResources);
