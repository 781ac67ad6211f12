// The wiring dialog: the wire type of the wires drawn, its attributes and its settings.
#include "DlgPmbx.h"

#include "CodeTables.h"
#include "DesignerChoice.h"
#include "DlgLeaderSet.h"
#include "LayoutDlgFrame.h"

namespace {

// Gives the record the map points to, not a copy, so a caller should use it at once and not keep
// it across a change of the table. An unknown name gives null, which callers must check.
const tagTwDevSet* wireType(const CString& name) {
  tagTwDevSet* record = NULL;
  return g_LeaderSetMap.Lookup(name, record) ? record : NULL;
}

CString boxText(const CWnd& box) {
  CString text;
  box.GetWindowText(text);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPmbx, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgPmbx, CAcUiDialog)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_WM_SYSCOMMAND()
ON_EN_CHANGE(IDC_PMBX_LINENAME, OnChangeLineName)
ON_EN_CHANGE(IDC_PMBX_LINETYPE, OnChangeLineType)
ON_EN_CHANGE(IDC_PMBX_DIM, OnChangeDim)
ON_EN_CHANGE(IDC_PMBX_LAYER, OnChangeLayer)
ON_EN_CHANGE(IDC_PMBX_WIDTH, OnChangeWidth)
ON_BN_CLICKED(IDC_PMBX_BREAKLINE, OnBreakLine)
ON_BN_CLICKED(IDC_PMBX_CHOOSE, OnChoose)
END_MESSAGE_MAP()

CDlgPmbx::CDlgPmbx(CWnd* pParent) : CAcUiDialog(IDD_PMBX, pParent), m_bBreakLine(0), m_bFillingName(false) {}

CDlgPmbx::~CDlgPmbx() {}

void CDlgPmbx::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PMBX_LINENAME, m_editLineName);
  DDX_Control(pDX, IDC_PMBX_LINETYPE, m_editLineType);
  DDX_Control(pDX, IDC_PMBX_DIM, m_editDim);
  DDX_Control(pDX, IDC_PMBX_LAYER, m_editLayer);
  DDX_Control(pDX, IDC_PMBX_WIDTH, m_editWidth);
  DDX_Control(pDX, IDC_PMBX_BREAKLINE, m_chkBreakLine);
  DDX_Check(pDX, IDC_PMBX_BREAKLINE, m_bBreakLine);
}

// The base call comes first because it runs DoDataExchange, which attaches the edit controls
// filled below. The colour button is not in DoDataExchange and is attached here by hand.
BOOL CDlgPmbx::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  m_btnColor.SubclassDlgItem(IDC_PMBX_COLOR, this);
  m_strLineName = CLayoutDlgFrame::ReadSetting(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME, VALMO_DEFAULT_LINE_NAME);
  const tagTwDevSet* record = wireType(m_strLineName);
  // A stored name the table does not hold leaves the boxes empty, while m_strLineName keeps that
  // name.
  if (record == NULL) return TRUE;
  m_bFillingName = true;
  m_editLineName.SetWindowText(m_strLineName);
  m_bFillingName = false;
  showAttributes(record);
  UpdateData(FALSE);
  return TRUE;
}

// Null empties the boxes and gives the button its default colour. Filling a box raises its
// EN_CHANGE, so m_strDim, m_strLayer, m_strLineType and m_strWidth follow without being set here.
void CDlgPmbx::showAttributes(const tagTwDevSet* record) {
  m_editDim.SetWindowText(record != NULL ? record->DevDimId : "");
  m_editLayer.SetWindowText(record != NULL ? record->ByLayer : "");
  m_editLineType.SetWindowText(record != NULL ? record->Type : "");
  m_editWidth.SetWindowText(record != NULL ? record->Wid : "");
  m_btnColor.SetColor(record != NULL ? atoi(record->Col) : VALMO_BTNCOLOR_DEFAULT);
  if (m_btnColor.GetSafeHwnd() != NULL) m_btnColor.Invalidate();
}

void CDlgPmbx::OnMouseMove(UINT nFlags, CPoint point) {
  CLayoutDlgFrame::NoteMouseOver();
  CAcUiDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgPmbx::OnAcadKeepFocus(WPARAM, LPARAM) { return CLayoutDlgFrame::KeepFocusAnswer(); }

void CDlgPmbx::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of nID itself, so they are masked off before comparing: 0xF063
  // counts as SC_CLOSE, 0xF060. The settings are written before the base class acts on the close.
  if ((nID & 0xFFF0) == SC_CLOSE) {
    CLayoutDlgFrame::WriteSetting(VALMO_PMBX_SECTION, VALMO_PMBX_BREAKLINE, m_bBreakLine);
    CLayoutDlgFrame::WriteSetting(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME, m_strLineName);
    CLayoutDlgFrame::EndLayoutCommand();
  }
  CAcUiDialog::OnSysCommand(nID, lParam);
}

// A name the table holds is the wire type of the next wires, and the boxes show its attributes; any other name
// shows none, and the wires keep the last wire type that exists.
void CDlgPmbx::OnChangeLineName() {
  m_strLineName = boxText(m_editLineName);
  // This runs for each change of the text, so half-typed names are stored too.
  CLayoutDlgFrame::WriteSetting(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME, m_strLineName);
  // When the dialog fills the box itself, the name is taken and stored but the rest is left to the
  // caller, which shows the attributes once.
  if (m_bFillingName) return;
  const tagTwDevSet* record = wireType(m_strLineName);
  if (record != NULL) g_strCurBlkName = m_strLineName;
  showAttributes(record);
}

// This handler and the next three only mirror their box in a member; the record in g_LeaderSetMap
// stays as it is.
void CDlgPmbx::OnChangeLineType() { m_strLineType = boxText(m_editLineType); }

void CDlgPmbx::OnChangeDim() { m_strDim = boxText(m_editDim); }

void CDlgPmbx::OnChangeLayer() { m_strLayer = boxText(m_editLayer); }

void CDlgPmbx::OnChangeWidth() { m_strWidth = boxText(m_editWidth); }

void CDlgPmbx::OnBreakLine() {
  m_bBreakLine = m_chkBreakLine.GetCheck() == BST_CHECKED ? 1 : 0;
  CLayoutDlgFrame::WriteSetting(VALMO_PMBX_SECTION, VALMO_PMBX_BREAKLINE, m_bBreakLine);
}

void CDlgPmbx::OnChoose() {
  CString name;
  if (!CLayoutDlgFrame::ChooseWireType(VALMO_LEADERSET_SELECT, name)) return;
  // SetWindowText calls OnChangeLineName before it returns, so the flag must be set around it.
  // That call also puts the chosen name into m_strLineName, which the lookup below relies on.
  m_bFillingName = true;
  m_editLineName.SetWindowText(name);
  m_bFillingName = false;
  const tagTwDevSet* record = wireType(m_strLineName);
  // A name without a record leaves the attributes shown before, whereas typing such a name empties
  // them.
  if (record != NULL) showAttributes(record);
}
