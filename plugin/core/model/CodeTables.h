// The design database's code tables: their descriptors, the records kept in the plug-in's maps, the loaders that fill
// the maps at start-up, and the few writers (wire types, catalogue rows, per-device property tables).
#pragma once

#include <afx.h>
#include <afxtempl.h>

#include <TwTableDesc.h>

#include "KorvelExport.h"

// The design database a module reaches before anyone names one, relative to the current drive; also its place
// under an installation folder.
const char TW_DATABASE_FILE[] = "\\support\\TwDb.mdb";

// --- Table descriptors ---
// Every code table is read and created with all its columns (nFieldCount = nCreateCount). DevSet's Name and
// DevDim's ID are their tables' keys, so that a row is updated or deleted by them.
extern KORVEL_API const Tw_Table_Desc g_DevSetDesc;
extern KORVEL_API const Tw_Table_Desc g_DevPropDesc;
extern KORVEL_API const Tw_Table_Desc g_DevMethodDesc;
extern KORVEL_API const Tw_Table_Desc g_DevSpecDesc;
extern KORVEL_API const Tw_Table_Desc g_LaySiteDesc;
extern KORVEL_API const Tw_Table_Desc g_LoopIdDesc;
extern KORVEL_API const Tw_Table_Desc g_DevGradeDesc;
extern KORVEL_API const Tw_Table_Desc g_DevPortInfoTblDesc;
extern KORVEL_API const Tw_Table_Desc g_InDoorDevTblDesc;
extern KORVEL_API const Tw_Table_Desc g_DevDimDesc;
extern KORVEL_API const Tw_Table_Desc g_FacInfoTblDesc;
extern KORVEL_API const Tw_Table_Desc g_ScaleDesc;
extern KORVEL_API const Tw_Table_Desc g_LayerMgrDesc;
extern KORVEL_API const Tw_Table_Desc g_CommonDevPropDesc;
extern KORVEL_API const Tw_Table_Desc g_DevStateDesc;
extern KORVEL_API const Tw_Table_Desc g_FontDesc;
extern KORVEL_API const Tw_Table_Desc g_ClassDesc;
extern KORVEL_API const Tw_Table_Desc g_TypeDesc;
extern KORVEL_API const Tw_Table_Desc g_ModelDesc;
extern KORVEL_API const Tw_Table_Desc g_FloorDesc;

// The fixed code tables in the order start-up loads them.
const int TW_CODE_TABLE_COUNT = 20;
extern KORVEL_API const Tw_Table_Desc* const g_CodeTableDescs[TW_CODE_TABLE_COUNT];

// A per-device property table is named at run time by its device's ID; its descriptor is made then from these
// columns: the first two for deleting, the first five for reading, writing and creating.
const int TW_DEVPROP_FIELD_COUNT = 6;
const int TW_DEVPROP_READ_COUNT = 2;
const int TW_DEVPROP_WRITE_COUNT = 5;
extern KORVEL_API const Tw_Field_Desc g_DevPropDynFields[TW_DEVPROP_FIELD_COUNT];

// --- Records ---
// A record is its table's values end to end, exactly as the descriptor lays them out (no padding: the reals of the
// label tables sit at odd offsets); texts are zero-terminated arrays of the column's size. Constructors clear all.
#pragma pack(push, 1)

struct KORVEL_API tagTwDevSet {
  tagTwDevSet();
  char Name[255];
  char Type[255];
  char Wid[255];
  char Col[255];
  char DevDimId[255];
  char ByLayer[255];
};

struct KORVEL_API tagTwDevProp {
  tagTwDevProp();
  char Type[50];
  char Name[255];
  char ScopeId[4];
  char CoreNum[8];
  char VolCrosecId[50];
  char Note[255];
};

// The five code tables of a wire annotation share one shape.
struct KORVEL_API tagTwCode {
  tagTwCode();
  char Code[50];
  char Desc[255];
};
struct KORVEL_API tagTwDevMethod : tagTwCode {};
struct KORVEL_API tagTwDevSpec : tagTwCode {};
struct KORVEL_API tagTwLaySite : tagTwCode {};
struct KORVEL_API tagTwLoopId : tagTwCode {};
struct KORVEL_API tagTwDevGrade : tagTwCode {};

struct KORVEL_API tagTwDevPortInfoTbl {
  tagTwDevPortInfoTbl();
  char ID[4];
  char InOne[4];
  char InTwo[4];
  char InThree[4];
  char InFour[4];
  char OutOne[4];
  char OutTwo[4];
  char OutThree[4];
  char OutFour[4];
  char InOutOne[4];
  char InOutTwo[4];
  char InOutThree[4];
  char InOutFour[4];
};

struct KORVEL_API tagTwDevTbl {
  tagTwDevTbl();
  int ID;
  char ProName[50];
  char Tag[50];
  char PortInfoId[50];
  char FactoryCode[50];
  char Type[50];
  char Note[255];
};

struct KORVEL_API tagTwDevDim {
  tagTwDevDim();
  char ID[50];
  char LeaderType[50];
  char WireMethodCode[50];
  char LaySiteCode[50];
  char WirSpecCode[50];
  char LoopIdCode[50];
  char LeaderGradeCode[50];
  char TubeDia[50];
};

struct KORVEL_API tagTwFacInfoTbl {
  tagTwFacInfoTbl();
  char FacCode[50];
  char name[255];
  char addr[255];
  char tel[50];
  char email[50];
  char web[50];
};

struct KORVEL_API tagTwScale {
  tagTwScale();
  int ID;
  int tuZiScale;
  double blkScale;
};

struct KORVEL_API tagTwLayerMgr {
  tagTwLayerMgr();
  int id;
  char layName[50];
  char isLoad[2];
  char note[255];
};

struct KORVEL_API tagTwCommonDevProp {
  tagTwCommonDevProp();
  int ID;
  int CLASSID;
  int TYPEID;
  int MODELID;
  int SERIAL;
  int FLOORID;
  int STATEID;
};

struct KORVEL_API tagTwDevState {
  tagTwDevState();
  int ID;
  char STATE[50];
  double COORx;
  double COORy;
  int FONTID;
};

struct KORVEL_API tagTwFont {
  tagTwFont();
  int ID;
  char STYLE[50];
  char LAYER[50];
  double HEIGHT;
  double WIDTH;
  double FACTOR;
  double ROT;
  int COLOR;
  int HOR;
  int VER;
  char ISSINGLETEXT[2];
  char ISSHOW[2];
  char ISBLKATT[2];
};

struct KORVEL_API tagTwClass {
  tagTwClass();
  int ID;
  char CLASSNAME[50];
  double COORx;
  double COORy;
  int FONTID;
};

struct KORVEL_API tagTwType {
  tagTwType();
  int ID;
  char TYPENAME[50];
  double COORx;
  double COORy;
  int FONTID;
  int CLASSID;
};

struct KORVEL_API tagTwModel {
  tagTwModel();
  int ID;
  char MODELNAME[50];
  double COORx;
  double COORy;
  int FONTID;
  int TYPEID;
};

struct KORVEL_API tagTwFloor {
  tagTwFloor();
  int ID;
  char FLOORNAME[50];
  double COORx;
  double COORy;
  int FONTID;
};

// One row of a per-device property table (its first five columns).
struct KORVEL_API tagTwDevPropDyn {
  tagTwDevPropDyn();
  char PropName[50];
  char PropValue[50];
  double COORx;
  double COORy;
  int FONTID;
};

#pragma pack(pop)

// The input of a wire annotation text.
struct KORVEL_API struLeaderDimSpec {
  CString leaderType;
  CString gradeDesc;
  CString wireMethod;
  CString laySite;
  CString tubeDia;
  CString specDesc;
};

// --- Maps ---
// A map of records that owns them: removing, replacing or destroying an entry deletes its record. Entries put in
// through operator[] must not overwrite a record the map holds (use SetAt).
template <class KEY, class ARG_KEY, class RECORD>
class CTwRecordMap : public CMap<KEY, ARG_KEY, RECORD*, RECORD*> {
  typedef CMap<KEY, ARG_KEY, RECORD*, RECORD*> Base;

 public:
  CTwRecordMap() : Base(10) {}
  ~CTwRecordMap() override { RemoveAll(); }
  CTwRecordMap(const CTwRecordMap&) = delete;
  CTwRecordMap& operator=(const CTwRecordMap&) = delete;

  void RemoveAll() {
    POSITION pos = Base::GetStartPosition();
    while (pos) {
      KEY key;
      RECORD* record = NULL;
      Base::GetNextAssoc(pos, key, record);
      delete record;
    }
    Base::RemoveAll();
  }
  BOOL RemoveKey(ARG_KEY key) {
    RECORD* record = NULL;
    if (!Base::Lookup(key, record)) return FALSE;
    delete record;
    return Base::RemoveKey(key);
  }
  // Takes the record; a record held before under the key is deleted.
  void SetAt(ARG_KEY key, RECORD* record) {
    RECORD* old = NULL;
    if (Base::Lookup(key, old) && old != record) delete old;
    Base::SetAt(key, record);
  }
};

typedef CTwRecordMap<CString, LPCSTR, tagTwDevSet> CTwDevSetMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevProp> CTwDevPropMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevMethod> CTwDevMethodMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevSpec> CTwDevSpecMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwLaySite> CTwLaySiteMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwLoopId> CTwLoopIdMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevGrade> CTwDevGradeMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevDim> CTwDevDimMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevTbl> CTwDevTblMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevPortInfoTbl> CTwDevPortInfoTblMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwFacInfoTbl> CTwFacInfoTblMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwScale> CTwScaleMap;
typedef CTwRecordMap<long, long, tagTwLayerMgr> CTwLayerMgrMap;
typedef CTwRecordMap<long, long, tagTwCommonDevProp> CTwCommonDevPropMap;
typedef CTwRecordMap<int, int, tagTwDevState> CTwDevStateMap;
typedef CTwRecordMap<int, int, tagTwFont> CTwFontMap;
typedef CTwRecordMap<int, int, tagTwClass> CTwClassMap;
typedef CTwRecordMap<int, int, tagTwType> CTwTypeMap;
typedef CTwRecordMap<int, int, tagTwModel> CTwModelMap;
typedef CTwRecordMap<int, int, tagTwFloor> CTwFloorMap;
typedef CTwRecordMap<CString, LPCSTR, tagTwDevPropDyn> CTwDevPropDynMap;

extern KORVEL_API CTwDevSetMap g_LeaderSetMap;
extern KORVEL_API CTwDevPropMap g_LeaderPropMap;
extern KORVEL_API CTwDevMethodMap g_LeaderMethodMap;
extern KORVEL_API CTwDevSpecMap g_LeaderSpecMap;
extern KORVEL_API CTwLaySiteMap g_LaySiteMap;
extern KORVEL_API CTwLoopIdMap g_LoopIdMap;
extern KORVEL_API CTwDevGradeMap g_DevGradeMap;
extern KORVEL_API CTwDevDimMap g_DevDimMap;
extern KORVEL_API CTwDevTblMap g_DevTblMap;
extern KORVEL_API CTwDevPortInfoTblMap g_DevPortInfoTblMap;
extern KORVEL_API CTwFacInfoTblMap g_FacInfoTblMap;
// Used inside the plug-in only; exported for its tests.
extern KORVEL_API CTwScaleMap g_ScaleMap;
extern KORVEL_API CTwLayerMgrMap g_LayerMgrMap;
extern KORVEL_API CTwDevStateMap g_DevStateMap;
extern KORVEL_API CTwCommonDevPropMap g_CommonDevPropMap;
extern KORVEL_API CTwDevPropDynMap g_DevPropTblMap;
extern KORVEL_API CTwFloorMap g_FloorMap;
extern KORVEL_API CTwModelMap g_ModelMap;
extern KORVEL_API CTwClassMap g_ClassMap;
extern KORVEL_API CTwTypeMap g_TypeMap;
extern KORVEL_API CTwFontMap g_FontMap;

// --- Loaders ---
// Each empties its map and reads its whole table into it (a later row with the same key replaces an earlier one):
// 1 when the table was read, with rows or not; 0 when no accessor could be had or the table could not be read.
KORVEL_API int loadLeaderSetMap();
KORVEL_API int loadLoopIdMap();
KORVEL_API int loadLaySiteMap();
KORVEL_API int loadLeaderSpecMap();
KORVEL_API int loadLeaderMethodMap();
KORVEL_API int loadLeaderPropMap();
KORVEL_API int loadDevDimMap();
KORVEL_API int loadDevGradeMap();
KORVEL_API int loadDevPortInfoTblMap();
KORVEL_API int loadDevTblMap();
KORVEL_API int loadFacInfoTblMap();
// Also sets the settings' tuZiScale and blkScale from the row whose ID is the settings' scale.
KORVEL_API int loadScaleMap();
KORVEL_API int loadLayerMgrMap();
KORVEL_API int loadCommonDevPropMap();
KORVEL_API int loadDevStateMap();
KORVEL_API int loadFontMap();
KORVEL_API int loadClassMap();
KORVEL_API int loadTypeMap();
KORVEL_API int loadModelMap();
KORVEL_API int loadFloorMap();

// --- Writers ---
// Creates in the working drawing, in ascending id order, the layers of g_LayerMgrMap not marked "F" that it lacks.
// 0 when the map is empty, else 1.
KORVEL_API int createManagedLayers();
// The wire types as DevSet held them when g_LeaderSetMap was loaded, with the columns whose text did not fit its
// field: unload writes back only what this session changed, so that it neither undoes another program's change of
// a wire type nor writes back a text cut at load.
class KORVEL_API CLeaderSetBaseline {
 public:
  static void Clear();
  // The row read under that key; cutColumns has bit i set for each DevSet column i cut to its field.
  static void Add(const CString& name, const tagTwDevSet& record, unsigned cutColumns);
  // The map as it now stands becomes what DevSet holds.
  static void TakeMap();
};

// Writes to DevSet, in one transaction, what this session changed in g_LeaderSetMap since it was loaded or last
// written: new wire types inserted (or their row updated when one has the Name), the changed columns of edited ones
// updated by Name, removed ones deleted; rows and columns nobody changed here are left as they are. 1 when all of it
// was written; 0 without an accessor, or when a write failed, with the table left as it was and the wire types not
// written named on the command line.
KORVEL_API int saveLeaderSetMap();
// Writes one wire type as the designer applied it: the columns that differ from what this session last read or
// wrote of that row (the whole record for a wire type new to it), over the row as it is in DevSet now, so that
// another program's changes to the other columns stay. 1 when written or nothing needed writing; 0 when the table
// could not be written, said on the command line: the change then stays for the next write.
KORVEL_API int saveLeaderSet(const tagTwDevSet& record);
// Gives the record the next catalogue ID and inserts it into InDoorDevTbl: 1, or 0 with nothing inserted.
KORVEL_API int insertDevTblRow(tagTwDevTbl** row);
// The catalogue ID of a device or wire type named name; a wire type not yet in the catalogue is added to it.
// 1 and the ID as text, or 0 and id empty.
KORVEL_API int findDevTblId(CString name, CString& id);
// The annotation text of a wire.
KORVEL_API CString g_RetDevDim(struLeaderDimSpec* pDim);

// --- Per-device property tables ---
// A table name (the device's ID as text) must fit a descriptor's name: at most this many bytes.
const int TW_DEVPROP_TABLE_NAME_MAX = TW_NAME_SIZE - 1;
// Reads the table's rows (name, value, label offsets and font) into g_DevPropTblMap: 1, or 0 when the table cannot
// be read.
KORVEL_API int loadDevPropTbl(CString table);
// Adds a row to the table, creating the table when it does not exist, and keeps the record in g_DevPropTblMap:
// 1 when the row is in the database, else 0.
KORVEL_API int writeDevPropTblRow(CString table, CString propName, CString propValue, double x, double y, int fontId);
// Deletes the rows named propName: 1 when none is left, 0 on failure.
KORVEL_API int deleteDevPropTblRow(CString table, CString propName);
