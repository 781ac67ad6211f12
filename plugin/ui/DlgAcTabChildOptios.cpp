// The Options tab "电气设定": shows the settings when the Options dialog first shows it, switches its pictures with
// its radio buttons, and on the Options dialog's OK stores each changed value in g_CGloableVar and sysconfig.ini.
// A value that is no number, or a scale, height or factor not above 0, is named and the setting kept.
#include "DlgAcTabChildOptios.h"

#include <acutads.h>
#include <commctrl.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "DlgDimTxtSet.h"
#include "DlgItemText.h"
#include "DlgLeaderSet.h"
#include "GloableVar.h"
#include "ValmoModuleRes.h"

namespace {

// Settings are floats while the box text is read as a double: 0.1 read back differs slightly from
// the stored 0.1f. An exact comparison would take an untouched box for a change.
const double kSameValue = 0.0001;
const int kWidthMin = 0, kWidthMax = 100;
const char* const kTextHeights[] = {"2.5", "3.0", "3.5", "5.0", "7.0", "10.0"};

// The whole text, blanks aside, is one real number.
bool readReal(CString text, double& value) {
  text.Trim(" \t");
  if (text.IsEmpty()) return false;
  char* end = NULL;
  value = strtod(text, &end);
  // The end pointer must have reached the terminator, so "2.5mm" fails at the "m". The finite test
  // refuses "inf", "nan" and numbers too large for a double, such as "1e999".
  return *end == '\0' && std::isfinite(value);
}

// Reads base 10 only, so "010" is 10 and "2.5" is refused at the point. The value is assigned only
// on success.
bool readInt(CString text, int& value) {
  text.Trim(" \t");
  if (text.IsEmpty()) return false;
  char* end = NULL;
  // strtol reports overflow through errno but never clears it, so an old error would otherwise
  // refuse a good number.
  errno = 0;
  const long number = strtol(text, &end, 10);
  if (*end != '\0' || errno != 0 || number < INT_MIN || number > INT_MAX) return false;
  value = int(number);
  return true;
}

void reportBadValue(LPCSTR label, const CString& text) { acutPrintf(VALMO_OPTIONS_BAD_VALUE, label, (LPCSTR)text); }

// The result of the write is not examined: if the ini file cannot be written, the new value still
// holds in memory. The overload for whole numbers formats its value and ends here too.
void writeSetting(LPCSTR section, LPCSTR key, LPCSTR text) {
  ::WritePrivateProfileString(section, key, text, g_CGloableVar.iniPath);
}

void writeSetting(LPCSTR section, LPCSTR key, int value) {
  CString text;
  text.Format("%d", value);
  writeSetting(section, key, text);
}

// A real setting kept as a float: a new value (more than 0.0001 away) is stored and its box text written.
struct RealSetting {
  int id;
  LPCSTR label;
  // Points at the member of g_CGloableVar itself, so storing through it changes the live setting.
  float* value;
  LPCSTR section;
  LPCSTR key;
  bool positive;  // a scale, height or factor: 0 and below are refused
};

// Handles one box on its own: a refused text ends only this call, and the settings after it are
// still stored. With a setting of 2.5, the untouched "2.500000" writes nothing, while "3" stores
// 3.0 and writes "3".
void storeReal(const CWnd* pTab, const RealSetting& setting) {
  const CString text = itemText(pTab, setting.id);
  double value = 0;
  if (!readReal(text, value) || (setting.positive && value <= 0)) {
    reportBadValue(setting.label, text);
    return;
  }
  if (std::fabs(value - *setting.value) <= kSameValue) return;
  *setting.value = float(value);
  // Writes the text as typed, without outer blanks, rather than a reformatted number. Trim works
  // in place, hence the copy of the const text.
  writeSetting(setting.section, setting.key, CString(text).Trim(" \t"));
}

void showReal(CWnd* pTab, int id, float value) {
  CString text;
  text.Format("%f", value);
  pTab->SetDlgItemText(id, text);
}

void showInt(CWnd* pTab, int id, int value) {
  CString text;
  text.Format("%d", value);
  pTab->SetDlgItemText(id, text);
}

// Of two pictures in the same place, the one of the chosen way shows on top.
void showOneOf(CStatic& shown, CStatic& hidden) {
  hidden.ShowWindow(SW_HIDE);
  shown.ShowWindow(SW_SHOW);
  // With no move and no resize, this call changes only the stacking order; the zeros are ignored.
  shown.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  shown.Invalidate();
  hidden.Invalidate();
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcTabChildOptios, CAcUiTabChildDialog)

BEGIN_MESSAGE_MAP(CDlgAcTabChildOptios, CAcUiTabChildDialog)
ON_BN_CLICKED(IDC_OPTIONS_BIAS, OnBias)
ON_BN_CLICKED(IDC_OPTIONS_NUMBER, OnBias)
ON_BN_CLICKED(IDC_OPTIONS_BREAK, OnBreak)
ON_BN_CLICKED(IDC_OPTIONS_ABOVE, OnBreak)
ON_BN_CLICKED(IDC_OPTIONS_LEADERSET, OnLeaderSet)
ON_BN_CLICKED(IDC_OPTIONS_DIMTXTSET, OnDimTxtSet)
END_MESSAGE_MAP()

CDlgAcTabChildOptios::CDlgAcTabChildOptios(CWnd* pParent, HINSTANCE hDialogResource)
    : CAcUiTabChildDialog(pParent, hDialogResource) {}

CDlgAcTabChildOptios::~CDlgAcTabChildOptios() {}

// Only attaches the control members to their windows. No values travel here: showSettings fills
// the controls and the store methods read them back.
void CDlgAcTabChildOptios::DoDataExchange(CDataExchange* pDX) {
  CAcUiTabChildDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OPTIONS_PICBIAS0, m_picBias0);
  DDX_Control(pDX, IDC_OPTIONS_PICBREAK0, m_picBreak0);
  DDX_Control(pDX, IDC_OPTIONS_DEVSCALE, m_editDevScale);
  DDX_Control(pDX, IDC_OPTIONS_DEVWALDIST, m_editDevWalDist);
  DDX_Control(pDX, IDC_OPTIONS_LEADERBRKSPACE, m_editLeaderBrkSpace);
  DDX_Control(pDX, IDC_OPTIONS_ROTPROPTXT, m_chkRotPropTxt);
  DDX_Control(pDX, IDC_OPTIONS_OVERSTRIKBLK, m_chkOverStrikBlk);
  DDX_Control(pDX, IDC_OPTIONS_BIAS, m_rdoBias);
  DDX_Control(pDX, IDC_OPTIONS_TXTHIGHT, m_cmbTxtHight);
  DDX_Control(pDX, IDC_OPTIONS_TXTWIDHSCALE, m_editTxtWidHScale);
  DDX_Control(pDX, IDC_OPTIONS_BREAK, m_rdoBreak);
  DDX_Control(pDX, IDC_OPTIONS_MOTHERWID, m_editMotherWid);
  DDX_Control(pDX, IDC_OPTIONS_LEADERWID, m_editLeaderWid);
  DDX_Control(pDX, IDC_OPTIONS_MOTHERCOL, m_btnMotherCol);
  DDX_Control(pDX, IDC_OPTIONS_LEADERCOL, m_btnLeaderCol);
  DDX_Control(pDX, IDC_OPTIONS_PICBIAS1, m_picBias1);
  DDX_Control(pDX, IDC_OPTIONS_PICBREAK1, m_picBreak1);
}

BOOL CDlgAcTabChildOptios::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange; until then the combo box and colour
  // buttons used below have no window.
  CAcUiTabChildDialog::OnInitDialog();
  m_bShown = false;
  SendDlgItemMessage(IDC_OPTIONS_LEADERWIDSPIN, UDM_SETRANGE32, kWidthMin, kWidthMax);
  SendDlgItemMessage(IDC_OPTIONS_MOTHERWIDSPIN, UDM_SETRANGE32, kWidthMin, kWidthMax);
  for (LPCSTR height : kTextHeights) m_cmbTxtHight.AddString(height);
  m_btnMotherCol.SetColor(g_CGloableVar.sysMotherCol);
  m_btnLeaderCol.SetColor(g_CGloableVar.sysLeaderCol);
  return FALSE;
}

void CDlgAcTabChildOptios::OnTabActivation(BOOL bActivate) {
  // Filling happens once per dialog. Doing it on each return to the tab would overwrite entries
  // the user has made but not yet confirmed with OK.
  if (!bActivate || m_bShown) return;
  m_bShown = true;
  showSettings();
}

void CDlgAcTabChildOptios::showSettings() {
  showReal(this, IDC_OPTIONS_DEVSCALE, g_CGloableVar.devScale);
  showReal(this, IDC_OPTIONS_DEVWALDIST, g_CGloableVar.devWalDist);
  showReal(this, IDC_OPTIONS_LEADERBRKSPACE, g_CGloableVar.leaderBrkSpace);
  m_chkRotPropTxt.SetCheck(g_CGloableVar.rotPropTxt != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_chkOverStrikBlk.SetCheck(g_CGloableVar.overStrikBlk != 0 ? BST_CHECKED : BST_UNCHECKED);
  showInt(this, IDC_OPTIONS_MOTHERWID, g_CGloableVar.sysMotherWid);
  showInt(this, IDC_OPTIONS_LEADERWID, g_CGloableVar.sysLeaderWid);
  // Checks one button and clears the others whose ids lie between the first two arguments, so the
  // ids of a pair must stay in ascending order with no foreign radio button between them.
  CheckRadioButton(IDC_OPTIONS_BIAS, IDC_OPTIONS_NUMBER,
                   g_CGloableVar.leaderBias != 0 ? IDC_OPTIONS_BIAS : IDC_OPTIONS_NUMBER);
  showReal(this, IDC_OPTIONS_TXTHIGHT, g_CGloableVar.txtHight);
  showReal(this, IDC_OPTIONS_TXTWIDHSCALE, g_CGloableVar.txtWidHScale);
  CheckRadioButton(IDC_OPTIONS_BREAK, IDC_OPTIONS_ABOVE,
                   g_CGloableVar.leaderBreak != 0 ? IDC_OPTIONS_BREAK : IDC_OPTIONS_ABOVE);
  // Must come last: the pictures follow the radio buttons, and checking those from code sends no
  // click that would call OnBias or OnBreak.
  showPictures();
}

// Reads the state of both pairs instead of being told which button was clicked, so it serves the
// first display and both click handlers. Only the first button of a pair is asked; unchecked means
// the other way is chosen.
void CDlgAcTabChildOptios::showPictures() {
  if (m_rdoBias.GetCheck() == BST_CHECKED)
    showOneOf(m_picBias0, m_picBias1);
  else
    showOneOf(m_picBias1, m_picBias0);
  if (m_rdoBreak.GetCheck() == BST_CHECKED)
    showOneOf(m_picBreak0, m_picBreak1);
  else
    showOneOf(m_picBreak1, m_picBreak0);
}

// Leaving the tab is always allowed; entries are checked only on OK.
BOOL CDlgAcTabChildOptios::OnTabChanging() { return TRUE; }

void CDlgAcTabChildOptios::OnBias() { showPictures(); }

void CDlgAcTabChildOptios::OnBreak() { showPictures(); }

void CDlgAcTabChildOptios::OnLeaderSet() {
  CValmoModuleRes resources;
  CDlgLeaderSet dialog(VALMO_LEADERSET_EDIT, NULL);
  dialog.DoModal();
}

void CDlgAcTabChildOptios::OnDimTxtSet() {
  // Declared before the dialog, so it exists when AfxGetResourceHandle is called and is destroyed
  // only after the dialog.
  CValmoModuleRes resources;
  CDlgDimTxtSet dialog(NULL, AfxGetResourceHandle());
  dialog.DoModal();
}

// Stores this tab's values before the base class handles the OK. The store methods return nothing,
// so a refused entry is reported but does not stop the OK or the other values.
void CDlgAcTabChildOptios::OnMainDialogOK() {
  // A tab never shown holds no values of its own.
  if (m_bShown) {
    storePlanValues();
    storeChecks();
    storeTextValues();
    storeColours();
    storeWidths();
  }
  CAcUiTabChildDialog::OnMainDialogOK();
}

// The last field tells whether 0 and below are refused: the block size must be positive, while the
// wall distance and the break spacing may be 0.
void CDlgAcTabChildOptios::storePlanValues() {
  storeReal(this, {IDC_OPTIONS_DEVSCALE, "设备块尺寸", &g_CGloableVar.devScale, "plan", "devScale", true});
  storeReal(this, {IDC_OPTIONS_DEVWALDIST, "设备至墙距离", &g_CGloableVar.devWalDist, "plan", "devWalDist", false});
  storeReal(this, {IDC_OPTIONS_LEADERBRKSPACE, "导线打断间距", &g_CGloableVar.leaderBrkSpace, "plan", "leaderBrkSpace",
                   false});
}

void CDlgAcTabChildOptios::storeChecks() {
  // The entries hold references, so assigning to setting in the loop changes g_CGloableVar
  // directly. Each radio pair is represented by its first button: 1 when that is checked, 0 when
  // the other is.
  const struct {
    const CButton& control;
    int& setting;
    LPCSTR section;
    LPCSTR key;
  } checks[] = {{m_chkRotPropTxt, g_CGloableVar.rotPropTxt, "plan", "rotPropTxt"},
                {m_chkOverStrikBlk, g_CGloableVar.overStrikBlk, "plan", "overStrikBlk"},
                {m_rdoBias, g_CGloableVar.leaderBias, "leaderShow", "leaderBias"},
                {m_rdoBreak, g_CGloableVar.leaderBreak, "leaderTxt", "leaderBreak"}};
  for (const auto& check : checks) {
    const int state = check.control.GetCheck() == BST_CHECKED ? 1 : 0;
    // Any non-zero setting counts as checked: a stored 2 with the box still checked is left at 2
    // and not rewritten as 1.
    if (state == (check.setting != 0 ? 1 : 0)) continue;
    check.setting = state;
    writeSetting(check.section, check.key, state);
  }
}

void CDlgAcTabChildOptios::storeTextValues() {
  storeReal(this, {IDC_OPTIONS_TXTHIGHT, "字高", &g_CGloableVar.txtHight, "leaderShow", "txtHight", true});
  storeReal(this,
            {IDC_OPTIONS_TXTWIDHSCALE, "宽高比", &g_CGloableVar.txtWidHScale, "leaderShow", "txtWidHScale", true});
}

// Colours come from buttons rather than typed text, so nothing is parsed or refused, and a plain
// comparison finds a change.
void CDlgAcTabChildOptios::storeColours() {
  const int mother = m_btnMotherCol.GetColor(), leader = m_btnLeaderCol.GetColor();
  if (mother != g_CGloableVar.sysMotherCol) {
    g_CGloableVar.sysMotherCol = mother;
    writeSetting("leaderSetting", "sysMotherCol", mother);
  }
  if (leader != g_CGloableVar.sysLeaderCol) {
    g_CGloableVar.sysLeaderCol = leader;
    writeSetting("leaderSetting", "sysLeaderCol", leader);
  }
}

void CDlgAcTabChildOptios::storeWidths() {
  const struct {
    int id;
    LPCSTR label;
    int& setting;
    LPCSTR key;
  } widths[] = {{IDC_OPTIONS_MOTHERWID, "系统母线线宽", g_CGloableVar.sysMotherWid, "sysMotherWid"},
                {IDC_OPTIONS_LEADERWID, "系统导线线宽", g_CGloableVar.sysLeaderWid, "sysLeaderWid"}};
  for (const auto& width : widths) {
    const CString text = itemText(this, width.id);
    int value = 0;
    if (!readInt(text, value)) {
      reportBadValue(width.label, text);
      // A bad first width must not keep the second from being stored, so the loop goes on.
      continue;
    }
    // Compares numbers, not texts: "05" against a setting of 5 is no change. Against 4 it stores 5
    // and writes the text "05".
    if (value == width.setting) continue;
    width.setting = value;
    writeSetting("leaderSetting", width.key, CString(text).Trim(" \t"));
  }
}
