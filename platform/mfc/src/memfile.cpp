// CMemFile and CSharedFile: files held in memory, grown in steps; the shared file's memory is a global memory block
// that can be handed to the clipboard or to OLE.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "afx.h"

// Implements file reads, writes and seeks on one memory buffer. Write and SetLength call GrowFile
// when capacity runs out, and it gets memory through the virtual Alloc and Realloc, which
// CSharedFile redirects to a locked global block. The file length and the buffer size are kept
// apart, since capacity is often larger. m_bAutoDelete tells whether the file frees the buffer
// itself.
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes),
      m_nPosition(0),
      m_nBufferSize(0),
      m_nFileSize(0),
      m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  // Calls made in a destructor do not reach a derived class, so this is CMemFile's own Free.
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = lpBuffer;
  m_nGrowBytes = nGrowBytes;
  m_nPosition = 0;
  m_nBufferSize = nBufferSize;
  // With no growth the buffer counts as existing content. Otherwise the file starts empty and the
  // buffer is spare room, which growing passes to Realloc, so for CMemFile it must come from
  // malloc.
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* buffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
  return buffer;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) { return static_cast<BYTE*>(std::realloc(lpMem, nBytes)); }

void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  if (m_nGrowBytes == 0) AfxThrowMemoryException();  // a caller's fixed buffer
  // Capacity rises in whole steps: from 1024 with a step of 1024, a need of 2500 ends at 3072.
  SIZE_T size = m_nBufferSize;
  while (size < dwNewLen) size += m_nGrowBytes;
  BYTE* grown = m_lpBuffer == nullptr ? Alloc(size) : Realloc(m_lpBuffer, size);
  // Thrown before the members change, so the old buffer and size still stand.
  if (grown == nullptr) AfxThrowMemoryException();
  m_lpBuffer = grown;
  m_nBufferSize = size;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  // The position can lie beyond the end after a Seek; that reads as end of file.
  if (m_nPosition >= m_nFileSize || count == 0) return 0;
  const UINT read = UINT(std::min<SIZE_T>(count, m_nFileSize - m_nPosition));
  std::memcpy(buffer, m_lpBuffer + m_nPosition, read);
  m_nPosition += read;
  return read;
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (m_nPosition + count > m_nBufferSize) GrowFile(m_nPosition + count);
  std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
  m_nPosition += count;
  // Overwriting in the middle leaves the length as it was.
  m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  // Any origin other than begin or current counts from the end: length 100 and offset -10 give 90.
  // Moving past the end is allowed and allocates nothing.
  LONGLONG base = from == CFile::begin ? 0 : from == CFile::current ? LONGLONG(m_nPosition) : LONGLONG(m_nFileSize);
  if (base + offset < 0) AfxThrowFileException(CFileException::badSeek);
  m_nPosition = SIZE_T(base + offset);
  return m_nPosition;
}

ULONGLONG CMemFile::GetPosition() const { return m_nPosition; }

ULONGLONG CMemFile::GetLength() const { return m_nFileSize; }

void CMemFile::SetLength(ULONGLONG newLength) {
  if (newLength > m_nBufferSize) GrowFile(SIZE_T(newLength));
  if (newLength > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, SIZE_T(newLength) - m_nFileSize);
  m_nFileSize = SIZE_T(newLength);
  // Shortening the file pulls the position back to the new end.
  m_nPosition = std::min(m_nPosition, m_nFileSize);
}

void CMemFile::Close() {
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
}

void CMemFile::Abort() { Close(); }

void CMemFile::Flush() {}

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_hGlobalMemory(NULL), m_bAllowGrow(TRUE) {}

CSharedFile::~CSharedFile() {
  // Done here because the base destructor would pass global memory to std::free; the null pointer
  // then makes it skip the buffer.
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
}

BYTE* CSharedFile::Alloc(SIZE_T nBytes) {
  HGLOBAL block = ::GlobalAlloc(m_nAllocFlags, nBytes);
  if (block == NULL) return nullptr;
  m_hGlobalMemory = block;
  return static_cast<BYTE*>(::GlobalLock(block));
}

BYTE* CSharedFile::Realloc(BYTE*, SIZE_T nBytes) {
  // The null result makes GrowFile throw a memory exception.
  if (!m_bAllowGrow) return nullptr;
  ::GlobalUnlock(m_hGlobalMemory);
  // Unlocked just before, since a locked block cannot be moved to a larger place.
  HGLOBAL grown = ::GlobalReAlloc(m_hGlobalMemory, nBytes, m_nAllocFlags);
  if (grown == NULL) {
    ::GlobalLock(m_hGlobalMemory);
    return nullptr;
  }
  m_hGlobalMemory = grown;
  return static_cast<BYTE*>(::GlobalLock(grown));
}

void CSharedFile::Free(BYTE*) {
  if (m_hGlobalMemory == NULL) return;
  ::GlobalUnlock(m_hGlobalMemory);
  ::GlobalFree(m_hGlobalMemory);
  m_hGlobalMemory = NULL;
}

// The block is returned unlocked and belongs to the caller. It may be larger than the data, so
// read GetLength first, as the length is reset here.
HGLOBAL CSharedFile::Detach() {
  HGLOBAL block = m_hGlobalMemory;
  if (block != NULL) ::GlobalUnlock(block);
  m_hGlobalMemory = NULL;
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
  return block;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
  Close();
  m_hGlobalMemory = hGlobalMemory;
  m_lpBuffer = static_cast<BYTE*>(::GlobalLock(hGlobalMemory));
  // The whole block counts as content, including any bytes GlobalAlloc added by rounding up.
  m_nBufferSize = m_nFileSize = ::GlobalSize(hGlobalMemory);
  m_nPosition = 0;
  m_bAllowGrow = bAllowGrow;
  // A block that may not grow also stays the caller's to free.
  m_bAutoDelete = bAllowGrow;
}
