// Splitting a text into arguments as a Windows program's C runtime splits its command line (quotes, backslashes
// before quotes). Only the host program and tests include this header.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

PF_API std::vector<std::string> PfParseArguments(const std::string& text);
