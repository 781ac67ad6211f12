// The glue between the block palette, the modeless layout dialogs and the core.
#include "PaletteGlue.h"

#include <aced.h>

#include "DlgCurScale.h"
#include "DlgHxjb.h"
#include "DlgInfoSet.h"
#include "DlgJxbz.h"
#include "DlgLdjb.h"
#include "DlgPmbx.h"
#include "DlgRoom.h"
#include "DlgRybz.h"
#include "DlgSxbz.h"
#include "GloableVar.h"
#include "TwPaletteSet.h"
#include "ValmoIniFile.h"
#include "ValmoLockDoc.h"
#include "ValmoModuleRes.h"

int g_bMouseOverDlg = 0;
CTwPaletteSet* g_pBlockPaletteSet = NULL;
CDlgRybz* g_pDlgRybz = NULL;
CDlgJxbz* g_pDlgJxbz = NULL;
CDlgSxbz* g_pDlgSxbz = NULL;
CDlgLdjb* g_pDlgLdjb = NULL;
CDlgHxjb* g_pDlgHxjb = NULL;
CDlgPmbx* g_pDlgPmbx = NULL;
CDlgRoom* g_pDlgRoom = NULL;

namespace {

// Top-level dialogs all have the control id 0: their places are kept under their template ids ("224X", "224Y"),
// so that one dialog does not take another's.
template <class Dlg>
CString positionName() {
  CString name;
  name.Format("%d", int(Dlg::IDD));
  return name;
}

// Makes the dialog's window from its template, no parent, where it was last left; true when it was made now. A
// dialog whose window cannot be made is not kept, and the next call tries again.
template <class Dlg>
bool createOnce(Dlg*& dlg) {
  if (dlg != NULL) return false;
  Dlg* made = new Dlg;
  if (!made->Create(Dlg::IDD)) {
    delete made;
    return false;
  }
  CValmoIniFile::LoadWindowPos(made, g_CGloableVar.iniPath, positionName<Dlg>(), 0);
  dlg = made;
  return true;
}

template <class Dlg>
void show(Dlg* dlg) {
  if (dlg != NULL) dlg->ShowWindow(SW_SHOWNORMAL);
}

// Keeps the dialog's place and destroys it, window and object.
template <class Dlg>
void destroy(Dlg*& dlg) {
  if (dlg == NULL) return;
  if (dlg->GetSafeHwnd() != NULL) {
    CValmoIniFile::SaveWindowPos(dlg, g_CGloableVar.iniPath, positionName<Dlg>(), 0);
    dlg->DestroyWindow();
  }
  delete dlg;
  dlg = NULL;
}

}  // namespace

void insertBlockPalette() {
  if (g_pBlockPaletteSet == NULL) {
    // The palette's own code finds its set here while it makes the set's window and tabs.
    g_pBlockPaletteSet = new CTwPaletteSet;
    g_pBlockPaletteSet->CreateBlockPalettes();
    // A set without its window would be shown and docked as nothing: it is not kept, and the next call tries again.
    if (g_pBlockPaletteSet->GetSafeHwnd() == NULL) {
      delPalette();
      return;
    }
  }
  g_pBlockPaletteSet->ShowWindow(SW_SHOWNORMAL);
  g_pBlockPaletteSet->RestoreControlBar(AFX_IDW_DOCKBAR_LEFT, NULL);
  CFrameWnd* frame = acedGetAcadFrame();
  if (frame != NULL) frame->ShowControlBar(g_pBlockPaletteSet, TRUE, FALSE);
}

void HideBlockPalette() {
  // Nothing to hide before the palette has been shown once.
  if (g_pBlockPaletteSet == NULL) return;
  g_pBlockPaletteSet->ShowWindow(SW_HIDE);
  CFrameWnd* frame = acedGetAcadFrame();
  if (frame != NULL) frame->ShowControlBar(g_pBlockPaletteSet, FALSE, FALSE);
}

void delPalette() {
  if (g_pBlockPaletteSet == NULL) return;
  delete g_pBlockPaletteSet;
  g_pBlockPaletteSet = NULL;
}

void showDlgSelect() {
  CValmoModuleRes resources;
  switch (g_iCmdSelect) {
    case VALMO_MODE_RYBZ:
      createOnce(g_pDlgRybz);
      show(g_pDlgRybz);
      break;
    case VALMO_MODE_JXBZ:
      createOnce(g_pDlgJxbz);
      show(g_pDlgJxbz);
      break;
    case VALMO_MODE_SXJB:
      createOnce(g_pDlgSxbz);
      show(g_pDlgSxbz);
      break;
    case VALMO_MODE_LDJB:
      createOnce(g_pDlgLdjb);
      show(g_pDlgLdjb);
      break;
    case VALMO_MODE_HXJB:
      createOnce(g_pDlgHxjb);
      show(g_pDlgHxjb);
      break;
    case VALMO_MODE_PMBX:
      // The wire type of a new wiring dialog is the one the wires are drawn with.
      if (createOnce(g_pDlgPmbx)) g_strCurBlkName = g_pDlgPmbx->m_strLineName;
      show(g_pDlgPmbx);
      break;
    case VALMO_MODE_ROOM:
      createOnce(g_pDlgRoom);
      show(g_pDlgRoom);
      break;
    default:
      break;
  }
}

void destroyDlgSelect() {
  HideBlockPalette();
  switch (g_iCmdSelect) {
    case VALMO_MODE_RYBZ:
      destroy(g_pDlgRybz);
      break;
    case VALMO_MODE_JXBZ:
      destroy(g_pDlgJxbz);
      break;
    case VALMO_MODE_SXJB:
      destroy(g_pDlgSxbz);
      break;
    case VALMO_MODE_LDJB:
      destroy(g_pDlgLdjb);
      break;
    case VALMO_MODE_HXJB:
      destroy(g_pDlgHxjb);
      break;
    case VALMO_MODE_PMBX:
      destroy(g_pDlgPmbx);
      break;
    case VALMO_MODE_ROOM:
      destroy(g_pDlgRoom);
      break;
    default:
      break;
  }
}

void showDlgTuZiBlkScale() {
  CValmoModuleRes resources;
  CDlgCurScale dlg(acedGetAcadFrame());
  dlg.DoModal();
}

int g_MakeDevPort(AcArray<AcDbObjectId> ids) {
  CValmoModuleRes resources;
  CValmoLockDoc lock;
  CDlgInfoSet dlg(ids, acedGetAcadFrame());
  return dlg.DoModal() == IDOK ? 1 : 0;
}

BOOL filterWinMsgHook(MSG*) { return FALSE; }

void watchWinMsgHook(const MSG* pMsg) {
  if (pMsg == NULL || pMsg->message != WM_MOUSEMOVE) return;
  CWnd* frame = acedGetAcadFrame();
  CView* view = acedGetAcadDwgView();
  if (frame == NULL || view == NULL || frame->GetSafeHwnd() == NULL || view->GetSafeHwnd() == NULL) return;
  const HWND over = pMsg->hwnd;
  if (over != frame->GetSafeHwnd() && over != view->GetSafeHwnd()) return;
  // The mouse has left the dialog for the drawing: the dialog no longer holds on to the keyboard focus.
  g_bMouseOverDlg = 0;
  if (over == view->GetSafeHwnd()) view->SetFocus();
}
