// Export markers of the platform libraries and the calling-convention words of the Windows headers.
#pragma once

// Every platform library is built with hidden visibility; what a header marks with PF_API is its interface.
#define PF_API __attribute__((visibility("default")))

// The system's own modules mark their exports as they would on Windows.
#define __declspec(x) PF_DECLSPEC_##x
#define PF_DECLSPEC_dllexport __attribute__((visibility("default")))
#define PF_DECLSPEC_dllimport __attribute__((visibility("default")))
#define PF_DECLSPEC_noreturn __attribute__((noreturn))
#define PF_DECLSPEC_novtable
#define PF_DECLSPEC_selectany __attribute__((weak))

#define WINAPI
#define APIENTRY
#define CALLBACK
#define PASCAL
#define __stdcall
#define __cdecl
