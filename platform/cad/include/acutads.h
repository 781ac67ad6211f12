// The host's utility functions: resbuf chains, host-allocated strings, ads_name helpers and command-line output.
#pragma once

#include <cstdarg>
#include "adsdef.h"

// Node of type rtype with a zeroed value; null when out of memory.
PF_API struct resbuf* acutNewRb(int rtype);
// Releases a whole chain, with the texts and binary chunks its nodes own.
PF_API int acutRelRb(struct resbuf* rb);
// Pairs of (type or group code, value) ending with 0; each value is passed with its type's width:
// RTSHORT and 60-79-like codes an int, RTLONG and 90-99-like codes an int32_t, reals a double, texts a const char*,
// points an ads_point (double*), names an ads_name (Adesk::LongPtr*), 1004 a const ads_binary*; RTLB/RTLE/RTDOTE/RTNIL/
// RTT/RTVOID and -3 take no value. Null when a type is unknown or memory runs out.
PF_API struct resbuf* acutBuildList(int rtype, ...);
// A copy of text in the host's allocator, for a resbuf.
PF_API int acutNewString(const char* text, char*& newText);
PF_API int acutDelString(char*& text);
PF_API int acutUpdString(const char* text, char*& newText);

// Writes to the command line (UTF-8 towards the terminal); formats with the MS runtime's rules.
PF_API int acutPrintf(const char* format, ...);
PF_API int acutPrintfV(const char* format, va_list args);

PF_API double acutDistance(const ads_point p1, const ads_point p2);
PF_API double acutAngle(const ads_point p1, const ads_point p2);
PF_API void acutPolar(const ads_point pt, double angle, double dist, ads_point result);
// RTNORM when the text matches the pattern (# digit, @ letter, . other, * any run, ? any character,
// ~ not, [...] one of, "," alternatives, ` takes the next character literally), else RTERROR. Case counts.
PF_API int acutWcMatch(const char* string, const char* pattern);
PF_API int acutWcMatchEx(const char* string, const char* pattern, bool ignoreCase);
PF_API int acutCvUnit(double value, const char* oldUnit, const char* newUnit, double* result);

inline void ads_name_set(const ads_name from, ads_name to) {
  to[0] = from[0];
  to[1] = from[1];
}
inline void ads_name_clear(ads_name name) { name[0] = name[1] = 0; }
inline bool ads_name_nil(const ads_name name) { return name[0] == 0 && name[1] == 0; }
inline bool ads_name_equal(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }
inline void ads_point_set(const ads_point from, ads_point to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}
#define acutNameSet ads_name_set
#define acutNameClear ads_name_clear
#define acutNameNil ads_name_nil
#define acutNameEqual ads_name_equal
#define acutPointSet ads_point_set
