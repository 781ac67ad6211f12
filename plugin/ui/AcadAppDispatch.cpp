// getAcadAppDispatch: the automation interface of AutoCAD's CWinApp.
#include "AcadAppDispatch.h"

#include <aced.h>
#include <afxwin.h>

int getAcadAppDispatch(IDispatch** ppAcadApp) {
  *ppAcadApp = NULL;
  CWinApp* acadApp = acedGetAcadWinApp();
  if (acadApp == NULL) return 0;
  *ppAcadApp = acadApp->GetIDispatch(TRUE);
  return *ppAcadApp != NULL ? 1 : 0;
}
