// Saving and loading drawings as DXF: handles, exact reals, extended data of every kind, blocks with attributes,
// groups, dictionaries and xrecords come back as they were; a second save gives the same text.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "dxf_fixture.h"
#include "pfdbaccess.h"

namespace {

// The text of a saved drawing with the handles that are made afresh at each save (block begin and end,
// sequence ends, the tables written empty) and $HANDSEED masked.
std::string normalized(const std::string& text) {
  // Reads the text as pairs of lines, a group code and then its value, and keeps the last record
  // type and header variable to decide which handles to mask. The handle of a LINE stays in the
  // text, so a changed one still makes the comparison fail.
  std::istringstream in(text);
  std::string code, value, type, out, var;
  while (std::getline(in, code) && std::getline(in, value)) {
    // stoi skips leading blanks, so "  0" gives 0.
    const int group = std::stoi(code);
    if (group == 0) {
      type = value;
      // A new record ends the reach of the last header variable; without this, group 5 of later
      // records would still count as $HANDSEED and be masked.
      var.clear();
    }
    if (group == 9) var = value;
    const bool fresh = type == "BLOCK" || type == "ENDBLK" || type == "SEQEND" || type == "TABLE";
    if ((group == 5 && (fresh || var == "$HANDSEED")) || (group == 330 && type == "TABLE")) value = "*";
    out += code + "\n" + value + "\n";
  }
  return out;
}

// Finds the counterpart of an object in another database by its handle. The status is dropped:
// when nothing has that handle, nothing is created and the caller is expected to see a null id.
AcDbObjectId sameHandle(AcDbDatabase* into, const AcDbObjectId& id) {
  AcDbObjectId found;
  into->getAcDbObjectId(found, false, id.handle());
  return found;
}

}  // namespace

// Saves the built drawing and loads it into a second database, so each test can compare the
// original in db with its copy in loaded. Ids belong to one database, so an id of the original
// must go through sameHandle() before it is used on the copy.
class DxfRoundTrip : public DxfTest {
 protected:
  void SetUp() override {
    // The base class comes first, since the steps below already use db.
    DxfTest::SetUp();
    buildDrawing();
    // The name ends in .dwg, yet what is written is DXF text: SecondSaveWritesTheSameText compares
    // it with a .dxf file. The Chinese name also takes the path through characters outside ASCII.
    path = dir.WindowsFile("房间.dwg");
    ASSERT_EQ(Acad::eOk, db->saveAs(path.c_str()));
    // The first argument asks for no default drawing, as a database that is to be filled by
    // readDwgFile needs; the second keeps it apart from any document.
    loaded = new AcDbDatabase(false, true);
    ASSERT_EQ(Acad::eOk, loaded->readDwgFile(path.c_str()));
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed; loaded may then still be null, which
    // delete accepts.
    delete loaded;
    DxfTest::TearDown();
  }

  TempDir dir;
  std::string path;
  AcDbDatabase* loaded = nullptr;
};

TEST_F(DxfRoundTrip, SecondSaveWritesTheSameText) {
  const std::string again = dir.WindowsFile("again.dxf");
  ASSERT_EQ(Acad::eOk, loaded->saveAs(again.c_str()));
  EXPECT_EQ(normalized(dir.Read(u8"房间.dwg")), normalized(dir.Read("again.dxf")));
}

TEST_F(DxfRoundTrip, ADrawingSavesToTheNameItGivesOfItself) {
  const char* name = nullptr;
  ASSERT_EQ(Acad::eOk, db->getFilename(name));
  // Passes the drawing's own pointer back in, so saveAs must cope with an argument that may be the
  // string it is about to replace.
  ASSERT_EQ(Acad::eOk, db->saveAs(name));  // the very text the drawing holds
  // Fetched again because the pointer from before the save need not outlive it.
  ASSERT_EQ(Acad::eOk, db->getFilename(name));
  EXPECT_EQ(path, name);
}

TEST_F(DxfRoundTrip, HandlesAndHandseedAreKept) {
  for (const AcDbObjectId& id : {lineId, circleId, textId, blockId, insertId, groupId, xrecordId, layerId})
    EXPECT_FALSE(sameHandle(loaded, id).isNull()) << Adesk::UInt64(id.handle());
  // The seed of the copy may be higher but not lower, or handles already in use could be given out
  // again.
  EXPECT_GE(Adesk::UInt64(loaded->handseed()), Adesk::UInt64(db->handseed()));
  AcDbObject* line = nullptr;
  // Opened as a plain AcDbObject so that the open succeeds for any class and isA() does the
  // checking.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, sameHandle(loaded, lineId), AcDb::kForRead));
  EXPECT_EQ(AcDbLine::desc(), line->isA());
  line->close();
}

TEST_F(DxfRoundTrip, RealsReadBackExactly) {
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, sameHandle(loaded, lineId), AcDb::kForRead));
  // Exact comparison is meant here: 1/3 comes back to the same bits only if enough digits are
  // written, 17 significant ones in the worst case.
  EXPECT_EQ(1.0 / 3.0, line->startPoint().y);
  EXPECT_EQ(1e-9, line->endPoint().x);
  EXPECT_EQ(123456.789, line->endPoint().y);
  line->close();
  AcDbArc* arc = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(arc, sameHandle(loaded, arcId), AcDb::kForRead));
  // DXF holds arc angles in degrees, and turning radians into degrees and back can change the last
  // bits, hence a tolerance.
  EXPECT_NEAR(0.5, arc->startAngle(), 1e-12);
  EXPECT_NEAR(2.0, arc->endAngle(), 1e-12);
  arc->close();
}

// Reals written by any program read as the C library reads them, to the last bit (short decimals take a quicker
// path than long ones).
TEST_F(DxfTest, RealsOfAFileReadAsTheCLibraryReadsThem) {
  // The mix covers signs, blanks, exponents, missing digits on either side of the point, and both
  // short and long decimals. 4503599627370497.5 is 2^52 + 1.5, where doubles lie 1 apart: it falls
  // midway between two of them and must round to the even one, 4503599627370498.
  const char* const texts[] = {"0.1",
                               "0.37",
                               "36999.63",
                               "-0.0",
                               "123456.789",
                               "999999999999999",
                               "1234567890.12345",
                               "0.000000000000001",
                               "-7.000000000000001",
                               "0.30000000000000004",
                               "1e5",
                               "1.5E-3",
                               ".5",
                               "5.",
                               "+2.25",
                               " 7.5",
                               "4503599627370497.5",
                               "1e-300"};
  // A file of nothing but an ENTITIES section, with one POINT for each text. The text is the x
  // coordinate in group 10, while y and z are 0.
  std::string file = "  0\nSECTION\n  2\nENTITIES\n";
  for (const char* text : texts) file += "  0\nPOINT\n  8\n0\n 10\n" + std::string(text) + "\n 20\n0\n 30\n0\n";
  file += "  0\nENDSEC\n  0\nEOF\n";
  TempDir dir;
  dir.Write("reals.dxf", file);
  ASSERT_EQ(Acad::eOk, db->readDwgFile(dir.WindowsFile("reals.dxf").c_str()));
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(model, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
  const std::vector<AcDbObjectId> ids = PfDbAccess::entities(model);
  model->close();
  // Points and texts are paired by position below, so the counts must agree before texts[i] is
  // read.
  ASSERT_EQ(std::size(texts), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    AcDbPoint* point = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(point, ids[i], AcDb::kForRead));
    const double expected = std::strtod(texts[i], nullptr), read = point->position().x;
    // Compares bits, not values: with == a -0.0 that lost its sign would still equal 0.0.
    EXPECT_EQ(0, std::memcmp(&expected, &read, sizeof read)) << texts[i] << " read as " << read;
    point->close();
  }
}

TEST_F(DxfRoundTrip, ExtendedDataOfEveryKindIsKept) {
  AcDbObject* before = nullptr;
  AcDbObject* after = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(before, lineId, AcDb::kForRead));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(after, sameHandle(loaded, lineId), AcDb::kForRead));
  // xData() returns a chain that the caller owns, so both are released at the end.
  resbuf* a = before->xData("VALMO");
  resbuf* b = after->xData("VALMO");
  int count = 0;
  const resbuf* x = a;
  const resbuf* y = b;
  // Walks both chains in step and stops at the end of the shorter one; the null checks after the
  // loop then prove that they are equally long.
  for (; x != nullptr && y != nullptr; x = x->rbnext, y = y->rbnext, ++count) {
    ASSERT_EQ(x->restype, y->restype);
    switch (x->restype) {
      case 1000:
      case 1001:
      case 1002:
      case 1003:
      case 1005:
        EXPECT_STREQ(x->resval.rstring, y->resval.rstring);
        break;
      case 1004:
        // The lengths must agree first, or memcmp could read past the end of the shorter buffer.
        ASSERT_EQ(x->resval.rbinary.clen, y->resval.rbinary.clen);
        EXPECT_EQ(0, std::memcmp(x->resval.rbinary.buf, y->resval.rbinary.buf, size_t(x->resval.rbinary.clen)));
        break;
      case 1010:
      case 1011:
      case 1012:
      case 1013:
        for (int i = 0; i < 3; ++i) EXPECT_EQ(x->resval.rpoint[i], y->resval.rpoint[i]);
        break;
      case 1040:
      case 1041:
      case 1042:
        EXPECT_EQ(x->resval.rreal, y->resval.rreal);
        break;
      case 1070:
        EXPECT_EQ(x->resval.rint, y->resval.rint);
        break;
      case 1071:
        EXPECT_EQ(x->resval.rlong, y->resval.rlong);
        break;
      default:
        // A kind without a comparison of its own fails here instead of passing unchecked.
        ADD_FAILURE() << x->restype;
    }
  }
  EXPECT_EQ(nullptr, x);
  EXPECT_EQ(nullptr, y);
  // Two empty chains would match each other as well, so the number of items is fixed too.
  EXPECT_EQ(16, count);
  acutRelRb(a);
  acutRelRb(b);
  before->close();
  after->close();
}

TEST_F(DxfRoundTrip, BlocksAttributesGroupsAndXrecordsComeBack) {
  AcDbBlockReference* insert = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(insert, sameHandle(loaded, insertId), AcDb::kForRead));
  // The reference must point to the block inside the loaded database, not just to one of the same
  // name.
  EXPECT_EQ(sameHandle(loaded, blockId), insert->blockTableRecord());
  EXPECT_NEAR(0.25, insert->rotation(), 1e-12);
  // Asserted because element 0 is read next.
  ASSERT_EQ(1u, PfDbAccess::attributes(insert).size());
  AcDbAttribute* attribute = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(attribute, PfDbAccess::attributes(insert)[0], AcDb::kForRead));
  EXPECT_STREQ("S-01", attribute->textStringConst());
  EXPECT_STREQ("编号", attribute->tagConst());
  attribute->close();
  insert->close();

  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, sameHandle(loaded, blockId), AcDb::kForRead));
  EXPECT_EQ("插座", PfDbAccess::name(block));
  EXPECT_EQ(2u, PfDbAccess::entities(block).size());
  EXPECT_TRUE(block->hasAttributeDefinitions());
  block->close();

  AcDbGroup* group = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(group, sameHandle(loaded, groupId), AcDb::kForRead));
  // Membership is checked with ids of the copy, which shows that the stored handles were resolved
  // to the loaded entities.
  EXPECT_TRUE(PfDbAccess::has(group, sameHandle(loaded, lineId)));
  EXPECT_TRUE(PfDbAccess::has(group, sameHandle(loaded, circleId)));
  group->close();
  EXPECT_EQ(loaded->groupDictionaryId(), sameHandle(loaded, db->groupDictionaryId()));

  AcDbXrecord* xrec = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(xrec, sameHandle(loaded, xrecordId), AcDb::kForRead));
  resbuf* data = nullptr;
  // rbChain() hands out a copy of the data, which acutRelRb frees below.
  ASSERT_EQ(Acad::eOk, xrec->rbChain(&data));
  ASSERT_NE(nullptr, data);
  EXPECT_STREQ("记录", data->resval.rstring);
  EXPECT_EQ(3.25, data->rbnext->resval.rreal);
  acutRelRb(data);
  xrec->close();
}

TEST_F(DxfRoundTrip, LayerFlagsAndLinetypeDashesAreKept) {
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, sameHandle(loaded, layerId), AcDb::kForRead));
  EXPECT_EQ("电缆", PfDbAccess::name(layer));
  EXPECT_TRUE(layer->isLocked());
  // DXF marks a layer that is off by a negative colour number. The colour check below therefore
  // also shows that the sign was taken off again: -1 must come back as off with index 1.
  EXPECT_TRUE(layer->isOff());
  EXPECT_FALSE(layer->isPlottable());
  EXPECT_EQ(1, layer->color().colorIndex());
  EXPECT_EQ(AcDb::kLnWt035, layer->lineWeight());
  layer->close();
  AcDbLinetypeTable* types = nullptr;
  ASSERT_EQ(Acad::eOk, loaded->getLinetypeTable(types, AcDb::kForRead));
  AcDbObjectId dashedId;
  ASSERT_EQ(Acad::eOk, types->getAt("DASHED", dashedId));
  types->close();
  AcDbLinetypeTableRecord* dashed = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(dashed, dashedId, AcDb::kForRead));
  EXPECT_EQ(2, dashed->numDashes());
  // A negative length is a gap. The pattern length counts it without its sign, so 0.75 fits a dash
  // of 0.5 followed by this gap of 0.25.
  EXPECT_EQ(-0.25, dashed->dashLengthAt(1));
  EXPECT_EQ(0.75, dashed->patternLength());
  dashed->close();
}

// A broken file fails with an error status and leaves the open drawing as it was.
struct BrokenCase {
  // Becomes the name of the test case, so it must be unique and made of letters and digits.
  const char* name;
  int cut;           // bytes cut from the end of a good file (-1: half of it), or 0
  const char* text;  // a whole file when not null
  Acad::ErrorStatus expected;
};

class DxfBrokenFile : public DxfTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each case spoils a good file or supplies a whole bad one, and then loads it into a database that
// already holds a drawing.
TEST_P(DxfBrokenFile, FailsAndKeepsTheDrawing) {
  buildDrawing();
  TempDir dir;
  const std::string good = dir.WindowsFile("good.dxf");
  ASSERT_EQ(Acad::eOk, db->saveAs(good.c_str()));
  std::string text = dir.Read("good.dxf");
  const BrokenCase& c = GetParam();
  // A given text replaces the good file altogether. Otherwise the end is cut off: 4 bytes remove
  // "EOF" and its line feed, leaving a group code without a value.
  if (c.text != nullptr)
    text = c.text;
  else
    text.resize(c.cut < 0 ? text.size() / 2 : text.size() - size_t(c.cut));
  dir.Write("bad.dxf", text);
  // Taken after the save, which makes handles of its own, so that only the failed load could move
  // it.
  const AcDbHandle seed = db->handseed();
  EXPECT_EQ(c.expected, db->dxfIn(dir.WindowsFile("bad.dxf").c_str()));
  // An unchanged seed shows that the failed load used up no handles of the open drawing, and the
  // line must still open under its old id.
  EXPECT_EQ(Adesk::UInt64(seed), Adesk::UInt64(db->handseed()));
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, lineId, AcDb::kForRead));
  line->close();
}

// Two statuses are told apart: a file that merely stops too early is partially read, while one
// with a malformed code or number, or a handle used twice, is aborted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DxfBrokenFile,
    ::testing::Values(
        BrokenCase{"NoEof", 4, nullptr, Acad::eDxfPartiallyRead},
        BrokenCase{"HalfWay", -1, nullptr, Acad::eDxfPartiallyRead},
        BrokenCase{"CodeWithoutValue", 0, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n", Acad::eDxfPartiallyRead},
        BrokenCase{"BadCode", 0, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\nxx\n0\n  0\nEOF\n", Acad::eDxfReadAborted},
        BrokenCase{"BadReal", 0, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\nA0\n 10\n1.5q\n  0\nENDSEC\n  0\nEOF\n",
                   Acad::eDxfReadAborted},
        BrokenCase{"SameHandleTwice", 0,
                   "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\nA0\n  0\nLINE\n  5\nA0\n  0\nENDSEC\n  0\nEOF\n",
                   Acad::eDxfReadAborted}),
    [](const auto& info) { return std::string(info.param.name); });

// A binary group longer than a chunk's short length can hold fails the read instead of being cut or crashing.
TEST_F(DxfTest, OverlongBinaryGroupFailsAndKeepsTheDrawing) {
  buildDrawing();
  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("good.dxf").c_str()));
  const std::string good = dir.Read("good.dxf");
  const std::string subclass = "AcDbBlockTableRecord\n";
  // The group goes right behind the first block record's subclass marker, so it is read as data of
  // that record.
  const size_t at = good.find(subclass);
  ASSERT_NE(std::string::npos, at);
  // Both sizes exceed the 32767 of a signed short, in different ways. 40000 would turn negative,
  // while 70000 would wrap to 70000 - 65536 = 4464, a length that looks valid.
  for (const size_t bytes : {size_t(40000), size_t(70000)}) {
    SCOPED_TRACE(bytes);
    // Starts from the good text in each round, so that only one long group is in the file.
    std::string text = good;
    // Binary data is written as two hex digits per byte, hence twice as many characters.
    text.insert(at + subclass.size(), "310\n" + std::string(bytes * 2, 'A') + "\n");
    dir.Write("bad.dxf", text);
    const AcDbHandle seed = db->handseed();
    EXPECT_EQ(Acad::eDxfReadAborted, db->dxfIn(dir.WindowsFile("bad.dxf").c_str()));
    EXPECT_EQ(Adesk::UInt64(seed), Adesk::UInt64(db->handseed()));
  }
}

TEST_F(DxfTest, MissingFileIsNotFound) {
  // The folder is missing as well as the file, and the status is still the one for a missing file.
  EXPECT_EQ(Acad::eFileNotFound, db->readDwgFile("Z:\\tmp\\no-such-folder-x\\a.dwg"));
}
