// The wire annotation dialog.
#include "DlgLeaderDimSet.h"

IMPLEMENT_DYNAMIC(CDlgLeaderDimSet, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgLeaderDimSet, CAcUiDialog)
END_MESSAGE_MAP()

CDlgLeaderDimSet::CDlgLeaderDimSet(CWnd* pParent, HINSTANCE hInstance)
    : CAcUiDialog(IDD_LEADERDIMSET, pParent, hInstance) {}

CDlgLeaderDimSet::~CDlgLeaderDimSet() {}

void CDlgLeaderDimSet::DoDataExchange(CDataExchange* pDX) { CAcUiDialog::DoDataExchange(pDX); }
BOOL CDlgLeaderDimSet::OnInitDialog() { return CAcUiDialog::OnInitDialog(); }
void CDlgLeaderDimSet::OnOK() { CAcUiDialog::OnOK(); }
LRESULT CDlgLeaderDimSet::OnAcadKeepFocus(WPARAM, LPARAM) { return 1; }
void CDlgLeaderDimSet::OnPickModel() {}
void CDlgLeaderDimSet::OnPickMethod() {}
void CDlgLeaderDimSet::OnPickSite() {}
void CDlgLeaderDimSet::OnPickSpec() {}
void CDlgLeaderDimSet::OnPickLoop() {}
void CDlgLeaderDimSet::OnTubeDia() {}
void CDlgLeaderDimSet::OnGrade() {}
void CDlgLeaderDimSet::OnShort() {}
void CDlgLeaderDimSet::OnAdd() {}
void CDlgLeaderDimSet::OnDelete() {}
void CDlgLeaderDimSet::OnSelchangeHistory() {}
CString CDlgLeaderDimSet::pick(const char*) { return CString(); }
void CDlgLeaderDimSet::showRow(const tagTwDevDim&) {}
void CDlgLeaderDimSet::showText() {}
CString CDlgLeaderDimSet::dimText() { return CString(); }
tagTwDevDim* CDlgLeaderDimSet::newRow() { return NULL; }
