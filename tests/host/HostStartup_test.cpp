// The host's start without a launcher's script: "/register" records it as an installed CAD host version and ends
// without a run, and start-up arguments (a script, a drawing) come from PLATFORM_HOST_ARGS after the command line's;
// a start with the plug-ins writes nothing that did not change.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "pfpath.h"
#include "pftext.h"
#include "windows.h"

namespace {

class HostStartup : public ::testing::Test {
 protected:
  // Runs the staged host with its own registry, runtime folder and log, the arguments and the environment given
  // (each shell-quoted by the caller); what it printed.
  std::string RunHost(const std::string& arguments, const std::string& environment = "") {
    dir_.Write("acad.rx", "");  // no plug-in
    const std::string command = "cd " + dir_.HostPath() + " && env PLATFORM_RUNTIME_DIR=" + dir_.HostFile("run") +
                                " PLATFORM_LOG_FILE=" + dir_.HostFile("platform.log") +
                                " PLATFORM_REGISTRY_FILE=" + dir_.HostFile("reg") + " " + environment +
                                " " VALMO_PROGRAM_DIR "/acad.exe " + arguments + " < /dev/null";
    return RunShell(command, &status_);
  }

  // A value of the run's registry file, read through the registry functions (which read the file named then).
  std::string ReadValue(HKEY root, const char* key, const char* name) {
    const std::string own = std::getenv("PLATFORM_REGISTRY_FILE") ? std::getenv("PLATFORM_REGISTRY_FILE") : "";
    setenv("PLATFORM_REGISTRY_FILE", dir_.HostFile("reg").c_str(), 1);
    HKEY handle = nullptr;
    char value[1024] = "(no key)";
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
      DWORD size = sizeof value - 1, type = 0;
      if (RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS) {
        std::snprintf(value, sizeof value, "(no value)");
      }
      RegCloseKey(handle);
    }
    setenv("PLATFORM_REGISTRY_FILE", own.c_str(), 1);
    return value;
  }

  std::string Entities(const std::string& file) {
    std::string text = dir_.Read(file), names;
    for (const std::string kind : {"LINE", "CIRCLE"}) {
      if (text.find("\n" + kind + "\n") != std::string::npos || text.find("\n" + kind + "\r\n") != std::string::npos) {
        names += kind + " ";
      }
    }
    return names;
  }

  TempDir dir_;
  int status_ = -1;
};

}  // namespace

TEST_F(HostStartup, RegisterSwitchRecordsTheHostAndEndsWithoutARun) {
  const std::string out = RunHost("/register");
  EXPECT_EQ(status_, 0) << out;
  EXPECT_EQ(out, "") << "no command line ran";
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:804", "AcadLocation"),
            PfWindowsPath(VALMO_PROGRAM_DIR));
  EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:804", "ProductName"),
            "AutoCAD 2004");
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, "Software\\Autodesk\\AutoCAD", "CurVer"), "R16.0");
}

TEST_F(HostStartup, StartUpArgumentsComeFromTheEnvironmentAfterTheCommandLine) {
  dir_.Write("draw.scr", "LINE 0,0 10,10 \nSAVEAS " + PfGbkToUtf8(dir_.WindowsFile("plan.dxf")) + "\n");
  RunHost("/b '" + dir_.WindowsFile("draw.scr") + "'");
  ASSERT_EQ(Entities("plan.dxf"), "LINE ");

  dir_.Write("add circle.scr", "CIRCLE 0,0 5\nSAVEAS " + PfGbkToUtf8(dir_.WindowsFile("out.dxf")) + "\n");
  const std::string arguments =
      "/b \"" + dir_.WindowsFile("add circle.scr") + "\" \"" + dir_.WindowsFile("plan.dxf") + "\"";
  const std::string out = RunHost("", "PLATFORM_HOST_ARGS='" + arguments + "'");
  EXPECT_EQ(status_, 0) << out;
  EXPECT_EQ(Entities("out.dxf"), "LINE CIRCLE ") << out;

  // The command line's drawing comes first; the environment's is then one too many.
  const std::string both = RunHost("'" + dir_.WindowsFile("plan.dxf") + "'", "PLATFORM_HOST_ARGS='" + arguments + "'");
  EXPECT_NE(both.find("Only one drawing can be opened"), std::string::npos) << both;
}

namespace {

// Every file under the folder (relative path) with what shows a write: its inode (a file replaced by a rename gets
// a new one), modification time and size.
std::map<std::string, std::string> fileStates(const std::string& folder, const std::set<std::string>& skipped) {
  std::map<std::string, std::string> states;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = std::filesystem::relative(entry.path(), folder).string();
    if (skipped.count(relative.substr(0, relative.find('/'))) || !entry.is_regular_file()) continue;
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0) continue;
    states[relative] = std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                       std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_size);
  }
  return states;
}

}  // namespace

// The host with both plug-ins started a second time, with nothing changed since the first: the registry, the
// settings, the design database and every other file of the installation are left as they were. (The runtime
// folder holds the running host's presence, and the log is appended to.)
TEST(HostStartupWrites, AStartWithNothingChangedWritesNothing) {
  TempDir dir;
  InstallationCopy install(dir, VALMO_PROGRAM_DIR);
  int status = -1;
  const std::string first = install.RunHost("ARX ?\n", "", &status);
  ASSERT_EQ(0, status) << first;
  ASSERT_NE(std::string::npos, first.find("Korvel.arx")) << first;
  const std::set<std::string> skipped = {"run", "platform.log", "run.scr"};
  const std::map<std::string, std::string> before = fileStates(dir.HostPath(), skipped);
  const std::string second = install.RunHost("ARX ?\n", "", &status);
  ASSERT_EQ(0, status) << second;
  EXPECT_EQ(first, second);
  const std::map<std::string, std::string> after = fileStates(dir.HostPath(), skipped);
  for (const auto& file : after) {
    const auto was = before.find(file.first);
    EXPECT_TRUE(was != before.end() && was->second == file.second) << file.first << " was written";
  }
  EXPECT_EQ(before.size(), after.size());
}
