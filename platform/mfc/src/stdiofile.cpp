// CStdioFile: lines over a CFile, read through a buffer, with the MS C runtime's text mode (CR LF on disk is LF in
// memory, a lone CR stays, Ctrl-Z ends the text) unless the file is opened with typeBinary.
#include <afx.h>

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

const size_t kReadChunk = 4096;
const int kEnd = -1;
const int kCtrlZ = 0x1A;

}  // namespace

CStdioFile::CStdioFile() : m_bText(TRUE), m_bAtEnd(FALSE), m_readPos(0) {}

CStdioFile::CStdioFile(LPCSTR fileName, UINT openFlags) : CStdioFile() {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile() {}

BOOL CStdioFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  m_readBuffer.clear();
  m_readPos = 0;
  m_bAtEnd = FALSE;
  m_bText = (openFlags & typeBinary) ? FALSE : TRUE;
  return CFile::Open(fileName, openFlags & ~(UINT)typeText, error);
}

void CStdioFile::Close() {
  m_readBuffer.clear();
  m_readPos = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  m_readBuffer.clear();
  m_readPos = 0;
  CFile::Abort();
}

// Nothing waits to be written (writes go straight to the file); what was read ahead is given back.
void CStdioFile::Flush() { DropReadBuffer(); }

void CStdioFile::DropReadBuffer() {
  size_t unread = m_readBuffer.size() - m_readPos;
  m_readBuffer.clear();
  m_readPos = 0;
  if (unread) CFile::Seek(-(LONGLONG)unread, current);
}

int CStdioFile::GetRawByte() {
  if (m_readPos >= m_readBuffer.size()) {
    m_readBuffer.resize(kReadChunk);
    m_readPos = 0;
    DWORD read = 0;
    BOOL ok = ::ReadFile(m_hFile, &m_readBuffer[0], (DWORD)kReadChunk, &read, NULL);
    DWORD osError = ok ? 0 : ::GetLastError();
    m_readBuffer.resize(ok ? read : 0);
    if (!ok) AfxThrowFileException(CFileException::genericException, (LONG)osError, m_strFileName);
    if (read == 0) return kEnd;
  }
  return (unsigned char)m_readBuffer[m_readPos++];
}

int CStdioFile::GetChar() {
  if (m_bAtEnd) return kEnd;
  int c = GetRawByte();
  if (!m_bText || c == kEnd) return c;
  if (c == kCtrlZ) {
    m_bAtEnd = TRUE;
    --m_readPos;
    return kEnd;
  }
  if (c == '\r') {
    int next = GetRawByte();
    if (next == '\n') return '\n';
    if (next != kEnd) --m_readPos;  // the byte after a lone CR is read again
  }
  return c;
}

BOOL CStdioFile::ReadString(CString& line) {
  std::string text;
  int c;
  while ((c = GetChar()) != kEnd) {
    text += (char)c;
    if (c == '\n') break;
  }
  // MFC measures what the C runtime read as a C string: an embedded zero byte ends the line there.
  size_t length = text.find('\0');
  if (length == std::string::npos) length = text.size();
  BOOL gotLine = length != 0;
  if (length != 0 && text[length - 1] == '\n') --length;
  line = CString(text.data(), (int)length);
  return gotLine;
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT maxCount) {
  if (buffer == NULL || maxCount == 0) return NULL;
  UINT count = 0;
  BOOL atEnd = FALSE;
  while (count + 1 < maxCount) {
    int c = GetChar();
    if (c == kEnd) {
      atEnd = TRUE;
      break;
    }
    buffer[count++] = (char)c;
    if (c == '\n') break;
  }
  if (count == 0 && atEnd) return NULL;
  buffer[count] = '\0';
  return buffer;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  char* bytes = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count && !m_bAtEnd) {
    // The buffered bytes up to the next one that text mode translates are copied at once; that one goes through
    // GetChar (which also refills the buffer).
    size_t run = 0;
    if (m_readPos < m_readBuffer.size()) {
      const char* from = m_readBuffer.data() + m_readPos;
      const size_t limit = std::min<size_t>(count - done, m_readBuffer.size() - m_readPos);
      while (run < limit && (!m_bText || (from[run] != '\r' && from[run] != kCtrlZ))) ++run;
      std::memcpy(bytes + done, from, run);
      m_readPos += run;
      done += (UINT)run;
    }
    if (run == 0) {
      const int c = GetChar();
      if (c == kEnd) break;
      bytes[done++] = (char)c;
    }
  }
  return done;
}

void CStdioFile::Write(const void* buffer, UINT count) {
  DropReadBuffer();
  const char* bytes = static_cast<const char*>(buffer);
  std::string out;
  out.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    if (m_bText && bytes[i] == '\n') out += '\r';
    out += bytes[i];
  }
  CFile::Write(out.data(), (UINT)out.size());
}

void CStdioFile::WriteString(LPCSTR text) {
  if (text == NULL) AfxThrowInvalidArgException();
  DropReadBuffer();
  // The text a line at a time, a CR put before each LF in text mode.
  const size_t length = std::strlen(text);
  std::string out;
  out.reserve(length + length / 16);
  for (const char* p = text; *p;) {
    const char* end = m_bText ? std::strchr(p, '\n') : NULL;
    if (end == NULL) {
      out.append(p);
      break;
    }
    out.append(p, end).append("\r\n");
    p = end + 1;
  }
  DWORD written = 0;
  if (!out.empty() && (!::WriteFile(m_hFile, out.data(), (DWORD)out.size(), &written, NULL) || written != out.size()))
    AfxThrowFileException(CFileException::diskFull, (LONG)::GetLastError(), m_strFileName);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  DropReadBuffer();
  m_bAtEnd = FALSE;
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_readBuffer.size() - m_readPos); }

ULONGLONG CStdioFile::GetLength() const { return CFile::GetLength(); }
