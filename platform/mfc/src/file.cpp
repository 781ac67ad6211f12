// CFile: MFC's unbuffered file over the Win32 file functions, with its full-path names, status and exceptions.
#include <afx.h>

#include <cstring>

#include "fileparts.h"

// Wraps a Win32 file handle and turns failed system calls into CFileException objects. Open
// resolves the name to a full path, maps the flags to CreateFile arguments and reports failure
// through its return value and the optional error object, while the constructor taking a name
// throws instead. Reading, writing and seeking then work on m_hFile, with m_strFileName supplying
// the name for errors. m_bCloseOnDelete decides whether the destructor closes the handle. The
// static methods work on a file name and need no open object.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Cuts the name to room - 1 bytes and terminates it: with room 4, "abcdef" becomes "abc". A room
// of 0 leaves the target untouched, and name must not be null.
void CopyName(LPSTR target, LPCSTR name, size_t room) {
  if (room == 0) return;
  size_t length = std::strlen(name);
  if (length >= room) length = room - 1;
  std::memcpy(target, name, length);
  target[length] = '\0';
}

// The full path of a file name, with the name part in the case the folder keeps it in (MFC's AfxFullPath).
BOOL FullPath(LPSTR fullPath, LPCSTR fileName, CFileException* error) {
  // fullPath must have room for MAX_PATH characters, and error may be null when the caller only
  // wants the result.
  LPSTR namePart = NULL;
  DWORD length = ::GetFullPathName(fileName, MAX_PATH, fullPath, &namePart);
  if (length == 0) {
    if (error) {
      error->m_lOsError = (LONG)::GetLastError();
      error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
      error->m_strFileName = fileName;
    }
    CopyName(fullPath, fileName, MAX_PATH);
    return FALSE;
  }
  // GetFullPathName returns the length without the terminator if the path fits, otherwise the size
  // it needs. With MAX_PATH at 260, the longest accepted path is therefore 259 characters.
  if (length >= MAX_PATH) {
    if (error) {
      error->m_cause = CFileException::badPath;
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  // A file that is not found is no error here: the path stays as typed, so Open can go on to
  // create it.
  WIN32_FIND_DATA found;
  HANDLE find = ::FindFirstFile(fileName, &found);
  if (find != INVALID_HANDLE_VALUE) {
    // namePart points into fullPath, so the room is what remains behind the folder: for
    // C:\dir\a.txt it starts at offset 7, leaving 253 bytes. It is null when the path ends in a
    // folder.
    if (namePart) CopyName(namePart, found.cFileName, MAX_PATH - (size_t)(namePart - fullPath));
    ::FindClose(find);
  }
  return TRUE;
}

// The low two bits hold one access mode. The value 3 matches no mode and asks for neither read nor
// write access.
DWORD DesiredAccess(UINT openFlags) {
  switch (openFlags & 3) {
    case CFile::modeRead:
      return GENERIC_READ;
    case CFile::modeWrite:
      return GENERIC_WRITE;
    case CFile::modeReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return 0;
  }
}

// Compatibility mode and the undefined share bits open the file exclusively, as MFC maps them.
DWORD ShareMode(UINT openFlags) {
  switch (openFlags & 0x70) {
    case CFile::shareDenyWrite:
      return FILE_SHARE_READ;
    case CFile::shareDenyRead:
      return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:
      return 0;
  }
}

// modeNoTruncate counts only together with modeCreate: both keep an existing file's contents,
// while modeCreate alone empties it. Without modeCreate the file must already exist.
DWORD CreationDisposition(UINT openFlags) {
  if (!(openFlags & CFile::modeCreate)) return OPEN_EXISTING;
  return (openFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

// A creation or access time of zero is replaced by the write time, so written must be converted
// first.
void FillTimes(CFileStatus& status, const FILETIME& created, const FILETIME& accessed, const FILETIME& written) {
  status.m_ctime = CTime(created);
  status.m_atime = CTime(accessed);
  status.m_mtime = CTime(written);
  if (status.m_ctime.GetTime() == 0) status.m_ctime = status.m_mtime;
  if (status.m_atime.GetTime() == 0) status.m_atime = status.m_mtime;
}

// Call this straight after the failed function, before another call can replace the thread's last
// error. ThrowOsError returns normally for code 0.
void ThrowLastError(LPCSTR fileName) { CFileException::ThrowOsError((LONG)::GetLastError(), fileName); }

}  // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

// The destructor leaves a handle passed in here open, but Close and Abort do close it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// The local error object only carries the details out of Open; what is thrown is a separate object
// from AfxThrowFileException.
CFile::CFile(LPCSTR fileName, UINT openFlags) : CFile() {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) ::CloseHandle(m_hFile);
}

// Close an object that already holds a handle before calling this, because the reset below forgets
// the old one. On failure m_hFile stays INVALID_HANDLE_VALUE.
BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  openFlags &= ~(UINT)typeBinary;
  m_bCloseOnDelete = FALSE;
  m_hFile = INVALID_HANDLE_VALUE;
  m_strFileName.Empty();

  char fullPath[MAX_PATH];
  if (fileName == NULL || std::strlen(fileName) >= MAX_PATH) {
    if (error) {
      error->m_cause = CFileException::badPath;
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  if (!FullPath(fullPath, fileName, error)) return FALSE;
  // Stored before CreateFile runs, so the full path remains in the object even when opening then
  // fails.
  m_strFileName = fullPath;

  // Child processes can inherit the handle unless modeNoInherit is given.
  SECURITY_ATTRIBUTES security = {sizeof(SECURITY_ATTRIBUTES), NULL, (openFlags & modeNoInherit) ? FALSE : TRUE};
  HANDLE file = ::CreateFile(fileName, DesiredAccess(openFlags), ShareMode(openFlags), &security,
                             CreationDisposition(openFlags), FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) {
      error->m_lOsError = (LONG)::GetLastError();
      error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
      error->m_strFileName = fileName;  // the name as given, not the full path
    }
    return FALSE;
  }
  m_hFile = file;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

// The object is reset before anything is thrown, so it counts as closed even when CloseHandle
// failed. The error code and the name are saved first because the reset clears the name and later
// calls may change the code.
void CFile::Close() {
  BOOL failed = FALSE;
  DWORD osError = 0;
  if (m_hFile != INVALID_HANDLE_VALUE && !::CloseHandle(m_hFile)) {
    failed = TRUE;
    osError = ::GetLastError();
  }
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  CString fileName = m_strFileName;
  m_strFileName.Empty();
  if (failed) CFileException::ThrowOsError((LONG)osError, fileName);
}

// Unlike Close, this ignores the result of CloseHandle, so it can be used while another error is
// being handled.
void CFile::Abort() {
  if (m_hFile != INVALID_HANDLE_VALUE) {
    ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
  }
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

void CFile::Flush() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  if (!::FlushFileBuffers(m_hFile)) ThrowLastError(m_strFileName);
}

// Returns fewer bytes than asked when the file ends first, and 0 at the end of the file. A count
// of 0 returns before the handle is used.
UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD read = 0;
  if (!::ReadFile(m_hFile, buffer, count, &read, NULL)) ThrowLastError(m_strFileName);
  return (UINT)read;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD written = 0;
  if (!::WriteFile(m_hFile, buffer, count, &written, NULL)) ThrowLastError(m_strFileName);
  // A short write that the system reports as successful is treated as a full disk; -1 stands in
  // because there is no system error code.
  if (written != count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

// from goes unchanged to SetFilePointerEx, so begin and end must equal FILE_BEGIN and FILE_END.
// The result is the new position counted from the start of the file.
ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  if (!::SetFilePointerEx(m_hFile, distance, &position, from)) ThrowLastError(m_strFileName);
  return (ULONGLONG)position.QuadPart;
}

void CFile::SeekToBegin() { Seek(0, begin); }

ULONGLONG CFile::SeekToEnd() { return Seek(0, end); }

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER distance, position;
  distance.QuadPart = 0;
  // Moving by zero from the current position changes nothing but returns where the pointer is.
  if (!::SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT)) ThrowLastError(m_strFileName);
  return (ULONGLONG)position.QuadPart;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(m_hFile, &size)) ThrowLastError(m_strFileName);
  return (ULONGLONG)size.QuadPart;
}

// The position is left at the new end, as MFC leaves it.
void CFile::SetLength(ULONGLONG newLength) {
  // SetEndOfFile cuts or extends the file at the current pointer, so the seek has to come first.
  Seek((LONGLONG)newLength, begin);
  if (!::SetEndOfFile(m_hFile)) ThrowLastError(m_strFileName);
}

CString CFile::GetFileName() const {
  LPCSTR path = m_strFileName;
  return CString(path + PfNameOffset(path, true));
}

CString CFile::GetFileTitle() const { return PfNameWithoutExtension(GetFileName()); }

CString CFile::GetFilePath() const { return m_strFileName; }

// Changes only the stored name, which the error reports and GetStatus use; the open handle still
// refers to the same file.
void CFile::SetFilePath(LPCSTR newName) { m_strFileName = newName; }

BOOL CFile::GetStatus(CFileStatus& status) const {
  status = CFileStatus();
  CopyName(status.m_szFullName, m_strFileName, MAX_PATH);
  // An object without an open file still succeeds, with only the name filled in.
  if (m_hFile == INVALID_HANDLE_VALUE) return TRUE;
  FILETIME created, accessed, written;
  LARGE_INTEGER size;
  // Size and times come from the handle, but the attributes below are looked up by the stored
  // name.
  if (!::GetFileTime(m_hFile, &created, &accessed, &written) || !::GetFileSizeEx(m_hFile, &size)) return FALSE;
  status.m_size = (ULONGLONG)size.QuadPart;
  // An attribute that cannot be read is 0, as earlier versions of MFC gave it.
  DWORD attributes = m_strFileName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(m_strFileName);
  status.m_attribute = attributes == INVALID_FILE_ATTRIBUTES ? 0 : (BYTE)attributes;
  FillTimes(status, created, accessed, written);
  return TRUE;
}

// Reads the folder entry without opening the file. If the file is not found, the full name is
// already in status but the other fields keep their earlier values.
BOOL PASCAL CFile::GetStatus(LPCSTR fileName, CFileStatus& status) {
  if (!FullPath(status.m_szFullName, fileName, NULL)) {
    status.m_szFullName[0] = '\0';
    return FALSE;
  }
  WIN32_FIND_DATA found;
  HANDLE find = ::FindFirstFile(fileName, &found);
  if (find == INVALID_HANDLE_VALUE) return FALSE;
  ::FindClose(find);
  // MFC's attribute byte has no "normal" bit.
  status.m_attribute = (BYTE)(found.dwFileAttributes & ~(DWORD)FILE_ATTRIBUTE_NORMAL);
  // The high half is widened before the shift so that its bits survive: high 1 and low 0 give
  // 4294967296.
  status.m_size = ((ULONGLONG)found.nFileSizeHigh << 32) | found.nFileSizeLow;
  FillTimes(status, found.ftCreationTime, found.ftLastAccessTime, found.ftLastWriteTime);
  return TRUE;
}

// A read-only file is made writable before its times are set and a writable one made read-only only afterwards,
// so that the times can be written in both directions.
void PASCAL CFile::SetStatus(LPCSTR fileName, const CFileStatus& status) {
  DWORD current = ::GetFileAttributes(fileName);
  if (current == INVALID_FILE_ATTRIBUTES) ThrowLastError(fileName);
  BOOL changes = (DWORD)status.m_attribute != current;
  if (changes && (current & readOnly)) {
    if (!::SetFileAttributes(fileName, status.m_attribute)) ThrowLastError(fileName);
  }
  // A zero write time means that no times are set at all. A zero creation or access time passes
  // NULL below, which keeps the file's present value.
  if (status.m_mtime.GetTime() != 0) {
    FILETIME written = PfFileTimeFromSeconds(status.m_mtime.GetTime());
    FILETIME accessed = PfFileTimeFromSeconds(status.m_atime.GetTime());
    FILETIME created = PfFileTimeFromSeconds(status.m_ctime.GetTime());
    HANDLE file = ::CreateFile(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) ThrowLastError(fileName);
    BOOL timesSet = ::SetFileTime(file, status.m_ctime.GetTime() ? &created : NULL,
                                  status.m_atime.GetTime() ? &accessed : NULL, &written);
    // The code is taken before CloseHandle can overwrite it, and the handle is closed before
    // either throw so that it does not leak.
    DWORD osError = timesSet ? 0 : ::GetLastError();
    BOOL closed = ::CloseHandle(file);
    if (!timesSet) CFileException::ThrowOsError((LONG)osError, fileName);
    if (!closed) ThrowLastError(fileName);
  }
  if (changes && !(current & readOnly)) {
    if (!::SetFileAttributes(fileName, status.m_attribute)) ThrowLastError(fileName);
  }
}

void PASCAL CFile::Rename(LPCSTR oldName, LPCSTR newName) {
  if (!::MoveFile(oldName, newName)) ThrowLastError(oldName);
}

void PASCAL CFile::Remove(LPCSTR fileName) {
  if (!::DeleteFile(fileName)) ThrowLastError(fileName);
}
