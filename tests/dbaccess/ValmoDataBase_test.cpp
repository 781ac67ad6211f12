// Tests of the database accessor on a real database file: connecting and the failure message, insert with identity,
// key look-up and update, delete, existence, reading by criteria, transactions, and the refusals of empty criteria.
#include "DbTestSupport.h"

#include <cstring>

namespace {

// The settings as the library starts with them, taken before any test changes them.
const std::string kInitialDatabase = (LPCSTR)CValmoDataBase::m_csDatabase;
// Copied during static initialisation, since later tests assign to the static login user.
const std::string kInitialUser = (LPCSTR)CValmoDataBase::m_csLoginUser;
const DWORD kInitialType = CValmoDataBase::m_dwDbType;

TEST(DataBaseSettings, StartWithTheInstallationsDatabaseAndTheJetAccount) {
  EXPECT_EQ("\\support\\TwDb.mdb", kInitialDatabase);
  EXPECT_EQ("Admin", kInitialUser);
  EXPECT_EQ(TW_DB_ACCESS, kInitialType);
}

// Each test starts with the three rows of TEST_WIRES: two of kind 数据 and one 电源线 of kind 电源.
class DataBaseTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The file has to exist before Open, because opening does not create one.
    Exec(TEST_SCHEMA TEST_WIRES);
    db = Open();
    ASSERT_TRUE(db);
  }

  // Gives the count as text, as Query does for each value, so it is compared with "3" and not 3.
  std::string Count(const std::string& table) { return Query("SELECT COUNT(*) FROM " + table); }

  std::unique_ptr<CValmoDataBase> db;
};

// A program that cannot use its database tries many times in a row: the first failure is shown, naming the file,
// the others are logged, and after a connection that succeeds the next failure is shown again.
TEST_F(DataBaseTest, AFailureIsShownOnceNamingTheFileThenLoggedUntilAConnectionSucceeds) {
  LogCapture log(dir.HostFile("connect.log"));
  dir.Write("empty.mdb", "");
  const std::string missing = dir.WindowsFile("missing.mdb"), empty = dir.WindowsFile("empty.mdb");
  const struct {
    // A reference to one of the two strings above, which must therefore be declared before the
    // array and outlive it.
    const std::string& file;
    // A running total, not a count per attempt: the first failure makes it 1, and it stays 1 while
    // the second and third are only logged, even though the file changes in between.
    size_t shown;  // message boxes so far
  } attempts[] = {{missing, 1}, {empty, 1}, {missing, 1}};
  for (const auto& attempt : attempts) {
    setDataBasePara(CString(attempt.file.c_str()));
    // A failed connection gives a null accessor, so callers have to check the pointer before using
    // it.
    EXPECT_EQ(nullptr, CValmoDataBase::GetDatabaseAccessor());
    EXPECT_EQ(attempt.shown, PfAutomationRequests().size()) << attempt.file;
  }
  std::vector<PfRequest> shown = PfAutomationRequests();
  EXPECT_EQ(PF_ASK_MESSAGEBOX, shown[0].kind);
  EXPECT_EQ("连接数据库" + missing + "失败,请查找原因后再连接!", shown[0].text);
  // The log holds the same sentence for the second file, so a failure that is not shown can still
  // be traced.
  EXPECT_NE(std::string::npos, log.Text().find(PfGbkToUtf8("OutputDebugString: 连接数据库" + empty + "失败")))
      << log.Text();
  EXPECT_NE(std::string::npos, log.Text().find("Unrecognized database format")) << log.Text();

  // The success in between is what lets the next failure be shown: the total then goes from 1 to
  // 2.
  ASSERT_TRUE(Open());
  setDataBasePara(CString(empty.c_str()));
  EXPECT_EQ(nullptr, CValmoDataBase::GetDatabaseAccessor());
  shown = PfAutomationRequests();
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ("连接数据库" + empty + "失败,请查找原因后再连接!", shown[1].text);
  EXPECT_FALSE(dir.Exists("missing.mdb")) << "opening never creates the file";
  EXPECT_EQ("", dir.Read("empty.mdb")) << "nor writes one that is not a database";
}

TEST_F(DataBaseTest, ThePathIsQuotedInTheInitialisationString) {
  // A separator or a quote in the file's path must not end the value.
  dir.MakeFolder("a;b'c");
  // The file is made under the awkward path first; if the path were cut at the semicolon, the open
  // below would look for another file and fail.
  Exec(TEST_SCHEMA TEST_WIRES, "a;b'c/test.mdb");
  std::unique_ptr<CValmoDataBase> quoted = Open("a;b'c/test.mdb");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(S_OK, quoted->m_db.IsQueryExist("SELECT Name FROM Wire"));

  // Jet knows only "Admin" without a password; the provider names the user it was given, whole.
  LogCapture log(dir.HostFile("login.log"));
  // The login settings are static and shared by each accessor that is opened, so the refused login
  // needs them changed before Open.
  CValmoDataBase::m_csLoginUser = "Ad;min";
  // Holds both kinds of quote and a separator, so merely wrapping the value in one kind of quote
  // is not enough.
  CValmoDataBase::m_csLoginPswd = "p\"w;'d";
  std::unique_ptr<CValmoDataBase> refused = Open();
  // Put back before the expectations, so that the tests that follow log in normally whatever the
  // outcome here.
  CValmoDataBase::m_csLoginUser = "Admin";
  CValmoDataBase::m_csLoginPswd = "";
  EXPECT_FALSE(refused);
  EXPECT_NE(std::string::npos, log.Text().find("(user 'Ad;min')")) << log.Text();
}

TEST_F(DataBaseTest, EveryConstructionResetsTheDatabaseType) {
  // Connects by hand with the SQL Server type although the file is a Jet one; only the static type
  // matters to this test.
  CValmoDataBase other;
  EXPECT_GE(
      other.Connect(TW_DB_SQLSERVER,
                    ("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + dir.WindowsFile("test.mdb") + "\";").c_str()),
      0);
  // The type belongs to the class, not to the object, so this connection changes it for other
  // accessors too.
  EXPECT_EQ(TW_DB_SQLSERVER, CValmoDataBase::m_dwDbType);
  // Constructing the next accessor sets the type back to Access while the other is still alive.
  // Code that depends on another type has to set it after the last construction.
  std::unique_ptr<CValmoDataBase> next = Open();
  EXPECT_EQ(TW_DB_ACCESS, CValmoDataBase::m_dwDbType);
  DBTIMESTAMP time;
  EXPECT_LT(next->GetServerTime(&time), 0) << "the Access type has no server time statement";
}

TEST_F(DataBaseTest, InsertAndReadByKeyKeepChineseTextAndPackedValues) {
  // 0.5 has an exact binary form, so the value read back can be compared without a tolerance.
  WireRecord wire = MakeWire("室内光缆", "光缆", 0.5, 12);
  ASSERT_EQ(S_OK, db->Insert(&wire, &kWire));
  EXPECT_EQ("光缆", Query("SELECT Kind FROM Wire WHERE Name = '室内光缆'"));
  EXPECT_EQ("12", Query("SELECT Count FROM Wire WHERE Name = '室内光缆'"));

  // Only the key is filled in; GetFromKey finds the row by it and writes the other columns into
  // the same record.
  WireRecord read = MakeWire("室内光缆");
  ASSERT_EQ(S_OK, db->GetFromKey(&read, &kWire));
  EXPECT_STREQ("光缆", read.Kind);
  EXPECT_DOUBLE_EQ(0.5, read.Width);
  EXPECT_EQ(12, LONG(read.Count));  // a copy: a packed field cannot be bound to a reference

  WireRecord missing = MakeWire("没有");
  // No match is a success code, not a negative one, so a caller that only tests for failure would
  // go on with a record that was not read.
  EXPECT_EQ(DB_S_ENDOFROWSET, db->GetFromKey(&missing, &kWire));
  EXPECT_LT(db->Insert(&wire, &kWire), 0) << "a second row of the same key";
}

TEST_F(DataBaseTest, InsertWritesItsStatementToTheDebugOutput) {
  LogCapture log(dir.HostFile("debug.log"));
  WireRecord wire = MakeWire("网线");
  EXPECT_EQ(S_OK, db->Insert(&wire, &kWire));
  // The condition 1 < 0 holds for no row: the statement opens an empty rowset with the right
  // columns, and the new row is then added through it.
  EXPECT_NE(std::string::npos,
            log.Text().find("OutputDebugString: SELECT Name, Kind, Width, Count FROM [Wire] WHERE 1 < 0"))
      << log.Text();
}

TEST_F(DataBaseTest, IdentityCountsOnFromTheGreatestValue) {
  struct Case {
    LONG given;
    LONG stored;
  };
  // Run in order on one table that starts empty. A value of 0 or less asks for the greatest ID
  // plus one, a positive one is kept: 0 gives 1, 0 gives 2, 10 stays 10, -3 gives 11 and 0 gives
  // 12.
  const Case cases[] = {{0, 1}, {0, 2}, {10, 10}, {-3, 11}, {0, 12}};
  for (const Case& c : cases) {
    PartRecord part;
    // Clears the whole record, so nothing left on the stack reaches the columns that are not set
    // here.
    std::memset(&part, 0, sizeof(part));
    part.ID = c.given;
    std::strcpy(part.Name, "配线架");
    ASSERT_EQ(S_OK, db->Insert(&part, &kPart)) << c.given;
    // Insert writes the number it chose back into the record, which is how the caller learns the
    // new key.
    EXPECT_EQ(c.stored, LONG(part.ID));
    EXPECT_EQ("配线架", Query("SELECT Name FROM Part WHERE ID = " + std::to_string(c.stored)));
  }
}

TEST_F(DataBaseTest, SetFromKeyOverwritesOnlyTheKeyedRow) {
  WireRecord wire = MakeWire("电源线", "强电", 1.5, 9);
  // Name is the key that finds the row; the other members of the record replace what the row held.
  ASSERT_EQ(S_OK, db->SetFromKey(&wire, &kWire));
  EXPECT_EQ("强电", Query("SELECT Kind FROM Wire WHERE Name = '电源线'"));
  EXPECT_EQ("数据", Query("SELECT Kind FROM Wire WHERE Name = '六类双绞线'"));

  WireRecord missing = MakeWire("没有", "强电");
  // A missing key is an error here, unlike in GetFromKey, and no row is added in its place: the
  // count below stays 3.
  EXPECT_EQ(E_POINTER, db->SetFromKey(&missing, &kWire));
  EXPECT_EQ("3", Count("Wire"));
}

TEST_F(DataBaseTest, OperationsWithoutAnyCriterionRefuse) {
  // Both texts are empty, and the numbers 7.0 and 7 do not count as criteria for this table. Run
  // without a condition, a delete would empty the table and an update would hit a row nobody
  // named.
  WireRecord empty = MakeWire("", "", 7.0, 7);
  EXPECT_EQ(E_INVALIDARG, db->Delete(&empty, &kWire));
  EXPECT_EQ(E_INVALIDARG, db->GetFromKey(&empty, &kWire));
  EXPECT_EQ(E_INVALIDARG, db->SetFromKey(&empty, &kWire));
  EXPECT_EQ("3", Count("Wire"));
  EXPECT_EQ("4", Query("SELECT Count FROM Wire WHERE Name = '六类双绞线'"));
  EXPECT_DOUBLE_EQ(7.0, empty.Width) << "the record is left alone";
}

TEST_F(DataBaseTest, DeleteRemovesTheRowsMatchingTheCriteria) {
  // Name is empty and drops out, so Kind alone selects, although it is not the key. Two of the
  // three rows match and both go.
  WireRecord kind = MakeWire("", "数据");
  ASSERT_EQ(S_OK, db->Delete(&kind, &kWire));
  EXPECT_EQ("1", Count("Wire"));
  EXPECT_EQ("电源线", Query("SELECT Name FROM Wire"));
}

TEST_F(DataBaseTest, ExistenceIsZeroOrEndOfRowset) {
  WireRecord there = MakeWire("", "电源");
  WireRecord absent = MakeWire("", "光缆");
  EXPECT_EQ(S_OK, db->IsQueryExist(&there, &kWire));
  // Both answers are success codes, so existence has to be tested with == S_OK.
  EXPECT_EQ(DB_S_ENDOFROWSET, db->IsQueryExist(&absent, &kWire));
}

TEST_F(DataBaseTest, GetRowsetRewritesTheRecordRowByRowInOrder) {
  // The record serves twice: its filled members are the criteria when the rowset is opened, and
  // afterwards it is the buffer that each move overwrites. It must live as long as the rowset is
  // moved.
  WireRecord record = MakeWire("", "数据");
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->GetRowset(&record, &kWire, &rowset));
  std::vector<std::string> names;
  // The name is copied out at once, because the next move replaces it in the record.
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1)) names.push_back(std::string(record.Name));
  // Ordered by name as the provider compares texts.
  ASSERT_EQ(2u, names.size());
  EXPECT_EQ(Query("SELECT Name FROM Wire WHERE Kind = '数据' ORDER BY Name"), names[0]);

  WireRecord all = MakeWire("");
  CValmoOleRowset every;
  // The condition is given as text beginning with a space and WHERE; the empty record adds no
  // criterion. Of the three rows those with counts 4 and 6 pass.
  ASSERT_EQ(S_OK, db->GetRowset(&all, &kWire, " WHERE Count > 3", &every));
  EXPECT_EQ(2, every.GetRowCount());
}

TEST_F(DataBaseTest, CreateTableReplacesTheTable) {
  const Tw_Field_Desc fields[] = {{TW_TYPE_INTEGER, 4, 0, TW_FLAG_NOT_NULL | TW_FLAG_KEY, "A"},
                                  {TW_TYPE_TEXT, 50, 0, 0, "B"}};
  // Has the name of an existing table but other columns, so a table left as it was would fail both
  // the count and the insert below.
  const Tw_Table_Desc table = {"Wire", 2, 2, fields};
  ASSERT_EQ(S_OK, db->CreateTable(&table));
  EXPECT_EQ("0", Count("Wire"));
  // The members follow the order and sizes of the descriptor, 4 bytes and then 50, since the
  // descriptor is all that Insert knows about the record.
  struct {
    LONG A;
    char B[50];
  } __attribute__((packed)) row = {5, "新表"};
  EXPECT_EQ(S_OK, db->Insert(&row, &table));
  EXPECT_EQ("新表", Query("SELECT B FROM Wire WHERE A = 5"));
}

TEST_F(DataBaseTest, TransactionsCommitAndAbort) {
  // Without a transaction started, a commit is an error and not a silent success.
  EXPECT_EQ(E_POINTER, db->m_db.CommitTransaction());
  ASSERT_EQ(S_OK, db->m_db.StartTransaction());
  WireRecord dropped = MakeWire("回滚");
  ASSERT_EQ(S_OK, db->Insert(&dropped, &kWire));
  EXPECT_EQ(S_OK, db->m_db.AbortTransaction());
  EXPECT_EQ("<none>", Query("SELECT Name FROM Wire WHERE Name = '回滚'"));

  ASSERT_EQ(S_OK, db->m_db.StartTransaction());
  WireRecord kept = MakeWire("提交");
  ASSERT_EQ(S_OK, db->Insert(&kept, &kWire));
  EXPECT_EQ(S_OK, db->m_db.CommitTransaction());
  EXPECT_EQ("提交", Query("SELECT Name FROM Wire WHERE Name = '提交'"));
}

TEST_F(DataBaseTest, TheToolbarBuilderCanTakeOverAnAccessorsConnection) {
  CValmoDataBase holder;
  // Moves the open connection into the holder, so that deleting the accessor afterwards does not
  // close it.
  holder.m_db.TakeConnection(db->m_db);
  db.reset();  // the accessor's owner deletes it; the connection lives on
  EXPECT_EQ(1, holder.m_db.IsConnected());
  EXPECT_EQ(S_OK, holder.m_db.IsQueryExist("SELECT Name FROM Wire"));
}

}  // namespace
