// repairAcadProfile: puts the current AutoCAD 2004 profile of the user back to AutoCAD's own support folders,
// menu file and pull-down menus.
#pragma once

#include "KorvelExport.h"

// AutoCAD 2004's release key under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
#define VALMO_ACAD_R16_0_KEY "Software\\Autodesk\\AutoCAD\\R16.0"
// The pull-down menus Pop1 to Pop11 are reset.
const int VALMO_ACAD_POP_MENUS = 11;

// Nothing is reported: a key that cannot be opened or a value that cannot be read ends it.
KORVEL_API void repairAcadProfile();
