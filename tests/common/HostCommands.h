// A test program that plays the host: the host's own commands (LINE, PEDIT, ERASE, ZOOM, ...) and its grips join
// the editor before any test runs, as acad.exe's start-up does. Included by each test file that runs them.
#pragma once

#include "pfhostcommands.h"

inline const bool kHostCommandsRegistered = (PfHostRegisterCommands(), true);
