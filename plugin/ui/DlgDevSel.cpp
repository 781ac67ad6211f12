// The value picker of the wire annotation dialog.
#include "DlgDevSel.h"

IMPLEMENT_DYNAMIC(CDlgDevSel, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgDevSel, CAcUiDialog)
END_MESSAGE_MAP()

CDlgDevSel::CDlgDevSel(CString strKind, CWnd* pParent, HINSTANCE hInstance)
    : CAcUiDialog(IDD_DEVSEL, pParent, hInstance), m_strKind(strKind) {}

CDlgDevSel::~CDlgDevSel() {}

void CDlgDevSel::DoDataExchange(CDataExchange* pDX) { CAcUiDialog::DoDataExchange(pDX); }
BOOL CDlgDevSel::OnInitDialog() { return CAcUiDialog::OnInitDialog(); }
void CDlgDevSel::OnOK() { CAcUiDialog::OnOK(); }
LRESULT CDlgDevSel::OnAcadKeepFocus(WPARAM, LPARAM) { return 1; }
void CDlgDevSel::OnSelchangeItems() {}
void CDlgDevSel::fillItems() {}
CString CDlgDevSel::describe(const CString&) const { return CString(); }
