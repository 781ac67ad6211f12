// Export marker of Hollis.dll: its own sources export, every other module imports.
#pragma once

#include <windows.h>

#ifdef HOLLIS_BUILD
#define HOLLIS_API __declspec(dllexport)
#else
#define HOLLIS_API __declspec(dllimport)
#endif
