// CDlgCadVerSel: the login dialog "用户登录": the AutoCAD version to start, a user name and a password, remembered
// in the design database's table startApp when "保存密码" is checked. Nothing checks the name or the password.
#pragma once

#include <afxwin.h>

#include "Resource.h"

class CValmoDataBase;

// The rows of startApp: 'Login' holds the user name (Name) and the protected password (Value); 'cadVer' holds the
// save flag (Name, "1" or "0") and the version name (Value).
#define FERROW_STARTAPP_LOGIN "Login"
#define FERROW_STARTAPP_CADVER "cadVer"
// The widths of startApp's Name and Value columns in bytes: the edits take no more than is stored whole.
#define FERROW_STARTAPP_NAME_BYTES 49
#define FERROW_STARTAPP_VALUE_BYTES 254

class CDlgCadVerSel : public CDialog {
 public:
  enum { IDD = IDD_CADVERSEL };

  explicit CDlgCadVerSel(CWnd* pParent = NULL);
  // The database is installDir + "\support\TwDb.mdb".
  CDlgCadVerSel(CWnd* pParent, CString installDir);
  ~CDlgCadVerSel() override;
  CDlgCadVerSel(const CDlgCadVerSel&) = delete;
  CDlgCadVerSel& operator=(const CDlgCadVerSel&) = delete;

  // The version names offered, filled before the dialog is shown.
  CStringArray m_arrCadVer;
  // From the table when the dialog opens, from the combo box on OK.
  CString m_strCadVer;
  CString m_strUnused;
  CString m_strUser;
  CString m_strPassword;
  int m_nSavePassword;
  CValmoDataBase* m_pDataBase;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void limitLoginTexts();
  void readLogin();
  void readCadVer();
  void writeCadVer(const CString& version);
  void writeLogin(const CString& user, const CString& password);
  void writeSaveFlag(int save);
  // Adds the row with empty texts when the table lacks it.
  void ensureRow(LPCSTR id);
  CString queryFirstText(LPCSTR sql, int column, bool* found);

  // The 'Login' row is missing or its password did not unprotect: a save writes it whatever was typed.
  bool m_bLoginStale;
};
