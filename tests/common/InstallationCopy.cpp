// The installation copy: two recursive copies, the program folder's last so that a missing OneTxt is noticed first.
#include "InstallationCopy.h"

#include <filesystem>

#include "Shell.h"

namespace fs = std::filesystem;

// Copies an installation into a test's folder and runs the host from that copy. The constructor
// finds the stage, the parent of the program folder, and records where the copy lies; each run
// then writes run.scr anew and builds one shell command around it. The TempDir is held by
// reference and must outlive this object.
InstallationCopy::InstallationCopy(const TempDir& dir, const std::string& programFolder) : dir_(dir) {
  fs::path program = fs::path(programFolder).lexically_normal();
  // After a trailing slash the file name is empty: "/b/Program/" becomes "/b/Program", so that the
  // stage is "/b".
  if (!program.has_filename()) program = program.parent_path();
  const fs::path stage = program.parent_path();
  fs::copy(stage / "OneTxt", dir.HostFile("OneTxt"), fs::copy_options::recursive);
  fs::copy(program, dir.HostFile("Program"), fs::copy_options::recursive);
  programHost_ = dir.HostFile("Program");
  programWindows_ = dir.WindowsFile("Program");
}

std::string InstallationCopy::RunHost(const std::string& scriptUtf8, const std::string& drawing, int* status) const {
  return RunHost(scriptUtf8, drawing, status, "");
}

std::string InstallationCopy::RunHost(const std::string& scriptUtf8, const std::string& drawing, int* status,
                                      const std::string& environment) const {
  dir_.Write("run.scr", scriptUtf8);
  std::string command = "cd " + dir_.HostPath() + " && env PLATFORM_RUNTIME_DIR=" + dir_.HostFile("run") +
                        " PLATFORM_LOG_FILE=" + dir_.HostFile("platform.log") +
                        " PLATFORM_REGISTRY_FILE=" + dir_.HostFile("registry") + " " + environment + " " + through_ +
                        " " + Acad() + " /b '" + dir_.WindowsFile("run.scr") + "'";
  // Single quotes keep the shell from taking the backslashes of a Windows path as escapes.
  if (!drawing.empty()) command += " '" + drawing + "'";
  return RunShell(command + " < /dev/null", status);
}
