// The copy of a global memory block that OLE hands out (to the clipboard, to a data object's reader). Private to the
// library.
#pragma once

#include <windows.h>

namespace pfmfc {

// A new movable block with the same bytes; null without a block or memory.
HGLOBAL CopyOfGlobal(HANDLE block);

}  // namespace pfmfc
