// Blocks within blocks: a reference that would make a block contain itself is refused wherever one is placed.
#pragma once

#include "dbmain.h"

// Whether the block `from` is `target` or holds a reference to it at any depth: a reference to `from` placed in
// `target` would make a block contain itself.
bool pfBlockReaches(const AcDbObjectId& from, const AcDbObjectId& target);
