// The host's command line in a run: text typed on it (script, terminal, WM_COPYDATA, WM_CHAR, sendStringToExecute)
// becomes items, each ended by a blank or a line end as in the host's scripts; at the "Command: " prompt an item
// starts the command of that name, inside a command it answers the next input request. Esc cancels the command.
#pragma once

#include <string>
#include "adesk.h"

// Where typed text comes from once everything typed so far is used: one chunk of text (GBK) per call, false at the
// end of input. Null: there is no more input. A new reader has no last command for Enter to repeat.
typedef bool (*PfCommandLineReader)(std::string& chunkGbk);
PF_API void PfCommandLineSetReader(PfCommandLineReader reader);
// Whether items read at a prompt are written after it (a script run shows its input, a terminal shows it itself).
PF_API void PfCommandLineSetEcho(bool echo);
// Whether the reader said that its input has ended (until a new reader is set).
PF_API bool PfCommandLineAtEnd();
// Whether items typed on the line so far wait to be read (a command's argument typed after its name).
PF_API bool PfCommandLineHasTypedItem();
// Types text on the command line: blanks, carriage returns and line feeds enter the item typed so far (an empty
// item is Enter); Esc (27) or Ctrl-C (3) cancels the running command, or clears the line when none runs.
PF_API void PfCommandLineType(const char* textGbk);
// One turn of the command prompt: shows "Command: ", reads an item and runs it as a command. False at the end of
// input.
PF_API bool PfCommandLineStep();
// Runs the command of that name as typed ("_" and "." prefixes allowed; case is ignored): RTNORM when it ended,
// RTCAN when it was cancelled, RTERROR for an unknown command.
PF_API int PfRunCommand(const char* name);
// A command of the host tells that the user cancelled it (its input answered RTCAN).
PF_API void PfCommandCancelled();
// The global name of the innermost running command, "" when none runs.
PF_API std::string PfCurrentCommand();
