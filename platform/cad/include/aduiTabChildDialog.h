// CAdUiTabChildDialog: a page of one of the host's tabbed dialogs, made from a template of the application that
// adds it (CAdUiTabExtensionManager::AddTab).
#pragma once

#include <afxwin.h>

#include "pfapi.h"

class CAdUiTabExtensionManager;

// The host makes the page's window the first time its tab is shown, as a child of the tabbed dialog over the tab's
// area. Before another tab is chosen it asks OnTabChanging of the shown page (FALSE keeps it), then tells the page
// left (OnTabActivation(FALSE)) and the page shown (OnTabActivation(TRUE)). When the tabbed dialog ends with OK
// (or Cancel) every page that has a window hears OnMainDialogOK (OnMainDialogCancel); the windows are destroyed
// with the dialog, the page objects stay their application's.
class PF_API CAdUiTabChildDialog : public CDialog {
  DECLARE_DYNAMIC(CAdUiTabChildDialog)

 public:
  explicit CAdUiTabChildDialog(CWnd* pParent = NULL, HINSTANCE hDialogResource = NULL);
  ~CAdUiTabChildDialog() override;

  virtual void OnTabActivation(BOOL bActivate);
  virtual BOOL OnTabChanging();
  virtual void OnMainDialogOK();
  virtual void OnMainDialogCancel();
  virtual void OnMainDialogHelp();

  // The tabbed dialog the page is shown in (null before its window is made).
  CWnd* GetMainDialog() const { return m_pMainDialog; }

 protected:
  HINSTANCE m_hDialogResource;

 private:
  // The host's tabbed dialog makes the page from its template in its application's resources, as AddTab gave them
  // (PfHostAccess, pfhostaccess.h).
  friend class PfHostAccess;
  BOOL pfCreatePage(HINSTANCE hResources, UINT resId, CWnd* pMainDialog, const RECT& area);

  CWnd* m_pMainDialog = NULL;
};
