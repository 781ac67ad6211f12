// The writers of the code tables: the managed layers, the wire types written back at unload, the catalogue rows of
// new wire types, and the wire annotation text.
#include <acedads.h>
#include <dbapserv.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CodeTables.h"
#include "TwFieldText.h"
#include "ValmoDataBase.h"
#include "ValmoLayerOpr.h"

namespace {

const char kIsLoadNo[] = "F";
const char kDevTblSyncError[] = "同步设备数据库时出错！";
const char kDevTblValueError[] = "设备表取值错误";
const char kWireDevType[] = "线";
const char kWireDevNote[] = "系统自动同步线设备";
const char kPlainGrade[] = "普通";
const int kMaxIdTextSize = 256;

// Colour index of the p-th managed layer: 10 steps apart, within 1 to 255 (7, white, where that gives 0).
unsigned short managedLayerColor(int position) {
  const int color = (10 * position) % 255;
  return (unsigned short)(color == 0 ? 7 : color);
}

// Writes one wire type to DevSet: updated when a row has its Name, else inserted. true on success.
bool saveLeaderSet(CValmoDataBase& db, const CString& name, const tagTwDevSet& entry) {
  tagTwDevSet record = entry;
  copyFieldText(record.Name, sizeof(record.Name), name);
  if (record.Name[0] == '\0' || CString(record.Name) != name) return false;
  const HRESULT found = db.IsQueryExist(&record, &g_DevSetDesc);
  if (FAILED(found)) return false;
  const HRESULT hr = found == S_OK ? db.SetFromKey(&record, &g_DevSetDesc) : db.Insert(&record, &g_DevSetDesc);
  return SUCCEEDED(hr);
}

// The next catalogue ID after the largest in InDoorDevTbl (1 for an empty table): 1, or 0 when it cannot be read or
// would pass the largest int32.
int nextDevTblId(CValmoDataBase& db, int& id) {
  CString sql;
  sql.Format("select MAX(id) from %s", g_InDoorDevTblDesc.szTableName);
  CValmoOleRowset rowset;
  if (FAILED(db.m_db.QueryRowset(sql, &rowset, 0, 0, NULL, NULL, NULL))) return 0;
  if (rowset.MoveFirst(1) != S_OK || rowset.GetColumnStringSize(0) > kMaxIdTextSize) return 0;
  char text[kMaxIdTextSize] = "";
  rowset.GetColumnString(0, text);
  rowset.CloseRowset();
  if (text[0] == '\0') {
    id = 1;
    return 1;
  }
  char* end = NULL;
  const long long largest = strtoll(text, &end, 10);
  if (*end != '\0' || largest >= INT_MAX || largest < INT_MIN) return 0;
  id = int(largest + 1);
  return 1;
}

}  // namespace

int createManagedLayers() {
  if (g_LayerMgrMap.IsEmpty()) return 0;
  std::vector<const tagTwLayerMgr*> records;
  for (POSITION pos = g_LayerMgrMap.GetStartPosition(); pos;) {
    long id = 0;
    tagTwLayerMgr* record = NULL;
    g_LayerMgrMap.GetNextAssoc(pos, id, record);
    if (record) records.push_back(record);
  }
  std::sort(records.begin(), records.end(),
            [](const tagTwLayerMgr* a, const tagTwLayerMgr* b) { return a->id < b->id; });
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  int position = 0;
  for (const tagTwLayerMgr* record : records) {
    if (strcmp(record->isLoad, kIsLoadNo) == 0) continue;
    const CString name = record->layName;
    if (!CValmoLayerOpr::CheckLayerExist(name, drawing))
      CValmoLayerOpr::CreateLayer(name, managedLayerColor(position), drawing);
    ++position;
  }
  return 1;
}

int saveLeaderSetMap() {
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return 0;
  int result = 1;
  for (POSITION pos = g_LeaderSetMap.GetStartPosition(); pos;) {
    CString name;
    tagTwDevSet* record = NULL;
    g_LeaderSetMap.GetNextAssoc(pos, name, record);
    if (!record || !saveLeaderSet(*db, name, *record)) result = 0;
  }
  return result;
}

int insertDevTblRow(tagTwDevTbl** row) {
  if (!row || !*row) return 0;
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return 0;
  int id = 0;
  if (!nextDevTblId(*db, id)) return 0;
  (*row)->ID = id;
  if (FAILED(db->Insert(*row, &g_InDoorDevTblDesc))) {
    acedAlert(kDevTblSyncError);
    return 0;
  }
  return 1;
}

int findDevTblId(CString name, CString& id) {
  id.Empty();
  for (POSITION pos = g_DevTblMap.GetStartPosition(); pos;) {
    CString key;
    tagTwDevTbl* record = NULL;
    g_DevTblMap.GetNextAssoc(pos, key, record);
    if (!record) {
      acedAlert(kDevTblValueError);
      return 0;
    }
    if (name == record->ProName) {
      id = key;
      return 1;
    }
  }
  for (POSITION pos = g_LeaderSetMap.GetStartPosition(); pos;) {
    CString key;
    tagTwDevSet* wire = NULL;
    g_LeaderSetMap.GetNextAssoc(pos, key, wire);
    if (!wire) {
      acedAlert(kDevTblValueError);
      return 0;
    }
    if (name != wire->Name) continue;
    // A name cut to fit ProName would never be found again, and every later wire would add a row.
    if (name.GetLength() >= int(sizeof(tagTwDevTbl::ProName))) return 0;
    tagTwDevTbl* record = new tagTwDevTbl;
    copyFieldText(record->ProName, sizeof(record->ProName), name);
    copyFieldText(record->Tag, sizeof(record->Tag), name);
    copyFieldText(record->Type, sizeof(record->Type), kWireDevType);
    copyFieldText(record->Note, sizeof(record->Note), kWireDevNote);
    if (!insertDevTblRow(&record)) {
      delete record;
      return 0;
    }
    id.Format("%d", record->ID);
    g_DevTblMap.SetAt(id, record);
    return 1;
  }
  return 0;
}

CString g_RetDevDim(struLeaderDimSpec* pDim) {
  if (!pDim) return CString();
  CString text = pDim->leaderType + "-" + pDim->specDesc + "-" + pDim->wireMethod + pDim->tubeDia + "-" + pDim->laySite;
  if (!pDim->gradeDesc.IsEmpty() && pDim->gradeDesc != kPlainGrade) text = pDim->gradeDesc + "-" + text;
  return text;
}
