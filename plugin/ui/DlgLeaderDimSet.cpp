// The wire annotation dialog: the parts come from the code tables through the value picker, the text is composed as
// the wires show it, and the history is table DevDim.
#include "DlgLeaderDimSet.h"

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>

#include <cstdlib>
#include <memory>

#include "DlgDevSel.h"
#include "DlgItemText.h"
#include "TwFieldText.h"
#include "ValmoDataBase.h"
#include "ValmoModuleRes.h"

namespace {

const char kTwoPoints[] = "穿管直径值中有两个小数点!";
const char kNotDigit[] = "穿管直径中有非数字字符存在!";
const char kNoModel[] = "导线类型为空!";
const char kNoTubeDia[] = "穿管径不能为空!";
const char kNoMethod[] = "配线方式不能为空!";
const char kInsertFailed[] = "更新标注表失败!";

// The Desc of the code's row, empty when the table lacks the code.
template <class RECORD>
CString codeDesc(const CTwRecordMap<CString, LPCSTR, RECORD>& map, const char* code) {
  RECORD* record = NULL;
  return map.Lookup(code, record) && record != NULL ? CString(record->Desc) : CString();
}

// The parts of an annotation row.
struLeaderDimSpec rowParts(const tagTwDevDim& row) {
  struLeaderDimSpec parts;
  parts.leaderType = row.LeaderType;
  parts.gradeDesc = codeDesc(g_DevGradeMap, row.LeaderGradeCode);
  parts.wireMethod = row.WireMethodCode;
  parts.laySite = row.LaySiteCode;
  parts.tubeDia = row.TubeDia;
  parts.specDesc = codeDesc(g_LeaderSpecMap, row.WirSpecCode);
  return parts;
}

CString rowText(const tagTwDevDim& row) {
  struLeaderDimSpec parts = rowParts(row);
  return g_RetDevDim(&parts);
}

// The row whose annotation is text, or null.
tagTwDevDim* rowOfText(const CString& text) {
  for (POSITION pos = g_DevDimMap.GetStartPosition(); pos;) {
    CString id;
    tagTwDevDim* row = NULL;
    g_DevDimMap.GetNextAssoc(pos, id, row);
    if (row != NULL && rowText(*row) == text) return row;
  }
  return NULL;
}

// One more than the largest ID held, so that a new row never takes the ID of a kept one; "0" for the first row.
CString nextRowId() {
  long largest = -1;
  for (POSITION pos = g_DevDimMap.GetStartPosition(); pos;) {
    CString id;
    tagTwDevDim* row = NULL;
    g_DevDimMap.GetNextAssoc(pos, id, row);
    char* end = NULL;
    const long value = strtol(id, &end, 10);
    if (end != (LPCSTR)id && *end == '\0' && value > largest) largest = value;
  }
  CString id;
  id.Format("%ld", largest + 1);
  return id;
}

// The code of the DevSpec row that says desc; empty when none does.
CString sizeCode(const CString& desc) {
  for (POSITION pos = g_LeaderSpecMap.GetStartPosition(); pos;) {
    CString code;
    tagTwDevSpec* record = NULL;
    g_LeaderSpecMap.GetNextAssoc(pos, code, record);
    if (record != NULL && desc == record->Desc) return code;
  }
  return CString();
}

// The stored grade code of a grade text; a text of no known grade is stored as it stands.
CString gradeCode(const CString& grade) {
  if (grade.IsEmpty() || grade == VALMO_GRADE_NORMAL) return VALMO_GRADE_NORMAL_CODE;
  if (grade == VALMO_GRADE_ZR) return VALMO_GRADE_ZR_CODE;
  if (grade == VALMO_GRADE_NH) return VALMO_GRADE_NH_CODE;
  return grade;
}

// A grade: its radio button, its code in table DevGrade and its usual text.
struct Grade {
  int radio;
  const char* code;
  const char* text;
};

const Grade kGrades[] = {{IDC_LEADERDIM_NORMAL, VALMO_GRADE_NORMAL_CODE, VALMO_GRADE_NORMAL},
                         {IDC_LEADERDIM_ZR, VALMO_GRADE_ZR_CODE, VALMO_GRADE_ZR},
                         {IDC_LEADERDIM_NH, VALMO_GRADE_NH_CODE, VALMO_GRADE_NH}};

// The grade of a radio button or of a code; the ordinary grade for any other.
const Grade& gradeOfRadio(int radio) {
  for (const Grade& grade : kGrades)
    if (grade.radio == radio) return grade;
  return kGrades[0];
}

const Grade& gradeOfCode(const CString& code) {
  for (const Grade& grade : kGrades)
    if (code == grade.code) return grade;
  return kGrades[0];
}

// The checks of a conduit diameter: digits with at most one decimal point; the alert text, or null when good.
const char* tubeDiaFault(const CString& text) {
  int points = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (++points > 1) return kTwoPoints;
    } else if (c < '0' || c > '9') {
      return kNotDigit;
    }
  }
  return NULL;
}

void insertRow(tagTwDevDim& row) {
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (db && FAILED(db->Insert(&row, &g_DevDimDesc))) acutPrintf(kInsertFailed);
}

void deleteRow(const tagTwDevDim& row) {
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return;
  // The ID alone selects the row: the other fields hold no criterion.
  tagTwDevDim key;
  copyFieldText(key.ID, sizeof(key.ID), row.ID);
  db->Delete(&key, &g_DevDimDesc);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgLeaderDimSet, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgLeaderDimSet, CAcUiDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_BN_CLICKED(IDC_LEADERDIM_MODELBTN, OnPickModel)
ON_BN_CLICKED(IDC_LEADERDIM_METHODBTN, OnPickMethod)
ON_BN_CLICKED(IDC_LEADERDIM_SITEBTN, OnPickSite)
ON_BN_CLICKED(IDC_LEADERDIM_SIZEBTN, OnPickSize)
ON_BN_CLICKED(IDC_LEADERDIM_LOOPBTN, OnPickLoop)
ON_BN_CLICKED(IDC_LEADERDIM_TUBEBTN, OnTubeDia)
ON_BN_CLICKED(IDC_LEADERDIM_NORMAL, OnGrade)
ON_BN_CLICKED(IDC_LEADERDIM_ZR, OnGrade)
ON_BN_CLICKED(IDC_LEADERDIM_NH, OnGrade)
ON_BN_CLICKED(IDC_LEADERDIM_SHORT, OnShort)
ON_BN_CLICKED(IDC_LEADERDIM_ADD, OnAdd)
ON_BN_CLICKED(IDC_LEADERDIM_DELETE, OnDelete)
ON_LBN_SELCHANGE(IDC_LEADERDIM_HISTORY, OnSelchangeHistory)
END_MESSAGE_MAP()

CDlgLeaderDimSet::CDlgLeaderDimSet(CWnd* pParent, HINSTANCE hInstance)
    : CAcUiDialog(IDD_LEADERDIMSET, pParent, hInstance) {}

CDlgLeaderDimSet::~CDlgLeaderDimSet() {}

void CDlgLeaderDimSet::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LEADERDIM_HISTORY, m_lstHistory);
  DDX_Control(pDX, IDC_LEADERDIM_MODEL, m_editModel);
  DDX_Control(pDX, IDC_LEADERDIM_METHOD, m_editMethod);
  DDX_Control(pDX, IDC_LEADERDIM_SITE, m_editSite);
  DDX_Control(pDX, IDC_LEADERDIM_LOOP, m_editLoop);
  DDX_Control(pDX, IDC_LEADERDIM_TEXT, m_editDimText);
  DDX_Control(pDX, IDC_LEADERDIM_SHORT, m_chkShort);
  DDX_Control(pDX, IDC_LEADERDIM_TUBE, m_editTubeDia);
  DDX_Control(pDX, IDC_LEADERDIM_SIZE, m_editSpec);
}

BOOL CDlgLeaderDimSet::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  // The typed parts go into columns of 50 bytes.
  m_editTubeDia.SetLimitText(sizeof(tagTwDevDim::TubeDia) - 1);
  m_editLoop.SetLimitText(sizeof(tagTwDevDim::LoopIdCode) - 1);
  CheckRadioButton(IDC_LEADERDIM_NORMAL, IDC_LEADERDIM_NH, IDC_LEADERDIM_NORMAL);
  bool first = true;
  for (POSITION pos = g_DevDimMap.GetStartPosition(); pos;) {
    CString id;
    tagTwDevDim* row = NULL;
    g_DevDimMap.GetNextAssoc(pos, id, row);
    if (row == NULL) continue;
    m_lstHistory.AddString(rowText(*row));
    if (first) showRow(*row);
    first = false;
  }
  return TRUE;
}

void CDlgLeaderDimSet::showRow(const tagTwDevDim& row) {
  m_spec = rowParts(row);
  m_editModel.SetWindowText(m_spec.leaderType);
  m_editMethod.SetWindowText(m_spec.wireMethod);
  m_editSite.SetWindowText(m_spec.laySite);
  m_editTubeDia.SetWindowText(m_spec.tubeDia);
  m_editSpec.SetWindowText(m_spec.specDesc);
  CheckRadioButton(IDC_LEADERDIM_NORMAL, IDC_LEADERDIM_NH, gradeOfCode(row.LeaderGradeCode).radio);
  showText();
}

CString CDlgLeaderDimSet::dimText() {
  // The short form names the wire only: model and count x section.
  if (m_chkShort.GetCheck() == BST_CHECKED) return m_spec.leaderType + "-" + m_spec.specDesc;
  return g_RetDevDim(&m_spec);
}

void CDlgLeaderDimSet::showText() { m_editDimText.SetWindowText(dimText()); }

CString CDlgLeaderDimSet::pick(const char* kind) {
  CValmoModuleRes resources;
  CDlgDevSel dlg(kind, this);
  return dlg.DoModal() == IDOK ? dlg.m_strSel : CString();
}

void CDlgLeaderDimSet::OnPickModel() {
  const CString value = pick(VALMO_DEVSEL_MODEL);
  if (value.IsEmpty()) return;
  m_spec.leaderType = value;
  m_editModel.SetWindowText(value);
  showText();
}

void CDlgLeaderDimSet::OnPickMethod() {
  const CString value = pick(VALMO_DEVSEL_METHOD);
  if (value.IsEmpty()) return;
  m_spec.wireMethod = value;
  m_editMethod.SetWindowText(value);
  showText();
}

void CDlgLeaderDimSet::OnPickSite() {
  const CString value = pick(VALMO_DEVSEL_SITE);
  if (value.IsEmpty()) return;
  m_spec.laySite = value;
  m_editSite.SetWindowText(value);
  showText();
}

void CDlgLeaderDimSet::OnPickSize() {
  const CString value = pick(VALMO_DEVSEL_SIZE);
  if (value.IsEmpty()) return;
  m_spec.specDesc = value;
  m_editSpec.SetWindowText(value);
  showText();
}

void CDlgLeaderDimSet::OnPickLoop() {
  const CString value = pick(VALMO_DEVSEL_LOOP);
  if (!value.IsEmpty()) m_editLoop.SetWindowText(value);
}

void CDlgLeaderDimSet::OnTubeDia() {
  const CString text = itemText(this, IDC_LEADERDIM_TUBE);
  if (const char* fault = tubeDiaFault(text)) {
    acedAlert(fault);
    return;
  }
  m_spec.tubeDia = text;
  showText();
}

void CDlgLeaderDimSet::OnGrade() {
  const Grade& grade = gradeOfRadio(GetCheckedRadioButton(IDC_LEADERDIM_NORMAL, IDC_LEADERDIM_NH));
  // The grade table says how a grade is written; without its row the grade's usual text stands.
  m_spec.gradeDesc = codeDesc(g_DevGradeMap, grade.code);
  if (m_spec.gradeDesc.IsEmpty()) m_spec.gradeDesc = grade.text;
  showText();
}

void CDlgLeaderDimSet::OnShort() { showText(); }

tagTwDevDim* CDlgLeaderDimSet::newRow() {
  if (m_spec.leaderType.IsEmpty()) {
    acedAlert(kNoModel);
    return NULL;
  }
  if (m_spec.tubeDia.IsEmpty()) {
    acedAlert(kNoTubeDia);
    return NULL;
  }
  if (m_spec.wireMethod.IsEmpty()) {
    acedAlert(kNoMethod);
    return NULL;
  }
  tagTwDevDim* row = new tagTwDevDim;
  copyFieldText(row->ID, sizeof(row->ID), nextRowId());
  copyFieldText(row->LaySiteCode, sizeof(row->LaySiteCode), m_spec.laySite);
  copyFieldText(row->LeaderGradeCode, sizeof(row->LeaderGradeCode), gradeCode(m_spec.gradeDesc));
  copyFieldText(row->LeaderType, sizeof(row->LeaderType), m_spec.leaderType);
  copyFieldText(row->LoopIdCode, sizeof(row->LoopIdCode), itemText(this, IDC_LEADERDIM_LOOP));
  copyFieldText(row->TubeDia, sizeof(row->TubeDia), m_spec.tubeDia);
  copyFieldText(row->WireMethodCode, sizeof(row->WireMethodCode), m_spec.wireMethod);
  copyFieldText(row->WirSpecCode, sizeof(row->WirSpecCode), sizeCode(m_spec.specDesc));
  return row;
}

void CDlgLeaderDimSet::OnAdd() {
  if (m_lstHistory.FindStringExact(-1, g_RetDevDim(&m_spec)) != LB_ERR) return;
  std::unique_ptr<tagTwDevDim> row(newRow());
  if (!row) return;
  // The history shows what the row holds, which is what it will show when the dialog opens again.
  const CString text = rowText(*row);
  if (m_lstHistory.FindStringExact(-1, text) != LB_ERR) return;
  if (m_lstHistory.AddString(text) < 0) return;
  tagTwDevDim* stored = row.release();
  g_DevDimMap.SetAt(stored->ID, stored);
  insertRow(*stored);
}

void CDlgLeaderDimSet::OnDelete() {
  const int index = m_lstHistory.GetCurSel();
  if (index == LB_ERR) return;
  CString text;
  m_lstHistory.GetText(index, text);
  m_lstHistory.DeleteString(index);
  tagTwDevDim* row = rowOfText(text);
  if (row == NULL) return;
  const tagTwDevDim removed = *row;
  g_DevDimMap.RemoveKey(removed.ID);
  deleteRow(removed);
}

void CDlgLeaderDimSet::OnSelchangeHistory() {
  const int index = m_lstHistory.GetCurSel();
  if (index == LB_ERR) return;
  CString text;
  m_lstHistory.GetText(index, text);
  m_editDimText.SetWindowText(text);
  if (const tagTwDevDim* row = rowOfText(text)) showRow(*row);
}

void CDlgLeaderDimSet::OnOK() {
  m_strDimText = itemText(this, IDC_LEADERDIM_TEXT);
  EndDialog(IDOK);
}

LRESULT CDlgLeaderDimSet::OnAcadKeepFocus(WPARAM, LPARAM) { return 1; }
