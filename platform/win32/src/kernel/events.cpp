// Events. An unnamed event lives in this process. A named one lives in the runtime folder of the platform
// (PLATFORM_RUNTIME_DIR), so the processes that share that folder share it: "events/<digest of the name>" holds its
// reset mode and state, and every process holding a handle to it keeps a shared advisory lock on that file. The
// event exists while some lock is held: a process that ends or is killed releases its lock with its files, so it
// leaves nothing that counts as existing. Every decision about existence and every change of state is taken under
// one exclusive lock of "events/.guard" (and, inside a process, one mutex), so a last holder closing and a new
// creator cannot cross. Waits across processes look again every few milliseconds.
#include <errno.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "pflog.h"
#include "pfwindow.h"
#include "settingsstore.h"
#include "waitable.h"

namespace {

constexpr DWORD kCrossProcessLookMs = 5;  // how often a wait looks again at another process's setting
constexpr size_t kNameDigestBytes = 16;

enum StateByte : char { kManualReset = 0, kSignalled = 1, kStateBytes = 2 };

// What every handle's event does, in this process or across processes.
class EventCore {
 public:
  virtual ~EventCore() = default;
  virtual bool TryTake() = 0;
  virtual bool Change(bool signalled) = 0;
  void Pause(DWORD milliseconds) {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return woken_ != seen_; });
    seen_ = woken_;
  }

 protected:
  void WakeWaiters() {
    {
      std::lock_guard<std::mutex> guard(wakeMutex_);
      ++woken_;
    }
    wake_.notify_all();
  }

 private:
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  unsigned long woken_ = 0, seen_ = 0;
};

class LocalEvent : public EventCore {
 public:
  LocalEvent(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}
  bool TryTake() override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!signalled_) return false;
    if (!manualReset_) signalled_ = false;
    return true;
  }
  bool Change(bool signalled) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      signalled_ = signalled;
    }
    if (signalled) WakeWaiters();
    return true;
  }

 private:
  std::mutex mutex_;
  bool manualReset_;
  bool signalled_;
};

// --- The shared folder and its guard ---

std::string EventsFolder() {
  static const std::string folder = [] {
    std::string path = std::string(PfWindowRuntimeFolder()) + "/events";
    mkdir(path.c_str(), 0700);
    return path;
  }();
  return folder;
}

std::mutex& EventsMutex() {
  static auto* mutex = new std::mutex;  // never destroyed: handles may be closed during exit
  return *mutex;
}

int GuardFile() {
  static const int fd = open((EventsFolder() + "/.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  return fd;
}

int RetryFlock(int fd, int operation) {
  int result;
  while ((result = flock(fd, operation)) != 0 && errno == EINTR) {
  }
  return result;
}

// Holds the events of this process and of every other process still while it lives.
class GuardLock {
 public:
  GuardLock() : lock_(EventsMutex()) { locked_ = GuardFile() >= 0 && RetryFlock(GuardFile(), LOCK_EX) == 0; }
  ~GuardLock() {
    if (locked_) flock(GuardFile(), LOCK_UN);
  }
  GuardLock(const GuardLock&) = delete;
  GuardLock& operator=(const GuardLock&) = delete;
  bool locked() const { return locked_; }

 private:
  std::lock_guard<std::mutex> lock_;
  bool locked_ = false;
};

std::string StatePath(const std::string& name) {
  if (sodium_init() < 0) return std::string();
  unsigned char digest[kNameDigestBytes];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(name.data()), name.size(), nullptr,
                     0);
  char hex[2 * kNameDigestBytes + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return EventsFolder() + "/" + hex;
}

bool ReadState(int fd, char state[kStateBytes]) { return pread(fd, state, kStateBytes, 0) == kStateBytes; }
bool WriteState(int fd, const char state[kStateBytes]) { return pwrite(fd, state, kStateBytes, 0) == kStateBytes; }

class NamedEvent;
// The named events this process holds, so that its handles share one lock of each file.
std::map<std::string, std::weak_ptr<NamedEvent>>& HeldEvents() {
  static auto* held = new std::map<std::string, std::weak_ptr<NamedEvent>>;
  return *held;
}

class NamedEvent : public EventCore {
 public:
  NamedEvent(std::string name, std::string path, int fd) : name_(std::move(name)), path_(std::move(path)), fd_(fd) {}
  ~NamedEvent() override {
    GuardLock guard;
    auto it = HeldEvents().find(name_);
    if (it != HeldEvents().end() && it->second.expired()) HeldEvents().erase(it);
    // The last holder anywhere takes the file away; nobody opens it without the guard.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) unlink(path_.c_str());
    close(fd_);
  }
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  bool TryTake() override {
    GuardLock guard;
    char state[kStateBytes];
    if (!ReadState(fd_, state) || !state[kSignalled]) return false;
    if (!state[kManualReset]) {
      state[kSignalled] = 0;
      WriteState(fd_, state);
    }
    return true;
  }

  bool Change(bool signalled) override {
    bool written;
    {
      GuardLock guard;
      char state[kStateBytes];
      written = ReadState(fd_, state);
      state[kSignalled] = signalled ? 1 : 0;
      written = written && WriteState(fd_, state);
    }
    if (!written) {
      PfLog("event %s: its state cannot be written (%s)", name_.c_str(), strerror(errno));
      SetLastError(ERROR_GEN_FAILURE);
      return false;
    }
    if (signalled) WakeWaiters();
    return true;
  }

 private:
  std::string name_;
  std::string path_;
  int fd_;
};

// Opens the named event, creating it when no process holds it and `create` says so. Returns null with the error.
std::shared_ptr<EventCore> HoldNamed(const std::string& name, bool create, bool manualReset, bool signalled,
                                     bool& existed) {
  std::shared_ptr<NamedEvent> event;
  DWORD error = ERROR_SUCCESS;
  {
    GuardLock guard;
    existed = false;
    auto it = HeldEvents().find(name);
    if (it != HeldEvents().end()) event = it->second.lock();
    if (event) {
      existed = true;
      return event;
    }
    if (!guard.locked()) {
      error = ERROR_ACCESS_DENIED;
    } else {
      const std::string path = StatePath(name);
      const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
      if (fd < 0) {
        error = errno == ENOENT ? ERROR_FILE_NOT_FOUND : pfstore::Win32ErrorFromErrno(errno);
      } else if (flock(fd, LOCK_EX | LOCK_NB) == 0) {  // nobody holds it: a file a dead process left
        const char state[kStateBytes] = {char(manualReset ? 1 : 0), char(signalled ? 1 : 0)};
        if (!create) {
          unlink(path.c_str());
          error = ERROR_FILE_NOT_FOUND;
        } else if (!WriteState(fd, state) || ftruncate(fd, kStateBytes) != 0 || RetryFlock(fd, LOCK_SH) != 0) {
          error = pfstore::Win32ErrorFromErrno(errno);
        }
      } else {
        existed = RetryFlock(fd, LOCK_SH) == 0;
        if (!existed) error = pfstore::Win32ErrorFromErrno(errno);
      }
      if (error == ERROR_SUCCESS) {
        event = std::make_shared<NamedEvent>(name, path, fd);
        HeldEvents()[name] = event;
      } else if (fd >= 0) {
        close(fd);
      }
    }
  }
  if (error != ERROR_SUCCESS) {
    if (error != ERROR_FILE_NOT_FOUND) PfLog("event %s: cannot be held (error %u)", name.c_str(), unsigned(error));
    SetLastError(error);
  }
  return event;
}

// What one handle holds: the event and the access it was opened with.
class EventHandle : public pf::Waitable {
 public:
  EventHandle(std::shared_ptr<EventCore> core, DWORD access) : core_(std::move(core)), access_(access) {}
  bool TryTake() override { return core_->TryTake(); }
  void Pause(DWORD milliseconds) override { core_->Pause(std::min(milliseconds, kCrossProcessLookMs)); }
  bool MayWait() const override { return (access_ & SYNCHRONIZE) != 0; }
  bool Change(bool signalled) {
    if ((access_ & EVENT_MODIFY_STATE) == 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    return core_->Change(signalled);
  }

 private:
  std::shared_ptr<EventCore> core_;
  DWORD access_;
};

bool NameFits(LPCSTR name) {
  if (std::strlen(name) < MAX_PATH) return true;
  SetLastError(ERROR_FILENAME_EXCED_RANGE);
  return false;
}

HANDLE NewEventHandle(std::shared_ptr<EventCore> core, DWORD access) {
  if (!core) return nullptr;
  return PfNewHandle(std::make_shared<EventHandle>(std::move(core), access));
}

BOOL ChangeEvent(HANDLE hEvent, bool signalled) {
  auto handle = PfObjectOfHandleAs<EventHandle>(hEvent);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return handle->Change(signalled) ? TRUE : FALSE;
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES /*lpEventAttributes*/, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
  // Security attributes: every event has the default security, and no handle is inherited by a started program.
  if (lpName == nullptr || *lpName == '\0') {
    SetLastError(ERROR_SUCCESS);
    return NewEventHandle(std::make_shared<LocalEvent>(bManualReset != FALSE, bInitialState != FALSE),
                          EVENT_ALL_ACCESS);
  }
  if (!NameFits(lpName)) return nullptr;
  bool existed = false;
  std::shared_ptr<EventCore> core = HoldNamed(lpName, true, bManualReset != FALSE, bInitialState != FALSE, existed);
  HANDLE handle = NewEventHandle(std::move(core), EVENT_ALL_ACCESS);
  if (handle != nullptr) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL /*bInheritHandle*/, LPCSTR lpName) {
  if (lpName == nullptr || *lpName == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!NameFits(lpName)) return nullptr;
  bool existed = false;
  std::shared_ptr<EventCore> core = HoldNamed(lpName, false, false, false, existed);
  return NewEventHandle(std::move(core), dwDesiredAccess);
}

BOOL SetEvent(HANDLE hEvent) { return ChangeEvent(hEvent, true); }

BOOL ResetEvent(HANDLE hEvent) { return ChangeEvent(hEvent, false); }
