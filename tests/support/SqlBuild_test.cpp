// The build tool that makes the design database from SQL text: all statements or no database, and an error
// that names the file and line of the failing statement.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Shell.h"
#include "SqliteReader.h"
#include "TempDir.h"

namespace {

// Runs the build tool through RunShell and judges it by its exit code, its output and the files
// left in a temporary directory. The database path goes first on the command line and the SQL
// files follow in the given order, which matters because a later file may fill a table that an
// earlier one creates. Both tests start with a plain text file in the database's place: a failed
// build must leave it as it was, a successful one must put a readable database there.
struct ToolRun {
  int exitCode;
  std::string output;
};

ToolRun RunSqlBuild(const std::string& database, const std::vector<std::string>& sqlFiles) {
  std::string command = std::string(VALMO_SQLBUILD) + " " + database;
  for (const std::string& file : sqlFiles) command += " " + file;
  // -1 is not the success code, so a run counts as successful only once RunShell has stored a 0.
  ToolRun run{-1, std::string()};
  run.output = RunShell(command, &run.exitCode);
  return run;
}

using SqlFiles = std::vector<std::pair<std::string, const char*>>;  // file name, UTF-8 content (null: no file)

struct FailingBuild {
  const char* what;
  SqlFiles files;
  const char* messageParts[2];
};

TEST(SqlBuild, AFailedBuildNamesTheStatementAndKeepsTheOldDatabase) {
  const FailingBuild builds[] = {
      {"syntax error after a comment, in the second file",
       {{"a.sql", "CREATE TABLE t (a);\n"},
        {"b.sql", "INSERT INTO t VALUES (1);\n-- next\n\nINSERT INTO t VALUS (2);\n"}},
       {"b.sql:4:", "syntax error"}},
      {"duplicate key",
       {{"a.sql", "CREATE TABLE t (a PRIMARY KEY);\nINSERT INTO t VALUES (1);\nINSERT INTO t VALUES (1);\n"}},
       {"a.sql:3:", "UNIQUE constraint failed"}},
      {"text saved in GBK",
       {{"a.sql", "CREATE TABLE t (a);\nINSERT INTO t VALUES ('\xb9\xdc');\n"}},
       {"a.sql:2:", "not UTF-8"}},
      {"missing file", {{"missing.sql", nullptr}}, {"missing.sql", "cannot be read"}},
  };
  for (const FailingBuild& build : builds) {
    SCOPED_TRACE(build.what);
    TempDir dir;
    dir.Write("TwDb.mdb", "previous database");
    std::vector<std::string> paths;
    for (const auto& [name, content] : build.files) {
      // A file with null content is not written, yet its path still goes to the tool.
      if (content) dir.Write(name, content);
      paths.push_back(dir.HostFile(name));
    }
    ToolRun run = RunSqlBuild(dir.HostFile("TwDb.mdb"), paths);
    EXPECT_NE(0, run.exitCode);
    for (const char* part : build.messageParts) EXPECT_NE(std::string::npos, run.output.find(part)) << run.output;
    EXPECT_EQ("previous database", dir.Read("TwDb.mdb"));
    EXPECT_FALSE(dir.Exists("TwDb.mdb.tmp"));
  }
}

TEST(SqlBuild, ASuccessfulBuildReplacesTheDatabaseWithUtf8Texts) {
  TempDir dir;
  dir.Write("TwDb.mdb", "previous database");
  dir.Write("schema.sql", "CREATE TABLE layerMgr (id INTEGER, layName VARCHAR(49));\n");
  dir.Write("sample.sql", u8"INSERT INTO layerMgr VALUES (1, 'TW-设备'), (2, 'TWText');\n");
  ToolRun run = RunSqlBuild(dir.HostFile("TwDb.mdb"), {dir.HostFile("schema.sql"), dir.HostFile("sample.sql")});
  ASSERT_EQ(0, run.exitCode) << run.output;
  EXPECT_FALSE(dir.Exists("TwDb.mdb.tmp"));
  // SQLite opens a file without reading its header, so a leftover text file would show up in the
  // query below rather than in IsOpen.
  SqliteReader db(dir.HostFile("TwDb.mdb"));
  ASSERT_TRUE(db.IsOpen());
  std::vector<SqlRow> rows = db.Query("SELECT id, layName FROM layerMgr ORDER BY id");
  EXPECT_EQ((std::vector<SqlRow>{{"1", u8"TW-设备"}, {"2", "TWText"}}), rows);
}

}  // namespace
