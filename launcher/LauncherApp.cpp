// CLauncherApp::InitInstance and its helpers: the running marker, the start-up event that the splash waits for, and
// the search for the running system's AutoCAD window among the other processes' top-level windows.
#include "LauncherApp.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstring>

#include "LaunchAutoCAD.h"
#include "SplashDlg.h"

// InitInstance runs the whole program: it looks for a running system, creates the start-up event,
// launches AutoCAD and shows the splash, and each step can end the run. The event handle and start
// tick are globals because splashTimerProc, a plain callback, has no object to reach them through.
// The modal loop of the splash dispatches that timer, which closes both the window and the event.
HANDLE g_hStartupEvent = NULL;
DWORD g_dwSplashStartTick = 0;

namespace {

// The executable's file name, without a folder.
CString exeFileName(LPCSTR exePath) {
  // "C:\A\acad.exe" has its last backslash at 4, so Mid(5) gives "acad.exe".
  CString name = exePath;
  int lastSep = name.ReverseFind('\\');
  return lastSep < 0 ? name : name.Mid(lastSep + 1);
}

}  // namespace

// Built on the first call, once MFC is initialised, because the dialog's constructor already loads
// its icon.
CSplashDlg& launcherSplash() {
  static CSplashDlg splash;
  return splash;
}

CLauncherApp::CLauncherApp() {}

BOOL CLauncherApp::InitInstance() {
  InitCommonControls();
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  if (systemRunning()) return FALSE;
  m_pMainWnd = &launcherSplash();
  // Manual reset: once set, the event stays set, so a signal that comes before the first timer
  // poll is not lost.
  g_hStartupEvent = ::CreateEvent(NULL, TRUE, FALSE, FERROW_STARTUP_EVENT);
  // CreateEvent also succeeds for an existing event, so only the last error tells the cases apart;
  // no other call may come between.
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {  // another launcher waits under its splash screen
    ::CloseHandle(g_hStartupEvent);
    g_hStartupEvent = NULL;
    return FALSE;
  }
  if (launchAutoCAD() == 0) return FALSE;
  showSplash();
  return FALSE;
}

BOOL CLauncherApp::systemRunning() {
  HANDLE marker = ::CreateEvent(NULL, TRUE, FALSE, FERROW_RUNNING_MARKER);
  BOOL running = ::GetLastError() == ERROR_ALREADY_EXISTS;
  if (running) bringRunningToFront();
  // Kept open, the marker would make later launchers believe that the system runs.
  if (marker != NULL) ::CloseHandle(marker);
  return running;
}

void CLauncherApp::showSplash() {
  g_dwSplashStartTick = ::GetTickCount();
  ::SetTimer(NULL, FERROW_SPLASH_TIMER_ID, FERROW_SPLASH_TIMER_PERIOD, splashTimerProc);
  launcherSplash().DoModal();
}

// SetTimer without a window chooses its own id, so the timer is killed by idEvent.
void CALLBACK splashTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD dwTime) {
  const bool started = g_hStartupEvent != NULL && ::WaitForSingleObject(g_hStartupEvent, 0) == WAIT_OBJECT_0;
  // Unsigned: the tick count's wrap after 49.7 days does no harm.
  const DWORD waited = dwTime - g_dwSplashStartTick;
  // At 60000 ms the splash still waits; at 60001 it closes.
  if (!started && waited <= FERROW_SPLASH_TIME_LIMIT) return;
  ::KillTimer(NULL, idEvent);
  CSplashDlg& splash = launcherSplash();
  if (splash.GetSafeHwnd() != NULL) splash.DestroyWindow();
  if (g_hStartupEvent != NULL) ::CloseHandle(g_hStartupEvent);
  g_hStartupEvent = NULL;
}

void bringRunningToFront() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 process;
  std::memset(&process, 0, sizeof(process));
  // Process32First fails unless dwSize is set beforehand.
  process.dwSize = sizeof(process);
  for (BOOL more = ::Process32First(snapshot, &process); more; more = ::Process32Next(snapshot, &process)) {
    if (process.th32ProcessID == 0) continue;
    if (exeFileName(process.szExeFile).CompareNoCase(FERROW_ACAD_EXE) != 0) continue;
    ::EnumWindows(findSystemWindowProc, (LPARAM)process.th32ProcessID);
  }
  ::CloseHandle(snapshot);
}

BOOL CALLBACK findSystemWindowProc(HWND hWnd, LPARAM lParam) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(hWnd, &processId);
  // TRUE moves the enumeration on to the next window.
  if (processId != (DWORD)lParam || ::GetWindow(hWnd, GW_CHILD) == NULL) return TRUE;
  char title[FERROW_TITLE_CHARS + 1] = "";
  ::GetWindowText(hWnd, title, sizeof(title));
  if (std::strstr(title, FERROW_PRODUCT_TITLE) == NULL) return TRUE;
  // Making the window topmost and then not topmost raises it without pinning it there.
  if (::IsIconic(hWnd)) ::ShowWindow(hWnd, SW_SHOWMAXIMIZED);
  ::SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return FALSE;
}
