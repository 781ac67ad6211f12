// The platform log: GBK text from the program, written as UTF-8 lines to $PLATFORM_LOG_FILE or stderr.
#include "pflog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "pftext.h"

namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

// Opens the log for each line, in append mode, so that several processes (launcher and host) can share one file and
// a line is never lost to a buffer when a process dies.
void WriteLine(const std::string& utf8) {
  std::string line = utf8;
  if (line.empty() || line.back() != '\n') line += '\n';
  std::lock_guard<std::mutex> guard(LogMutex());
  const char* path = std::getenv("PLATFORM_LOG_FILE");
  if (path && *path) {
    if (FILE* file = std::fopen(path, "a")) {
      std::fwrite(line.data(), 1, line.size(), file);
      std::fclose(file);
      return;
    }
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void PfLogText(const std::string& gbk) { WriteLine(PfGbkToUtf8(gbk)); }

void PfLog(const char* fmtGbk, ...) {
  if (!fmtGbk) return;
  va_list args;
  va_start(args, fmtGbk);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, fmtGbk, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmtGbk, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  PfLogText(text);
}
