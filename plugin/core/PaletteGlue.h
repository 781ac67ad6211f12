// The glue between the block palette, the modeless layout dialogs and the core: the globals that carry the
// designer's choices from one to the other.
#pragma once

#include <afx.h>

#include <acarray.h>
#include <dbid.h>

#include "KorvelExport.h"

// The block (or wire type) chosen last: set by a palette thumbnail, the room and wire commands and the wiring
// dialog; the placement commands read it.
extern KORVEL_API CString g_strCurBlkName;

class CTwPaletteSet;

// 1 while the mouse is last over a modeless layout dialog (the dialogs set it, and keep the focus while it is set);
// the core's window-message watcher clears it when the mouse reaches the frame or the drawing view.
extern KORVEL_API int g_bMouseOverDlg;

// The block image palette set; none until the palette is first shown.
extern KORVEL_API CTwPaletteSet* g_pBlockPaletteSet;

// Hides the block palette when it exists.
KORVEL_API void HideBlockPalette();

// Opens the connection-point dialog for the block definitions, the drawing locked and the plug-in's resources
// current; 1 when the designer confirmed it, else 0.
KORVEL_API int g_MakeDevPort(AcArray<AcDbObjectId> ids);
