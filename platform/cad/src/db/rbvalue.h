// Which member of resval a node of a given type or group code uses: the one rule behind allocation, release,
// copying and acutBuildList's argument widths.
#pragma once

#include "adsdef.h"

enum class PfRbValue { None, Real, Point, Short, Long, String, Name, Binary, LongPtr, Int64 };

PfRbValue pfRbValueOf(int restype);
// A deep copy of one node (its next is null); null when out of memory.
resbuf* pfCopyRbNode(const resbuf* node);
// A deep copy of a chain.
resbuf* pfCopyRbChain(const resbuf* chain);
// A copy of the nodes from first up to (not including) end; null when memory runs out.
resbuf* pfCopyRbRange(const resbuf* first, const resbuf* end);
// A new text in the host's allocator.
char* pfNewHostString(const char* text);
resbuf* pfNewStringRb(int code, const char* text);
resbuf* pfNewShortRb(int code, int value);
resbuf* pfNewLongRb(int code, int32_t value);
resbuf* pfNewRealRb(int code, double value);
resbuf* pfNewPointRb(int code, double x, double y, double z);
resbuf* pfNewNameRb(int code, Adesk::LongPtr first, Adesk::LongPtr second = 0);
// Appends node after tail (tail may be null with head null), returning the new tail.
resbuf* pfAppendRb(resbuf*& head, resbuf* tail, resbuf* node);
