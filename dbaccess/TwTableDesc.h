// Table and field descriptors: the only schema Hollis knows. Other modules keep them as constant data, so the
// layouts below must not change.
#pragma once

#include <windows.h>

#include <cstddef>

// Column kinds of Tw_Field_Desc::wType.
const WORD TW_TYPE_INTEGER = 1;   // int32 in the record
const WORD TW_TYPE_TEXT = 2;      // zero-terminated char[wSize]
const WORD TW_TYPE_DATETIME = 3;  // DBTIMESTAMP
const WORD TW_TYPE_REAL = 4;      // 8-byte double
const WORD TW_TYPE_NUMERIC = 5;   // DB_NUMERIC
const WORD TW_TYPE_BLOB = 6;      // 40-byte BLOB slot, never bound through a descriptor

// Flag bits of Tw_Field_Desc::wFlags.
const WORD TW_FLAG_WHERE = 0x1;          // criterion of the WHERE clause built from a record
const WORD TW_FLAG_NOT_NULL = 0x2;       // CREATE TABLE writes NOT NULL
const WORD TW_FLAG_KEY = 0x4;            // key clause (leading run) and PRIMARY KEY constraint
const WORD TW_FLAG_IDENTITY = 0x8;       // value made by the identity query when the record holds none
const WORD TW_FLAG_ORDER = 0x10;         // ORDER BY column
const WORD TW_FLAG_FIXED_CHAR = 0x100;   // text created as CHAR instead of VARCHAR
const WORD TW_FLAG_WHERE_EMPTY = 0x200;  // criterion even when 0 or empty

// Database kinds (CValmoDataBase::m_dwDbType); they choose the CREATE TABLE type words.
const DWORD TW_DB_SQLSERVER = 0x101;
const DWORD TW_DB_ORACLE = 0x201;
const DWORD TW_DB_ACCESS = 0x301;  // an Access file through the Jet 4.0 provider

// Names fill their arrays; a name of exactly 24 bytes has no terminator, so read at most this many bytes.
const int TW_NAME_SIZE = 24;

struct Tw_Field_Desc {
  WORD wType;   // TW_TYPE_...
  WORD wSize;   // bytes in the record; for text the buffer length including the zero
  WORD wScale;  // decimal scale of a NUMERIC column (CREATE TABLE only)
  WORD wFlags;  // TW_FLAG_...
  char szFieldName[TW_NAME_SIZE];
};

struct Tw_Table_Desc {
  char szTableName[TW_NAME_SIZE];
  int nFieldCount;   // leading fields of SELECT, WHERE, key, ORDER BY, identity and row binding
  int nCreateCount;  // leading fields of CREATE TABLE and of the BLOB column search
  const Tw_Field_Desc* pFieldDesc;
};

// A record is the field values end to end, each exactly wSize bytes, without padding.
static_assert(sizeof(Tw_Field_Desc) == 32, "Tw_Field_Desc is shared constant data");
static_assert(offsetof(Tw_Field_Desc, wFlags) == 6 && offsetof(Tw_Field_Desc, szFieldName) == 8,
              "Tw_Field_Desc is shared constant data");
static_assert(offsetof(Tw_Table_Desc, nFieldCount) == 24 && offsetof(Tw_Table_Desc, nCreateCount) == 28 &&
                  offsetof(Tw_Table_Desc, pFieldDesc) == 32,
              "Tw_Table_Desc is shared constant data");

// Compile-time facts of a descriptor's field array, for the tables kept as constant data.
template <size_t N>
constexpr int TwFieldCount(const Tw_Field_Desc (&)[N]) {
  return int(N);
}

// The bytes a record of the fields takes.
template <size_t N>
constexpr size_t TwRecordSize(const Tw_Field_Desc (&fields)[N]) {
  size_t size = 0;
  for (size_t i = 0; i < N; ++i) size += fields[i].wSize;
  return size;
}

// The offset of field i in a record of the fields.
template <size_t N>
constexpr size_t TwFieldOffset(const Tw_Field_Desc (&fields)[N], size_t i) {
  size_t offset = 0;
  for (size_t k = 0; k < i; ++k) offset += fields[k].wSize;
  return offset;
}
