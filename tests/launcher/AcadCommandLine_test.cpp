// The command line of acad.exe over registries of the tests' own: the system's three folders, then the folders of
// the user's AutoCAD profile or AutoCAD's five defaults, each entry quoted so that the C runtime's parsing gives the
// folders back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcadCommandLine.h"
#include "ScopedRegistryFile.h"

namespace {

const char kCmdInstall[] = "Z:\\tmp\\Tw";
const char kCmdSystemEntries[] = " /s \"Z:\\tmp\\Tw\";\"Z:\\tmp\\Tw\\fonts\";\"Z:\\tmp\\Tw\\support\";";

// The arguments after the program's name, by the C runtime's rules: 2n backslashes before a quote are n and the
// quote toggles quoting, 2n+1 are n and a literal quote; other backslashes stand for themselves.
std::vector<std::string> CmdParseArguments(const std::string& line) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false, quoted = false;
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
      ++i;
      continue;
    }
    inArgument = true;
    if (c == '\\') {
      size_t count = 0;
      while (i < line.size() && line[i] == '\\') ++count, ++i;
      if (i < line.size() && line[i] == '"') {
        current.append(count / 2, '\\');
        if (count % 2) current += '"', ++i;
      } else {
        current.append(count, '\\');
      }
    } else if (c == '"') {
      quoted = !quoted;
      ++i;
    } else {
      current += c;
      ++i;
    }
  }
  if (inArgument) arguments.push_back(current);
  return arguments;
}

class AcadCommandLineTest : public ::testing::Test {
 protected:
  void UseProfile(const char* release, const std::string& acadValue) {
    const std::string user = std::string("Software\\Autodesk\\AutoCAD\\") + release;
    registry_.SetText(HKEY_CURRENT_USER, "Software\\Autodesk\\AutoCAD", "CurVer", release);
    registry_.SetText(HKEY_CURRENT_USER, user, "CurVer", "ACAD-4001:804");
    registry_.SetText(HKEY_CURRENT_USER, user + "\\ACAD-4001:804\\Profiles", NULL, "<<未命名配置>>");
    registry_.SetText(HKEY_CURRENT_USER, user + "\\ACAD-4001:804\\Profiles\\<<未命名配置>>\\General", "ACAD",
                      acadValue);
  }

  ScopedRegistryFile registry_;
};

}  // namespace

TEST_F(AcadCommandLineTest, ProfileFoldersFollowTheSystemsThree) {
  struct ProfileCase {
    const char* label;
    const char* release;
    std::string acad;
    std::string tail;
  };
  const ProfileCase cases[] = {
      {"R16.1", "R16.1", "C:\\A\\support;C:\\A\\fonts", "\"C:\\A\\support\";\"C:\\A\\fonts\";"},
      {"R16.0, a final separator adds nothing", "R16.0", "C:\\A\\support;", "\"C:\\A\\support\";"},
      {"adjacent separators add an empty entry", "R16.1", "C:\\A;;D:\\B", "\"C:\\A\";\"\";\"D:\\B\";"},
      {"an entry ending in a backslash gets it doubled", "R16.1", "C:\\A\\support\\;D:\\B",
       "\"C:\\A\\support\\\\\";\"D:\\B\";"},
      {"an empty support path adds nothing", "R16.0", "", ""},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.label);
    UseProfile(c.release, c.acad);
    EXPECT_EQ(kCmdSystemEntries + c.tail, (LPCSTR)buildAcadCommandLine(kCmdInstall, "C:\\Acad\\"));
  }
}

TEST_F(AcadCommandLineTest, AnotherReleaseGetsAutoCADsFiveDefaults) {
  for (const char* release : {"R15.0", "R16.2", "r16.1", ""}) {
    SCOPED_TRACE(release);
    UseProfile(release, "C:\\never;");
    EXPECT_EQ(std::string(kCmdSystemEntries) +
                  "\"C:\\Acad\\support\";\"C:\\Acad\\fonts\";\"C:\\Acad\\help\";\"C:\\Acad\\express\";"
                  "\"C:\\Acad\\support\\color\";",
              (LPCSTR)buildAcadCommandLine(kCmdInstall, "C:\\Acad\\"));
  }
}

TEST_F(AcadCommandLineTest, TheCRuntimeGivesTheFoldersBackWhole) {
  UseProfile("R16.1", "C:\\Program Files\\A\\support\\;D:\\x\\\\;D:\\y");
  std::vector<std::string> arguments = CmdParseArguments((LPCSTR)buildAcadCommandLine("Z:\\my Tw", "C:\\Acad\\"));
  ASSERT_EQ(2u, arguments.size());
  EXPECT_EQ("/s", arguments[0]);
  EXPECT_EQ("Z:\\my Tw;Z:\\my Tw\\fonts;Z:\\my Tw\\support;C:\\Program Files\\A\\support\\;D:\\x\\\\;D:\\y;",
            arguments[1]);
}
