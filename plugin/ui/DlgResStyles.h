// The styles and font that the dialog templates share, as the resource script writes them.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace DlgResStyles {

// A dialog of its own window: caption, close box, modal frame, the font of the template.
const DWORD kDialog = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The font every template names.
const char* const kFontName = "MS Shell Dlg";
const WORD kFontSize = 8;

const DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
const DWORD kNumberEdit = kEdit | ES_NUMBER;
const DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// A spin box beside its edit, which shows its number; kSpinRight sits inside the edit's right edge.
const DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
const DWORD kSpinRight = kSpin | UDS_ALIGNRIGHT;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;

}  // namespace DlgResStyles
