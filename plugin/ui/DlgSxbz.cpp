// The fan placement dialog: its values live in the members the fan jig reads and in section sxjb of the settings.
#include "DlgSxbz.h"

#include <commctrl.h>

#include <cstdlib>

#include "DlgLeaderSet.h"
#include "DlgRybz.h"
#include "LayoutDlgFrame.h"

namespace {

// Ticks of the count spins.
const int kMinCount = 1;
const int kMaxCount = 100;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSxbz, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgSxbz, CAcUiDialog)
ON_CBN_SELCHANGE(IDC_SXBZ_BLKROT, OnSelchangeBlkRot)
ON_EN_CHANGE(IDC_SXBZ_ROWNUM, OnChangeRowNum)
ON_EN_CHANGE(IDC_SXBZ_PERROW, OnChangeBlkNumPerRow)
ON_EN_CHANGE(IDC_SXBZ_MINSPERROW, OnChangeMinsPerRow)
ON_BN_CLICKED(IDC_SXBZ_ISMINSPERROW, OnMinsPerRow)
ON_CBN_SELCHANGE(IDC_SXBZ_BLKSIDE, OnSelchangeBlkSide)
ON_BN_CLICKED(IDC_SXBZ_NOLINKLINE, OnNoLinkLine)
ON_BN_CLICKED(IDC_SXBZ_SELLINE, OnSelectLine)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CDlgSxbz::CDlgSxbz(CWnd* pParent) : CAcUiDialog(IDD_SXBZ, pParent) {}

CDlgSxbz::~CDlgSxbz() {}

// Only binds controls to members; no value passes through here, so UpdateData would neither fill
// nor read the numbers. showMembers and the change handlers do that instead.
void CDlgSxbz::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SXBZ_BLKROT, m_cmbBlkRot);
  DDX_Control(pDX, IDC_SXBZ_ROWNUM, m_editRowNum);
  DDX_Control(pDX, IDC_SXBZ_PERROW, m_editBlkNumPerRow);
  DDX_Control(pDX, IDC_SXBZ_MINSPERROW, m_editMinsPerRow);
  DDX_Control(pDX, IDC_SXBZ_BLKSIDE, m_cmbBlkSideDis);
  DDX_Control(pDX, IDC_SXBZ_ISMINSPERROW, m_chkMinsPerRow);
  DDX_Control(pDX, IDC_SXBZ_NOLINKLINE, m_chkNoLinkLine);
  DDX_Control(pDX, IDC_SXBZ_LINENAME, m_editLineName);
}

// The order matters: the base call binds the controls, the lists get their entries before
// showMembers selects one by index, and the members are read before the boxes show them.
BOOL CDlgSxbz::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  CLayoutDlgFrame::AddRotationEntries(&m_cmbBlkRot);
  CLayoutDlgFrame::AddEdgeEntries(&m_cmbBlkSideDis);
  const int spins[] = {IDC_SXBZ_ROWNUM_SPIN, IDC_SXBZ_PERROW_SPIN, IDC_SXBZ_MINSPERROW_SPIN};
  for (int nID : spins) SendDlgItemMessage(nID, UDM_SETRANGE32, kMinCount, kMaxCount);
  // The row boxes take their texts from the members, and their change handlers store them back at once.
  m_nBlkRot = CLayoutDlgFrame::ReadIntSetting(VALMO_SXJB_SECTION, VALMO_SXJB_BLKROT, "0");
  m_nRowNum = CLayoutDlgFrame::ReadIntSetting(VALMO_SXJB_SECTION, VALMO_SXJB_ROWNUM, "4");
  m_nBlkNumPerRow = CLayoutDlgFrame::ReadIntSetting(VALMO_SXJB_SECTION, VALMO_SXJB_PERROW, "4");
  m_nMinsPerRow = CLayoutDlgFrame::ReadIntSetting(VALMO_SXJB_SECTION, VALMO_SXJB_MINSPERROW, "1");
  m_bMinsPerRow = CLayoutDlgFrame::ReadIntSetting(VALMO_SXJB_SECTION, VALMO_SXJB_ISMINSPERROW, "1");
  // The edge distance has no key of its own: every fan starts at half a spacing.
  m_nBlkSide = 0;
  m_bNoLinkLine = CLayoutDlgFrame::ReadIntSetting(VALMO_SXJB_SECTION, VALMO_SXJB_NOLINKLINE, "1");
  // The starting wire type comes from the free placement's section; a type chosen in this dialog
  // goes into the member and the box and is not written back by this class.
  m_strLineName = CLayoutDlgFrame::ReadSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_LINENAME, VALMO_DEFAULT_LINE_NAME);
  // takeRowValue ignores changes while this is false, so notifications raised during setup cannot
  // overwrite the members. Set before showMembers, it lets the filling of the three row boxes
  // write their values to the settings, defaults included.
  m_bLoaded = true;
  showMembers();
  return TRUE;
}

// SetWindowText raises EN_CHANGE at once, whereas SetCurSel and SetCheck notify nobody. Each row
// handler touches just its own member, so filling one box leaves the values still to be shown
// intact.
void CDlgSxbz::showMembers() {
  m_cmbBlkRot.SetCurSel(m_nBlkRot);
  CString text;
  text.Format("%d", m_nRowNum);
  m_editRowNum.SetWindowText(text);
  text.Format("%d", m_nBlkNumPerRow);
  m_editBlkNumPerRow.SetWindowText(text);
  text.Format("%d", m_nMinsPerRow);
  m_editMinsPerRow.SetWindowText(text);
  m_chkMinsPerRow.SetCheck(m_bMinsPerRow ? BST_CHECKED : BST_UNCHECKED);
  m_cmbBlkSideDis.SetCurSel(m_nBlkSide);
  m_chkNoLinkLine.SetCheck(m_bNoLinkLine ? BST_CHECKED : BST_UNCHECKED);
  m_editLineName.SetWindowText(m_strLineName);
}

// Runs at each edit, not when the box is left: typing 12 into an empty box stores 1, then 12, in
// both the member and the settings. The caller passes the member by reference with its matching
// key, and the two must belong to the same box.
void CDlgSxbz::takeRowValue(int nID, int& value, const char* key) {
  if (!m_bLoaded) return;
  CString text;
  GetDlgItemText(nID, text);
  // An emptied box is a value being retyped: the last one stays.
  if (text.IsEmpty()) return;
  value = atoi(text);
  CLayoutDlgFrame::WriteSetting(VALMO_SXJB_SECTION, key, value);
}

void CDlgSxbz::OnChangeRowNum() { takeRowValue(IDC_SXBZ_ROWNUM, m_nRowNum, VALMO_SXJB_ROWNUM); }

void CDlgSxbz::OnChangeBlkNumPerRow() { takeRowValue(IDC_SXBZ_PERROW, m_nBlkNumPerRow, VALMO_SXJB_PERROW); }

void CDlgSxbz::OnChangeMinsPerRow() { takeRowValue(IDC_SXBZ_MINSPERROW, m_nMinsPerRow, VALMO_SXJB_MINSPERROW); }

// Keeps the list index, so the meaning of the number rests on the order in which
// AddRotationEntries fills the list. The choice goes to the member alone, not to the settings.
void CDlgSxbz::OnSelchangeBlkRot() { m_nBlkRot = m_cmbBlkRot.GetCurSel(); }

void CDlgSxbz::OnSelchangeBlkSide() { m_nBlkSide = m_cmbBlkSideDis.GetCurSel(); }

void CDlgSxbz::OnMinsPerRow() { m_bMinsPerRow = m_chkMinsPerRow.GetCheck() == BST_CHECKED ? 1 : 0; }

// Unlike the row values, this flag reaches the settings only when the dialog is closed, in
// OnSysCommand.
void CDlgSxbz::OnNoLinkLine() { m_bNoLinkLine = m_chkNoLinkLine.GetCheck() == BST_CHECKED ? 1 : 0; }

// When ChooseWireType returns false, member and box both keep the previous wire type.
void CDlgSxbz::OnSelectLine() {
  CString name;
  if (!CLayoutDlgFrame::ChooseWireType(VALMO_LEADERSET_SELECT, name)) return;
  m_strLineName = name;
  m_editLineName.SetWindowText(name);
}

void CDlgSxbz::OnMouseMove(UINT nFlags, CPoint point) {
  CLayoutDlgFrame::NoteMouseOver();
  CAcUiDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgSxbz::OnAcadKeepFocus(WPARAM, LPARAM) { return CLayoutDlgFrame::KeepFocusAnswer(); }

// Windows uses the low four bits of the command internally, so they are masked off before
// comparing: 0xF063 still counts as SC_CLOSE, 0xF060. The flag is saved and the layout command
// ended before the base class handles the close; other commands, such as moving the window, go
// straight to it.
void CDlgSxbz::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == SC_CLOSE) {
    CLayoutDlgFrame::WriteSetting(VALMO_SXJB_SECTION, VALMO_SXJB_NOLINKLINE, m_bNoLinkLine);
    CLayoutDlgFrame::EndLayoutCommand();
  }
  CAcUiDialog::OnSysCommand(nID, lParam);
}
