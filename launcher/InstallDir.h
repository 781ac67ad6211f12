// The launcher's installation folder: the folder of its own executable.
#pragma once

#include <afx.h>

// The module file name cut before its last backslash (no trailing separator); empty when it cannot be had or does
// not fit a Windows path (260 characters with its terminator).
CString getInstallDir();
