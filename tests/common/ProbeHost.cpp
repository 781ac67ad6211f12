// Runs acad.exe on a script with one test plug-in, in a test's own folder.
#include "ProbeHost.h"

#include "Shell.h"
#include "pftext.h"

// Prepares a folder with a plug-in list and a script, then runs the host on them and returns its
// output. Both files must be written before the command starts.
std::string RunProbeScript(const TempDir& dir, const std::string& plugin, const std::string& scriptGbk, int* status,
                           const std::string& drawingGbk) {
  dir.Write("acad.rx", plugin + "\n");
  dir.Write("run.scr", PfGbkToUtf8(scriptGbk));
  // The timeout ends a host that hangs after 60 seconds, giving status 124, and the empty input
  // keeps it from waiting for keys.
  const std::string command =
      "cd " + dir.HostPath() + " && env PLATFORM_RUNTIME_DIR=" + dir.HostFile("run") +
      " PLATFORM_LOG_FILE=" + dir.HostFile("platform.log") + " PLATFORM_REGISTRY_FILE=" + dir.HostFile("reg") +
      " timeout 60 " VALMO_PROGRAM_DIR "/acad.exe /s '" + dir.WindowsPath() + ";' /b '" + dir.WindowsFile("run.scr") +
      "'" + (drawingGbk.empty() ? std::string() : " '" + PfGbkToUtf8(drawingGbk) + "'") + " < /dev/null";
  return RunShell(command, status);
}
