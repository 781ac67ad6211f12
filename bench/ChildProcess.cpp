// The child processes of ChildProcess.h, spawned directly (no shell between).
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

bool RunChildProcess(std::vector<std::string> args, const std::vector<std::string>& platformEnvironment,
                     const std::string& outputFile, double* peakMiB) {
  // The given variables go in first; inherited ones are added unless they begin with PLATFORM_, so
  // no inherited value can compete with a given one.
  std::vector<std::string> env = platformEnvironment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("PLATFORM_", 0) != 0) env.push_back(*e);
  // These pointers lead into the strings of args and env, so neither vector may change from here
  // until the spawn.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // Returns an error number directly instead of setting errno; 0 means the child was started.
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  struct rusage usage {};
  // wait4 reports the usage of this one child, where getrusage would merge all children waited
  // for.
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  // Linux gives ru_maxrss in KiB: 204800 becomes 200 MiB.
  if (peakMiB != nullptr) *peakMiB = double(usage.ru_maxrss) / 1024.0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
