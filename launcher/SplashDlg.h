// CSplashDlg: the splash screen shown while AutoCAD starts: the installation's "logo.bmp" painted by the credits
// control, and an about entry in its system menu.
#pragma once

#include <afxwin.h>

#include "CreditsStatic.h"
#include "Resource.h"

class CSplashDlg : public CDialog {
 public:
  enum { IDD = IDD_SPLASH };

  explicit CSplashDlg(CWnd* pParent = NULL);
  // The picture is installDir + "\support\ToolBarBmp\logo.bmp".
  CSplashDlg(CWnd* pParent, CString installDir);
  ~CSplashDlg() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void addAboutToSystemMenu();
  void showLogo();

  CBitmap m_bitmap;
  // Set once the credits control owns the picture, which it deletes itself.
  int m_bBitmapHandedOver;
  HICON m_hIcon;
  CCreditsStatic m_credits;
  CString m_strInstallDir;
};
