// What a DXF file stores differently from the objects' own items: angles in degrees, 2D points, handles as text.
#pragma once

#include <string>
#include "db/rbvalue.h"

// True where the file holds the group in degrees while the object files radians (ARC 50/51, TEXT 50/51, ...).
bool pfDxfIsDegrees(const std::string& recordType, int code);
// True where the file holds only X and Y of a point group (LWPOLYLINE vertices, hatch boundary points).
bool pfDxfIsPoint2d(const std::string& recordType, int code);
// The group codes of the Y and Z of a point group (20/30 for 10, 220/230 for 210, 1020/1030 for 1010).
inline int pfDxfYCode(int code) { return code + 10; }
inline int pfDxfZCode(int code) { return code + 20; }
// pfRbValueOf for the group codes a file can hold (-5 to 1071), from a table: a file has millions of groups.
PfRbValue pfDxfValueOf(int code);
// A group that starts a point in a file (its Y and Z follow).
inline bool pfDxfIsPointStart(int code) {
  return (code >= 10 && code <= 18) || code == 210 || (code >= 110 && code <= 112) || (code >= 1010 && code <= 1013);
}
