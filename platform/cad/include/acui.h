// The host's dialog classes for plug-ins: CAcUiDialog, a dialog made from a template of the resources it is given,
// and the AcUi controls.
#pragma once

#include <afxwin.h>

#include "adui.h"
#include "pfapi.h"

class PF_API CAcUiDialog : public CDialog {
  DECLARE_DYNAMIC(CAcUiDialog)

 public:
  // The template is taken from hDialogResource when it is given; otherwise it is looked for as CDialog does (the
  // current resource handle, the module that constructs the dialog, the program).
  explicit CAcUiDialog(UINT idd, CWnd* pParent = NULL, HINSTANCE hDialogResource = NULL)
      : CDialog(MAKEINTRESOURCE(idd), pParent, hDialogResource != NULL ? hDialogResource : PfThisModuleHandle()),
        m_hDialogResource(hDialogResource) {}
  ~CAcUiDialog() override;

  // -1 (modal) or FALSE (modeless) when the given resources hold no such template.
  INT_PTR DoModal() override;
  using CDialog::Create;
  BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL) override;

 protected:
  HINSTANCE m_hDialogResource;

 private:
  bool TakeTemplate(LPCSTR lpszTemplateName);
};

// The AcUi combo box: attached to a dialog's combo box control through data exchange (DDX_Control).
class PF_API CAcUiComboBox : public CAdUiComboBox {
  DECLARE_DYNAMIC(CAcUiComboBox)

 public:
  CAcUiComboBox();
  ~CAcUiComboBox() override;
};
