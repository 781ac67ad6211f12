// CDlgCadVerSel: fills the dialog from startApp when it opens and writes back what changed on OK, when the user
// asked for it. Typed texts enter the statements as quoted literals; the password only in its protected form.
#include "DlgCadVerSel.h"

#include <ValmoDataBase.h>

#include <vector>

#include "InstallDir.h"
#include "LoginSecret.h"

namespace {

const char kDatabaseFile[] = "\\support\\TwDb.mdb";

const char kSelectLogin[] = "select Name,Value from startApp where id = 'Login' ";
const char kSelectCadVer[] = "select Value from startApp where id = 'cadVer' ";
const char kSelectSaveFlag[] = "select [Name] from startApp where [ID] = 'cadVer' ";
// A plain table query reports the provider's bookmark first: the selected columns start at 1.
const int kFirstColumn = 1;

// A text literal of the statements, its quotes doubled (a GBK trail byte is never a quote).
CString sqlText(const CString& text) {
  CString quoted = text;
  quoted.Replace("'", "''");
  return "'" + quoted + "'";
}

CString columnText(const CValmoOleRowset& rowset, int column) {
  int size = rowset.GetColumnStringSize(column);
  if (size <= 0) return CString();
  std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
  rowset.GetColumnString(column, text.data());
  return CString(text.data());
}

}  // namespace

CDlgCadVerSel::CDlgCadVerSel(CWnd* pParent) : CDlgCadVerSel(pParent, getInstallDir()) {}

CDlgCadVerSel::CDlgCadVerSel(CWnd* pParent, CString installDir)
    : CDialog(IDD, pParent), m_nSavePassword(0), m_pDataBase(NULL), m_bLoginStale(false) {
  ::CoInitialize(NULL);
  setDataBasePara(installDir + kDatabaseFile);
  m_pDataBase = CValmoDataBase::GetDatabaseAccessor();
}

CDlgCadVerSel::~CDlgCadVerSel() {
  delete m_pDataBase;
  ::CoUninitialize();
}

void CDlgCadVerSel::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CDlgCadVerSel::OnInitDialog() {
  CDialog::OnInitDialog();
  for (INT_PTR i = 0; i < m_arrCadVer.GetSize(); ++i) {
    SendDlgItemMessage(IDC_CADVER, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_arrCadVer[i]);
  }
  limitLoginTexts();
  if (m_pDataBase == NULL) return TRUE;
  readLogin();
  readCadVer();
  return TRUE;
}

// A user name or password longer than its column holds would come back cut at the next start; the password's room
// is what its protected form, twice as long in hexadecimal, leaves.
void CDlgCadVerSel::limitLoginTexts() {
  SendDlgItemMessage(IDC_USERNAME, EM_LIMITTEXT, FERROW_STARTAPP_NAME_BYTES);
  const int overhead = protectLoginPassword("").GetLength();
  const int room = overhead > 0 ? (FERROW_STARTAPP_VALUE_BYTES - overhead) / 2 : 0;
  if (room > 0) SendDlgItemMessage(IDC_PASSWORD, EM_LIMITTEXT, room);
}

void CDlgCadVerSel::readLogin() {
  CValmoOleRowset rowset;
  m_bLoginStale = true;
  if (SUCCEEDED(m_pDataBase->m_db.QueryRowset(kSelectLogin, &rowset, 0, 0, NULL, NULL, NULL)) &&
      rowset.MoveFirst(1) == 0) {
    m_strUser = columnText(rowset, kFirstColumn);
    m_bLoginStale = !unprotectLoginPassword(columnText(rowset, kFirstColumn + 1), m_strPassword);
  }
  rowset.CloseRowset();
  SetDlgItemText(IDC_USERNAME, m_strUser);
  SetDlgItemText(IDC_PASSWORD, m_strPassword);
}

void CDlgCadVerSel::readCadVer() {
  bool found = false;
  CString version = queryFirstText(kSelectCadVer, kFirstColumn, &found);
  if (found) {
    m_strCadVer = version;
    int index = (int)SendDlgItemMessage(IDC_CADVER, CB_FINDSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)m_strCadVer);
    SendDlgItemMessage(IDC_CADVER, CB_SETCURSEL, (WPARAM)index);
  }
  if (queryFirstText(kSelectSaveFlag, kFirstColumn, &found) == "1") {
    m_nSavePassword = 1;
    CheckDlgButton(IDC_SAVEPASSWORD, BST_CHECKED);
  }
}

CString CDlgCadVerSel::queryFirstText(LPCSTR sql, int column, bool* found) {
  CValmoOleRowset rowset;
  CString text;
  *found = SUCCEEDED(m_pDataBase->m_db.QueryRowset(sql, &rowset, 0, 0, NULL, NULL, NULL)) && rowset.MoveFirst(1) == 0;
  if (*found) text = columnText(rowset, column);
  rowset.CloseRowset();
  return text;
}

void CDlgCadVerSel::OnOK() {
  const int save = IsDlgButtonChecked(IDC_SAVEPASSWORD) == BST_CHECKED ? 1 : 0;
  const CString rememberedVersion = m_strCadVer;
  GetDlgItemText(IDC_CADVER, m_strCadVer);
  if (m_pDataBase != NULL) {
    if (save && m_strCadVer != rememberedVersion) writeCadVer(m_strCadVer);
    CString user, password;
    GetDlgItemText(IDC_USERNAME, user);
    GetDlgItemText(IDC_PASSWORD, password);
    if (save && (user != m_strUser || password != m_strPassword || m_bLoginStale)) writeLogin(user, password);
    if (save != m_nSavePassword) writeSaveFlag(save);
  }
  CDialog::OnOK();
}

void CDlgCadVerSel::writeCadVer(const CString& version) {
  ensureRow(FERROW_STARTAPP_CADVER);
  m_pDataBase->m_db.ExecuteCommand("update [startApp] set [Value]=" + sqlText(version) + " where [ID]='cadVer'");
}

void CDlgCadVerSel::writeLogin(const CString& user, const CString& password) {
  ensureRow(FERROW_STARTAPP_LOGIN);
  m_pDataBase->m_db.ExecuteCommand("update [startApp] set [Name]=" + sqlText(user) +
                                   ",[Value]=" + sqlText(protectLoginPassword(password)) + " where [ID] ='Login' ");
}

void CDlgCadVerSel::writeSaveFlag(int save) {
  ensureRow(FERROW_STARTAPP_CADVER);
  CString sql;
  sql.Format("update [startApp] set [Name]=%d where [ID] ='cadVer' ", save);
  m_pDataBase->m_db.ExecuteCommand(sql);
}

void CDlgCadVerSel::ensureRow(LPCSTR id) {
  const CString where = " where [ID]=" + sqlText(id);
  if (m_pDataBase->m_db.IsQueryExist("select [ID] from [startApp]" + where) == S_OK) return;
  m_pDataBase->m_db.ExecuteCommand("insert into [startApp] ([ID],[Name],[Value]) values (" + sqlText(id) + ",'','')");
}
