// Runs a shell command for a test and takes what it printed, standard error included.
#pragma once

#include <string>

// The command's output (standard output and standard error, in order); its exit status in *status (-1 when it
// did not exit normally or could not be started).
std::string RunShell(const std::string& command, int* status = nullptr);
