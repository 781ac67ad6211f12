// The design database's content: the rows the programs require, codes that resolve in the tables they name,
// wire types that can be drawn, the programs' own queries, and texts that fit their columns in code page 936.
#include <gtest/gtest.h>
#include <pftext.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "SqliteReader.h"

namespace {

// Opens the installed design database read-only and checks its rows, mostly through tables of
// SqlCheck. These are read in two opposite senses: where rows are required or the programs'
// queries are run, a statement must return at least one row, while in CodesResolve it must return
// none. A misspelt table or column cannot pass for an empty result, because Query itself fails the
// test when a statement fails. The remaining tests fetch values and check their form, range and
// length in C++.
struct SqlCheck {
  const char* what;
  const char* sql;
};

// GoogleTest builds a new fixture object for each test, so each gets its own connection, opened
// before SetUp runs. The fatal assertion in SetUp keeps the test body from running on a closed
// database.
class DesignDatabaseContent : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db_.IsOpen()) << DesignDatabasePath(); }
  SqliteReader db_{DesignDatabasePath()};
};

TEST_F(DesignDatabaseContent, RequiredRowsExist) {
  // Only the presence of a row counts, not its value. COUNT(*) alone would return a row even for a
  // count of 0, so the counting statements need HAVING: with three wire types, COUNT(*) >= 4 is
  // false and no row comes back. The grade check wants exactly 3, so one missing grade (2) fails,
  // and so does one doubled grade (4).
  const SqlCheck required[] = {
      {"scale row 1 (the settings file's default scale)",
       "SELECT 1 FROM scale WHERE ID = 1 AND tuZiScale > 0 AND blkScale > 0"},
      {"label style 0", "SELECT 1 FROM FONT WHERE ID = 0"},
      {"startApp row 'Login'", "SELECT Name, Value FROM startApp WHERE ID = 'Login'"},
      {"startApp row 'cadVer' with a save flag and a known version",
       "SELECT 1 FROM startApp WHERE ID = 'cadVer' AND Name IN ('0', '1') "
       "AND Value IN ('CAD2004', 'CAD2005', 'CAD2006')"},
      {"the administrator with a power",
       u8"SELECT 1 FROM S_User u JOIN S_UserPower p ON p.ID = u.PowerID WHERE u.Name = '管理员'"},
      {"toolbar buttons the administrator may use",
       u8"SELECT 1 FROM S_Command c JOIN S_User u ON c.PowerID <= u.PowerID "
       u8"WHERE u.Name = '管理员' AND c.Name <> '--' AND c.GroupNo < 1000"},
      {"a command standing for a block", "SELECT 1 FROM S_Command WHERE Name <> '--' AND BlockName <> ''"},
      {"grade codes as the annotation dialog knows them",
       u8"SELECT COUNT(*) FROM DevGrade WHERE (Code = '1' AND Desc = '普通') OR (Code = '2' AND Desc = 'ZR') "
       u8"OR (Code = '3' AND Desc = 'NH') HAVING COUNT(*) = 3"},
      {"at least four wire types", "SELECT COUNT(*) FROM DevSet HAVING COUNT(*) >= 4"},
      {"at least eight device kinds", "SELECT COUNT(*) FROM InDoorDevTbl HAVING COUNT(*) >= 8"},
      {"a layer created at load", "SELECT 1 FROM layerMgr WHERE isLoad <> 'F'"},
      {"a maker", "SELECT 1 FROM FacInfoTbl"},
  };
  for (const SqlCheck& check : required) {
    EXPECT_FALSE(db_.Query(check.sql).empty()) << check.what;
  }
}

// Each query lists the rows whose code names nothing; every list must be empty.
TEST_F(DesignDatabaseContent, CodesResolve) {
  // The first column of each statement is what a failure prints, so it should identify the row.
  // IFNULL and COALESCE turn NULL into empty text first, since a comparison with NULL is neither
  // true nor false. The annotation check rebuilds DevDimId from codes: grade ZR, leader type A,
  // specification B, method C, tube 20 and site D give ZR-A-B-C20-D, and the grade 普通 drops the
  // prefix, giving A-B-C20-D. A NULL in a joined part makes the whole text NULL, which matches no
  // wire type.
  const SqlCheck dangling[] = {
      {"device kinds without a port layout (placing one would open the connection-point dialog)",
       "SELECT ProName FROM InDoorDevTbl WHERE PortInfoId NOT IN (SELECT ID FROM DevPortInfoTbl)"},
      {"device kinds without a block name", "SELECT ID FROM InDoorDevTbl WHERE IFNULL(ProName, '') = ''"},
      {"block names used by two device kinds", "SELECT ProName FROM InDoorDevTbl GROUP BY ProName HAVING COUNT(*) > 1"},
      {"device kinds of an unknown maker",
       "SELECT ProName FROM InDoorDevTbl WHERE FactoryCode NOT IN (SELECT FacCode FROM FacInfoTbl)"},
      {"wire types on a layer that is not managed",
       "SELECT Name FROM DevSet WHERE ByLayer NOT IN (SELECT layName FROM layerMgr)"},
      {"wire types whose annotation no annotation row composes",
       u8"SELECT s.Name FROM DevSet s WHERE NOT EXISTS (SELECT 1 FROM DevDim d "
       u8"JOIN DevGrade g ON g.Code = d.LeaderGradeCode JOIN DevSpec p ON p.Code = d.WirSpecCode "
       u8"WHERE s.DevDimId = (CASE WHEN g.Desc IN ('普通', '') THEN '' ELSE g.Desc || '-' END) || d.LeaderType "
       u8"|| '-' || p.Desc || '-' || d.WireMethodCode || d.TubeDia || '-' || d.LaySiteCode)"},
      {"annotation rows with an unknown code",
       "SELECT ID FROM DevDim WHERE LeaderType NOT IN (SELECT Type FROM DevProp) "
       "OR WireMethodCode NOT IN (SELECT Code FROM DevMethod) OR LaySiteCode NOT IN (SELECT Code FROM LaySite) "
       "OR WirSpecCode NOT IN (SELECT Code FROM DevSpec) OR LoopIdCode NOT IN (SELECT Code FROM LoopId) "
       "OR LeaderGradeCode NOT IN (SELECT Code FROM DevGrade)"},
      {"common attributes of no device kind or naming unknown rows",
       "SELECT ID FROM commonDevProp WHERE ID NOT IN (SELECT ID FROM InDoorDevTbl) "
       "OR CLASSID NOT IN (SELECT ID FROM CLASS) OR TYPEID NOT IN (SELECT ID FROM TYPE) "
       "OR MODELID NOT IN (SELECT ID FROM MODEL) OR FLOORID NOT IN (SELECT ID FROM FLOOR) "
       "OR STATEID NOT IN (SELECT ID FROM devState)"},
      {"device kinds without common attributes",
       "SELECT ProName FROM InDoorDevTbl WHERE ID NOT IN (SELECT ID FROM commonDevProp)"},
      {"label rows without a label style",
       "SELECT 'CLASS', ID FROM CLASS WHERE FONTID NOT IN (SELECT ID FROM FONT) "
       "UNION ALL SELECT 'TYPE', ID FROM TYPE WHERE FONTID NOT IN (SELECT ID FROM FONT) "
       "UNION ALL SELECT 'MODEL', ID FROM MODEL WHERE FONTID NOT IN (SELECT ID FROM FONT) "
       "UNION ALL SELECT 'FLOOR', ID FROM FLOOR WHERE FONTID NOT IN (SELECT ID FROM FONT) "
       "UNION ALL SELECT 'devState', ID FROM devState WHERE FONTID NOT IN (SELECT ID FROM FONT)"},
      {"types of an unknown class or models of an unknown type",
       "SELECT 'TYPE', ID FROM TYPE WHERE CLASSID NOT IN (SELECT ID FROM CLASS) "
       "UNION ALL SELECT 'MODEL', ID FROM MODEL WHERE TYPEID NOT IN (SELECT ID FROM TYPE)"},
      {"label styles on an unmanaged layer or with flags other than T and F",
       "SELECT ID FROM FONT WHERE LAYER NOT IN (SELECT layName FROM layerMgr) "
       "OR ISSINGLETEXT NOT IN ('T', 'F') OR ISSHOW NOT IN ('T', 'F') OR ISBLKATT NOT IN ('T', 'F')"},
      {"commands of an unknown toolbar or power",
       "SELECT ID FROM S_Command WHERE CmdTypeID NOT IN (SELECT ID FROM S_CmdType) "
       "OR PowerID NOT IN (SELECT ID FROM S_UserPower)"},
      {"commands standing for an unknown block",
       "SELECT Name FROM S_Command WHERE BlockName <> '' AND BlockName NOT IN (SELECT ProName FROM InDoorDevTbl)"},
      {"users of an unknown power", "SELECT Name FROM S_User WHERE PowerID NOT IN (SELECT ID FROM S_UserPower)"},
      // Nothing checks these passwords; a shipped database must not hand anyone a readable one.
      {"users with a password in clear text", "SELECT Name FROM S_User WHERE COALESCE(Password, '') <> ''"},
  };
  for (const SqlCheck& check : dangling) {
    std::vector<SqlRow> rows = db_.Query(check.sql);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(rows.empty()) << check.what << ", first: " << rows.front()[0];
  }
}

// regex_match has to cover the whole text, so -1 and 2.0 are refused. Empty text passes, and that
// is also how a NULL column arrives.
bool IsCount(const std::string& text) { return std::regex_match(text, std::regex("[0-9]*")); }

TEST_F(DesignDatabaseContent, PortLayoutsHoldCountsAndPorts) {
  std::vector<SqlRow> layouts = db_.Query("SELECT * FROM DevPortInfoTbl");
  ASSERT_FALSE(layouts.empty());
  for (const SqlRow& layout : layouts) {
    int ports = 0;
    // Column 0 is the layout's ID and the rest are port counts, so a new column that is no count
    // would break this loop. An empty count adds 0: the texts 2, empty and 1 make 3 ports.
    for (size_t column = 1; column < layout.size(); ++column) {
      EXPECT_TRUE(IsCount(layout[column])) << "layout " << layout[0] << ", column " << column << ": " << layout[column];
      ports += std::atoi(layout[column].c_str());
    }
    EXPECT_GT(ports, 0) << "layout " << layout[0];
  }
}

TEST_F(DesignDatabaseContent, WireTypesCanBeDrawn) {
  std::vector<SqlRow> wires = db_.Query("SELECT Name, Type, Wid, Col, DevDimId FROM DevSet");
  ASSERT_FALSE(wires.empty());
  for (const SqlRow& wire : wires) {
    SCOPED_TRACE(wire[0]);
    EXPECT_FALSE(wire[1].empty()) << "line type";
    // The pattern wants a digit on both sides of the point, so 0.5 passes and .5 does not. It also
    // lets 0 through, which the next check refuses.
    EXPECT_TRUE(std::regex_match(wire[2], std::regex("[0-9]+(\\.[0-9]+)?"))) << "width " << wire[2];
    EXPECT_GT(std::atof(wire[2].c_str()), 0.0) << "width";
    // atoi stops at the first character that is no digit and would read 7a as 7, hence the pattern
    // beside the range. Text without digits gives 0, which lies outside 1 to 256.
    int colour = std::atoi(wire[3].c_str());
    EXPECT_TRUE(std::regex_match(wire[3], std::regex("[0-9]+")) && colour >= 1 && colour <= 256)
        << "colour index " << wire[3];
    EXPECT_FALSE(wire[4].empty()) << "annotation";
  }
}

// The statements the launcher, the command plug-in and the catalogue writer run, as they write them; Jet
// compares text without regard to case, so does the database.
TEST_F(DesignDatabaseContent, TheProgramsQueriesFindTheirRows) {
  // Keep the spelling of these statements, square brackets and letter case included, since the
  // spelling is what is tested. MAX(id) returns one row whatever the table holds, so that entry
  // shows that the statement is accepted. The last two find their rows only if the columns ignore
  // case: CADVER has to match the stored cadVer.
  const SqlCheck queries[] = {
      {"login", "select Name,Value from startApp where id = 'Login' "},
      {"version", "select Value from startApp where id = 'cadVer' "},
      {"save flag", "select [Name] from startApp where [ID] = 'cadVer' "},
      {"database commands", "select [name],[BlockName],[GroupName] from S_Command"},
      {"next catalogue ID", "select MAX(id) from InDoorDevTbl"},
      {"a code table through its descriptor", "SELECT Code, Desc FROM LoopId"},
      {"an ID in other case", "select Value from startApp where id = 'CADVER'"},
      {"a code in other case", "SELECT Name FROM DevProp WHERE Type = 'utp6'"},
  };
  for (const SqlCheck& query : queries) {
    EXPECT_FALSE(db_.Query(query.sql).empty()) << query.what << ": " << query.sql;
  }
}

// The program holds texts in code page 936, where a Chinese character takes two bytes of a column's size.
TEST_F(DesignDatabaseContent, TextsFitTheirColumnsInGbk) {
  const std::regex varchar("VARCHAR\\(([0-9]+)\\)", std::regex::icase);
  int checkedColumns = 0;
  for (const SqlRow& table : db_.Query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
    // table_info gives the column's name at index 1 and its declared type at index 2. The brackets
    // are needed because the device kinds' property tables are named by number, which SQL would
    // not take as a bare name.
    for (const SqlRow& column : db_.Query("PRAGMA table_info([" + table[0] + "])")) {
      std::smatch size;
      // Columns declared as anything but VARCHAR(n) have no length to check and are not counted.
      if (!std::regex_match(column[2], size, varchar)) continue;
      const size_t limit = std::stoul(size[1]);
      ++checkedColumns;
      for (const SqlRow& value : db_.Query("SELECT [" + column[1] + "] FROM [" + table[0] + "]")) {
        // The limit counts bytes of the converted text, not characters: TW-设备 takes 3 + 2 * 2 = 7
        // bytes in GBK but 9 in UTF-8. Converting back must give the same text, which shows that
        // nothing was lost on the way.
        const std::string gbk = PfUtf8ToGbk(value[0]);
        EXPECT_EQ(value[0], PfGbkToUtf8(gbk)) << table[0] << "." << column[1] << ": not in code page 936";
        EXPECT_LE(gbk.size(), limit) << table[0] << "." << column[1] << ": " << value[0];
      }
    }
  }
  EXPECT_GT(checkedColumns, 50);  // the walk itself found the tables
}

}  // namespace
