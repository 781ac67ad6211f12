// Writing through rowsets (insert, change, delete of base-table rows, GBK text stored as UTF-8, BLOBs from
// streams), local transactions, and the list of tables.
#include <gtest/gtest.h>
#include <pftext.h>

#include <cstring>

#include "JetTestDb.h"

namespace {

// The u8 prefix fixes these bytes as UTF-8, which SQLite expects, whatever the program's code
// page. Two rows in DevSet and an empty Other are the starting counts the tests rely on.
const char kChangeSchema[] =
    u8"CREATE TABLE DevSet (ID INTEGER PRIMARY KEY, Name VARCHAR(50) NOT NULL, Wid FLOAT, Pic IMAGE);"
    u8"INSERT INTO DevSet VALUES (1, 'Cat5', 0.5, NULL), (2, 'Fibre', 0.3, NULL);"
    u8"CREATE TABLE Other (x INTEGER);";

// A record as the database library lays it out: an int32, a 50-byte text and a double, then one status each.
#pragma pack(push, 1)
struct DevSetRecord {
  // Packing puts the members at 0, 4, 54 and 62 with no gaps. Without it the double would move to
  // 56 and the offsets in RecordBindings would no longer fit.
  LONG id;
  char name[50];
  double wid;
  DBSTATUS status[3];
};
#pragma pack(pop)

// Columns 1 to 3 are bound to id, name and wid, so a query used with these bindings must select
// ID, Name and Wid in that order. A bookmark has ordinal 0 and is left unbound.
std::vector<DBBINDING> RecordBindings() {
  std::vector<DBBINDING> bindings;
  const DBBYTEOFFSET offsets[3] = {0, 4, 54};
  const DBTYPE types[3] = {DBTYPE_I4, DBTYPE_STR, DBTYPE_R8};
  const DBLENGTH sizes[3] = {4, 50, 8};
  for (int i = 0; i < 3; ++i) {
    // The statuses lie 4 bytes apart after the double: 62, 66 and 70.
    DBBINDING binding = TestBinding(
        {static_cast<DBORDINAL>(i + 1), types[i], sizes[i], offsets[i], 0, offsetof(DevSetRecord, status) + 4 * i});
    // The record has no length fields. With the length part left on, its offset 0 would overlay
    // id; without it, the text ends at its terminator.
    binding.dwPart = DBPART_VALUE | DBPART_STATUS;
    bindings.push_back(binding);
  }
  return bindings;
}

// The order of the members matters: db_ makes the file before session_ opens it, and destruction
// runs backwards, so rowsets go before the session and the session before the folder.
class JetChangeTest : public ::testing::Test {
 protected:
  JetChangeTest() : db_(kChangeSchema), session_(db_.FilePathGbk()) {}
  void SetUp() override { ASSERT_EQ(S_OK, session_.opened); }

  // The assertions leave this helper and not the test that called it; the tests go on to use
  // rows_, change_ and accessor_ directly.
  void OpenUpdatable(const char* sql) {
    ASSERT_EQ(S_OK, session_.Execute(sql, IID_IRowset, rows_.OutUnknown(), true));
    ASSERT_EQ(S_OK, rows_->QueryInterface(IID_IRowsetChange, change_.OutVoid()));
    accessor_ = MakeAccessor(rows_.Get(), RecordBindings());
    ASSERT_NE(DB_NULL_HACCESSOR, accessor_);
  }

  // This fetches the next row, which is the first one on a newly opened rowset. The caller must
  // give the handle back with ReleaseRows.
  HROW FirstRow() {
    HROW row = 0;
    HROW* rowPointer = &row;
    DBCOUNTITEM got = 0;
    EXPECT_EQ(S_OK, rows_->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &got, &rowPointer));
    return row;
  }

  JetTestDb db_;
  JetTestSession session_;
  TestComPtr<IRowset> rows_;
  TestComPtr<IRowsetChange> change_;
  HACCESSOR accessor_ = DB_NULL_HACCESSOR;
};

TEST_F(JetChangeTest, InsertsIntoAnEmptyQueryOfTheTable) {
  // The condition matches nothing: the rowset is there to describe the table to insert into.
  OpenUpdatable("SELECT ID, Name, Wid FROM DevSet WHERE 1 < 0");
  // Zeroed statuses equal DBSTATUS_S_OK, so each column counts as having a value until its status
  // says otherwise.
  DevSetRecord record{};
  record.id = 3;
  std::strcpy(record.name, "超五类线");
  record.wid = 0.25;
  HROW row = 0;
  ASSERT_EQ(S_OK, change_->InsertRow(DB_NULL_HCHAPTER, accessor_, &record, &row));
  EXPECT_NE(DB_NULL_HROW, row);
  // The narrow literal put into the record is in the program's code page, while SQLite must hold
  // the UTF-8 form. Reading through a second connection also shows that the insert is already
  // committed.
  EXPECT_EQ(std::string(u8"超五类线"), db_.QueryText("SELECT Name FROM DevSet WHERE ID = 3"));
  EXPECT_EQ("0.25", db_.QueryText("SELECT Wid FROM DevSet WHERE ID = 3"));
  // The new row reads back through the same rowset.
  DevSetRecord back{};
  ASSERT_EQ(S_OK, rows_->GetData(row, accessor_, &back));
  EXPECT_STREQ("超五类线", back.name);
  rows_->ReleaseRows(1, &row, nullptr, nullptr, nullptr);

  // The status outranks the value: wid still holds 0.25, yet NULL must be stored.
  record.status[2] = DBSTATUS_S_ISNULL;
  record.id = 4;
  // With no place for a row handle, none is returned and there is nothing to release.
  ASSERT_EQ(S_OK, change_->InsertRow(DB_NULL_HCHAPTER, accessor_, &record, nullptr));
  EXPECT_EQ("", db_.QueryText("SELECT Wid FROM DevSet WHERE ID = 4"));
  // QueryText gives "" for a NULL and for a missing row alike, so the count settles that the row
  // exists and its Wid is NULL.
  EXPECT_EQ("1", db_.QueryText("SELECT count(*) FROM DevSet WHERE ID = 4 AND Wid IS NULL"));
}

// The first row repeats the primary key 1, and the second has no Name in a NOT NULL column. The
// count of 2 at the end shows that neither was stored.
TEST_F(JetChangeTest, RefusesRowsThatBreakTheTable) {
  OpenUpdatable("SELECT ID, Name, Wid FROM DevSet WHERE 1 < 0");
  DevSetRecord duplicate{};
  duplicate.id = 1;
  std::strcpy(duplicate.name, "again");
  EXPECT_EQ(DB_E_INTEGRITYVIOLATION, change_->InsertRow(DB_NULL_HCHAPTER, accessor_, &duplicate, nullptr));
  DevSetRecord noName{};
  noName.id = 9;
  noName.status[1] = DBSTATUS_S_ISNULL;
  EXPECT_EQ(DB_E_INTEGRITYVIOLATION, change_->InsertRow(DB_NULL_HCHAPTER, accessor_, &noName, nullptr));
  EXPECT_EQ("2", db_.QueryText("SELECT count(*) FROM DevSet"));
}

TEST_F(JetChangeTest, ChangesAndDeletesTheRowsOfAQuery) {
  // The stored text is 'Cat5', so the row is found without regard to case.
  OpenUpdatable("SELECT ID, Name, Wid FROM DevSet WHERE Name = 'CAT5'");
  HROW row = FirstRow();
  DevSetRecord record{};
  ASSERT_EQ(S_OK, rows_->GetData(row, accessor_, &record));
  EXPECT_EQ(1, record.id);
  std::strcpy(record.name, "六类线");
  record.wid = 0.75;
  // After this change the row no longer matches the query's condition, but its handle still refers
  // to it, as the delete below needs.
  ASSERT_EQ(S_OK, change_->SetData(row, accessor_, &record));
  EXPECT_EQ(std::string(u8"六类线"), db_.QueryText("SELECT Name FROM DevSet WHERE ID = 1"));
  EXPECT_EQ("0.75", db_.QueryText("SELECT Wid FROM DevSet WHERE ID = 1"));

  // The odd starting value shows that the provider really writes the status, since success is 0.
  DBROWSTATUS status = 99;
  ASSERT_EQ(S_OK, change_->DeleteRows(DB_NULL_HCHAPTER, 1, &row, &status));
  EXPECT_EQ(DBROWSTATUS_S_OK, status);
  EXPECT_EQ("0", db_.QueryText("SELECT count(*) FROM DevSet WHERE ID = 1"));
  // The handle stays held until ReleaseRows even though its row is gone, so using it must give a
  // definite error.
  EXPECT_EQ(DB_E_DELETEDROW, rows_->GetData(row, accessor_, &record));
  EXPECT_EQ(DB_E_ERRORSOCCURRED, change_->DeleteRows(DB_NULL_HCHAPTER, 1, &row, &status));
  EXPECT_EQ(DBROWSTATUS_E_DELETED, status);
  rows_->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
  EXPECT_EQ("1", db_.QueryText("SELECT count(*) FROM DevSet"));
}

TEST_F(JetChangeTest, ReportsAValueThatDoesNotFitItsColumn) {
  ASSERT_EQ(S_OK, session_.Execute("SELECT Wid FROM DevSet", IID_IRowset, rows_.OutUnknown(), true));
  ASSERT_EQ(S_OK, rows_->QueryInterface(IID_IRowsetChange, change_.OutVoid()));
  // The text takes bytes 0 to 15 and the status starts at 24; the length offset 16 goes unused
  // because dwPart leaves the length out.
  DBBINDING text = TestBinding({1, DBTYPE_STR, 16, 0, 16, 24});
  text.dwPart = DBPART_VALUE | DBPART_STATUS;
  HACCESSOR accessor = MakeAccessor(rows_.Get(), {text});
  HROW row = FirstRow();
  BYTE buffer[32] = {};
  std::strcpy(reinterpret_cast<char*>(buffer), "wide");
  // "wide" is no number, so the conversion to FLOAT fails. The call reports a general error, the
  // column's status names the reason, and the stored 0.5 stays.
  EXPECT_EQ(DB_E_ERRORSOCCURRED, change_->SetData(row, accessor, buffer));
  DBSTATUS status;
  std::memcpy(&status, buffer + 24, sizeof status);
  EXPECT_EQ(DBSTATUS_E_CANTCONVERTVALUE, status);
  EXPECT_EQ("0.5", db_.QueryText("SELECT Wid FROM DevSet WHERE ID = 1"));
  rows_->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
}

// A query run without the updatable properties offers no IRowsetChange. An aggregate run with them
// fails at once, since its rows match no single row of a table.
TEST_F(JetChangeTest, OnlyBaseTableQueriesAreUpdatable) {
  TestComPtr<IRowset> readOnly;
  ASSERT_EQ(S_OK, session_.Execute("SELECT ID FROM DevSet", IID_IRowset, readOnly.OutUnknown()));
  TestComPtr<IRowsetChange> change;
  EXPECT_EQ(E_NOINTERFACE, readOnly->QueryInterface(IID_IRowsetChange, change.OutVoid()));
  TestComPtr<IRowset> aggregate;
  EXPECT_EQ(DB_E_ERRORSOCCURRED,
            session_.Execute("SELECT MAX(ID) FROM DevSet", IID_IRowset, aggregate.OutUnknown(), true));
}

TEST_F(JetChangeTest, StoresABlobReadFromTheCallersStream) {
  ASSERT_EQ(S_OK, session_.Execute("SELECT Pic FROM DevSet WHERE ID = 2", IID_IRowset, rows_.OutUnknown(), true));
  ASSERT_EQ(S_OK, rows_->QueryInterface(IID_IRowsetChange, change_.OutVoid()));
  // The provider's own stream over a fetched value stands in for the caller's here: any ISequentialStream does.
  TestComPtr<IRowset> source;
  ASSERT_EQ(S_OK, session_.Execute("SELECT x'0102030405'", IID_IRowset, source.OutUnknown()));
  // The binding keeps a pointer to this object, so it must live until both accessors have been
  // made.
  DBOBJECT object{0, IID_ISequentialStream};
  DBBINDING binding = TestBinding({1, DBTYPE_IUNKNOWN, sizeof(IUnknown*), 0, 8, 16});
  binding.pObject = &object;
  HACCESSOR read = MakeAccessor(source.Get(), {binding});
  HROW sourceRow = 0;
  HROW* sourcePointer = &sourceRow;
  DBCOUNTITEM got = 0;
  ASSERT_EQ(S_OK, source->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &got, &sourcePointer));
  BYTE buffer[32] = {};
  // GetData leaves the stream pointer at 0, its length at 8 and its status at 16. SetData takes
  // the same buffer unchanged, since both accessors use the same binding.
  ASSERT_EQ(S_OK, source->GetData(sourceRow, read, buffer));

  // A second accessor is needed because a handle is valid for the rowset that made it, and the
  // target is another rowset.
  HACCESSOR write = MakeAccessor(rows_.Get(), {binding});
  HROW row = FirstRow();
  ASSERT_EQ(S_OK, change_->SetData(row, write, buffer));  // the provider reads and releases the stream
  EXPECT_EQ("0102030405", db_.QueryText("SELECT hex(Pic) FROM DevSet WHERE ID = 2"));
  rows_->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
  source->ReleaseRows(1, &sourceRow, nullptr, nullptr, nullptr);
}

TEST_F(JetChangeTest, AbortedTransactionsLeaveNothingBehind) {
  TestComPtr<ITransactionLocal> transaction;
  // Commands() is an interface of the session object, so this transaction covers the statements
  // that session_ runs.
  ASSERT_EQ(S_OK, session_.Commands()->QueryInterface(IID_ITransactionLocal, transaction.OutVoid()));
  // With no transaction open, ending one must be an error and not pass silently.
  EXPECT_EQ(XACT_E_NOTRANSACTION, transaction->Commit(FALSE, XACTTC_SYNC, 0));
  EXPECT_EQ(XACT_E_NOTRANSACTION, transaction->Abort(nullptr, FALSE, FALSE));

  ASSERT_EQ(S_OK, transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr));
  ASSERT_EQ(S_OK, session_.Execute("DELETE FROM DevSet", IID_NULL, nullptr));
  ASSERT_EQ(S_OK, session_.Execute("INSERT INTO Other VALUES (1)", IID_NULL, nullptr));
  ASSERT_EQ(S_OK, transaction->Abort(nullptr, FALSE, FALSE));
  // The counts come from a separate connection, so they show the file itself after the rollback,
  // for both tables touched.
  EXPECT_EQ("2", db_.QueryText("SELECT count(*) FROM DevSet"));
  EXPECT_EQ("0", db_.QueryText("SELECT count(*) FROM Other"));

  // The same object can start a new transaction once the last one has ended.
  ASSERT_EQ(S_OK, transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr));
  ASSERT_EQ(S_OK, session_.Execute("INSERT INTO Other VALUES (2)", IID_NULL, nullptr));
  ASSERT_EQ(S_OK, transaction->Commit(FALSE, XACTTC_SYNC, 0));
  EXPECT_EQ("2", db_.QueryText("SELECT x FROM Other"));
}

TEST_F(JetChangeTest, ListsTablesByType) {
  TestComPtr<IDBSchemaRowset> schema;
  ASSERT_EQ(S_OK, session_.Commands()->QueryInterface(IID_IDBSchemaRowset, schema.OutVoid()));
  // The type is compared as one whole text: "TABLE,SYSTEM TABLE" is not split into a list and
  // matches nothing. A null type sets no restriction, so both tables come back.
  struct Case {
    const char16_t* type;
    size_t tables;
  } cases[] = {{u"TABLE", 2}, {u"SYSTEM TABLE", 0}, {u"TABLE,SYSTEM TABLE", 0}, {nullptr, 2}};
  for (const Case& c : cases) {
    VARIANT restrictions[4];
    // An empty VARIANT stands for no restriction; the fourth one is for the table type.
    for (VARIANT& v : restrictions) VariantInit(&v);
    if (c.type) {
      restrictions[3].vt = VT_BSTR;
      restrictions[3].bstrVal = SysAllocString(c.type);
    }
    TestComPtr<IRowset> tables;
    ASSERT_EQ(S_OK, schema->GetRowset(nullptr, DBSCHEMA_TABLES, 4, restrictions, IID_IRowset, 0, nullptr,
                                      tables.OutUnknown()));
    auto rows = ReadAllText(tables.Get());
    EXPECT_EQ(c.tables, rows.size());
    // EXPECT_EQ does not stop the test, so the size is checked again before rows are indexed.
    if (rows.size() == 2) {
      EXPECT_EQ("DevSet", rows[0][2]);  // TABLE_NAME, sorted
      EXPECT_EQ("Other", rows[1][2]);
      EXPECT_EQ("TABLE", rows[0][3]);
    }
    VariantClear(&restrictions[3]);
  }
}

}  // namespace
