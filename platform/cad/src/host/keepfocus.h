// The host taking the keyboard focus back from a modeless dialog, which may keep it (WM_ACAD_KEEPFOCUS).
#pragma once

// Asks the dialog that holds the focus, if any, and gives the focus to the drawing view unless it keeps it; `why`
// names the occasion in the log.
void pfHostReturnFocus(const char* why);
