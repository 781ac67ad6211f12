// The descriptors of the design database's code tables, as the main plug-in declares them; shared by the tests and
// the benchmarks that read those tables through Hollis.
#pragma once

#include <TwTableDesc.h>

// Each table is read and created with all its columns: nFieldCount = nCreateCount = the number of fields.

const Tw_Field_Desc kDevSetFields[] = {{2, 255, 0, 0x3, "Name"},     {2, 255, 0, 0x2, "Type"},
                                       {2, 255, 0, 0x2, "Wid"},      {2, 255, 0, 0x2, "Col"},
                                       {2, 255, 0, 0x2, "DevDimId"}, {2, 255, 0, 0x2, "ByLayer"}};
// The descriptor points at the field array and repeats its length as plain numbers, which the
// compiler does not check against the array. When a column is added or removed, both counts must
// change with it; a count above the array's length would lead a reader past its end.
const Tw_Table_Desc kDevSet = {"DevSet", 6, 6, kDevSetFields};

const Tw_Field_Desc kDevPropTypeFields[] = {{2, 50, 0, 0x3, "Type"},        {2, 255, 0, 0x2, "Name"},
                                            {2, 4, 0, 0x2, "ScopeId"},      {2, 8, 0, 0x2, "CoreNum"},
                                            {2, 50, 0, 0x2, "VolCrosecId"}, {2, 255, 0, 0x2, "Note"}};
// This fixed table takes kDevPropTypeFields. The similarly named kDevPropFields further down
// belongs to the per-device property tables and has other columns, so the two must not be swapped.
const Tw_Table_Desc kDevProp = {"DevProp", 6, 6, kDevPropTypeFields};

// The five code tables of a wire annotation share one shape.
const Tw_Field_Desc kCodeFields[] = {{2, 50, 0, 0x3, "Code"}, {2, 255, 0, 0x2, "Desc"}};
// All five descriptors point at the same kCodeFields array, so a change to a column there changes
// every one of these tables, and the counts of all five have to follow.
const Tw_Table_Desc kDevMethod = {"DevMethod", 2, 2, kCodeFields};
const Tw_Table_Desc kDevSpec = {"DevSpec", 2, 2, kCodeFields};
const Tw_Table_Desc kLaySite = {"LaySite", 2, 2, kCodeFields};
const Tw_Table_Desc kLoopId = {"LoopId", 2, 2, kCodeFields};
const Tw_Table_Desc kDevGrade = {"DevGrade", 2, 2, kCodeFields};

// The 13 columns are the ID and four each of In, Out and InOut. All are declared as texts of
// length 4, the ID included, so a value from this table is read as text and not as a number.
const Tw_Field_Desc kDevPortInfoFields[] = {
    {2, 4, 0, 0x3, "ID"},       {2, 4, 0, 0x3, "InOne"},    {2, 4, 0, 0x3, "InTwo"},    {2, 4, 0, 0x3, "InThree"},
    {2, 4, 0, 0x3, "InFour"},   {2, 4, 0, 0x3, "OutOne"},   {2, 4, 0, 0x3, "OutTwo"},   {2, 4, 0, 0x3, "OutThree"},
    {2, 4, 0, 0x3, "OutFour"},  {2, 4, 0, 0x3, "InOutOne"}, {2, 4, 0, 0x3, "InOutTwo"}, {2, 4, 0, 0x3, "InOutThree"},
    {2, 4, 0, 0x3, "InOutFour"}};
const Tw_Table_Desc kDevPortInfoTbl = {"DevPortInfoTbl", 13, 13, kDevPortInfoFields};

// Unlike the port table above, the ID here has the four-byte kind 1, while PortInfoId is a text.
const Tw_Field_Desc kInDoorDevFields[] = {
    {1, 4, 0, 0x3, "ID"},           {2, 50, 0, 0x3, "ProName"}, {2, 50, 0, 0x3, "Tag"},  {2, 50, 0, 0x3, "PortInfoId"},
    {2, 50, 0, 0x3, "FactoryCode"}, {2, 50, 0, 0x3, "Type"},    {2, 255, 0, 0x3, "Note"}};
const Tw_Table_Desc kInDoorDevTbl = {"InDoorDevTbl", 7, 7, kInDoorDevFields};

// The method, site, specification, loop and grade columns are texts of 50, the same length as Code
// in the five code tables, so a full-length code fits in either place.
const Tw_Field_Desc kDevDimFields[] = {{2, 50, 0, 0x2, "ID"},
                                       {2, 50, 0, 0x2, "LeaderType"},
                                       {2, 50, 0, 0x2, "WireMethodCode"},
                                       {2, 50, 0, 0x2, "LaySiteCode"},
                                       {2, 50, 0, 0x2, "WirSpecCode"},
                                       {2, 50, 0, 0x2, "LoopIdCode"},
                                       {2, 50, 0, 0x2, "LeaderGradeCode"},
                                       {2, 50, 0, 0x2, "TubeDia"}};
const Tw_Table_Desc kDevDim = {"DevDim", 8, 8, kDevDimFields};

const Tw_Field_Desc kFacInfoFields[] = {{2, 50, 0, 0x2, "FacCode"}, {2, 255, 0, 0x2, "name"}, {2, 255, 0, 0x2, "addr"},
                                        {2, 50, 0, 0x2, "tel"},     {2, 50, 0, 0x2, "email"}, {2, 50, 0, 0x2, "web"}};
const Tw_Table_Desc kFacInfoTbl = {"FacInfoTbl", 6, 6, kFacInfoFields};

// Two four-byte columns come before blkScale, so in a packed record this real starts at 8, a
// multiple of its own size, unlike the reals of most label tables below.
const Tw_Field_Desc kScaleFields[] = {{1, 4, 0, 0x3, "ID"}, {1, 4, 0, 0x3, "tuZiScale"}, {4, 8, 0, 0x3, "blkScale"}};
const Tw_Table_Desc kScale = {"scale", 3, 3, kScaleFields};

// isLoad is a text of length 2, not a number or a boolean, so code that tests it has to compare
// text.
const Tw_Field_Desc kLayerMgrFields[] = {
    {1, 4, 0, 0x3, "id"}, {2, 50, 0, 0x2, "layName"}, {2, 2, 0, 0x2, "isLoad"}, {2, 255, 0, 0x3, "note"}};
const Tw_Table_Desc kLayerMgr = {"layerMgr", 4, 4, kLayerMgrFields};

// Seven four-byte columns and no text: a packed record is 7 * 4 = 28 bytes, with each value on a
// four-byte boundary.
const Tw_Field_Desc kCommonDevPropFields[] = {
    {1, 4, 0, 0x3, "ID"},     {1, 4, 0, 0x3, "CLASSID"}, {1, 4, 0, 0x3, "TYPEID"}, {1, 4, 0, 0x3, "MODELID"},
    {1, 4, 0, 0x3, "SERIAL"}, {1, 4, 0, 0x3, "FLOORID"}, {1, 4, 0, 0x3, "STATEID"}};
const Tw_Table_Desc kCommonDevProp = {"commonDevProp", 7, 7, kCommonDevPropFields};

// The label tables: their reals follow a text of even length, so they sit at packed, unaligned offsets.
const Tw_Field_Desc kDevStateFields[] = {
    {1, 4, 0, 0, "ID"}, {2, 50, 0, 0, "STATE"}, {4, 8, 0, 0, "COORx"}, {4, 8, 0, 0, "COORy"}, {1, 4, 0, 0, "FONTID"}};
// By the field sizes, COORx starts at 4 + 50 = 54, COORy at 62 and FONTID at 70. None of these
// offsets is a multiple of the value's size, so code that reads a packed record should copy the
// bytes out instead of dereferencing a cast pointer.
const Tw_Table_Desc kDevState = {"devState", 5, 5, kDevStateFields};

const Tw_Field_Desc kClassFields[] = {{1, 4, 0, 0, "ID"},
                                      {2, 50, 0, 0x2, "CLASSNAME"},
                                      {4, 8, 0, 0, "COORx"},
                                      {4, 8, 0, 0, "COORy"},
                                      {1, 4, 0, 0, "FONTID"}};
const Tw_Table_Desc kClass = {"CLASS", 5, 5, kClassFields};

// The first five columns have the sizes and order of those in CLASS, so the coordinates again
// start at 54 and 62; CLASSID is added at the end, at 74.
const Tw_Field_Desc kTypeFields[] = {{1, 4, 0, 0, "ID"},    {2, 50, 0, 0, "TYPENAME"}, {4, 8, 0, 0, "COORx"},
                                     {4, 8, 0, 0, "COORy"}, {1, 4, 0, 0, "FONTID"},    {1, 4, 0, 0, "CLASSID"}};
const Tw_Table_Desc kType = {"TYPE", 6, 6, kTypeFields};

// Same sizes and order as TYPE, but the last column is TYPEID instead of CLASSID, so the two
// arrays are not interchangeable although their counts agree.
const Tw_Field_Desc kModelFields[] = {{1, 4, 0, 0, "ID"},    {2, 50, 0, 0, "MODELNAME"}, {4, 8, 0, 0, "COORx"},
                                      {4, 8, 0, 0, "COORy"}, {1, 4, 0, 0, "FONTID"},     {1, 4, 0, 0, "TYPEID"}};
const Tw_Table_Desc kModel = {"MODEL", 6, 6, kModelFields};

const Tw_Field_Desc kFloorFields[] = {{1, 4, 0, 0, "ID"},
                                      {2, 50, 0, 0x2, "FLOORNAME"},
                                      {4, 8, 0, 0, "COORx"},
                                      {4, 8, 0, 0, "COORy"},
                                      {1, 4, 0, 0, "FONTID"}};
const Tw_Table_Desc kFloor = {"FLOOR", 5, 5, kFloorFields};

// Two texts come before the reals here, so HEIGHT starts at 4 + 50 + 50 = 104, a multiple of 8,
// and the three reals after it stay aligned too. A test of unaligned reads therefore needs one of
// the other label tables. The three IS columns at the end are texts of length 2.
const Tw_Field_Desc kFontFields[] = {{1, 4, 0, 0, "ID"},      {2, 50, 0, 0, "STYLE"},       {2, 50, 0, 0, "LAYER"},
                                     {4, 8, 0, 0, "HEIGHT"},  {4, 8, 0, 0, "WIDTH"},        {4, 8, 0, 0, "FACTOR"},
                                     {4, 8, 0, 0, "ROT"},     {1, 4, 0, 0, "COLOR"},        {1, 4, 0, 0, "HOR"},
                                     {1, 4, 0, 0, "VER"},     {2, 2, 0, 0, "ISSINGLETEXT"}, {2, 2, 0, 0, "ISSHOW"},
                                     {2, 2, 0, 0, "ISBLKATT"}};
// A descriptor is reached through kCodeTables only when its address is listed there, so a new
// fixed table needs an entry in that array as well. The order there is not the order of
// declaration: FONT is declared last here but listed before CLASS.
const Tw_Table_Desc kFont = {"FONT", 13, 13, kFontFields};

// A per-device property table is named at run time by the device's ID; its descriptor is made then.
const Tw_Field_Desc kDevPropFields[] = {{2, 50, 0, 0, "PropName"}, {2, 50, 0, 0, "PropValue"}, {4, 8, 0, 0, "COORx"},
                                        {4, 8, 0, 0, "COORy"},     {1, 4, 0, 0, "FONTID"},     {1, 4, 0, 0, "ID"}};

// Every fixed code table, in the order the plug-in loads them at start-up.
const Tw_Table_Desc* const kCodeTables[] = {&kDevSet,     &kLoopId, &kLaySite,  &kDevSpec,        &kDevMethod,
                                            &kDevProp,    &kDevDim, &kDevGrade, &kDevPortInfoTbl, &kInDoorDevTbl,
                                            &kFacInfoTbl, &kScale,  &kLayerMgr, &kCommonDevProp,  &kDevState,
                                            &kFont,       &kClass,  &kType,     &kModel,          &kFloor};
