// The designer's current choices, which the model, the dialogs, the palette and the command plug-in share: the
// layout mode the last layout command set, and the block or wire type chosen last.
#pragma once

#include <afx.h>

#include "KorvelExport.h"

// The layout modes of g_iCmdSelect, as the layout commands set them.
const int VALMO_MODE_RYBZ = 0;  // free placement
const int VALMO_MODE_JXBZ = 1;  // rectangular array
const int VALMO_MODE_SXJB = 2;  // fan
const int VALMO_MODE_LDJB = 3;  // evenly between two points
const int VALMO_MODE_HXJB = 4;  // on an arc
const int VALMO_MODE_YXDB = 5;  // 5 to 8: along curves and walls, with no dialog
const int VALMO_MODE_YXJB = 6;
const int VALMO_MODE_YQDB = 7;
const int VALMO_MODE_YQJB = 8;
const int VALMO_MODE_PMBX = 10;  // wiring
const int VALMO_MODE_ROOM = 11;  // rooms

// The current layout mode.
extern KORVEL_API int g_iCmdSelect;

// The block (or wire type) chosen last: set by a palette thumbnail, the room and wire commands and the wiring
// dialog; the placement commands read it.
extern KORVEL_API CString g_strCurBlkName;
