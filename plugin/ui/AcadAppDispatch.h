// getAcadAppDispatch: AutoCAD's automation object, asked for through its application object.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include "KorvelExport.h"

// 1 and the application's IDispatch with a reference added for the caller, or 0 (and null) when there is none.
KORVEL_API int getAcadAppDispatch(IDispatch** ppAcadApp);
