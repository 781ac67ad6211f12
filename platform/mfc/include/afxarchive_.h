// CArchive: MFC's binary serialisation over a CFile (values little-endian, texts and counts with MFC's length
// prefixes, objects with their class name and schema), and CArchiveException with MFC's causes.
#pragma once

#include <utility>
#include <vector>
#include "afxfile.h"
#include "afxobj.h"
#include "afxstr.h"

class CDocument;

// --- CArchiveException ---
class PF_API CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)

 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  CArchiveException(int cause = CArchiveException::none, LPCSTR archiveName = NULL);
  ~CArchiveException() override;

  // The framework's message for the cause, with the archive's file name (or "未命名文件") in it.
  BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = NULL) override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] PF_API void AfxThrowArchiveException(int cause, LPCSTR archiveName = NULL);

// --- CArchive: one direction, chosen at construction; buffered, so the file position runs ahead while loading ---
class PF_API CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  // The file stays open and owned by the caller; a stored archive is written out by Close or the destructor.
  CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = NULL);
  // Closes the archive unless bNoFlushOnDelete was given; a failure there is dropped (use Close to see it).
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_readPos == m_buffer.size(); }
  CFile* GetFile() const { return m_pFile; }
  UINT GetObjectSchema();
  void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

  // Writes out what is buffered (storing); throws the file's exception when the write fails.
  void Flush();
  void Close();
  // Detaches from the file without writing or throwing.
  void Abort();

  // Raw bytes: Read answers how many it could read (fewer at the end of the file); Write throws
  // CArchiveException::readOnly on a loading archive.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);

  // Counts and texts in MFC's prefixed forms; a text stored wide (by a Unicode build) is read back converted.
  void WriteCount(DWORD_PTR count);
  DWORD_PTR ReadCount();
  void WriteString(LPCSTR text);  // a line of text, without terminator
  // The next line (up to "\n", CR LF removed); FALSE at the end of the file.
  BOOL ReadString(CString& text);

  // Objects: the class name and schema the first time a class is met, then back-references, as MFC writes them.
  // Loading a class that is not registered, or not derived from requested, throws badClass; a schema other than the
  // registered one throws badSchema.
  void WriteObject(const CObject* object);
  CObject* ReadObject(const CRuntimeClass* requested);

  CArchive& operator<<(BYTE value) { return WriteValue(value); }
  CArchive& operator<<(WORD value) { return WriteValue(value); }
  CArchive& operator<<(LONG value) { return WriteValue(value); }  // also int: LONG is 32 bits here
  CArchive& operator<<(DWORD value) { return WriteValue(value); }
  CArchive& operator<<(float value) { return WriteValue(value); }
  CArchive& operator<<(double value) { return WriteValue(value); }
  CArchive& operator<<(LONGLONG value) { return WriteValue(value); }
  CArchive& operator<<(ULONGLONG value) { return WriteValue(value); }
  CArchive& operator<<(short value) { return WriteValue((WORD)value); }
  CArchive& operator<<(char value) { return WriteValue((BYTE)value); }
  CArchive& operator<<(bool value) { return WriteValue((BYTE)(value ? 1 : 0)); }
  CArchive& operator<<(const CObject* object) {
    WriteObject(object);
    return *this;
  }

  CArchive& operator>>(BYTE& value) { return ReadValue(value); }
  CArchive& operator>>(WORD& value) { return ReadValue(value); }
  CArchive& operator>>(LONG& value) { return ReadValue(value); }
  CArchive& operator>>(DWORD& value) { return ReadValue(value); }
  CArchive& operator>>(float& value) { return ReadValue(value); }
  CArchive& operator>>(double& value) { return ReadValue(value); }
  CArchive& operator>>(LONGLONG& value) { return ReadValue(value); }
  CArchive& operator>>(ULONGLONG& value) { return ReadValue(value); }
  CArchive& operator>>(short& value);
  CArchive& operator>>(char& value);
  CArchive& operator>>(bool& value);
  CArchive& operator>>(CObject*& object) {
    object = ReadObject(NULL);
    return *this;
  }

  CDocument* m_pDocument;

 private:
  template <class T>
  CArchive& WriteValue(T value) {
    Write(&value, sizeof value);
    return *this;
  }
  // A value of fixed size must be there whole: otherwise CArchiveException::endOfFile.
  template <class T>
  CArchive& ReadValue(T& value) {
    ReadExactly(&value, sizeof value);
    return *this;
  }
  void ReadExactly(void* buffer, UINT count);
  void FillBuffer();
  void WriteClass(const CRuntimeClass* runtimeClass);
  CRuntimeClass* ReadClass(const CRuntimeClass* requested, UINT* schema);
  [[noreturn]] void Fail(int cause) const;

  CFile* m_pFile;
  UINT m_nMode;
  UINT m_nBufSize;
  UINT m_nObjectSchema;
  std::vector<BYTE> m_buffer;  // bytes to write, or bytes read ahead
  size_t m_readPos;
  // Back-references of WriteObject/ReadObject: index 0 is the null object; classes and objects share the numbering.
  std::vector<const void*> m_storedItems;
  std::vector<std::pair<bool, void*>> m_loadedItems;  // (is a class, the class or object)
};

// Texts in MFC's form: the byte length (one byte below 255, else 0xFF and a word below 0xFFFE, else 0xFF, 0xFFFF and
// a double word) followed by the multi-byte characters.
PF_API CArchive& operator<<(CArchive& ar, const CString& text);
PF_API CArchive& operator>>(CArchive& ar, CString& text);
