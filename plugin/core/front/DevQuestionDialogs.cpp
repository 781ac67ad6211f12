// The front's answers to the questions of a new device: the new-device dialog and the connection-point dialog.
#include <adslib.h>

#include "CodeTables.h"
#include "DevQuestions.h"
#include "DlgAddDev.h"
#include "PaletteGlue.h"
#include "ValmoModuleRes.h"

namespace {

const char* const kNoSuchDevice = "数据库中无此设备信息";

// The ID of a device kind the catalogue lacks, from the new-device dialog: only a row it added counts.
int askNewDeviceIdInDialog(const CString& strName, CString& strId) {
  CValmoModuleRes resources;
  CDlgAddDev dlg(NULL);
  dlg.m_strName = strName;
  tagTwDevTbl* pRow = NULL;
  if (dlg.DoModal() != IDOK || !g_DevTblMap.Lookup(dlg.m_strName, pRow) || pRow == NULL) {
    acedAlert(kNoSuchDevice);
    return 0;
  }
  strId = dlg.m_strName;
  return 1;
}

[[maybe_unused]] const bool kAnswered = CValmoDevQuestions::answerWith(&askNewDeviceIdInDialog, &g_MakeDevPort);

}  // namespace
