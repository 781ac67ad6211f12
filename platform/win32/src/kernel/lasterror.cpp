// The calling thread's last error, as GetLastError and SetLastError keep it.
#include <windows.h>

static thread_local DWORD t_lastError = ERROR_SUCCESS;

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD code) { t_lastError = code; }
