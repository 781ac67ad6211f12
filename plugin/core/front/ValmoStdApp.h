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

// The name of the host's Options dialog, whose messages reach the plug-in's module (VALMO_KORVEL_MODULE).
#define VALMO_OPTIONS_DIALOG "OptionsDialog"

// kInitDialogMsg adds the Options tab to the host's Options dialog, kEndDialogMsg deletes it.
class CValmoStdApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kInitDialogMsg(void* pkt) override;
  AcRx::AppRetCode On_kEndDialogMsg(void* pkt) override;
};
