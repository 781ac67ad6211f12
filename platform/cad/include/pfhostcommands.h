// The host's own commands (LINE, MOVE, ZOOM, SAVE, ...) and its grips at the "Command: " prompt.
#pragma once

#include "adesk.h"

// The host's commands join the command stack as the group "ACAD_MAIN", and a point typed at the prompt grips or
// stretches a grip. The host program calls this once at start-up, before it loads plug-ins, so that their groups
// are searched first; a test program that plays the host does the same. Later calls change nothing.
PF_API void PfHostRegisterCommands();
// QUIT asked for the session to end (its drawing saved, or its changes let go).
PF_API bool PfHostQuitRequested();
