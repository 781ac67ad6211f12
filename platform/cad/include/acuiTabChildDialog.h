// CAcUiTabChildDialog: the AcUi page of the host's tabbed dialogs (see CAdUiTabChildDialog).
#pragma once

#include "aduiTabChildDialog.h"

class PF_API CAcUiTabChildDialog : public CAdUiTabChildDialog {
  DECLARE_DYNAMIC(CAcUiTabChildDialog)

 public:
  explicit CAcUiTabChildDialog(CWnd* pParent = NULL, HINSTANCE hDialogResource = NULL);
  ~CAcUiTabChildDialog() override;
};
