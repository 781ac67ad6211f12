// Named and unnamed events: reset modes and waits in this process, and across processes through a peer program
// that holds, opens, sets and waits on them; an event ends with the last process holding it, even a killed one, and
// only processes of one runtime folder share a name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "windows.h"

// Tests events through the Win32 calls, first inside one process and then against child processes.
// EventsPeer starts the peer program with its standard input and output on pipes, and a test reads
// the child's report a line at a time; getting a line also tells the test that the child has come
// that far. EventsOpenIn covers the short case of one peer that tries to open one name and reports
// the outcome. Each name ends in this process's id, which a peer receives as an argument along
// with the command to carry out.
extern char** environ;

namespace {

// A name no other test process uses at the same time.
std::string EventsName(const char* what) { return std::string("events-test-") + what + "-" + std::to_string(getpid()); }

// The peer program, its standard input and output on pipes of ours.
class EventsPeer {
 public:
  // O_CLOEXEC keeps the original pipe ends out of the child; the copies that adddup2 makes on 0
  // and 1 do not carry the flag and survive the exec. If a pipe cannot be made, the object stays
  // without a child and ReadLine answers "(nothing)".
  explicit EventsPeer(const std::vector<std::string>& arguments, const char* runtimeFolder = nullptr) {
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    std::vector<std::string> texts{VALMO_WIN32_PEER};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers go into the strings themselves, so they are taken only after the vector has its
    // final size; a later insertion could move the strings.
    for (std::string& text : texts) argv.push_back(&text[0]);
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      // An inherited entry is dropped when a folder is given, so the child's environment does not
      // hold the variable twice. rfind with position 0 matches only at the start of the entry.
      if (runtimeFolder == nullptr || std::string(*entry).rfind("PLATFORM_RUNTIME_DIR=", 0) != 0) {
        environment.push_back(*entry);
      }
    }
    if (runtimeFolder != nullptr) environment.push_back(std::string("PLATFORM_RUNTIME_DIR=") + runtimeFolder);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    // A failed spawn leaves the id unspecified, so it is put back to -1, the value that Finish and
    // the destructor take as no child.
    if (posix_spawn(&pid_, VALMO_WIN32_PEER, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: while this process held the write end of the output
    // pipe, ReadLine would never see end of file after the child ends.
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    // From here the stream owns the descriptor, and fclose in the destructor closes both.
    output_ = fdopen(output[0], "r");
  }
  // A child that was not yet waited for is killed and reaped, so a test that stops early leaves no
  // process behind.
  ~EventsPeer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Finish();
    }
    if (input_ >= 0) close(input_);
    if (output_ != nullptr) fclose(output_);
  }
  EventsPeer(const EventsPeer&) = delete;
  EventsPeer& operator=(const EventsPeer&) = delete;

  // Blocks until the child writes a line or closes its output. "(nothing)" marks end of file,
  // which an empty line could not.
  std::string ReadLine() {
    char line[256] = "";
    if (output_ == nullptr || fgets(line, sizeof line, output_) == nullptr) return "(nothing)";
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // Only sends the signal. pid_ is kept so that Finish can still reap the child.
  void Kill() { kill(pid_, SIGKILL); }
  // Its exit status once it has ended.
  int Finish() {
    // This is the raw wait status, which callers take apart with WEXITSTATUS. Without a child it
    // stays -1, whose exit status reads as 255 and so does not pass for success.
    int status = -1;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    // Forgetting the id keeps a second call or the destructor from signalling a number the system
    // may have given to another process.
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  // Nothing is written here; held open, it keeps a child that reads its standard input from seeing
  // end of file.
  int input_ = -1;
  FILE* output_ = nullptr;
};

std::string EventsOpenIn(const std::string& name, const char* runtimeFolder = nullptr) {
  EventsPeer peer({"open", name}, runtimeFolder);
  // The line is read before the peer is destroyed. The tests expect "0" when the open succeeds and
  // the error number as text when it fails.
  return peer.ReadLine();
}

}  // namespace

TEST(Events, ResetModesAndWaitsInOneProcess) {
  HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  ASSERT_NE(manual, nullptr);
  ASSERT_NE(automatic, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(automatic, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(automatic, 0), DWORD(WAIT_TIMEOUT)) << "a satisfied wait resets an auto-reset event";
  ASSERT_TRUE(SetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(manual, INFINITE), DWORD(WAIT_OBJECT_0)) << "a manual event stays set";
  ASSERT_TRUE(ResetEvent(manual));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(manual, 50), DWORD(WAIT_TIMEOUT));
  // Only the lower bound is checked, since a busy machine may return from the wait late.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_TRUE(CloseHandle(manual));
  EXPECT_TRUE(CloseHandle(automatic));
  EXPECT_FALSE(SetEvent(manual));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
}

TEST(Events, ANameOpensTheEventItNamesUntilItsLastHandleCloses) {
  const std::string name = EventsName("name");
  // A leftover error is planted so that ERROR_SUCCESS below shows that the creation itself resets
  // it.
  SetLastError(ERROR_ACCESS_DENIED);
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  // The second creation opens the first: its own reset mode and state are ignored.
  HANDLE second = CreateEventA(nullptr, FALSE, TRUE, name.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(first, 0), DWORD(WAIT_TIMEOUT));
  SetEvent(second);
  EXPECT_EQ(WaitForSingleObject(first, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(first, 0), DWORD(WAIT_OBJECT_0)) << "still manual reset";

  HANDLE modifyOnly = OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str());
  ASSERT_NE(modifyOnly, nullptr);
  // The handle was opened with the right to set the event but without SYNCHRONIZE, so waiting on
  // it fails.
  EXPECT_EQ(WaitForSingleObject(modifyOnly, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  CloseHandle(modifyOnly);

  CloseHandle(first);
  CloseHandle(second);
  EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  HANDLE again = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(again, 0), DWORD(WAIT_TIMEOUT)) << "a new event, not the old state";
  CloseHandle(again);
}

TEST(Events, StateIsSharedWithAnotherProcess) {
  const std::string name = EventsName("shared");
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
  ASSERT_NE(event, nullptr);
  EventsPeer setter({"set", name});
  // Waiting for the setter to end guarantees that the event was set before the waits below, which
  // do not block.
  EXPECT_EQ(WEXITSTATUS(setter.Finish()), 0);
  EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT)) << "the wait reset the shared auto-reset event";

  EventsPeer waiter({"wait", name, "10000"});
  // Gives the waiter time to reach its wait. If it is late the result is the same, because an
  // auto-reset event stays set until a wait takes it.
  Sleep(100);
  const auto start = std::chrono::steady_clock::now();
  SetEvent(event);
  EXPECT_EQ(waiter.ReadLine(), "signalled");
  // Five seconds is well under the waiter's 10000 ms limit, so the waiter was woken by the signal.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT)) << "the other process's wait took the signal";
  CloseHandle(event);
}

TEST(Events, AnEventEndsWithTheProcessHoldingItEvenWhenKilled) {
  const std::string name = EventsName("killed");
  EventsPeer holder({"hold", name, "1", "1"});
  ASSERT_EQ(holder.ReadLine(), "new");
  HANDLE opened = OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(WaitForSingleObject(opened, 0), DWORD(WAIT_OBJECT_0)) << "created set by the other process";
  // This handle must go before the kill, or this process would itself keep the event alive.
  CloseHandle(opened);

  holder.Kill();
  // kill returns before the process is gone; reaping it makes sure its hold on the event has ended
  // before the name is looked up.
  holder.Finish();
  EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  HANDLE created = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "the killed holder left nothing that exists";
  EXPECT_EQ(WaitForSingleObject(created, 0), DWORD(WAIT_TIMEOUT));

  EventsPeer second({"hold", name, "0", "1"});
  EXPECT_EQ(second.ReadLine(), "exists");
  CloseHandle(created);
}

TEST(Events, OnlyProcessesOfOneRuntimeFolderShareANameAndOpenDoesNotCreate) {
  TempDir otherFolder;
  const std::string name = EventsName("apart");
  EXPECT_EQ(EventsOpenIn(name), std::to_string(ERROR_FILE_NOT_FOUND));
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(EventsOpenIn(name), "0");
  // The event is still held here under the same name, so the other folder alone accounts for the
  // failure.
  EXPECT_EQ(EventsOpenIn(name, otherFolder.HostPath().c_str()), std::to_string(ERROR_FILE_NOT_FOUND));
  CloseHandle(event);
  EXPECT_EQ(EventsOpenIn(name), std::to_string(ERROR_FILE_NOT_FOUND));
}
