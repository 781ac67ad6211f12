// Resource pooling of the OLE DB services: the connections of a data source made through the service component go
// back to the process's pool when it is released, and a later data source of the same file takes one of them instead
// of opening the file again (and parsing its schema again).
#pragma once

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

// What a path names at one moment. Device and inode tell a file replaced, or deleted and made again, from the one a
// connection has open (a pooled connection keeps its file open, so its inode is not given to another file meanwhile).
// The status-change time tells a file rewritten in place by something other than SQLite (CopyFile over it), which
// can leave SQLite's change counter as it was.
struct JetFileState {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};

  bool SameFile(const JetFileState& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const JetFileState& other) const {
    return SameFile(other) && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// The state of a regular file at the path; false when there is none.
bool JetReadFileState(const std::string& path, JetFileState& state);

class JetConnectionPool {
 public:
  typedef std::chrono::steady_clock Clock;

  // As the OLE DB services keep them: a connection idle for a minute is closed; a few are kept per file.
  static constexpr std::chrono::seconds kIdleTimeout{60};
  static constexpr size_t kIdlePerFile = 4;
  static constexpr size_t kIdleInAll = 16;

  JetConnectionPool() = default;
  ~JetConnectionPool() { Close(); }
  JetConnectionPool(const JetConnectionPool&) = delete;
  JetConnectionPool& operator=(const JetConnectionPool&) = delete;

  // The pool of the process; it is emptied when the provider's library goes, and closes what comes back later.
  static JetConnectionPool& Process();

  // The connection given back last for the path while it named this file in this state, or nullptr. Connections
  // idle past their time, and those of the path whose file is no longer there as it was, are closed on the way.
  sqlite3* Take(const std::string& path, const JetFileState& state, Clock::time_point now);

  // Keeps a clean connection (no open transaction, no statement left) of the file that the path names in this state;
  // closes any other, which rolls back what it left open. A full pool closes its oldest connection.
  void Give(const std::string& path, const JetFileState& state, sqlite3* db, Clock::time_point now);

  // Closes every idle connection; connections given back afterwards are closed at once.
  void Close();

 private:
  struct Idle {
    std::string path;
    JetFileState state;
    sqlite3* db;
    Clock::time_point since;
  };

  // Moves the idle connections that are past their time into `closing`.
  void Expire(Clock::time_point now, std::vector<sqlite3*>& closing);

  std::mutex mutex_;
  std::vector<Idle> idle_;  // oldest first
  bool closed_ = false;
};
