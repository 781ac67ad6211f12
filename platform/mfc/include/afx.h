// The MFC core subset: objects with run-time class information, CString, exceptions, files, archives and
// collections.
#pragma once

#include <windows.h>
#include "afxarchive_.h"
#include "afxcoll.h"
#include "afxfile.h"
#include "afxobj.h"
#include "afxstr.h"
