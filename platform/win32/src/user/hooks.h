// The window manager's side of the hooks: what CreateWindowEx asks before a window gets WM_NCCREATE.
#pragma once

#include "windows.h"

namespace pfhooks {

// Tells the thread's CBT hooks that the window is being made; true when one of them refuses it.
bool RefusedCreation(HWND hWnd, CREATESTRUCTA* cs);

}  // namespace pfhooks
