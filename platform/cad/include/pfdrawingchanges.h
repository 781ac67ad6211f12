// Whether a drawing has changes its file does not hold yet, for the host that asks before a session ends with them.
// Only the stand-ins and the host program include this header.
#pragma once

#include "adesk.h"

class AcDbDatabase;

// An object of the drawing was added, changed or erased.
PF_API void PfNoteDrawingChange(const AcDbDatabase* db);
// The drawing's file holds it as it stands (it was read or saved, or the session starts with it).
PF_API void PfMarkDrawingSaved(const AcDbDatabase* db);
PF_API bool PfDrawingHasUnsavedChanges(const AcDbDatabase* db);
// The drawing goes away.
PF_API void PfForgetDrawingChanges(const AcDbDatabase* db);
