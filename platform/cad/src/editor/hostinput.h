// What the editor's input does to the host's windows: the host takes the keyboard focus back before the command
// line reads an item, and a cursor sample moves the mouse over the drawing view. The host wing registers both, so
// that the editor names no host function; without them nothing happens.
#pragma once

#include "gepnt3d.h"

typedef void (*PfFocusReturn)();
typedef void (*PfCursorMove)(const AcGePoint3d& world);
void pfSetHostInput(PfFocusReturn focusReturn, PfCursorMove cursorMove);
// The command line is about to read its next item.
void pfReturnFocus();
// The cursor moved to a point of the drawing (world coordinates).
void pfMoveCursor(const AcGePoint3d& world);
