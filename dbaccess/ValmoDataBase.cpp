// CValmoDataBase: the process-wide connection settings, connected accessors, and the table operations driven by
// table descriptors.
#include "ValmoDataBase.h"

#include <afxwin.h>

#include <cstring>
#include <new>

#include "ValmoSqlText.h"

DWORD CValmoDataBase::m_dwDbType = TW_DB_ACCESS;
CString CValmoDataBase::m_csServer;
CString CValmoDataBase::m_csDatabase = "\\support\\TwDb.mdb";
CString CValmoDataBase::m_csLoginUser = "Admin";
CString CValmoDataBase::m_csLoginPswd;
CString CValmoDataBase::m_csUserName;

namespace {

template <typename T>
T LoadValueAt(const void* place) {
  T value;
  std::memcpy(&value, place, sizeof(T));
  return value;
}

template <typename T>
void StoreValueAt(void* place, T value) {
  std::memcpy(place, &value, sizeof(T));
}

// A value of an initialisation string: as it stands when nothing in it can end or open a quote, otherwise between
// double quotes with inner double quotes doubled.
CString QuotedValue(const CString& value, bool alwaysQuote) {
  CString trimmed = value;
  trimmed.Trim();
  bool plain = value.FindOneOf(";\"'") < 0 && trimmed == value;
  if (plain && !alwaysQuote) return value;
  CString quoted = value;
  quoted.Replace("\"", "\"\"");
  return "\"" + quoted + "\"";
}

CString InitializationString() {
  CString text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QuotedValue(CValmoDataBase::m_csDatabase, true);
  if (CValmoDataBase::m_csLoginUser.IsEmpty()) return text + ";";
  return text + ";User ID=" + QuotedValue(CValmoDataBase::m_csLoginUser, false) +
         ";Password=" + QuotedValue(CValmoDataBase::m_csLoginPswd, false);
}

// Whether the failure of the connections since the last one that succeeded has been shown: a program that cannot
// use its database makes many connections in a row, and one message box is enough; the rest go to the log.
bool g_failureShown = false;

void ReportConnectFailure() {
  const CString& name =
      CValmoDataBase::m_csServer.IsEmpty() ? CValmoDataBase::m_csDatabase : CValmoDataBase::m_csServer;
  const CString text = "连接数据库" + name + "失败,请查找原因后再连接!";
  if (g_failureShown) {
    OutputDebugString(text);
    return;
  }
  g_failureShown = true;
  AfxMessageBox(text, MB_OK);
}

}  // namespace

void setDataBasePara(CString path) { CValmoDataBase::m_csDatabase = path; }

CValmoDataBase::CValmoDataBase() { m_dwDbType = TW_DB_ACCESS; }

CValmoDataBase::~CValmoDataBase() { m_db.CloseConnect(); }

CValmoDataBase* CValmoDataBase::GetDatabaseAccessor() {
  CValmoDataBase* accessor = new (std::nothrow) CValmoDataBase;
  if (!accessor) return NULL;
  if (accessor->m_db.Connect(InitializationString()) >= 0) {
    g_failureShown = false;
    return accessor;
  }
  ReportConnectFailure();
  delete accessor;
  return NULL;
}

HRESULT CValmoDataBase::Connect(ULONG dbType, const char* initString) {
  m_dwDbType = dbType;
  return m_db.Connect(initString);
}

HRESULT CValmoDataBase::CreateTable(const Tw_Table_Desc* table) {
  ValmoSqlText drop;
  drop.AddText("DROP TABLE ");
  drop.Add(Make_Table_Name(drop.Tail(), table, drop.Room()));
  ValmoSqlText create;
  create.Add(Make_Table_Create(m_dwDbType, create.Tail(), table, create.Room()));
  if (drop.Failed() || create.Failed()) return E_INVALIDARG;
  m_db.ExecuteCommand(drop.Text());  // the table may not exist yet
  return m_db.ExecuteCommand(create.Text());
}

// Gives the record its identity value when it needs one: the table's greatest value plus 1, or 1.
HRESULT CValmoDataBase::MakeIdentity(void* record, const Tw_Table_Desc* table) {
  ValmoSqlText sql;
  int offset = Make_Table_Ident(sql.Tail(), (const char*)record, table, sql.Room());
  if (offset == TW_IDENT_FAILED) return E_INVALIDARG;
  if (offset < 0) return S_OK;
  BYTE* value = (BYTE*)record + offset;
  StoreValueAt<LONG>(value, 0);
  CValmoOleRowset rowset;
  unsigned short type = DBTYPE_I4;
  unsigned short size = sizeof(LONG);
  HRESULT hr = m_db.QueryRowset(sql.Text(), 0, &rowset, 1, value, NULL, &type, &size);
  if (FAILED(hr)) return hr;
  rowset.MoveNext(1);
  LONG greatest = LoadValueAt<LONG>(value);
  StoreValueAt<LONG>(value, greatest > 0 ? greatest + 1 : 1);
  return S_OK;
}

HRESULT CValmoDataBase::Insert(void* record, const Tw_Table_Desc* table) {
  HRESULT hr = MakeIdentity(record, table);
  if (FAILED(hr)) return hr;
  ValmoSqlText sql;
  sql.Add(Make_Table_Select(sql.Tail(), table, sql.Room()));
  sql.AddText(" WHERE 1 < 0");
  if (sql.Failed()) return E_INVALIDARG;
  OutputDebugString(sql.Text());
  CValmoOleRowset rowset;
  hr = m_db.QueryRowset(sql.Text(), &rowset, 1, table->nFieldCount, record, NULL, table->pFieldDesc);
  if (FAILED(hr)) return hr;
  return rowset.Insert();
}

HRESULT CValmoDataBase::Delete(void* record, const Tw_Table_Desc* table) {
  ValmoSqlText sql;
  sql.AddText("DELETE FROM ");
  sql.Add(Make_Table_Name(sql.Tail(), table, sql.Room()));
  int criteria = sql.Add(Make_Table_Where(sql.Tail(), (const char*)record, table, sql.Room()));
  if (sql.Failed() || criteria == 0) return E_INVALIDARG;  // without a criterion every row would go
  return m_db.ExecuteCommand(sql.Text());
}

HRESULT CValmoDataBase::GetFromKey(void* record, const Tw_Table_Desc* table) {
  ValmoSqlText sql;
  sql.Add(Make_Table_Select(sql.Tail(), table, sql.Room()));
  int key = sql.Add(Make_Table_Index(sql.Tail(), (const char*)record, table, sql.Room()));
  if (sql.Failed() || key == 0) return E_INVALIDARG;  // without a key the first row of the table would be read
  CValmoOleRowset rowset;
  HRESULT hr = m_db.QueryRowset(sql.Text(), &rowset, 0, table->nFieldCount, record, NULL, table->pFieldDesc);
  if (hr != S_OK) return hr;
  return rowset.MoveFirst(1);
}

HRESULT CValmoDataBase::SetFromKey(void* record, const Tw_Table_Desc* table) {
  ValmoSqlText sql;
  sql.Add(Make_Table_Select(sql.Tail(), table, sql.Room()));
  int key = sql.Add(Make_Table_Index(sql.Tail(), (const char*)record, table, sql.Room()));
  if (sql.Failed() || key == 0) return E_INVALIDARG;  // without a key the first row of the table would be overwritten
  CValmoOleRowset rowset;
  HRESULT hr = m_db.QueryRowset(sql.Text(), &rowset, 1, table->nFieldCount, record, NULL, table->pFieldDesc);
  if (FAILED(hr)) return hr;
  // The row becomes current without being read, so the record keeps the caller's values.
  hr = rowset.MoveFirst(0);
  if (FAILED(hr)) return hr;
  return rowset.Modify();
}

HRESULT CValmoDataBase::IsQueryExist(void* record, const Tw_Table_Desc* table) {
  ValmoSqlText sql;
  sql.Add(Make_Table_Select(sql.Tail(), table, sql.Room()));
  sql.Add(Make_Table_Where(sql.Tail(), (const char*)record, table, sql.Room()));
  if (sql.Failed()) return E_INVALIDARG;
  return m_db.IsQueryExist(sql.Text());
}

HRESULT CValmoDataBase::GetRowset(void* record, const Tw_Table_Desc* table, CValmoOleRowset* rowset) {
  ValmoSqlText sql;
  sql.Add(Make_Table_Select(sql.Tail(), table, sql.Room()));
  sql.Add(Make_Table_Where(sql.Tail(), (const char*)record, table, sql.Room()));
  sql.Add(Make_Table_Order(sql.Tail(), table, sql.Room()));
  if (sql.Failed()) return E_INVALIDARG;
  return m_db.QueryRowset(sql.Text(), rowset, 0, table->nFieldCount, record, NULL, table->pFieldDesc);
}

HRESULT CValmoDataBase::GetRowset(void* record, const Tw_Table_Desc* table, const char* tail, CValmoOleRowset* rowset) {
  ValmoSqlText sql;
  sql.Add(Make_Table_Select(sql.Tail(), table, sql.Room()));
  sql.AddText(tail ? tail : "");
  if (sql.Failed()) return E_INVALIDARG;
  return m_db.QueryRowset(sql.Text(), rowset, 0, table->nFieldCount, record, NULL, table->pFieldDesc);
}

HRESULT CValmoDataBase::GetServerTime(DBTIMESTAMP* time) {
  const char* sql = m_dwDbType == TW_DB_SQLSERVER ? "SELECT GETDATE()"
                    : m_dwDbType == TW_DB_ORACLE  ? "SELECT SYSDATE FROM DUAL"
                                                  : "";
  CValmoOleRowset rowset;
  unsigned short type = DBTYPE_DBTIMESTAMP;
  unsigned short size = sizeof(DBTIMESTAMP);
  HRESULT hr = m_db.QueryRowset(sql, 0, &rowset, 1, time, NULL, &type, &size);
  if (hr != S_OK) return hr;
  return rowset.MoveFirst(1);
}
