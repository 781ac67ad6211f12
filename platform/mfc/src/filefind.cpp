// CFileFind: MFC's search over FindFirstFile/FindNextFile, one entry read ahead of the current one.
#include <afx.h>

#include <cstring>

#include "fileparts.h"

// Walks the entries that match a path pattern and answers questions about the current one.
// FindFile opens the search and fills the read-ahead entry; FindNextFile must then run once before
// the getters have an entry to read. Two heap buffers take turns as current and read-ahead entry,
// held as untyped pointers that Data casts back. Full paths are rebuilt from the root FindFile
// saved and the current entry's name. Close ends the search and also runs at the start of FindFile
// and in the destructor.
IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {

#ifndef ERROR_BAD_ARGUMENTS
const DWORD ERROR_BAD_ARGUMENTS = 160;
#endif

const WIN32_FIND_DATA* Data(const void* info) { return static_cast<const WIN32_FIND_DATA*>(info); }

}  // namespace

CFileFind::CFileFind()
    : m_pFoundInfo(NULL), m_pNextInfo(NULL), m_hContext(NULL), m_bGotLast(FALSE), m_chDirSeparator('\\') {}

CFileFind::~CFileFind() { Close(); }

// The casts matter, since deleting through an untyped pointer is undefined. Everything is reset to
// null, so a second call does nothing. The root string is kept.
void CFileFind::Close() {
  delete static_cast<WIN32_FIND_DATA*>(m_pFoundInfo);
  m_pFoundInfo = NULL;
  delete static_cast<WIN32_FIND_DATA*>(m_pNextInfo);
  m_pNextInfo = NULL;
  if (m_hContext != NULL) {
    // INVALID_HANDLE_VALUE is what a failed FindFirstFile left behind, so there is no search
    // handle to close.
    if (m_hContext != INVALID_HANDLE_VALUE) CloseContext();
    m_hContext = NULL;
  }
}

void CFileFind::CloseContext() { ::FindClose(m_hContext); }

// The first entry is only read ahead here: FindNextFile makes it current.
BOOL CFileFind::FindFile(LPCSTR name, DWORD) {
  Close();
  if (name == NULL) {
    name = "*.*";
  } else if (std::strlen(name) >= MAX_PATH) {
    ::SetLastError(ERROR_BAD_ARGUMENTS);
    return FALSE;
  }
  WIN32_FIND_DATA* next = new WIN32_FIND_DATA();
  // Stored in the member before the search starts, so that Close frees it on the failure paths
  // below.
  m_pNextInfo = next;
  m_hContext = ::FindFirstFile(name, next);
  if (m_hContext == INVALID_HANDLE_VALUE) {
    // Read before Close, whose own system calls could overwrite the thread's last error.
    DWORD osError = ::GetLastError();
    Close();
    ::SetLastError(osError);
    return FALSE;
  }
  // The root is the pattern made absolute, up to its last separator.
  char root[MAX_PATH];
  LPSTR namePart = NULL;
  DWORD length = ::GetFullPathName(name, MAX_PATH, root, &namePart);
  // A result of MAX_PATH or more is the size needed, which means root was not filled.
  if (length == 0 || length >= MAX_PATH) {
    Close();
    ::SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  // For C:\dir\*.txt the name starts at offset 7, so the root is the first 6 characters, C:\dir.
  // For C:\*.txt it is C: and GetFilePath puts the separator back.
  int nameOffset = PfNameOffset(root, false);
  m_strRoot = CString(root, nameOffset > 0 ? nameOffset - 1 : (int)std::strlen(root));
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (m_hContext == NULL) return FALSE;
  if (m_pFoundInfo == NULL) m_pFoundInfo = new WIN32_FIND_DATA();
  void* previous = m_pFoundInfo;
  // The read-ahead entry becomes current, and the old current buffer is reused for the next read.
  m_pFoundInfo = m_pNextInfo;
  m_pNextInfo = previous;
  // The result tells whether another entry follows, not whether the current one is valid. With a
  // single match the first call returns FALSE and that file is current, so a loop must handle the
  // entry before it tests the result.
  return ::FindNextFile(m_hContext, static_cast<WIN32_FIND_DATA*>(m_pNextInfo));
}

ULONGLONG CFileFind::GetLength() const {
  if (m_pFoundInfo == NULL) return 0;
  // Widened before the shift, since a 32-bit value cannot be shifted by 32. High part 1 and low
  // part 5 give 4294967301.
  return ((ULONGLONG)Data(m_pFoundInfo)->nFileSizeHigh << 32) | Data(m_pFoundInfo)->nFileSizeLow;
}

CString CFileFind::GetFileName() const { return m_pFoundInfo ? CString(Data(m_pFoundInfo)->cFileName) : CString(); }

// Before the first FindNextFile the name is empty, so the result is the root with a separator.
CString CFileFind::GetFilePath() const {
  CString path = m_strRoot;
  LPCSTR root = path;
  int length = path.GetLength();
  bool endsInSeparator = length > 0 && PfNameOffset(root, false) == length;
  if (!endsInSeparator) path += m_chDirSeparator;
  path += GetFileName();
  return path;
}

// The cut is at the last dot: a.tar.gz gives a.tar.
CString CFileFind::GetFileTitle() const { return PfNameWithoutExtension(GetFileName()); }

CString CFileFind::GetFileURL() const { return CString("file://") + GetFilePath(); }

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* timeStamp) const {
  if (m_pFoundInfo == NULL || timeStamp == NULL) return FALSE;
  *timeStamp = Data(m_pFoundInfo)->ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* timeStamp) const {
  if (m_pFoundInfo == NULL || timeStamp == NULL) return FALSE;
  *timeStamp = Data(m_pFoundInfo)->ftLastAccessTime;
  return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* timeStamp) const {
  if (m_pFoundInfo == NULL || timeStamp == NULL) return FALSE;
  *timeStamp = Data(m_pFoundInfo)->ftCreationTime;
  return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const {
  if (m_pFoundInfo == NULL) return FALSE;
  time = CTime(Data(m_pFoundInfo)->ftLastWriteTime);
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& time) const {
  if (m_pFoundInfo == NULL) return FALSE;
  time = CTime(Data(m_pFoundInfo)->ftLastAccessTime);
  return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& time) const {
  if (m_pFoundInfo == NULL) return FALSE;
  time = CTime(Data(m_pFoundInfo)->ftCreationTime);
  return TRUE;
}

// One shared bit is enough, so a mask of several attributes matches an entry that has any of them.
BOOL CFileFind::MatchesMask(DWORD mask) const {
  return m_pFoundInfo != NULL && (Data(m_pFoundInfo)->dwFileAttributes & mask) != 0;
}

// Matches the directory entries "." and "..", which a recursive search must skip or it would never
// end. A name such as ..a fails at the third character.
BOOL CFileFind::IsDots() const {
  if (m_pFoundInfo == NULL || !IsDirectory()) return FALSE;
  const char* name = Data(m_pFoundInfo)->cFileName;
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

BOOL CFileFind::IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
BOOL CFileFind::IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
BOOL CFileFind::IsCompressed() const { return MatchesMask(0x00000800); }  // FILE_ATTRIBUTE_COMPRESSED
BOOL CFileFind::IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
BOOL CFileFind::IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
BOOL CFileFind::IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
BOOL CFileFind::IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
BOOL CFileFind::IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
