// What a rowset does with the BLOB slots of its row buffer: prepare them at binding, read the provider's streams
// after a fetch, and give the provider streams of our own before a write. Internal to Hollis.
#pragma once

#include <windows.h>

// Fills the slot's object description and clears its stream, status and length.
void ValmoBlobSlotBind(BYTE* slot);

// After a fetch: reads the provider's stream into the slot's memory block (growing one when none was given) or into
// the file at the slot's path, and releases the stream. A NULL value leaves the slot alone. A block too small for
// the value is filled and the slot's status becomes DBSTATUS_S_TRUNCATED. Failures: the file's creation or write
// error, E_OUTOFMEMORY.
HRESULT ValmoBlobSlotRead(BYTE* slot, WORD code);

// Before a write: a new stream over the slot's memory block or over the file at its path (E_ACCESSDENIED when the
// file cannot be opened for reading); the slot's status becomes 0 and its length the stream's size.
HRESULT ValmoBlobSlotOpenForWrite(BYTE* slot, WORD code);

// Releases the slot's stream (one the provider never received) and clears it.
void ValmoBlobSlotReleaseStream(BYTE* slot);
// Clears the slot's stream after the provider took it.
void ValmoBlobSlotForgetStream(BYTE* slot);
