// Layers: reading the layer scheme, layers created from the shipped scheme, layer switches, and entities by layer
// in the database given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <pfdbaccess.h>
#include <pfeditorinput.h>
#include <pfhostaccess.h>
#include <pfpath.h>
#include <pftext.h>

#include "EntityDrawingTest.h"
#include "TempDir.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"

namespace {

// The scheme reader is the library's own; tests reach it through a subclass.
struct SchemeReader : CValmoLayerOpr {
  using CValmoLayerOpr::Init;
};

class LayerScheme : public ::testing::Test {
 protected:
  // Reads a scheme text (the program's literals are code page 936, as the installed file is).
  int Read(const std::string& gbk, CLayerInfMap& map) {
    // The temporary folder takes its file names in UTF-8 and the library takes the path in code
    // page 936, so only the name is converted for writing; the text goes in as it is.
    dir.Write(PfGbkToUtf8("图层管理.txt"), gbk);
    return SchemeReader::Init(map, dir.WindowsFile("图层管理.txt").c_str());
  }
  TempDir dir;
};

TEST_F(LayerScheme, RowsSettingsAndComments) {
  // A row has twelve fields. The third is the key of the map, the fourth and fifth are the layer
  // name in two languages, then come colour, linetype and lineweight, and the last is the
  // plottable flag. 语言=2 takes the fifth field (墙), 语言=1 the fourth (Wall).
  const std::string row = "a|b|墙体|Wall|墙|1|DASHED|25|0|0|0|1\n";
  CLayerInfMap map;
  ASSERT_EQ(1, Read("版本=1\n语言=2\n" + row, map));
  LAYER_INF inf;
  ASSERT_TRUE(map.Lookup("墙体", inf));
  EXPECT_EQ("墙", std::string(inf.strName));
  EXPECT_EQ(1, inf.iColor);
  EXPECT_EQ("DASHED", std::string(inf.strLineType));
  EXPECT_EQ(25, inf.iLineWeight);
  EXPECT_EQ(0, inf.bFrozen);
  EXPECT_EQ(1, inf.bPlottable);

  CLayerInfMap english;
  // Blanks around a setting are ignored.
  ASSERT_EQ(1, Read("  版本=1 \n语言=1\n" + row, english));
  ASSERT_TRUE(english.Lookup("墙体", inf));
  EXPECT_EQ("Wall", std::string(inf.strName));

  // result and rows vary apart: a row that cannot be used is skipped and the result stays 1,
  // whereas a setting that is no number stops the reading with 0 and keeps the rows before it. In
  // that case the row k2 after it does not arrive, so the map holds 1.
  struct Case {
    const char* what;
    std::string text;
    int result;
    int rows;
  } cases[] = {
      {"eleven fields", "a|b|k|n|m|1|C|0|0|0|0\n", 1, 0},
      {"a row after version 2", "版本=2\n" + row, 1, 0},
      {"a version that is no number", row + "版本=x\na|b|k2|n|m|1|C|0|0|0|0|1\n", 0, 1},
      {"nothing after the equals sign", "版本=\n" + row, 1, 1},
      {"a comment", ";" + row, 1, 0},
      {"one equals sign in a row", "a|b|k=v|n|m|1|C|0|0|0|0|1\n", 1, 0},
      {"an unknown setting", "颜色=5\n" + row, 1, 1},
      {"a later row replaces", row + "a|b|墙体|W2|墙2|2|C|0|0|0|0|1\n", 1, 1},
  };
  for (const Case& c : cases) {
    CLayerInfMap rows;
    EXPECT_EQ(c.result, Read(c.text, rows)) << c.what;
    EXPECT_EQ(c.rows, rows.GetCount()) << c.what;
  }
  CLayerInfMap none;
  EXPECT_EQ(0, SchemeReader::Init(none, dir.WindowsFile("无此文件.txt").c_str()));
}

// The platform log of what the reader notes, in a file of its own while a test looks.
class SchemeLog {
 public:
  // The variable counts for the whole process, so the old value is kept and put back by the
  // destructor, which also runs when an ASSERT leaves the test early.
  explicit SchemeLog(const TempDir& dir) : file_(dir.HostFile("platform.log")) {
    const char* saved = std::getenv("PLATFORM_LOG_FILE");
    if (saved) saved_ = saved;
    setenv("PLATFORM_LOG_FILE", file_.c_str(), 1);
  }
  ~SchemeLog() {
    if (saved_.empty())
      unsetenv("PLATFORM_LOG_FILE");
    else
      setenv("PLATFORM_LOG_FILE", saved_.c_str(), 1);
  }
  // The log is opened anew at each call to take in what was written since. One that does not exist
  // yet reads as an empty text.
  std::string Text() const {
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string file_;
  std::string saved_;
};

TEST_F(LayerScheme, ValuesNoLayerCanTakeAreReplacedByTheDefaultAndLogged) {
  SchemeLog log(dir);
  // Colours 1 and 255 are the ends of the usable range and 7 is the substitute. For the lineweight
  // -3 is both accepted and the substitute, while -1 is not accepted. The log names the number as
  // converted: "red" became 0, and the twenty-digit number stopped at 2147483647.
  const struct {
    const char* colour;
    const char* weight;
    int expectedColour;
    int expectedWeight;
    const char* note;  // what the log says of the row, empty when nothing
  } cases[] = {
      {"1", "25", 1, 25, ""},
      {"255", "-3", 255, -3, ""},
      {"0", "0", 7, 0, u8"颜色0不可用"},
      {"256", "211", 7, 211, u8"颜色256不可用"},
      {"red", "25", 7, 25, u8"颜色0不可用"},
      {"99999999999999999999", "25", 7, 25, u8"颜色2147483647不可用"},
      {"3", "33", 3, -3, u8"线宽33不可用"},
      {"3", "-1", 3, -3, u8"线宽-1不可用"},
      {"3", "2110", 3, -3, u8"线宽2110不可用"},
  };
  for (const auto& c : cases) {
    // The log grows over the cases, so only what comes after this point belongs to the row read
    // next.
    const std::string before = log.Text();
    CLayerInfMap map;
    ASSERT_EQ(1, Read(std::string("\n1|a|键|名|name|") + c.colour + "|DASHED|" + c.weight + "|0|0|0|1\n", map));
    LAYER_INF inf;
    ASSERT_TRUE(map.Lookup("键", inf)) << c.colour;
    EXPECT_EQ(c.expectedColour, inf.iColor) << c.colour;
    EXPECT_EQ(c.expectedWeight, inf.iLineWeight) << c.weight;
    const std::string added = log.Text().substr(before.size());
    if (*c.note == '\0') {
      EXPECT_EQ("", added) << c.colour << " " << c.weight;
    } else {
      EXPECT_NE(std::string::npos, added.find(c.note)) << added;
      EXPECT_NE(std::string::npos, added.find(u8"第2行")) << added;
    }
  }
}

TEST_F(LayerScheme, FilesAndRowsThatCannotBeReadAreSaid) {
  PfEditorStartCapture();
  CLayerInfMap map;
  const std::string missing = dir.WindowsFile("无此文件.txt");
  EXPECT_EQ(0, SchemeReader::Init(map, missing.c_str()));
  std::string said = PfEditorTakeCapture();
  EXPECT_NE(std::string::npos, said.find(u8"无法读取图层方案文件")) << said;
  // The path is held in code page 936 and the captured text is UTF-8, hence the conversion before
  // the search.
  EXPECT_NE(std::string::npos, said.find(PfGbkToUtf8(missing))) << said;

  const struct {
    const char* what;
    std::string text;
    int rows;
    const char* said;  // empty: nothing said
  } cases[] = {
      {"eleven fields", "; 注释\na|b|k|n|m|1|C|0|0|0|0\n", 0, u8"第2行无法读取"},
      {"no layer name", "a|b|k||m|1|C|0|0|0|0|1\n", 0, u8"第1行无法读取"},
      {"no key", "a|b||n|m|1|C|0|0|0|0|1\n", 0, u8"第1行无法读取"},
      {"a row holding an equals sign", "a|b|k=v|n|m|1|C|0|0|0|0|1\n", 0, u8"第1行无法读取"},
      {"a setting that is no number", "\n\n版本=x\n", 0, u8"第3行的设置值不是数字"},
      {"an unknown setting", "颜色=5\n", 0, ""},
      {"a row of another version", "版本=2\na|b|k|n|m|1|C|0|0|0|0|1\n", 0, ""},
      {"a good row", "a|b|k|n|m|1|C|0|0|0|0|1\n", 1, ""},
  };
  for (const auto& c : cases) {
    CLayerInfMap rows;
    Read(c.text, rows);
    EXPECT_EQ(c.rows, rows.GetCount()) << c.what;
    said = PfEditorTakeCapture();
    if (*c.said == '\0') {
      EXPECT_EQ("", said) << c.what;
    } else {
      EXPECT_NE(std::string::npos, said.find(c.said)) << c.what << ": " << said;
      EXPECT_NE(std::string::npos, said.find(PfGbkToUtf8(dir.WindowsFile("图层管理.txt")))) << c.what;
    }
  }
  PfEditorStopCapture();
}

class Layers : public EntityDrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // The support folder of the installation, where the linetype file is.
    PfHostAccess::setSupportPath(acdbHostApplicationServices(), {PfWindowsPath(VALMO_PROGRAM_DIR "/support")});
  }
  // The host services outlive the test, so the support path is cleared for the next one. The
  // capture is stopped here too, for a test that an ASSERT ended before its own stop.
  void TearDown() override {
    PfHostAccess::setSupportPath(acdbHostApplicationServices(), {});
    PfEditorStopCapture();
    DrawingTest::TearDown();
  }

  // The defaults are set before the layer because they include the layer and would otherwise
  // overwrite the name given. Both they and model space come from pDb, which need not be the
  // current drawing.
  static AcDbObjectId Line(AcDbDatabase* pDb, const char* layer) {
    AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setDatabaseDefaults(pDb);
    line->setLayer(layer);
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(pDb), AcDb::kForWrite));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, line));
    line->close();
    space->close();
    return id;
  }

  static std::string LayerOf(AcDbObjectId id) {
    AcDbEntity* pEnt = nullptr;
    if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return "<erased>";
    char* name = pEnt->layer();
    const std::string layer = name;
    acutDelString(name);
    pEnt->close();
    return layer;
  }
};

TEST_F(Layers, LayersComeFromTheShippedScheme) {
  // The 1 asks for the layer to be created if it is missing, with colour, linetype and weight from
  // the scheme; the attributes read next would not exist otherwise.
  EXPECT_EQ("TW-光缆", std::string(CValmoLayerOpr::GetName("TW-光缆", 1, db)));
  CValmoEntAtt att;
  ASSERT_EQ(1, CValmoLayerOpr::GetLayerAttribute("TW-光缆", att, db));
  EXPECT_EQ(1, att.m_uColor);
  EXPECT_EQ(AcDb::kLnWt050, att.m_lineWeight);
  EXPECT_EQ("DASHED", std::string(att.m_strLineType)) << "loaded from the shipped linetype file";

  const AcDbObjectId other = CValmoLayerOpr::GetId("其它", 1, db);
  ASSERT_FALSE(other.isNull());
  ASSERT_EQ(1, CValmoLayerOpr::GetLayerAttribute("其它", att, db));
  EXPECT_EQ(8, att.m_uColor);

  EXPECT_EQ("无此键", std::string(CValmoLayerOpr::GetName("无此键", 1, db))) << "the key is its own layer";
  ASSERT_EQ(1, CValmoLayerOpr::GetLayerAttribute("无此键", att, db));
  EXPECT_EQ(7, att.m_uColor);
  EXPECT_EQ("Continuous", std::string(att.m_strLineType));

  EXPECT_TRUE(CValmoLayerOpr::GetId("TW-设备", 0, db).isNull()) << "not created when not asked";
  EXPECT_EQ(0, CValmoLayerOpr::CheckLayerExist("TW-设备", db));
  // The colour is changed to differ from the scheme's 8, then the key is asked for again with
  // creation allowed: 2 has to survive.
  CValmoLayerOpr::SetLayerColor("其它", 2, db);
  CValmoLayerOpr::GetId("其它", 1, db);
  CValmoLayerOpr::GetLayerAttribute("其它", att, db);
  EXPECT_EQ(2, att.m_uColor) << "an existing layer is never changed by the scheme";
}

TEST_F(Layers, AMissingLinetypeFallsBackToContinuous) {
  // Undoes the path from SetUp. Only the linetype gives way: the layer is still created under its
  // name and with its scheme colour, 2.
  PfHostAccess::setSupportPath(acdbHostApplicationServices(), {});  // no linetype file to be found
  PfEditorStartCapture();
  EXPECT_EQ("TW-语音线", std::string(CValmoLayerOpr::GetName("TW-语音线", 1, db)));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"找不到HIDDEN线型，现使用Continuous"));
  CValmoEntAtt att;
  ASSERT_EQ(1, CValmoLayerOpr::GetLayerAttribute("TW-语音线", att, db));
  EXPECT_EQ("Continuous", std::string(att.m_strLineType));
  EXPECT_EQ(2, att.m_uColor);
}

TEST_F(Layers, SwitchesOnTheCurrentAndTheOtherLayers) {
  CValmoLayerOpr::CreateLayer("Wall", 1, db);
  CValmoLayerOpr::CreateLayer("Door", 2, db);
  // Names come in lower case with a comma on either side, so a search for ",wall," finds a whole
  // name and not part of a longer one.
  EXPECT_EQ(",0,,wall,,door,", std::string(CValmoLayerOpr::GetVisibleLayersName(db)));
  EXPECT_EQ(1, CValmoLayerOpr::SetCLayerVisible(true));
  EXPECT_EQ(",wall,,door,", std::string(CValmoLayerOpr::GetVisibleLayersName(db))) << "true turns it off";
  // Here false turns layers off, the opposite of the call above. It concerns the other layers
  // only: "0" was off already, and stays off when the others come back.
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersVisibleOfClayer(false));
  EXPECT_EQ("", std::string(CValmoLayerOpr::GetVisibleLayersName(db)));
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersVisibleOfClayer(true));
  EXPECT_EQ(",wall,,door,", std::string(CValmoLayerOpr::GetVisibleLayersName(db)));

  // Freezing the current layer is refused with 0 and leaves it thawed, while thawing it reports 1.
  EXPECT_EQ(0, CValmoLayerOpr::SetCLayersFrozen(true)) << "the current layer cannot be frozen";
  EXPECT_EQ(0, CValmoLayerOpr::checkLayerFrozLock("0", db));
  EXPECT_EQ(1, CValmoLayerOpr::SetCLayersFrozen(false));
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersFrozenOfCLayer(true));
  EXPECT_EQ(1, CValmoLayerOpr::checkLayerFrozLock("Wall", db));
  // A layer that does not exist counts as frozen or locked.
  EXPECT_EQ(1, CValmoLayerOpr::checkLayerFrozLock("无此层", db));
  EXPECT_EQ(1, CValmoLayerOpr::SetLayerFrozen("Wall", false, db));
  EXPECT_EQ(0, CValmoLayerOpr::checkLayerFrozLock("Wall", db));
  EXPECT_EQ(0, CValmoLayerOpr::SetLayerLock("无此层", true, db));
}

TEST_F(Layers, EntitiesByLayerInTheDatabaseGiven) {
  // A second drawing that is not the current one. Each call on it passes &side, and the line named
  // here lies in db, so work done in the wrong drawing would show.
  AcDbDatabase side;
  CValmoLayerOpr::CreateLayer("A#", 1, &side);
  CValmoLayerOpr::CreateLayer("A1", 2, &side);
  CValmoLayerOpr::CreateLayer("目标", 3, &side);
  const AcDbObjectId star = Line(&side, "A#");
  const AcDbObjectId a1 = Line(&side, "A1");
  const AcDbObjectId here = Line(db, "0");

  EXPECT_EQ(1, CValmoLayerOpr::CheckLayerHasEnt("A#", &side));
  EXPECT_EQ(0, CValmoLayerOpr::CheckLayerHasEnt("A#", db)) << "the current drawing has none";
  EXPECT_EQ(1, CValmoLayerOpr::GetEntByLayer("A#", &side).length()) << "a name, not a pattern: # would match a digit";

  EXPECT_EQ(0, CValmoLayerOpr::MoveAllEntsFromLayerToLayer("A#", "无此层", &side));
  EXPECT_EQ("A#", LayerOf(star));
  EXPECT_EQ(0, CValmoLayerOpr::MoveAllEntsFromLayerToLayer("", "目标", &side));
  EXPECT_EQ(1, CValmoLayerOpr::MoveAllEntsFromLayerToLayer("A#", "目标", &side));
  EXPECT_EQ("目标", LayerOf(star));
  EXPECT_EQ("A1", LayerOf(a1));

  CValmoLayerOpr::SetLayerLock("A1", true, &side);
  EXPECT_EQ(0, CValmoLayerOpr::MoveAllEntsFromLayerToLayer("A1", "目标", &side)) << "a locked entity stays";
  EXPECT_EQ("A1", LayerOf(a1));

  EXPECT_EQ(0, CValmoLayerOpr::RemoveEntOnLayer("", &side)) << "an empty name erases nothing";
  EXPECT_FALSE(star.isErased());
  EXPECT_EQ(1, CValmoLayerOpr::RemoveEntOnLayer("目标", &side));
  EXPECT_TRUE(star.isErased());
  EXPECT_FALSE(here.isErased());

  // Two double-byte names whose trail bytes differ only as ASCII letters would: different layers.
  const char upper[] = {char(0x81), 'A', 0}, lower[] = {char(0x81), 'a', 0};
  // The two names differ only in their second byte, 0x41 and 0x61. A comparison that folds case
  // byte by byte would take them for one layer and find the line of the first on the second.
  CValmoLayerOpr::CreateLayer(upper, 1, &side);
  CValmoLayerOpr::CreateLayer(lower, 2, &side);
  Line(&side, upper);
  EXPECT_EQ(1, CValmoLayerOpr::CheckLayerHasEnt(upper, &side));
  EXPECT_EQ(0, CValmoLayerOpr::CheckLayerHasEnt(lower, &side));
  EXPECT_EQ(1, CValmoLayerOpr::CheckLayerHasEnt("a1", &side)) << "ASCII letters compare without case";

  EXPECT_EQ(1, CValmoLayerOpr::SetEntLayer(here, CValmoLayerOpr::GetId("TW-数据线", 1, db)));
  EXPECT_EQ("TW-数据线", LayerOf(here));
  EXPECT_EQ(0, CValmoLayerOpr::SetEntLayer(here, AcDbObjectId::kNull));
  // DeleteLayer takes no database and works on the current drawing, while A1 exists in side only.
  EXPECT_NE(Acad::eOk, CValmoLayerOpr::DeleteLayer("A1")) << "the working drawing has no such layer";
  CValmoLayerOpr::CreateLayer("旧层", 1, db);
  EXPECT_EQ(Acad::eOk, CValmoLayerOpr::DeleteLayer("旧层"));
  EXPECT_EQ(0, CValmoLayerOpr::CheckLayerExist("旧层", db));
}

TEST_F(Layers, ErasingTheEntitiesOfALayerTakesItsNameLiterally) {
  // Wildcard characters, and a double-byte character whose second byte is the escape character "`" itself.
  const char* const names[] = {"A#", "A1", "~A", "癭[1]", "癭1", "A.B", "A-B"};
  std::vector<AcDbObjectId> ids;
  for (const char* name : names) {
    ASSERT_EQ(1, CValmoLayerOpr::CreateLayer(name, 1, db));
    ids.push_back(Line(db, name));
    ASSERT_EQ(name, LayerOf(ids.back()));
  }
  CValmoLayerOpr::DeleteLayerEntity("");
  for (const AcDbObjectId& id : ids) EXPECT_FALSE(id.isErased()) << "an empty name erases nothing";
  for (const char* name : {"A#", "~A", "癭[1]", "A.B", "无此层"}) CValmoLayerOpr::DeleteLayerEntity(name);
  // Indexes 0, 2, 3 and 5 are the names passed on. The others must survive: as patterns "A#" would
  // match "A1", "癭[1]" would match "癭1", "A.B" would match "A-B", and "~A" would match nearly
  // everything.
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(i == 0 || i == 2 || i == 3 || i == 5, ids[i].isErased()) << names[i];
}

TEST_F(Layers, ErasingALayerTakesItsEntitiesInEveryBlockOrNothing) {
  AddLayer("Gone");
  AddLayer("Kept");
  AddLayer("Empty");
  // Entities of the layer are put in three kinds of owner: model space, a block definition and, as
  // an attribute, a block reference. A search of model space alone would miss two of them.
  const AcDbObjectId inModel = Line(db, "Gone");
  const AcDbObjectId kept = Line(db, "Kept");
  const AcDbObjectId onZero = Line(db, "0");
  auto* inBlockLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
  inBlockLine->setDatabaseDefaults(db);
  inBlockLine->setLayer("Gone");
  const AcDbObjectId block = DefineBlock("B");
  const AcDbObjectId inBlock = AddTo(block, inBlockLine);
  auto* ref = new AcDbBlockReference(AcGePoint3d(5, 5, 0), block);
  ref->setDatabaseDefaults(db);
  const AcDbObjectId refId = Add(ref);
  ASSERT_EQ(Acad::eOk, acdbOpenObject(ref, refId, AcDb::kForWrite));
  auto* att = new AcDbAttribute(AcGePoint3d(5, 5, 0), "v", "TAG");
  att->setDatabaseDefaults(db);
  att->setLayer("Gone");
  AcDbObjectId attId;
  ASSERT_EQ(Acad::eOk, ref->appendAttribute(attId, att));
  att->close();
  ref->close();
  CValmoLayerOpr::SetLayerLock("Gone", true, db);

  EXPECT_EQ(1, CValmoLayerOpr::EraseLayer("Gone", db)) << "a locked layer goes too";
  EXPECT_EQ(0, CValmoLayerOpr::CheckLayerExist("Gone", db));
  for (const AcDbObjectId& id : {inModel, inBlock, attId}) EXPECT_TRUE(id.isErased());
  // The reference lies on another layer, so it stays although its attribute is erased.
  for (const AcDbObjectId& id : {kept, onZero, refId}) EXPECT_FALSE(id.isErased());

  // The null database stands for the current drawing, where "Empty" lies.
  EXPECT_EQ(1, CValmoLayerOpr::EraseLayer("Empty", nullptr)) << "a layer without entities is erased and says so";
  EXPECT_EQ(0, CValmoLayerOpr::CheckLayerExist("Empty", db));
  EXPECT_EQ(0, CValmoLayerOpr::EraseLayer("无此层", db));

  // The host keeps layer "0" and the current layer: so do their entities.
  EXPECT_EQ(0, CValmoLayerOpr::EraseLayer("0", db));
  EXPECT_FALSE(onZero.isErased());
  // The layer is locked first and then made current: entities on a locked layer cannot be erased
  // while the lock holds, so a refused call must leave the lock, the line and the layer as they
  // were.
  CValmoLayerOpr::SetLayerLock("Kept", true, db);
  ASSERT_EQ(Acad::eOk, db->setClayer(CValmoLayerOpr::GetId("Kept", 0, db)));
  EXPECT_EQ(0, CValmoLayerOpr::EraseLayer("Kept", db));
  EXPECT_EQ(1, CValmoLayerOpr::CheckLayerExist("Kept", db));
  EXPECT_FALSE(kept.isErased());
  EXPECT_EQ(1, CValmoLayerOpr::checkLayerFrozLock("Kept", db)) << "a refused layer stays locked";
  EXPECT_EQ(Acad::eCannotBeErasedByCaller, CValmoLayerOpr::DeleteLayer("Kept"));
}

TEST_F(Layers, ListsAndSwitchesOfEveryLayer) {
  AddLayer("Wall");
  AddLayer("Door");
  CStringArray names;
  names.Add("before");
  // The result is the length of the whole array: the one text held before plus the layers 0, Wall
  // and Door. GetAllLayersName, next, returns 1 for success and empties the array.
  EXPECT_EQ(4, CValmoLayerOpr::GetAllLayerName(names, db)) << "appended to what the array held";
  EXPECT_STREQ("Door", names[3]);
  EXPECT_EQ(1, CValmoLayerOpr::GetAllLayersName(names, db));
  ASSERT_EQ(3, names.GetSize()) << "emptied first";
  EXPECT_STREQ("0", names[0]);
  EXPECT_STREQ("Wall", names[1]);
  AcDbObjectIdArray ids;
  // The null id put in first must be gone: only then do ids[2] and names[2] both belong to Door.
  ids.append(AcDbObjectId::kNull);
  EXPECT_EQ(1, CValmoLayerOpr::GetAllLayersNameAndId(names, ids, db));
  ASSERT_EQ(3, ids.length());
  EXPECT_EQ(CValmoLayerOpr::GetId("Door", 0, db), ids[2]);
  EXPECT_STREQ("Door", names[2]);

  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersLockOfCLayer(true));
  EXPECT_EQ(0, CValmoLayerOpr::checkLayerFrozLock("0", db)) << "the current layer is left alone";
  EXPECT_EQ(1, CValmoLayerOpr::checkLayerFrozLock("Wall", db));
  EXPECT_EQ(1, CValmoLayerOpr::SetCLayersLock(true));
  EXPECT_EQ(1, CValmoLayerOpr::checkLayerFrozLock("0", db));
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersLock(false, db));
  for (const char* name : {"0", "Wall", "Door"}) EXPECT_EQ(0, CValmoLayerOpr::checkLayerFrozLock(name, db)) << name;

  const AcDbObjectId wall = CValmoLayerOpr::GetId("Wall", 0, db);
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersFrozen(wall, true, db));
  EXPECT_EQ(0, CValmoLayerOpr::checkLayerFrozLock("Wall", db)) << "the layer excepted stays thawed";
  EXPECT_EQ(1, CValmoLayerOpr::checkLayerFrozLock("Door", db));
  EXPECT_EQ(0, CValmoLayerOpr::checkLayerFrozLock("0", db)) << "the host does not freeze the current layer";
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersFrozen(false, db));
  // Unlike freezing, switching off reaches the current layer too, so only the excepted Wall is
  // left in the list.
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersVisible(wall, false, db));
  EXPECT_EQ(",wall,", std::string(CValmoLayerOpr::GetVisibleLayersName(db)));
  EXPECT_EQ(1, CValmoLayerOpr::SetAllLayersVisible(true, db));
  EXPECT_EQ(",0,,wall,,door,", std::string(CValmoLayerOpr::GetVisibleLayersName(db)));

  CValmoEntAtt att;
  // The width is given in millimetres and stored as a lineweight code: 0.3 becomes kLnWt030.
  EXPECT_EQ(1, CValmoLayerOpr::SetLayerLineWidth("Wall", 0.3, db));
  EXPECT_EQ(1, CValmoLayerOpr::SetLayerColor("Wall", 3, db));
  ASSERT_EQ(1, CValmoLayerOpr::GetLayerAttribute("Wall", att, db));
  EXPECT_EQ(AcDb::kLnWt030, att.m_lineWeight);
  EXPECT_EQ(3, att.m_uColor);
  EXPECT_EQ(0, CValmoLayerOpr::SetLayerColor("无此层", 3, db));
}

}  // namespace
