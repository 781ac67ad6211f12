// BLOB columns: the stream that presents a file or a memory block to the provider as an ISequentialStream, and the
// BLOB slot through which a rowset moves one BLOB value between the database and a file or a memory block.
#pragma once

#include <objbase.h>
#include <oledb.h>
#include <windows.h>

#include "HollisExport.h"

// Storage results of a stream whose file cannot be read or written (Windows values).
#ifndef STG_E_WRITEFAULT
#define STG_E_WRITEFAULT ((HRESULT)0x8003001DL)
#endif
#ifndef STG_E_READFAULT
#define STG_E_READFAULT ((HRESULT)0x8003001EL)
#endif

// Column codes of a BLOB slot in a type-list binding (CValmoOleRowset::Initialize).
const WORD VALMO_BLOB_MEMORY = 0x4101;  // the slot's data is a memory block
const WORD VALMO_BLOB_FILE = 0x4102;    // the slot's data is a zero-terminated file path

// Result of the BLOB operations of CValmoDataBase for a table without a BLOB column.
const HRESULT VALMO_E_NOBLOBCOLUMN = (HRESULT)0x80000001L;

// Bytes moved per round between the provider's stream and a file or a growing memory block.
const ULONG VALMO_BLOB_CHUNK = 8192;

#pragma pack(push, 1)
// The slot a BLOB column takes in a record: the fields in this order, packed, pointers pointer-sized (48 bytes on a
// 64-bit system). Records are packed, so read and write the fields by value, never through their addresses.
struct ValmoBlobSlot {
  ISequentialStream* pStream;  // the bound value: the provider's stream after a fetch, ours before a write
  ULONG dwStatus;              // DBSTATUS of the value; DBSTATUS_S_TRUNCATED when a block was too small
  ULONG nLength;               // length of the value
  ULONG nBytes;                // memory: capacity of the block on input, bytes read on output; file: bytes written
  void* pData;                 // the memory block, or the zero-terminated file path
  DBOBJECT object;             // flags 0 and IID_ISequentialStream
};
#pragma pack(pop)

const WORD VALMO_BLOB_SLOT_SIZE = (WORD)sizeof(ValmoBlobSlot);
static_assert(sizeof(ValmoBlobSlot) == 28 + sizeof(DBOBJECT) && sizeof(DBOBJECT) == 20,
              "the BLOB slot keeps its fields in order, packed");

// A file or a memory block as a sequential stream; it starts with one reference and deletes itself on its last
// Release. A file stream holds its file open for its whole life.
class HOLLIS_API CValmoBlobWriter : public ISequentialStream {
 public:
  CValmoBlobWriter();
  // A copy would close the shared file twice.
  CValmoBlobWriter(const CValmoBlobWriter&) = delete;
  CValmoBlobWriter& operator=(const CValmoBlobWriter&) = delete;

  // Opens the file: write not 0 creates or truncates it, 0 opens an existing file for shared reading and takes its
  // size. 1 when the file is open, 0 otherwise.
  int Initialize(int write, const char* path);
  // Works on the memory block from its start.
  void Initialize(void* data, ULONG size);

  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  // S_OK with the bytes read; S_FALSE when nothing was left; STG_E_READFAULT when the file cannot be read.
  STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
  // S_OK with the bytes written; STG_E_MEDIUMFULL when the block cannot take them all (it takes what fits);
  // STG_E_WRITEFAULT when the file cannot be written.
  STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;

  virtual ~CValmoBlobWriter();

  HANDLE m_hFile;
  LONG m_cRef;
  ULONG m_nPos;
  ULONG m_nSize;
  void* m_pData;
};
