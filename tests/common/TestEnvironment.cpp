// Gives every test program a platform of its own: its window records and registry live beside the program, so
// test programs running side by side, or a developer's own session, never see each other's windows or keys.
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::string ProgramPath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string("test");
}

struct TestEnvironment {
  TestEnvironment() {
    std::string program = ProgramPath();
    setenv("PLATFORM_RUNTIME_DIR", (program + ".run").c_str(), 0);
    setenv("PLATFORM_REGISTRY_FILE", (program + ".reg").c_str(), 0);
    setenv("PLATFORM_LOG_FILE", (program + ".log").c_str(), 0);
  }
} const kTestEnvironment;

}  // namespace
