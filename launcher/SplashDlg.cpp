// CSplashDlg: loads the logo into the credits control, sets the launcher's icon and opens the about dialog from
// its system menu.
#include "SplashDlg.h"

#include "BitmapFile.h"
#include "InstallDir.h"

namespace {

const char kLogoFile[] = "\\support\\ToolBarBmp\\logo.bmp";
const int kMenuTextSize = 256;
// System commands keep their low four bits for the system; ids 16 to 31 are the about entry.
const UINT kSystemCommandMask = 0xFFF0;

}  // namespace

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg(CWnd* pParent) : CSplashDlg(pParent, getInstallDir()) {}

CSplashDlg::CSplashDlg(CWnd* pParent, CString installDir)
    : CDialog(IDD, pParent), m_bBitmapHandedOver(0), m_hIcon(NULL), m_strInstallDir(installDir) {
  m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
}

CSplashDlg::~CSplashDlg() {
  if (!m_bBitmapHandedOver) m_bitmap.DeleteObject();
}

void CSplashDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CREDITS, m_credits);
}

BOOL CSplashDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  addAboutToSystemMenu();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  showLogo();
  return TRUE;
}

void CSplashDlg::addAboutToSystemMenu() {
  CMenu* systemMenu = GetSystemMenu(FALSE);
  if (systemMenu == NULL) return;
  char about[kMenuTextSize] = "";
  if (::LoadString(AfxGetResourceHandle(), IDS_ABOUTBOX, about, kMenuTextSize) <= 0 || about[0] == '\0') return;
  systemMenu->AppendMenu(MF_SEPARATOR);
  systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
}

// Without a readable logo the control keeps its plain background.
void CSplashDlg::showLogo() {
  if (!loadBitmapFile(m_strInstallDir + kLogoFile, m_bitmap)) return;
  m_credits.setTransparent(TRUE);
  m_credits.setBackgroundBitmap((HBITMAP)m_bitmap.Detach());
  m_bBitmapHandedOver = 1;
}

void CSplashDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & kSystemCommandMask) == IDM_ABOUTBOX) {
    CDialog about(IDD_ABOUTBOX, this);
    about.DoModal();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}
