// The signals the command plug-in leaves for the launcher, seen from another process as the launcher sees them:
// the start-up event set while a launcher holds it, the host's frame found by its product title (with Sabrin's
// icon on it), the running marker for as long as the host lives and not after it is killed; and a host started
// without a launcher leaves no start-up event behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "InstallationCopy.h"
#include "Shell.h"
#include "TempDir.h"
#include "pfwindow.h"
#include "windows.h"

namespace {

const char kSabrinStartEvent[] = "vmk_{62B6D001-7766-4f51-BBD8-58549A777A7A}";
const char kSabrinRunningMarker[] = "KP-VARDO-3AC01994-FD16-4F4F-9BA7-A5F27AE8CC76";
const char kSabrinFrameTitle[] = "ZelvanTessaly- 20100101";

// Whether the named event exists now: opened (and closed again) or not found.
bool sabrinSignalsEventExists(const char* name) {
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name);
  if (event == NULL) return false;
  CloseHandle(event);
  return true;
}

bool sabrinSignalsWaitFor(const std::function<bool()>& done, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// A host of the installation copy running on its terminal input, which the test types into, its command line
// going to a file; the same runtime folder as the test's own, where events and windows meet.
class SabrinSignalsHost {
 public:
  SabrinSignalsHost(const TempDir& dir, const InstallationCopy& install, const std::string& runtime,
                    const std::string& output)
      : output_(dir.HostFile(output)) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string log = dir.HostFile("platform.log"), registry = dir.HostFile("registry");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[0], STDIN_FILENO);
      close(fds[0]);
      close(fds[1]);
      FILE* out = std::freopen(output_.c_str(), "w", stdout);
      if (out == nullptr) _exit(127);
      dup2(STDOUT_FILENO, STDERR_FILENO);
      setenv("PLATFORM_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("PLATFORM_LOG_FILE", log.c_str(), 1);
      setenv("PLATFORM_REGISTRY_FILE", registry.c_str(), 1);
      execl(install.Acad().c_str(), "acad.exe", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[0]);
    input_ = fds[1];
  }
  ~SabrinSignalsHost() { Kill(); }

  DWORD Pid() const { return static_cast<DWORD>(pid_); }
  void Type(const std::string& line) const {
    if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::perror("write");
  }
  std::string Output() const { return RunShell("cat " + output_); }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(input_);
    pid_ = -1;
  }

 private:
  std::string output_;
  pid_t pid_ = -1;
  int input_ = -1;
};

class SabrinSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/support/acad.rx", std::string("Sabrin.arx\nKorvel.arx\n") + VALMO_SABRIN_PROBE + "\n");
    // The runtime folder is read once per process: the host gets the one this process uses.
    setenv("PLATFORM_RUNTIME_DIR", dir.HostFile("run").c_str(), 0);
    runtime = PfWindowRuntimeFolder();
  }

  HWND frameOf(DWORD pid) const {
    HWND frame = FindWindowA(NULL, kSabrinFrameTitle);
    DWORD owner = 0;
    if (frame != NULL) GetWindowThreadProcessId(frame, &owner);
    return owner == pid ? frame : NULL;
  }

  TempDir dir;
  InstallationCopy install{dir, VALMO_PROGRAM_DIR};
  std::string runtime;
};

TEST_F(SabrinSignals, ALauncherSeesTheStartTheFrameAndTheRunningMarkerUntilTheHostDies) {
  HANDLE start = CreateEventA(NULL, TRUE, FALSE, kSabrinStartEvent);
  ASSERT_NE(HANDLE(NULL), start);
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(start, 0));
  EXPECT_FALSE(sabrinSignalsEventExists(kSabrinRunningMarker));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());

  {
    SabrinSignalsHost host(dir, install, runtime, "launched.out");
    ASSERT_EQ(DWORD(WAIT_OBJECT_0), WaitForSingleObject(start, 30000)) << host.Output();
    HWND frame = NULL;
    EXPECT_TRUE(sabrinSignalsWaitFor([&] { return (frame = frameOf(host.Pid())) != NULL; }, 30)) << host.Output();
    EXPECT_TRUE(sabrinSignalsEventExists(kSabrinRunningMarker));

    // The icon cannot be read from another process: the host writes the frame's icon and Sabrin's icon 220.
    host.Type("FRAMEICON " + dir.WindowsPath() + "\n");
    std::string said;
    EXPECT_TRUE(
        sabrinSignalsWaitFor([&] { return (said = host.Output()).find("[frameicon]") != std::string::npos; }, 30))
        << said;
    char expected[64];
    std::snprintf(expected, sizeof expected, "[frameicon] %016llX frame 32x32 sabrin 32x32",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frame)));
    EXPECT_NE(std::string::npos, said.find(expected)) << said;
    const std::string compared = RunShell("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/host/sabrin/same_png.py " +
                                          dir.HostFile("frame-icon.png") + " " + dir.HostFile("sabrin-220.png"));
    EXPECT_EQ("same, colours ", compared.substr(0, 14)) << compared;

    host.Kill();
    EXPECT_FALSE(sabrinSignalsEventExists(kSabrinRunningMarker));
    EXPECT_EQ(HWND(NULL), FindWindowA(NULL, kSabrinFrameTitle));
  }
  CloseHandle(start);

  // Alone: once its frame has its title, Sabrin has set and closed the start-up event, which is then gone.
  SabrinSignalsHost alone(dir, install, runtime, "alone.out");
  EXPECT_TRUE(sabrinSignalsWaitFor([&] { return frameOf(alone.Pid()) != NULL; }, 60)) << alone.Output();
  EXPECT_TRUE(sabrinSignalsEventExists(kSabrinRunningMarker));
  EXPECT_FALSE(sabrinSignalsEventExists(kSabrinStartEvent));
}

}  // namespace
