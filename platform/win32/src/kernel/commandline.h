// Windows command lines: finding the program a line names and splitting arguments. Private to the win32 library.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace pf {

// The host file a program text names, or the Windows error when there is none. A name without extension is tried
// with ".exe" too; a bare name is looked for in the program's folder, the current folder and the host's PATH
// (standing for the system folders).
bool ResolveProgram(const std::string& program, std::string& host, DWORD& error);

// Finds the program part of a command line: a quoted text, or the shortest run up to a blank that names a file
// (Windows tries "C:\Program" before "C:\Program Files\x.exe"); `rest` is what follows it.
bool SplitCommandLine(const std::string& line, std::string& program, std::string& host, std::string& rest,
                      DWORD& error);

// The arguments of a text by the MS C runtime's rules for quotes and backslashes.
std::vector<std::string> ParseArguments(const std::string& text);

// argv[0] by the C runtime's rule for the program name: a quoted text up to the next quote, else the text up to the
// first blank (empty when the line starts with one); `restAt` is where the arguments begin.
std::string ProgramNameToken(const std::string& line, size_t& restAt);

}  // namespace pf
