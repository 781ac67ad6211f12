// The toolbar builder over copies of the design database: which toolbars the menu group "ACAD" holds after a load,
// where they show and which buttons they carry, and what an unload and a reload leave. The builder runs in a program
// of its own beside a copy of the installation, since it reads the database and icons beside Korvel's module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Shell.h"
#include "SqlFile.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// A copy of the installation's program folder: the modules linked from the build, the database and the icons
// copied, so that a test may change them.
class ToolBarsTest : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path stage(VALMO_PROGRAM_DIR);
    const fs::path program(dir.HostFile("Program"));
    fs::create_directories(program / "support");
    for (const fs::directory_entry& entry : fs::directory_iterator(stage)) {
      if (entry.path().filename() != "support") fs::create_symlink(entry.path(), program / entry.path().filename());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(stage / "support")) {
      const fs::path name = entry.path().filename();
      if (name == "TwDb.mdb" || name == "ToolBarBmp")
        fs::copy(entry.path(), program / "support" / name, fs::copy_options::recursive);
      else
        fs::create_symlink(entry.path(), program / "support" / name);
    }
    fs::copy_file(VALMO_TOOLBARS_RUN, program / "ToolBarsRun");
  }

  std::string Database() const { return dir.HostFile("Program/support/TwDb.mdb"); }
  std::string Icon(const std::string& name) const { return dir.HostFile("Program/support/ToolBarBmp/" + name); }

  void Exec(const std::string& sql) { ASSERT_EQ("", SqlExec(Database(), sql)) << sql; }

  // Only the given command types and commands; the users stay as the sample has them.
  void Commands(const std::string& types, const std::string& commands) {
    Exec("DELETE FROM S_CmdType; DELETE FROM S_Command;");
    Exec("INSERT INTO S_CmdType (ID, CmdType) VALUES " + types);
    Exec("INSERT INTO S_Command (ID, Name, CmdTypeID, PowerID, GroupNo, Description, IconFileName) VALUES " + commands);
  }

  // Runs the steps in the program (make, clean, add NAME, unloadmenu, sql TEXT, list, png FOLDER); its listing, GBK.
  std::string Run(const std::string& steps) {
    int status = -1;
    const std::string output =
        RunShell("env PLATFORM_RUNTIME_DIR=" + dir.HostFile("run") + " PLATFORM_LOG_FILE=" + dir.HostFile("log") +
                     " PLATFORM_REGISTRY_FILE=" + dir.HostFile("registry") + " " + dir.HostFile("Program/ToolBarsRun") +
                     " " + steps + " < /dev/null",
                 &status);
    EXPECT_EQ(0, status) << output;
    return output;
  }

  std::string Log() const { return ReadWholeFile(dir.HostFile("log")); }

  TempDir dir;
};

// A button as the listing shows it: name and help string, macro, small and large icon.
std::string ToolBarsButton(const std::string& description, const std::string& command, const std::string& icon) {
  return "  " + description + "|" + description + "|" + command + " |" + icon + "|" + icon + "\n";
}

std::string ToolBarsOwnButton(const std::string& description, const std::string& command) {
  return ToolBarsButton(description, command, command + ".ico");
}

const char kToolBarsSeparator[] = "  --\n";

TEST_F(ToolBarsTest, TheSampleDatabaseGivesFourToolbarsInVisitingOrder) {
  const std::string expected =
      "toolbar 设备图块: right\n" + ToolBarsOwnButton("单口信息插座", "xxcz1") +
      ToolBarsOwnButton("双口信息插座", "xxcz2") + ToolBarsOwnButton("无线接入点", "wxap") +
      ToolBarsOwnButton("网络摄像机", "wlsxj") + "toolbar 图层: right\n" +
      ToolBarsOwnButton("关闭当前图层", "closeLayer") + ToolBarsOwnButton("关闭其他图层", "closeOtherLayer") +
      ToolBarsOwnButton("冻结当前图层", "freezeLayer") + ToolBarsOwnButton("冻结其他图层", "freezeOtherLayer") +
      ToolBarsOwnButton("锁定当前图层", "lockLayer") + ToolBarsOwnButton("锁定其他图层", "lockOtherLayer") +
      kToolBarsSeparator + ToolBarsOwnButton("打开全部图层", "kqbc") + ToolBarsOwnButton("打开所选实体的图层", "zkxc") +
      ToolBarsOwnButton("合并图层", "hbtc") + ToolBarsOwnButton("删除所选实体的图层", "scxc") +
      "toolbar 布线: floating 125,120 rows 1\n" + ToolBarsOwnButton("平面布线", "pmbx") +
      ToolBarsOwnButton("替换导线", "devLineDisplace") + kToolBarsSeparator +
      ToolBarsOwnButton("创建房间", "createroom") + ToolBarsOwnButton("设置当前比例", "setScale") +
      ToolBarsOwnButton("平面图生成系统图", "ps") + ToolBarsOwnButton("定义设备连接点", "port") +
      "toolbar 设备布置: floating 180,120 rows 1\n" + ToolBarsOwnButton("图块面板", "BlkPalette") +
      ToolBarsOwnButton("自由布置", "rybz") + ToolBarsOwnButton("矩形布置", "jxbz") +
      ToolBarsOwnButton("扇形布置", "sxjb") + ToolBarsOwnButton("两点间均布", "ldjb") +
      ToolBarsOwnButton("沿弧线均布", "hxjb") + kToolBarsSeparator + ToolBarsOwnButton("替换设备", "devBlkDisplace") +
      ToolBarsOwnButton("缩放设备", "devBlkScale") + ToolBarsOwnButton("旋转设备", "devBlkRorate") + "end\n";
  const std::string pictures = dir.HostFile("pictures");
  fs::create_directories(pictures);
  EXPECT_EQ(expected, Run("make list png " + pictures));
  EXPECT_TRUE(fs::exists(pictures + "/frame.png"));
}

TEST_F(ToolBarsTest, TypesFollowTheMapsVisitingOrderAndEachConsumesItsPlace) {
  // Bucket 0 visits 4, 3, 2, 1 (newest first), bucket 1 then 17; type 4 has no command but takes place 0, so only
  // type 3 docks and the floating tops go on from 125.
  Commands("(1, 'A'), (2, 'B'), (3, 'C'), (4, 'Empty'), (17, 'Q')",
           "(1, 'a', 1, 1, 1, 'a1', 'rybz'), (2, 'b', 2, 1, 1, 'b1', 'rybz'), (3, 'c', 3, 1, 1, 'c1', 'rybz'), "
           "(4, 'q', 17, 1, 1, 'q1', 'rybz')");
  const std::string listing = Run("make list");
  EXPECT_EQ("toolbar C: right\n" + ToolBarsButton("c1", "c", "rybz.ico") + "toolbar B: floating 125,120 rows 1\n" +
                ToolBarsButton("b1", "b", "rybz.ico") + "toolbar A: floating 180,120 rows 1\n" +
                ToolBarsButton("a1", "a", "rybz.ico") + "toolbar Q: floating 235,120 rows 1\n" +
                ToolBarsButton("q1", "q", "rybz.ico") + "end\n",
            listing);
}

// One toolbar of commands chosen to show the sorting and what leaves no gap: GroupNo compared unsigned (-1 last),
// equal GroupNos in visiting order (3 before 1, bucket 1's 18 after them), a separator at its sorted place, GroupNo
// 1000 without a button, and an icon that does not exist.
class ToolBarsButtonsTest : public ToolBarsTest {
 protected:
  void SetUp() override {
    ToolBarsTest::SetUp();
    Commands("(1, 'T')",
             "(1, 'c1', 1, 1, 5, 'one', 'rybz'), (2, 'c2', 1, 1, -1, 'two', 'jxbz'), "
             "(3, 'c3', 1, 1, 5, 'three', 'sxjb'), (4, '--', 1, 1, 3, '', 'ldjb'), "
             "(5, 'c5', 1, 1, 1000, 'five', 'hxjb'), (6, 'c6', 1, 1, 2, 'six', 'nosuch'), "
             "(18, 'c18', 1, 1, 5, 'eighteen', 'pmbx')");
  }
};

TEST_F(ToolBarsButtonsTest, SortedByGroupNoWithoutGaps) {
  EXPECT_EQ("toolbar T: right\n" + ToolBarsButton("six", "c6", "Tw.ico") + kToolBarsSeparator +
                ToolBarsButton("three", "c3", "sxjb.ico") + ToolBarsButton("one", "c1", "rybz.ico") +
                ToolBarsButton("eighteen", "c18", "pmbx.ico") + ToolBarsButton("two", "c2", "jxbz.ico") + "end\n",
            Run("make list"));
}

TEST_F(ToolBarsButtonsTest, WithoutTheDefaultIconACommandWithoutItsOwnHasNoButton) {
  fs::remove(Icon("Tw.ico"));
  EXPECT_EQ("toolbar T: right\n" + std::string(kToolBarsSeparator) + ToolBarsButton("three", "c3", "sxjb.ico") +
                ToolBarsButton("one", "c1", "rybz.ico") + ToolBarsButton("eighteen", "c18", "pmbx.ico") +
                ToolBarsButton("two", "c2", "jxbz.ico") + "end\n",
            Run("make list"));
}

struct ToolBarsPowerCase {
  const char* what;
  const char* users;  // the rows of S_User
  const char* expected;
};

// Commands of powers -1, 1, 2 and 3 on one toolbar, and a toolbar whose only command needs power 3.
const ToolBarsPowerCase kToolBarsPowerCases[] = {
    {"the administrator's power 2", "(1, '管理员', 'admin', 2, '', 'E'), (2, '设计员', 'd', 3, '', 'E')",
     "toolbar T: right\n  m1|m1|m1 |rybz.ico|rybz.ico\n  p1|p1|p1 |rybz.ico|rybz.ico\n"
     "  p2|p2|p2 |rybz.ico|rybz.ico\nend\n"},
    {"the administrator found after another user", "(7, '设计员', 'd', 3, '', 'E'), (3, '管理员', 'admin', 1, '', 'E')",
     "toolbar T: right\n  m1|m1|m1 |rybz.ico|rybz.ico\n  p1|p1|p1 |rybz.ico|rybz.ico\nend\n"},
    {"no administrator: power -1", "(1, '设计员', 'd', 3, '', 'E')",
     "toolbar T: right\n  m1|m1|m1 |rybz.ico|rybz.ico\nend\n"},
    {"no user at all", "", "toolbar T: right\n  m1|m1|m1 |rybz.ico|rybz.ico\nend\n"},
};

TEST_F(ToolBarsTest, ButtonsFollowTheAdministratorsPower) {
  // Type 2, visited first, has only a power-3 command: below that power it has no toolbar, yet takes the first
  // place, and T docks second.
  Commands("(1, 'T'), (2, 'Top')",
           "(1, 'm1', 1, -1, 1, 'm1', 'rybz'), (2, 'p1', 1, 1, 2, 'p1', 'rybz'), (3, 'p2', 1, 2, 3, 'p2', 'rybz'), "
           "(4, 'p3', 1, 3, 4, 'p3', 'rybz'), (5, 'top', 2, 3, 1, 'top', 'rybz')");
  for (const ToolBarsPowerCase& c : kToolBarsPowerCases) {
    Exec("DELETE FROM S_User;");
    if (*c.users)
      Exec(std::string("INSERT INTO S_User (ID, Name, Password, PowerID, Description, ErrorListTable) "
                       "VALUES ") +
           c.users);
    EXPECT_EQ(c.expected, Run("make list")) << c.what;
  }
  Exec(
      "INSERT INTO S_User (ID, Name, Password, PowerID, Description, ErrorListTable) "
      "VALUES (1, '管理员', 'admin', 3, '', 'E')");
  const std::string all = Run("make list");
  EXPECT_NE(std::string::npos, all.find("toolbar Top: right\n")) << all;
  EXPECT_NE(std::string::npos, all.find("|p3 |")) << all;
}

TEST_F(ToolBarsTest, WithoutTheDatabaseNothingIsBuilt) {
  fs::remove(Database());
  EXPECT_EQ("end\nend\n", Run("make list clean list"));
  EXPECT_NE(std::string::npos, Log().find(u8"\\Program\\support\\TwDb.mdb失败,请查找原因后再连接!")) << Log();
}

// With the host's menu group unloaded there is nowhere to build: nothing is built, the unload finds nothing.
TEST_F(ToolBarsTest, WithoutTheMenuGroupNothingIsBuilt) {
  EXPECT_EQ("end\nend\n", Run("unloadmenu make list clean list"));
}

TEST_F(ToolBarsTest, ATableMissingLeavesNoToolbar) {
  Exec("DROP TABLE S_CmdType;");
  EXPECT_EQ("end\n", Run("make list"));
}

TEST_F(ToolBarsTest, AnotherApplicationsToolbarOfTheSameNameStopsTheBuildingAndStays) {
  Commands("(1, 'A'), (2, 'B'), (3, 'C')",
           "(1, 'a', 1, 1, 1, 'a1', 'rybz'), (2, 'b', 2, 1, 1, 'b1', 'rybz'), (3, 'c', 3, 1, 1, 'c1', 'rybz')");
  // C is built, B refused, so A never comes; the unload removes C only.
  const std::string listing = Run("add B make list clean list");
  const std::string foreign = "toolbar B: floating";
  EXPECT_EQ(0u, listing.find(foreign)) << listing;
  EXPECT_NE(std::string::npos, listing.find("\ntoolbar C: right\n" + ToolBarsButton("c1", "c", "rybz.ico") + "end\n"))
      << listing;
  EXPECT_EQ(std::string::npos, listing.find("toolbar A")) << listing;
  const std::string afterUnload = listing.substr(listing.find("end\n") + 4);
  EXPECT_EQ(0u, afterUnload.find(foreign)) << afterUnload;
  EXPECT_EQ(std::string::npos, afterUnload.find("toolbar C")) << afterUnload;
}

TEST_F(ToolBarsTest, ALoadAfterALoadWithoutUnloadShowsTheDatabaseAsItIsNow) {
  Commands("(1, 'A'), (2, 'B')", "(1, 'a', 1, 1, 1, 'a1', 'rybz'), (2, 'b', 2, 1, 1, 'b1', 'rybz')");
  const std::string listing =
      Run("make sql \"INSERT INTO S_Command (ID, Name, CmdTypeID, PowerID, GroupNo, "
          "Description, IconFileName) VALUES (3, 'a2', 1, 1, 2, 'a2', 'jxbz')\" make list");
  EXPECT_EQ("toolbar B: right\n" + ToolBarsButton("b1", "b", "rybz.ico") + "toolbar A: right\n" +
                ToolBarsButton("a1", "a", "rybz.ico") + ToolBarsButton("a2", "a2", "jxbz.ico") + "end\n",
            listing);
}

TEST_F(ToolBarsTest, UnloadRemovesExactlyTheBuiltToolbarsAndAReloadBuildsThemOnce) {
  Commands("(1, 'A'), (2, 'B')", "(1, 'a', 1, 1, 1, 'a1', 'rybz'), (2, 'b', 2, 1, 1, 'b1', 'rybz')");
  const std::string built = "toolbar B: right\n" + ToolBarsButton("b1", "b", "rybz.ico") + "toolbar A: right\n" +
                            ToolBarsButton("a1", "a", "rybz.ico");
  const std::string other = "toolbar Other: floating";
  struct {
    const char* steps;
    bool builtShown;
  } cases[] = {{"add Other make clean list", false},
               {"add Other clean list", false},
               {"add Other make make list", true},
               {"add Other make clean make list", true},
               {"add Other make clean clean list", false}};
  for (const auto& c : cases) {
    const std::string listing = Run(c.steps);
    EXPECT_EQ(0u, listing.find(other)) << c.steps << "\n" << listing;
    const size_t first = listing.find(built);
    EXPECT_EQ(c.builtShown, first != std::string::npos) << c.steps << "\n" << listing;
    if (c.builtShown) {
      EXPECT_EQ(std::string::npos, listing.find("toolbar B", first + 1)) << c.steps;
    }
    EXPECT_EQ(c.builtShown ? 3 : 1,
              [&] {
                int count = 0;
                for (size_t at = listing.find("toolbar "); at != std::string::npos;
                     at = listing.find("toolbar ", at + 1))
                  ++count;
                return count;
              }())
        << c.steps << "\n"
        << listing;
  }
}

}  // namespace
