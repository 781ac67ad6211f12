// Gives every test program a platform of its own: its window records and registry live beside the program, so
// test programs running side by side, or a developer's own session, never see each other's windows or keys.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

struct Variable {
  const char* name;
  const char* suffix;  // after the program's path
};
constexpr Variable kVariables[] = {
    {"PLATFORM_RUNTIME_DIR", ".run"}, {"PLATFORM_REGISTRY_FILE", ".reg"}, {"PLATFORM_LOG_FILE", ".log"}};
constexpr size_t kVariableCount = sizeof kVariables / sizeof kVariables[0];
constexpr size_t kMaxEnvironment = 4096;

bool IsSet(char** envp, const char* name) {
  const size_t length = std::strlen(name);
  for (char** entry = envp; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return true;
  return false;
}

// Runs before any library is initialised. The platform reads its runtime folder once per process, and the
// plug-in's static objects (its registered messages) reach it while the program is being loaded, before a setenv
// could count (libc takes the environment from the stack when it initialises): so a program that lacks one of the
// variables starts itself again with them. Failing that, it goes on in the environment it has.
void StartInOwnEnvironment(int, char** argv, char** envp) {
  static char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return;
  program[length] = '\0';
  static char* environment[kMaxEnvironment];
  static char values[kVariableCount][PATH_MAX + 32];
  size_t count = 0;
  for (char** entry = envp; *entry != nullptr; ++entry) {
    if (count + kVariableCount + 1 >= kMaxEnvironment) return;
    environment[count++] = *entry;
  }
  const size_t inherited = count;
  for (size_t i = 0; i < kVariableCount; ++i) {
    if (IsSet(envp, kVariables[i].name)) continue;
    std::snprintf(values[i], sizeof values[i], "%s=%s%s", kVariables[i].name, program, kVariables[i].suffix);
    environment[count++] = values[i];
  }
  if (count == inherited) return;
  environment[count] = nullptr;
  execve(program, argv, environment);
}

__attribute__((section(".preinit_array"), used)) void (*const kStartInOwnEnvironment)(int, char**,
                                                                                      char**) = StartInOwnEnvironment;

}  // namespace
