// Resource ids of the launcher: its dialogs, strings, icon and the commands they carry.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_SPLASH 102
#define IDR_MAINFRAME 133
#define IDC_CREDITS 1000
// The about entry of the splash screen's system menu; system commands keep their low four bits for the system.
#define IDM_ABOUTBOX 0x0010
// The login dialog "用户登录" and its controls.
#define IDD_CADVERSEL 131
#define IDC_USERNAME 1001
#define IDC_PASSWORD 1002
#define IDC_CADVER 1003
#define IDC_SAVEPASSWORD 1004
