// MFC files: CTime, CFileStatus, CFile over the Win32 file functions, CStdioFile with the C runtime's text mode,
// CFileException with MFC's causes and messages, and CFileFind with its look-ahead search.
#pragma once

#include <string>
#include "afxobj.h"
#include "afxstr.h"

typedef __int64 __time64_t;

// winbase.h of some builds names GetTickCount so; MFC takes the name back for CTime.
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

// --- CTime: seconds since 1970 (UTC); the parts are those of the local time zone ---
class PF_API CTime {
 public:
  static CTime GetCurrentTime();

  CTime() : m_time(0) {}
  CTime(__time64_t time) : m_time(time) {}
  // dst: 1 daylight saving time, 0 standard time, -1 as the time zone says for that date.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  CTime(WORD dosDate, WORD dosTime, int dst = -1);
  CTime(const SYSTEMTIME& systemTime, int dst = -1);  // a local time
  CTime(const FILETIME& fileTime, int dst = -1);      // a UTC file time

  __time64_t GetTime() const { return m_time; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  BOOL GetAsSystemTime(SYSTEMTIME& systemTime) const;

  // strftime codes, in the C locale as the C runtime has it before setlocale.
  CString Format(LPCSTR format) const;
  CString FormatGmt(LPCSTR format) const;

  bool operator==(CTime other) const { return m_time == other.m_time; }
  bool operator!=(CTime other) const { return m_time != other.m_time; }
  bool operator<(CTime other) const { return m_time < other.m_time; }
  bool operator>(CTime other) const { return m_time > other.m_time; }
  bool operator<=(CTime other) const { return m_time <= other.m_time; }
  bool operator>=(CTime other) const { return m_time >= other.m_time; }

 private:
  __time64_t m_time;
};

struct CFileStatus {
  CTime m_ctime;  // creation
  CTime m_mtime;  // last write
  CTime m_atime;  // last access
  ULONGLONG m_size;
  BYTE m_attribute;  // CFile::Attribute bits
  BYTE _m_padding;
  char m_szFullName[MAX_PATH];
};

class CFileException;

// --- CFile: unbuffered access to a file handle ---
class PF_API CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

 public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum Attribute {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20,
  };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);  // not closed by this object
  // Opens the file or throws the CFileException of the failure.
  CFile(LPCSTR fileName, UINT openFlags);
  ~CFile() override;

  HANDLE m_hFile;
  operator HANDLE() const { return m_hFile; }

  // FALSE on failure, with the cause, the system's error code and the given name in *error when there is one.
  virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = NULL);
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();
  virtual void Flush();

  virtual UINT Read(void* buffer, UINT count);
  // Throws diskFull when fewer bytes than asked could be written.
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin();
  ULONGLONG SeekToEnd();
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG newLength);

  // The full path that Open made of the name, and its parts.
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual CString GetFilePath() const;
  virtual void SetFilePath(LPCSTR newName);

  BOOL GetStatus(CFileStatus& status) const;
  static BOOL PASCAL GetStatus(LPCSTR fileName, CFileStatus& status);
  // Writes the attributes and the non-zero times; throws a CFileException on failure.
  static void PASCAL SetStatus(LPCSTR fileName, const CFileStatus& status);
  static void PASCAL Rename(LPCSTR oldName, LPCSTR newName);
  static void PASCAL Remove(LPCSTR fileName);

 protected:
  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};

// --- CStdioFile: lines of text; in text mode CR LF on disk is LF in memory, and Ctrl-Z ends the text ---
class PF_API CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)

 public:
  CStdioFile();
  CStdioFile(LPCSTR fileName, UINT openFlags);
  ~CStdioFile() override;

  BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = NULL) override;
  void Close() override;
  void Abort() override;
  void Flush() override;

  // Writes the text, each "\n" as CR LF in text mode.
  virtual void WriteString(LPCSTR text);
  // At most maxCount - 1 bytes, up to and including the next "\n"; null at the end of the file.
  virtual LPSTR ReadString(LPSTR buffer, UINT maxCount);
  // The next line without its "\n"; FALSE at the end of the file (an empty line gives TRUE).
  virtual BOOL ReadString(CString& line);

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;

 private:
  int GetChar();          // the next byte as the stream gives it (CR LF joined in text mode), or -1
  int GetRawByte();       // the next byte of the file, or -1
  void DropReadBuffer();  // puts the file position back where the stream stands

  BOOL m_bText;
  BOOL m_bAtEnd;  // a Ctrl-Z was met in text mode
  std::string m_readBuffer;
  size_t m_readPos;
};

// --- CMemFile: a file in memory, grown in steps of the growth size; CSharedFile: the same in global memory ---
class PF_API CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)

 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  // Over the caller's buffer (still the caller's), growing only when nGrowBytes is not 0.
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  // Hands the memory to the caller (who frees it as it was allocated) and leaves the file empty.
  BYTE* Detach();

  UINT Read(void* buffer, UINT count) override;
  // Grows the memory as needed; throws CMemoryException when it cannot (or may not) grow.
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG newLength) override;
  void Close() override;
  void Abort() override;
  void Flush() override;

 protected:
  // The memory's allocation, as the kind of memory file keeps it (the C heap here, global memory in CSharedFile).
  virtual BYTE* Alloc(SIZE_T nBytes);
  virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
  virtual void Free(BYTE* lpMem);
  void GrowFile(SIZE_T dwNewLen);

  UINT m_nGrowBytes;
  SIZE_T m_nPosition;
  SIZE_T m_nBufferSize;
  SIZE_T m_nFileSize;
  BYTE* m_lpBuffer;
  BOOL m_bAutoDelete;
};

class PF_API CSharedFile : public CMemFile {
  DECLARE_DYNAMIC(CSharedFile)

 public:
  // Global memory allocated with these flags (GMEM_MOVEABLE...), grown by nGrowBytes at a time.
  explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
  ~CSharedFile() override;

  // Hands the global memory block to the caller (who frees it with GlobalFree); the file is then empty. The block
  // may be larger than GetLength was.
  HGLOBAL Detach();
  // Takes over a block as the file's contents (its whole size; the file then owns it when bAllowGrow).
  void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

 protected:
  BYTE* Alloc(SIZE_T nBytes) override;
  BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes) override;
  void Free(BYTE* lpMem) override;

  UINT m_nAllocFlags;
  HGLOBAL m_hGlobalMemory;
  BOOL m_bAllowGrow;
};

// --- CFileException ---
class PF_API CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  CFileException(int cause = CFileException::none, LONG osError = -1, LPCSTR fileName = NULL);
  ~CFileException() override;

  // The cause that MFC gives to a Win32 error code (genericException for codes it does not know).
  static int PASCAL OsErrorToException(LONG osError);
  // Throws the exception of a non-zero Win32 error code.
  static void PASCAL ThrowOsError(LONG osError, LPCSTR fileName = NULL);

  // The framework's message for the cause, with the file name (or "未命名文件") in it.
  BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = NULL) override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] PF_API void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = NULL);

// --- CFileFind: FindNextFile reads one entry ahead; it answers FALSE when the entry it makes current is the last ---
class PF_API CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)

 public:
  CFileFind();
  ~CFileFind() override;

  // Starts a search for the pattern ("*.*" when null); FALSE when nothing matches (GetLastError tells why).
  virtual BOOL FindFile(LPCSTR name = NULL, DWORD unused = 0);
  virtual BOOL FindNextFile();
  void Close();

  ULONGLONG GetLength() const;
  virtual CString GetFileName() const;
  virtual CString GetFilePath() const;   // the pattern's folder, a separator and the name
  virtual CString GetFileTitle() const;  // the name without its extension
  virtual CString GetFileURL() const;
  virtual CString GetRoot() const;  // the pattern's folder, made absolute

  virtual BOOL GetLastWriteTime(FILETIME* timeStamp) const;
  virtual BOOL GetLastAccessTime(FILETIME* timeStamp) const;
  virtual BOOL GetCreationTime(FILETIME* timeStamp) const;
  virtual BOOL GetLastWriteTime(CTime& time) const;
  virtual BOOL GetLastAccessTime(CTime& time) const;
  virtual BOOL GetCreationTime(CTime& time) const;

  virtual BOOL MatchesMask(DWORD mask) const;
  virtual BOOL IsDots() const;
  BOOL IsReadOnly() const;
  BOOL IsDirectory() const;
  BOOL IsCompressed() const;
  BOOL IsSystem() const;
  BOOL IsHidden() const;
  BOOL IsTemporary() const;
  BOOL IsNormal() const;
  BOOL IsArchived() const;

 protected:
  virtual void CloseContext();

  void* m_pFoundInfo;  // WIN32_FIND_DATA of the current entry
  void* m_pNextInfo;   // WIN32_FIND_DATA of the entry read ahead
  HANDLE m_hContext;
  BOOL m_bGotLast;
  CString m_strRoot;
  char m_chDirSeparator;
};
