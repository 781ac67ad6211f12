// The scale dialog: it opens on the scales in force, offers the scale table's rows in ascending ID order, computes
// a sheet scale from a dimension picked in the drawing, and on "确定" takes both scales and the chosen row.
#include "DlgCurScale.h"

#include <acedads.h>
#include <acutads.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CodeTables.h"
#include "DlgItemText.h"
#include "GloableVar.h"
#include "ValmoDlgPick.h"

namespace {

const tagTwScale* scaleRow(int id) {
  CString key;
  key.Format("%d", id);
  tagTwScale* row = NULL;
  return g_ScaleMap.Lookup(key, row) ? row : NULL;
}

// The rows of the scale table by ascending ID, each once.
std::vector<const tagTwScale*> rowsById() {
  std::vector<const tagTwScale*> rows;
  POSITION pos = g_ScaleMap.GetStartPosition();
  while (pos != NULL) {
    CString key;
    tagTwScale* row = NULL;
    g_ScaleMap.GetNextAssoc(pos, key, row);
    if (row != NULL) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end(), [](const tagTwScale* a, const tagTwScale* b) { return a->ID < b->ID; });
  return rows;
}

CString listText(int tuZiScale) {
  CString text;
  text.Format("%d", tuZiScale);
  return text;
}

// A number and nothing else but blanks around it.
BOOL parseReal(CString text, double& value) {
  text.Trim(" \t");
  if (text.IsEmpty()) return FALSE;
  const char* begin = text;
  char* end = NULL;
  value = strtod(begin, &end);
  return *end == '\0' && std::isfinite(value);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCurScale, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgCurScale, CAcUiDialog)
ON_CBN_SELCHANGE(IDC_CURSCALE_TUZI, OnSelChangeTuZiScale)
ON_BN_CLICKED(IDC_CURSCALE_AUTO, OnAutoCalc)
END_MESSAGE_MAP()

CDlgCurScale::CDlgCurScale(CWnd* pParent) : CAcUiDialog(IDD_CURSCALE, pParent) {}

CDlgCurScale::~CDlgCurScale() {}

void CDlgCurScale::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CURSCALE_BLK, m_editBlkScale);
}

// The list of sheet scales is reached through its messages: it is the dialog's child, not a member.
int CDlgCurScale::selectedEntry() { return int(SendDlgItemMessage(IDC_CURSCALE_TUZI, CB_GETCURSEL)); }

BOOL CDlgCurScale::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  listScales();
  const int entry = entryInForce();
  if (entry >= 0) SendDlgItemMessage(IDC_CURSCALE_TUZI, CB_SETCURSEL, WPARAM(entry));
  if (g_CGloableVar.tuZiScale > 0) showTuZiScale(g_CGloableVar.tuZiScale);
  if (g_CGloableVar.blkScale > 0) showBlkScale(g_CGloableVar.blkScale);
  return TRUE;
}

void CDlgCurScale::listScales() {
  SendDlgItemMessage(IDC_CURSCALE_TUZI, CB_RESETCONTENT);
  m_rowIds.clear();
  for (const tagTwScale* row : rowsById()) {
    const CString text = listText(row->tuZiScale);
    SendDlgItemMessage(IDC_CURSCALE_TUZI, CB_ADDSTRING, 0, LPARAM(LPCSTR(text)));
    m_rowIds.push_back(row->ID);
  }
}

// The row of the scale number in force when it gives the sheet scale in force, else the first row that does.
int CDlgCurScale::entryInForce() const {
  int first = -1;
  for (size_t i = 0; i < m_rowIds.size(); ++i) {
    const tagTwScale* row = scaleRow(m_rowIds[i]);
    if (row == NULL || double(row->tuZiScale) != g_CGloableVar.tuZiScale) continue;
    if (double(row->ID) == g_CGloableVar.scale) return int(i);
    if (first < 0) first = int(i);
  }
  return first;
}

void CDlgCurScale::showTuZiScale(double tuZiScale) {
  CString text;
  if (tuZiScale == std::floor(tuZiScale) && std::fabs(tuZiScale) < 2e9)
    text = listText(int(tuZiScale));
  else
    text.Format("%.2f", tuZiScale);
  SetDlgItemText(IDC_CURSCALE_TUZI, text);
  m_shownTuZi.text = text;
  m_shownTuZi.value = tuZiScale;
}

void CDlgCurScale::showBlkScale(double blkScale) {
  CString text;
  text.Format("%lf", blkScale);
  SetDlgItemText(IDC_CURSCALE_BLK, text);
  m_editBlkScale.Convert();
  m_shownBlk.text = itemText(this, IDC_CURSCALE_BLK);
  m_shownBlk.value = blkScale;
}

void CDlgCurScale::OnSelChangeTuZiScale() {
  const int entry = selectedEntry();
  if (entry < 0 || entry >= int(m_rowIds.size())) return;
  const tagTwScale* row = scaleRow(m_rowIds[entry]);
  if (row == NULL) return;
  m_shownTuZi.text = listText(row->tuZiScale);
  m_shownTuZi.value = row->tuZiScale;
  showBlkScale(row->blkScale);
}

void CDlgCurScale::OnAutoCalc() {
  CValmoDlgPick pick(*this);
  acutPrintf("\n%s", VALMO_CURSCALE_PICK_DIM);
  ads_point first, second;
  if (acedGetPoint(NULL, "\n" VALMO_CURSCALE_FIRST_POINT, first) != RTNORM) return;
  if (acedGetPoint(first, "\n" VALMO_CURSCALE_SECOND_POINT, second) != RTNORM) return;
  pick.Complete();
  const double distance =
      std::sqrt((second[X] - first[X]) * (second[X] - first[X]) + (second[Y] - first[Y]) * (second[Y] - first[Y]) +
                (second[Z] - first[Z]) * (second[Z] - first[Z]));
  const double length = atof(itemText(this, IDC_CURSCALE_LENGTH));
  if (length <= 0) {
    acedAlert(VALMO_CURSCALE_NO_LENGTH);
    return;
  }
  if (distance <= 0) {
    acedAlert(VALMO_CURSCALE_TOO_SHORT);
    return;
  }
  CString scale;
  scale.Format("%.2f", length / distance);
  SetDlgItemText(IDC_CURSCALE_TUZI, scale);
}

BOOL CDlgCurScale::takeBlkScale(double& blkScale) {
  const CString text = itemText(this, IDC_CURSCALE_BLK);
  if (!m_shownBlk.text.IsEmpty() && text == m_shownBlk.text) {
    blkScale = m_shownBlk.value;
    return blkScale > 0;
  }
  if (!m_editBlkScale.Validate()) return FALSE;
  m_editBlkScale.Convert();
  ads_real value = 0;
  if (acdbDisToF(itemText(this, IDC_CURSCALE_BLK).Trim(" \t"), -1, &value) != RTNORM) return FALSE;
  blkScale = value;
  return blkScale > 0;
}

BOOL CDlgCurScale::takeTuZiScale(double& tuZiScale) {
  const CString text = itemText(this, IDC_CURSCALE_TUZI);
  if (!m_shownTuZi.text.IsEmpty() && text == m_shownTuZi.text) {
    tuZiScale = m_shownTuZi.value;
    return tuZiScale > 0;
  }
  return parseReal(text, tuZiScale) && tuZiScale > 0;
}

// The entry chosen in the list while its text stands, else the first row of that sheet scale; FALSE for none.
BOOL CDlgCurScale::chosenRowId(double tuZiScale, int& id) {
  const int entry = selectedEntry();
  if (entry >= 0 && entry < int(m_rowIds.size())) {
    const tagTwScale* row = scaleRow(m_rowIds[entry]);
    if (row != NULL && double(row->tuZiScale) == tuZiScale) {
      id = row->ID;
      return TRUE;
    }
  }
  for (int rowId : m_rowIds) {
    const tagTwScale* row = scaleRow(rowId);
    if (row != NULL && double(row->tuZiScale) == tuZiScale) {
      id = row->ID;
      return TRUE;
    }
  }
  return FALSE;
}

// A refused scale leaves every setting as it was and the dialog open on the box to correct.
void CDlgCurScale::OnOK() {
  double blkScale = 0, tuZiScale = 0;
  if (!takeBlkScale(blkScale)) {
    acedAlert(VALMO_CURSCALE_BAD_BLK);
    GotoDlgCtrl(GetDlgItem(IDC_CURSCALE_BLK));
    return;
  }
  if (!takeTuZiScale(tuZiScale)) {
    acedAlert(VALMO_CURSCALE_BAD_TUZI);
    GotoDlgCtrl(GetDlgItem(IDC_CURSCALE_TUZI));
    return;
  }
  g_CGloableVar.tuZiScale = tuZiScale;
  g_CGloableVar.blkScale = blkScale;
  // A sheet scale of no row keeps the row number in force.
  int id = 0;
  if (chosenRowId(tuZiScale, id)) g_CGloableVar.scale = id;
  EndDialog(IDOK);
}
