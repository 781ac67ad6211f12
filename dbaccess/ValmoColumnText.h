// The text form of one bound column value, both ways, by the OLE DB type the column is bound as; used by the
// rowset's GetColumnString and SetColumnString.
#pragma once

#include <oledb.h>
#include <windows.h>

#include "HollisExport.h"

// One bound column of a rowset: the type it is bound as (or a BLOB code), the bytes its value takes in the row
// buffer, its scale, where the value lies in the row buffer, and its name (all-column binding only).
struct ValmoOleColumn {
  WORD wType;
  WORD wSize;
  WORD wScale;
  WORD wOffset;
  char szColName[24];
};

// Text of a type without a text form of its own.
#define VALMO_UNKNOWN_TYPE_TEXT "---UnKnown---"

// Bytes that ValmoColumnToText may write for this column, terminator included: for text columns what the bound
// value can hold, for the other types their widest text. A caller's buffer of this size is never overrun.
HOLLIS_API int ValmoColumnTextSize(const ValmoOleColumn& column);

// Writes the value (at `value`, column.wSize bytes, possibly unaligned) as text, at most ValmoColumnTextSize bytes
// with the terminator; a text value is cut before a double-byte character that would not fit, never through it.
HOLLIS_API void ValmoColumnToText(const ValmoOleColumn& column, const BYTE* value, char* text);

// Converts the text into the value (column.wSize bytes at `value`).
HOLLIS_API void ValmoTextToColumn(const ValmoOleColumn& column, const char* text, BYTE* value);
