// CTolvaneApp: Sabrin's application object. Start-up marks the host as running the system, tells a waiting
// launcher, builds the toolbars, titles the host's frame and registers every command; unload takes the commands,
// the toolbars it built, the palette and the notifier class away again.
#pragma once

#include <arxEntryPoint.h>

// Exists as long as a host that loaded Sabrin lives: the launcher finds a running system by it.
const char VALMO_RUNNING_EVENT[] = "KP-VARDO-3AC01994-FD16-4F4F-9BA7-A5F27AE8CC76";
// Held by a launcher under its splash screen; set once Sabrin is loaded.
const char VALMO_STARTUP_EVENT[] = "vmk_{62B6D001-7766-4f51-BBD8-58549A777A7A}";
// The frame's title, by which the launcher finds the host's window.
const char VALMO_PRODUCT_TITLE[] = "ZelvanTessaly";
const char VALMO_FRAME_TITLE[] = "ZelvanTessaly- 20100101";

class CTolvaneApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override;
};

// Toolbars, frame title and icon; returns 1.
int initWorkEnv();
// The database commands first, then the fixed group.
void registerCommands();
// The toolbars built at load, the palette and the notifier class.
void releaseWorkEnv();
