// The glue between the block palette, the modeless layout dialogs and the core: the globals that carry the
// designer's choices from one to the other.
#pragma once

#include <afx.h>

#include <acarray.h>
#include <dbid.h>

#include "KorvelExport.h"

// The block (or wire type) chosen last: set by a palette thumbnail, the room and wire commands and the wiring
// dialog; the placement commands read it.
extern KORVEL_API CString g_strCurBlkName;

// Opens the connection-point dialog for the block definitions, the drawing locked and the plug-in's resources
// current; 1 when the designer confirmed it, else 0.
KORVEL_API int g_MakeDevPort(AcArray<AcDbObjectId> ids);
