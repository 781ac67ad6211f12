// BLOB slots in a rowset's row buffer: reading the provider's stream into a memory block or a file after a fetch,
// and handing the provider a stream of our own before an insert or an update.
#include "ValmoBlobRowset.h"

#include <objbase.h>

#include <cstring>

#include "ValmoBlob.h"

namespace {

// The slot lies packed inside a record: it is read and written whole.
ValmoBlobSlot LoadSlot(const BYTE* place) {
  ValmoBlobSlot slot;
  std::memcpy(&slot, place, sizeof(slot));
  return slot;
}

void StoreSlot(BYTE* place, const ValmoBlobSlot& slot) { std::memcpy(place, &slot, sizeof(slot)); }

HRESULT LastErrorResult() {
  DWORD error = GetLastError();
  return error != 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// Into the caller's block, as much as it holds; one byte more tells that the value was cut.
void ReadIntoBlock(ISequentialStream* stream, ValmoBlobSlot& slot) {
  ULONG done = 0;
  stream->Read(slot.pData, slot.nBytes, &done);
  slot.nBytes = done;
  BYTE more = 0;
  ULONG extra = 0;
  if (stream->Read(&more, 1, &extra) == S_OK && extra > 0) slot.dwStatus = DBSTATUS_S_TRUNCATED;
}

// Into a block of task memory that grows fourfold whenever the next chunk would not fit; the caller frees it.
HRESULT ReadIntoNewBlock(ISequentialStream* stream, ValmoBlobSlot& slot) {
  BYTE* block = NULL;
  SIZE_T capacity = 0;
  ULONG total = 0;
  for (;;) {
    if (total + VALMO_BLOB_CHUNK > capacity) {
      SIZE_T grown = capacity == 0 ? VALMO_BLOB_CHUNK : capacity * 4;
      BYTE* larger = (BYTE*)CoTaskMemRealloc(block, grown);
      if (!larger) {
        CoTaskMemFree(block);
        return E_OUTOFMEMORY;
      }
      block = larger;
      capacity = grown;
    }
    ULONG done = 0;
    HRESULT hr = stream->Read(block + total, VALMO_BLOB_CHUNK, &done);
    total += done;
    if (hr != S_OK || done < VALMO_BLOB_CHUNK) break;
  }
  slot.pData = block;
  slot.nBytes = total;
  return S_OK;
}

HRESULT ReadIntoFile(ISequentialStream* stream, ValmoBlobSlot& slot) {
  CValmoBlobWriter* file = new CValmoBlobWriter;
  if (!file->Initialize(1, (const char*)slot.pData)) {
    HRESULT failure = LastErrorResult();
    file->Release();
    return failure;
  }
  slot.nBytes = 0;
  BYTE chunk[VALMO_BLOB_CHUNK];
  HRESULT result = S_OK;
  for (;;) {
    ULONG done = 0;
    HRESULT hr = stream->Read(chunk, VALMO_BLOB_CHUNK, &done);
    if (done > 0) {
      ULONG written = 0;
      result = file->Write(chunk, done, &written);
      slot.nBytes += written;
      if (FAILED(result)) break;
    }
    if (hr != S_OK || done < VALMO_BLOB_CHUNK) break;
  }
  file->Release();
  return result;
}

}  // namespace

void ValmoBlobSlotBind(BYTE* place) {
  ValmoBlobSlot slot = LoadSlot(place);
  slot.pStream = NULL;
  slot.dwStatus = 0;
  slot.nLength = 0;
  slot.object.dwFlags = 0;
  slot.object.iid = IID_ISequentialStream;
  StoreSlot(place, slot);
}

HRESULT ValmoBlobSlotRead(BYTE* place, WORD code) {
  ValmoBlobSlot slot = LoadSlot(place);
  if (slot.dwStatus != DBSTATUS_S_OK || !slot.pStream) return S_OK;
  ISequentialStream* stream = slot.pStream;
  HRESULT hr = S_OK;
  if (code == VALMO_BLOB_FILE)
    hr = ReadIntoFile(stream, slot);
  else if (slot.pData)
    ReadIntoBlock(stream, slot);
  else
    hr = ReadIntoNewBlock(stream, slot);
  stream->Release();
  slot.pStream = NULL;
  StoreSlot(place, slot);
  return hr;
}

HRESULT ValmoBlobSlotOpenForWrite(BYTE* place, WORD code) {
  ValmoBlobSlot slot = LoadSlot(place);
  CValmoBlobWriter* stream = new CValmoBlobWriter;
  if (code == VALMO_BLOB_FILE) {
    if (!stream->Initialize(0, (const char*)slot.pData)) {
      stream->Release();
      return E_ACCESSDENIED;
    }
  } else {
    stream->Initialize(slot.pData, slot.nBytes);
  }
  slot.pStream = stream;
  slot.dwStatus = DBSTATUS_S_OK;
  slot.nLength = stream->m_nSize;
  StoreSlot(place, slot);
  return S_OK;
}

void ValmoBlobSlotReleaseStream(BYTE* place) {
  ValmoBlobSlot slot = LoadSlot(place);
  if (slot.pStream) slot.pStream->Release();
  slot.pStream = NULL;
  StoreSlot(place, slot);
}

void ValmoBlobSlotForgetStream(BYTE* place) {
  ValmoBlobSlot slot = LoadSlot(place);
  slot.pStream = NULL;
  StoreSlot(place, slot);
}
