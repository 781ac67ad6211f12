// CDialog: dialogs from the resource tables, modal with MFC's own loop (so that PreTranslateMessage of the dialog
// and its controls sees every message) or modeless; OK and Cancel through the message map.
#include <afxwin.h>

#include "pfdialog.h"
#include "pflog.h"
#include "pfresource.h"
#include "wndstate.h"

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == nullptr) pWnd = pfmfc::AttachPendingCreate(hWnd, true);
  if (message == WM_INITDIALOG) {
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, pWnd);
    return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
  }
  return FALSE;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(HINSTANCE hCallerModule)
    : m_lpszTemplateName(NULL),
      m_nIDHelp(0),
      m_pParentWnd(NULL),
      m_lpDialogTemplate(NULL),
      m_hCallerModule(hCallerModule) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd, HINSTANCE hCallerModule)
    : m_lpszTemplateName(lpszTemplateName),
      m_nIDHelp(IS_INTRESOURCE(lpszTemplateName) ? (UINT)(ULONG_PTR)lpszTemplateName : 0),
      m_pParentWnd(pParentWnd),
      m_lpDialogTemplate(NULL),
      m_hCallerModule(hCallerModule) {}

CDialog::~CDialog() {
  if (m_hWnd != NULL) DestroyWindow();
}

LPCDLGTEMPLATE CDialog::FindTemplate(HINSTANCE* phInst) const {
  *phInst = AfxFindResourceHandleFrom(m_hCallerModule, m_lpszTemplateName, RT_DIALOG);
  if (m_lpDialogTemplate != NULL) return m_lpDialogTemplate;
  if (m_lpszTemplateName == NULL) return NULL;
  return PfFindDialogTemplate(*phInst, m_lpszTemplateName);
}

namespace {

// The window that owns a modal dialog: the given parent's top-level window, else the application's main window.
HWND SafeOwner(CWnd* pParent) {
  HWND hWnd = PfSafeHwnd(pParent);
  if (hWnd == NULL) {
    CWnd* pMain = AfxGetMainWnd();
    hWnd = PfSafeHwnd(pMain);
  }
  while (hWnd != NULL && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  return hWnd;
}

std::string TemplateName(LPCSTR name) { return PfResourceId(name).Describe(); }

}  // namespace

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = (UINT)(ULONG_PTR)lpszTemplateName;
  HINSTANCE hInst = NULL;
  LPCDLGTEMPLATE lpTemplate = FindTemplate(&hInst);
  if (lpTemplate == NULL) {
    PfLog("CDialog::Create: there is no dialog template %s", TemplateName(lpszTemplateName).c_str());
    return FALSE;
  }
  return CreateIndirect(lpTemplate, pParentWnd);
}

namespace {

thread_local HHOOK tCreateHook = NULL;

// Attaches the dialog object as its window is made, before WM_NCCREATE, so that WM_CREATE reaches its map.
LRESULT CALLBACK AttachDialogOnCreate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && pfmfc::PendingCreateWnd() != nullptr) pfmfc::AttachPendingCreate((HWND)wParam, true);
  return ::CallNextHookEx(tCreateHook, code, wParam, lParam);
}

}  // namespace

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  if (pParentWnd == NULL) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  HINSTANCE hInst = AfxFindResourceHandleFrom(m_hCallerModule, m_lpszTemplateName, RT_DIALOG);
  CWnd* previousPending = pfmfc::PendingCreateWnd();
  pfmfc::PendingCreateWnd() = this;
  // A dialog made while another is being made (a page in its parent's WM_INITDIALOG) shares the hook already in
  // place: a second one would pass each creation back to the first, and that one to itself.
  const bool ownHook = tCreateHook == NULL;
  if (ownHook) tCreateHook = ::SetWindowsHookEx(WH_CBT, AttachDialogOnCreate, NULL, ::GetCurrentThreadId());
  HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, PfSafeHwnd(pParentWnd), AfxDlgProc, 0);
  if (ownHook) {
    ::UnhookWindowsHookEx(tCreateHook);
    tCreateHook = NULL;
  }
  bool stillPending = pfmfc::PendingCreateWnd() == this;
  pfmfc::PendingCreateWnd() = previousPending;
  if (hWnd == NULL) return FALSE;
  if (stillPending && m_hWnd == NULL) SubclassWindow(hWnd);
  return m_hWnd == hWnd;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return TRUE;
}

HWND CDialog::PreModal() { return SafeOwner(m_pParentWnd); }

// Temporary objects made during the dialog live on until idle time: the caller may still hold some.
void CDialog::PostModal() {}

// Messages pass through PreTranslateMessage (and so IsDialogMessage) as in MFC's RunModalLoop; the automation of
// windows answers the dialog when its queue is first empty.
INT_PTR CDialog::DoModal() {
  HINSTANCE hInst = NULL;
  LPCDLGTEMPLATE lpTemplate = FindTemplate(&hInst);
  if (lpTemplate == NULL) {
    PfLog("CDialog::DoModal: there is no dialog template %s", TemplateName(m_lpszTemplateName).c_str());
    return -1;
  }
  HWND hWndOwner = PreModal();
  BOOL enableOwner = FALSE;
  if (hWndOwner != NULL && ::IsWindowEnabled(hWndOwner)) {
    ::EnableWindow(hWndOwner, FALSE);
    enableOwner = TRUE;
  }
  m_nModalResult = -1;
  m_bContinueModal = TRUE;
  CWnd* pOwner = CWnd::FromHandle(hWndOwner);
  CWnd* pSavedParent = m_pParentWnd;
  if (CreateIndirect(lpTemplate, pOwner) && m_bContinueModal) {
    bool shown = false;
    bool answered = false;
    MSG msg;
    while (m_bContinueModal && ::IsWindow(m_hWnd)) {
      INT_PTR ended = 0;
      if (PfIsDialogEnded(m_hWnd, &ended)) {
        m_nModalResult = (int)ended;
        break;
      }
      if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (!shown) {
          shown = true;
          if (!::IsWindowVisible(m_hWnd)) ShowWindow(SW_SHOWNORMAL);
          ::UpdateWindow(m_hWnd);
          continue;
        }
        if (!answered) {
          answered = true;
          PfDialogModalIdle(m_hWnd);
          continue;
        }
      }
      if (!pfmfc::GetAndDispatch(msg)) {
        ::PostQuitMessage((int)msg.wParam);  // the quit is for the loop outside
        m_nModalResult = -1;
        break;
      }
    }
  }
  m_bContinueModal = FALSE;
  if (enableOwner) ::EnableWindow(hWndOwner, TRUE);
  if (hWndOwner != NULL && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndOwner);
  if (m_hWnd != NULL) {
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    DestroyWindow();
  }
  m_pParentWnd = pSavedParent;
  PostModal();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  if (m_bContinueModal) EndModalLoop(nResult);
  if (m_hWnd != NULL) ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return Default(); }

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;  // the dialog manager gives the focus to the first control
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the data exchange told the user; the dialog stays open
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Keys and mouse messages for the dialog's windows go through the dialog manager's keyboard interface.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
               (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
  return input && ::IsDialogMessage(m_hWnd, pMsg);
}

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)PfSafeHwnd(pWndCtrl), 1L); }
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0); }
