// Processes and time: WinExec (a Windows command line run through the host), Sleep, GetTickCount and the process id.
#include <windows.h>

#include <errno.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "commandline.h"
#include "pftext.h"

extern char** environ;

namespace {

constexpr UINT kWinExecStarted = 33;  // WinExec answers a value above 31 when the program started
constexpr UINT kErrorBadFormat = 11;

UINT WinExecErrorOf(int spawnError) {
  switch (spawnError) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return kErrorBadFormat;
    default:
      return 0;  // out of system resources
  }
}

}  // namespace

UINT WinExec(LPCSTR lpCmdLine, UINT /*uCmdShow*/) {
  // The show mode has no meaning for a host process: it has no window of ours to show or hide.
  if (!lpCmdLine) return ERROR_FILE_NOT_FOUND;
  std::string program, host, rest;
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (!pf::SplitCommandLine(lpCmdLine, program, host, rest, error)) return error;

  std::vector<std::string> arguments{PfGbkToUtf8(program)};
  for (const std::string& argument : pf::ParseArguments(rest)) arguments.push_back(PfGbkToUtf8(argument));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int spawnError = posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawnError != 0) return WinExecErrorOf(spawnError);
  // WinExec gives no handle to wait with: the child is reaped in the background so it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return kWinExecStarted;
}

void Sleep(DWORD dwMilliseconds) {
  timespec rest{static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

DWORD GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  ULONGLONG milliseconds = static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
  return static_cast<DWORD>(milliseconds);  // wraps after 49.7 days, as on Windows
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
