// Process snapshots over /proc: the processes the user can see, each with its executable's file name (the name the
// program was started from; the kernel's short name for a process whose executable cannot be read).
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <tlhelp32.h>

#include "pfhandle.h"
#include "pftext.h"

namespace {

const char kDeletedMark[] = " (deleted)";

struct ProcessRecord {
  DWORD id = 0;
  DWORD parentId = 0;
  DWORD threads = 0;
  std::string exeFile;  // GBK
};

class Snapshot : public PfKernelObject {
 public:
  explicit Snapshot(std::vector<ProcessRecord> records) : records_(std::move(records)) {}
  // The record at the cursor, moved on; false after the last.
  bool Next(bool fromStart, ProcessRecord& record) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (fromStart) next_ = 0;
    if (next_ >= records_.size()) return false;
    record = records_[next_++];
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<ProcessRecord> records_;
  size_t next_ = 0;
};

std::string ExecutableName(const std::string& folder) {
  char target[4096];
  const ssize_t length = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
  std::string path;
  if (length > 0) {
    path.assign(target, size_t(length));
    const size_t markLength = std::strlen(kDeletedMark);
    if (path.size() > markLength && path.compare(path.size() - markLength, markLength, kDeletedMark) == 0) {
      path.resize(path.size() - markLength);
    }
    return path.substr(path.find_last_of('/') + 1);
  }
  std::ifstream comm(folder + "/comm");
  std::getline(comm, path);
  return path;
}

// Parent and thread count from /proc/<id>/stat, whose second field (the name in parentheses) may hold blanks.
void ReadStat(const std::string& folder, ProcessRecord& record) {
  std::ifstream file(folder + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return;
  char state = 0;
  int parent = 0;
  long fields[16] = {};
  // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime cutime cstime priority nice
  // num_threads
  if (std::sscanf(text.c_str() + close + 1, " %c %d %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld",
                  &state, &parent, &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5], &fields[6],
                  &fields[7], &fields[8], &fields[9], &fields[10], &fields[11], &fields[12], &fields[13],
                  &fields[14]) == 17) {
    record.parentId = DWORD(parent);
    record.threads = DWORD(fields[14]);
  }
}

std::vector<ProcessRecord> ListProcesses() {
  std::vector<ProcessRecord> records;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return records;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    ProcessRecord record;
    record.id = DWORD(id);
    record.exeFile = PfUtf8ToGbk(ExecutableName(folder));
    ReadStat(folder, record);
    if (!record.exeFile.empty()) records.push_back(record);  // a process that ended while it was read is left out
  }
  closedir(proc);
  return records;
}

BOOL Walk(HANDLE hSnapshot, LPPROCESSENTRY32 lppe, bool fromStart) {
  auto snapshot = PfObjectOfHandleAs<Snapshot>(hSnapshot);
  if (!snapshot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lppe == nullptr || lppe->dwSize < sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  ProcessRecord record;
  if (!snapshot->Next(fromStart, record)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const DWORD size = lppe->dwSize;
  std::memset(lppe, 0, sizeof *lppe);
  lppe->dwSize = size;
  lppe->th32ProcessID = record.id;
  lppe->th32ParentProcessID = record.parentId;
  lppe->cntThreads = record.threads;
  std::snprintf(lppe->szExeFile, sizeof lppe->szExeFile, "%s", record.exeFile.c_str());
  return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD /*th32ProcessID*/) {
  // The process id only matters for heap and module lists, which are not kept here.
  if (dwFlags != TH32CS_SNAPPROCESS) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = PfNewHandle(std::make_shared<Snapshot>(ListProcesses()));
  return handle != nullptr ? handle : INVALID_HANDLE_VALUE;
}

BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) { return Walk(hSnapshot, lppe, true); }

BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) { return Walk(hSnapshot, lppe, false); }
