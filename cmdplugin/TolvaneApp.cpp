// Sabrin's start-up and unload. The launcher's start-up event is set before anything that may take long, and the
// database path Sabrin names last stays in force: Korvel, initialised after Sabrin, reads its tables through it.
#include "TolvaneApp.h"

#include <afxwin.h>
#include <objbase.h>

#include <aced.h>

#include "DbCommands.h"
#include "FixedCommands.h"
#include "PaletteGlue.h"
#include "SabrinResource.h"
#include "ToolBars.h"
#include "ValmoEnt.h"

namespace {

// Whether start-up's CoInitialize succeeded: only then does unload release COM.
bool comInitialized = false;
// The running marker's handle: held until the process ends, across unloads, so that the marker lives exactly as
// long as the host that loaded Sabrin.
HANDLE hRunningMarker = NULL;

// Tells a launcher waiting under its splash screen that Sabrin is loaded; without one the event goes with its
// only handle.
void signalStartUp() {
  const HANDLE hStartUp = ::CreateEvent(NULL, TRUE, FALSE, VALMO_STARTUP_EVENT);
  if (hStartUp == NULL) return;
  ::SetEvent(hStartUp);
  ::CloseHandle(hStartUp);
}

}  // namespace

AcRx::AppRetCode CTolvaneApp::On_kInitAppMsg(void* pkt) {
  const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
  comInitialized = SUCCEEDED(CoInitialize(NULL));
  hRunningMarker = ::CreateEvent(NULL, TRUE, FALSE, VALMO_RUNNING_EVENT);
  signalStartUp();
  initWorkEnv();
  registerCommands();
  return result;
}

AcRx::AppRetCode CTolvaneApp::On_kUnloadAppMsg(void* pkt) {
  const AcRx::AppRetCode result = AcRxArxApp::On_kUnloadAppMsg(pkt);
  removeCommands();
  releaseWorkEnv();
  if (comInitialized) CoUninitialize();
  comInitialized = false;
  return result;
}

int initWorkEnv() {
  CToolBars bars;
  bars.makeToolBars();
  CMDIFrameWnd* pFrame = acedGetAcadFrame();
  if (pFrame == NULL) return 1;
  pFrame->SetWindowText(VALMO_FRAME_TITLE);
  const HICON hIcon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_SABRIN));
  pFrame->SendMessage(WM_SETICON, ICON_BIG, LPARAM(hIcon));
  pFrame->UpdateWindow();
  return 1;
}

void registerCommands() {
  readDbCommands();
  registerDbCommands();
  registerFixedCommands();
}

void releaseWorkEnv() {
  CToolBars bars;
  bars.CleanToolbars();
  delPalette();
  CValmoEnt::uninitReac();
}
