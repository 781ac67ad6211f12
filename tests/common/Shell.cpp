// Shell commands of the tests: one pipe, read to its end.
#include "Shell.h"

#include <cstdio>

#include <sys/wait.h>

std::string RunShell(const std::string& command, int* status) {
  std::string out;
  if (status != nullptr) *status = -1;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int rc = pclose(pipe);
  if (status != nullptr && WIFEXITED(rc)) *status = WEXITSTATUS(rc);
  return out;
}
