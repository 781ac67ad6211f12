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

#include "hostfile.h"
#include "pfpath.h"
#include "pftext.h"
#include "winpath.h"

extern char** environ;

namespace {

constexpr UINT kWinExecStarted = 33;  // WinExec answers a value above 31 when the program started
constexpr UINT kErrorBadFormat = 11;

bool IsRegularFile(const std::string& host) {
  struct stat status {};
  return stat(host.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool HasExtension(const std::string& gbk) {
  size_t slash = pf::LastSeparator(gbk);
  size_t dot = gbk.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The host file a program text names, or the Windows error when there is none. A bare name is looked for in the
// program's folder, the current folder and the host's PATH (standing for the system folders).
bool ResolveProgram(const std::string& program, std::string& host, UINT& error) {
  std::vector<std::string> names{program};
  if (!HasExtension(program)) names.push_back(program + ".exe");
  bool bare = pf::LastSeparator(program) == std::string::npos && program.find(':') == std::string::npos;
  std::vector<std::string> folders;
  if (bare) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) folders.push_back(pf::FolderOf(std::string(self, size_t(length))));
    folders.push_back(pf::HostCurrentFolder());
    const char* path = getenv("PATH");
    for (std::string rest = path ? path : ""; !rest.empty();) {
      size_t colon = rest.find(':');
      folders.push_back(rest.substr(0, colon));
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
  }
  for (const std::string& name : names) {
    if (bare) {
      for (const std::string& folder : folders) {
        bool found = false;
        std::string candidate = pf::JoinHostPath(folder, pf::MatchHostName(folder, name, &found));
        if (found && IsRegularFile(candidate)) {
          host = candidate;
          return true;
        }
      }
      continue;
    }
    DWORD pathError = ERROR_SUCCESS;
    if (!PfHostPath(name.c_str(), host, &pathError)) {
      error = pathError == ERROR_FILENAME_EXCED_RANGE ? ERROR_FILE_NOT_FOUND : pathError;
      return false;
    }
    if (IsRegularFile(host)) return true;
    struct stat status {};
    error = stat(host.c_str(), &status) == 0 ? ERROR_ACCESS_DENIED : pf::MissingPathError(host);
  }
  if (bare) error = ERROR_FILE_NOT_FOUND;
  return false;
}

// The command line's arguments after the program, by the MS C runtime's rules for quotes and backslashes.
std::vector<std::string> ParseArguments(const std::string& text) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      size_t backslashes = 0;
      while (i < text.size() && text[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < text.size() && text[i] == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          argument += '"';
        } else if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
          argument += '"';  // "" inside quotes is a literal quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, '\\');
        if (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) argument += text[i++];
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

// Finds the program part: a quoted text, or the shortest run up to a blank that names a file (Windows tries
// "C:\Program" before "C:\Program Files\x.exe").
bool SplitCommandLine(const std::string& line, std::string& program, std::string& host, std::string& rest,
                      UINT& error) {
  if (!line.empty() && line[0] == '"') {
    size_t close = line.find('"', 1);
    program = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    rest = close == std::string::npos ? "" : line.substr(close + 1);
    return ResolveProgram(program, host, error);
  }
  error = ERROR_FILE_NOT_FOUND;
  for (size_t end = line.find(' ');; end = line.find(' ', end + 1)) {
    std::string candidate = line.substr(0, end);
    if (!candidate.empty() && ResolveProgram(candidate, host, error)) {
      program = candidate;
      rest = end == std::string::npos ? "" : line.substr(end);
      return true;
    }
    if (end == std::string::npos) return false;
  }
}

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
  UINT error = ERROR_FILE_NOT_FOUND;
  if (!SplitCommandLine(lpCmdLine, program, host, rest, error)) return error;

  std::vector<std::string> arguments{PfGbkToUtf8(program)};
  for (const std::string& argument : ParseArguments(rest)) arguments.push_back(PfGbkToUtf8(argument));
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
