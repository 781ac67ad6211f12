// The design database's tables against the program's table descriptors: names, column order, declared types
// and sizes, and text compared without regard to case.
#include <gtest/gtest.h>
#include <strings.h>

#include <ostream>
#include <string>
#include <vector>

#include "SqliteReader.h"

namespace {

// Type codes of a field descriptor.
enum FieldType { kInteger = 1, kText = 2, kDate = 3, kReal = 4, kNumeric = 5, kBlob = 6 };

// The name is a borrowed pointer, so it must outlive the descriptor, as the string literals here
// do. Only the size of a text field is compared with the database; for the other types the
// declared type name alone decides.
struct FieldDesc {
  const char* name;
  FieldType type;
  int size;  // bytes in a record; for text the buffer including its terminator
};

// The name is a string of its own because the per-device tables take theirs from query results at
// run time. The fields stand in column order, and that order is checked.
struct TableDesc {
  std::string name;
  std::vector<FieldDesc> fields;
};

FieldDesc Int(const char* name) { return {name, kInteger, 4}; }
FieldDesc Real(const char* name) { return {name, kReal, 8}; }
// The size includes the terminator, so Text("Code", 50) stands for a column declared VARCHAR(49).
FieldDesc Text(const char* name, int size) { return {name, kText, size}; }

std::vector<FieldDesc> CodeTableFields() { return {Text("Code", 50), Text("Desc", 255)}; }

// Tables that add a column to this layout append it after FONTID, as TYPE does with CLASSID and
// MODEL with TYPEID.
std::vector<FieldDesc> LabelFields(const char* nameColumn) {
  return {Int("ID"), Text(nameColumn, 50), Real("COORx"), Real("COORy"), Int("FONTID")};
}

// ID comes last here, whereas the label tables have it first; swapping it would fail the
// comparison by position.
std::vector<FieldDesc> PerDevicePropertyFields() {
  return {Text("PropName", 50), Text("PropValue", 50), Real("COORx"), Real("COORy"), Int("FONTID"), Int("ID")};
}

std::vector<TableDesc> FixedTables() {
  std::vector<FieldDesc> type = LabelFields("TYPENAME");
  type.push_back(Int("CLASSID"));
  std::vector<FieldDesc> model = LabelFields("MODELNAME");
  model.push_back(Int("TYPEID"));
  return {
      {"DevSet",
       {Text("Name", 255), Text("Type", 255), Text("Wid", 255), Text("Col", 255), Text("DevDimId", 255),
        Text("ByLayer", 255)}},
      {"DevProp",
       {Text("Type", 50), Text("Name", 255), Text("ScopeId", 4), Text("CoreNum", 8), Text("VolCrosecId", 50),
        Text("Note", 255)}},
      {"DevMethod", CodeTableFields()},
      {"DevSpec", CodeTableFields()},
      {"LaySite", CodeTableFields()},
      {"LoopId", CodeTableFields()},
      {"DevGrade", CodeTableFields()},
      {"DevPortInfoTbl",
       {Text("ID", 4), Text("InOne", 4), Text("InTwo", 4), Text("InThree", 4), Text("InFour", 4), Text("OutOne", 4),
        Text("OutTwo", 4), Text("OutThree", 4), Text("OutFour", 4), Text("InOutOne", 4), Text("InOutTwo", 4),
        Text("InOutThree", 4), Text("InOutFour", 4)}},
      {"InDoorDevTbl",
       {Int("ID"), Text("ProName", 50), Text("Tag", 50), Text("PortInfoId", 50), Text("FactoryCode", 50),
        Text("Type", 50), Text("Note", 255)}},
      {"DevDim",
       {Text("ID", 50), Text("LeaderType", 50), Text("WireMethodCode", 50), Text("LaySiteCode", 50),
        Text("WirSpecCode", 50), Text("LoopIdCode", 50), Text("LeaderGradeCode", 50), Text("TubeDia", 50)}},
      {"FacInfoTbl",
       {Text("FacCode", 50), Text("name", 255), Text("addr", 255), Text("tel", 50), Text("email", 50),
        Text("web", 50)}},
      {"scale", {Int("ID"), Int("tuZiScale"), Real("blkScale")}},
      {"layerMgr", {Int("id"), Text("layName", 50), Text("isLoad", 2), Text("note", 255)}},
      {"commonDevProp",
       {Int("ID"), Int("CLASSID"), Int("TYPEID"), Int("MODELID"), Int("SERIAL"), Int("FLOORID"), Int("STATEID")}},
      {"devState", LabelFields("STATE")},
      {"CLASS", LabelFields("CLASSNAME")},
      {"TYPE", type},
      {"MODEL", model},
      {"FLOOR", LabelFields("FLOORNAME")},
      {"FONT",
       {Int("ID"), Text("STYLE", 50), Text("LAYER", 50), Real("HEIGHT"), Real("WIDTH"), Real("FACTOR"), Real("ROT"),
        Int("COLOR"), Int("HOR"), Int("VER"), Text("ISSINGLETEXT", 2), Text("ISSHOW", 2), Text("ISBLKATT", 2)}},
      // BlockName and GroupName are read by SQL into 64-byte buffers, not through the descriptor.
      {"S_Command",
       {Int("ID"), Text("Name", 32), Int("CmdTypeID"), Int("PowerID"), Int("GroupNo"), Text("Description", 128),
        Text("IconFileName", 32), Text("BlockName", 64), Text("GroupName", 64)}},
      {"S_CmdType", {Int("ID"), Text("CmdType", 32)}},
      {"S_User",
       {Int("ID"), Text("Name", 32), Text("Password", 32), Int("PowerID"), Text("Description", 64),
        Text("ErrorListTable", 64)}},
      {"S_UserPower", {Int("ID"), Text("PowerName", 32), Text("Description", 64)}},
      // Value holds the protected password as hexadecimal text.
      {"startApp", {Text("ID", 50), Text("Name", 50), Text("Value", 255)}},
  };
}

// GoogleTest finds this overload through the namespace of TableDesc and prints the table's name
// for a parameter instead of its raw bytes, so it has to stay in the same namespace.
void PrintTo(const TableDesc& table, std::ostream* os) { *os << table.name; }

std::string DeclaredType(const FieldDesc& field) {
  switch (field.type) {
    case kInteger:
      return "INTEGER";
    case kText:
      return "VARCHAR(" + std::to_string(field.size - 1) + ")";
    case kDate:
      return "DATETIME";
    case kReal:
      return "FLOAT";
    case kNumeric:
      return "NUMERIC";
    case kBlob:
      return "BLOB";
  }
  // Reached only by a value outside the enum; no declared type equals this text, so the comparison
  // fails.
  return "?";
}

// The fatal assertions leave this function but not the test that called it, so a loop over several
// tables goes on to the next one.
void ExpectTableMatches(const SqliteReader& db, const TableDesc& table) {
  SCOPED_TRACE("table " + table.name);
  std::vector<SqlRow> columns = db.Query("PRAGMA table_info([" + table.name + "])");
  ASSERT_EQ(table.fields.size(), columns.size()) << "the table is missing or has other columns";
  for (size_t i = 0; i < columns.size(); ++i) {
    const FieldDesc& field = table.fields[i];
    EXPECT_STRCASEEQ(field.name, columns[i][1].c_str()) << "column " << i;
    const char* declared = nullptr;
    const char* collation = nullptr;
    // table_info does not report the collation, hence this second lookup. It goes by the expected
    // name, so it fails when the column is absent, and the texts it returns belong to SQLite and
    // must not be freed.
    ASSERT_EQ(SQLITE_OK, sqlite3_table_column_metadata(db.Handle(), "main", table.name.c_str(), field.name, &declared,
                                                       &collation, nullptr, nullptr, nullptr))
        << field.name;
    EXPECT_STRCASEEQ(DeclaredType(field).c_str(), declared) << field.name;
    if (field.type == kText) {
      // Without NOCASE, SQLite compares text by its bytes, and a code written in other case would
      // find no row.
      EXPECT_STRCASEEQ("NOCASE", collation) << field.name;
    }
  }
}

class DesignDatabaseTable : public testing::TestWithParam<TableDesc> {};

TEST_P(DesignDatabaseTable, MatchesItsDescriptor) {
  SqliteReader db(DesignDatabasePath());
  ASSERT_TRUE(db.IsOpen()) << DesignDatabasePath();
  ExpectTableMatches(db, GetParam());
}

// The lambda turns each table name into the end of a test name, as in
// Fixed/DesignDatabaseTable.MatchesItsDescriptor/DevSet. GoogleTest accepts only letters, digits
// and underscores there and wants each name once, so a table may be listed only once.
INSTANTIATE_TEST_SUITE_P(Fixed, DesignDatabaseTable, testing::ValuesIn(FixedTables()),
                         [](const testing::TestParamInfo<TableDesc>& info) { return info.param.name; });

// Each device kind of the catalogue has a property table named by its ID.
TEST(DesignDatabasePerDeviceTables, EveryDeviceKindHasItsPropertyTable) {
  SqliteReader db(DesignDatabasePath());
  ASSERT_TRUE(db.IsOpen()) << DesignDatabasePath();
  std::vector<SqlRow> kinds = db.Query("SELECT ID FROM InDoorDevTbl ORDER BY ID");
  // An empty catalogue would skip the loop and pass without having checked a table.
  ASSERT_FALSE(kinds.empty());
  for (const SqlRow& kind : kinds) {
    // The ID becomes the table name: kind 7 is expected to have a table called 7.
    ExpectTableMatches(db, {kind[0], PerDevicePropertyFields()});
    // A row whose label style is missing would be drawn without a label.
    std::vector<SqlRow> unstyled =
        db.Query("SELECT PropName FROM [" + kind[0] + "] WHERE FONTID NOT IN (SELECT ID FROM FONT)");
    EXPECT_TRUE(unstyled.empty()) << "table " << kind[0] << ": " << unstyled.front()[0];
  }
}

}  // namespace
