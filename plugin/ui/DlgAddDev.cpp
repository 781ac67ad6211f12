// The new-device dialog: a catalogue row for a device block the catalogue lacks.
#include "DlgAddDev.h"

#include "CodeTables.h"
#include "DlgInfoSet.h"
#include "DlgItemText.h"
#include "TwFieldText.h"
#include "ValmoBlk.h"
#include "ValmoModuleRes.h"

namespace {

// Makes loadBlk look the block up whatever block it loaded before.
const char kNoBlockLoaded[] = "dddddddddd";

// The code of the maker of that name; empty when no maker has it, DEFAULT when there are no makers.
CString makerCode(const CString& makerName) {
  if (g_FacInfoTblMap.IsEmpty()) return VALMO_DEFAULT_FACTORY;
  for (POSITION pos = g_FacInfoTblMap.GetStartPosition(); pos;) {
    CString code;
    tagTwFacInfoTbl* maker = NULL;
    g_FacInfoTblMap.GetNextAssoc(pos, code, maker);
    if (maker != NULL && makerName == maker->name) return code;
  }
  return CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAddDev, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgAddDev, CAcUiDialog)
ON_COMMAND(IDOK, OnOK)
ON_BN_CLICKED(IDC_ADDDEV_POINTS, OnConnectPoints)
END_MESSAGE_MAP()

CDlgAddDev::CDlgAddDev(CWnd* pParent) : CAcUiDialog(IDD_ADDDEV, pParent) {}

CDlgAddDev::~CDlgAddDev() {}

void CDlgAddDev::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ADDDEV_NAME, m_edtName);
}

BOOL CDlgAddDev::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  m_edtName.SetWindowText(m_strName);
  // Type and model go into columns of fixed width: the designer types no more than they hold.
  SendDlgItemMessage(IDC_ADDDEV_TYPE, EM_LIMITTEXT, sizeof(tagTwDevTbl::Type) - 1);
  SendDlgItemMessage(IDC_ADDDEV_MODEL, EM_LIMITTEXT, sizeof(tagTwDevTbl::Tag) - 1);
  fillMakers();
  return TRUE;
}

void CDlgAddDev::fillMakers() {
  CWnd* pMakers = GetDlgItem(IDC_ADDDEV_MAKER);
  if (pMakers == NULL) return;
  if (g_FacInfoTblMap.IsEmpty()) {
    pMakers->SetWindowText(VALMO_DEFAULT_FACTORY);
    return;
  }
  for (POSITION pos = g_FacInfoTblMap.GetStartPosition(); pos;) {
    CString code;
    tagTwFacInfoTbl* maker = NULL;
    g_FacInfoTblMap.GetNextAssoc(pos, code, maker);
    if (maker != NULL) pMakers->SendMessage(CB_ADDSTRING, 0, (LPARAM)maker->name);
  }
}

tagTwDevTbl* CDlgAddDev::newRow() {
  tagTwDevTbl* row = new tagTwDevTbl;
  copyFieldText(row->ProName, sizeof(row->ProName), itemText(this, IDC_ADDDEV_NAME));
  copyFieldText(row->Type, sizeof(row->Type), itemText(this, IDC_ADDDEV_TYPE));
  copyFieldText(row->Tag, sizeof(row->Tag), itemText(this, IDC_ADDDEV_MODEL));
  const CString code = makerCode(itemText(this, IDC_ADDDEV_MAKER));
  copyFieldText(row->FactoryCode, sizeof(row->FactoryCode), code);
  return row;
}

void CDlgAddDev::OnOK() {
  // A name cut to fit would never be found again: every later device of the block would add another row.
  if (itemText(this, IDC_ADDDEV_NAME).GetLength() >= int(sizeof(tagTwDevTbl::ProName))) {
    EndDialog(IDCANCEL);
    return;
  }
  tagTwDevTbl* row = newRow();
  if (!insertDevTblRow(&row)) {
    delete row;
    EndDialog(IDCANCEL);
    return;
  }
  m_strName.Format("%d", row->ID);
  g_DevTblMap.SetAt(m_strName, row);
  EndDialog(IDOK);
}

void CDlgAddDev::OnConnectPoints() {
  CValmoModuleRes resources;
  CString strLoaded = kNoBlockLoaded;
  // The attribute definitions stay: they are the device's labels, which the points have nothing to do with.
  AcArray<AcDbObjectId> ids;
  ids.append(CValmoBlk::loadBlk(strLoaded, m_strName, 0));
  CDlgInfoSet dlg(ids, NULL);
  dlg.DoModal();
}
