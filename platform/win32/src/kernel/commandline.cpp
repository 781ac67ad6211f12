// Windows command lines: the program a line names (as WinExec and CreateProcess search for it) and its arguments by
// the MS C runtime's rules.
#include "commandline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "hostfile.h"
#include "pfargs.h"
#include "pfpath.h"
#include "winerror.h"
#include "winpath.h"

namespace {

// stat follows symbolic links, so a link to a program passes, while a directory, a device or a
// missing path does not. Execute permission is not looked at here.
bool IsRegularFile(const std::string& host) {
  struct stat status {};
  return stat(host.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The dot must lie in the last component: "a.b\prog" has no extension, whereas "prog." counts as
// having one and so gets no ".exe" variant.
bool HasExtension(const std::string& gbk) {
  size_t slash = pf::LastSeparator(gbk);
  size_t dot = gbk.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

namespace pf {

// Read `error` only after a false return, because a first name that failed may have set it before
// the second was found. `host` may likewise be overwritten on failure when the program text
// carries a path.
bool ResolveProgram(const std::string& program, std::string& host, DWORD& error) {
  std::vector<std::string> names{program};
  if (!HasExtension(program)) names.push_back(program + ".exe");
  bool bare = pf::LastSeparator(program) == std::string::npos && program.find(':') == std::string::npos;
  std::vector<std::string> folders;
  if (bare) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink writes no terminating zero, so the length it returns must bound the string.
    if (length > 0) folders.push_back(pf::FolderOf(std::string(self, size_t(length))));
    folders.push_back(pf::HostCurrentFolder());
    const char* path = getenv("PATH");
    for (std::string rest = path ? path : ""; !rest.empty();) {
      size_t colon = rest.find(':');
      folders.push_back(rest.substr(0, colon));
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
  }
  // The name is the outer loop: the text as given is tried in each folder before ".exe" is tried
  // in the first one.
  for (const std::string& name : names) {
    if (bare) {
      for (const std::string& folder : folders) {
        bool found = false;
        std::string candidate = pf::JoinHostPath(folder, pf::MatchHostName(folder, name, &found));
        if (found && IsRegularFile(candidate)) {
          host = candidate;
          return true;
        }
      }
      continue;
    }
    DWORD pathError = ERROR_SUCCESS;
    if (!PfHostPath(name.c_str(), host, &pathError)) {
      // A text that cannot be mapped to a host path ends the search at once, without the ".exe"
      // attempt; one that is too long is reported as a file that does not exist.
      error = pathError == ERROR_FILENAME_EXCED_RANGE ? ERROR_FILE_NOT_FOUND : pathError;
      return false;
    }
    if (IsRegularFile(host)) return true;
    struct stat status {};
    // Something that exists but is no regular file, such as a folder, gives access denied. With
    // two names tried, the error of the last one stands.
    error = stat(host.c_str(), &status) == 0 ? ERROR_ACCESS_DENIED : pf::MissingPathError(host);
  }
  if (bare) error = ERROR_FILE_NOT_FOUND;
  return false;
}

std::vector<std::string> ParseArguments(const std::string& text) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      size_t backslashes = 0;
      while (i < text.size() && text[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < text.size() && text[i] == '"') {
        // Backslashes count as escapes only before a quote: each pair yields one, and an odd one
        // left over makes the quote literal. Three backslashes and a quote give one backslash and
        // a quote character; two and a quote give one backslash and switch quoting.
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          argument += '"';
        } else if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
          argument += '"';  // "" inside quotes is a literal quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, '\\');
        // The run of backslashes may have stopped at a blank that ends the argument, so the loop's
        // condition is tested again before a character is taken.
        if (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) argument += text[i++];
      }
    }
    // Pushed even when empty, so that "" on the line yields an empty argument.
    arguments.push_back(argument);
  }
  return arguments;
}

bool SplitCommandLine(const std::string& line, std::string& program, std::string& host, std::string& rest,
                      DWORD& error) {
  if (!line.empty() && line[0] == '"') {
    size_t close = line.find('"', 1);
    program = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    rest = close == std::string::npos ? "" : line.substr(close + 1);
    return ResolveProgram(program, host, error);
  }
  // Stands for a line without any candidate, such as an empty one, where ResolveProgram is not
  // called.
  error = ERROR_FILE_NOT_FOUND;
  // For C:\Program Files\x.exe -a the candidates are "C:\Program", then "C:\Program Files\x.exe",
  // which leaves " -a" as `rest`. Only spaces end a candidate, not tabs, and the whole line is the
  // last one tried.
  for (size_t end = line.find(' ');; end = line.find(' ', end + 1)) {
    std::string candidate = line.substr(0, end);
    if (!candidate.empty() && ResolveProgram(candidate, host, error)) {
      program = candidate;
      rest = end == std::string::npos ? "" : line.substr(end);
      return true;
    }
    if (end == std::string::npos) return false;
  }
}

// Backslashes escape nothing in the program name. For "a b" c, the closing quote is at 4, so the
// token is the three characters from 1 and `restAt` is 5. Without a closing quote the token runs
// to the end and `restAt` is the line's size.
std::string ProgramNameToken(const std::string& line, size_t& restAt) {
  if (!line.empty() && line[0] == '"') {
    const size_t close = line.find('"', 1);
    restAt = close == std::string::npos ? line.size() : close + 1;
    return line.substr(1, (close == std::string::npos ? line.size() : close) - 1);
  }
  restAt = line.find_first_of(" \t");
  if (restAt == std::string::npos) restAt = line.size();
  return line.substr(0, restAt);
}

}  // namespace pf

std::vector<std::string> PfParseArguments(const std::string& text) { return pf::ParseArguments(text); }
