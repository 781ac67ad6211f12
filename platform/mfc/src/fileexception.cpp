// CFileException: MFC's causes for Win32 error codes and the framework's message for each cause.
#include <afx.h>

#include <cstring>
#include <string>

// Translates Win32 error codes into the framework's causes and throws them as heap-allocated
// exceptions with the code and file name attached. ThrowOsError looks the code up through
// OsErrorToException and passes the result to AfxThrowFileException. When the exception is
// reported, GetErrorMessage uses the cause as an index into the message table and puts the file
// name into the text. The order of that table must therefore match the numbering of the causes.
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// One row of the lookup table. Each code appears once, so the order of the rows does not affect
// the result.
struct OsErrorCause {
  LONG osError;
  int cause;
};

// MFC's table; the codes are Win32's.
const OsErrorCause kOsErrorCauses[] = {
    {0, CFileException::none},                // NO_ERROR
    {2, CFileException::fileNotFound},        // ERROR_FILE_NOT_FOUND
    {3, CFileException::badPath},             // ERROR_PATH_NOT_FOUND
    {4, CFileException::tooManyOpenFiles},    // ERROR_TOO_MANY_OPEN_FILES
    {5, CFileException::accessDenied},        // ERROR_ACCESS_DENIED
    {6, CFileException::invalidFile},         // ERROR_INVALID_HANDLE
    {11, CFileException::invalidFile},        // ERROR_BAD_FORMAT
    {12, CFileException::accessDenied},       // ERROR_INVALID_ACCESS
    {15, CFileException::badPath},            // ERROR_INVALID_DRIVE
    {16, CFileException::removeCurrentDir},   // ERROR_CURRENT_DIRECTORY
    {17, CFileException::badPath},            // ERROR_NOT_SAME_DEVICE
    {18, CFileException::fileNotFound},       // ERROR_NO_MORE_FILES
    {19, CFileException::accessDenied},       // ERROR_WRITE_PROTECT
    {20, CFileException::hardIO},             // ERROR_BAD_UNIT
    {21, CFileException::hardIO},             // ERROR_NOT_READY
    {22, CFileException::hardIO},             // ERROR_BAD_COMMAND
    {23, CFileException::hardIO},             // ERROR_CRC
    {24, CFileException::badSeek},            // ERROR_BAD_LENGTH
    {25, CFileException::badSeek},            // ERROR_SEEK
    {26, CFileException::invalidFile},        // ERROR_NOT_DOS_DISK
    {27, CFileException::badSeek},            // ERROR_SECTOR_NOT_FOUND
    {29, CFileException::accessDenied},       // ERROR_WRITE_FAULT
    {30, CFileException::badSeek},            // ERROR_READ_FAULT
    {32, CFileException::sharingViolation},   // ERROR_SHARING_VIOLATION
    {33, CFileException::lockViolation},      // ERROR_LOCK_VIOLATION
    {34, CFileException::badPath},            // ERROR_WRONG_DISK
    {36, CFileException::tooManyOpenFiles},   // ERROR_SHARING_BUFFER_EXCEEDED
    {38, CFileException::endOfFile},          // ERROR_HANDLE_EOF
    {39, CFileException::diskFull},           // ERROR_HANDLE_DISK_FULL
    {52, CFileException::badPath},            // ERROR_DUP_NAME
    {53, CFileException::badPath},            // ERROR_BAD_NETPATH
    {54, CFileException::accessDenied},       // ERROR_NETWORK_BUSY
    {55, CFileException::badPath},            // ERROR_DEV_NOT_EXIST
    {57, CFileException::hardIO},             // ERROR_ADAP_HDW_ERR
    {58, CFileException::accessDenied},       // ERROR_BAD_NET_RESP
    {59, CFileException::hardIO},             // ERROR_UNEXP_NET_ERR
    {60, CFileException::invalidFile},        // ERROR_BAD_REM_ADAP
    {62, CFileException::directoryFull},      // ERROR_NO_SPOOL_SPACE
    {64, CFileException::accessDenied},       // ERROR_NETNAME_DELETED
    {65, CFileException::accessDenied},       // ERROR_NETWORK_ACCESS_DENIED
    {66, CFileException::invalidFile},        // ERROR_BAD_DEV_TYPE
    {67, CFileException::badPath},            // ERROR_BAD_NET_NAME
    {68, CFileException::tooManyOpenFiles},   // ERROR_TOO_MANY_NAMES
    {70, CFileException::badPath},            // ERROR_SHARING_PAUSED
    {71, CFileException::accessDenied},       // ERROR_REQ_NOT_ACCEP
    {80, CFileException::accessDenied},       // ERROR_FILE_EXISTS
    {82, CFileException::accessDenied},       // ERROR_CANNOT_MAKE
    {85, CFileException::badPath},            // ERROR_ALREADY_ASSIGNED
    {86, CFileException::accessDenied},       // ERROR_INVALID_PASSWORD
    {88, CFileException::hardIO},             // ERROR_NET_WRITE_FAULT
    {107, CFileException::fileNotFound},      // ERROR_DISK_CHANGE
    {108, CFileException::lockViolation},     // ERROR_DRIVE_LOCKED
    {111, CFileException::badPath},           // ERROR_BUFFER_OVERFLOW
    {112, CFileException::diskFull},          // ERROR_DISK_FULL
    {113, CFileException::tooManyOpenFiles},  // ERROR_NO_MORE_SEARCH_HANDLES
    {114, CFileException::invalidFile},       // ERROR_INVALID_TARGET_HANDLE
    {117, CFileException::hardIO},            // ERROR_INVALID_CATEGORY
    {123, CFileException::badPath},           // ERROR_INVALID_NAME
    {124, CFileException::badPath},           // ERROR_INVALID_LEVEL
    {125, CFileException::badPath},           // ERROR_NO_VOLUME_LABEL
    {131, CFileException::badSeek},           // ERROR_NEGATIVE_SEEK
    {132, CFileException::badSeek},           // ERROR_SEEK_ON_DEVICE
    {144, CFileException::badPath},           // ERROR_DIR_NOT_ROOT
    {145, CFileException::removeCurrentDir},  // ERROR_DIR_NOT_EMPTY
    {154, CFileException::badPath},           // ERROR_LABEL_TOO_LONG
    {161, CFileException::badPath},           // ERROR_BAD_PATHNAME
    {167, CFileException::lockViolation},     // ERROR_LOCK_FAILED
    {170, CFileException::accessDenied},      // ERROR_BUSY
    {182, CFileException::invalidFile},       // ERROR_INVALID_ORDINAL
    {183, CFileException::accessDenied},      // ERROR_ALREADY_EXISTS
    {191, CFileException::invalidFile},       // ERROR_INVALID_EXE_SIGNATURE
    {193, CFileException::invalidFile},       // ERROR_BAD_EXE_FORMAT
    {206, CFileException::badPath},           // ERROR_FILENAME_EXCED_RANGE
    {208, CFileException::badPath},           // ERROR_META_EXPANSION_TOO_LONG
    {267, CFileException::badPath},           // ERROR_DIRECTORY
    {995, CFileException::hardIO},            // ERROR_OPERATION_ABORTED
    {996, CFileException::hardIO},            // ERROR_IO_INCOMPLETE
    {997, CFileException::hardIO},            // ERROR_IO_PENDING
    {999, CFileException::accessDenied},      // ERROR_SWAPERROR
};

// The framework's messages, by cause; %1 is the file name.
const char* const kCauseMessages[] = {
    "访问 %1 时发生未知错误。",         // none
    "访问 %1 时发生未知错误。",         // genericException
    "未找到 %1。",                      // fileNotFound
    "%1 的路径无效。",                  // badPath
    "打开的文件太多，无法打开 %1。",    // tooManyOpenFiles
    "拒绝访问 %1。",                    // accessDenied
    "与 %1 关联的文件句柄无效。",       // invalidFile
    "%1 是当前目录，无法删除。",        // removeCurrentDir
    "目录已满，无法创建 %1。",          // directoryFull
    "在 %1 中定位失败。",               // badSeek
    "访问 %1 时报告了硬件 I/O 错误。",  // hardIO
    "访问 %1 时发生共享冲突。",         // sharingViolation
    "访问 %1 时发生锁定冲突。",         // lockViolation
    "访问 %1 时磁盘已满。",             // diskFull
    "试图越过 %1 的结尾进行访问。",     // endOfFile
};

// Takes the place of the file name in a message when the exception carries none.
const char kUnnamedFile[] = "未命名文件";

// The help context of the first cause, as MFC numbers its file prompts.
const UINT kFirstFilePromptId = 0xF120;

// Replaces the first %1 only and does not search the inserted name, so a file whose own name
// contains %1 is shown as it is. For example, "%1 的路径无效。" with a.txt gives "a.txt 的路径无效。".
// fileName must not be null.
std::string WithFileName(const char* message, const char* fileName) {
  std::string text = message;
  size_t at = text.find("%1");
  // replace would throw for a position of npos, so a message without the marker is returned
  // unchanged.
  if (at != std::string::npos) text.replace(at, 2, fileName);
  return text;
}

}  // namespace

// The base class's default constructor sets m_bAutoDelete to TRUE, so Delete frees the object.
// That suits exceptions made with new; Delete must not be called on a local one, such as the error
// object in CFile's constructor.
CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

CFileException::~CFileException() {}

// Searches the table from the start: 32 gives sharingViolation and 112 gives diskFull. A code that
// is not listed, such as 50 or -1, becomes genericException, while 0 is listed and gives none.
int PASCAL CFileException::OsErrorToException(LONG osError) {
  for (const OsErrorCause& entry : kOsErrorCauses) {
    if (entry.osError == osError) return entry.cause;
  }
  return genericException;
}

// Code 0 means no error and returns to the caller, so code after the call must not count on a
// throw. Code 5 throws accessDenied and keeps 5 in m_lOsError, so a handler can still see the
// exact system error behind the broader cause.
void PASCAL CFileException::ThrowOsError(LONG osError, LPCSTR fileName) {
  if (osError != 0) AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

// Returns TRUE even when the text was cut or no buffer was given, so CException::ReportError shows
// this message rather than its own fallback. Either pointer may be null.
BOOL CFileException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) {
  // Each cause has its own help context, counted up from the first: diskFull, at index 13 of the
  // messages, gives 0xF12D.
  if (helpContext) *helpContext = kFirstFilePromptId + (UINT)m_cause;
  // Taken from the table itself, so the range check below follows when a message is added.
  int causes = (int)(sizeof kCauseMessages / sizeof kCauseMessages[0]);
  // m_cause is set freely by callers, so a value outside the table gets the generic text instead
  // of reading past the array. A new cause needs its message at the matching index.
  const char* message = m_cause >= 0 && m_cause < causes ? kCauseMessages[m_cause] : kCauseMessages[genericException];
  // The cast gives both branches the same pointer type. The pointer stays valid for the call
  // because m_strFileName is not changed meanwhile.
  std::string text = WithFileName(message, m_strFileName.IsEmpty() ? kUnnamedFile : (LPCSTR)m_strFileName);
  if (error && maxError > 0) {
    // The check for maxError above 0 comes first because the subtraction is unsigned and would
    // wrap at 0. A buffer of 16 takes at most 15 bytes of text, and the terminator is written
    // separately since memcpy copies only the text.
    size_t length = text.size() < maxError - 1 ? text.size() : maxError - 1;
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
  }
  return TRUE;
}

// Each exception carries its own cause, code and name, so it is allocated anew, unlike the static
// objects behind AfxThrowMemoryException and its siblings. Whoever catches the pointer must
// release it with Delete. The cause is used as given: CFile::Write passes diskFull with -1, and no
// lookup takes place.
void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}
