// Checks a dialog template's layout as a designer sees it: no control drawn over another.
#pragma once

#include <string>
#include <vector>

#include <pfresource.h>

// Each pair of controls whose rectangles overlap, as "dialog: first / second". A control lying wholly inside a
// group box, below the line its frame draws through the caption, is its content, not an overlap; a spin lies on its
// buddy and two pictures of one place take turns, by design; a drop-down combo box counts at the height of its
// closed box.
std::vector<std::string> OverlappingControls(const PfDialogTemplate& dialog);
