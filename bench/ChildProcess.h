// Running a program of the installation as a child process, as a user starts it: a benchmark times the whole run.
#pragma once

#include <string>
#include <vector>

// Runs args[0] with the arguments and this process's environment, its PLATFORM_ variables replaced by those given
// ("NAME=value"), standard input from /dev/null and standard output into the file; waits for it. A program named
// without a folder is looked for on the PATH. true when it ran and ended with status 0; the child's peak resident set
// in MiB into peakMiB when given.
bool RunChildProcess(std::vector<std::string> args, const std::vector<std::string>& platformEnvironment,
                     const std::string& outputFile, double* peakMiB = nullptr);
