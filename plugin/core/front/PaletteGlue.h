// The glue between the block palette, the modeless layout dialogs and the core: the open dialogs and the palette
// (the designer's choices they carry are in DesignerChoice.h), showing and hiding them (their places kept in
// the settings file), and the window-message hooks of the keep-focus handshake.
#pragma once

#include <afxwin.h>

#include <acarray.h>
#include <dbid.h>

#include "DesignerChoice.h"
#include "KorvelExport.h"

class CTwPaletteSet;
class CDlgRybz;
class CDlgJxbz;
class CDlgSxbz;
class CDlgLdjb;
class CDlgHxjb;
class CDlgPmbx;
class CDlgRoom;

// 1 while the mouse is last over a modeless layout dialog (the dialogs set it, and keep the focus while it is set);
// the core's window-message watcher clears it when the mouse reaches the frame or the drawing view.
extern KORVEL_API int g_bMouseOverDlg;

// The block image palette set; none until the palette is first shown, and after delPalette.
extern KORVEL_API CTwPaletteSet* g_pBlockPaletteSet;

// The open dialog of each layout mode that has one; null while it has none. The placement code reads their
// members.
extern KORVEL_API CDlgRybz* g_pDlgRybz;
extern KORVEL_API CDlgJxbz* g_pDlgJxbz;
extern KORVEL_API CDlgSxbz* g_pDlgSxbz;
extern KORVEL_API CDlgLdjb* g_pDlgLdjb;
extern KORVEL_API CDlgHxjb* g_pDlgHxjb;
extern KORVEL_API CDlgPmbx* g_pDlgPmbx;
extern KORVEL_API CDlgRoom* g_pDlgRoom;

// Shows the block palette docked at the frame's left, making it the first time.
KORVEL_API void insertBlockPalette();
// Hides the block palette when it exists.
KORVEL_API void HideBlockPalette();
// Deletes the block palette when it exists.
KORVEL_API void delPalette();

// Shows the dialog of the current layout mode, made once and placed where it was last left.
KORVEL_API void showDlgSelect();
// Hides the palette; the current mode's dialog keeps its place in the settings file and is destroyed.
KORVEL_API void destroyDlgSelect();

// Opens the scale dialog over the host's main window, the plug-in's resources current.
KORVEL_API void showDlgTuZiBlkScale();

// Opens the connection-point dialog for the block definitions, the drawing locked and the plug-in's resources
// current; 1 when the designer confirmed it, else 0.
KORVEL_API int g_MakeDevPort(AcArray<AcDbObjectId> ids);

// The host's message-loop hooks: the filter takes no message; the watcher ends a dialog's hold on the keyboard
// focus when the mouse moves over the frame or the drawing view, and gives the view the focus.
KORVEL_API BOOL filterWinMsgHook(MSG* pMsg);
KORVEL_API void watchWinMsgHook(const MSG* pMsg);
