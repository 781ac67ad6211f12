// A plug-in for the end-to-end test of the core's palette and dialog glue. LAYOUTMODE does what the layout commands
// will: the dialog of the mode in force closed, the new mode set, its dialog opened (modes with one) and the block
// palette shown. LAYOUTPLACE waits for a point as the placement of the block chosen before would, and says whether
// it got one or was cancelled. LAYOUTREAD prints what the core reads: the mode, the block chosen last, the mouse flag,
// the settings the palette strip edits, the open dialogs and the rectangle's and free placement's members, and where
// the palette stands.
#include <afxwin.h>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"

#include "DlgHxjb.h"
#include "DlgJxbz.h"
#include "DlgLdjb.h"
#include "DlgPmbx.h"
#include "DlgRoom.h"
#include "DlgRybz.h"
#include "DlgSxbz.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "TwPaletteSet.h"
#include "ValmoLockDoc.h"

namespace {

bool modeHasDialog(int mode) { return mode < VALMO_MODE_YXDB || mode == VALMO_MODE_PMBX || mode == VALMO_MODE_ROOM; }

void layoutMode() {
  int mode = -1;
  if (acedGetInt("\nLayout mode: ", &mode) != RTNORM) return;
  CValmoLockDoc lock;
  destroyDlgSelect();
  g_iCmdSelect = mode;
  if (modeHasDialog(mode)) showDlgSelect();
  insertBlockPalette();
  acutPrintf("\n[mode] %d", g_iCmdSelect);
}

void layoutPlace() {
  ads_point at;
  const int result = acedGetPoint(NULL, "\nInsertion point: ", at);
  if (result == RTCAN)
    acutPrintf("\n[place] cancelled");
  else if (result == RTNORM)
    acutPrintf("\n[place] at %g,%g", at[X], at[Y]);
}

int isOpen(CWnd* dlg) { return dlg != NULL && dlg->GetSafeHwnd() != NULL && dlg->IsWindowVisible() ? 1 : 0; }

void printPalette() {
  CTwPaletteSet* set = g_pBlockPaletteSet;
  if (set == NULL || set->GetSafeHwnd() == NULL) {
    acutPrintf("\n[palette] none");
    return;
  }
  CAdUiPalette* active = set->GetActivePalette();
  acutPrintf("\n[palette] shown=%d docked=%d left=%d tabs=%d active=%s", set->IsVisible(), !set->IsFloating(),
             (set->GetBarStyle() & CBRS_ALIGN_LEFT) != 0, set->GetPaletteCount(),
             active != NULL ? (LPCSTR)active->GetName() : "");
}

void layoutRead() {
  acutPrintf("\n[glue] g_iCmdSelect=%d g_strCurBlkName=%s g_bMouseOverDlg=%d devScale=%g breakLine=%d", g_iCmdSelect,
             (LPCSTR)g_strCurBlkName, g_bMouseOverDlg, double(g_CGloableVar.devScale), g_CGloableVar.breakLine);
  acutPrintf("\n[dialogs] rybz=%d jxbz=%d sxbz=%d ldjb=%d hxjb=%d pmbx=%d room=%d", isOpen(g_pDlgRybz),
             isOpen(g_pDlgJxbz), isOpen(g_pDlgSxbz), isOpen(g_pDlgLdjb), isOpen(g_pDlgHxjb), isOpen(g_pDlgPmbx),
             isOpen(g_pDlgRoom));
  if (g_pDlgJxbz != NULL)
    acutPrintf("\n[jxbz] m_nRowNum=%d m_nColNum=%d m_nLinkMode=%d m_strLineName=%s", g_pDlgJxbz->m_nRowNum,
               g_pDlgJxbz->m_nColNum, g_pDlgJxbz->m_nLinkMode, (LPCSTR)g_pDlgJxbz->m_strLineName);
  if (g_pDlgRybz != NULL)
    acutPrintf("\n[rybz] m_bAutoLinkDX=%d m_nBreak=%d m_strLineName=%s", g_pDlgRybz->m_bAutoLinkDX,
               g_pDlgRybz->m_nBreak, (LPCSTR)g_pDlgRybz->m_strLineName);
  printPalette();
}

// Gone before Korvel is: their windows are Korvel's classes. Closed as the host's exit closes them, without the
// places the layout commands keep, so that the settings file shows only what the commands kept.
template <class Dlg>
void closeAtExit(Dlg*& dlg) {
  if (dlg == NULL) return;
  if (dlg->GetSafeHwnd() != NULL) dlg->DestroyWindow();
  delete dlg;
  dlg = NULL;
}

class CGlueProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("GLUEPROBE", "LAYOUTMODE", "LAYOUTMODE", ACRX_CMD_MODAL, layoutMode);
    acedRegCmds->addCommand("GLUEPROBE", "LAYOUTPLACE", "LAYOUTPLACE", ACRX_CMD_MODAL, layoutPlace);
    acedRegCmds->addCommand("GLUEPROBE", "LAYOUTREAD", "LAYOUTREAD", ACRX_CMD_MODAL, layoutRead);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    closeAtExit(g_pDlgRybz);
    closeAtExit(g_pDlgJxbz);
    closeAtExit(g_pDlgSxbz);
    closeAtExit(g_pDlgLdjb);
    closeAtExit(g_pDlgHxjb);
    closeAtExit(g_pDlgPmbx);
    closeAtExit(g_pDlgRoom);
    // As Sabrin's unload will.
    delPalette();
    acedRegCmds->removeGroup("GLUEPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CGlueProbeApp)
