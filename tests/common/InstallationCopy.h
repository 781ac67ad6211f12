// A copy of the laid-out installation in a test's temporary folder: the programs and libraries with support\ under
// them as "Program", and "OneTxt" beside. Runs of the host with the deliverables write the design database and the
// settings of their copy, never those of the build's tree, and tests running side by side never meet.
#pragma once

#include <string>

#include "TempDir.h"

class InstallationCopy {
 public:
  // Copies the installation whose program folder is given (the folder "OneTxt" beside it too) into dir. Throws
  // when it cannot be copied.
  InstallationCopy(const TempDir& dir, const std::string& programFolder);
  InstallationCopy(const InstallationCopy&) = delete;
  InstallationCopy& operator=(const InstallationCopy&) = delete;

  // The copied program folder, in host form and in Windows form.
  const std::string& ProgramHost() const { return programHost_; }
  const std::string& ProgramWindows() const { return programWindows_; }
  // A file under the copied program folder ("support/TwDb.mdb"), in host form.
  std::string HostFile(const std::string& relative) const { return programHost_ + "/" + relative; }
  // The copied host program.
  std::string Acad() const { return HostFile("acad.exe"); }
  // Runs the copied host program with the script (UTF-8, as scripts are on disk) and the drawing (a Windows path;
  // none when empty), with the folder's own runtime folder, registry file and platform log ("platform.log"). What
  // the command line showed (UTF-8); the exit status in *status.
  std::string RunHost(const std::string& scriptUtf8, const std::string& drawing, int* status) const;
  // The same with further environment variables for the host, "NAME=value" each, separated by blanks (say
  // "PLATFORM_AUTOMATION_FILE=..." with the answers to the dialogs the run opens).
  std::string RunHost(const std::string& scriptUtf8, const std::string& drawing, int* status,
                      const std::string& environment) const;
  // Later runs start the host through this command and its arguments (say setpriv, to run it as another user);
  // empty: directly.
  void RunThrough(const std::string& command) { through_ = command; }

 private:
  const TempDir& dir_;
  std::string programHost_;
  std::string programWindows_;
  std::string through_;
};
