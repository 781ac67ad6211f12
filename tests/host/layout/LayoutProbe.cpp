// A plug-in for the end-to-end test of the layout parameter dialogs. LAYOUTDLG opens the modeless dialog of a layout
// mode as the layout commands will (the mode set, then the core's showDlgSelect; unloading destroys them through
// destroyDlgSelect); LAYOUTSHOW prints, for every open dialog, the members the placement code reads, the wire type
// chosen last and which dialog holds the focus.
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
#include "PaletteGlue.h"

namespace {

// What a layout dialog the core opened is called on the command line.
struct ModeName {
  int mode;
  const char* name;
  CWnd* (*dialog)();
};

const ModeName kModes[] = {
    {0, "rybz", [] { return static_cast<CWnd*>(g_pDlgRybz); }},
    {1, "jxbz", [] { return static_cast<CWnd*>(g_pDlgJxbz); }},
    {2, "sxbz", [] { return static_cast<CWnd*>(g_pDlgSxbz); }},
    {3, "ldjb", [] { return static_cast<CWnd*>(g_pDlgLdjb); }},
    {4, "hxjb", [] { return static_cast<CWnd*>(g_pDlgHxjb); }},
    {10, "pmbx", [] { return static_cast<CWnd*>(g_pDlgPmbx); }},
    {11, "room", [] { return static_cast<CWnd*>(g_pDlgRoom); }},
};

// Whether the keyboard focus is in the dialog (on it or one of its controls).
bool holdsFocus(CWnd* dlg) {
  const HWND focus = ::GetFocus();
  return dlg != NULL && dlg->GetSafeHwnd() != NULL && focus != NULL &&
         (focus == dlg->GetSafeHwnd() || ::IsChild(dlg->GetSafeHwnd(), focus));
}

const char* focusHolder() {
  for (const ModeName& m : kModes)
    if (holdsFocus(m.dialog())) return m.name;
  return "none";
}

// Opens the dialog of the mode as the layout commands do: the mode set, then the core's glue shows its dialog.
void openDialog() {
  int mode = -1;
  if (acedGetInt("\nLayout mode: ", &mode) != RTNORM) return;
  g_iCmdSelect = mode;
  showDlgSelect();
  for (const ModeName& m : kModes) {
    if (m.mode != mode) continue;
    if (m.dialog() == NULL)
      acutPrintf("\n[open] the dialog of mode %d failed", mode);
    else
      acutPrintf("\n[open %s] mode %d", m.name, mode);
    return;
  }
  acutPrintf("\n[open] no dialog for mode %d", mode);
}

void showMembers() {
  if (g_pDlgRybz != NULL)
    acutPrintf("\n[rybz] m_bAutoLinkDX=%d m_nBreak=%d m_strLineName=%s m_strLayer=%s", g_pDlgRybz->m_bAutoLinkDX,
               g_pDlgRybz->m_nBreak, (LPCSTR)g_pDlgRybz->m_strLineName, (LPCSTR)g_pDlgRybz->m_strLayer);
  if (g_pDlgJxbz != NULL)
    acutPrintf(
        "\n[jxbz] m_nRowNum=%d m_nColNum=%d m_dRowAngle=%g m_nLinkMode=%d m_dBlkRot=%g m_nBlkSideDis=%d "
        "m_bHasKuaXian=%d m_strLineName=%s",
        g_pDlgJxbz->m_nRowNum, g_pDlgJxbz->m_nColNum, g_pDlgJxbz->m_dRowAngle, g_pDlgJxbz->m_nLinkMode,
        g_pDlgJxbz->m_dBlkRot, g_pDlgJxbz->m_nBlkSideDis, g_pDlgJxbz->m_bHasKuaXian, (LPCSTR)g_pDlgJxbz->m_strLineName);
  if (g_pDlgSxbz != NULL)
    acutPrintf(
        "\n[sxbz] m_nRowNum=%d m_nBlkNumPerRow=%d m_nMinsPerRow=%d m_bMinsPerRow=%d m_nBlkRot=%d m_nBlkSide=%d "
        "m_bNoLinkLine=%d m_strLineName=%s",
        g_pDlgSxbz->m_nRowNum, g_pDlgSxbz->m_nBlkNumPerRow, g_pDlgSxbz->m_nMinsPerRow, g_pDlgSxbz->m_bMinsPerRow,
        g_pDlgSxbz->m_nBlkRot, g_pDlgSxbz->m_nBlkSide, g_pDlgSxbz->m_bNoLinkLine, (LPCSTR)g_pDlgSxbz->m_strLineName);
  if (g_pDlgLdjb != NULL)
    acutPrintf("\n[ldjb] m_bBlkNum=%d m_nBlkNum=%d m_dBlkDis=%g m_nBlkSide=%d m_bLinkLine=%d m_strLineName=%s",
               g_pDlgLdjb->m_bBlkNum, g_pDlgLdjb->m_nBlkNum, g_pDlgLdjb->m_dBlkDis, g_pDlgLdjb->m_nBlkSide,
               g_pDlgLdjb->m_bLinkLine, (LPCSTR)g_pDlgLdjb->m_strLineName);
  if (g_pDlgHxjb != NULL)
    acutPrintf(
        "\n[hxjb] m_bBlkNum=%d m_nBlkNum=%d m_dBlkDis=%g m_dBlkRot=%g m_nBlkSide=%d m_bLinkLine=%d "
        "m_strLineName=%s",
        g_pDlgHxjb->m_bBlkNum, g_pDlgHxjb->m_nBlkNum, g_pDlgHxjb->m_dBlkDis, g_pDlgHxjb->m_dBlkRot,
        g_pDlgHxjb->m_nBlkSide, g_pDlgHxjb->m_bLinkLine, (LPCSTR)g_pDlgHxjb->m_strLineName);
  if (g_pDlgPmbx != NULL) acutPrintf("\n[pmbx] m_strLineName=%s", (LPCSTR)g_pDlgPmbx->m_strLineName);
  // The room's number is read as the room command reads it for one room: with automatic numbering the dialog then
  // shows the number after it.
  if (g_pDlgRoom != NULL)
    acutPrintf(
        "\n[room] m_bAutoNumber=%d GetRoomNumber=%s m_bAutoArea=%d m_nArea=%d GetFloorNumber=%s m_strRoomType=%s",
        g_pDlgRoom->m_bAutoNumber, (LPCSTR)g_pDlgRoom->GetRoomNumber(), g_pDlgRoom->m_bAutoArea, g_pDlgRoom->m_nArea,
        (LPCSTR)g_pDlgRoom->GetFloorNumber(), (LPCSTR)g_pDlgRoom->m_strRoomType);
  acutPrintf("\n[current] g_strCurBlkName=%s g_bMouseOverDlg=%d", (LPCSTR)g_strCurBlkName, g_bMouseOverDlg);
  acutPrintf("\n[focus] %s", focusHolder());
}

class CLayoutProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("LAYOUTPROBE", "LAYOUTDLG", "LAYOUTDLG", ACRX_CMD_MODAL, openDialog);
    acedRegCmds->addCommand("LAYOUTPROBE", "LAYOUTSHOW", "LAYOUTSHOW", ACRX_CMD_MODAL, showMembers);
    return result;
  }
  // The dialogs go before Korvel does: their windows and members are Korvel's classes.
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    for (const ModeName& m : kModes) {
      g_iCmdSelect = m.mode;
      destroyDlgSelect();
    }
    acedRegCmds->removeGroup("LAYOUTPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CLayoutProbeApp)
