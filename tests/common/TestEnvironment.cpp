// Gives every test case a platform of its own: its registry and log live in a folder beside the program named after
// the case it runs (ctest runs each case as its own process, with --gtest_filter), its window records and named
// events in a runtime folder of its own, so cases running side by side, or a developer's own session, never see
// each other's windows, events or keys.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Variable {
  const char* name;
  const char* leaf;  // inside the case's folder; null: the case's runtime folder
};
// The runtime folder holds the windows' sockets, whose paths are short by law (108 bytes): it goes beside the
// program under a short digest of the case's name rather than in the case's folder.
constexpr Variable kVariables[] = {{"PLATFORM_RUNTIME_DIR", nullptr},
                                   {"PLATFORM_REGISTRY_FILE", "registry.txt"},
                                   {"PLATFORM_LOG_FILE", "platform.log"}};
constexpr char kFilterOption[] = "--gtest_filter=";
constexpr size_t kMaxCaseName = 200;
constexpr size_t kVariableCount = sizeof kVariables / sizeof kVariables[0];
constexpr size_t kMaxEnvironment = 4096;

bool IsSet(char** envp, const char* name) {
  const size_t length = std::strlen(name);
  for (char** entry = envp; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return true;
  return false;
}

// The case the program was asked to run, as a file name ("all" without a filter).
void CaseFolderName(char** argv, char* name) {
  const char* filter = "all";
  for (char** arg = argv + 1; *arg != nullptr; ++arg)
    if (std::strncmp(*arg, kFilterOption, sizeof kFilterOption - 1) == 0) filter = *arg + sizeof kFilterOption - 1;
  size_t n = 0;
  for (; filter[n] != '\0' && n < kMaxCaseName; ++n) {
    const char c = filter[n];
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    name[n] = plain ? c : '_';
  }
  name[n] = '\0';
  if (n == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) std::strcpy(name, "all");
}

// FNV-1a: eight hexadecimal digits that tell the cases' runtime folders apart.
unsigned ShortDigest(const char* text) {
  unsigned digest = 2166136261u;
  for (; *text != '\0'; ++text) digest = (digest ^ static_cast<unsigned char>(*text)) * 16777619u;
  return digest;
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
  static char values[kVariableCount][2 * PATH_MAX];
  static char folder[PATH_MAX + 16], caseFolder[PATH_MAX + kMaxCaseName + 32], caseName[kMaxCaseName + 1];
  static char runFolder[PATH_MAX + 16], caseRunFolder[PATH_MAX + 32];
  size_t count = 0;
  for (char** entry = envp; *entry != nullptr; ++entry) {
    if (count + kVariableCount + 1 >= kMaxEnvironment) return;
    environment[count++] = *entry;
  }
  const size_t inherited = count;
  bool allSet = true;
  for (const Variable& variable : kVariables) allSet = allSet && IsSet(envp, variable.name);
  if (allSet) return;
  CaseFolderName(argv, caseName);
  std::snprintf(folder, sizeof folder, "%s.cases", program);
  std::snprintf(caseFolder, sizeof caseFolder, "%s/%s", folder, caseName);
  std::snprintf(runFolder, sizeof runFolder, "%s.run", program);
  std::snprintf(caseRunFolder, sizeof caseRunFolder, "%s/%08x", runFolder, ShortDigest(caseName));
  mkdir(folder, 0700);
  mkdir(caseFolder, 0700);
  mkdir(runFolder, 0700);
  for (size_t i = 0; i < kVariableCount; ++i) {
    if (IsSet(envp, kVariables[i].name)) continue;
    if (kVariables[i].leaf == nullptr)
      std::snprintf(values[i], sizeof values[i], "%s=%s", kVariables[i].name, caseRunFolder);
    else
      std::snprintf(values[i], sizeof values[i], "%s=%s/%s", kVariables[i].name, caseFolder, kVariables[i].leaf);
    environment[count++] = values[i];
  }
  if (count == inherited) return;
  environment[count] = nullptr;
  execve(program, argv, environment);
}

__attribute__((section(".preinit_array"), used)) void (*const kStartInOwnEnvironment)(int, char**,
                                                                                      char**) = StartInOwnEnvironment;

}  // namespace
