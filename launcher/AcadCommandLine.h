// The command line of acad.exe: the /s switch with the system's folders first on AutoCAD's support path.
#pragma once

#include <afx.h>

// " /s " and the quoted folders, each followed by ";": the installation folder, its "\fonts" and "\support", then
// the user's AutoCAD support path, or AutoCAD's five default folders under acadFolder (which ends with a separator)
// when the release used last is neither R16.0 nor R16.1.
CString buildAcadCommandLine(const CString& installDir, const CString& acadFolder);
