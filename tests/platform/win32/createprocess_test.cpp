// CreateProcess as the launcher starts the host: the command line as the started program's C runtime sees it, its
// folder, the caller's standard input and output, the interrupt key ignored in the caller's process group, the exit
// code through the handle, no zombie, a life beyond the caller's; Windows' codes and texts for what fails; and the
// process snapshot that finds a started program by its file name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <tlhelp32.h>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "pfpath.h"
#include "windows.h"

namespace {

constexpr DWORD kLauncherFlags = CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP | CREATE_NEW_CONSOLE;

std::string CreateProcessPeer() { return PfWindowsPath(VALMO_WIN32_PEER); }

// Points one of our standard streams at a file while it lives.
class CreateProcessRedirect {
 public:
  CreateProcessRedirect(int stream, const std::string& file, int flags) : stream_(stream), saved_(dup(stream)) {
    const int fd = open(file.c_str(), flags | O_CLOEXEC, 0600);
    dup2(fd, stream);
    close(fd);
  }
  ~CreateProcessRedirect() {
    dup2(saved_, stream_);
    close(saved_);
  }
  CreateProcessRedirect(const CreateProcessRedirect&) = delete;
  CreateProcessRedirect& operator=(const CreateProcessRedirect&) = delete;

 private:
  int stream_;
  int saved_;
};

class CreateProcessTest : public ::testing::Test {
 protected:
  // Starts the program with our input and output on files, waits for it and gives what it printed.
  BOOL Run(LPCSTR application, std::string commandLine, LPCSTR folder, std::string& output, DWORD& exitCode) {
    dir_.Write("in.txt", "typed line\n");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    BOOL started;
    {
      CreateProcessRedirect in(0, dir_.HostFile("in.txt"), O_RDONLY);
      CreateProcessRedirect out(1, dir_.HostFile("out.txt"), O_WRONLY | O_CREAT | O_TRUNC);
      started = CreateProcessA(application, &commandLine[0], nullptr, nullptr, FALSE, kLauncherFlags, nullptr, folder,
                               &startup, &information);
    }
    error_ = GetLastError();
    if (!started) return FALSE;
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 10000), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    pid_ = information.dwProcessId;
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
    output = dir_.Read("out.txt");
    return TRUE;
  }

  static std::string SystemText(DWORD code) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    return text;
  }

  TempDir dir_;
  DWORD error_ = 0;
  DWORD pid_ = 0;
};

}  // namespace

TEST_F(CreateProcessTest, TheChildSeesTheLineAsGivenItsFolderAndOurStreams) {
  ScopedEnv exitCode("WIN32_PEER_EXIT", "7");
  dir_.MakeFolder("work");
  std::string output;
  DWORD code = 0;
  // As the launcher's line: it starts with a blank, so the program's name is empty.
  ASSERT_TRUE(Run(CreateProcessPeer().c_str(), " report /s \"Z:\\a b\";\"c\\\\\"; a\\\"b",
                  dir_.WindowsFile("work").c_str(), output, code))
      << error_;
  std::ostringstream expected;
  expected << "argc=5\n[]\n[report]\n[/s]\n[Z:\\a b;c\\;]\n[a\"b]\ncwd=" << dir_.WindowsFile("work")
           << "\nsigint=ignored\npgrp=" << getpgrp() << "\nstdin=typed line\n";
  EXPECT_EQ(output, expected.str());
  EXPECT_EQ(code, 7u);

  // No zombie: the process is gone once its handle is signalled.
  struct stat status {};
  EXPECT_NE(stat(("/proc/" + std::to_string(pid_)).c_str(), &status), 0);
}

TEST_F(CreateProcessTest, WithoutAnApplicationTheLineNamesTheProgram) {
  std::string output;
  DWORD code = 99;
  ASSERT_TRUE(Run(nullptr, "\"" + CreateProcessPeer() + "\" report x", nullptr, output, code)) << error_;
  EXPECT_EQ(output.substr(0, output.find("cwd=")), "argc=3\n[" + CreateProcessPeer() + "]\n[report]\n[x]\n");
  EXPECT_EQ(code, 0u);
}

TEST_F(CreateProcessTest, FailuresGiveWindowsCodesAndTexts) {
  dir_.Write("plain.exe", "text\n");
  dir_.Write("garbage.exe", "\x01\x02 not a program\n");
  chmod(dir_.HostFile("garbage.exe").c_str(), 0755);
  struct Case {
    std::string application;
    std::string folder;
    DWORD code;
    const char* text;
  };
  const Case cases[] = {
      {dir_.WindowsFile("missing.exe"), dir_.WindowsPath(), ERROR_FILE_NOT_FOUND, "系统找不到指定的文件。\r\n"},
      {dir_.WindowsFile("plain.exe"), dir_.WindowsPath(), ERROR_ACCESS_DENIED, "拒绝访问。\r\n"},
      {dir_.WindowsFile("garbage.exe"), dir_.WindowsPath(), ERROR_BAD_EXE_FORMAT, "%1 不是有效的 Win32 应用程序。\r\n"},
      {CreateProcessPeer(), dir_.WindowsFile("nowhere"), ERROR_DIRECTORY, "目录名称无效。\r\n"},
  };
  for (const Case& c : cases) {
    std::string output;
    DWORD code = 0;
    EXPECT_FALSE(Run(c.application.c_str(), " report", c.folder.c_str(), output, code)) << c.application;
    EXPECT_EQ(error_, c.code) << c.application;
    EXPECT_EQ(SystemText(error_), c.text) << c.application;
  }
}

TEST_F(CreateProcessTest, TheChildOutlivesItsStarterAndAnswersStillActiveWhileItRuns) {
  // The peer starts a sleeping copy of itself and ends at once; the sleeper marks a file when it is done.
  std::string output;
  DWORD code = 1;
  const std::string marker = dir_.HostFile("slept.txt");
  ASSERT_TRUE(
      Run(CreateProcessPeer().c_str(), " launch " + CreateProcessPeer() + " 1500 " + marker, nullptr, output, code));
  EXPECT_EQ(code, 0u);
  const pid_t sleeper = pid_t(std::stoul(output));
  EXPECT_EQ(kill(sleeper, 0), 0) << "the started program lives on after its starter";
  for (int i = 0; i < 1000 && !dir_.Exists("slept.txt"); ++i) Sleep(10);
  EXPECT_TRUE(dir_.Exists("slept.txt"));

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION information{};
  std::string line = " sleep 10000";
  ASSERT_TRUE(CreateProcessA(CreateProcessPeer().c_str(), &line[0], nullptr, nullptr, FALSE, kLauncherFlags, nullptr,
                             nullptr, &startup, &information));
  DWORD running = 0;
  EXPECT_TRUE(GetExitCodeProcess(information.hProcess, &running));
  EXPECT_EQ(running, DWORD(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(information.hProcess, 0), DWORD(WAIT_TIMEOUT));
  kill(pid_t(information.dwProcessId), SIGKILL);
  EXPECT_EQ(WaitForSingleObject(information.hProcess, 10000), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(information.hThread, 0), DWORD(WAIT_OBJECT_0));
  CloseHandle(information.hThread);
  CloseHandle(information.hProcess);
}

TEST_F(CreateProcessTest, TheSnapshotFindsAStartedProgramByItsFileName) {
  const std::string copy = dir_.HostFile("acad.exe");
  {
    std::ifstream from(VALMO_WIN32_PEER, std::ios::binary);
    std::ofstream(copy, std::ios::binary) << from.rdbuf();
  }
  chmod(copy.c_str(), 0755);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION information{};
  std::string line = " sleep 10000";
  ASSERT_TRUE(CreateProcessA(dir_.WindowsFile("acad.exe").c_str(), &line[0], nullptr, nullptr, FALSE, kLauncherFlags,
                             nullptr, nullptr, &startup, &information))
      << GetLastError();

  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  std::string found, self;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == information.dwProcessId) found = entry.szExeFile;
    if (entry.th32ProcessID == GetCurrentProcessId()) self = entry.szExeFile;
  }
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(CloseHandle(snapshot));
  EXPECT_EQ(found, "acad.exe");
  EXPECT_EQ(self, "test_platform_win32");

  kill(pid_t(information.dwProcessId), SIGKILL);
  WaitForSingleObject(information.hProcess, 10000);
  CloseHandle(information.hThread);
  CloseHandle(information.hProcess);
}
