// Another process for the win32 tests: it holds, opens, sets and waits on named events, reports what a started
// program was given (arguments, folder, interrupt key, process group, standard input), starts a program in its
// turn, or sleeps. Its first argument names what it does; it prints its findings one a line.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "windows.h"

namespace {

int Hold(const char* name, bool manualReset, bool initial) {
  HANDLE event = CreateEventA(nullptr, manualReset, initial, name);
  std::printf("%s\n", event == nullptr ? "failed" : GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "new");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {  // held until the test closes our input (or kills us)
  }
  return 0;
}

int Open(const char* name) {
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name);
  std::printf("%u\n", event == nullptr ? unsigned(GetLastError()) : 0u);
  return 0;
}

int Set(const char* name) {
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
  return event != nullptr && SetEvent(event) ? 0 : 1;
}

int Wait(const char* name, DWORD milliseconds) {
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name);
  if (event == nullptr) return 1;
  std::printf("%s\n", WaitForSingleObject(event, milliseconds) == WAIT_OBJECT_0 ? "signalled" : "timeout");
  return 0;
}

int Report(int argc, char** argv) {
  std::printf("argc=%d\n", argc);
  for (int i = 0; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  std::printf("cwd=%s\n", folder);
  struct sigaction interrupt {};
  sigaction(SIGINT, nullptr, &interrupt);
  std::printf("sigint=%s\n", interrupt.sa_handler == SIG_IGN ? "ignored" : "default");
  std::printf("pgrp=%d\n", int(getpgrp()));
  std::string line;
  std::getline(std::cin, line);
  std::printf("stdin=%s\n", line.c_str());
  const char* code = std::getenv("WIN32_PEER_EXIT");
  return code != nullptr ? std::atoi(code) : 0;
}

// Starts this program again to sleep, prints its id and ends at once, leaving it running.
int Launch(const char* self, const char* milliseconds, const char* marker) {
  std::string line = std::string(" sleep ") + milliseconds + " " + marker;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION information{};
  if (!CreateProcessA(self, &line[0], nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                      &information)) {
    return 1;
  }
  std::printf("%u\n", unsigned(information.dwProcessId));
  return 0;
}

int SleepThenMark(DWORD milliseconds, const char* marker) {
  Sleep(milliseconds);
  if (marker != nullptr) std::ofstream(marker) << "done\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "hold" && argc == 5) return Hold(argv[2], std::atoi(argv[3]) != 0, std::atoi(argv[4]) != 0);
  if (what == "open" && argc == 3) return Open(argv[2]);
  if (what == "set" && argc == 3) return Set(argv[2]);
  if (what == "wait" && argc == 4) return Wait(argv[2], DWORD(std::atol(argv[3])));
  if (what == "report") return Report(argc, argv);
  if (what == "launch" && argc == 5) return Launch(argv[2], argv[3], argv[4]);
  if (what == "sleep" && argc >= 3) return SleepThenMark(DWORD(std::atol(argv[2])), argc > 3 ? argv[3] : nullptr);
  std::fprintf(stderr, "win32 peer: what to do?\n");
  return 64;
}
