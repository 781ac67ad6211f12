// getInstallDir: the folder of the running program, in Windows form and without a trailing separator; empty, never
// cut, when the program's name does not fit a Windows path.
#include <gtest/gtest.h>

#include <afx.h>
#include <pfpath.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "InstallDir.h"
#include "TempDir.h"

namespace {

const char kInstallDirProbeVariable[] = "VALMO_INSTALLDIR_PROBE";

// Runs a copy of this test program from the folder and returns what its getInstallDir gave.
std::string InstallDirOfCopyIn(const TempDir& dir, const std::string& relativeFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(dir.HostPath()) / relativeFolder;
  fs::create_directories(folder);
  const fs::path program = folder / "Ferrow.exe";
  fs::copy_file("/proc/self/exe", program);
  const std::string answer = dir.HostFile("answer" + std::to_string(relativeFolder.size()) + ".txt");
  const std::string command = std::string(kInstallDirProbeVariable) + "=" + answer + " '" + program.string() +
                              "' --gtest_also_run_disabled_tests --gtest_filter=InstallDir.DISABLED_Probe >/dev/null";
  EXPECT_EQ(0, system(command.c_str()));
  std::ifstream in(answer);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

}  // namespace

TEST(InstallDir, IsTheFolderOfTheRunningProgram) {
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_STREQ(PfWindowsPath(folder).c_str(), getInstallDir());
}

// Run by the test below in a copy of this program.
TEST(InstallDir, DISABLED_Probe) {
  const char* answer = getenv(kInstallDirProbeVariable);
  ASSERT_NE(nullptr, answer);
  std::ofstream(answer) << "[" << (LPCSTR)getInstallDir() << "]";
}

TEST(InstallDir, IsEmptyWhenTheProgramsNameDoesNotFit) {
  TempDir dir;
  const std::string windowsBase = dir.WindowsPath() + "\\";
  const size_t fixed = windowsBase.size() + std::string("\\Ferrow.exe").size();
  // The longest name that fits has 259 characters; one more does not.
  const std::string fits(259 - fixed, 'a');
  EXPECT_EQ("[" + windowsBase + fits + "]", InstallDirOfCopyIn(dir, fits));
  const std::string tooLong = fits + "b";
  EXPECT_EQ("[]", InstallDirOfCopyIn(dir, tooLong));
}
