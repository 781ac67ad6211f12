// The Windows API subset of the platform stand-in, as the system's code includes it.
#pragma once

#include "commdlg.h"
#include "crtms.h"
#include "debugapi.h"
#include "shellapi.h"
#include "winbase.h"
#include "wincrypt.h"
#include "windef.h"
#include "winerror.h"
#include "wingdi.h"
#include "winnls.h"
#include "winprofile.h"
#include "winreg.h"
#include "winuser.h"
