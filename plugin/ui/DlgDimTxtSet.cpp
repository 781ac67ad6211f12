// The annotation text dialog: its template, kept in front of the host while it runs.
#include "DlgDimTxtSet.h"

IMPLEMENT_DYNAMIC(CDlgDimTxtSet, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgDimTxtSet, CAcUiDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
END_MESSAGE_MAP()

CDlgDimTxtSet::CDlgDimTxtSet(CWnd* pParent, HINSTANCE hInstance) : CAcUiDialog(IDD_DIMTXTSET, pParent, hInstance) {}

CDlgDimTxtSet::~CDlgDimTxtSet() {}

LRESULT CDlgDimTxtSet::OnAcadKeepFocus(WPARAM, LPARAM) { return 1; }
