// What flashing changes of an entity and gives back: its kind, and its polyline widths saved segment by segment
// at the first flash, so that the last flash's end gives each segment its own widths back.
#pragma once

#include <dbid.h>

// The kind of entity a flash record holds (ENTINFO::entKind).
int FlashEntityKind(const AcDbObjectId& id);

// Saves the polyline's widths (each segment's of a lightweight polyline, each vertex's of a 2D one) unless they are
// saved already; false for another entity or one that cannot be read.
bool SaveOwnWidths(const AcDbObjectId& id);
// Gives the saved widths back and forgets them; false when none were saved or they cannot be written.
bool RestoreOwnWidths(const AcDbObjectId& id);
