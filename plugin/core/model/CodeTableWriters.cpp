// The writers of the code tables: the managed layers, the wire types written back at unload, the catalogue rows of
// new wire types, and the wire annotation text.
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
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

// DevSet: six text columns of one size, Name first.
const int kDevSetColumns = 6;
const int kDevSetColumnSize = sizeof(tagTwDevSet::Name);
static_assert(sizeof(tagTwDevSet) == kDevSetColumns * kDevSetColumnSize, "DevSet record");
const unsigned kNameColumn = 1u;

// At unload: which wire types' changes did not reach the table.
const char kLeaderSetSaveError[] = "\n导线设置写回数据库时出错：%s 的修改未能写入，数据库中这些导线设置保持原样。";
// At an apply: the change waits in the session for the next write.
const char kLeaderSetApplyError[] =
    "\n导线设置\"%s\"未能写入数据库（数据库被其他程序占用或不可写），修改已保留，将在下次应用或程序退出时写入。";

struct LoadedLeaderSet {
  tagTwDevSet record;
  unsigned cut;  // bit i: column i was cut to its field when read
};

// An object of the library, not of the heap: unloading Korvel frees it with the library.
std::map<CString, LoadedLeaderSet>& leaderSetBaseline() {
  static std::map<CString, LoadedLeaderSet> loaded;
  return loaded;
}

const char* devSetColumn(const tagTwDevSet& record, int column) {
  return reinterpret_cast<const char*>(&record) + column * kDevSetColumnSize;
}

// The columns (bit i for column i) in which the two records differ.
unsigned changedColumns(const tagTwDevSet& now, const tagTwDevSet& loaded) {
  unsigned changed = 0;
  for (int i = 0; i < kDevSetColumns; ++i)
    if (strcmp(devSetColumn(now, i), devSetColumn(loaded, i)) != 0) changed |= 1u << i;
  return changed;
}

// One write of the wire types' transaction.
struct LeaderSetChange {
  enum Kind { kWhole, kColumns, kRemove } kind;
  tagTwDevSet record;
  unsigned columns;  // kColumns: those to write besides the Name
};

// What this session changed in g_LeaderSetMap since it was loaded. A wire type whose Name was cut at load cannot
// name its row and is left alone; so is every column cut at load that nobody changed here.
std::vector<LeaderSetChange> leaderSetChanges() {
  std::vector<LeaderSetChange> changes;
  const std::map<CString, LoadedLeaderSet>& loaded = leaderSetBaseline();
  for (POSITION pos = g_LeaderSetMap.GetStartPosition(); pos;) {
    CString name;
    tagTwDevSet* record = NULL;
    g_LeaderSetMap.GetNextAssoc(pos, name, record);
    if (!record) continue;
    tagTwDevSet entry = *record;
    copyFieldText(entry.Name, sizeof(entry.Name), name);
    const auto at = loaded.find(name);
    if (at == loaded.end()) {
      changes.push_back({LeaderSetChange::kWhole, entry, 0});
      continue;
    }
    if (at->second.cut & kNameColumn) continue;
    const unsigned columns = changedColumns(entry, at->second.record) & ~kNameColumn;
    if (columns) changes.push_back({LeaderSetChange::kColumns, entry, columns});
  }
  for (const auto& row : loaded) {
    if (g_LeaderSetMap.PLookup(row.first) || (row.second.cut & kNameColumn)) continue;
    changes.push_back({LeaderSetChange::kRemove, row.second.record, 0});
  }
  return changes;
}

// Writes the Name and the columns given (bit i for column i) over the row of that Name.
HRESULT updateColumns(CValmoDataBase& db, const tagTwDevSet& record, unsigned columns) {
  Tw_Field_Desc fields[kDevSetColumns];
  char values[sizeof(tagTwDevSet)];
  int count = 0;
  for (int i = 0; i < kDevSetColumns; ++i) {
    if (i != 0 && !(columns & (1u << i))) continue;
    fields[count] = g_DevSetDesc.pFieldDesc[i];
    memcpy(values + count * kDevSetColumnSize, devSetColumn(record, i), kDevSetColumnSize);
    ++count;
  }
  Tw_Table_Desc table = g_DevSetDesc;
  table.nFieldCount = table.nCreateCount = count;
  table.pFieldDesc = fields;
  return db.SetFromKey(values, &table);
}

// One change: a new wire type inserted, or written whole over a row of its Name that another program made
// meanwhile; an edited one's columns written over its row (inserted whole when another program removed it); a
// removed one's row deleted.
bool applyLeaderSetChange(CValmoDataBase& db, const LeaderSetChange& change) {
  tagTwDevSet record = change.record;
  if (record.Name[0] == '\0') return false;
  if (change.kind == LeaderSetChange::kRemove) {
    tagTwDevSet key;
    copyFieldText(key.Name, sizeof(key.Name), record.Name);
    return SUCCEEDED(db.Delete(&key, &g_DevSetDesc));
  }
  const HRESULT found = db.IsQueryExist(&record, &g_DevSetDesc);
  if (FAILED(found)) return false;
  if (found != S_OK) return SUCCEEDED(db.Insert(&record, &g_DevSetDesc));
  const unsigned columns = change.kind == LeaderSetChange::kWhole ? ~0u : change.columns;
  return SUCCEEDED(updateColumns(db, record, columns));
}

// Applies every change in one transaction: all of them are written, or none.
bool applyLeaderSetChanges(CValmoDataBase& db, const std::vector<LeaderSetChange>& changes) {
  if (FAILED(db.m_db.StartTransaction())) return false;
  for (const LeaderSetChange& change : changes) {
    if (!applyLeaderSetChange(db, change)) {
      db.m_db.AbortTransaction();
      return false;
    }
  }
  return SUCCEEDED(db.m_db.CommitTransaction());
}

// The names of the wire types the changes touch, for the designer.
CString changedNames(const std::vector<LeaderSetChange>& changes) {
  CString names;
  for (const LeaderSetChange& change : changes) {
    if (!names.IsEmpty()) names += "、";
    names += change.record.Name;
  }
  return names;
}

// What a write put in the table is what this session knows of the row from now on: unload does not write it again.
void noteWritten(const LeaderSetChange& change) {
  std::map<CString, LoadedLeaderSet>& loaded = leaderSetBaseline();
  const CString name = change.record.Name;
  const auto at = loaded.find(name);
  if (change.kind == LeaderSetChange::kWhole || at == loaded.end()) {
    loaded[name] = LoadedLeaderSet{change.record, 0};
    return;
  }
  for (int i = 0; i < kDevSetColumns; ++i) {
    if (!(change.columns & (1u << i))) continue;
    char* column = reinterpret_cast<char*>(&at->second.record) + i * kDevSetColumnSize;
    memcpy(column, devSetColumn(change.record, i), kDevSetColumnSize);
    at->second.cut &= ~(1u << i);
  }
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

void CLeaderSetBaseline::Clear() { leaderSetBaseline().clear(); }

void CLeaderSetBaseline::Add(const CString& name, const tagTwDevSet& record, unsigned cutColumns) {
  leaderSetBaseline()[name] = LoadedLeaderSet{record, cutColumns};
}

void CLeaderSetBaseline::TakeMap() {
  std::map<CString, LoadedLeaderSet> taken;
  for (POSITION pos = g_LeaderSetMap.GetStartPosition(); pos;) {
    CString name;
    tagTwDevSet* record = NULL;
    g_LeaderSetMap.GetNextAssoc(pos, name, record);
    if (!record) continue;
    // A column cut at load and not changed since still stands for the longer text in the table.
    const auto loaded = leaderSetBaseline().find(name);
    const unsigned cut =
        loaded == leaderSetBaseline().end() ? 0 : loaded->second.cut & ~changedColumns(*record, loaded->second.record);
    taken[name] = LoadedLeaderSet{*record, cut};
  }
  leaderSetBaseline() = std::move(taken);
}

int saveLeaderSetMap() {
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  const std::vector<LeaderSetChange> changes = leaderSetChanges();
  if (changes.empty()) return db ? 1 : 0;
  if (!db || !applyLeaderSetChanges(*db, changes)) {
    acutPrintf(kLeaderSetSaveError, (LPCSTR)changedNames(changes));
    return 0;
  }
  CLeaderSetBaseline::TakeMap();
  return 1;
}

int saveLeaderSet(const tagTwDevSet& record) {
  const CString name = record.Name;
  if (name.IsEmpty()) return 0;
  const std::map<CString, LoadedLeaderSet>& loaded = leaderSetBaseline();
  const auto at = loaded.find(name);
  LeaderSetChange change{LeaderSetChange::kWhole, record, 0};
  if (at != loaded.end()) {
    // A name cut at load names no row; columns nobody changed are another program's to write.
    if (at->second.cut & kNameColumn) return 1;
    change.kind = LeaderSetChange::kColumns;
    change.columns = changedColumns(record, at->second.record) & ~kNameColumn;
    if (change.columns == 0) return 1;
  }
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db || !applyLeaderSetChanges(*db, {change})) {
    acutPrintf(kLeaderSetApplyError, (LPCSTR)name);
    return 0;
  }
  noteWritten(change);
  return 1;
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
