// CAdUiTabExtensionManager: what an application gets with kInitDialogMsg to add its pages to one of the host's
// tabbed dialogs.
#pragma once

#include <afxcmn.h>

#include "aduiTabChildDialog.h"

class PF_API CAdUiTabExtensionManager {
 public:
  virtual ~CAdUiTabExtensionManager();

  // The dialog's name ("OptionsDialog").
  virtual CString GetDialogName() const = 0;
  // Adds a page, made later from template resId of hInstResource, under the tab label pszTabName; the tab's index,
  // or -1 for a null dialog or a template the resources do not hold.
  virtual int AddTab(HINSTANCE hInstResource, UINT resId, LPCSTR pszTabName, CAdUiTabChildDialog* pDialog) = 0;
  // The dialog's tab control and the dialog itself.
  virtual CTabCtrl* GetTabControl() const = 0;
  virtual CWnd* GetParent() const = 0;
};
