// A plug-in for the end-to-end test of the layout parameter dialogs. LAYOUTDLG opens the modeless dialog of a layout
// mode as the layout commands will (created once from its template with Korvel's resources current, no parent, then
// shown; the wiring dialog's wire type becomes the current one when it is created); LAYOUTSHOW prints, for every
// open dialog, the members the placement code reads, the wire type chosen last and which dialog holds the focus.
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
#include "ValmoModuleRes.h"

namespace {

// One dialog per layout mode, as the core's pointers will hold them.
CDlgRybz* s_pRybz = NULL;
CDlgJxbz* s_pJxbz = NULL;
CDlgSxbz* s_pSxbz = NULL;
CDlgLdjb* s_pLdjb = NULL;
CDlgHxjb* s_pHxjb = NULL;
CDlgPmbx* s_pPmbx = NULL;
CDlgRoom* s_pRoom = NULL;

// Creates the dialog once; true when it was made now. A dialog whose window cannot be made is not kept.
template <class Dlg>
bool create(Dlg*& dlg) {
  if (dlg != NULL) return false;
  CValmoModuleRes resources;
  Dlg* made = new Dlg;
  if (!made->Create(Dlg::IDD)) {
    delete made;
    acutPrintf("\n[open] template %d failed", int(Dlg::IDD));
    return false;
  }
  dlg = made;
  return true;
}

template <class Dlg>
void show(Dlg* dlg, const char* name) {
  if (dlg == NULL) return;
  dlg->ShowWindow(SW_SHOWNORMAL);
  acutPrintf("\n[open %s] %d", name, int(Dlg::IDD));
}

template <class Dlg>
void destroy(Dlg*& dlg) {
  if (dlg == NULL) return;
  if (dlg->GetSafeHwnd() != NULL) dlg->DestroyWindow();
  delete dlg;
  dlg = NULL;
}

// Whether the keyboard focus is in the dialog (on it or one of its controls).
bool holdsFocus(CWnd* dlg) {
  const HWND focus = ::GetFocus();
  return dlg != NULL && dlg->GetSafeHwnd() != NULL && focus != NULL &&
         (focus == dlg->GetSafeHwnd() || ::IsChild(dlg->GetSafeHwnd(), focus));
}

const char* focusHolder() {
  if (holdsFocus(s_pRybz)) return "rybz";
  if (holdsFocus(s_pJxbz)) return "jxbz";
  if (holdsFocus(s_pSxbz)) return "sxbz";
  if (holdsFocus(s_pLdjb)) return "ldjb";
  if (holdsFocus(s_pHxjb)) return "hxjb";
  if (holdsFocus(s_pPmbx)) return "pmbx";
  if (holdsFocus(s_pRoom)) return "room";
  return "none";
}

void openDialog() {
  int mode = -1;
  if (acedGetInt("\nLayout mode: ", &mode) != RTNORM) return;
  switch (mode) {
    case 0:
      create(s_pRybz);
      show(s_pRybz, "rybz");
      break;
    case 1:
      create(s_pJxbz);
      show(s_pJxbz, "jxbz");
      break;
    case 2:
      create(s_pSxbz);
      show(s_pSxbz, "sxbz");
      break;
    case 3:
      create(s_pLdjb);
      show(s_pLdjb, "ldjb");
      break;
    case 4:
      create(s_pHxjb);
      show(s_pHxjb, "hxjb");
      break;
    case 10:
      if (create(s_pPmbx)) g_strCurBlkName = s_pPmbx->m_strLineName;
      show(s_pPmbx, "pmbx");
      break;
    case 11:
      create(s_pRoom);
      show(s_pRoom, "room");
      break;
    default:
      acutPrintf("\n[open] no dialog for mode %d", mode);
  }
}

void showMembers() {
  if (s_pRybz != NULL)
    acutPrintf("\n[rybz] m_bAutoLinkDX=%d m_nBreak=%d m_strLineName=%s m_strLayer=%s", s_pRybz->m_bAutoLinkDX,
               s_pRybz->m_nBreak, (LPCSTR)s_pRybz->m_strLineName, (LPCSTR)s_pRybz->m_strLayer);
  if (s_pJxbz != NULL)
    acutPrintf(
        "\n[jxbz] m_nRowNum=%d m_nColNum=%d m_dRowAngle=%g m_nLinkMode=%d m_dBlkRot=%g m_nBlkSideDis=%d "
        "m_bHasKuaXian=%d m_strLineName=%s",
        s_pJxbz->m_nRowNum, s_pJxbz->m_nColNum, s_pJxbz->m_dRowAngle, s_pJxbz->m_nLinkMode, s_pJxbz->m_dBlkRot,
        s_pJxbz->m_nBlkSideDis, s_pJxbz->m_bHasKuaXian, (LPCSTR)s_pJxbz->m_strLineName);
  if (s_pSxbz != NULL)
    acutPrintf(
        "\n[sxbz] m_nRowNum=%d m_nBlkNumPerRow=%d m_nMinsPerRow=%d m_bMinsPerRow=%d m_nBlkRot=%d m_nBlkSide=%d "
        "m_bNoLinkLine=%d m_strLineName=%s",
        s_pSxbz->m_nRowNum, s_pSxbz->m_nBlkNumPerRow, s_pSxbz->m_nMinsPerRow, s_pSxbz->m_bMinsPerRow,
        s_pSxbz->m_nBlkRot, s_pSxbz->m_nBlkSide, s_pSxbz->m_bNoLinkLine, (LPCSTR)s_pSxbz->m_strLineName);
  if (s_pLdjb != NULL)
    acutPrintf("\n[ldjb] m_bBlkNum=%d m_nBlkNum=%d m_dBlkDis=%g m_nBlkSide=%d m_bLinkLine=%d m_strLineName=%s",
               s_pLdjb->m_bBlkNum, s_pLdjb->m_nBlkNum, s_pLdjb->m_dBlkDis, s_pLdjb->m_nBlkSide, s_pLdjb->m_bLinkLine,
               (LPCSTR)s_pLdjb->m_strLineName);
  if (s_pHxjb != NULL)
    acutPrintf(
        "\n[hxjb] m_bBlkNum=%d m_nBlkNum=%d m_dBlkDis=%g m_dBlkRot=%g m_nBlkSide=%d m_bLinkLine=%d "
        "m_strLineName=%s",
        s_pHxjb->m_bBlkNum, s_pHxjb->m_nBlkNum, s_pHxjb->m_dBlkDis, s_pHxjb->m_dBlkRot, s_pHxjb->m_nBlkSide,
        s_pHxjb->m_bLinkLine, (LPCSTR)s_pHxjb->m_strLineName);
  if (s_pPmbx != NULL) acutPrintf("\n[pmbx] m_strLineName=%s", (LPCSTR)s_pPmbx->m_strLineName);
  // The room's number is read as the room command reads it for one room: with automatic numbering the dialog then
  // shows the number after it.
  if (s_pRoom != NULL)
    acutPrintf(
        "\n[room] m_bAutoNumber=%d GetRoomNumber=%s m_bAutoArea=%d m_nArea=%d GetFloorNumber=%s m_strRoomType=%s",
        s_pRoom->m_bAutoNumber, (LPCSTR)s_pRoom->GetRoomNumber(), s_pRoom->m_bAutoArea, s_pRoom->m_nArea,
        (LPCSTR)s_pRoom->GetFloorNumber(), (LPCSTR)s_pRoom->m_strRoomType);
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
    destroy(s_pRybz);
    destroy(s_pJxbz);
    destroy(s_pSxbz);
    destroy(s_pLdjb);
    destroy(s_pHxjb);
    destroy(s_pPmbx);
    destroy(s_pRoom);
    acedRegCmds->removeGroup("LAYOUTPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CLayoutProbeApp)
