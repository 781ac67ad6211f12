// CreateProcess and process handles. A started program is a child of the caller that keeps its standard input and
// output (they stand for the new console) and its process group (the terminal's foreground group); a new process
// group in Windows' sense only makes it ignore the interrupt key. A thread of the caller reaps it and keeps its exit
// code for the handles, so it leaves no zombie, and it lives on when the caller ends (then init reaps it).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commandline.h"
#include "hostfile.h"
#include "pflog.h"
#include "pfpath.h"
#include "pftext.h"
#include "waitable.h"

extern char** environ;

namespace {

constexpr DWORD kSupportedFlags = CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP | CREATE_NEW_CONSOLE |
                                  DETACHED_PROCESS | CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS |
                                  CREATE_UNICODE_ENVIRONMENT;
constexpr DWORD kSignalExitBase = 128;  // a program ended by a signal exits with 128 + its number, as shells say

// --- Handles ---

struct ProcessState {
  std::mutex mutex;
  std::condition_variable ended;
  bool exited = false;
  DWORD exitCode = STILL_ACTIVE;
};

// The process handle, or its main thread's (signalled at the same time; it has no exit code of its own here).
class ProcessHandle : public pf::Waitable {
 public:
  ProcessHandle(std::shared_ptr<ProcessState> state, bool mainThread)
      : state_(std::move(state)), mainThread_(mainThread) {}
  bool TryTake() override {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->exited;
  }
  void Pause(DWORD milliseconds) override {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return state_->exited; });
  }
  bool ExitCode(DWORD& code) const {
    if (mainThread_) return false;
    std::lock_guard<std::mutex> guard(state_->mutex);
    code = state_->exited ? state_->exitCode : DWORD(STILL_ACTIVE);
    return true;
  }

 private:
  std::shared_ptr<ProcessState> state_;
  bool mainThread_;
};

void ReapInBackground(pid_t pid, std::shared_ptr<ProcessState> state) {
  std::thread([pid, state] {
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    DWORD code = 0;
    if (reaped < 0) {
      PfLog("CreateProcess: the exit code of process %d is lost (%s)", int(pid), strerror(errno));
    } else if (WIFEXITED(status)) {
      code = DWORD(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      code = kSignalExitBase + DWORD(WTERMSIG(status));
    }
    {
      std::lock_guard<std::mutex> guard(state->mutex);
      state->exited = true;
      state->exitCode = code;
    }
    state->ended.notify_all();
  }).detach();
}

// --- What the child is given ---

struct Launch {
  std::string program;  // host path
  std::string folder;   // host path; empty: the caller's
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  bool useCallersEnvironment = true;
  bool ignoreInterrupt = false;
};

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

bool Refuse(const char* what) {
  PfLog("CreateProcess: %s cannot be honoured here", what);
  return Fail(ERROR_INVALID_PARAMETER);
}

bool CheckRequest(DWORD flags, const STARTUPINFOA* startup, const PROCESS_INFORMATION* information) {
  if (startup == nullptr || information == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if ((flags & CREATE_NEW_CONSOLE) && (flags & DETACHED_PROCESS)) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & CREATE_SUSPENDED) return Refuse("a suspended start");
  if (flags & (DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS)) return Refuse("debugging");
  if (flags & ~kSupportedFlags) return Refuse("a creation flag");
  if (startup->dwFlags & STARTF_USESTDHANDLES) return Refuse("standard handles other than the caller's");
  return true;
}

// The application file: a Windows path, with its extension (no default one is assumed).
bool FindApplication(LPCSTR application, std::string& host) {
  DWORD error = ERROR_SUCCESS;
  if (!PfHostPath(application, host, &error)) return Fail(error);
  struct stat status {};
  if (stat(host.c_str(), &status) != 0) return Fail(pf::MissingPathError(host));
  if (!S_ISREG(status.st_mode) || access(host.c_str(), X_OK) != 0) return Fail(ERROR_ACCESS_DENIED);
  return true;
}

bool PlanProgram(LPCSTR application, LPCSTR commandLine, Launch& launch) {
  if (application == nullptr && commandLine == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const std::string line = commandLine != nullptr ? commandLine : application;
  if (application != nullptr) {
    if (!FindApplication(application, launch.program)) return false;
  } else {
    std::string program, rest;
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (!pf::SplitCommandLine(line, program, launch.program, rest, error)) return Fail(error);
  }
  size_t restAt = 0;
  launch.arguments.push_back(PfGbkToUtf8(pf::ProgramNameToken(line, restAt)));
  for (const std::string& argument : pf::ParseArguments(line.substr(restAt))) {
    launch.arguments.push_back(PfGbkToUtf8(argument));
  }
  return true;
}

bool PlanFolder(LPCSTR folder, Launch& launch) {
  if (folder == nullptr) return true;
  struct stat status {};
  if (!PfHostPath(folder, launch.folder) || stat(launch.folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return Fail(ERROR_DIRECTORY);
  }
  return true;
}

// An environment block: "name=value" entries each ending in a zero, the block in a second zero; entries that begin
// with '=' are the per-drive folders of Windows, which have no meaning here.
bool PlanEnvironment(LPVOID block, bool wide, Launch& launch) {
  if (block == nullptr) return true;
  launch.useCallersEnvironment = false;
  if (wide) {
    for (const WCHAR* entry = static_cast<const WCHAR*>(block); *entry != 0;) {
      int length = 0;
      while (entry[length] != 0) ++length;
      if (entry[0] != '=') launch.environment.push_back(PfGbkToUtf8(PfWideToAnsi(entry, length)));
      entry += length + 1;
    }
    return true;
  }
  for (const char* entry = static_cast<const char*>(block); *entry != '\0'; entry += std::strlen(entry) + 1) {
    if (entry[0] != '=') launch.environment.push_back(PfGbkToUtf8(entry));
  }
  return true;
}

// --- Starting ---

enum class Stage : int { kFolder = 1, kExec = 2 };
struct ChildFailure {
  Stage stage;
  int error;
};

DWORD ErrorOfExec(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD:
      return ERROR_BAD_EXE_FORMAT;
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeProgram(const Launch& launch, char* const* argv, char* const* envp, int report) {
  struct sigaction action {};
  action.sa_handler = launch.ignoreInterrupt ? SIG_IGN : SIG_DFL;
  sigaction(SIGINT, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Only the standard streams pass to the program: no handle of the caller is inherited.
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < 4096; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  ChildFailure failure{Stage::kFolder, 0};
  if (launch.folder.empty() || chdir(launch.folder.c_str()) == 0) {
    execve(launch.program.c_str(), argv, envp);
    failure.stage = Stage::kExec;
  }
  failure.error = errno;
  ssize_t ignored = write(report, &failure, sizeof failure);
  (void)ignored;
  _exit(127);
}

// The child's report: nothing when exec succeeded (the pipe closed with it).
bool ReadFailure(int fd, ChildFailure& failure) {
  ssize_t got;
  while ((got = read(fd, &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  return got == ssize_t(sizeof failure);
}

bool Start(Launch& launch, pid_t& pid) {
  std::vector<char*> argv = Pointers(launch.arguments);
  std::vector<char*> envp = launch.useCallersEnvironment ? std::vector<char*>() : Pointers(launch.environment);
  char* const* environment = launch.useCallersEnvironment ? environ : envp.data();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return Fail(pf::ErrorFromErrno(errno));
  // No signal handler of the caller may run in the child before exec.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  pid = fork();
  if (pid == 0) BecomeProgram(launch, argv.data(), environment, report[1]);
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return Fail(forkError == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_GEN_FAILURE);
  }
  ChildFailure failure{};
  const bool failed = ReadFailure(report[0], failure);
  close(report[0]);
  if (!failed) return true;
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return Fail(failure.stage == Stage::kFolder ? ERROR_DIRECTORY : ErrorOfExec(failure.error));
}

}  // namespace

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES /*lpProcessAttributes*/,
                    LPSECURITY_ATTRIBUTES /*lpThreadAttributes*/, BOOL /*bInheritHandles*/, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  // No handle of ours is ever inheritable (security attributes are not kept), so bInheritHandles passes none.
  Launch launch;
  launch.ignoreInterrupt = (dwCreationFlags & CREATE_NEW_PROCESS_GROUP) != 0;
  pid_t pid = 0;
  if (!CheckRequest(dwCreationFlags, lpStartupInfo, lpProcessInformation) ||
      !PlanProgram(lpApplicationName, lpCommandLine, launch) || !PlanFolder(lpCurrentDirectory, launch) ||
      !PlanEnvironment(lpEnvironment, (dwCreationFlags & CREATE_UNICODE_ENVIRONMENT) != 0, launch) ||
      !Start(launch, pid)) {
    return FALSE;
  }
  auto state = std::make_shared<ProcessState>();
  ReapInBackground(pid, state);
  lpProcessInformation->hProcess = PfNewHandle(std::make_shared<ProcessHandle>(state, false));
  lpProcessInformation->hThread = PfNewHandle(std::make_shared<ProcessHandle>(state, true));
  lpProcessInformation->dwProcessId = DWORD(pid);
  lpProcessInformation->dwThreadId = DWORD(pid);  // the main thread's id is the process's
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto process = PfObjectOfHandleAs<ProcessHandle>(hProcess);
  DWORD code = 0;
  if (!process || !process->ExitCode(code)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lpExitCode == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *lpExitCode = code;
  return TRUE;
}
