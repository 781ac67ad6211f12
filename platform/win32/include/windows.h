// The Windows API subset of the platform stand-in, as the system's code includes it.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "debugapi.h"
#include "winnls.h"
#include "winprofile.h"
#include "winreg.h"
#include "winuser.h"
#include "wingdi.h"
#include "commdlg.h"
#include "shellapi.h"
#include "crtms.h"
#include "wincrypt.h"
