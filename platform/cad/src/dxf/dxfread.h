// Reading one subclass's items from a DXF filer: the items up to the next subclass marker or extended data.
#pragma once

#include "dbfiler.h"

// Consumes the (100 . name) marker when it is there (entity lists may leave it out), then hands every item of
// the subclass to take(item); the loop stops before the next marker, extended data or the end.
template <class Take>
Acad::ErrorStatus pfReadSubclass(AcDbDxfFiler* filer, const char* name, Take take) {
  filer->atSubclassData(name);
  resbuf item;
  while (filer->readItem(&item) == Acad::eOk) {
    if (item.restype == AcDb::kDxfSubclass || item.restype == AcDb::kDxfXDataStart ||
        item.restype >= AcDb::kDxfXdAsciiString) {
      filer->pushBackItem();
      break;
    }
    take(item);
  }
  return filer->filerStatus();
}

// A value read from a file that its kind cannot hold is replaced by the default, never stored: the log says so,
// naming the record by its type and handle.
void pfDxfNoteReplaced(const AcDbObject* obj, int code, long value, const char* kept);

// An item's text; an item without one reads as empty.
inline const char* pfItemText(const resbuf& item) { return item.resval.rstring != nullptr ? item.resval.rstring : ""; }

inline AcGePoint3d pfItemPoint(const resbuf& item) {
  return AcGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}

inline AcGeVector3d pfItemVector(const resbuf& item) {
  return AcGeVector3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}

inline AcDbObjectId pfItemId(const resbuf& item) {
  AcDbObjectId id;
  id.setFromOldId(item.resval.rlname[0]);
  return id;
}
