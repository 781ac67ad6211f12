// The glue between the block palette, the modeless layout dialogs and the core.
#include "PaletteGlue.h"

#include <aced.h>

#include "DlgInfoSet.h"
#include "ValmoLockDoc.h"
#include "ValmoModuleRes.h"

CString g_strCurBlkName;
int g_bMouseOverDlg = 0;
CTwPaletteSet* g_pBlockPaletteSet = NULL;

void HideBlockPalette() {
  // Nothing to hide before the palette has been shown once.
  if (g_pBlockPaletteSet == NULL) return;
}

int g_MakeDevPort(AcArray<AcDbObjectId> ids) {
  CValmoModuleRes resources;
  CValmoLockDoc lock;
  CDlgInfoSet dlg(ids, acedGetAcadFrame());
  return dlg.DoModal() == IDOK ? 1 : 0;
}
