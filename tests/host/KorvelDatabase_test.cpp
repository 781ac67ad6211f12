// The design database as hosts share it, through the real host with Sabrin and Korvel on a copy of the
// installation: two hosts each keep their own wire-type changes, made in the wire-type dialog or by the program; an
// apply the database refuses is said at once and kept for the next write; a database that cannot be used
// (missing, not a database, locked by another program) is reported once per start, by name, without a wait per
// connection; and tables missing from it are named on the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "InstallationCopy.h"
#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"
#include "TextSearch.h"
#include "pftext.h"

namespace {

// DevSet by Name, each row's other columns joined by '|' (GBK).
std::map<std::string, std::string> wireTypes(const std::string& database) {
  std::map<std::string, std::string> byName;
  const std::string rows = SqlDump(database, "SELECT Name, Type, Wid, Col, DevDimId, ByLayer FROM DevSet");
  size_t start = 0;
  while (start < rows.size()) {
    size_t end = rows.find('\n', start);
    if (end == std::string::npos) end = rows.size();
    const std::string row = rows.substr(start, end - start);
    const size_t bar = row.find('|');
    if (bar != std::string::npos) byName[row.substr(0, bar)] = row.substr(bar + 1);
    start = end + 1;
  }
  return byName;
}

class KorvelDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    database = install.HostFile("support/TwDb.mdb");
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_KORVEL_PROBE + "\n");
  }

  // The environment of one host of the test: a runtime folder, registry file and platform log of its own.
  std::string hostEnvironment(const std::string& name) const {
    return "env PLATFORM_RUNTIME_DIR=" + dir.HostFile("run-" + name) +
           " PLATFORM_LOG_FILE=" + dir.HostFile(name + ".log") +
           " PLATFORM_REGISTRY_FILE=" + dir.HostFile("registry-" + name) + " " + install.Acad();
  }

  // Starts the plug-ins with the database as it stands, runs nothing and ends: what the command line showed.
  std::string start(const std::string& name, const std::string& before = "", const std::string& after = "") {
    dir.Write(name + ".scr", "ARX ?\n");
    return RunShell("cd " + dir.HostPath() + " && " + before + hostEnvironment(name) + " /b '" +
                        dir.WindowsFile(name + ".scr") + "' < /dev/null; " + after,
                    &status);
  }

  // A shell command that starts a program holding the database locked until it is killed ($locker), and waits
  // until the lock is taken.
  std::string lockDatabase(const std::string& tag) const {
    return "python3 -c 'import sqlite3, sys, time\n"
           "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
           "db.execute(\"BEGIN EXCLUSIVE\")\n"
           "open(sys.argv[2], \"w\").close()\n"
           "time.sleep(300)' " +
           database + " " + dir.HostFile(tag) + " & locker=$!; timeout 60 sh -c 'until [ -e " + dir.HostFile(tag) +
           " ]; do sleep 0.1; done'; ";
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string database;
  int status = -1;
};

// The wiring command's dialog, its button 选择 opening the wire-type dialog, in which the wire type's field
// (GBK) takes the text and is applied; then Esc ends the wiring command.
std::string applyInWireTypeDialog(const std::string& type, int field, const std::string& text) {
  return "> on #233\n"
         ">   select 202 " +
         type + "\n>   type " + std::to_string(field) + " " + text +
         "\n"
         ">   click 210\n"
         "> end\n"
         "pmbx\n"
         "> dialog 布线属性\n"
         "> click 选择\n"
         "\x1b\n";
}

const std::string kFibre = "室内光缆";
const std::string kFibreRow = "DASHED|0.5|1|ZR-GJFJV-12-12芯-SC32-FC|TW-光缆";
const int kWidthField = 205, kAnnotationField = 206;

// Host A loads its tables, host B changes one wire type and ends, then A changes another and ends: each host writes
// back only what it changed, so neither undoes the other.
TEST_F(KorvelDatabase, TwoHostsChangingDifferentWireTypesBothKeepTheirChanges) {
  const std::map<std::string, std::string> before = wireTypes(database);
  ASSERT_GE(before.size(), 2u);
  const std::string changedByA = before.begin()->first, changedByB = std::next(before.begin())->first;
  const std::string addedByA = "甲线", addedByB = "乙线";
  dir.Write("b.scr", PfGbkToUtf8("TABLEEDIT " + addedByB + " " + changedByB + "\n"));
  dir.Write("a-later.txt", PfGbkToUtf8("TABLEEDIT " + addedByA + " " + changedByA + "\nQUIT\n"));
  const std::string waitFor = "timeout 120 sh -c 'until ";
  const std::string out =
      RunShell("cd " + dir.HostPath() + " || exit 1; { echo 'TABLESHOW -'; " + waitFor +
                   "[ -e b.done ]; do sleep 0.1; done'; cat a-later.txt; } | " + hostEnvironment("a") +
                   " > a.out 2>&1 & " + waitFor + "grep -q maps a.out; do sleep 0.1; done' && " + hostEnvironment("b") +
                   " /b '" + dir.WindowsFile("b.scr") + "' < /dev/null > b.out 2>&1; touch b.done; wait",
               &status);
  EXPECT_EQ(0, status) << out;
  const std::string outA = dir.Read("a.out"), outB = dir.Read("b.out");
  ASSERT_TRUE(contains(outB, PfGbkToUtf8("[edit] " + addedByB + " added, " + changedByB + " changed"))) << outB;
  ASSERT_TRUE(contains(outA, PfGbkToUtf8("[edit] " + addedByA + " added, " + changedByA + " changed"))) << outA;

  std::map<std::string, std::string> expected = before;
  const std::string added = "Continuous|0.4|5|UTP-测试|TW-数据线";
  expected[addedByA] = expected[addedByB] = added;
  for (const std::string& name : {changedByA, changedByB}) {
    std::vector<std::string> columns;
    for (size_t start = 0, bar; start <= expected[name].size(); start = bar + 1) {
      bar = expected[name].find('|', start);
      if (bar == std::string::npos) bar = expected[name].size();
      columns.push_back(expected[name].substr(start, bar - start));
    }
    ASSERT_EQ(5u, columns.size()) << expected[name];
    expected[name] = columns[0] + "|0.8|3|" + columns[3] + "|" + columns[4];
  }
  EXPECT_EQ(expected, wireTypes(database));
}

// Missing, empty or not a database at all: one message box per start names the file; the other attempts of the
// start are logged, the command plug-in's own line goes to the command line, and the file is left as it was.
TEST_F(KorvelDatabase, ADatabaseThatCannotBeUsedIsReportedOnceByName) {
  const struct {
    const char* name;
    bool exists;
    const char* content;
  } cases[] = {{"missing", false, ""}, {"empty", true, ""}, {"other", true, "Standard Jet DB, but not really"}};
  for (const auto& c : cases) {
    std::remove(database.c_str());
    if (c.exists) dir.Write("Program/support/TwDb.mdb", c.content);
    const std::string out = start(c.name);
    EXPECT_EQ(0, status) << c.name << out;
    const std::string log = dir.Read(std::string(c.name) + ".log");
    EXPECT_EQ(1u, occurrences(log, "MessageBox")) << c.name << log;
    EXPECT_EQ(1u, occurrences(log, "TwDb.mdb" + PfGbkToUtf8("失败,请查找原因后再连接!") + " {")) << c.name << log;
    EXPECT_GT(occurrences(log, "OutputDebugString: " + PfGbkToUtf8("连接数据库")), 1u) << c.name << log;
    EXPECT_TRUE(contains(out, PfGbkToUtf8("读取命令，块名时，连接数据出错!"))) << c.name << out;
    EXPECT_EQ(c.exists, dir.Exists("Program/support/TwDb.mdb")) << c.name;
    if (c.exists) {
      EXPECT_EQ(c.content, dir.Read("Program/support/TwDb.mdb")) << c.name;
    }
  }
}

// Another program keeps the database locked for the whole start: the host waits for it once, says it is locked,
// shows one message box, and makes its other attempts without waiting again.
TEST_F(KorvelDatabase, ADatabaseLockedByAnotherProgramIsWaitedForOnceAndReportedAsLocked) {
  const std::string before = SqlDump(database, "SELECT * FROM DevSet ORDER BY Name");
  const std::string locker =
      "python3 -c 'import sqlite3, sys, time\n"
      "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
      "db.execute(\"BEGIN EXCLUSIVE\")\n"
      "open(sys.argv[2], \"w\").close()\n"
      "time.sleep(300)' " +
      database + " " + dir.HostFile("locked") + " & locker=$!; timeout 60 sh -c 'until [ -e " + dir.HostFile("locked") +
      " ]; do sleep 0.1; done'; ";
  const std::string out = start("locked", locker, "kill $locker");
  EXPECT_EQ(0, status) << out;
  const std::string log = dir.Read("locked.log");
  EXPECT_EQ(1u, occurrences(log, "file already in use (locked by another program; waited")) << log;
  EXPECT_GT(occurrences(log, "file already in use (still locked by another program)"), 1u) << log;
  EXPECT_FALSE(contains(log, "Unrecognized database format")) << log;
  EXPECT_EQ(1u, occurrences(log, "MessageBox")) << log;
  EXPECT_TRUE(contains(out, PfGbkToUtf8("读取命令，块名时，连接数据出错!"))) << out;
  EXPECT_EQ(before, SqlDump(database, "SELECT * FROM DevSet ORDER BY Name"));
}

// Host A starts; host B changes the annotation of a wire type in the dialog and ends; A then changes that type's
// width in the dialog and ends: the row holds both changes, each host having written only the field it changed.
TEST_F(KorvelDatabase, TwoHostsChangingFieldsOfOneWireTypeInTheDialogBothKeepTheirChange) {
  ASSERT_EQ(kFibreRow, wireTypes(database)[kFibre]);
  dir.Write("b.scr", PfGbkToUtf8(applyInWireTypeDialog(kFibre, kAnnotationField, "乙的标注")));
  dir.Write("a-later.txt", PfGbkToUtf8(applyInWireTypeDialog(kFibre, kWidthField, "0.9") + "QUIT\n"));
  const std::string waitFor = "timeout 120 sh -c 'until ";
  const std::string out =
      RunShell("cd " + dir.HostPath() + " || exit 1; { echo 'TABLESHOW -'; " + waitFor +
                   "[ -e b.done ]; do sleep 0.1; done'; cat a-later.txt; } | " + hostEnvironment("a") +
                   " > a.out 2>&1 & " + waitFor + "grep -q maps a.out; do sleep 0.1; done' && " + hostEnvironment("b") +
                   " /b '" + dir.WindowsFile("b.scr") + "' < /dev/null > b.out 2>&1; touch b.done; wait",
               &status);
  EXPECT_EQ(0, status) << out;
  for (const char* host : {"a.out", "b.out"}) {
    const std::string said = dir.Read(host);
    EXPECT_FALSE(contains(said, "Dialog step failed")) << said;
    EXPECT_FALSE(contains(said, PfGbkToUtf8("出错"))) << said;
  }
  EXPECT_EQ("DASHED|0.9|1|乙的标注|TW-光缆", wireTypes(database)[kFibre]);
}

// An apply while another program locks the database says so at once and keeps the change; an apply that went
// through is not written again at the end. So when the database is still locked as the host ends, the message
// names only the wire type whose change never reached it, and the one applied before the lock is in the table.
TEST_F(KorvelDatabase, AnApplyTheDatabaseRefusesIsSaidAndOnlyUnwrittenChangesAreNamedAtTheEnd) {
  const std::string power = "电源线";
  dir.Write("first.txt", PfGbkToUtf8(applyInWireTypeDialog(power, kWidthField, "0.7")));
  dir.Write("second.txt", PfGbkToUtf8(applyInWireTypeDialog(kFibre, kWidthField, "0.9") + "QUIT\n"));
  // Waits until the first apply is in the table (the name in the database's own code page, GBK).
  std::string nameHex;
  for (unsigned char c : power) nameHex += "0123456789abcdef"[c >> 4], nameHex += "0123456789abcdef"[c & 15];
  dir.Write("written.py",
            "import sqlite3, sys, time\n"
            "for _ in range(300):\n"
            "    db = sqlite3.connect(sys.argv[1])\n"
            "    row = db.execute(\"SELECT Wid FROM DevSet WHERE Name = CAST(X'" +
                nameHex +
                "' AS TEXT)\").fetchone()\n"
                "    db.close()\n"
                "    if row and row[0] == '0.7':\n"
                "        break\n"
                "    time.sleep(0.2)\n");
  const std::string written = "python3 written.py " + database + "; ";
  const std::string out = RunShell(
      "cd " + dir.HostPath() + " || exit 1; { cat first.txt; " + written + lockDatabase("locked") +
          "echo $locker > locker.pid; cat second.txt; } | " + hostEnvironment("a") +
          " > a.out 2>&1; kill $(cat locker.pid); while kill -0 $(cat locker.pid) 2>/dev/null; do sleep 0.1; done",
      &status);
  EXPECT_EQ(0, status) << out;
  const std::string said = dir.Read("a.out");
  EXPECT_EQ(1u, occurrences(said, PfGbkToUtf8("导线设置\"" + kFibre + "\"未能写入数据库"))) << said;
  const std::vector<std::string> atEnd = outputLinesWith(said, PfGbkToUtf8("导线设置写回数据库时出错"));
  ASSERT_EQ(1u, atEnd.size()) << said;
  EXPECT_TRUE(contains(atEnd[0], PfGbkToUtf8(kFibre))) << atEnd[0];
  EXPECT_FALSE(contains(atEnd[0], PfGbkToUtf8(power))) << atEnd[0];
  std::map<std::string, std::string> rows = wireTypes(database);
  EXPECT_EQ("0.7", rows[power].substr(rows[power].find('|') + 1, 3));
  EXPECT_EQ(kFibreRow, rows[kFibre]);
}

// A database without some of its tables: one line names them all; a whole database names none.
TEST_F(KorvelDatabase, TablesMissingFromTheDatabaseAreNamedOnTheCommandLine) {
  const std::string message = PfGbkToUtf8("设计数据库中以下表缺失或无法读取");
  std::string out = start("whole");
  EXPECT_EQ(0, status) << out;
  EXPECT_FALSE(contains(out, message)) << out;
  ASSERT_EQ("", SqlExec(database, "DROP TABLE scale; DROP TABLE layerMgr;"));
  out = start("missing");
  EXPECT_EQ(0, status) << out;
  const std::vector<std::string> lines = outputLinesWith(out, message);
  ASSERT_EQ(1u, lines.size()) << out;
  EXPECT_TRUE(contains(lines[0], "scale")) << lines[0];
  EXPECT_TRUE(contains(lines[0], "layerMgr")) << lines[0];
  EXPECT_FALSE(contains(lines[0], "DevSet")) << lines[0];
}

}  // namespace
