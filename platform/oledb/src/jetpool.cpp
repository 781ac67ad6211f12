// The process's pool of idle SQLite connections, kept per database file as the OLE DB services keep released data
// sources: a clean connection waits for the next data source of its file, and goes after a minute.
#include "jetpool.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <new>

namespace {

// Closes connections outside the pool's lock. A connection that still had statements goes once they are finalised.
void CloseAll(const std::vector<sqlite3*>& connections) {
  for (sqlite3* db : connections) sqlite3_close_v2(db);
}

bool IsClean(sqlite3* db) { return sqlite3_get_autocommit(db) != 0 && sqlite3_next_stmt(db, nullptr) == nullptr; }

// Empties the process's pool when the library goes. The pool itself stays: a data source released later in the
// process's exit (by a static of another module) still gives its connections back, and they are closed at once.
struct ProcessPoolCloser {
  ~ProcessPoolCloser() { JetConnectionPool::Process().Close(); }
} processPoolCloser;

}  // namespace

bool JetReadFileState(const std::string& path, JetFileState& state) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  state.device = info.st_dev;
  state.inode = info.st_ino;
  state.changed = info.st_ctim;
  return true;
}

JetConnectionPool& JetConnectionPool::Process() {
  // Made in static storage and never destroyed (see ProcessPoolCloser); once closed it holds nothing on the heap, so
  // that nothing of it is lost when the library is unloaded.
  alignas(JetConnectionPool) static unsigned char storage[sizeof(JetConnectionPool)];
  static JetConnectionPool* pool = new (storage) JetConnectionPool();
  return *pool;
}

sqlite3* JetConnectionPool::Take(const std::string& path, const JetFileState& state, Clock::time_point now) {
  std::vector<sqlite3*> closing;
  sqlite3* taken = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Expire(now, closing);
    for (auto it = idle_.end(); it != idle_.begin();) {
      --it;
      if (it->path != path) continue;
      if (!(it->state == state)) {
        closing.push_back(it->db);  // its file was replaced or rewritten: it will never be served again
      } else if (!taken) {
        taken = it->db;
      } else {
        continue;
      }
      it = idle_.erase(it);
    }
  }
  CloseAll(closing);
  return taken;
}

void JetConnectionPool::Give(const std::string& path, const JetFileState& state, sqlite3* db, Clock::time_point now) {
  std::vector<sqlite3*> closing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Expire(now, closing);
    if (closed_ || !IsClean(db)) {
      closing.push_back(db);
    } else {
      size_t ofFile = static_cast<size_t>(
          std::count_if(idle_.begin(), idle_.end(), [&path](const Idle& idle) { return idle.path == path; }));
      if (ofFile >= kIdlePerFile) {
        auto oldest = std::find_if(idle_.begin(), idle_.end(), [&path](const Idle& idle) { return idle.path == path; });
        closing.push_back(oldest->db);
        idle_.erase(oldest);
      } else if (idle_.size() >= kIdleInAll) {
        closing.push_back(idle_.front().db);
        idle_.erase(idle_.begin());
      }
      idle_.push_back({path, state, db, now});
    }
  }
  CloseAll(closing);
}

void JetConnectionPool::Close() {
  std::vector<sqlite3*> closing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    for (const Idle& idle : idle_) closing.push_back(idle.db);
    std::vector<Idle>().swap(idle_);
  }
  CloseAll(closing);
}

void JetConnectionPool::Expire(Clock::time_point now, std::vector<sqlite3*>& closing) {
  auto kept = std::stable_partition(idle_.begin(), idle_.end(),
                                    [now](const Idle& idle) { return now - idle.since < kIdleTimeout; });
  for (auto it = kept; it != idle_.end(); ++it) closing.push_back(it->db);
  idle_.erase(kept, idle_.end());
}
