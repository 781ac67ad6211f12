// What the editor offers the host wing, which registers into it at start-up: the host's commands join the command
// stack like any plug-in's, and the hook below sees the items typed at the "Command: " prompt. The editor itself
// names none of the host's commands.
#pragma once

#include <string>
#include "accmd.h"

// Sees an item typed at the "Command: " prompt before it is taken as a command's name; true when it took the item
// (a point: the host's grips and implied windows). Without a hook every item names a command.
typedef bool (*PfCommandPromptHook)(const std::string& itemGbk);
void pfSetCommandPromptHook(PfCommandPromptHook hook);

// Runs a command that is not in the command stack (the host's GRIP_STRETCH) as a typed one runs: RTNORM, RTCAN,
// or RTERROR when its document lock was refused.
int pfRunCommandObject(AcEdCommand& cmd);
