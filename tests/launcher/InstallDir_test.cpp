// getInstallDir: the folder of the running program, in Windows form and without a trailing separator.
#include <gtest/gtest.h>

#include <afx.h>
#include <pfpath.h>

#include <filesystem>
#include <string>

#include "InstallDir.h"

TEST(InstallDir, IsTheFolderOfTheRunningProgram) {
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_STREQ(PfWindowsPath(folder).c_str(), getInstallDir());
}
