// The value picker of the wire annotation dialog: lists the values of one code table and describes the one selected.
#include "DlgDevSel.h"

#include <adscodes.h>

#include "CodeTables.h"

namespace {

// Adds every key of the map to the list.
template <class RECORD>
void addKeys(CListBox& list, const CTwRecordMap<CString, LPCSTR, RECORD>& map) {
  for (POSITION pos = map.GetStartPosition(); pos;) {
    CString key;
    RECORD* record = NULL;
    map.GetNextAssoc(pos, key, record);
    list.AddString(key);
  }
}

// The Desc of the code's row, empty when the table has no such code.
template <class RECORD>
CString codeDesc(const CTwRecordMap<CString, LPCSTR, RECORD>& map, const CString& code) {
  RECORD* record = NULL;
  return map.Lookup(code, record) && record != NULL ? CString(record->Desc) : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDevSel, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgDevSel, CAcUiDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_LBN_SELCHANGE(IDC_DEVSEL_LIST, OnSelchangeItems)
END_MESSAGE_MAP()

CDlgDevSel::CDlgDevSel(CString strKind, CWnd* pParent, HINSTANCE hInstance)
    : CAcUiDialog(IDD_DEVSEL, pParent, hInstance), m_strKind(strKind) {}

CDlgDevSel::~CDlgDevSel() {}

void CDlgDevSel::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DEVSEL_LIST, m_lstItems);
  DDX_Control(pDX, IDC_DEVSEL_DESC, m_stcDesc);
}

BOOL CDlgDevSel::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  SetWindowText(m_strKind);
  // Sorting is the list's own; the box has nothing to do.
  if (CWnd* pSort = GetDlgItem(IDC_DEVSEL_SORT)) pSort->ShowWindow(SW_HIDE);
  fillItems();
  return TRUE;
}

void CDlgDevSel::fillItems() {
  if (m_strKind == VALMO_DEVSEL_MODEL) {
    addKeys(m_lstItems, g_LeaderPropMap);
  } else if (m_strKind == VALMO_DEVSEL_METHOD) {
    addKeys(m_lstItems, g_LeaderMethodMap);
  } else if (m_strKind == VALMO_DEVSEL_SITE) {
    addKeys(m_lstItems, g_LaySiteMap);
  } else if (m_strKind == VALMO_DEVSEL_LOOP) {
    addKeys(m_lstItems, g_LoopIdMap);
  } else if (m_strKind == VALMO_DEVSEL_SIZE) {
    // A count and section is chosen by what it says, not by its code.
    for (POSITION pos = g_LeaderSpecMap.GetStartPosition(); pos;) {
      CString code;
      tagTwDevSpec* record = NULL;
      g_LeaderSpecMap.GetNextAssoc(pos, code, record);
      if (record != NULL) m_lstItems.AddString(record->Desc);
    }
  }
}

CString CDlgDevSel::describe(const CString& item) const {
  if (m_strKind == VALMO_DEVSEL_MODEL) {
    tagTwDevProp* record = NULL;
    return g_LeaderPropMap.Lookup(item, record) && record != NULL ? CString(record->Name) : CString();
  }
  if (m_strKind == VALMO_DEVSEL_METHOD) return codeDesc(g_LeaderMethodMap, item);
  if (m_strKind == VALMO_DEVSEL_SITE) return codeDesc(g_LaySiteMap, item);
  if (m_strKind == VALMO_DEVSEL_LOOP) return codeDesc(g_LoopIdMap, item);
  // The count-and-section list holds the descriptions themselves.
  if (m_strKind == VALMO_DEVSEL_SIZE) return item;
  return CString();
}

void CDlgDevSel::OnSelchangeItems() {
  const int index = m_lstItems.GetCurSel();
  if (index == LB_ERR) return;
  CString item;
  m_lstItems.GetText(index, item);
  m_stcDesc.SetWindowText(describe(item));
}

void CDlgDevSel::OnOK() {
  const int index = m_lstItems.GetCurSel();
  if (index == LB_ERR) return;
  m_lstItems.GetText(index, m_strSel);
  EndDialog(IDOK);
}

LRESULT CDlgDevSel::OnAcadKeepFocus(WPARAM, LPARAM) { return 1; }
