// Runs acad.exe on a script with one test plug-in, in a test's own folder.
#pragma once

#include <string>

#include "TempDir.h"

// Writes the folder's acad.rx (the plug-in alone) and run.scr (the script, given in GBK, written as UTF-8), runs the
// host there with its own runtime folder, log and registry file, and returns what the command line showed (UTF-8);
// the host's exit status in *status. A drawing given (a Windows path) is opened first.
std::string RunProbeScript(const TempDir& dir, const std::string& plugin, const std::string& scriptGbk,
                           int* status = nullptr, const std::string& drawingGbk = std::string());
