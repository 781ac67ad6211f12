// The glue between the block palette, the modeless layout dialogs and the core.
#include "PaletteGlue.h"

CString g_strCurBlkName;
