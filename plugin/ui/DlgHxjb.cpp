// The arc placement dialog: its values live in the members the arc jig reads and in section hxjb of the settings,
// where the count and the spacing are stored as they are typed.
#include "DlgHxjb.h"

#include <commctrl.h>

#include <cstdlib>

#include "DlgLeaderSet.h"
#include "DlgRybz.h"
#include "LayoutDlgFrame.h"

namespace {

// The limits of the count's spin button, set in OnInitDialog.
const int kMinCount = 1;
const int kMaxCount = 100;

// Reads leading digits as atoi does: "12a" gives 12, while an empty box or plain text gives 0.
int itemInt(const CWnd* pDlg, int nID) {
  CString text;
  pDlg->GetDlgItemText(nID, text);
  return atoi(text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgHxjb, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgHxjb, CAcUiDialog)
ON_BN_CLICKED(IDC_HXJB_BYNUM, OnByNum)
ON_BN_CLICKED(IDC_HXJB_BYDIS, OnByDis)
ON_EN_CHANGE(IDC_HXJB_BLKNUM, OnChangeBlkNum)
ON_EN_CHANGE(IDC_HXJB_BLKDIS, OnChangeBlkDis)
ON_CBN_SELCHANGE(IDC_HXJB_BLKROT, OnSelchangeBlkRot)
ON_CBN_SELCHANGE(IDC_HXJB_BLKSIDE, OnSelchangeBlkSide)
ON_BN_CLICKED(IDC_HXJB_LINKLINE, OnLinkLine)
ON_BN_CLICKED(IDC_HXJB_SELLINE, OnSelectLine)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
END_MESSAGE_MAP()

CDlgHxjb::CDlgHxjb(CWnd* pParent) : CAcUiDialog(IDD_HXJB, pParent) {}

CDlgHxjb::~CDlgHxjb() {}

void CDlgHxjb::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HXJB_BLKNUM, m_editBlkNum);
  DDX_Control(pDX, IDC_HXJB_BLKDIS, m_editBlkDis);
  DDX_Control(pDX, IDC_HXJB_BLKROT, m_cmbBlkRot);
  DDX_Control(pDX, IDC_HXJB_BLKSIDE, m_cmbBlkSideDis);
  DDX_Control(pDX, IDC_HXJB_LINKLINE, m_chkLinkLine);
  DDX_Control(pDX, IDC_HXJB_LINENAME, m_editLineName);
}

// The sequence is fixed: list entries first, so that stored indexes can be selected, then the
// members from the settings, then m_bLoaded, and last the boxes from the members.
BOOL CDlgHxjb::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  CLayoutDlgFrame::AddRotationEntries(&m_cmbBlkRot);
  CLayoutDlgFrame::AddEdgeEntries(&m_cmbBlkSideDis);
  SendDlgItemMessage(IDC_HXJB_BLKNUM_SPIN, UDM_SETRANGE32, kMinCount, kMaxCount);
  // The boxes take their texts from the members, and their change handlers store them back at once.
  m_nBlkNum = CLayoutDlgFrame::ReadIntSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKNUM, "2");
  m_dBlkDis = CLayoutDlgFrame::ReadIntSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKDIS, "3000");
  // The rotation is kept as an index into the combo box entries, not as an angle, although the
  // member is a double.
  m_dBlkRot = CLayoutDlgFrame::ReadIntSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKROT, "0");
  m_nBlkSide = CLayoutDlgFrame::ReadIntSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKSIDE, "0");
  m_bLinkLine = CLayoutDlgFrame::ReadIntSetting(VALMO_HXJB_SECTION, VALMO_HXJB_ISLINKLINE, "1");
  m_bBlkNum = CLayoutDlgFrame::ReadIntSetting(VALMO_HXJB_SECTION, VALMO_HXJB_ISBLKNUM, "1");
  // The wire type name comes from the section of another dialog, not from hxjb.
  m_strLineName = CLayoutDlgFrame::ReadSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_LINENAME, VALMO_DEFAULT_LINE_NAME);
  showLayBy();
  // Until this is set, the change handlers ignore EN_CHANGE. Otherwise a notification sent while
  // the dialog is being built could store a box not yet filled, read as 0, over the saved setting.
  m_bLoaded = true;
  showMembers();
  return TRUE;
}

// Exactly one of count and spacing can be edited: with m_bBlkNum at 1 the count box is enabled and
// the spacing box disabled. CheckRadioButton clears the other buttons in the ID range it is given.
void CDlgHxjb::showLayBy() {
  CheckRadioButton(IDC_HXJB_BYNUM, IDC_HXJB_BYDIS, m_bBlkNum ? IDC_HXJB_BYNUM : IDC_HXJB_BYDIS);
  m_editBlkNum.EnableWindow(m_bBlkNum != 0);
  m_editBlkDis.EnableWindow(m_bBlkNum == 0);
}

void CDlgHxjb::showMembers() {
  CString text;
  text.Format("%d", m_nBlkNum);
  m_editBlkNum.SetWindowText(text);
  // The cast is needed because Format takes "%d" as an int, and passing the double itself would be
  // undefined.
  text.Format("%d", int(m_dBlkDis));
  m_editBlkDis.SetWindowText(text);
  m_cmbBlkRot.SetCurSel(int(m_dBlkRot));
  m_cmbBlkSideDis.SetCurSel(m_nBlkSide);
  m_chkLinkLine.SetCheck(m_bLinkLine ? BST_CHECKED : BST_UNCHECKED);
  m_editLineName.SetWindowText(m_strLineName);
}

void CDlgHxjb::OnByNum() {
  // Acts only if the button really is checked, so m_bBlkNum follows the state shown.
  if (IsDlgButtonChecked(IDC_HXJB_BYNUM) != BST_CHECKED) return;
  m_bBlkNum = 1;
  showLayBy();
}

void CDlgHxjb::OnByDis() {
  if (IsDlgButtonChecked(IDC_HXJB_BYDIS) != BST_CHECKED) return;
  m_bBlkNum = 0;
  showLayBy();
}

void CDlgHxjb::OnChangeBlkNum() {
  if (!m_bLoaded) return;
  // Runs at each keystroke, so intermediate texts are stored too: typing 12 into an empty box
  // stores 1, then 12.
  m_nBlkNum = itemInt(this, IDC_HXJB_BLKNUM);
  CLayoutDlgFrame::WriteSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKNUM, m_nBlkNum);
}

// The spacing is a whole number: "2.5" is 2.
void CDlgHxjb::OnChangeBlkDis() {
  if (!m_bLoaded) return;
  m_dBlkDis = itemInt(this, IDC_HXJB_BLKDIS);
  CLayoutDlgFrame::WriteSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKDIS, int(m_dBlkDis));
}

// Stores the entry's index, the form in which showMembers selects it again.
void CDlgHxjb::OnSelchangeBlkRot() { m_dBlkRot = m_cmbBlkRot.GetCurSel(); }

void CDlgHxjb::OnSelchangeBlkSide() { m_nBlkSide = m_cmbBlkSideDis.GetCurSel(); }

void CDlgHxjb::OnLinkLine() { m_bLinkLine = m_chkLinkLine.GetCheck() == BST_CHECKED ? 1 : 0; }

void CDlgHxjb::OnSelectLine() {
  CString name;
  // A cancelled choice leaves both the member and the box as they were.
  if (!CLayoutDlgFrame::ChooseWireType(VALMO_LEADERSET_EDIT, name)) return;
  m_strLineName = name;
  // The message map has no handler for the name box, so member and box are updated together here.
  m_editLineName.SetWindowText(name);
}

// The arc dialog keeps the keyboard focus whenever the host asks, wherever the mouse is.
LRESULT CDlgHxjb::OnAcadKeepFocus(WPARAM, LPARAM) { return 1; }
