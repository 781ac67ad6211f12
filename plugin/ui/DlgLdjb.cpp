// The two-point placement dialog: its values live in the members the jig reads; section ldjb of the settings gives
// their first values, and only the wiring choice is stored back, at the close box.
#include "DlgLdjb.h"

#include <commctrl.h>

#include <cstdlib>

#include "DlgLeaderSet.h"
#include "DlgRybz.h"
#include "LayoutDlgFrame.h"

namespace {

// Keeps the placement parameters in public members, so that outside code can read them at any
// moment without touching a control. OnInitDialog loads their first values and showMembers pushes
// them into the controls; from then on a handler for each control pulls its new state back into
// its member. Closing through the system menu or the close box also ends the layout command,
// before the base class handles the message.
const int kMinCount = 1;
const int kMaxCount = 100;

// Goes through atoi, so an empty box or one that starts with a letter gives 0, and "12a" gives 12.
int itemInt(const CWnd* pDlg, int nID) {
  CString text;
  pDlg->GetDlgItemText(nID, text);
  return atoi(text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgLdjb, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgLdjb, CAcUiDialog)
ON_BN_CLICKED(IDC_LDJB_BYNUM, OnLayBy)
ON_BN_CLICKED(IDC_LDJB_BYDIS, OnLayBy)
ON_EN_KILLFOCUS(IDC_LDJB_BLKNUM, OnKillfocusBlkNum)
ON_EN_KILLFOCUS(IDC_LDJB_BLKDIS, OnKillfocusBlkDis)
ON_CBN_SELCHANGE(IDC_LDJB_BLKROT, OnSelchangeBlkRot)
ON_CBN_SELCHANGE(IDC_LDJB_BLKSIDE, OnSelchangeBlkSide)
ON_BN_CLICKED(IDC_LDJB_LINKLINE, OnLinkLine)
ON_BN_CLICKED(IDC_LDJB_SELLINE, OnSelectLine)
ON_EN_CHANGE(IDC_LDJB_LINENAME, OnChangeLineName)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CDlgLdjb::CDlgLdjb(CWnd* pParent)
    : CAcUiDialog(IDD_LDJB, pParent),
      m_nBlkNum(2),
      m_dBlkDis(0),
      m_bBlkNum(0),
      m_nBlkRot(0),
      m_nBlkSide(0),
      m_bLinkLine(0) {}

CDlgLdjb::~CDlgLdjb() {}

// Only attaches control objects; the value members are not exchanged here, so UpdateData would not
// change them.
void CDlgLdjb::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LDJB_BLKNUM, m_editBlkNum);
  DDX_Control(pDX, IDC_LDJB_BLKDIS, m_editBlkDis);
  DDX_Control(pDX, IDC_LDJB_BLKROT, m_cmbBlkRot);
  DDX_Control(pDX, IDC_LDJB_BLKSIDE, m_cmbBlkSideDis);
  DDX_Control(pDX, IDC_LDJB_BYNUM, m_rdoBlkNum);
  DDX_Control(pDX, IDC_LDJB_LINKLINE, m_chkLinkLine);
  DDX_Control(pDX, IDC_LDJB_LINENAME, m_editLineName);
}

BOOL CDlgLdjb::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  // The base call above has run DoDataExchange, so the combo objects are attached by now. Both
  // lists must be filled before showMembers, because SetCurSel can select only an entry that
  // exists.
  CLayoutDlgFrame::AddRotationEntries(&m_cmbBlkRot);
  CLayoutDlgFrame::AddEdgeEntries(&m_cmbBlkSideDis);
  SendDlgItemMessage(IDC_LDJB_BLKNUM_SPIN, UDM_SETRANGE32, kMinCount, kMaxCount);
  m_nBlkNum = CLayoutDlgFrame::ReadIntSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKNUM, "2");
  m_dBlkDis = CLayoutDlgFrame::ReadIntSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKDIS, "3000");
  m_nBlkRot = CLayoutDlgFrame::ReadIntSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKROT, "0");
  m_nBlkSide = CLayoutDlgFrame::ReadIntSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKSIDE, "0");
  m_bLinkLine = CLayoutDlgFrame::ReadIntSetting(VALMO_LDJB_SECTION, VALMO_LDJB_ISLINKLINE, "1");
  m_bBlkNum = CLayoutDlgFrame::ReadIntSetting(VALMO_LDJB_SECTION, VALMO_LDJB_ISBLKNUM, "1");
  CheckRadioButton(IDC_LDJB_BYNUM, IDC_LDJB_BYDIS, m_bBlkNum ? IDC_LDJB_BYNUM : IDC_LDJB_BYDIS);
  // The box's change handler takes the wire type into m_strLineName.
  m_editLineName.SetWindowText(
      CLayoutDlgFrame::ReadSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_LINENAME, VALMO_DEFAULT_LINE_NAME));
  showMembers();
  return TRUE;
}

// One-way, from members to controls. SetCurSel and SetCheck send no selection or click
// notification, and the two edit boxes are listened to only for loss of focus, so no handler runs
// back from here.
void CDlgLdjb::showMembers() {
  CString text;
  text.Format("%d", m_nBlkNum);
  m_editBlkNum.SetWindowText(text);
  text.Format("%d", int(m_dBlkDis));
  m_editBlkDis.SetWindowText(text);
  m_cmbBlkRot.SetCurSel(m_nBlkRot);
  m_cmbBlkSideDis.SetCurSel(m_nBlkSide);
  m_chkLinkLine.SetCheck(m_bLinkLine ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgLdjb::OnLayBy() {
  // A value typed just before the click is kept, whether or not its box saw the focus leave.
  OnKillfocusBlkNum();
  OnKillfocusBlkDis();
  // Both radio buttons share this handler, and they have already switched when it runs, so the
  // state of the first one tells which was chosen.
  m_bBlkNum = m_rdoBlkNum.GetCheck() == BST_CHECKED ? 1 : 0;
  m_editBlkNum.EnableWindow(m_bBlkNum);
  m_editBlkDis.EnableWindow(!m_bBlkNum);
  // Rewrites the boxes from the members, so a spacing typed as "2.5" now reads 2.
  showMembers();
}

void CDlgLdjb::OnKillfocusBlkNum() { m_nBlkNum = itemInt(this, IDC_LDJB_BLKNUM); }

// The spacing is a whole number: "2.5" is 2.
void CDlgLdjb::OnKillfocusBlkDis() { m_dBlkDis = itemInt(this, IDC_LDJB_BLKDIS); }

void CDlgLdjb::OnSelchangeBlkRot() { m_nBlkRot = m_cmbBlkRot.GetCurSel(); }

void CDlgLdjb::OnSelchangeBlkSide() { m_nBlkSide = m_cmbBlkSideDis.GetCurSel(); }

void CDlgLdjb::OnLinkLine() { m_bLinkLine = m_chkLinkLine.GetCheck() == BST_CHECKED ? 1 : 0; }

void CDlgLdjb::OnChangeLineName() { m_editLineName.GetWindowText(m_strLineName); }

void CDlgLdjb::OnSelectLine() {
  CString name;
  // Setting the text raises the box's change notification, and so OnChangeLineName updates
  // m_strLineName. When nothing is chosen, both the box and the member keep the old name.
  if (CLayoutDlgFrame::ChooseWireType(VALMO_LEADERSET_EDIT, name)) m_editLineName.SetWindowText(name);
}

void CDlgLdjb::OnMouseMove(UINT nFlags, CPoint point) {
  CLayoutDlgFrame::NoteMouseOver();
  CAcUiDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgLdjb::OnAcadKeepFocus(WPARAM, LPARAM) { return CLayoutDlgFrame::KeepFocusAnswer(); }

void CDlgLdjb::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of the command itself, so they are masked off first: 0xF063
  // becomes 0xF060, which is SC_CLOSE.
  if ((nID & 0xFFF0) == SC_CLOSE) {
    CLayoutDlgFrame::WriteSetting(VALMO_LDJB_SECTION, VALMO_LDJB_ISLINKLINE, m_bLinkLine);
    CLayoutDlgFrame::EndLayoutCommand();
  }
  CAcUiDialog::OnSysCommand(nID, lParam);
}
