// The fixed command group of 42, registered in table order. Most handlers record the layout mode, open or close
// its dialog and call one command body of Korvel; the greying, hiding and layer commands work in Sabrin itself.
#pragma once

#include <accmd.h>

// The group of the fixed commands.
const char VALMO_FIXED_GROUP[] = "CusCmdGroup";
const int VALMO_FIXED_CMD_COUNT = 42;
// Every object snap, while drawBlk drags the blocks.
const int VALMO_DRAWBLK_OSMODE = 16383;

// One fixed command: its name (global and local alike), its handler and its flags. The commands that switch the
// layout mode or its dialogs, or run a placement, wiring or replacement, are modal: started inside a placement
// they would destroy the dialog the placement reads.
struct FixedCmdEntry {
  const char* name;
  AcRxFunctionPtr handler;
  Adesk::Int32 flags;
};

extern const FixedCmdEntry g_fixedCmdTable[VALMO_FIXED_CMD_COUNT];

// Registers the table in VALMO_FIXED_GROUP; a name the host refuses stays unregistered and the rest go on.
void registerFixedCommands();

void makeBlkBmp();
void makeCmdDb();
void insTK();
void drawBlk();
void devBlkDisplace();
void devLineDisplace();
void devBlkScale();
void devBlkRorate();
void rybz();
void jxbz();
void sxjb();
void ldjb();
void yxdb();
void yxjb();
void yqdb();
void yqjb();
void hxjb();
void pmbx();
void closeLayer();
void closeOtherLayer();
void freezeLayer();
void freezeOtherLayer();
void lockLayer();
void lockOtherLayer();
void restoreLayer();
void tcgl();
void createroom();
void setScale();
void ps();
void delAtt();
void port();
void test();
