// What the fuzz targets share: a scratch folder of the process, holding the platform's registry, runtime folder and
// log (so that no run touches a developer's own), and the files a target writes for the code under test.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <pfpath.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// Reports what went wrong and stops the run, so that the engine keeps the input.
[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "FINDING: %s\n", what);
  std::abort();
}

class Scratch {
 public:
  static const Scratch& Get() {
    static const Scratch scratch;
    return scratch;
  }
  std::string HostFile(const std::string& name) const { return host_ + "/" + name; }
  std::string WindowsFile(const std::string& name) const { return PfWindowsPath(HostFile(name)); }

  // Plain write(2), retried when a signal interrupts it (libFuzzer's timers run in the process).
  void Write(const std::string& name, const uint8_t* data, size_t size) const {
    int file = open(HostFile(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) Finding("the scratch file cannot be written (a harness fault)");
    for (size_t done = 0; done < size;) {
      ssize_t written = write(file, data + done, size - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) Finding("the scratch file cannot be written (a harness fault)");
      done += static_cast<size_t>(written);
    }
    close(file);
  }

  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

 private:
  Scratch() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/valmo-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0])) Finding("no scratch folder (a harness fault)");
    host_ = pattern;
    setenv("PLATFORM_RUNTIME_DIR", HostFile("run").c_str(), 1);
    setenv("PLATFORM_REGISTRY_FILE", HostFile("registry").c_str(), 1);
    setenv("PLATFORM_LOG_FILE", HostFile("platform.log").c_str(), 1);
    setenv("XDG_CONFIG_HOME", HostFile("config").c_str(), 1);
  }
  ~Scratch() {
    std::error_code error;
    std::filesystem::remove_all(host_, error);
  }

  std::string host_;
};

}  // namespace fuzz
