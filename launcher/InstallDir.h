// The launcher's installation folder: the folder of its own executable.
#pragma once

#include <afx.h>

// The module file name cut before its last backslash (no trailing separator); empty when it cannot be had.
CString getInstallDir();
