// ezdxf (/usr/bin/python3) as an independent reader and writer of the drawings the tests save.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempDir.h"

// Runs a python script with ezdxf; false (and the test skipped by the caller) when python3 or ezdxf is absent.
inline bool pfHaveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

inline std::string pfRunPython(const TempDir& dir, const std::string& script, const std::string& args = "") {
  dir.Write("run.py", script);
  const std::string command = "/usr/bin/python3 " + dir.HostFile("run.py") + " " + args + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}
