// The pages of the host's tabbed dialogs: made from their application's template when first shown, told of tab
// changes and of the main dialog's end.
#include "acui.h"
#include "aduiTabExtension.h"
#include "pflog.h"
#include "pfresource.h"

IMPLEMENT_DYNAMIC(CAdUiTabChildDialog, CDialog)
IMPLEMENT_DYNAMIC(CAcUiTabChildDialog, CAdUiTabChildDialog)

CAdUiTabChildDialog::CAdUiTabChildDialog(CWnd* pParent, HINSTANCE hDialogResource)
    : CDialog(hDialogResource != NULL ? hDialogResource : PfThisModuleHandle()), m_hDialogResource(hDialogResource) {
  m_pParentWnd = pParent;
}

CAdUiTabChildDialog::~CAdUiTabChildDialog() = default;

void CAdUiTabChildDialog::OnTabActivation(BOOL) {}

BOOL CAdUiTabChildDialog::OnTabChanging() { return TRUE; }

void CAdUiTabChildDialog::OnMainDialogOK() {}

void CAdUiTabChildDialog::OnMainDialogCancel() {}

void CAdUiTabChildDialog::OnMainDialogHelp() {}

BOOL CAdUiTabChildDialog::pfCreatePage(HINSTANCE hResources, UINT resId, CWnd* pMainDialog, const RECT& area) {
  if (m_hWnd != NULL) return TRUE;
  m_lpszTemplateName = MAKEINTRESOURCE(resId);
  m_hCallerModule = hResources;
  LPCDLGTEMPLATE lpTemplate = PfFindDialogTemplate(hResources, m_lpszTemplateName);
  if (lpTemplate == NULL) {
    PfLog("tabbed dialog: the page's resources hold no dialog #%u", resId);
    return FALSE;
  }
  m_pMainDialog = pMainDialog;
  if (!CreateIndirect(lpTemplate, pMainDialog)) return FALSE;
  // A page sits over the tab's area, above the tab control that frames it.
  ::SetWindowPos(m_hWnd, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top, 0);
  return TRUE;
}

CAcUiTabChildDialog::CAcUiTabChildDialog(CWnd* pParent, HINSTANCE hDialogResource)
    : CAdUiTabChildDialog(pParent, hDialogResource) {}

CAcUiTabChildDialog::~CAcUiTabChildDialog() = default;

CAdUiTabExtensionManager::~CAdUiTabExtensionManager() = default;
