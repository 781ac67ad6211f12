// The wire type dialog: shows, stores and deletes the wire types of g_LeaderSetMap and table DevSet, and in
// selection mode returns the one applied.
#include "DlgLeaderSet.h"

#include <aced.h>
#include <acutads.h>
#include <adui.h>
#include <dbapserv.h>

#include <cstdlib>
#include <memory>

#include "CodeTables.h"
#include "DesignerChoice.h"
#include "DlgItemText.h"
#include "DlgLeaderDimSet.h"
#include "LayoutDlgFrame.h"
#include "TwFieldText.h"
#include "ValmoDataBase.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoLockDoc.h"
#include "ValmoModuleRes.h"

namespace {

// A layer the dialog creates is white, as AutoCAD's own new layers are.
const unsigned short kNewLayerColor = 7;
// The texts of a wire type fill fields of 255 bytes.
const int kFieldText = sizeof(tagTwDevSet::Name) - 1;

// The items of one of the dialog's combo boxes, through its messages: the dialog's controls are plain windows to it.
class ComboItems {
 public:
  ComboItems(const CWnd* pDlg, int nID) : m_hWnd(::GetDlgItem(pDlg->GetSafeHwnd(), nID)) {}
  bool Exists() const { return m_hWnd != NULL; }
  int Count() const { return int(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
  int Selected() const { return int(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
  CString Text(int index) const {
    const int length = int(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, index, 0));
    if (length < 0) return CString();
    CString text;
    ::SendMessage(m_hWnd, CB_GETLBTEXT, index, (LPARAM)text.GetBuffer(length + 1));
    text.ReleaseBuffer();
    return text;
  }
  void Add(const CString& text) const { ::SendMessage(m_hWnd, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)text); }
  void Delete(int index) const { ::SendMessage(m_hWnd, CB_DELETESTRING, index, 0); }
  void Select(int index) const { ::SendMessage(m_hWnd, CB_SETCURSEL, index, 0); }

  // The item of exactly that text, or CB_ERR: a list search by prefix would take "TW-数据线" for "TW-数据".
  int FindExact(const CString& text) const {
    const int count = Count();
    for (int i = 0; i < count; ++i)
      if (Text(i) == text) return i;
    return CB_ERR;
  }
  void AddOnce(const CString& text) const {
    if (FindExact(text) == CB_ERR) Add(text);
  }
  void Remove(const CString& text) const {
    const int index = FindExact(text);
    if (index != CB_ERR) Delete(index);
  }
  // Selects the item of that text; none when the list lacks it.
  void SelectExact(const CString& text) const { Select(FindExact(text)); }

 private:
  HWND m_hWnd;
};

tagTwDevSet* leaderSet(const CString& name) {
  tagTwDevSet* record = NULL;
  return g_LeaderSetMap.Lookup(name, record) ? record : NULL;
}

void deleteRecord(const CString& name) {
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return;
  // Only the Name holds a value, so only the row of that Name is selected.
  tagTwDevSet key;
  copyFieldText(key.Name, sizeof(key.Name), name);
  db->Delete(&key, &g_DevSetDesc);
}

void ensureLayer(const CString& layer) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (!CValmoLayerOpr::CheckLayerExist(layer, pDb)) CValmoLayerOpr::CreateLayer(layer, kNewLayerColor, pDb);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgLeaderSet, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgLeaderSet, CAcUiDialog)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_CBN_SELCHANGE(IDC_LEADERSET_NAME, OnSelchangeName)
ON_CBN_EDITCHANGE(IDC_LEADERSET_NAME, OnEditchangeName)
ON_BN_CLICKED(IDC_LEADERSET_APPLY, OnApply)
ON_BN_CLICKED(IDC_LEADERSET_DELETE, OnDelete)
ON_BN_CLICKED(IDC_LEADERSET_DIMSET, OnDimSet)
ON_BN_CLICKED(IDC_LEADERSET_LTLIB, OnLineTypeLib)
END_MESSAGE_MAP()

CDlgLeaderSet::CDlgLeaderSet(int mode, CWnd* pParent) : CAcUiDialog(IDD_LEADERSET, pParent), m_nMode(mode) {}

CDlgLeaderSet::~CDlgLeaderSet() {}

void CDlgLeaderSet::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LEADERSET_COLOR, m_btnColor);
  DDX_Control(pDX, IDC_LEADERSET_DIM, m_editDim);
}

BOOL CDlgLeaderSet::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  if (CWnd* pDelete = GetDlgItem(IDC_LEADERSET_DELETE)) {
    const bool editing = m_nMode == VALMO_LEADERSET_EDIT;
    pDelete->EnableWindow(editing);
    pDelete->ShowWindow(editing ? SW_SHOW : SW_HIDE);
  }
  // A longer text would not fit its field.
  for (int nID : {IDC_LEADERSET_NAME, IDC_LEADERSET_LINETYPE, IDC_LEADERSET_LAYER})
    SendDlgItemMessage(nID, CB_LIMITTEXT, kFieldText);
  for (int nID : {IDC_LEADERSET_WIDTH, IDC_LEADERSET_DIM}) SendDlgItemMessage(nID, EM_LIMITTEXT, kFieldText);
  if (m_btnColor.m_hWnd != NULL) fillLists();
  return TRUE;
}

void CDlgLeaderSet::fillLists() {
  const ComboItems names(this, IDC_LEADERSET_NAME);
  const ComboItems types(this, IDC_LEADERSET_LINETYPE);
  const ComboItems layers(this, IDC_LEADERSET_LAYER);
  if (!names.Exists() || !types.Exists() || !layers.Exists() || g_LeaderSetMap.IsEmpty()) return;
  for (POSITION pos = g_LeaderSetMap.GetStartPosition(); pos;) {
    CString name;
    tagTwDevSet* record = NULL;
    g_LeaderSetMap.GetNextAssoc(pos, name, record);
    if (record == NULL) continue;
    names.Add(name);
    types.AddOnce(record->Type);
    layers.AddOnce(record->ByLayer);
  }
  if (names.Count() == 0) return;
  names.Select(0);
  m_strLineName = names.Text(0);
  showLeader(m_strLineName);
}

int CDlgLeaderSet::showLeader(const CString& name) {
  const tagTwDevSet* record = leaderSet(name);
  if (record == NULL) return 0;
  ComboItems(this, IDC_LEADERSET_LINETYPE).SelectExact(record->Type);
  ComboItems(this, IDC_LEADERSET_LAYER).SelectExact(record->ByLayer);
  SetDlgItemText(IDC_LEADERSET_WIDTH, record->Wid);
  m_btnColor.SetColor(atoi(record->Col));
  m_btnColor.Invalidate();
  SetDlgItemText(IDC_LEADERSET_DIM, record->DevDimId);
  return 1;
}

void CDlgLeaderSet::OnSelchangeName() {
  const ComboItems names(this, IDC_LEADERSET_NAME);
  const int index = names.Selected();
  if (index == CB_ERR) return;
  m_strLineName = names.Text(index);
  showLeader(m_strLineName);
}

void CDlgLeaderSet::OnEditchangeName() { m_strLineName = itemText(this, IDC_LEADERSET_NAME); }

tagTwDevSet* CDlgLeaderSet::boxRecord() {
  const CString name = itemText(this, IDC_LEADERSET_NAME);
  if (name.IsEmpty()) return NULL;
  ComboItems(this, IDC_LEADERSET_NAME).AddOnce(name);
  const CString lineType = itemText(this, IDC_LEADERSET_LINETYPE);
  if (lineType.IsEmpty()) return NULL;
  ComboItems(this, IDC_LEADERSET_LINETYPE).AddOnce(lineType);
  const CString layer = itemText(this, IDC_LEADERSET_LAYER);
  if (layer.IsEmpty()) return NULL;
  ComboItems(this, IDC_LEADERSET_LAYER).AddOnce(layer);
  // The wires go on that layer: the drawing must have it, listed before or not.
  ensureLayer(layer);
  tagTwDevSet* record = new tagTwDevSet;
  copyFieldText(record->Name, sizeof(record->Name), name);
  copyFieldText(record->Type, sizeof(record->Type), lineType);
  copyFieldText(record->ByLayer, sizeof(record->ByLayer), layer);
  copyFieldText(record->Wid, sizeof(record->Wid), itemText(this, IDC_LEADERSET_WIDTH));
  char color[16] = "";
  _itoa(m_btnColor.GetColor(), color, 10);
  copyFieldText(record->Col, sizeof(record->Col), color);
  copyFieldText(record->DevDimId, sizeof(record->DevDimId), itemText(this, IDC_LEADERSET_DIM));
  return record;
}

void CDlgLeaderSet::storeRecord(tagTwDevSet* record) {
  // Only what the designer changed is written, over the row as it is now; what could not be written stays in the
  // map for the next apply or the write at unload.
  saveLeaderSet(*record);
  g_LeaderSetMap.SetAt(record->Name, record);
}

void CDlgLeaderSet::OnApply() {
  if (GetDlgItem(IDC_LEADERSET_LINETYPE) && GetDlgItem(IDC_LEADERSET_LAYER) && GetDlgItem(IDC_LEADERSET_WIDTH) &&
      GetDlgItem(IDC_LEADERSET_DIM)) {
    if (tagTwDevSet* record = boxRecord()) storeRecord(record);
  }
  m_strLineName = itemText(this, IDC_LEADERSET_NAME);
  if (m_nMode != VALMO_LEADERSET_SELECT) return;
  // Only a wire type that exists is chosen; otherwise the designer completes it first.
  if (leaderSet(m_strLineName) == NULL) return;
  g_strCurBlkName = m_strLineName;
  EndDialog(IDOK);
}

void CDlgLeaderSet::OnDelete() {
  const CString name = itemText(this, IDC_LEADERSET_NAME);
  if (name.IsEmpty()) return;
  ComboItems(this, IDC_LEADERSET_NAME).Remove(name);
  const CString lineType = itemText(this, IDC_LEADERSET_LINETYPE);
  if (lineType.IsEmpty()) return;
  ComboItems(this, IDC_LEADERSET_LINETYPE).Remove(lineType);
  const CString layer = itemText(this, IDC_LEADERSET_LAYER);
  if (layer.IsEmpty()) return;
  ComboItems(this, IDC_LEADERSET_LAYER).Remove(layer);
  g_LeaderSetMap.RemoveKey(name);
  deleteRecord(name);
  m_strLineName = itemText(this, IDC_LEADERSET_NAME);
}

void CDlgLeaderSet::OnDimSet() {
  CValmoModuleRes resources;
  CDlgLeaderDimSet dlg(NULL);
  if (dlg.DoModal() == IDOK) m_editDim.SetWindowText(dlg.m_strDimText);
}

void CDlgLeaderSet::OnLineTypeLib() {
  CValmoLockDoc lock;
  char* name = NULL;
  AcDbObjectId id;
  if (!acedLinetypeDialog(AcDbObjectId::kNull, false, name, id)) return;
  CString desc;
  // The wires are drawn with the line type of the name the list holds.
  if (CValmoEnt::getLineTypeDesc(name, desc)) {
    const ComboItems types(this, IDC_LEADERSET_LINETYPE);
    types.AddOnce(name);
    types.SelectExact(name);
  }
  acutDelString(name);
}

void CDlgLeaderSet::OnOK() {
  // Enter chooses the wire type shown, when there is one of that name.
  m_strLineName = itemText(this, IDC_LEADERSET_NAME);
  if (leaderSet(m_strLineName) == NULL) m_strLineName.Empty();
  EndDialog(IDOK);
}

void CDlgLeaderSet::OnMouseMove(UINT nFlags, CPoint point) {
  CLayoutDlgFrame::NoteMouseOver();
  CAcUiDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgLeaderSet::OnAcadKeepFocus(WPARAM, LPARAM) { return CLayoutDlgFrame::KeepFocusAnswer(); }
