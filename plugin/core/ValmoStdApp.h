// CValmoStdApp: Korvel's application object. Start-up reads the settings and every code table and hooks the
// plug-in into the host; unload writes the wire types back and undoes each registration, so that the host can
// unload Korvel and load it again while it runs.
#pragma once

#include <arxEntryPoint.h>

#include "KorvelExport.h"

class CGlobleReac;
class CDlgAcTabChildOptios;
class CAcEdContextMenu;

// The one editor reactor while the plug-in is loaded; null before start-up and after unload.
extern KORVEL_API CGlobleReac* g_pGlobleReac;
// The tab of the host's Options dialog while that dialog is open; null otherwise.
extern KORVEL_API CDlgAcTabChildOptios* g_pOptionsTab;
// The wire menu of the default and polyline context menus.
extern KORVEL_API CAcEdContextMenu* g_pWireContextMenu;

// The window class of the grid control.
const char TW_GRIDCTRL_CLASSNAME[] = "TwGridCtrl";
// The database a module reaches before anyone names one, relative to the current drive; also its place under
// an installation folder.
const char TW_DATABASE_FILE[] = "\\support\\TwDb.mdb";

// The plug-in's module, by which the host sends it the Options dialog's messages, and that dialog's name.
#define VALMO_KORVEL_MODULE "Korvel.arx"
#define VALMO_OPTIONS_DIALOG "OptionsDialog"

// kInitDialogMsg adds the Options tab to the host's Options dialog, kEndDialogMsg deletes it.
class CValmoStdApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kInitDialogMsg(void* pkt) override;
  AcRx::AppRetCode On_kEndDialogMsg(void* pkt) override;
};
