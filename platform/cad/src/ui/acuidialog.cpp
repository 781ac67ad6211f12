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
