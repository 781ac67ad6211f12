// The version of the system the platform stands for.
#include <windows.h>

#include <cstring>

// Reports Windows XP (5.1, build 2600, Service Pack 2) whatever the host runs. The caller must set
// dwOSVersionInfoSize first; another size, or null, fails with ERROR_INSUFFICIENT_BUFFER before
// any field is written.
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
  if (lpVersionInformation == nullptr || lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  lpVersionInformation->dwMajorVersion = 5;
  lpVersionInformation->dwMinorVersion = 1;
  lpVersionInformation->dwBuildNumber = 2600;
  lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::strcpy(lpVersionInformation->szCSDVersion, "Service Pack 2");
  return TRUE;
}
