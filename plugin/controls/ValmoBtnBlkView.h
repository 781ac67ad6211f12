// The block preview control. Its registered messages: a preview tells its parent of a click ("BtnBlkView") and of
// the right button pressed and released for the enlarged view ("BtnBlkBigView"); the paged picker tells its owner
// of the block chosen ("BtnList").
#pragma once

#include <windows.h>

#include "KorvelExport.h"

#define VALMO_BTNBLKVIEW_MSGNAME "BtnBlkView"
#define VALMO_BTNBLKBIGVIEW_MSGNAME "BtnBlkBigView"
#define VALMO_BTNLIST_MSGNAME "BtnList"

// Registered when the module is mapped; a module that registers the same text gets the same id.
extern KORVEL_API const UINT BtnBlkView;
extern KORVEL_API const UINT BtnBlkBigView;
extern KORVEL_API const UINT BtnList;
