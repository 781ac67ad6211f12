// Named events and waiting on kernel objects (events and processes). Included by winbase.h.
// An event name is shared by the processes of one platform runtime folder; a named event exists while a living
// process holds a handle to it, so a process that ends or is killed leaves nothing behind.
#pragma once

#include "windef.h"

struct _SECURITY_ATTRIBUTES;

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 258L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)

#define SYNCHRONIZE 0x00100000L
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS 0x001F0003

// Creates the event, or opens the one of that name (then GetLastError gives ERROR_ALREADY_EXISTS and the reset mode
// and initial state given here are ignored, as on Windows; a new event leaves 0). Security attributes are ignored:
// every event has the default security. A null or empty name makes an event of this process only.
PF_API HANDLE CreateEventA(struct _SECURITY_ATTRIBUTES* lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                           LPCSTR lpName);
// Opens an existing named event; null with ERROR_FILE_NOT_FOUND when no living process holds one of that name.
PF_API HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
PF_API BOOL SetEvent(HANDLE hEvent);
PF_API BOOL ResetEvent(HANDLE hEvent);

// Waits for an event (a satisfied wait resets an auto-reset event) or a process (signalled once it has ended), 0
// testing without waiting. WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE.
PF_API DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

#define CreateEvent CreateEventA
#define OpenEvent OpenEventA
