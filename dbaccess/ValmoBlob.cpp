// CValmoBlobWriter: a file or a memory block as the ISequentialStream through which BLOB values pass.
#include "ValmoBlob.h"

#include <cstring>

// Serves bytes from a file or a memory block through Read and Write, and m_hFile decides which: a
// valid handle means the file, INVALID_HANDLE_VALUE the block. One of the Initialize overloads
// comes first. A block is then walked by m_nPos up to m_nSize, while a file keeps its position in
// its handle. The reference count of 1 belongs to the creator, who gives it up with Release.
CValmoBlobWriter::CValmoBlobWriter() : m_hFile(INVALID_HANDLE_VALUE), m_cRef(1), m_nPos(0), m_nSize(0), m_pData(NULL) {}

CValmoBlobWriter::~CValmoBlobWriter() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

int CValmoBlobWriter::Initialize(int write, const char* path) {
  // Closes the file of an earlier call, whose handle would otherwise be lost when m_hFile is
  // overwritten.
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_pData = NULL;
  m_nPos = 0;
  m_nSize = 0;
  if (write)
    m_hFile = CreateFile(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  else
    m_hFile = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (m_hFile == INVALID_HANDLE_VALUE) return 0;
  // Read does not use this size for a file; ValmoBlobSlotOpenForWrite reports it to the provider
  // as the value's length.
  if (!write) m_nSize = GetFileSize(m_hFile, NULL);
  return 1;
}

void CValmoBlobWriter::Initialize(void* data, ULONG size) {
  m_pData = data;
  m_nSize = size;
  m_nPos = 0;
}

STDMETHODIMP CValmoBlobWriter::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream)) {
    *ppvObject = static_cast<ISequentialStream*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = NULL;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CValmoBlobWriter::AddRef() { return (ULONG)++m_cRef; }

STDMETHODIMP_(ULONG) CValmoBlobWriter::Release() {
  // Kept in a local because the member is gone once the object has deleted itself.
  LONG count = --m_cRef;
  if (count == 0) delete this;
  return (ULONG)count;
}

STDMETHODIMP CValmoBlobWriter::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (cb == 0) return S_OK;
  if (pcbRead) *pcbRead = 0;
  if (!pv) return STG_E_INVALIDPOINTER;
  ULONG done = 0;
  if (m_hFile == INVALID_HANDLE_VALUE) {
    // With 2 bytes left, a request for 5 gives 2 and S_OK, and the next call gives S_FALSE.
    ULONG left = m_nPos < m_nSize ? m_nSize - m_nPos : 0;
    done = cb < left ? cb : left;
    if (done == 0) return S_FALSE;
    std::memcpy(pv, (BYTE*)m_pData + m_nPos, done);
    m_nPos += done;
  } else {
    DWORD read = 0;
    if (!ReadFile(m_hFile, pv, cb, &read, NULL)) return STG_E_READFAULT;
    // ReadFile reports the end of a file as success with no bytes.
    if (read == 0) return S_FALSE;
    done = read;
  }
  if (pcbRead) *pcbRead = done;
  return S_OK;
}

STDMETHODIMP CValmoBlobWriter::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  if (!pv) return STG_E_INVALIDPOINTER;
  if (pcbWritten) *pcbWritten = 0;
  if (cb == 0) return S_OK;
  if (m_hFile == INVALID_HANDLE_VALUE) {
    // Without a block the room is 0, so nothing is copied.
    ULONG room = m_pData && m_nPos < m_nSize ? m_nSize - m_nPos : 0;
    ULONG done = cb < room ? cb : room;
    if (done > 0) std::memcpy((BYTE*)m_pData + m_nPos, pv, done);
    m_nPos += done;
    if (pcbWritten) *pcbWritten = done;
    return done == cb ? S_OK : STG_E_MEDIUMFULL;
  }
  DWORD written = 0;
  BOOL ok = WriteFile(m_hFile, pv, cb, &written, NULL);
  if (pcbWritten) *pcbWritten = written;
  return ok && written == cb ? S_OK : STG_E_WRITEFAULT;
}
