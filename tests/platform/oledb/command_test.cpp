// Running Jet SQL through commands: which queries carry a bookmark, case-insensitive text comparison, empty and
// faulty statements, statements without rows.
#include <gtest/gtest.h>

#include "JetTestDb.h"

namespace {

// The data is chosen for the comparison tests: 'router' and 'ROUTER' differ in case alone, and so
// do 'SW' in Dev and 'sw' in Kind. Cheap is a view, so its rows must not count as those of a base
// table.
const char kCommandSchema[] =
    "CREATE TABLE Dev (id INTEGER PRIMARY KEY, Name VARCHAR(20), Code CHAR(4), Price FLOAT, Active BIT);"
    "CREATE TABLE Kind (Code VARCHAR(10), Title VARCHAR(20));"
    "CREATE VIEW Cheap AS SELECT Name FROM Dev WHERE Price < 10;"
    "INSERT INTO Dev VALUES (1, 'Switch', 'SW', 12.5, -1), (2, 'router', 'RT', 8, 0), (3, 'ROUTER', 'RX', 20, -1);"
    "INSERT INTO Kind VALUES ('sw', 'Switches');";

// db_ comes before session_ because the file must exist, schema included, when the session opens
// it.
class JetCommandTest : public ::testing::Test {
 protected:
  JetCommandTest() : db_(kCommandSchema), session_(db_.FilePathGbk()) {}
  void SetUp() override { ASSERT_EQ(S_OK, session_.opened); }

  // A function that returns a value cannot use ASSERT_EQ, so a failure is recorded here and the
  // caller gets an empty list.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    TestComPtr<IRowset> rows;
    HRESULT hr = session_.Execute(sql, IID_IRowset, rows.OutUnknown());
    EXPECT_EQ(S_OK, hr) << sql;
    return SUCCEEDED(hr) ? ReadAllText(rows.Get()) : std::vector<std::vector<std::string>>();
  }

  JetTestDb db_;
  JetTestSession session_;
};

TEST_F(JetCommandTest, BaseTableQueriesCarryABookmarkAndAggregatesDoNot) {
  // firstColumn is the first named column, after the bookmark where there is one. A plain query of
  // one table carries a bookmark; aggregates, joins, DISTINCT, GROUP BY and views do not.
  struct Case {
    const char* sql;
    bool bookmark;
    const char* firstColumn;
  } cases[] = {
      {"SELECT Name, Code FROM Dev", true, "Name"},
      {"select * from [Dev] where [id] > 1 order by Name", true, "id"},
      {"SELECT d.Name FROM Dev AS d", true, "Name"},
      {"select MAX(id) from Dev", false, "MAX(id)"},
      {"SELECT count(*) FROM Dev WHERE Price > 1", false, "count(*)"},
      {"SELECT Dev.Name, Kind.Title FROM Dev, Kind WHERE Dev.Code = Kind.Code", false, "Name"},
      {"SELECT Name FROM Dev INNER JOIN Kind ON Dev.Code = Kind.Code", false, "Name"},
      {"SELECT DISTINCT Name FROM Dev", false, "Name"},
      {"SELECT Code, COUNT(*) FROM Dev GROUP BY Code", false, "Code"},
      {"SELECT Name FROM Cheap", false, "Name"},
  };
  for (const Case& c : cases) {
    TestComPtr<IRowset> rows;
    ASSERT_EQ(S_OK, session_.Execute(c.sql, IID_IRowset, rows.OutUnknown())) << c.sql;
    std::vector<TestColumn> columns = TestColumns(rows.Get());
    ASSERT_FALSE(columns.empty()) << c.sql;
    // The bookmark takes index 0 and ordinal 0 and pushes the named columns along the list, but
    // their ordinals still begin at 1.
    size_t first = c.bookmark ? 1 : 0;
    EXPECT_EQ(c.bookmark, columns[0].ordinal == 0) << c.sql;
    EXPECT_EQ(c.bookmark, (columns[0].flags & DBCOLUMNFLAGS_ISBOOKMARK) != 0) << c.sql;
    if (c.bookmark) {
      EXPECT_EQ("", columns[0].name) << c.sql;
    }
    ASSERT_GT(columns.size(), first);
    EXPECT_EQ(1u, columns[first].ordinal) << c.sql;
    EXPECT_EQ(c.firstColumn, columns[first].name) << c.sql;
  }
}

// The session's connection knew the schema before the table existed; the query can still write its rows back.
TEST_F(JetCommandTest, ATableMadeByAnotherProgramLaterIsABaseTable) {
  // This query comes first so that the session's connection has read the schema before another
  // connection adds the table.
  ASSERT_EQ(1u, Rows("SELECT Title FROM Kind").size());
  db_.Exec("CREATE TABLE Later (Name VARCHAR(20)); INSERT INTO Later VALUES ('x');");
  TestComPtr<IRowset> rows;
  // The lower-case name must find the table made as Later, and the updatable flag makes the
  // command fail if it is not recognised as a base table.
  ASSERT_EQ(S_OK, session_.Execute("SELECT Name FROM later", IID_IRowset, rows.OutUnknown(), true));
  std::vector<TestColumn> columns = TestColumns(rows.Get());
  // The two columns are the bookmark and Name.
  ASSERT_EQ(2u, columns.size());
  EXPECT_EQ(0u, columns[0].ordinal);
  TestComPtr<IRowset> view;
  EXPECT_EQ(DB_E_ERRORSOCCURRED, session_.Execute("SELECT Name FROM Cheap", IID_IRowset, view.OutUnknown(), true));
}

TEST_F(JetCommandTest, ComparesAndSortsTextWithoutRegardToCase) {
  // Each count relies on case being disregarded or on Jet's syntax. For example, <> 'Router'
  // leaves out rows 2 and 3 and keeps Switch, while "router" in double quotes is a text and not a
  // column name.
  struct Case {
    const char* sql;
    size_t rows;
  } cases[] = {
      {"SELECT id FROM Dev WHERE Name = 'ROUTER'", 2},
      {"SELECT id FROM Dev WHERE [Name]='switch'", 1},
      {"SELECT id FROM Dev WHERE Name LIKE 'rout%'", 2},
      {"SELECT id FROM Dev WHERE Name IN ('SWITCH', 'nothing')", 1},
      {"SELECT id FROM Dev WHERE Name <> 'Router'", 1},
      {"SELECT id FROM Dev WHERE Name = \"router\"", 2},
      {"SELECT id FROM Dev WHERE id IN (SELECT id FROM Dev WHERE Code = 'sw') AND Name = 'SWITCH'", 1},
      {"SELECT Dev.id FROM Dev, Kind WHERE Dev.Code = Kind.Code", 1},
      {"SELECT id FROM Dev WHERE Active = True", 2},  // Jet's True is -1
      {"SELECT id FROM Dev WHERE Active = false AND Name = 'ROUTER'", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rows, Rows(c.sql).size()) << c.sql;
  // The two routers tie on Name, so id puts row 2 before row 3. An order by bytes would give
  // ROUTER, Switch, router instead. Index 0 of each row is the bookmark, so Name is at 1.
  auto sorted = Rows("SELECT Name FROM Dev ORDER BY Name, id");
  ASSERT_EQ(3u, sorted.size());
  EXPECT_EQ("router", sorted[0][1]);
  EXPECT_EQ("ROUTER", sorted[1][1]);
  EXPECT_EQ("Switch", sorted[2][1]);
}

TEST_F(JetCommandTest, AnEmptyStatementFails) {
  // White space and a lone semicolon count as no statement at all, whether or not a rowset is
  // asked for.
  for (const char* sql : {"", "   ", "\r\n\t", ";"}) {
    TestComPtr<IRowset> rows;
    EXPECT_EQ(DB_E_NOCOMMAND, session_.Execute(sql, IID_IRowset, rows.OutUnknown())) << '"' << sql << '"';
    EXPECT_EQ(nullptr, rows.Get());
    EXPECT_EQ(DB_E_NOCOMMAND, session_.Execute(sql, IID_NULL, nullptr));
  }
}

TEST_F(JetCommandTest, FaultyStatementsFailWithJetsResults) {
  // Jet takes an unknown column name for a parameter without a value, hence DB_E_PARAMNOTOPTIONAL.
  // Two statements in one command are refused as a whole.
  struct Case {
    const char* sql;
    HRESULT result;
  } cases[] = {
      {"SELECT * FROM Missing", DB_E_NOTABLE},
      {"SELECT Absent FROM Dev", DB_E_PARAMNOTOPTIONAL},
      {"SELEKT * FROM Dev", DB_E_ERRORSINCOMMAND},
      {"SELECT * FROM Dev; DELETE FROM Dev", DB_E_ERRORSINCOMMAND},
      {"INSERT INTO Dev (id, Name) VALUES (1, 'again')", DB_E_INTEGRITYVIOLATION},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, session_.Execute(c.sql, IID_NULL, nullptr)) << c.sql;
  // Three rows remain, so the DELETE behind the semicolon did not run.
  EXPECT_EQ("3", db_.QueryText("SELECT count(*) FROM Dev"));
}

TEST_F(JetCommandTest, StatementsWithoutRowsCountTheirChanges) {
  DBROWCOUNT affected = 0;
  ASSERT_EQ(S_OK,
            session_.Execute("UPDATE [Dev] SET [Price]=1 WHERE [Name]='router'", IID_NULL, nullptr, false, &affected));
  // The condition matches both 'router' and 'ROUTER', so two rows change.
  EXPECT_EQ(2, affected);
  // A query run for no rows succeeds whether or not rows match.
  EXPECT_EQ(S_OK, session_.Execute("SELECT * FROM Dev WHERE 1 < 0", IID_NULL, nullptr));
  TestComPtr<IRowset> none;
  // Asking for a rowset from a DELETE is no error: the command succeeds, the pointer stays null,
  // and the count replaces the 2 left from above.
  ASSERT_EQ(S_OK, session_.Execute("DELETE FROM Dev WHERE id = 3", IID_IRowset, none.OutUnknown(), false, &affected));
  EXPECT_EQ(nullptr, none.Get());
  EXPECT_EQ(1, affected);
  ASSERT_EQ(S_OK, session_.Execute("DROP TABLE Kind", IID_NULL, nullptr));
  EXPECT_EQ(DB_E_NOTABLE, session_.Execute("DROP TABLE Kind", IID_NULL, nullptr));
}

TEST_F(JetCommandTest, NewTablesCompareTheirTextWithoutRegardToCase) {
  // The primary key is on the text column B, so its index must disregard case just as comparisons
  // do.
  ASSERT_EQ(S_OK, session_.Execute("CREATE TABLE T ( A INTEGER NOT NULL, B VARCHAR(50), CONSTRAINT PK_T PRIMARY KEY "
                                   "(B) )",
                                   IID_NULL, nullptr));
  ASSERT_EQ(S_OK, session_.Execute("INSERT INTO T VALUES (1, 'Key')", IID_NULL, nullptr));
  // Jet's unique index treats 'KEY' as the same text.
  EXPECT_EQ(DB_E_INTEGRITYVIOLATION, session_.Execute("INSERT INTO T VALUES (2, 'KEY')", IID_NULL, nullptr));
  // 'other' is a new key, so the refusal comes from A, which is left out and may not be NULL.
  EXPECT_EQ(DB_E_INTEGRITYVIOLATION, session_.Execute("INSERT INTO T (B) VALUES ('other')", IID_NULL, nullptr));
}

TEST_F(JetCommandTest, ReportsNoRowAsEndOfRowset) {
  TestComPtr<IRowset> rows;
  ASSERT_EQ(S_OK, session_.Execute("SELECT * FROM Dev WHERE id = 99", IID_IRowset, rows.OutUnknown()));
  HROW row = 0;
  HROW* rowPointer = &row;
  // Starting from 7 shows that the provider sets the count to 0 even when it has no row to give.
  DBCOUNTITEM got = 7;
  EXPECT_EQ(DB_S_ENDOFROWSET, rows->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &got, &rowPointer));
  EXPECT_EQ(0u, got);
}

}  // namespace
