// Marks the classes, functions and data that the main plug-in exports to the other modules.
#pragma once

#include <windows.h>

#ifdef KORVEL_BUILD
#define KORVEL_API __declspec(dllexport)
#else
#define KORVEL_API __declspec(dllimport)
#endif

// The plug-in's module file, by which other modules and the host find it.
#define VALMO_KORVEL_MODULE "Korvel.arx"
