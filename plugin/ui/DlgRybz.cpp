// The free placement dialog: its settings, its layer list and the members the free placement reads.
#include "DlgRybz.h"

#include <afxcmn.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CodeTables.h"
#include "DlgItemText.h"
#include "DlgLeaderSet.h"
#include "GloableVar.h"
#include "LayoutDlgFrame.h"

namespace {

// A layer row marked so is not offered.
const char kNotLoaded[] = "F";
const short kBianhaoMax = 100;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgRybz, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgRybz, CAcUiDialog)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_WM_SYSCOMMAND()
ON_BN_CLICKED(IDC_RYBZ_AUTOLINK, OnAutoLink)
ON_CBN_SELCHANGE(IDC_RYBZ_LAYER, OnSelchangeLayer)
ON_CBN_SELCHANGE(IDC_RYBZ_BREAK, OnSelchangeBreak)
ON_BN_CLICKED(IDC_RYBZ_CHOOSE_LINE, OnChooseLine)
END_MESSAGE_MAP()

CDlgRybz::CDlgRybz(CWnd* pParent) : CAcUiDialog(IDD_RYBZ, pParent), m_bAutoLinkDX(0), m_nBianhao(0), m_nBreak(0) {}

CDlgRybz::~CDlgRybz() {}

void CDlgRybz::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RYBZ_LAYER, m_cmbLayer);
  DDX_Control(pDX, IDC_RYBZ_BREAK, m_cmbBreak);
  DDX_Control(pDX, IDC_RYBZ_AUTOLINK, m_chkAutoLink);
  DDX_Control(pDX, IDC_RYBZ_LINENAME, m_editLineName);
  DDX_Check(pDX, IDC_RYBZ_AUTOLINK, m_bAutoLinkDX);
  DDX_Text(pDX, IDC_RYBZ_BIANHAO, m_nBianhao);
  DDX_Text(pDX, IDC_RYBZ_LINENAME, m_strLineName);
  DDX_CBIndex(pDX, IDC_RYBZ_BREAK, m_nBreak);
}

BOOL CDlgRybz::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  SendDlgItemMessage(IDC_RYBZ_BIANHAO_SPIN, UDM_SETRANGE32, 0, kBianhaoMax);
  m_nBianhao = CLayoutDlgFrame::ReadIntSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_BIANHAO, "0");
  loadAutoLink();
  fillLayers();
  CLayoutDlgFrame::AddListEntries(&m_cmbBreak, {VALMO_RYBZ_BREAK_ON_TOP, VALMO_RYBZ_BREAK_NONE});
  m_cmbBreak.SetCurSel(0);
  m_strLineName = CLayoutDlgFrame::ReadSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_LINENAME, VALMO_DEFAULT_LINE_NAME);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgRybz::loadAutoLink() {
  const BOOL bAutoLink = CLayoutDlgFrame::ReadSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_AUTOLINK, "0") != "0";
  m_chkAutoLink.SetCheck(bAutoLink ? BST_CHECKED : BST_UNCHECKED);
  enableWiring(bAutoLink);
  m_bAutoLinkDX = bAutoLink ? 1 : 0;
  // Joined devices break the wires under them in the array placements too; unchecked leaves the flag as it is.
  if (bAutoLink) g_CGloableVar.breakLine = 1;
}

void CDlgRybz::enableWiring(BOOL enable) {
  m_cmbLayer.EnableWindow(enable);
  m_cmbBreak.EnableWindow(enable);
}

// "自动", then the loaded layers of the layer table in ascending ID order, whatever the IDs.
void CDlgRybz::fillLayers() {
  std::vector<long> ids;
  for (POSITION pos = g_LayerMgrMap.GetStartPosition(); pos;) {
    long id = 0;
    tagTwLayerMgr* record = NULL;
    g_LayerMgrMap.GetNextAssoc(pos, id, record);
    if (record != NULL) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  m_cmbLayer.ResetContent();
  m_cmbLayer.AddString(VALMO_RYBZ_LAYER_AUTO);
  for (long id : ids) {
    tagTwLayerMgr* record = NULL;
    g_LayerMgrMap.Lookup(id, record);
    if (std::strcmp(record->isLoad, kNotLoaded) != 0) m_cmbLayer.AddString(record->layName);
  }
  m_cmbLayer.SetCurSel(0);
}

void CDlgRybz::OnMouseMove(UINT nFlags, CPoint point) {
  CLayoutDlgFrame::NoteMouseOver();
  CAcUiDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgRybz::OnAcadKeepFocus(WPARAM, LPARAM) { return CLayoutDlgFrame::KeepFocusAnswer(); }

void CDlgRybz::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == SC_CLOSE) {
    CLayoutDlgFrame::WriteSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_AUTOLINK, m_bAutoLinkDX);
    CLayoutDlgFrame::EndLayoutCommand();
  }
  CAcUiDialog::OnSysCommand(nID, lParam);
}

// The click takes the dialog's data as the designer left it, without the framework's box for a number box the
// designer emptied or never touched: an empty circuit number reads as its default, one that is no number is left.
void CDlgRybz::takeDialogData() {
  m_strLineName = itemText(this, IDC_RYBZ_LINENAME);
  m_nBreak = m_cmbBreak.GetCurSel();
  CString number = itemText(this, IDC_RYBZ_BIANHAO);
  number.Trim();
  char* end = nullptr;
  const long value = std::strtol(number, &end, 10);
  if (number.IsEmpty())
    m_nBianhao = 0;
  else if (*end == '\0' && value >= INT_MIN && value <= INT_MAX)
    m_nBianhao = int(value);
}

void CDlgRybz::OnAutoLink() {
  takeDialogData();
  m_bAutoLinkDX = m_chkAutoLink.GetCheck() == BST_CHECKED ? 1 : 0;
  enableWiring(m_bAutoLinkDX);
  CLayoutDlgFrame::WriteSetting(VALMO_RYBZ_SECTION, VALMO_RYBZ_AUTOLINK, m_bAutoLinkDX);
}

void CDlgRybz::OnSelchangeLayer() {
  const int index = m_cmbLayer.GetCurSel();
  if (index != CB_ERR) m_cmbLayer.GetLBText(index, m_strLayer);
}

void CDlgRybz::OnSelchangeBreak() { m_nBreak = m_cmbBreak.GetCurSel(); }

void CDlgRybz::OnChooseLine() {
  CString name;
  if (!CLayoutDlgFrame::ChooseWireType(VALMO_LEADERSET_EDIT, name)) return;
  m_strLineName = name;
  m_editLineName.SetWindowText(name);
}
