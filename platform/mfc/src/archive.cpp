// CArchive and CArchiveException: MFC's binary serialisation format over a CFile, with its buffering, its length
// prefixes for counts and texts, and its class tags and back-references for objects.
#include <afx.h>

#include <algorithm>
#include <cstring>
#include <string>

// Moves typed values, texts and object graphs between memory and a CFile through one byte buffer.
// An archive either stores or loads: storing appends to the buffer and writes it out once it
// reaches its size, while loading refills it and advances a read position. WriteObject and
// ReadObject each keep a list of the classes and objects met so far, and a tag in the stream is an
// index into that list. Both sides must therefore add entries in the same order. Failures are
// thrown as CArchiveException, and Close or Flush must run for buffered output to reach the file.
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// The framework's messages, by cause; %1 is the archive's file name.
const char* const kArchiveMessages[] = {
    "读取或写入 %1 时发生未知错误。",  // none
    "读取或写入 %1 时发生未知错误。",  // genericException
    "试图写入用于读取的 %1。",         // readOnly
    "读取 %1 时意外遇到文件结尾。",    // endOfFile
    "试图读取用于写入的 %1。",         // writeOnly
    "%1 的格式错误。",                 // badIndex
    "读取 %1 时遇到意外的对象。",      // badClass
    "%1 包含的对象版本错误。",         // badSchema
};
const char kUnnamedFile[] = "未命名文件";
// The help context of the first cause, as MFC numbers its archive prompts.
const UINT kFirstArchivePromptId = 0xF140;

// Text prefixes: a byte, then a word, then a double word, then a quad word; 0xFFFE in the word marks a wide text.
const BYTE kByteLengthMax = 0xFF;
const WORD kWordLengthMax = 0xFFFF;
const WORD kWideTextMark = 0xFFFE;
const DWORD kDwordLengthMax = 0xFFFFFFFF;

// Object tags.
const WORD kNullTag = 0;
const WORD kNewClassTag = 0xFFFF;
const WORD kClassTag = 0x8000;
const WORD kBigObjectTag = 0x7FFF;
const DWORD kBigClassTag = 0x80000000;
// A stored schema that accepts older versions of the object.
const UINT kVersionableSchema = 0x80000000;
// Class names longer than this are not MFC's.
const WORD kMaxClassNameLength = 64;

}  // namespace

// --- CArchiveException ---

CArchiveException::CArchiveException(int cause, LPCSTR archiveName) : m_cause(cause), m_strFileName(archiveName) {}

CArchiveException::~CArchiveException() {}

// Builds the message from the table by cause, with causes outside the table falling back to the
// genericException text. The help context is the base plus the cause, so cause 3 gives 0xF143. The
// text is cut to fit: with maxError 16, at most 15 bytes and the terminator are written.
BOOL CArchiveException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) {
  if (helpContext) *helpContext = kFirstArchivePromptId + (UINT)m_cause;
  int causes = (int)(sizeof kArchiveMessages / sizeof kArchiveMessages[0]);
  std::string text = m_cause >= 0 && m_cause < causes ? kArchiveMessages[m_cause] : kArchiveMessages[genericException];
  size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, m_strFileName.IsEmpty() ? kUnnamedFile : (LPCSTR)m_strFileName);
  if (error && maxError > 0) {
    size_t length = std::min<size_t>(text.size(), maxError - 1);
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
  }
  return TRUE;
}

// The exception is allocated on the heap and thrown by pointer, so whoever catches it and does not
// rethrow must call Delete, as the CArchive destructor does.
void AfxThrowArchiveException(int cause, LPCSTR archiveName) { throw new CArchiveException(cause, archiveName); }

// --- CArchive: buffer and raw bytes ---

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_pDocument(NULL),
      m_pFile(file),
      m_nMode(mode),
      m_nBufSize(bufferSize > 0 ? (UINT)bufferSize : 4096),
      m_nObjectSchema((UINT)-1),
      m_readPos(0) {
  // Index 0 is taken in both lists by a null entry, because tag 0 in the stream means a null
  // object. Real classes and objects therefore start at index 1.
  m_storedItems.push_back(NULL);
  m_loadedItems.push_back({false, NULL});
}

CArchive::~CArchive() {
  // With bNoFlushOnDelete set, what is still buffered is dropped by Abort instead of being
  // written. Otherwise Close flushes, and a failure is swallowed because a destructor must not let
  // an exception out.
  if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
  Abort();
}

void CArchive::Fail(int cause) const {
  AfxThrowArchiveException(cause, m_pFile ? (LPCSTR)m_pFile->GetFilePath() : NULL);
}

UINT CArchive::GetObjectSchema() {
  // Outside the loading of an object the value is (UINT)-1. A Serialize that needs the schema more
  // than once has to keep the first answer.
  UINT schema = m_nObjectSchema;
  m_nObjectSchema = (UINT)-1;  // answered once per object, as MFC does
  return schema;
}

void CArchive::Flush() {
  if (!m_pFile) return;
  if (IsStoring()) {
    if (!m_buffer.empty()) m_pFile->Write(m_buffer.data(), (UINT)m_buffer.size());
    m_buffer.clear();
    m_pFile->Flush();
  } else if (m_readPos < m_buffer.size()) {
    // Give back what was read ahead, so that the file stands where the archive does.
    m_pFile->Seek(-(LONGLONG)(m_buffer.size() - m_readPos), CFile::current);
    m_buffer.clear();
    m_readPos = 0;
  }
}

void CArchive::Close() {
  // Flush comes first because it needs the file. If it throws, m_pFile stays set and the archive
  // is still open.
  Flush();
  m_pFile = NULL;
}

void CArchive::Abort() {
  m_pFile = NULL;
  m_buffer.clear();
  m_readPos = 0;
}

void CArchive::Write(const void* buffer, UINT count) {
  if (IsLoading()) Fail(CArchiveException::readOnly);
  if (!m_pFile) Fail(CArchiveException::genericException);
  const BYTE* bytes = static_cast<const BYTE*>(buffer);
  // The bytes are appended before the size is tested, so the buffer may outgrow m_nBufSize for a
  // moment, and a large block goes to the file in one write together with what preceded it.
  m_buffer.insert(m_buffer.end(), bytes, bytes + count);
  if (m_buffer.size() >= m_nBufSize) {
    m_pFile->Write(m_buffer.data(), (UINT)m_buffer.size());
    m_buffer.clear();
  }
}

void CArchive::FillBuffer() {
  // Drops the consumed bytes, keeps the unread ones at the front and reads up to one buffer size
  // behind them. The last resize trims to what the file delivered, so an empty buffer tells Read
  // that the file has ended.
  m_buffer.erase(m_buffer.begin(), m_buffer.begin() + (std::ptrdiff_t)m_readPos);
  m_readPos = 0;
  size_t kept = m_buffer.size();
  m_buffer.resize(kept + m_nBufSize);
  UINT read = m_pFile->Read(m_buffer.data() + kept, m_nBufSize);
  m_buffer.resize(kept + read);
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (IsStoring()) Fail(CArchiveException::writeOnly);
  if (!m_pFile) Fail(CArchiveException::genericException);
  BYTE* out = static_cast<BYTE*>(buffer);
  // Copies piece by piece across refills. A short count is returned at the end of the file instead
  // of an exception; ReadExactly is the variant that throws.
  UINT done = 0;
  while (done < count) {
    if (m_readPos == m_buffer.size()) {
      FillBuffer();
      if (m_buffer.empty()) break;  // the end of the file
    }
    size_t take = std::min<size_t>(count - done, m_buffer.size() - m_readPos);
    std::memcpy(out + done, m_buffer.data() + m_readPos, take);
    m_readPos += take;
    done += (UINT)take;
  }
  return done;
}

void CArchive::ReadExactly(void* buffer, UINT count) {
  if (Read(buffer, count) != count) Fail(CArchiveException::endOfFile);
}

CArchive& CArchive::operator>>(short& value) {
  WORD v;
  ReadValue(v);
  value = (short)v;
  return *this;
}

CArchive& CArchive::operator>>(char& value) {
  BYTE v;
  ReadValue(v);
  value = (char)v;
  return *this;
}

CArchive& CArchive::operator>>(bool& value) {
  BYTE v;
  ReadValue(v);
  value = v != 0;
  return *this;
}

// --- Counts and texts ---

void CArchive::WriteCount(DWORD_PTR count) {
  // The largest value of each width announces the next wider one, so it cannot be stored as a
  // count itself: 65534 is a single word, while 65535 becomes 0xFFFF followed by a double word.
  if (count < kWordLengthMax) {
    *this << (WORD)count;
    return;
  }
  *this << kWordLengthMax;
  if (count < kDwordLengthMax) {
    *this << (DWORD)count;
    return;
  }
  *this << kDwordLengthMax << (ULONGLONG)count;
}

DWORD_PTR CArchive::ReadCount() {
  WORD word;
  *this >> word;
  if (word != kWordLengthMax) return word;
  DWORD dword;
  *this >> dword;
  if (dword != kDwordLengthMax) return dword;
  ULONGLONG quad;
  *this >> quad;
  return (DWORD_PTR)quad;
}

void CArchive::WriteString(LPCSTR text) {
  // Neither a length nor a line end is written, so the caller must add the newline that ReadString
  // looks for.
  if (text) Write(text, (UINT)std::strlen(text));
}

BOOL CArchive::ReadString(CString& text) {
  std::string line;
  char ch;
  // Tells an empty line from the end of the file: a lone newline yields an empty text and TRUE,
  // and only a read that gets no byte at all yields FALSE. A last line without a newline still
  // counts.
  bool any = false;
  while (Read(&ch, 1) == 1) {
    any = true;
    if (ch == '\n') break;
    line += ch;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  text = CString(line.data(), (int)line.size());
  return any ? TRUE : FALSE;
}

CArchive& operator<<(CArchive& ar, const CString& text) {
  size_t length = (size_t)text.GetLength();
  if (length < kByteLengthMax) {
    ar << (BYTE)length;
  } else {
    ar << kByteLengthMax;
    // A length of 0xFFFE must not use the word form, where it would be read as the wide mark, so
    // it moves on to the double word. A text of 300 bytes is stored as 0xFF, then the word 300,
    // then the bytes.
    if (length < kWideTextMark) {
      ar << (WORD)length;
    } else {
      ar << kWordLengthMax;
      if (length < kDwordLengthMax) {
        ar << (DWORD)length;
      } else {
        ar << kDwordLengthMax << (ULONGLONG)length;
      }
    }
  }
  ar.Write(text.GetString(), (UINT)length);
  return ar;
}

namespace {

// The length that follows a 0xFF byte (the wide mark already consumed by the caller when it was one).
ULONGLONG ReadLongLength(CArchive& ar, WORD word) {
  if (word != kWordLengthMax) return word;
  DWORD dword;
  ar >> dword;
  if (dword != kDwordLengthMax) return dword;
  ULONGLONG quad;
  ar >> quad;
  return quad;
}

// Reads exactly length bytes, in pieces, so that a corrupt length fails at the end of the file instead of
// allocating what the file does not hold.
std::string ReadBytes(CArchive& ar, ULONGLONG length) {
  std::string bytes;
  char chunk[4096];
  while (length > 0) {
    UINT take = (UINT)std::min<ULONGLONG>(length, sizeof chunk);
    if (ar.Read(chunk, take) != take) AfxThrowArchiveException(CArchiveException::endOfFile);
    bytes.append(chunk, take);
    length -= take;
  }
  return bytes;
}

}  // namespace

CArchive& operator>>(CArchive& ar, CString& text) {
  // The length comes in steps: byte, word, double word, quad word. After the wide mark the steps
  // start again from a byte, and the length then counts WCHARs, hence the multiplication before
  // the bytes are read.
  BYTE byte;
  ar >> byte;
  ULONGLONG length = byte;
  bool wide = false;
  if (byte == kByteLengthMax) {
    WORD word;
    ar >> word;
    if (word == kWideTextMark) {
      wide = true;
      BYTE wideByte;
      ar >> wideByte;
      length = wideByte;
      if (wideByte == kByteLengthMax) {
        ar >> word;
        length = ReadLongLength(ar, word);
      }
    } else {
      length = ReadLongLength(ar, word);
    }
  }
  if (!wide) {
    std::string bytes = ReadBytes(ar, length);
    text = CString(bytes.data(), (int)bytes.size());
    return ar;
  }
  std::string bytes = ReadBytes(ar, length * sizeof(WCHAR));
  std::u16string chars(bytes.size() / sizeof(WCHAR), u'\0');
  std::memcpy(&chars[0], bytes.data(), bytes.size());
  text = CString((LPCWSTR)chars.c_str(), (int)chars.size());
  return ar;
}

// --- Objects ---

void CArchive::WriteClass(const CRuntimeClass* runtimeClass) {
  // Classes and objects share one list and one numbering. The first object of a class gives the
  // class index 1 and the object index 2; a second object of that class writes 0x8001 for the
  // class and takes index 3.
  auto known = std::find(m_storedItems.begin(), m_storedItems.end(), (const void*)runtimeClass);
  if (known != m_storedItems.end()) {
    DWORD index = (DWORD)(known - m_storedItems.begin());
    // Word tags stop at index 0x7FFE, so a class tag reaches 0xFFFE at most and cannot be mistaken
    // for the new-class tag 0xFFFF. Higher indexes follow the 0x7FFF mark as a double word.
    if (index < kBigObjectTag) {
      *this << (WORD)(kClassTag | index);
    } else {
      *this << kBigObjectTag << (DWORD)(kBigClassTag | index);
    }
    return;
  }
  WORD nameLength = (WORD)std::strlen(runtimeClass->m_lpszClassName);
  *this << kNewClassTag << (WORD)runtimeClass->m_wSchema << nameLength;
  Write(runtimeClass->m_lpszClassName, nameLength);
  m_storedItems.push_back(runtimeClass);
}

void CArchive::WriteObject(const CObject* object) {
  if (!object) {
    *this << kNullTag;
    return;
  }
  auto known = std::find(m_storedItems.begin(), m_storedItems.end(), (const void*)object);
  if (known != m_storedItems.end()) {
    DWORD index = (DWORD)(known - m_storedItems.begin());
    if (index < kBigObjectTag) {
      *this << (WORD)index;
    } else {
      *this << kBigObjectTag << index;
    }
    return;
  }
  CRuntimeClass* runtimeClass = object->GetRuntimeClass();
  if (runtimeClass->m_wSchema == 0xFFFF) Fail(CArchiveException::badClass);  // not serializable
  WriteClass(runtimeClass);
  // Recorded before Serialize, so that an object reached again from its own members is written as
  // a back-reference instead of recursing without end. The class must already be in the list, as
  // loading adds it first too.
  m_storedItems.push_back(object);
  const_cast<CObject*>(object)->Serialize(*this);
}

// The class of the next object, or null when the tag refers to an object read before (its tag in *objectTag).
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema) {
  WORD tag;
  *this >> tag;
  DWORD objectTag;
  if (tag == kBigObjectTag) {
    *this >> objectTag;
  } else {
    // Moves the class bit of a word tag to the top of a double word, so that both tag sizes are
    // tested alike: 0x8001 becomes 0x80000001, class index 1.
    objectTag = ((DWORD)(tag & kClassTag) << 16) | (tag & ~kClassTag);
  }
  if (tag != kNewClassTag && !(objectTag & kBigClassTag)) {
    *schema = objectTag;  // an object reference: its index
    return NULL;
  }
  CRuntimeClass* runtimeClass = NULL;
  WORD storedSchema = 0;
  if (tag == kNewClassTag) {
    WORD nameLength;
    *this >> storedSchema >> nameLength;
    if (nameLength == 0 || nameLength > kMaxClassNameLength) Fail(CArchiveException::badClass);
    std::string name = ReadBytes(*this, nameLength);
    runtimeClass = CRuntimeClass::FromName(name.c_str());
    if (!runtimeClass) Fail(CArchiveException::badClass);
    m_loadedItems.push_back({true, runtimeClass});
  } else {
    DWORD index = objectTag & ~kBigClassTag;
    // The index comes from the file, so it must lie inside the list and name an entry flagged as a
    // class before the stored pointer is cast.
    if (index == 0 || index >= m_loadedItems.size() || !m_loadedItems[index].first) Fail(CArchiveException::badIndex);
    runtimeClass = static_cast<CRuntimeClass*>(m_loadedItems[index].second);
    storedSchema = (WORD)runtimeClass->m_wSchema;
  }
  if (!(runtimeClass->m_wSchema & kVersionableSchema) && runtimeClass->m_wSchema != storedSchema)
    Fail(CArchiveException::badSchema);
  if (requested && !runtimeClass->IsDerivedFrom(requested)) Fail(CArchiveException::badClass);
  *schema = storedSchema;
  return runtimeClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
  UINT schemaOrIndex = 0;
  CRuntimeClass* runtimeClass = ReadClass(requested, &schemaOrIndex);
  if (!runtimeClass) {
    if (schemaOrIndex == kNullTag) return NULL;
    // The flag is checked here the other way round: a reference that points at a class entry is
    // refused, since its pointer is no CObject.
    if (schemaOrIndex >= m_loadedItems.size() || m_loadedItems[schemaOrIndex].first) Fail(CArchiveException::badIndex);
    CObject* object = static_cast<CObject*>(m_loadedItems[schemaOrIndex].second);
    if (!object) Fail(CArchiveException::badIndex);  // an object whose loading failed
    if (requested && !object->IsKindOf(requested)) Fail(CArchiveException::badClass);
    return object;
  }
  CObject* object = runtimeClass->CreateObject();
  if (!object) AfxThrowMemoryException();
  // Added before Serialize, matching WriteObject, so that references back to this object resolve
  // while its members are still being read and the indexes stay in step.
  m_loadedItems.push_back({false, object});
  m_nObjectSchema = schemaOrIndex;
  try {
    object->Serialize(*this);
  } catch (...) {
    m_loadedItems.back().second = NULL;
    delete object;
    throw;
  }
  return object;
}
