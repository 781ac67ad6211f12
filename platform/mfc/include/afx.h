// The MFC core subset: objects with run-time class information, CString, exceptions, files and collections.
#pragma once

#include <windows.h>
#include "afxobj.h"
#include "afxstr.h"
#include "afxfile.h"
#include "afxcoll.h"
