// Open files: CreateFile over open(2), with Windows' dispositions, read-only rules and error codes; reading, writing,
// the file pointer, size and times of a handle.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hostfile.h"
#include "pfhandle.h"
#include "pflog.h"

namespace {

// Gives Win32 file handles on top of POSIX descriptors. CreateFileA checks the arguments, turns
// the name into a host path and stats it, and the result picks OpenExisting or CreateMissing. Both
// wrap the new descriptor in a FileObject and register that as a handle. The later calls look the
// object up again, test the access it was opened with where the operation calls for it, and then
// work on its descriptor. The file pointer is the descriptor's own offset, so reads, writes, seeks
// and SetEndOfFile on one handle all affect each other. Failures are reported through
// SetLastError, with errno translated first.
constexpr DWORD kReadAccess = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
// Any one of these bits is enough. GENERIC_ALL is in both masks, so it makes a handle readable and
// writable.
constexpr DWORD kWriteAccess = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;

// Owns the descriptor behind a file handle and remembers the access asked for, because the Windows
// access checks are made against that and not against the flags the descriptor was opened with.
class FileObject : public PfKernelObject {
 public:
  FileObject(int fd, DWORD access, std::string host, bool deleteOnClose)
      : fd_(fd), access_(access), host_(std::move(host)), deleteOnClose_(deleteOnClose) {}
  ~FileObject() override {
    close(fd_);
    // Runs when the last shared reference goes, which may be a call still in progress on another
    // thread and not the closing of the handle. The entry is removed by the host path it was
    // opened under.
    if (deleteOnClose_) unlink(host_.c_str());
  }

  int Fd() const { return fd_; }
  bool CanRead() const { return access_ & kReadAccess; }
  bool CanWrite() const { return access_ & kWriteAccess; }
  // Wider than CanWrite: a handle opened with just FILE_WRITE_ATTRIBUTES has a read-only
  // descriptor, yet futimens still works on it, since the host decides that by the file's
  // ownership and not by the open mode.
  bool CanWriteAttributes() const { return CanWrite() || (access_ & FILE_WRITE_ATTRIBUTES); }

 private:
  int fd_;
  DWORD access_;
  std::string host_;
  bool deleteOnClose_;
};

// Returns a shared reference, so the descriptor stays open until the caller is done even if the
// handle is closed meanwhile. On null the last error is already set, and callers just return their
// failure value.
std::shared_ptr<FileObject> FileOfHandle(HANDLE handle) {
  std::shared_ptr<FileObject> file = PfObjectOfHandleAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// For calls that return a handle: CreateFile reports failure as INVALID_HANDLE_VALUE, not as null.
HANDLE FailHandle(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

int OpenFlags(DWORD access) {
  bool read = access & kReadAccess;
  bool write = access & kWriteAccess;
  // A handle opened for neither (attributes only) still needs a descriptor: read-only is the least.
  int flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
  return flags | O_CLOEXEC;
}

// Opens an entry that exists, as the disposition says; the read-only attribute is checked here because the host's
// permission bits do not stop a privileged process.
HANDLE OpenExisting(const std::string& host, const pf::HostEntry& entry, DWORD access, DWORD disposition,
                    DWORD flagsAndAttributes) {
  bool write = access & kWriteAccess;
  // The entry is known to exist here, so CREATE_NEW fails before anything is opened or truncated.
  if (disposition == CREATE_NEW) return FailHandle(ERROR_FILE_EXISTS);
  int fd;
  if (S_ISDIR(entry.status.st_mode)) {
    // Windows opens a folder only for its attributes and times, with backup semantics.
    if (!(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || write) return FailHandle(ERROR_ACCESS_DENIED);
    // O_DIRECTORY makes the open fail if the entry has stopped being a folder since it was looked
    // up.
    fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else {
    bool truncate = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    // Truncation counts as a change even when no write access was asked for, so CREATE_ALWAYS on a
    // read-only file is refused as well.
    if (pf::IsReadOnly(entry.status) && (write || truncate)) return FailHandle(ERROR_ACCESS_DENIED);
    fd = open(host.c_str(), OpenFlags(access) | (truncate ? O_TRUNC : 0));
    if (fd >= 0 && disposition == CREATE_ALWAYS && (flagsAndAttributes & FILE_ATTRIBUTE_READONLY)) {
      // Clears the write bits and keeps the rest: 0644 becomes 0444. The mask 07777 drops the file
      // type bits of st_mode. The descriptor is already open, so this handle can still write to
      // the now read-only file.
      fchmod(fd, entry.status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
    }
  }
  if (fd < 0) return FailHandle(pf::ErrorFromErrno(errno));
  // From here the FileObject owns the descriptor, so the failure path below must not close it a
  // second time.
  HANDLE handle =
      PfNewHandle(std::make_shared<FileObject>(fd, access, host, flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE));
  if (!handle) return INVALID_HANDLE_VALUE;
  bool always = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  // This is a success: for CREATE_ALWAYS and OPEN_ALWAYS the last error tells the caller that the
  // file was there before.
  SetLastError(always ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE CreateMissing(const std::string& host, DWORD access, DWORD disposition, DWORD flagsAndAttributes) {
  if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) return FailHandle(pf::MissingPathError(host));
  // O_EXCL closes the gap between the lookup and this open: a file made by another process in
  // between gives EEXIST and is not opened as if it were new.
  int fd = open(host.c_str(), OpenFlags(access) | O_CREAT | O_EXCL, 0666);
  if (fd < 0) {
    DWORD error = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                  : errno == EEXIST                   ? ERROR_FILE_EXISTS  // made by someone else meanwhile
                                                      : pf::ErrorFromErrno(errno);
    return FailHandle(error);
  }
  if (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) {
    struct stat status {};
    // The mode is read back because the umask has already cut down the 0666 asked for. With a
    // umask of 022 the file has 0644 and ends as 0444.
    if (fstat(fd, &status) == 0) fchmod(fd, status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
  }
  HANDLE handle =
      PfNewHandle(std::make_shared<FileObject>(fd, access, host, flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE));
  if (!handle) return INVALID_HANDLE_VALUE;
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// Repeats read until the buffer is full or the file ends. End of file is a success with done below
// size; on an error, done still holds the bytes read before it and errno is left for the caller.
bool ReadFully(int fd, char* buffer, size_t size, size_t& done) {
  done = 0;
  while (done < size) {
    ssize_t n = read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += size_t(n);
  }
  return true;
}

// Repeats write after a partial one, going on from the first unwritten byte. On failure, done
// tells how much had already reached the file.
bool WriteFully(int fd, const char* buffer, size_t size, size_t& done) {
  done = 0;
  while (done < size) {
    ssize_t n = write(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += size_t(n);
  }
  return true;
}

// A synchronous handle given an OVERLAPPED reads or writes at its offset and leaves the file pointer after it.
bool SeekToOverlappedOffset(int fd, const OVERLAPPED* overlapped) {
  if (!overlapped) return true;
  // Joins the halves as unsigned values: OffsetHigh 1 and Offset 16 give 4294967312.
  off_t offset = static_cast<off_t>((static_cast<ULONGLONG>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
  return lseek(fd, offset, SEEK_SET) >= 0;
}

// Shared by both SetFilePointer calls. It finds the absolute base first, so that a target before
// the start can be told apart as ERROR_NEGATIVE_SEEK. In a file of 100 bytes, FILE_END with -30
// gives 70, while -101 is refused. A position past the end is allowed and does not grow the file
// by itself.
bool MovePointer(int fd, LONGLONG distance, DWORD method, LONGLONG& position, DWORD& error) {
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    error = ERROR_INVALID_PARAMETER;
    return false;
  }
  off_t base = whence == SEEK_SET ? 0 : lseek(fd, 0, whence);
  if (base < 0) {
    error = pf::ErrorFromErrno(errno);
    return false;
  }
  if (static_cast<LONGLONG>(base) + distance < 0) {
    error = ERROR_NEGATIVE_SEEK;
    return false;
  }
  off_t result = lseek(fd, static_cast<off_t>(base + distance), SEEK_SET);
  if (result < 0) {
    error = pf::ErrorFromErrno(errno);
    return false;
  }
  position = result;
  return true;
}

// A zero FILETIME, or one of all ones, leaves that time as it is (as the NT file information does).
timespec TimeToSet(const FILETIME* time) {
  // UTIME_OMIT in tv_nsec tells futimens to skip that time; the seconds are then ignored.
  timespec omit{0, UTIME_OMIT};
  if (!time) return omit;
  bool zero = time->dwLowDateTime == 0 && time->dwHighDateTime == 0;
  bool ones = time->dwLowDateTime == 0xFFFFFFFF && time->dwHighDateTime == 0xFFFFFFFF;
  return zero || ones ? omit : pf::TimespecFromFileTime(*time);
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  // Share modes are accepted but not enforced: the host has no mandatory sharing between opens.
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) {
    return FailHandle(ERROR_INVALID_PARAMETER);
  }
  if (dwCreationDisposition == TRUNCATE_EXISTING && !(dwDesiredAccess & kWriteAccess)) {
    // Emptying a file needs write access, so this combination is refused before the path is even
    // looked at.
    return FailHandle(ERROR_INVALID_PARAMETER);
  }
  if (dwFlagsAndAttributes & FILE_FLAG_OVERLAPPED) {
    PfLog("CreateFile: overlapped (asynchronous) files are not available here");
    return FailHandle(ERROR_NOT_SUPPORTED);
  }
  if (hTemplateFile) {
    PfLog("CreateFile: template files are not available here");
    return FailHandle(ERROR_NOT_SUPPORTED);
  }
  std::string host;
  if (!pf::HostPathOfArgument(lpFileName, host)) return INVALID_HANDLE_VALUE;
  pf::HostEntry entry;
  if (pf::StatHost(host, entry)) {
    return OpenExisting(host, entry, dwDesiredAccess, dwCreationDisposition, dwFlagsAndAttributes);
  }
  // Relies on the errno left by StatHost, so no call may come between them. Only ENOENT means the
  // name is free to be created.
  if (errno != ENOENT) return FailHandle(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : pf::ErrorFromErrno(errno));
  return CreateMissing(host, dwDesiredAccess, dwCreationDisposition, dwFlagsAndAttributes);
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
  // Cleared first, so that every early failure below reports zero bytes.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanRead()) return Fail(ERROR_ACCESS_DENIED);
  if (!lpBuffer && nNumberOfBytesToRead) return Fail(ERROR_NOACCESS);
  if (!SeekToOverlappedOffset(file->Fd(), lpOverlapped)) return Fail(pf::ErrorFromErrno(errno));
  size_t done = 0;
  bool ok = ReadFully(file->Fd(), static_cast<char*>(lpBuffer), nNumberOfBytesToRead, done);
  // Stored before the result is tested, so a read that fails midway still reports what it got.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = static_cast<DWORD>(done);
  // EISDIR comes from a folder handle opened with backup semantics and read access.
  if (!ok) return Fail(errno == EISDIR ? ERROR_INVALID_FUNCTION : pf::ErrorFromErrno(errno));
  // Reading at the end of the file fails only when an OVERLAPPED is given; without one it succeeds
  // with a count of zero.
  if (lpOverlapped && done == 0 && nNumberOfBytesToRead) return Fail(ERROR_HANDLE_EOF);
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  if (!lpBuffer && nNumberOfBytesToWrite) return Fail(ERROR_NOACCESS);
  // The seek comes after the access and buffer checks, so a refused write does not move the file
  // pointer.
  if (!SeekToOverlappedOffset(file->Fd(), lpOverlapped)) return Fail(pf::ErrorFromErrno(errno));
  size_t done = 0;
  bool ok = WriteFully(file->Fd(), static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite, done);
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = static_cast<DWORD>(done);
  if (!ok) return Fail(pf::ErrorFromErrno(errno));
  return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  LONGLONG distance = lDistanceToMove;
  if (lpDistanceToMoveHigh) {
    // With a high part, the low part is taken as unsigned bits: high 0 and low -1 mean 4294967295,
    // and high -1 and low -10 mean -10. Without the cast to DWORD, a negative low part would
    // spread its sign over the high half. With no high part, the distance is a plain signed 32-bit
    // value.
    distance = static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                     static_cast<DWORD>(lDistanceToMove));
  }
  LONGLONG position = 0;
  DWORD error = ERROR_SUCCESS;
  if (!MovePointer(file->Fd(), distance, dwMoveMethod, position, error)) {
    SetLastError(error);
    return INVALID_SET_FILE_POINTER;
  }
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(position >> 32);
  // INVALID_SET_FILE_POINTER can be a real low part: callers tell success by the cleared last error.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  LONGLONG position = 0;
  DWORD error = ERROR_SUCCESS;
  if (!MovePointer(file->Fd(), liDistanceToMove.QuadPart, dwMoveMethod, position, error)) return Fail(error);
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = position;
  return TRUE;
}

// Cuts or grows the file to the current file pointer, which itself stays put. With the pointer at
// 10, a file of 4 bytes gains 6 zero bytes.
BOOL SetEndOfFile(HANDLE hFile) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  off_t position = lseek(file->Fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->Fd(), position) != 0) return Fail(pf::ErrorFromErrno(errno));
  return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return INVALID_FILE_SIZE;
  struct stat status {};
  if (fstat(file->Fd(), &status) != 0) {
    SetLastError(pf::ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  ULONGLONG size = static_cast<ULONGLONG>(status.st_size);
  // A size of 5368709120 gives high 1 and low 1073741824.
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so the cleared last error is what marks it
  // as a real size.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  struct stat status {};
  if (fstat(file->Fd(), &status) != 0) return Fail(pf::ErrorFromErrno(errno));
  if (lpFileSize) lpFileSize->QuadPart = status.st_size;
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  if (fsync(file->Fd()) != 0) return Fail(pf::ErrorFromErrno(errno));
  return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  pf::HostEntry entry;
  if (!pf::StatHostHandle(file->Fd(), entry)) return Fail(pf::ErrorFromErrno(errno));
  if (lpCreationTime) *lpCreationTime = pf::CreationTimeOf(entry);
  if (lpLastAccessTime) *lpLastAccessTime = pf::FileTimeFromTimespec(entry.status.st_atim);
  if (lpLastWriteTime) *lpLastWriteTime = pf::FileTimeFromTimespec(entry.status.st_mtim);
  return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime) {
  std::shared_ptr<FileObject> file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanWriteAttributes()) return Fail(ERROR_ACCESS_DENIED);
  // UTIME_OMIT lies outside the range of valid nanoseconds, so this is true just when the caller
  // gave a real creation time.
  if (TimeToSet(lpCreationTime).tv_nsec != UTIME_OMIT) {
    // The host keeps a birth time that no call can set; the other two times are still set.
    PfLog("SetFileTime: the creation time of a file cannot be changed here; it is left as it is");
  }
  // futimens takes the access time first and the write time second.
  timespec times[2] = {TimeToSet(lpLastAccessTime), TimeToSet(lpLastWriteTime)};
  if (futimens(file->Fd(), times) != 0) return Fail(pf::ErrorFromErrno(errno));
  return TRUE;
}
