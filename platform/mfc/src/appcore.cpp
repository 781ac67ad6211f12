// The application and module state: CWinThread's message loop with idle time, CWinApp, the start of a program
// (AfxWinMain) and of a plug-in's application, and the resource handles of each module.
#include <afxwin.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "pfautowin.h"
#include "pflog.h"
#include "pfresource.h"
#include "pftext.h"
#include "wndstate.h"

namespace {

// One state for each module, keyed by its handle. The states are held by pointer, so the address
// AfxModuleStateOf returns stays good when later modules are added; the mutex guards the map, not
// the fields of a state.
struct ModuleStates {
  std::mutex mutex;
  std::map<HINSTANCE, std::unique_ptr<AFX_MODULE_STATE>> states;
};

// Built on first use rather than as a plain global, because a static CWinApp in another source
// file may register itself before this file's globals are constructed.
ModuleStates& States() {
  static ModuleStates states;
  return states;
}

// Returns a reference so that AfxSetModuleState can assign through it. Every thread starts with
// null, which means that no module has been chosen and the lookups use their fallbacks.
AFX_MODULE_STATE*& CurrentState() {
  thread_local AFX_MODULE_STATE* current = nullptr;
  return current;
}

// The file title of a module (its file name without the extension).
std::string ModuleTitle(HINSTANCE hModule) {
  char path[MAX_PATH];
  DWORD length = ::GetModuleFileName(hModule, path, MAX_PATH);
  std::string name(path, length);
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind('.');
  // Only the last extension goes, and a leading dot is kept: "a.b.dll" gives "a.b", while ".tool"
  // stays whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Gives a text an address that lasts until the program's statics are destroyed, so the
// application's name fields can hold bare pointers that nobody frees. Equal texts share one copy.
// The argument is a std::string, so a null pointer must be ruled out by the caller.
LPCSTR KeepText(const std::string& text) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<std::string>> kept;
  std::lock_guard<std::mutex> guard(mutex);
  auto& slot = kept[text];
  if (!slot) slot.reset(new std::string(text));
  return slot->c_str();
}

// The type is compared as a pointer value, which works because the RT_ constants are integer ids
// in pointer form. For RT_STRING the name is the string's own id, so a textual name never matches.
bool ModuleHasResource(HINSTANCE hModule, LPCSTR name, LPCSTR type) {
  if (type == RT_DIALOG) return PfFindDialogTemplate(hModule, name) != nullptr;
  if (type == RT_MENU) return PfFindMenuTemplate(hModule, name) != nullptr;
  if (type == RT_STRING) return IS_INTRESOURCE(name) && PfFindResourceString(hModule, (UINT)(ULONG_PTR)name) != nullptr;
  return PfFindResourceBytes(hModule, type, name) != nullptr;
}

// The application's name, settled when it is first needed: the name given to the constructor, the string
// AFX_IDS_APP_TITLE of its module, or its module's file title.
void SettleAppNames(CWinApp* pApp, HINSTANCE hModule) {
  // Comes first because the application's name may fall back to it. Both names are filled only
  // while NULL, so repeated calls change nothing.
  if (pApp->m_pszExeName == NULL) pApp->m_pszExeName = KeepText(ModuleTitle(hModule));
  if (pApp->m_pszAppName == NULL) {
    const PfStringResource* title = PfFindResourceString(hModule, AFX_IDS_APP_TITLE);
    pApp->m_pszAppName = title != nullptr && !title->text.empty() ? KeepText(title->text) : pApp->m_pszExeName;
  }
}

// An application belongs to the module whose memory holds the object; if no module is found for
// that address, the program itself counts as the owner.
HINSTANCE ModuleOfApp(CWinApp* pApp) {
  HINSTANCE hModule = PfModuleOfAddress(pApp);
  return hModule != NULL ? hModule : ::GetModuleHandle(NULL);
}

}  // namespace

// --- Module state ---
AFX_MODULE_STATE* AfxModuleStateOf(HINSTANCE hModule) {
  ModuleStates& all = States();
  std::lock_guard<std::mutex> guard(all.mutex);
  // The index creates an empty slot for a new handle, filled below while the lock is still held,
  // so two threads cannot build two states for one module. The result is never null.
  std::unique_ptr<AFX_MODULE_STATE>& state = all.states[hModule];
  if (!state) {
    state.reset(new AFX_MODULE_STATE());
    state->m_hCurrentInstanceHandle = hModule;
    state->m_hCurrentResourceHandle = hModule;
    state->m_lpszCurrentAppName = NULL;
    state->m_pCurrentWinApp = NULL;
    // Every module other than the program's own executable counts as a DLL.
    state->m_bDLL = hModule != ::GetModuleHandle(NULL);
  }
  return state.get();
}

AFX_MODULE_STATE* AfxCurrentModuleStateOr(HINSTANCE hModule) {
  AFX_MODULE_STATE* current = CurrentState();
  return current != nullptr ? current : AfxModuleStateOf(hModule);
}

// Returns the state it replaces so that the caller can put it back; null is a valid value and
// returns the thread to having no chosen module.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pNewState) {
  AFX_MODULE_STATE* previous = CurrentState();
  CurrentState() = pNewState;
  return previous;
}

// Switches the state and remembers the old one in a single step. The destructor restores it on
// every way out of the scope, and nested objects unwind in reverse order.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState)
    : m_pPrevModuleState(AfxSetModuleState(pModuleState)) {}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevModuleState); }

// Searches the current resource module, then the caller's, then the program. If none has the
// resource it still returns the current handle, so a result is no proof that the resource exists.
HINSTANCE AfxFindResourceHandleFrom(HINSTANCE hCallerModule, LPCSTR lpszName, LPCSTR lpszType) {
  HINSTANCE current = AfxCurrentModuleStateOr(hCallerModule)->m_hCurrentResourceHandle;
  const HINSTANCE candidates[] = {current, hCallerModule, ::GetModuleHandle(NULL)};
  for (HINSTANCE candidate : candidates) {
    if (ModuleHasResource(candidate, lpszName, lpszType)) return candidate;
  }
  return current;
}

// --- The application ---
CWinApp* AfxGetApp() {
  AFX_MODULE_STATE* current = CurrentState();
  if (current != nullptr && current->m_pCurrentWinApp != nullptr) return current->m_pCurrentWinApp;
  // Must run before the lock below is taken: AfxModuleStateOf locks the same mutex, which is not
  // recursive.
  CWinApp* programApp = AfxModuleStateOf(::GetModuleHandle(NULL))->m_pCurrentWinApp;
  if (programApp != nullptr) return programApp;
  // A program without an application of its own (the host) lends its thread to the first plug-in that has one.
  ModuleStates& all = States();
  std::lock_guard<std::mutex> guard(all.mutex);
  // The map is ordered by handle value, so "first" means the lowest handle, not the module loaded
  // earliest.
  for (auto& entry : all.states) {
    if (entry.second->m_pCurrentWinApp != nullptr) return entry.second->m_pCurrentWinApp;
  }
  return nullptr;
}

// The application object stands in for the thread, whichever thread asks.
CWinThread* AfxGetThread() { return AfxGetApp(); }

CWnd* AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

LPCSTR pfmfc::ApplicationName() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return nullptr;
  SettleAppNames(pApp, ModuleOfApp(pApp));
  return pApp->m_pszAppName;
}

// The windows from the message's own up to its top-level window each have their say, then the thread.
BOOL AfxPreTranslateMessage(MSG* pMsg) {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) return pThread->PreTranslateMessage(pMsg);
  // Reached only without an application. This walk has no main window to stop at, so it goes on to
  // the top; windows without a permanent C++ object are passed over.
  for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
  }
  return FALSE;
}

bool pfmfc::GetAndDispatch(MSG& msg) {
  // GetMessage answers zero for WM_QUIT, which ends the caller's loop. The message stays in msg,
  // so its wParam can still serve as the exit code.
  if (!::GetMessage(&msg, NULL, 0, 0)) return false;
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return true;
}

BOOL AfxPumpMessage() {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) return pThread->PumpMessage();
  MSG msg;
  return pfmfc::GetAndDispatch(msg);
}

// --- CWinThread ---
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE), m_hThread(NULL), m_nThreadID(0), m_msgCur() {}

CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance() { return FALSE; }
// When the loop has ended, the last message is WM_QUIT and its wParam is the code given to
// AfxPostQuitMessage.
int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }
CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  HWND hWndStop = PfSafeHwnd(m_pMainWnd);
  for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    // Tested after the main window has had its turn, so it is asked but nothing above it is.
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// Leaves the message in m_msgCur, where Run and ExitInstance read it. A nested loop that calls
// AfxPumpMessage comes back here and overwrites the same member.
BOOL CWinThread::PumpMessage() { return pfmfc::GetAndDispatch(m_msgCur); }

// The first idle call is for the user interface, the second deletes the temporary objects; then no more.
BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount >= 1) pfmfc::DeleteTempMaps();
  return lCount < 1;
}

// Mouse moves that change nothing and the caret's blinking do not end the idle time.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) { return pMsg->message != WM_PAINT && pMsg->message != 0x0118; }

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    // Only looks: PM_NOREMOVE leaves the message in the queue for PumpMessage to fetch. Idle work
    // therefore stops as soon as a message waits.
    while (bIdle && !::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
      // With the base OnIdle, count 0 answers TRUE and count 1 deletes the temporary objects and
      // answers FALSE. The loop then ends, and PumpMessage sleeps in GetMessage instead of
      // spinning.
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      // Judged after dispatch. A message that does not count leaves bIdle and the count alone, so
      // finished idle work is not started again.
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
  }
}

// --- CWinApp ---
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(lpszAppName != NULL ? KeepText(lpszAppName) : NULL),
      m_hInstance(NULL),
      m_hPrevInstance(NULL),
      m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pszExeName(NULL),
      m_pszHelpFilePath(NULL),
      m_pszProfileName(NULL),
      m_pszRegistryKey(NULL) {
  m_hInstance = ModuleOfApp(this);
  m_nThreadID = ::GetCurrentThreadId();
  // This entry is how AfxGetApp finds the object. A second application in the same module replaces
  // the first.
  AfxModuleStateOf(m_hInstance)->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
  // Looks the module up by address as the constructor did, not through m_hInstance, which the
  // starting functions may have overwritten.
  AFX_MODULE_STATE* state = AfxModuleStateOf(ModuleOfApp(this));
  // Clears the entry only if it is still this object, so destroying an older application does not
  // remove a newer one.
  if (state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = NULL;
}

BOOL CWinApp::InitApplication() { return TRUE; }
// Unlike CWinThread's version this answers TRUE, so an application without its own override still
// reaches Run.
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }
int CWinApp::Run() { return CWinThread::Run(); }

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
  return ::LoadIcon(AfxFindResourceHandleFrom(m_hInstance, lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
// A NULL instance asks for one of the system's predefined icons, so no module is searched.
HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIcon(NULL, lpszIconName); }
HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
  return ::LoadCursor(AfxFindResourceHandleFrom(m_hInstance, lpszResourceName, RT_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursor(NULL, lpszCursorName); }

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
  m_pszRegistryKey = KeepText(lpszRegistryKey);
  // Must come before the next line, which copies m_pszAppName; that may still be NULL until the
  // names are settled.
  SettleAppNames(this, m_hInstance);
  m_pszProfileName = m_pszAppName;
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) { return AfxMessageBox(lpszPrompt, nType); }

// --- Starting ---
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) {
    PfLog("AfxWinMain: the program has no application object");
    return -1;
  }
  pApp->m_hInstance = hInstance;
  pApp->m_hPrevInstance = hPrevInstance;
  pApp->m_lpCmdLine = lpCmdLine;
  pApp->m_nCmdShow = nCmdShow;
  SettleAppNames(pApp, hInstance);
  if (!pApp->InitApplication()) return -1;
  if (!pApp->InitInstance()) {
    // InitInstance may have created the main window before it gave up, so a window that still
    // exists is destroyed before ExitInstance supplies the result. Run is never entered.
    if (pApp->m_pMainWnd != NULL && ::IsWindow(pApp->m_pMainWnd->m_hWnd)) pApp->m_pMainWnd->DestroyWindow();
    return pApp->ExitInstance();
  }
  return pApp->Run();
}

int AfxWinMainFromArgs(int argc, char** argv) {
  // Static because the application keeps a pointer into it as m_lpCmdLine for as long as it runs.
  static std::string commandLine;
  commandLine.clear();
  // Starts at 1, as WinMain's command line leaves out the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string argument = PfUtf8ToGbk(argv[i]);
    if (!commandLine.empty()) commandLine += ' ';
    // Quotes keep an argument in one piece where it holds blanks and keep an empty one visible:
    // the arguments a b, an empty one and c give "a b" "" c.
    bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    commandLine += quote ? "\"" + argument + "\"" : argument;
  }
  return AfxWinMain(::GetModuleHandle(NULL), NULL, &commandLine[0], SW_SHOWNORMAL);
}

BOOL AfxInitModuleApp(HINSTANCE hModule) {
  AFX_MODULE_STATE* state = AfxModuleStateOf(hModule);
  CWinApp* pApp = state->m_pCurrentWinApp;
  // A module without an application has nothing to start, which counts as success.
  if (pApp == nullptr) return TRUE;
  // Makes the plug-in's state current until the function returns, so AfxGetApp and resource
  // lookups made inside InitInstance find this module first.
  AFX_MANAGE_STATE(state);
  pApp->m_hInstance = hModule;
  SettleAppNames(pApp, hModule);
  // Run is not called for a plug-in. A failure of either step is followed by ExitInstance, whereas
  // AfxWinMain skips it when InitApplication fails.
  if (!pApp->InitApplication() || !pApp->InitInstance()) {
    pApp->ExitInstance();
    return FALSE;
  }
  return TRUE;
}

void AfxTermModuleApp(HINSTANCE hModule) {
  AFX_MODULE_STATE* state = AfxModuleStateOf(hModule);
  CWinApp* pApp = state->m_pCurrentWinApp;
  if (pApp == nullptr) return;
  AFX_MANAGE_STATE(state);
  // Ends the application's work but leaves the object registered; its destructor removes the
  // entry.
  pApp->ExitInstance();
}

int AfxMessageBoxFrom(HINSTANCE hCallerModule, UINT nIDPrompt, UINT nType, UINT) {
  LPCSTR name = MAKEINTRESOURCE(nIDPrompt);
  HINSTANCE hInst = AfxFindResourceHandleFrom(hCallerModule, name, RT_STRING);
  const PfStringResource* prompt = PfFindResourceString(hInst, nIDPrompt);
  // Needed because the handle lookup returns a module even when none has the string.
  if (prompt == nullptr) {
    PfLog("AfxMessageBox: there is no string %u", nIDPrompt);
    return 0;
  }
  return AfxMessageBox(prompt->text.c_str(), nType);
}

// Runs from idle time, so a temporary object obtained while handling a message must not be kept
// for later.
void pfmfc::DeleteTempMaps() {
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CMenu::DeleteTempMap();
}

// The automation's message pump lets every message pass MFC's PreTranslateMessage chain first, as MFC's loops do.
namespace {
// The comma expression makes the call during static initialization and then yields true, so the
// filter is in place without any start function having to set it.
const bool kMessageFilterSet = (PfAutoSetMessageFilter([](MSG* msg) { return AfxPreTranslateMessage(msg); }), true);
}  // namespace
