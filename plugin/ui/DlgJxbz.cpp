// The rectangular array dialog: its settings and the members the array placement reads.
#include "DlgJxbz.h"

#include <afxcmn.h>

#include "DlgLeaderSet.h"
#include "LayoutDlgFrame.h"

namespace {

// Limits the spins only; a number typed into a box is taken as it is.
const short kCountMax = 100;

CString boxText(const CWnd& box) {
  CString text;
  box.GetWindowText(text);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgJxbz, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgJxbz, CAcUiDialog)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_WM_SYSCOMMAND()
ON_EN_KILLFOCUS(IDC_JXBZ_ROWNUM, OnKillfocusRowNum)
ON_EN_KILLFOCUS(IDC_JXBZ_COLNUM, OnKillfocusColNum)
ON_EN_KILLFOCUS(IDC_JXBZ_ROWANGLE, OnKillfocusRowAngle)
ON_CBN_SELCHANGE(IDC_JXBZ_LINKMODE, OnSelchangeLinkMode)
ON_CBN_SELCHANGE(IDC_JXBZ_BLKROT, OnSelchangeBlkRot)
ON_CBN_SELCHANGE(IDC_JXBZ_SIDEDIS, OnSelchangeSideDis)
ON_BN_CLICKED(IDC_JXBZ_KUAXIAN, OnKuaXian)
ON_BN_CLICKED(IDC_JXBZ_CHOOSE_LINE, OnChooseLine)
END_MESSAGE_MAP()

CDlgJxbz::CDlgJxbz(CWnd* pParent)
    : CAcUiDialog(IDD_JXBZ, pParent),
      m_nRowNum(2),
      m_nColNum(2),
      m_dRowAngle(0),
      m_nLinkMode(VALMO_JXBZ_LINK_NONE),
      m_dBlkRot(0),
      m_nBlkSideDis(0),
      m_bHasKuaXian(1) {}

CDlgJxbz::~CDlgJxbz() {}

// Only controls are attached here, no values: the public members are filled by loadSettings and
// then by the handlers, so UpdateData does not refresh them.
void CDlgJxbz::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_JXBZ_ROWNUM, m_editRowNum);
  DDX_Control(pDX, IDC_JXBZ_COLNUM, m_editColNum);
  DDX_Control(pDX, IDC_JXBZ_ROWANGLE, m_editRowAngle);
  DDX_Control(pDX, IDC_JXBZ_LINKMODE, m_cmbLinkMode);
  DDX_Control(pDX, IDC_JXBZ_BLKROT, m_cmbBlkRot);
  DDX_Control(pDX, IDC_JXBZ_SIDEDIS, m_cmbBlkSideDis);
  DDX_Control(pDX, IDC_JXBZ_KUAXIAN, m_chkKuaXian);
  DDX_Control(pDX, IDC_JXBZ_LINENAME, m_editLineName);
}

// The order matters: the base call attaches the controls, and the lists must have their entries
// before loadSettings selects one, since selecting in an empty list fails.
BOOL CDlgJxbz::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  initSpins();
  fillLists();
  loadSettings();
  return TRUE;
}

void CDlgJxbz::initSpins() {
  // The spins have no member variables, so they are reached by id. The message takes the lower
  // limit first, then the upper one: 0 to 100.
  for (int id : {IDC_JXBZ_ROWNUM_SPIN, IDC_JXBZ_COLNUM_SPIN}) SendDlgItemMessage(id, UDM_SETRANGE32, 0, kCountMax);
}

void CDlgJxbz::fillLists() {
  // The order of the entries must follow the VALMO_JXBZ_LINK constants, because the list index
  // itself is stored as the wiring mode.
  CLayoutDlgFrame::AddListEntries(&m_cmbLinkMode, {"不接线", "行向接线", "列向接线"});
  CLayoutDlgFrame::AddRotationEntries(&m_cmbBlkRot);
  CLayoutDlgFrame::AddEdgeEntries(&m_cmbBlkSideDis);
}

// The boxes show the settings' texts as they stand; the members take their numbers. An index outside a list leaves
// it without a selection while the member keeps the number.
void CDlgJxbz::loadSettings() {
  // Setting texts and selections from code raises neither a kill-focus nor a selection message, so
  // loading writes nothing back to the settings. A text such as "12a" shows unchanged in the box
  // while atoi gives 12; one without leading digits gives 0.
  const CString rows = CLayoutDlgFrame::ReadSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_ROWNUM, "2");
  m_nRowNum = atoi(rows);
  m_editRowNum.SetWindowText(rows);
  const CString cols = CLayoutDlgFrame::ReadSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_COLNUM, "2");
  m_nColNum = atoi(cols);
  m_editColNum.SetWindowText(cols);
  const CString angle = CLayoutDlgFrame::ReadSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_ROWANGLE, "0");
  m_dRowAngle = atof(angle);
  m_editRowAngle.SetWindowText(angle);
  // Replaces the constructor's 1, which holds only until the window is made; with no stored
  // setting the jumpers start switched off.
  m_bHasKuaXian = CLayoutDlgFrame::ReadIntSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_KUAXIAN, "0");
  m_chkKuaXian.SetCheck(m_bHasKuaXian != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_nLinkMode = CLayoutDlgFrame::ReadIntSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_LINKMODE, "0");
  m_cmbLinkMode.SetCurSel(m_nLinkMode);
  m_dBlkRot = CLayoutDlgFrame::ReadRealSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_BLKROT, "0");
  // The member is a list index held as a double: a stored "1" becomes 1.0 and selects the second
  // entry, 90 degrees.
  m_cmbBlkRot.SetCurSel(int(m_dBlkRot));
  m_nBlkSideDis = int(CLayoutDlgFrame::ReadRealSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_SIDEDIS, "0"));
  m_cmbBlkSideDis.SetCurSel(m_nBlkSideDis);
  m_strLineName = CLayoutDlgFrame::ReadSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_LINENAME, VALMO_DEFAULT_LINE_NAME);
  m_editLineName.SetWindowText(m_strLineName);
}

void CDlgJxbz::OnMouseMove(UINT nFlags, CPoint point) {
  CLayoutDlgFrame::NoteMouseOver();
  CAcUiDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgJxbz::OnAcadKeepFocus(WPARAM, LPARAM) { return CLayoutDlgFrame::KeepFocusAnswer(); }

void CDlgJxbz::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of the command itself, so they are masked off before comparing:
  // 0xF063 still counts as SC_CLOSE, 0xF060.
  if ((nID & 0xFFF0) == SC_CLOSE) {
    // OnSelchangeLinkMode may have cleared the flag without storing it, so its last state is
    // written on closing.
    CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_KUAXIAN, m_bHasKuaXian);
    CLayoutDlgFrame::EndLayoutCommand();
  }
  CAcUiDialog::OnSysCommand(nID, lParam);
}

// Runs when the box loses the focus, so a half-typed number never reaches the member. The number
// is stored, not the text: "12a" is written as 12.
void CDlgJxbz::OnKillfocusRowNum() {
  m_nRowNum = atoi(boxText(m_editRowNum));
  CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_ROWNUM, m_nRowNum);
}

void CDlgJxbz::OnKillfocusColNum() {
  m_nColNum = atoi(boxText(m_editColNum));
  CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_COLNUM, m_nColNum);
}

void CDlgJxbz::OnKillfocusRowAngle() {
  const CString angle = boxText(m_editRowAngle);
  m_dRowAngle = atof(angle);
  // Unlike the counts, the angle is stored as the text typed, so its decimals come back as the
  // designer wrote them.
  CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_ROWANGLE, angle);
}

void CDlgJxbz::OnSelchangeLinkMode() {
  m_nLinkMode = m_cmbLinkMode.GetCurSel();
  CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_LINKMODE, m_nLinkMode);
  // Without wiring there is nothing to jump.
  if (m_nLinkMode == VALMO_JXBZ_LINK_NONE) {
    // SetCheck sends no click message, so OnKuaXian does not run and the member has to be cleared
    // by hand. Choosing a wiring mode again does not bring the check mark back.
    m_chkKuaXian.SetCheck(BST_UNCHECKED);
    m_bHasKuaXian = 0;
  }
}

void CDlgJxbz::OnSelchangeBlkRot() {
  const int index = m_cmbBlkRot.GetCurSel();
  // Holds the index, not the angle: the fourth entry gives 3, which stands for 270 degrees.
  m_dBlkRot = index;
  CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_BLKROT, index);
}

void CDlgJxbz::OnSelchangeSideDis() {
  m_nBlkSideDis = m_cmbBlkSideDis.GetCurSel();
  CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_SIDEDIS, m_nBlkSideDis);
}

void CDlgJxbz::OnKuaXian() {
  m_bHasKuaXian = m_chkKuaXian.GetCheck() == BST_CHECKED ? 1 : 0;
  CLayoutDlgFrame::WriteSetting(VALMO_JXBZ_SECTION, VALMO_JXBZ_KUAXIAN, m_bHasKuaXian);
}

void CDlgJxbz::OnChooseLine() {
  CString name;
  // When no wire type is chosen, the member and the box keep the previous name.
  if (!CLayoutDlgFrame::ChooseWireType(VALMO_LEADERSET_SELECT, name)) return;
  m_strLineName = name;
  m_editLineName.SetWindowText(name);
}
