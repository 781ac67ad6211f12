// SQL text built from table descriptors: SELECT, CREATE TABLE, the identity query and the WHERE, key and ORDER BY
// clauses that the accessor appends to them.
#pragma once

#include "HollisExport.h"
#include "TwTableDesc.h"

// The library's own statement buffers. A caller appending one text after another passes the room left.
const int TW_SQL_TEXT_SIZE = 4096;

// A builder whose text does not fit textSize bytes (zero included), or that cannot form a sound statement, writes
// an empty text (when textSize > 0) and returns TW_SQL_FAILED; the caller must not run the statement.
const int TW_SQL_FAILED = -1;
// Make_Table_Ident answers -1 for "no identity query needed", so its failure is a code of its own.
const int TW_IDENT_NOT_NEEDED = -1;
const int TW_IDENT_FAILED = -2;

// Table names are written bracketed ("[17]"), so that tables named by a number work; column names stay plain.
// Text values are quoted with their quotes doubled; integers are written in decimal.

// "SELECT a, b FROM [T]" over the first nFieldCount fields; the length, or TW_SQL_FAILED (also for no field).
HOLLIS_API int Make_Table_Select(char* text, const Tw_Table_Desc* table, int textSize = TW_SQL_TEXT_SIZE);

// "CREATE TABLE [T] ( ... )" over the first nCreateCount fields, with the type words of dbType (TW_DB_...);
// the length, or TW_SQL_FAILED (also for no field, an unknown type code or database kind).
HOLLIS_API int Make_Table_Create(ULONG dbType, char* text, const Tw_Table_Desc* table, int textSize = TW_SQL_TEXT_SIZE);

// "SELECT MAX(id) FROM [T] WHERE key = value AND ..." when the record needs an identity value: the offset of the
// identity value in the record. TW_IDENT_NOT_NEEDED when it holds one already, or the table has no identity field
// that follows nothing but key fields (the text is then empty); TW_IDENT_FAILED when the text does not fit.
HOLLIS_API int Make_Table_Ident(char* text, const char* record, const Tw_Table_Desc* table,
                                int textSize = TW_SQL_TEXT_SIZE);

// " WHERE k1 = v1 AND ..." over the leading run of key fields whose values are set; 0 and an empty text when no
// key value is set (no criterion), else the length, or TW_SQL_FAILED.
HOLLIS_API int Make_Table_Index(char* text, const char* record, const Tw_Table_Desc* table,
                                int textSize = TW_SQL_TEXT_SIZE);

// " WHERE c1 = v1 AND ..." over the criterion fields whose values are set (or flagged TW_FLAG_WHERE_EMPTY); 0 and
// an empty text when there is no criterion, else the length, or TW_SQL_FAILED.
HOLLIS_API int Make_Table_Where(char* text, const char* record, const Tw_Table_Desc* table,
                                int textSize = TW_SQL_TEXT_SIZE);

// " ORDER BY a, b" over the order fields; 0 and an empty text when there are none, else the length, or
// TW_SQL_FAILED.
HOLLIS_API int Make_Table_Order(char* text, const Tw_Table_Desc* table, int textSize = TW_SQL_TEXT_SIZE);

// "[T]": the table name as the builders write it, for the statements the accessor writes itself ("DELETE FROM",
// "DROP TABLE", the BLOB query); the length, or TW_SQL_FAILED.
HOLLIS_API int Make_Table_Name(char* text, const Tw_Table_Desc* table, int textSize = TW_SQL_TEXT_SIZE);
