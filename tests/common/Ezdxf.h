// ezdxf (/usr/bin/python3) as an independent reader and writer of the drawings the tests save.
#pragma once

#include <cstdlib>
#include <string>

#include "Shell.h"
#include "TempDir.h"

// Runs a python script with ezdxf; false (and the test skipped by the caller) when python3 or ezdxf is absent.
inline bool pfHaveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

inline std::string pfRunPython(const TempDir& dir, const std::string& script, const std::string& args = "") {
  dir.Write("run.py", script);
  return RunShell("/usr/bin/python3 " + dir.HostFile("run.py") + " " + args);
}
