// The loaders of the code tables: each reads its whole table through Hollis into its map at start-up.
#include <cstring>
#include <memory>

#include "CodeTables.h"
#include "GloableVar.h"
#include "TwFieldText.h"
#include "ValmoDataBase.h"

namespace {

// The text of one column as the rowset gives it.
const int kColumnTextSize = 256;

// Copies each column's text into its field of the record, cut to the field; the columns whose text did not fit
// (bit i for column i).
unsigned fillFromColumnTexts(const CValmoOleRowset& rowset, const Tw_Table_Desc& table, void* record) {
  unsigned cut = 0;
  char text[kColumnTextSize];
  char* field = static_cast<char*>(record);
  for (int i = 0; i < table.nFieldCount; ++i) {
    text[0] = '\0';
    const bool fits = rowset.GetColumnStringSize(i) <= kColumnTextSize;
    if (fits) rowset.GetColumnString(i, text);
    copyFieldText(field, table.pFieldDesc[i].wSize, text);
    if (!fits || strcmp(field, text) != 0) cut |= 1u << i;
    field += table.pFieldDesc[i].wSize;
  }
  return cut;
}

// How a row reaches its record: through the columns' texts, or as the binding record holds it.
enum RowCopy { kByColumnText, kByBinding };

// Nothing to note of a row read.
struct IgnoreRow {
  template <class KEY, class RECORD>
  void operator()(const KEY&, const RECORD&, unsigned) const {}
};

// Empties the map and reads every row of the table into it, keyed by keyOf(record); noteRow(key, record, cut
// columns) sees each row as read. 1, or 0 when the table could not be read.
template <class RECORD, class MAP, class KEYOF, class NOTE = IgnoreRow>
int load(MAP& map, const Tw_Table_Desc& table, RowCopy copy, KEYOF keyOf, NOTE noteRow = NOTE()) {
  map.RemoveAll();
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return 0;
  RECORD binding;
  CValmoOleRowset rowset;
  if (FAILED(db->GetRowset(&binding, &table, &rowset))) return 0;
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1)) {
    RECORD* record = new RECORD;
    unsigned cut = 0;
    if (copy == kByColumnText)
      cut = fillFromColumnTexts(rowset, table, record);
    else
      *record = binding;
    const auto key = keyOf(*record);
    noteRow(key, *record, cut);
    map.SetAt(key, record);
  }
  rowset.CloseRowset();
  return 1;
}

CString decimal(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// The five code tables are keyed by their Code.
template <class RECORD, class MAP>
int loadCodeTable(MAP& map, const Tw_Table_Desc& table) {
  return load<RECORD>(map, table, kByColumnText, [](const RECORD& r) { return CString(r.Code); });
}

// The label tables are keyed by their ID.
template <class RECORD, class MAP>
int loadById(MAP& map, const Tw_Table_Desc& table) {
  return load<RECORD>(map, table, kByBinding, [](const RECORD& r) { return r.ID; });
}

}  // namespace

int loadLeaderSetMap() {
  CLeaderSetBaseline::Clear();
  return load<tagTwDevSet>(
      g_LeaderSetMap, g_DevSetDesc, kByColumnText, [](const tagTwDevSet& r) { return CString(r.Name); },
      [](const CString& name, const tagTwDevSet& r, unsigned cut) { CLeaderSetBaseline::Add(name, r, cut); });
}

int loadLoopIdMap() { return loadCodeTable<tagTwLoopId>(g_LoopIdMap, g_LoopIdDesc); }

int loadLaySiteMap() { return loadCodeTable<tagTwLaySite>(g_LaySiteMap, g_LaySiteDesc); }

int loadLeaderSpecMap() { return loadCodeTable<tagTwDevSpec>(g_LeaderSpecMap, g_DevSpecDesc); }

int loadLeaderMethodMap() { return loadCodeTable<tagTwDevMethod>(g_LeaderMethodMap, g_DevMethodDesc); }

int loadDevGradeMap() { return loadCodeTable<tagTwDevGrade>(g_DevGradeMap, g_DevGradeDesc); }

int loadLeaderPropMap() {
  return load<tagTwDevProp>(g_LeaderPropMap, g_DevPropDesc, kByColumnText,
                            [](const tagTwDevProp& r) { return CString(r.Type); });
}

int loadDevDimMap() {
  return load<tagTwDevDim>(g_DevDimMap, g_DevDimDesc, kByColumnText,
                           [](const tagTwDevDim& r) { return CString(r.ID); });
}

int loadDevPortInfoTblMap() {
  return load<tagTwDevPortInfoTbl>(g_DevPortInfoTblMap, g_DevPortInfoTblDesc, kByBinding,
                                   [](const tagTwDevPortInfoTbl& r) { return CString(r.ID); });
}

int loadDevTblMap() {
  return load<tagTwDevTbl>(g_DevTblMap, g_InDoorDevTblDesc, kByBinding,
                           [](const tagTwDevTbl& r) { return decimal(r.ID); });
}

int loadFacInfoTblMap() {
  return load<tagTwFacInfoTbl>(g_FacInfoTblMap, g_FacInfoTblDesc, kByBinding,
                               [](const tagTwFacInfoTbl& r) { return CString(r.FacCode); });
}

// The row whose ID is the settings' scale number gives the drawing and block scales.
int loadScaleMap() {
  return load<tagTwScale>(g_ScaleMap, g_ScaleDesc, kByBinding, [](const tagTwScale& r) {
    if (double(r.ID) == g_CGloableVar.scale) {
      g_CGloableVar.tuZiScale = double(r.tuZiScale);
      g_CGloableVar.blkScale = r.blkScale;
    }
    return decimal(r.ID);
  });
}

int loadLayerMgrMap() {
  return load<tagTwLayerMgr>(g_LayerMgrMap, g_LayerMgrDesc, kByBinding,
                             [](const tagTwLayerMgr& r) { return long(r.id); });
}

int loadCommonDevPropMap() {
  return load<tagTwCommonDevProp>(g_CommonDevPropMap, g_CommonDevPropDesc, kByBinding,
                                  [](const tagTwCommonDevProp& r) { return long(r.ID); });
}

int loadDevStateMap() { return loadById<tagTwDevState>(g_DevStateMap, g_DevStateDesc); }

int loadFontMap() { return loadById<tagTwFont>(g_FontMap, g_FontDesc); }

int loadClassMap() { return loadById<tagTwClass>(g_ClassMap, g_ClassDesc); }

int loadTypeMap() { return loadById<tagTwType>(g_TypeMap, g_TypeDesc); }

int loadModelMap() { return loadById<tagTwModel>(g_ModelMap, g_ModelDesc); }

int loadFloorMap() { return loadById<tagTwFloor>(g_FloorMap, g_FloorDesc); }
