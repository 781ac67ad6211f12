// CLauncherApp: the launcher's application object. One system at a time: when an AutoCAD with the command plug-in
// runs, its window is brought to the front; otherwise AutoCAD is launched and the splash screen shows until the
// command plug-in has loaded or 60 seconds have passed.
#pragma once

#include <afxwin.h>

class CSplashDlg;

// Held open by every AutoCAD process that has loaded the command plug-in; only its existence counts.
#define FERROW_RUNNING_MARKER "KP-VARDO-3AC01994-FD16-4F4F-9BA7-A5F27AE8CC76"
// Created by the launcher before it starts AutoCAD and set by the command plug-in when it loads.
#define FERROW_STARTUP_EVENT "vmk_{62B6D001-7766-4f51-BBD8-58549A777A7A}"
// The part of the product title that the command plug-in puts into AutoCAD's window title.
#define FERROW_PRODUCT_TITLE "Tessaly"
#define FERROW_ACAD_EXE "acad.exe"

// The splash timer: a thread timer polling the start-up event.
const UINT_PTR FERROW_SPLASH_TIMER_ID = 7766;
const UINT FERROW_SPLASH_TIMER_PERIOD = 30;
// Longer than this, in milliseconds, and the splash closes without the event.
const DWORD FERROW_SPLASH_TIME_LIMIT = 60000;
// Window titles are read up to this many characters.
const int FERROW_TITLE_CHARS = 259;

class CLauncherApp : public CWinApp {
 public:
  CLauncherApp();
  // Does all of the launcher's work; always FALSE, so the program ends when it returns.
  BOOL InitInstance() override;

 private:
  // TRUE when another AutoCAD already runs the system (its window was brought forward).
  BOOL systemRunning();
  void showSplash();
};

// The launcher's splash screen, one for the program's life.
CSplashDlg& launcherSplash();
// The start-up event while the splash shows, and the tick at which its timer started.
extern HANDLE g_hStartupEvent;
extern DWORD g_dwSplashStartTick;

void bringRunningToFront();
// lParam is the id of the process whose AutoCAD frame is looked for; FALSE stops the enumeration.
BOOL CALLBACK findSystemWindowProc(HWND hWnd, LPARAM lParam);
// dwTime is the tick count at which the timer message was taken.
void CALLBACK splashTimerProc(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);
