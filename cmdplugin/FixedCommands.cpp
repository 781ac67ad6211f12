// The fixed commands' handlers and their table. The layout mode stays in g_iCmdSelect after a layout command, so
// that the drawBlk a palette click sends places in the mode chosen last.
#include "FixedCommands.h"

#include <afx.h>

#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbents.h>
#include <dbobjptr.h>

#include "MapCommands.h"
#include "PaletteGlue.h"
#include "SabrinSelection.h"
#include "ValmoBlk.h"
#include "ValmoBlkRybzJig.h"
#include "ValmoCusEntityJig.h"
#include "ValmoDevModify.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoLockDoc.h"
#include "ValmoPlanToSys.h"
#include "ValmoRoom.h"
#include "ValmoSysVar.h"

namespace {

// A layout command: the dialog of the mode in force closes, the new mode's opens (modes 0 to 4) and the palette
// shows, waiting for the designer's pick.
void chooseLayout(int mode, bool withDialog) {
  CValmoLockDoc lock;
  destroyDlgSelect();
  g_iCmdSelect = mode;
  if (withDialog) showDlgSelect();
  insertBlockPalette();
}

// The block definitions of the block references, each once, in order of first appearance.
AcArray<AcDbObjectId> blockDefinitionsOf(const AcArray<AcDbObjectId>& refs) {
  AcArray<AcDbObjectId> defs;
  for (int i = 0; i < refs.length(); ++i) {
    AcDbObjectPointer<AcDbBlockReference> pRef(refs[i], AcDb::kForRead);
    if (pRef.openStatus() != Acad::eOk) continue;
    const AcDbObjectId def = pRef->blockTableRecord();
    if (!defs.contains(def)) defs.append(def);
  }
  return defs;
}

const Adesk::Int32 kTransparent = ACRX_CMD_TRANSPARENT;
const Adesk::Int32 kModal = ACRX_CMD_MODAL;

}  // namespace

const FixedCmdEntry g_fixedCmdTable[VALMO_FIXED_CMD_COUNT] = {
    {"BlkPalette", insertBlockPalette, kTransparent},
    {"makeBlkBmp", makeBlkBmp, kTransparent},
    {"makeCmdDb", makeCmdDb, kTransparent},
    {"setMapCol", setMapCol, kTransparent},
    {"restoreMapCol", restoreMapCol, kTransparent},
    {"hideDim", hideDim, kTransparent},
    {"showDim", showDim, kTransparent},
    {"insTK", insTK, kTransparent},
    {"xd", xd, kTransparent},
    {"drawBlk", drawBlk, kModal},
    {"devBlkDisplace", devBlkDisplace, kModal},
    {"devLineDisplace", devLineDisplace, kModal},
    {"devBlkScale", devBlkScale, kModal},
    {"devBlkRorate", devBlkRorate, kModal},
    {"rybz", rybz, kModal},
    {"jxbz", jxbz, kModal},
    {"sxjb", sxjb, kModal},
    {"ldjb", ldjb, kModal},
    {"yxdb", yxdb, kModal},
    {"yxjb", yxjb, kModal},
    {"yqdb", yqdb, kModal},
    {"yqjb", yqjb, kModal},
    {"hxjb", hxjb, kModal},
    {"pmbx", pmbx, kModal},
    {"closeLayer", closeLayer, kTransparent},
    {"closeOtherLayer", closeOtherLayer, kTransparent},
    {"freezeLayer", freezeLayer, kTransparent},
    {"freezeOtherLayer", freezeOtherLayer, kTransparent},
    {"lockLayer", lockLayer, kTransparent},
    {"lockOtherLayer", lockOtherLayer, kTransparent},
    {"restoreLayer", restoreLayer, kTransparent},
    {"hbtc", hbtc, kTransparent},
    {"kqbc", kqbc, kTransparent},
    {"zkxc", zkxc, kTransparent},
    {"scxc", scxc, kTransparent},
    {"tcgl", tcgl, kTransparent},
    {"createroom", createroom, kModal},
    {"setScale", setScale, kTransparent},
    {"ps", ps, kTransparent},
    {"delAtt", delAtt, kTransparent},
    {"port", port, kTransparent},
    {"test", test, kTransparent},
};

void registerFixedCommands() {
  for (const FixedCmdEntry& entry : g_fixedCmdTable)
    acedRegCmds->addCommand(VALMO_FIXED_GROUP, entry.name, entry.name, entry.flags, entry.handler, NULL, -1, NULL,
                            NULL);
}

void makeBlkBmp() {}

void makeCmdDb() {}

void insTK() {
  CValmoLockDoc lock;
  acedPostCommandPrompt();
}

// The snap modes go back on every way out of the placement: the guard restores them.
void drawBlk() {
  CValmoLockDoc lock;
  CValmoSysVar snaps("OSMODE", VALMO_DRAWBLK_OSMODE, 1);
  if (g_iCmdSelect != VALMO_MODE_RYBZ)
    g_BlkCusEnt();
  else
    g_BlkRybz();
  destroyDlgSelect();
}

void devBlkDisplace() {
  CValmoDevModify modify;
  modify.devBlkDisplace();
}

void devLineDisplace() {
  CValmoDevModify modify;
  modify.devLineDisplace();
}

void devBlkScale() {
  CValmoDevModify modify;
  modify.devBlkScale();
}

void devBlkRorate() {
  CValmoDevModify modify;
  modify.devBlkRorate();
}

void rybz() { chooseLayout(VALMO_MODE_RYBZ, true); }
void jxbz() { chooseLayout(VALMO_MODE_JXBZ, true); }
void sxjb() { chooseLayout(VALMO_MODE_SXJB, true); }
void ldjb() { chooseLayout(VALMO_MODE_LDJB, true); }
void yxdb() { chooseLayout(VALMO_MODE_YXDB, false); }
void yxjb() { chooseLayout(VALMO_MODE_YXJB, false); }
void yqdb() { chooseLayout(VALMO_MODE_YQDB, false); }
void yqjb() { chooseLayout(VALMO_MODE_YQJB, false); }
void hxjb() { chooseLayout(VALMO_MODE_HXJB, true); }

// One wire after another until one is not drawn; the dialog of the mode in force closes first, as for a layout.
void pmbx() {
  CValmoLockDoc lock;
  destroyDlgSelect();
  g_iCmdSelect = VALMO_MODE_PMBX;
  showDlgSelect();
  for (int drawn = 1; drawn != 0;) {
    CValmoLinePub* pWire = new CValmoLinePub;
    drawn = pWire->drawDevLine("");
    delete pWire;
  }
  destroyDlgSelect();
}

void closeLayer() { CValmoLayerOpr::SetCLayerVisible(true); }
void closeOtherLayer() { CValmoLayerOpr::SetAllLayersVisibleOfClayer(false); }
// The host never freezes the layer being drawn on; say so rather than leave the button silent.
void freezeLayer() {
  if (!CValmoLayerOpr::SetCLayersFrozen(true)) acutPrintf("\n当前图层不能冻结。");
}
void freezeOtherLayer() { CValmoLayerOpr::SetAllLayersFrozenOfCLayer(true); }
void lockLayer() { CValmoLayerOpr::SetCLayersLock(true); }
void lockOtherLayer() { CValmoLayerOpr::SetAllLayersLockOfCLayer(true); }

void restoreLayer() {}

void tcgl() {}

void createroom() {
  destroyDlgSelect();
  g_iCmdSelect = VALMO_MODE_ROOM;
  showDlgSelect();
  g_CreateRoom();
  destroyDlgSelect();
}

void setScale() { showDlgTuZiBlkScale(); }

void ps() { g_PlanToSys(); }

void delAtt() { CValmoBlk::DelAllBlkRefAttribFromCurModelSpace(); }

void port() {
  resbuf* filter = acutBuildList(AcDb::kDxfStart, "INSERT", 0);
  CSabrinSelection picked;
  const int selected = picked.select(NULL, filter);
  acutRelRb(filter);
  if (!selected) return;
  const AcArray<AcDbObjectId> refs = picked.ids();
  picked.free();
  g_MakeDevPort(blockDefinitionsOf(refs));
}

void test() {
  CSabrinSelection picked;
  if (!picked.select(NULL, NULL)) return;
  const AcArray<AcDbObjectId> ids = picked.ids();
  picked.free();
  for (int i = 0; i < ids.length(); ++i) CValmoBlk::modifyBlkAttDefTextWidFactor(ids[i]);
}
