// Which groups a DXF file stores in degrees or as 2D points, per record type.
#include "dxfcodes.h"

#include "dxfproxy.h"
#include "dxfread.h"
#include "pflog.h"

namespace {

// Answers what a group code means in a DXF file: its value kind comes from a table filled once,
// its degree and 2D-point status from comparing record type and code.
const int kFirstCode = -5, kLastCode = 1071;

struct ValueTable {
  ValueTable() {
    for (int code = kFirstCode; code <= kLastCode; ++code) kinds[code - kFirstCode] = pfRbValueOf(code);
  }
  // Both ends count: 1071 - (-5) + 1 = 1077 entries, with code 0 at index 5.
  PfRbValue kinds[kLastCode - kFirstCode + 1];
};

}  // namespace

PfRbValue pfDxfValueOf(int code) {
  static const ValueTable table;
  // Codes outside the table must bypass it: 1072 would index entry 1077, one past the end.
  return code >= kFirstCode && code <= kLastCode ? table.kinds[code - kFirstCode] : pfRbValueOf(code);
}

void pfDxfNoteReplaced(const AcDbObject* obj, int code, long value, const char* kept) {
  // Room for 16 hex digits and the NUL; "?" stays for an object without an id.
  char handle[17] = "?";
  if (!obj->objectId().isNull()) obj->objectId().handle().getIntoAsciiBuffer(handle);
  PfLog("DXF: %s %s: group %d holds %ld, out of its range: %s is kept", pfDxfRecordName(obj), handle, code, value,
        kept);
}

bool pfDxfIsDegrees(const std::string& type, int code) {
  if (code == 50)
    return type == "ARC" || type == "TEXT" || type == "ATTDEF" || type == "ATTRIB" || type == "INSERT" ||
           type == "SHAPE" || type == "VERTEX" || type == "POINT" || type == "STYLE" || type == "DIMENSION";
  if (code == 51) return type == "ARC" || type == "TEXT" || type == "ATTDEF" || type == "ATTRIB" || type == "SHAPE";
  return code == 52 && (type == "HATCH" || type == "DIMENSION");
}

bool pfDxfIsPoint2d(const std::string& type, int code) {
  if (type == "LWPOLYLINE") return code == 10;
  if (type == "HATCH") return code == 10 || code == 11 || code == 12 || code == 13;
  return false;
}
