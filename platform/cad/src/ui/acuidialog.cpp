// CAcUiDialog: a CDialog whose template comes from the resources given to it, so that a plug-in's dialog is made
// from the plug-in's own template whatever resources are current.
#include "acui.h"

#include "pflog.h"
#include "pfresource.h"

IMPLEMENT_DYNAMIC(CAcUiDialog, CDialog)

CAcUiDialog::~CAcUiDialog() = default;

bool CAcUiDialog::TakeTemplate(LPCSTR lpszTemplateName) {
  if (m_hDialogResource == NULL) return true;
  m_lpDialogTemplate = PfFindDialogTemplate(m_hDialogResource, lpszTemplateName);
  if (m_lpDialogTemplate != NULL) return true;
  PfLog("CAcUiDialog: the resources given hold no dialog %s", PfResourceId(lpszTemplateName).Describe().c_str());
  return false;
}

INT_PTR CAcUiDialog::DoModal() {
  if (!TakeTemplate(m_lpszTemplateName)) return -1;
  return CDialog::DoModal();
}

BOOL CAcUiDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  if (m_hDialogResource == NULL) return CDialog::Create(lpszTemplateName, pParentWnd);
  m_lpszTemplateName = lpszTemplateName;
  if (!TakeTemplate(lpszTemplateName)) return FALSE;
  return CreateIndirect(m_lpDialogTemplate, pParentWnd);
}

// The dialog and the dialogs that own it are hidden (a nested dialog's owners would otherwise stay over the
// drawing); the first window of the chain that is no dialog, the one a modal loop disables, takes the input.
void CAcUiDialog::BeginEditorCommand() {
  if (m_bEditorCommand || m_hWnd == NULL) return;
  m_bEditorCommand = true;
  m_hiddenForEditor.clear();
  m_hEnabledForEditor = NULL;
  const HWND hFocus = ::GetFocus();
  m_hFocusForEditor = hFocus != NULL && ::IsChild(m_hWnd, hFocus) ? hFocus : NULL;
  HWND hWnd = m_hWnd;
  while (hWnd != NULL) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) break;
    if (::IsWindowVisible(hWnd)) {
      ::ShowWindow(hWnd, SW_HIDE);
      m_hiddenForEditor.push_back(hWnd);
    }
    hWnd = ::GetWindow(hWnd, GW_OWNER);
  }
  if (hWnd != NULL && !::IsWindowEnabled(hWnd)) {
    ::EnableWindow(hWnd, TRUE);
    m_hEnabledForEditor = hWnd;
  }
  if (hWnd != NULL) ::SetFocus(hWnd);
}

void CAcUiDialog::EndEditorCommand(BOOL restoreDialogs) {
  if (!m_bEditorCommand) return;
  m_bEditorCommand = false;
  if (m_hEnabledForEditor != NULL && ::IsWindow(m_hEnabledForEditor)) ::EnableWindow(m_hEnabledForEditor, FALSE);
  m_hEnabledForEditor = NULL;
  if (restoreDialogs) {
    // Owners first, so that this dialog comes back over them.
    for (auto it = m_hiddenForEditor.rbegin(); it != m_hiddenForEditor.rend(); ++it)
      if (::IsWindow(*it)) ::ShowWindow(*it, SW_SHOW);
    if (m_hWnd != NULL && ::IsWindowVisible(m_hWnd)) {
      ::SetActiveWindow(m_hWnd);
      const bool backToControl = m_hFocusForEditor != NULL && ::IsWindow(m_hFocusForEditor);
      ::SetFocus(backToControl ? m_hFocusForEditor : m_hWnd);
    }
  }
  m_hFocusForEditor = NULL;
  m_hiddenForEditor.clear();
}

void CAcUiDialog::CompleteEditorCommand(BOOL restoreDialogs) { EndEditorCommand(restoreDialogs); }

void CAcUiDialog::CancelEditorCommand() { EndEditorCommand(TRUE); }
