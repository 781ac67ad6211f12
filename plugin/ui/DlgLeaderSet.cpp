// The wire type dialog.
#include "DlgLeaderSet.h"

IMPLEMENT_DYNAMIC(CDlgLeaderSet, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgLeaderSet, CAcUiDialog)
END_MESSAGE_MAP()

CDlgLeaderSet::CDlgLeaderSet(int mode, CWnd* pParent) : CAcUiDialog(IDD_LEADERSET, pParent), m_nMode(mode) {}

CDlgLeaderSet::~CDlgLeaderSet() {}

void CDlgLeaderSet::DoDataExchange(CDataExchange* pDX) { CAcUiDialog::DoDataExchange(pDX); }

BOOL CDlgLeaderSet::OnInitDialog() { return CAcUiDialog::OnInitDialog(); }

void CDlgLeaderSet::OnOK() { CAcUiDialog::OnOK(); }

void CDlgLeaderSet::OnMouseMove(UINT, CPoint) {}
LRESULT CDlgLeaderSet::OnAcadKeepFocus(WPARAM, LPARAM) { return 0; }
void CDlgLeaderSet::OnSelchangeName() {}
void CDlgLeaderSet::OnEditchangeName() {}
void CDlgLeaderSet::OnApply() {}
void CDlgLeaderSet::OnDelete() {}
void CDlgLeaderSet::OnDimSet() {}
void CDlgLeaderSet::OnLineTypeLib() {}
void CDlgLeaderSet::fillLists() {}
int CDlgLeaderSet::showLeader(const CString&) { return 0; }
tagTwDevSet* CDlgLeaderSet::boxRecord() { return NULL; }
void CDlgLeaderSet::storeRecord(tagTwDevSet*) {}
