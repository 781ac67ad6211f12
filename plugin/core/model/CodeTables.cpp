// The code tables' descriptors, the records' constructors and the maps that hold the tables while the plug-in is
// mapped.
#include "CodeTables.h"

#include <cstddef>
#include <cstring>

// --- Descriptors ---

namespace {

// In these arrays each kInt column is 4 bytes and each kReal column 8, the sizes of int and
// double. A text column's size is that of its char array in the record, closing zero included, so
// 50 leaves 49 bytes for the text itself.
constexpr WORD kText = TW_TYPE_TEXT;
constexpr WORD kInt = TW_TYPE_INTEGER;
constexpr WORD kReal = TW_TYPE_REAL;
// Marks a column as one of a row's criteria without making it the key. A table may have several
// such columns, and in InDoorDevTbl every column is one.
constexpr WORD kCriterion = TW_FLAG_WHERE | TW_FLAG_NOT_NULL;
constexpr WORD kNotNull = TW_FLAG_NOT_NULL;
// Only DevSet's Name and DevDim's ID carry the key flag on top of the criterion flags.
constexpr WORD kKey = TW_FLAG_WHERE | TW_FLAG_NOT_NULL | TW_FLAG_KEY;

// Name must stay first and all six columns must keep one size. The writers of the wire types find
// column i at i * 255 bytes and use bit i for it in their masks, with bit 0 reserved for Name. An
// edit of Col alone, for instance, is mask 8 and is written from offset 765 of the record.
constexpr Tw_Field_Desc kDevSetFields[] = {{kText, 255, 0, kKey, "Name"},         {kText, 255, 0, kNotNull, "Type"},
                                           {kText, 255, 0, kNotNull, "Wid"},      {kText, 255, 0, kNotNull, "Col"},
                                           {kText, 255, 0, kNotNull, "DevDimId"}, {kText, 255, 0, kNotNull, "ByLayer"}};

// This table is read through column texts, so each column has to be text: the loader copies
// characters into the record and steps forward by the column's size. A number column added here
// would receive its digits as characters instead of its value.
constexpr Tw_Field_Desc kDevPropFields[] = {{kText, 50, 0, kCriterion, "Type"},      {kText, 255, 0, kNotNull, "Name"},
                                            {kText, 4, 0, kNotNull, "ScopeId"},      {kText, 8, 0, kNotNull, "CoreNum"},
                                            {kText, 50, 0, kNotNull, "VolCrosecId"}, {kText, 255, 0, kNotNull, "Note"}};

// Five tables share this array, so a change of a size or an added column alters all of them at
// once, along with both record types checked against it below. Code is the key of each of their
// maps.
constexpr Tw_Field_Desc kCodeFields[] = {{kText, 50, 0, kCriterion, "Code"}, {kText, 255, 0, kNotNull, "Desc"}};

// Thirteen texts of 4 bytes make a record of 52 bytes. The loader reads ID as a zero-terminated
// string, which leaves room for three bytes of text.
constexpr Tw_Field_Desc kDevPortInfoFields[] = {
    {kText, 4, 0, kCriterion, "ID"},       {kText, 4, 0, kCriterion, "InOne"},
    {kText, 4, 0, kCriterion, "InTwo"},    {kText, 4, 0, kCriterion, "InThree"},
    {kText, 4, 0, kCriterion, "InFour"},   {kText, 4, 0, kCriterion, "OutOne"},
    {kText, 4, 0, kCriterion, "OutTwo"},   {kText, 4, 0, kCriterion, "OutThree"},
    {kText, 4, 0, kCriterion, "OutFour"},  {kText, 4, 0, kCriterion, "InOutOne"},
    {kText, 4, 0, kCriterion, "InOutTwo"}, {kText, 4, 0, kCriterion, "InOutThree"},
    {kText, 4, 0, kCriterion, "InOutFour"}};

// ID is a number here but the map is keyed by its decimal text. For a new row the ID is worked out
// as the largest in the table plus one, so with 41 as the largest the next row gets 42, and an
// empty table starts at 1.
constexpr Tw_Field_Desc kInDoorDevFields[] = {{kInt, 4, 0, kCriterion, "ID"},
                                              {kText, 50, 0, kCriterion, "ProName"},
                                              {kText, 50, 0, kCriterion, "Tag"},
                                              {kText, 50, 0, kCriterion, "PortInfoId"},
                                              {kText, 50, 0, kCriterion, "FactoryCode"},
                                              {kText, 50, 0, kCriterion, "Type"},
                                              {kText, 255, 0, kCriterion, "Note"}};

// ID is text in this table, unlike the integer IDs of most of the tables below, and its map is
// keyed by that text as it stands.
constexpr Tw_Field_Desc kDevDimFields[] = {{kText, 50, 0, kKey, "ID"},
                                           {kText, 50, 0, kNotNull, "LeaderType"},
                                           {kText, 50, 0, kNotNull, "WireMethodCode"},
                                           {kText, 50, 0, kNotNull, "LaySiteCode"},
                                           {kText, 50, 0, kNotNull, "WirSpecCode"},
                                           {kText, 50, 0, kNotNull, "LoopIdCode"},
                                           {kText, 50, 0, kNotNull, "LeaderGradeCode"},
                                           {kText, 50, 0, kNotNull, "TubeDia"}};

// No column here is a criterion or a key. FacCode serves as the key of the map in memory only
// because the loader picks it.
constexpr Tw_Field_Desc kFacInfoFields[] = {{kText, 50, 0, kNotNull, "FacCode"}, {kText, 255, 0, kNotNull, "name"},
                                            {kText, 255, 0, kNotNull, "addr"},   {kText, 50, 0, kNotNull, "tel"},
                                            {kText, 50, 0, kNotNull, "email"},   {kText, 50, 0, kNotNull, "web"}};

// The loader compares ID with the scale number of the settings and takes the other two columns
// from the row that matches. The first of them is an integer and is converted to double on the
// way, the second is a real already.
constexpr Tw_Field_Desc kScaleFields[] = {
    {kInt, 4, 0, kCriterion, "ID"}, {kInt, 4, 0, kCriterion, "tuZiScale"}, {kReal, 8, 0, kCriterion, "blkScale"}};

// isLoad has room for one character and its closing zero. A row with "F" there is skipped when the
// managed layers are created, and any other text lets the layer through.
constexpr Tw_Field_Desc kLayerMgrFields[] = {{kInt, 4, 0, kCriterion, "id"},
                                             {kText, 50, 0, kNotNull, "layName"},
                                             {kText, 2, 0, kNotNull, "isLoad"},
                                             {kText, 255, 0, kCriterion, "note"}};

constexpr Tw_Field_Desc kCommonDevPropFields[] = {
    {kInt, 4, 0, kCriterion, "ID"},      {kInt, 4, 0, kCriterion, "CLASSID"}, {kInt, 4, 0, kCriterion, "TYPEID"},
    {kInt, 4, 0, kCriterion, "MODELID"}, {kInt, 4, 0, kCriterion, "SERIAL"},  {kInt, 4, 0, kCriterion, "FLOORID"},
    {kInt, 4, 0, kCriterion, "STATEID"}};

// The reals follow a text of 50 bytes, so COORx starts at 4 + 50 = 54, which is no multiple of 8.
// The record has to be packed to match, since default alignment would move it to 56.
constexpr Tw_Field_Desc kDevStateFields[] = {{kInt, 4, 0, 0, "ID"},
                                             {kText, 50, 0, 0, "STATE"},
                                             {kReal, 8, 0, 0, "COORx"},
                                             {kReal, 8, 0, 0, "COORy"},
                                             {kInt, 4, 0, 0, "FONTID"}};

constexpr Tw_Field_Desc kClassFields[] = {{kInt, 4, 0, 0, "ID"},
                                          {kText, 50, 0, kNotNull, "CLASSNAME"},
                                          {kReal, 8, 0, 0, "COORx"},
                                          {kReal, 8, 0, 0, "COORy"},
                                          {kInt, 4, 0, 0, "FONTID"}};

constexpr Tw_Field_Desc kTypeFields[] = {{kInt, 4, 0, 0, "ID"},     {kText, 50, 0, 0, "TYPENAME"},
                                         {kReal, 8, 0, 0, "COORx"}, {kReal, 8, 0, 0, "COORy"},
                                         {kInt, 4, 0, 0, "FONTID"}, {kInt, 4, 0, 0, "CLASSID"}};

constexpr Tw_Field_Desc kModelFields[] = {{kInt, 4, 0, 0, "ID"},     {kText, 50, 0, 0, "MODELNAME"},
                                          {kReal, 8, 0, 0, "COORx"}, {kReal, 8, 0, 0, "COORy"},
                                          {kInt, 4, 0, 0, "FONTID"}, {kInt, 4, 0, 0, "TYPEID"}};

constexpr Tw_Field_Desc kFloorFields[] = {{kInt, 4, 0, 0, "ID"},
                                          {kText, 50, 0, kNotNull, "FLOORNAME"},
                                          {kReal, 8, 0, 0, "COORx"},
                                          {kReal, 8, 0, 0, "COORy"},
                                          {kInt, 4, 0, 0, "FONTID"}};

// The largest of the arrays by column count: 104 bytes of ID and texts, four reals up to 136,
// three integers up to 148, then three flags of 2 bytes each, 154 in all.
constexpr Tw_Field_Desc kFontFields[] = {
    {kInt, 4, 0, 0, "ID"},       {kText, 50, 0, 0, "STYLE"},       {kText, 50, 0, 0, "LAYER"},
    {kReal, 8, 0, 0, "HEIGHT"},  {kReal, 8, 0, 0, "WIDTH"},        {kReal, 8, 0, 0, "FACTOR"},
    {kReal, 8, 0, 0, "ROT"},     {kInt, 4, 0, 0, "COLOR"},         {kInt, 4, 0, 0, "HOR"},
    {kInt, 4, 0, 0, "VER"},      {kText, 2, 0, 0, "ISSINGLETEXT"}, {kText, 2, 0, 0, "ISSHOW"},
    {kText, 2, 0, 0, "ISBLKATT"}};

}  // namespace

// Both counts come from the array, so a new column needs no change here. To write only some
// columns, the writers copy this descriptor, lower both counts and point it at a shorter array
// that still begins with Name.
const Tw_Table_Desc g_DevSetDesc = {"DevSet", TwFieldCount(kDevSetFields), TwFieldCount(kDevSetFields), kDevSetFields};
const Tw_Table_Desc g_DevPropDesc = {"DevProp", TwFieldCount(kDevPropFields), TwFieldCount(kDevPropFields),
                                     kDevPropFields};
const Tw_Table_Desc g_DevMethodDesc = {"DevMethod", TwFieldCount(kCodeFields), TwFieldCount(kCodeFields), kCodeFields};
const Tw_Table_Desc g_DevSpecDesc = {"DevSpec", TwFieldCount(kCodeFields), TwFieldCount(kCodeFields), kCodeFields};
const Tw_Table_Desc g_LaySiteDesc = {"LaySite", TwFieldCount(kCodeFields), TwFieldCount(kCodeFields), kCodeFields};
const Tw_Table_Desc g_LoopIdDesc = {"LoopId", TwFieldCount(kCodeFields), TwFieldCount(kCodeFields), kCodeFields};
const Tw_Table_Desc g_DevGradeDesc = {"DevGrade", TwFieldCount(kCodeFields), TwFieldCount(kCodeFields), kCodeFields};
const Tw_Table_Desc g_DevPortInfoTblDesc = {"DevPortInfoTbl", TwFieldCount(kDevPortInfoFields),
                                            TwFieldCount(kDevPortInfoFields), kDevPortInfoFields};
const Tw_Table_Desc g_InDoorDevTblDesc = {"InDoorDevTbl", TwFieldCount(kInDoorDevFields),
                                          TwFieldCount(kInDoorDevFields), kInDoorDevFields};
const Tw_Table_Desc g_DevDimDesc = {"DevDim", TwFieldCount(kDevDimFields), TwFieldCount(kDevDimFields), kDevDimFields};
const Tw_Table_Desc g_FacInfoTblDesc = {"FacInfoTbl", TwFieldCount(kFacInfoFields), TwFieldCount(kFacInfoFields),
                                        kFacInfoFields};
const Tw_Table_Desc g_ScaleDesc = {"scale", TwFieldCount(kScaleFields), TwFieldCount(kScaleFields), kScaleFields};
const Tw_Table_Desc g_LayerMgrDesc = {"layerMgr", TwFieldCount(kLayerMgrFields), TwFieldCount(kLayerMgrFields),
                                      kLayerMgrFields};
const Tw_Table_Desc g_CommonDevPropDesc = {"commonDevProp", TwFieldCount(kCommonDevPropFields),
                                           TwFieldCount(kCommonDevPropFields), kCommonDevPropFields};
const Tw_Table_Desc g_DevStateDesc = {"devState", TwFieldCount(kDevStateFields), TwFieldCount(kDevStateFields),
                                      kDevStateFields};
const Tw_Table_Desc g_FontDesc = {"FONT", TwFieldCount(kFontFields), TwFieldCount(kFontFields), kFontFields};
const Tw_Table_Desc g_ClassDesc = {"CLASS", TwFieldCount(kClassFields), TwFieldCount(kClassFields), kClassFields};
const Tw_Table_Desc g_TypeDesc = {"TYPE", TwFieldCount(kTypeFields), TwFieldCount(kTypeFields), kTypeFields};
const Tw_Table_Desc g_ModelDesc = {"MODEL", TwFieldCount(kModelFields), TwFieldCount(kModelFields), kModelFields};
const Tw_Table_Desc g_FloorDesc = {"FLOOR", TwFieldCount(kFloorFields), TwFieldCount(kFloorFields), kFloorFields};

// The array's size is fixed by TW_CODE_TABLE_COUNT, not by the entries. More entries than the
// count do not compile, but a count raised without a new entry leaves a null pointer at the end,
// so change both together.
const Tw_Table_Desc* const g_CodeTableDescs[TW_CODE_TABLE_COUNT] = {
    &g_DevSetDesc,     &g_LoopIdDesc, &g_LaySiteDesc,  &g_DevSpecDesc,        &g_DevMethodDesc,
    &g_DevPropDesc,    &g_DevDimDesc, &g_DevGradeDesc, &g_DevPortInfoTblDesc, &g_InDoorDevTblDesc,
    &g_FacInfoTblDesc, &g_ScaleDesc,  &g_LayerMgrDesc, &g_CommonDevPropDesc,  &g_DevStateDesc,
    &g_FontDesc,       &g_ClassDesc,  &g_TypeDesc,     &g_ModelDesc,          &g_FloorDesc};

// These columns belong to no descriptor in the list above. The record type covers only the first
// TW_DEVPROP_WRITE_COUNT of them, so the order matters: a column that the record is to hold must
// stand before those it leaves out.
constexpr Tw_Field_Desc g_DevPropDynFields[TW_DEVPROP_FIELD_COUNT] = {{kText, 50, 0, TW_FLAG_WHERE, "PropName"},
                                                                      {kText, 50, 0, 0, "PropValue"},
                                                                      {kReal, 8, 0, 0, "COORx"},
                                                                      {kReal, 8, 0, 0, "COORy"},
                                                                      {kInt, 4, 0, 0, "FONTID"},
                                                                      {kInt, 4, 0, 0, "ID"}};

// --- Records match their descriptors byte for byte ---

static_assert(sizeof(tagTwDevSet) == TwRecordSize(kDevSetFields), "DevSet record");
// The sum is 50 + 255 + 4 + 8 + 50 + 255 = 622. A size check cannot notice two columns of equal
// size that trade places, here Type and VolCrosecId or Name and Note, so the order of members and
// columns has to be kept equal by hand.
static_assert(sizeof(tagTwDevProp) == TwRecordSize(kDevPropFields), "DevProp record");
// The grade record is a type of its own but is filled through the same two columns, so it too must
// have exactly 305 bytes.
static_assert(sizeof(tagTwCode) == TwRecordSize(kCodeFields) && sizeof(tagTwDevGrade) == sizeof(tagTwCode),
              "code record");
static_assert(sizeof(tagTwDevPortInfoTbl) == TwRecordSize(kDevPortInfoFields), "DevPortInfoTbl record");
// With default alignment the int would round the record up from 509 to 512 bytes, so the size
// check fails if the packing is lost. Note must start at 4 + 5 * 50 = 254.
static_assert(sizeof(tagTwDevTbl) == TwRecordSize(kInDoorDevFields) &&
                  offsetof(tagTwDevTbl, Note) == TwFieldOffset(kInDoorDevFields, 6),
              "InDoorDevTbl record");
static_assert(sizeof(tagTwDevDim) == TwRecordSize(kDevDimFields), "DevDim record");
static_assert(sizeof(tagTwFacInfoTbl) == TwRecordSize(kFacInfoFields), "FacInfoTbl record");
// 4 + 4 + 8 = 16, with blkScale at 8. This layout would come out the same without packing, so this
// check does not reveal its loss.
static_assert(sizeof(tagTwScale) == TwRecordSize(kScaleFields) &&
                  offsetof(tagTwScale, blkScale) == TwFieldOffset(kScaleFields, 2),
              "scale record");
// note starts at 4 + 50 + 2 = 56 and the record ends at 311, one byte short of what default
// alignment would give.
static_assert(sizeof(tagTwLayerMgr) == TwRecordSize(kLayerMgrFields) &&
                  offsetof(tagTwLayerMgr, note) == TwFieldOffset(kLayerMgrFields, 3),
              "layerMgr record");
static_assert(sizeof(tagTwCommonDevProp) == TwRecordSize(kCommonDevPropFields), "commonDevProp record");
// The offsets catch what a total of 74 alone could miss, such as a number moved past others while
// the sum stays the same. COORx has to be at 54 and FONTID at 70.
static_assert(sizeof(tagTwDevState) == TwRecordSize(kDevStateFields) &&
                  offsetof(tagTwDevState, COORx) == TwFieldOffset(kDevStateFields, 2) &&
                  offsetof(tagTwDevState, FONTID) == TwFieldOffset(kDevStateFields, 4),
              "devState record");
static_assert(sizeof(tagTwClass) == TwRecordSize(kClassFields) &&
                  offsetof(tagTwClass, COORy) == TwFieldOffset(kClassFields, 3),
              "CLASS record");
// The first five columns take 74 bytes, as in the CLASS record, and CLASSID follows them there,
// giving 78.
static_assert(sizeof(tagTwType) == TwRecordSize(kTypeFields) &&
                  offsetof(tagTwType, CLASSID) == TwFieldOffset(kTypeFields, 5),
              "TYPE record");
static_assert(sizeof(tagTwModel) == TwRecordSize(kModelFields) &&
                  offsetof(tagTwModel, TYPEID) == TwFieldOffset(kModelFields, 5),
              "MODEL record");
static_assert(sizeof(tagTwFloor) == TwRecordSize(kFloorFields) &&
                  offsetof(tagTwFloor, FONTID) == TwFieldOffset(kFloorFields, 4),
              "FLOOR record");
// One offset is checked at each change of kind: HEIGHT at 104 where the reals begin, COLOR at 136
// where the integers follow, and ISBLKATT at 152 as the last flag.
static_assert(sizeof(tagTwFont) == TwRecordSize(kFontFields) &&
                  offsetof(tagTwFont, HEIGHT) == TwFieldOffset(kFontFields, 3) &&
                  offsetof(tagTwFont, COLOR) == TwFieldOffset(kFontFields, 7) &&
                  offsetof(tagTwFont, ISBLKATT) == TwFieldOffset(kFontFields, 12),
              "FONT record");
// The offset of column TW_DEVPROP_WRITE_COUNT is the sum of the sizes before it, so the record
// must end exactly where the first column it does not hold would begin. COORx comes after two
// texts of 50 bytes, at 100.
static_assert(sizeof(tagTwDevPropDyn) == TwFieldOffset(g_DevPropDynFields, TW_DEVPROP_WRITE_COUNT) &&
                  offsetof(tagTwDevPropDyn, COORx) == TwFieldOffset(g_DevPropDynFields, 2),
              "per-device record");

// --- Record constructors: every number 0, every text empty ---

#define TW_CLEAR_RECORD(type) \
  type::type() { memset(static_cast<void*>(this), 0, sizeof(*this)); }

// Clearing the raw bytes is right only while a record holds nothing but char arrays and numbers. A
// CString member or a virtual function would be overwritten after its own construction. The
// writers count on the cleared state: a row is deleted with a fresh record in which only Name is
// filled, and a new catalogue row leaves the texts it does not set empty.
TW_CLEAR_RECORD(tagTwDevSet)
TW_CLEAR_RECORD(tagTwDevProp)
TW_CLEAR_RECORD(tagTwCode)
TW_CLEAR_RECORD(tagTwDevPortInfoTbl)
TW_CLEAR_RECORD(tagTwDevTbl)
TW_CLEAR_RECORD(tagTwDevDim)
TW_CLEAR_RECORD(tagTwFacInfoTbl)
TW_CLEAR_RECORD(tagTwScale)
TW_CLEAR_RECORD(tagTwLayerMgr)
TW_CLEAR_RECORD(tagTwCommonDevProp)
TW_CLEAR_RECORD(tagTwDevState)
TW_CLEAR_RECORD(tagTwFont)
TW_CLEAR_RECORD(tagTwClass)
TW_CLEAR_RECORD(tagTwType)
TW_CLEAR_RECORD(tagTwModel)
TW_CLEAR_RECORD(tagTwFloor)
TW_CLEAR_RECORD(tagTwDevPropDyn)

// --- Maps, each empty until its loader runs ---

CTwDevSetMap g_LeaderSetMap;
// Keyed by Code, like the maps of the other four tables that share the two code columns.
CTwLoopIdMap g_LoopIdMap;
CTwLaySiteMap g_LaySiteMap;
CTwDevSpecMap g_LeaderSpecMap;
CTwDevMethodMap g_LeaderMethodMap;
// Keyed by Type, not by Name.
CTwDevPropMap g_LeaderPropMap;
CTwDevDimMap g_DevDimMap;
CTwDevGradeMap g_DevGradeMap;
CTwDevPortInfoTblMap g_DevPortInfoTblMap;
// The key is the decimal text of the record's ID, so ID 42 is found under "42". The map also grows
// after loading: looking up a wire type that has no catalogue row yet inserts one in the database
// and then adds it here under its new ID.
CTwDevTblMap g_DevTblMap;
CTwFacInfoTblMap g_FacInfoTblMap;
// Filling this map also sets the drawing and block scales in g_CGloableVar, so the settings' scale
// number has to be known before its loader runs. When no row has that ID, both scales keep the
// values they had.
CTwScaleMap g_ScaleMap;
// Keyed by the number itself. A walk through the map gives no useful order, so the layers are
// sorted by id before they are created, because a layer's colour depends on its position: the
// first gets 7, the second 10, the third 20.
CTwLayerMgrMap g_LayerMgrMap;
// Keyed by the record's numeric ID, as are the floor, model, class, type and font maps below, with
// no conversion to text.
CTwDevStateMap g_DevStateMap;
CTwCommonDevPropMap g_CommonDevPropMap;
CTwDevPropDynMap g_DevPropTblMap;
CTwFloorMap g_FloorMap;
CTwModelMap g_ModelMap;
CTwClassMap g_ClassMap;
CTwTypeMap g_TypeMap;
CTwFontMap g_FontMap;
