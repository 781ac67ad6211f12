// The code-table loaders on a copy of the design database's sample catalogue and on fixtures made from its schema:
// sizes, sample records, packed reals, the scale row feeding the settings, duplicate keys, texts filling and passing
// their fields, empty and unreadable tables.
#include <gtest/gtest.h>

#include <string>

#include "CodeTableTestSupport.h"
#include "CodeTables.h"
#include "GloableVar.h"

namespace {

// Runs the code-table loaders against a private copy of the sample database and checks the global
// map each one fills. The kLoaders table ties a loader to its database table and map size, so the
// sweeps over sample, empty and reloaded tables share one loop; the other tests call a loader and
// look records up through Find. Loaders read whichever database file was set last, so a test that
// switches to the empty or missing file must do so before it loads. Settings are saved and
// restored around each test because the scale loader writes into them.
struct Loader {
  const char* table;
  int (*load)();
  INT_PTR (*size)();
};

// The first column is pasted into a SELECT COUNT(*) as well as shown in traces, so it must be the
// real table name. A new loader needs its own map in the third column, or its size is checked
// against another table's rows.
const Loader kLoaders[] = {
    {"DevSet", loadLeaderSetMap, [] { return g_LeaderSetMap.GetCount(); }},
    {"LoopId", loadLoopIdMap, [] { return g_LoopIdMap.GetCount(); }},
    {"LaySite", loadLaySiteMap, [] { return g_LaySiteMap.GetCount(); }},
    {"DevSpec", loadLeaderSpecMap, [] { return g_LeaderSpecMap.GetCount(); }},
    {"DevMethod", loadLeaderMethodMap, [] { return g_LeaderMethodMap.GetCount(); }},
    {"DevProp", loadLeaderPropMap, [] { return g_LeaderPropMap.GetCount(); }},
    {"DevDim", loadDevDimMap, [] { return g_DevDimMap.GetCount(); }},
    {"DevGrade", loadDevGradeMap, [] { return g_DevGradeMap.GetCount(); }},
    {"DevPortInfoTbl", loadDevPortInfoTblMap, [] { return g_DevPortInfoTblMap.GetCount(); }},
    {"InDoorDevTbl", loadDevTblMap, [] { return g_DevTblMap.GetCount(); }},
    {"FacInfoTbl", loadFacInfoTblMap, [] { return g_FacInfoTblMap.GetCount(); }},
    {"scale", loadScaleMap, [] { return g_ScaleMap.GetCount(); }},
    {"layerMgr", loadLayerMgrMap, [] { return g_LayerMgrMap.GetCount(); }},
    {"commonDevProp", loadCommonDevPropMap, [] { return g_CommonDevPropMap.GetCount(); }},
    {"devState", loadDevStateMap, [] { return g_DevStateMap.GetCount(); }},
    {"FONT", loadFontMap, [] { return g_FontMap.GetCount(); }},
    {"CLASS", loadClassMap, [] { return g_ClassMap.GetCount(); }},
    {"TYPE", loadTypeMap, [] { return g_TypeMap.GetCount(); }},
    {"MODEL", loadModelMap, [] { return g_ModelMap.GetCount(); }},
    {"FLOOR", loadFloorMap, [] { return g_FloorMap.GetCount(); }},
};

// Gives null for a missing key, which lets a test assert on the record before reading its fields.
// The result type is taken from the map's own pair, so one helper serves maps keyed by text and by
// number. The record still belongs to the map: reloading or clearing it leaves the pointer
// dangling.
template <class MAP, class KEY>
auto Find(MAP& map, KEY key) -> decltype(map.PLookup(key)->value) {
  auto* pair = map.PLookup(key);
  return pair ? pair->value : nullptr;
}

class LoaderTest : public CodeTableTest {
 protected:
  void SetUp() override {
    CodeTableTest::SetUp();
    // Taken after the base set-up. A failed assertion there returns from the base method alone, so
    // this line still runs and TearDown has real settings to put back.
    saved = g_CGloableVar;
  }
  void TearDown() override {
    g_CGloableVar = saved;
    CodeTableTest::TearDown();
  }
  // The settings as they were before the test; loadScaleMap and the scale test itself both change
  // the global.
  CGloableVar saved;
};

TEST_F(LoaderTest, EveryTableOfTheSampleCatalogueFillsItsMap) {
  for (const Loader& loader : kLoaders) {
    SCOPED_TRACE(loader.table);
    ASSERT_EQ(1, loader.load());
    const std::string rows = Query(std::string("SELECT COUNT(*) FROM [") + loader.table + "]");
    // Without this check an empty sample table would pass, since 0 rows would match an empty map.
    EXPECT_NE("0", rows);
    // Equality also needs the keys to be distinct: two rows sharing a key would leave one entry
    // and a smaller size. The count arrives as text, hence to_string.
    EXPECT_EQ(rows, std::to_string(loader.size()));
    EXPECT_EQ(1, loader.load()) << "loading again replaces the entries";
    EXPECT_EQ(rows, std::to_string(loader.size()));
  }
}

TEST_F(LoaderTest, TextTablesKeepTheirColumns) {
  ASSERT_EQ(1, loadLeaderSetMap());
  const tagTwDevSet* wire = Find(g_LeaderSetMap, "室内光缆");
  ASSERT_NE(nullptr, wire);
  EXPECT_STREQ("室内光缆", wire->Name);
  EXPECT_STREQ("DASHED", wire->Type);
  EXPECT_STREQ("0.5", wire->Wid);
  EXPECT_STREQ("1", wire->Col);
  EXPECT_STREQ("ZR-GJFJV-12-12芯-SC32-FC", wire->DevDimId);
  EXPECT_STREQ("TW-光缆", wire->ByLayer);

  ASSERT_EQ(1, loadLeaderPropMap());
  const tagTwDevProp* model = Find(g_LeaderPropMap, "GJFJV-12");
  ASSERT_NE(nullptr, model);
  EXPECT_STREQ("室内多模光缆", model->Name);
  EXPECT_STREQ("2", model->ScopeId);
  EXPECT_STREQ("12", model->CoreNum);
  EXPECT_STREQ("12芯OM3", model->VolCrosecId);

  ASSERT_EQ(1, loadLaySiteMap());
  ASSERT_NE(nullptr, Find(g_LaySiteMap, "SCE"));
  EXPECT_STREQ("吊顶内敷设", Find(g_LaySiteMap, "SCE")->Desc);

  ASSERT_EQ(1, loadDevDimMap());
  const tagTwDevDim* dim = Find(g_DevDimMap, "2");
  ASSERT_NE(nullptr, dim);
  EXPECT_STREQ("GJFJV-12", dim->LeaderType);
  EXPECT_STREQ("FC", dim->LaySiteCode);
  EXPECT_STREQ("32", dim->TubeDia);
}

TEST_F(LoaderTest, BoundTablesKeepTheirColumns) {
  // The catalogue's ID is a number but the map is keyed by its text, so row 7 is found under "7"
  // while the record's ID field compares as the integer 7.
  ASSERT_EQ(1, loadDevTblMap());
  const tagTwDevTbl* device = Find(g_DevTblMap, "7");
  ASSERT_NE(nullptr, device);
  EXPECT_EQ(7, device->ID);
  EXPECT_STREQ("核心交换机", device->ProName);
  EXPECT_STREQ("S48C", device->Tag);
  EXPECT_STREQ("4", device->PortInfoId);
  EXPECT_STREQ("48口万兆上联核心交换机", device->Note);

  ASSERT_EQ(1, loadDevPortInfoTblMap());
  const tagTwDevPortInfoTbl* ports = Find(g_DevPortInfoTblMap, "4");
  ASSERT_NE(nullptr, ports);
  EXPECT_STREQ("2", ports->InOne);
  EXPECT_STREQ("8", ports->OutThree);
  EXPECT_STREQ("2", ports->InOutTwo);
  EXPECT_STREQ("", ports->InOutFour);

  ASSERT_EQ(1, loadFacInfoTblMap());
  ASSERT_NE(nullptr, Find(g_FacInfoTblMap, "JA"));
  EXPECT_STREQ("www.jiuan-video.example", Find(g_FacInfoTblMap, "JA")->web);

  ASSERT_EQ(1, loadLayerMgrMap());
  // Layers and common properties are keyed by number, unlike the text-keyed maps above, so the
  // lookup passes a long.
  ASSERT_NE(nullptr, Find(g_LayerMgrMap, 8L));
  EXPECT_STREQ("TW-房间", Find(g_LayerMgrMap, 8L)->layName);
  EXPECT_STREQ("F", Find(g_LayerMgrMap, 8L)->isLoad);

  ASSERT_EQ(1, loadCommonDevPropMap());
  ASSERT_NE(nullptr, Find(g_CommonDevPropMap, 10L));
  EXPECT_EQ(10, Find(g_CommonDevPropMap, 10L)->MODELID);
  EXPECT_EQ(2, Find(g_CommonDevPropMap, 10L)->STATEID);
}

// The label tables' reals follow a 50-byte text: they are read at their packed offsets, and devState is read whole.
TEST_F(LoaderTest, LabelTablesReadTheirPackedReals) {
  ASSERT_EQ(1, loadDevStateMap());
  const tagTwDevState* state = Find(g_DevStateMap, 2);
  ASSERT_NE(nullptr, state);
  EXPECT_STREQ("利旧", state->STATE);
  // The cast copies the real out first. EXPECT_EQ takes its arguments by reference, and a member
  // of a packed record may lie at an address a double reference must not have.
  EXPECT_EQ(0.0, double(state->COORx));
  EXPECT_EQ(-1800.0, double(state->COORy));
  EXPECT_EQ(3, int(state->FONTID));

  ASSERT_EQ(1, loadFloorMap());
  ASSERT_NE(nullptr, Find(g_FloorMap, 4));
  EXPECT_STREQ("地下一层", Find(g_FloorMap, 4)->FLOORNAME);
  EXPECT_EQ(-1450.0, double(Find(g_FloorMap, 4)->COORy));

  ASSERT_EQ(1, loadTypeMap());
  ASSERT_NE(nullptr, Find(g_TypeMap, 4));
  EXPECT_EQ(-750.0, double(Find(g_TypeMap, 4)->COORy));
  EXPECT_EQ(4, int(Find(g_TypeMap, 4)->CLASSID));

  ASSERT_EQ(1, loadFontMap());
  const tagTwFont* font = Find(g_FontMap, 2);
  ASSERT_NE(nullptr, font);
  EXPECT_STREQ("TW-标注", font->LAYER);
  EXPECT_EQ(350.0, double(font->HEIGHT));
  // Compared exactly on purpose: a factor that passed through a float on its way would come back
  // as about 0.80000001 and fail.
  EXPECT_EQ(0.8, double(font->FACTOR));
  EXPECT_EQ(2, int(font->COLOR));
  EXPECT_STREQ("F", font->ISBLKATT);
}

TEST_F(LoaderTest, ScaleRowOfTheSettingsGivesTheDrawingAndBlockScales) {
  // The wanted row must be set before loading, because the loader picks the scales while it reads.
  // Here row 3 gives 150 and 0.1.
  g_CGloableVar.scale = 3;
  ASSERT_EQ(1, loadScaleMap());
  EXPECT_EQ(150.0, g_CGloableVar.tuZiScale);
  EXPECT_EQ(0.1, g_CGloableVar.blkScale);
  ASSERT_NE(nullptr, Find(g_ScaleMap, "3"));

  // 7 and 0.5 differ from the 150 and 0.1 left by the first load, so a scale written in spite of
  // the missing row would show. The load itself still counts as a success.
  g_CGloableVar.scale = 99;
  g_CGloableVar.tuZiScale = 7;
  g_CGloableVar.blkScale = 0.5;
  ASSERT_EQ(1, loadScaleMap());
  EXPECT_EQ(7.0, g_CGloableVar.tuZiScale) << "no row 99: the scales stay";
  EXPECT_EQ(0.5, g_CGloableVar.blkScale);
}

TEST_F(LoaderTest, EmptyTablesGiveEmptyMaps) {
  // Fills one map from the sample first, so its later size of 0 shows that loading an empty table
  // clears old entries, not just that nothing was added.
  ASSERT_EQ(1, loadLeaderSetMap());
  UseEmptyFixture();
  for (const Loader& loader : kLoaders) {
    SCOPED_TRACE(loader.table);
    // An empty table is a success with no entries; an unreadable one returns 0, as the next test
    // shows.
    EXPECT_EQ(1, loader.load());
    EXPECT_EQ(0, loader.size());
  }
}

TEST_F(LoaderTest, UnreadableTableOrDatabaseLeavesTheMapEmpty) {
  // Both maps are filled before their source goes away, so a size of 0 afterwards means the failed
  // load dropped the stale entries.
  ASSERT_EQ(1, loadLoopIdMap());
  Exec("DROP TABLE LoopId");
  EXPECT_EQ(0, loadLoopIdMap());
  EXPECT_EQ(0, g_LoopIdMap.GetCount());

  ASSERT_EQ(1, loadFontMap());
  // The file does not exist at all here, while above the database opened and one table was gone.
  // Both must end in 0 and an empty map.
  UseMissingDatabase();
  EXPECT_EQ(0, loadFontMap());
  EXPECT_EQ(0, g_FontMap.GetCount());
}

// Tables without their key constraint may hold a key twice: the row read later wins.
TEST_F(LoaderTest, LaterRowWithTheSameKeyWins) {
  // Starts from empty tables so that the two rows inserted for each key are the whole content, and
  // a count of 1 can come only from their merging.
  UseEmptyFixture();
  Exec(
      "DROP TABLE DevSet; CREATE TABLE DevSet (Name VARCHAR(254), Type VARCHAR(254), Wid VARCHAR(254), "
      "Col VARCHAR(254), DevDimId VARCHAR(254), ByLayer VARCHAR(254));"
      "INSERT INTO DevSet VALUES ('电源线', 'DASHED', '0.3', '6', '', ''), ('电源线', 'HIDDEN', '0.5', '1', '', '');"
      "DROP TABLE FONT; CREATE TABLE FONT (ID INTEGER, STYLE VARCHAR(49), LAYER VARCHAR(49), HEIGHT FLOAT, "
      "WIDTH FLOAT, FACTOR FLOAT, ROT FLOAT, COLOR INTEGER, HOR INTEGER, VER INTEGER, ISSINGLETEXT VARCHAR(1), "
      "ISSHOW VARCHAR(1), ISBLKATT VARCHAR(1));"
      "INSERT INTO FONT VALUES (1, '宋体', 'A', 100, 1, 1, 0, 1, 0, 0, 'T', 'T', 'F'), "
      "(1, '黑体', 'B', 200, 1, 1, 0, 2, 0, 0, 'T', 'T', 'F');");
  ASSERT_EQ(1, loadLeaderSetMap());
  ASSERT_EQ(1, g_LeaderSetMap.GetCount());
  EXPECT_STREQ("HIDDEN", Find(g_LeaderSetMap, "电源线")->Type);
  ASSERT_EQ(1, loadFontMap());
  ASSERT_EQ(1, g_FontMap.GetCount());
  EXPECT_STREQ("黑体", Find(g_FontMap, 1)->STYLE);
  // 200 belongs to the second row and 100 to the first, so style and height together show the
  // whole record was replaced.
  EXPECT_EQ(200.0, double(Find(g_FontMap, 1)->HEIGHT));
}

// A field holds its size - 1 bytes; a longer text is cut before the double-byte character that would not fit whole.
TEST_F(LoaderTest, TextsFillTheirFieldsAndLongerOnesAreCutAtAWholeCharacter) {
  UseEmptyFixture();
  // DevSet texts hold 254 bytes. 254 letters fit exactly; 253 letters plus a two-byte character
  // make 255, and cutting at 254 would leave half a character, so 253 letters remain.
  const std::string fill254(254, 'n');
  const std::string over253 = std::string(253, 't') + "中";
  // The same pair for fields holding 49 bytes: 47 + 2 = 49 fits whole, while 48 + 2 = 50 is cut
  // back to 48.
  const std::string fill49 = std::string(47, 'p') + "中";
  const std::string over48 = std::string(48, 'q') + "中";
  Exec("INSERT INTO DevSet VALUES ('" + fill254 + "', '" + over253 + "', '', '', '', '');");
  Exec("INSERT INTO DevProp VALUES ('" + fill49 + "', '', '中中', 'abc中中', '" + over48 + "', '');");
  Exec("INSERT INTO InDoorDevTbl VALUES (1, '" + over48 + "', '" + fill49 + "', '', '', '', '');");
  ASSERT_EQ(1, loadLeaderSetMap());
  // The key is the full 254-byte name, so finding the record also shows the key was not shortened.
  const tagTwDevSet* wire = Find(g_LeaderSetMap, fill254.c_str());
  ASSERT_NE(nullptr, wire);
  EXPECT_EQ(std::string(253, 't'), wire->Type);

  ASSERT_EQ(1, loadLeaderPropMap());
  const tagTwDevProp* model = Find(g_LeaderPropMap, fill49.c_str());
  ASSERT_NE(nullptr, model);
  // Four bytes were stored and two came back: the field has room for one double-byte character but
  // not for two.
  EXPECT_STREQ("中", model->ScopeId);
  EXPECT_STREQ("abc中中", model->CoreNum);
  EXPECT_EQ(std::string(48, 'q'), model->VolCrosecId);

  // The catalogue's fields have the same 49-byte limit but are filled by another loader, so the
  // cut is checked again: ProName loses its last character and Tag keeps all 49 bytes.
  ASSERT_EQ(1, loadDevTblMap());
  const tagTwDevTbl* device = Find(g_DevTblMap, "1");
  ASSERT_NE(nullptr, device);
  EXPECT_EQ(std::string(48, 'q'), device->ProName);
  EXPECT_EQ(fill49, device->Tag);
}

// Works on a local map with no fixture, so no database is involved and the map's destructor runs
// at the end of the test.
TEST(CodeTableMap, EntriesAreFreedWhenRemovedOrReplaced) {
  CTwLoopIdMap map;
  map.SetAt("WL1", new tagTwLoopId);
  map.SetAt("WL1", new tagTwLoopId);  // the first record is freed
  map.SetAt("WL2", new tagTwLoopId);
  // Three records went in under two keys, so the count is 2.
  EXPECT_EQ(2, map.GetCount());
  EXPECT_TRUE(map.RemoveKey("WL2"));
  // The entry went with the first call; a second removal reports false and must not free the
  // record again.
  EXPECT_FALSE(map.RemoveKey("WL2"));
  EXPECT_EQ(1, map.GetCount());
}  // the map frees the last record; the sanitizer build reports any leak

}  // namespace
