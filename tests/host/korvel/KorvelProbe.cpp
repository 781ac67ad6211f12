// A plug-in for the end-to-end tests of Korvel's start-up and unload. It reaches Korvel's settings and code tables
// as the later commands and dialogs will: TABLESHOW prints the scales, the size of every code-table map and one
// wire type; TABLEEDIT adds a wire type to g_LeaderSetMap and replaces another's record, as the wire-type dialog
// does, leaving the database to Korvel's unload.
#include <cstdio>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"

#include "CodeTables.h"
#include "GloableVar.h"

namespace {

// Cuts a text that doesn't fit to size - 1 characters and still ends it with a zero. Callers pass
// sizeof of the field, which works only while the record's fields are arrays and not pointers.
void copyText(char* field, size_t size, const char* text) { std::snprintf(field, size, "%s", text); }

// The scales and counts are printed before the prompt, so they appear even when the prompt is
// cancelled. The counts are cast because GetCount returns a pointer-sized integer, while %d in a
// variable argument list reads an int.
void showTables() {
  acutPrintf("\n[scales] tuZiScale=%g blkScale=%g", g_CGloableVar.tuZiScale, g_CGloableVar.blkScale);
  acutPrintf(
      "\n[maps] DevSet=%d LoopId=%d LaySite=%d DevSpec=%d DevMethod=%d DevProp=%d DevDim=%d DevGrade=%d "
      "DevPortInfoTbl=%d InDoorDevTbl=%d FacInfoTbl=%d scale=%d layerMgr=%d commonDevProp=%d devState=%d FONT=%d "
      "CLASS=%d TYPE=%d MODEL=%d FLOOR=%d",
      int(g_LeaderSetMap.GetCount()), int(g_LoopIdMap.GetCount()), int(g_LaySiteMap.GetCount()),
      int(g_LeaderSpecMap.GetCount()), int(g_LeaderMethodMap.GetCount()), int(g_LeaderPropMap.GetCount()),
      int(g_DevDimMap.GetCount()), int(g_DevGradeMap.GetCount()), int(g_DevPortInfoTblMap.GetCount()),
      int(g_DevTblMap.GetCount()), int(g_FacInfoTblMap.GetCount()), int(g_ScaleMap.GetCount()),
      int(g_LayerMgrMap.GetCount()), int(g_CommonDevPropMap.GetCount()), int(g_DevStateMap.GetCount()),
      int(g_FontMap.GetCount()), int(g_ClassMap.GetCount()), int(g_TypeMap.GetCount()), int(g_ModelMap.GetCount()),
      int(g_FloorMap.GetCount()));
  char name[256] = "";
  if (acedGetString(0, "\nWire type to show: ", name) != RTNORM) return;
  tagTwDevSet* record = NULL;
  // A missing key and a key stored with a null record are both reported as "none", so the fields
  // below are read only from a real record.
  if (!g_LeaderSetMap.Lookup(name, record) || record == NULL) {
    acutPrintf("\n[wire %s] none", name);
    return;
  }
  acutPrintf("\n[wire %s] %s|%s|%s|%s|%s", name, record->Type, record->Wid, record->Col, record->DevDimId,
             record->ByLayer);
}

// Both names are asked for before the map is touched, so cancelling either prompt changes nothing.
void editTables() {
  char added[256] = "", changed[256] = "";
  if (acedGetString(0, "\nWire type to add: ", added) != RTNORM ||
      acedGetString(0, "\nWire type to change: ", changed) != RTNORM)
    return;
  tagTwDevSet* record = new tagTwDevSet;
  copyText(record->Name, sizeof record->Name, added);
  copyText(record->Type, sizeof record->Type, "Continuous");
  copyText(record->Wid, sizeof record->Wid, "0.4");
  copyText(record->Col, sizeof record->Col, "5");
  copyText(record->DevDimId, sizeof record->DevDimId, "UTP-测试");
  copyText(record->ByLayer, sizeof record->ByLayer, "TW-数据线");
  // The key is the name as stored in the record, so key and record agree even if copyText had to
  // shorten it. The map now holds the raw pointer, so the record must stay on the heap after this
  // command returns.
  g_LeaderSetMap.SetAt(record->Name, record);

  // Looked up after the addition, which has two effects: an unknown second name still leaves the
  // first one added, and giving the same name twice changes the new record, whose width goes from
  // 0.4 to 0.8 and colour from 5 to 3.
  tagTwDevSet* old = NULL;
  if (!g_LeaderSetMap.Lookup(changed, old) || old == NULL) {
    acutPrintf("\n[edit] no wire type %s", changed);
    return;
  }
  // Starting from a copy keeps the type, DevDimId and ByLayer of the old record; only width and
  // colour differ. SetAt on an existing key swaps the pointer, so the map's count stays the same.
  tagTwDevSet* replacement = new tagTwDevSet(*old);
  copyText(replacement->Wid, sizeof replacement->Wid, "0.8");
  copyText(replacement->Col, sizeof replacement->Col, "3");
  g_LeaderSetMap.SetAt(changed, replacement);
  acutPrintf("\n[edit] %s added, %s changed", added, changed);
}

// The base class goes first on loading and last on unloading, so the commands exist only while it
// is set up. Its return codes are passed on unchanged.
class CKorvelProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("KORVELPROBE", "TABLESHOW", "TABLESHOW", ACRX_CMD_MODAL, showTables);
    acedRegCmds->addCommand("KORVELPROBE", "TABLEEDIT", "TABLEEDIT", ACRX_CMD_MODAL, editTables);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acedRegCmds->removeGroup("KORVELPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CKorvelProbeApp)
