// Files that went wrong: a clear error (with the line where reading stopped) or the data kept, never a value made
// up, a handle given twice, an object leaked or a character lost.
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "dxf_fixture.h"
#include "pfdbaccess.h"
#include "pftext.h"

// An object that counts its live instances, to show that a refused record leaves none behind.
class DxfCountedObject : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(DxfCountedObject);
  // Counted up here and down in the destructor, so live is back at zero when nothing that was made
  // is left.
  DxfCountedObject() { ++live; }
  ~DxfCountedObject() override { --live; }
  static int live;
};

int DxfCountedObject::live = 0;

// The class derives from AcDbObject and not from AcDbEntity, which is what makes its record out of
// place in ENTITIES. VALMOCOUNTED is the record name that stands for the class in a file, so the
// text loaded by the leak test has to use the same.
ACRX_DXF_DEFINE_MEMBERS(DxfCountedObject, AcDbObject, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, VALMOCOUNTED,
                        valmo)

// Loads texts and fixtures into the test's drawing, with a platform log of its own.
class DxfInput : public DxfTest {
 protected:
  void SetUp() override {
    DxfTest::SetUp();
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // returned.
    if (const char* previous = std::getenv("PLATFORM_LOG_FILE")) savedLog = previous;
    setenv("PLATFORM_LOG_FILE", dir.HostFile("platform.log").c_str(), 1);
  }
  void TearDown() override {
    setenv("PLATFORM_LOG_FILE", savedLog.c_str(), 1);
    DxfTest::TearDown();
  }

  // A log that was not written yet counts as an empty one, so a search in it simply finds nothing.
  std::string log() const { return dir.Exists("platform.log") ? dir.Read("platform.log") : std::string(); }

  // Hands the status back unchecked, since many tests expect a refusal. The file is read into db,
  // the drawing the fixture already holds, and a second call overwrites in.dxf.
  Acad::ErrorStatus loadText(const std::string& text) {
    dir.Write("in.dxf", text);
    return db->dxfIn(dir.WindowsFile("in.dxf").c_str());
  }

  // A file of the tests' fixtures, copied into the test's folder (the source tree is never written).
  Acad::ErrorStatus loadFixture(const char* name) {
    // Opened in binary, so that line ends and the bytes of any code page reach the copy as they
    // stand.
    std::FILE* file = std::fopen((std::string(VALMO_TEST_SOURCE_DIR) + "/platform/cad/fixtures/" + name).c_str(), "rb");
    // A missing fixture gives a status that no case expects, so it cannot pass for a refusal of
    // the file's contents.
    if (file == nullptr) return Acad::eFileNotFound;
    std::string text;
    char buffer[4096];
    // The count goes along to append, so a zero byte in the file would not cut the text short. The
    // loop ends when fread brings nothing more.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return loadText(text);
  }

  // Takes the drawing as an argument, so that a test looks at the loaded one and at its saved copy
  // in the same way. Tests index the result and rely on the order of the records in the file. The
  // check is an EXPECT because ASSERT cannot be used in a function that returns a value; a model
  // space that does not open gives an empty list.
  static std::vector<AcDbObjectId> modelEntities(AcDbDatabase* of) {
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(model, PfDbAccess::modelSpaceId(of), AcDb::kForRead));
    if (model == nullptr) return {};
    std::vector<AcDbObjectId> ids = PfDbAccess::entities(model);
    model->close();
    return ids;
  }

  // The same file has two names: HostFile gives the path for this process and for Python,
  // WindowsFile the one for the drawing calls such as dxfIn and saveAs.
  TempDir dir;
  // What PLATFORM_LOG_FILE held before SetUp. TearDown puts it back, so that later tests in the
  // process do not log into this test's folder.
  std::string savedLog;
};

// Older writers leave handles out: each entity gets its own, above the file's, and the saved copy opens again.
TEST_F(DxfInput, EntitiesWithoutHandlesGetHandlesOfTheirOwn) {
  ASSERT_EQ(Acad::eOk, loadFixture("dxf-no-handles.dxf"));
  std::vector<AcDbObjectId> ids = modelEntities(db);
  ASSERT_EQ(3u, ids.size());
  std::set<uint64_t> handles;
  for (const AcDbObjectId& id : ids) {
    EXPECT_FALSE(id.handle().isNull());
    // The seed is the next handle to be given out; an entity at or above it would see its handle
    // given a second time.
    EXPECT_LT(Adesk::UInt64(id.handle()), Adesk::UInt64(db->handseed()));
    handles.insert(Adesk::UInt64(id.handle()));
  }
  // The set drops duplicates, so three entries mean three different handles.
  EXPECT_EQ(3u, handles.size());

  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("saved.dxf").c_str()));
  // The first argument leaves out the default drawing, because readDwgFile needs an empty database
  // to fill; the second keeps it free of a document. The call reads DXF files here as well.
  AcDbDatabase again(false, true);
  ASSERT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  ids = modelEntities(&again);
  ASSERT_EQ(3u, ids.size());
  AcDbLine* line = nullptr;
  // The second entity is the line from (0, 5) to (10, 5): its place in the list has to survive the
  // save along with its points.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, ids[1], AcDb::kForRead));
  EXPECT_EQ(AcGePoint3d(0, 5, 0), line->startPoint());
  EXPECT_EQ(AcGePoint3d(10, 5, 0), line->endPoint());
  line->close();
}

// A record of a kind this host does not know, from an older writer (no subclass markers, no handle), is written
// back with its groups: another reader finds its corners.
TEST_F(DxfInput, UnknownRecordsWithoutMarkersKeepTheirGroups) {
  // The corners run from 1 to 9 and the fourth repeats the third, so a group lost or moved changes
  // one of the tuples printed below. Group 62 holds the colour, 3.
  ASSERT_EQ(Acad::eOk, loadText("  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\n0\n 62\n3\n"
                                " 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n 12\n7\n 22\n8\n 32\n9\n"
                                " 13\n7\n 23\n8\n 33\n9\n  0\nENDSEC\n  0\nEOF\n"));
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("saved.dxf").c_str()));
  AcDbDatabase again(false, true);
  ASSERT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  // Saved once more from the copy that was read back, so the record also has to survive being read
  // from what the host itself wrote.
  ASSERT_EQ(Acad::eOk, again.saveAs(dir.WindowsFile("again.dxf").c_str()));
  // The host's own steps have run by now, so they are checked on a machine without ezdxf too.
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  for (const char* name : {"saved.dxf", "again.dxf"}) {
    // The script finds the file's path in sys.argv[1]. Python opens it from the host side, hence
    // HostFile.
    const std::string out = pfRunPython(dir, R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
face = doc.modelspace().query("3DFACE")[0]
print("face", face.dxf.color, *[tuple(face.dxf.get(v)) for v in ("vtx0", "vtx1", "vtx2")])
)PY",
                                        dir.HostFile(name));
    EXPECT_NE(std::string::npos, out.find("errors 0\n")) << name << "\n" << out;
    EXPECT_NE(std::string::npos, out.find("face 3 (1.0, 2.0, 3.0) (4.0, 5.0, 6.0) (7.0, 8.0, 9.0)")) << name << "\n"
                                                                                                     << out;
  }
}

// Records without a handle around one with a high handle: none takes the file's, nor one another's, and what is
// added afterwards takes a handle above them all.
TEST_F(DxfInput, HandlesMadeOnLoadStayClearOfTheFilesHandles) {
  // The first LINE stands before the record with handle 4000. A handle given to it as it is read,
  // counting up from a low seed, would not take the 4000 further down into account.
  ASSERT_EQ(Acad::eOk, loadText("  0\nSECTION\n  2\nENTITIES\n"
                                "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
                                "  0\nLINE\n  5\n4000\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n2\n 21\n2\n 31\n0\n"
                                "  0\nCIRCLE\n  8\n0\n 10\n3\n 20\n3\n 30\n0\n 40\n2\n"
                                "  0\nENDSEC\n  0\nEOF\n"));
  std::vector<AcDbObjectId> ids = modelEntities(db);
  ASSERT_EQ(3u, ids.size());
  // Handles are written in hexadecimal, so the file's 4000 is 0x4000. It stays with the record
  // that brought it, which is the second.
  EXPECT_EQ(0x4000u, Adesk::UInt64(ids[1].handle()));
  EXPECT_GT(Adesk::UInt64(ids[0].handle()), 0x4000u);
  EXPECT_GT(Adesk::UInt64(ids[2].handle()), 0x4000u);
  EXPECT_NE(Adesk::UInt64(ids[0].handle()), Adesk::UInt64(ids[2].handle()));
  // An entity added after the load shows that the seed moved on past the handles made during it.
  const AcDbObjectId added = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0)));
  for (const AcDbObjectId& id : ids) EXPECT_GT(Adesk::UInt64(added.handle()), Adesk::UInt64(id.handle()));
}

// A file that cannot be read fails with an error status, says why and where in the log, and leaves the open
// drawing as it was.
struct RefusedCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from the other cases' names.
  const char* name;
  // A bare pointer that owns nothing, read when the test runs. A text put together at run time
  // therefore has to live on after the list of cases is built, as kLongLayerName and the strings
  // of insertScaled do.
  const char* text;  // the file, or a fixture's name when fixture is set
  bool fixture;
  Acad::ErrorStatus expected;
  // A part of the message, looked for anywhere in the log. Where a line number is part of it, a
  // reader that stops on another line fails the case.
  const char* logged;
};

class DxfRefused : public DxfInput, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DxfRefused, SaysWhereAndKeepsTheDrawing) {
  // The drawing gets its contents before the load, so that there is something a failed load could
  // spoil.
  buildDrawing();
  const RefusedCase& c = GetParam();
  // Handles made for a file that is then given up would push the seed up, even if the objects
  // themselves were dropped again. Comparing it shows such a trace where the entities would not.
  const AcDbHandle seed = db->handseed();
  EXPECT_EQ(c.expected, c.fixture ? loadFixture(c.text) : loadText(c.text));
  EXPECT_NE(std::string::npos, log().find(c.logged)) << log();
  EXPECT_EQ(Adesk::UInt64(seed), Adesk::UInt64(db->handseed()));
  EXPECT_EQ(AcDb::kUnitsMillimeters, db->insunits());
  AcDbLine* line = nullptr;
  // The line from before the load must still open under its old id.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, lineId, AcDb::kForRead));
  line->close();
}

namespace {

// The blocks A and B, each inserting the other; model space inserts A.
constexpr char kBlocksInsertingEachOther[] =
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n"
    "  0\nBLOCK_RECORD\n  2\nA\n  0\nBLOCK_RECORD\n  2\nB\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nBLOCKS\n"
    "  0\nBLOCK\n  2\nA\n  0\nINSERT\n  8\n0\n  2\nB\n  0\nENDBLK\n"
    "  0\nBLOCK\n  2\nB\n  0\nINSERT\n  8\n0\n  2\nA\n  0\nENDBLK\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\nA\n  0\nENDSEC\n  0\nEOF\n";

// A LINE on a layer of a name of 5 MB.
const std::string kLongLayerName = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n" + std::string(5 << 20, 'W') +
                                   "\n 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n";

// The block B and an INSERT of it at the X scale given (on line 28).
const std::string& insertScaled(const char* scale) {
  // The cases keep pointers into these strings, so the strings have to outlive the call. The map
  // is static, and a std::map does not move its entries when others are added: the text for "0"
  // stays where it is when the one for "-1e300" is made.
  static std::map<std::string, std::string> texts;
  std::string& text = texts[scale];
  text =
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nBLOCK_RECORD\n  2\nB\n  0\nENDTAB\n"
      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\nB\n 41\n" +
      std::string(scale) + "\n  0\nENDSEC\n  0\nEOF\n";
  return text;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfRefused,
    ::testing::Values(
        RefusedCase{"HeaderReal", "  0\nSECTION\n  2\nHEADER\n  9\n$LTSCALE\n 40\n1.5x\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in HEADER section on line 8: \"1.5x\""},
        RefusedCase{"HeaderInteger", "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\nmm\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted, "error in HEADER section on line 8: \"mm\""},
        RefusedCase{"HeaderHandseed", "  0\nSECTION\n  2\nHEADER\n  9\n$HANDSEED\n  5\nG1\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted, "error in HEADER section on line 8: \"G1\""},
        RefusedCase{"BlockOrigin",
                    "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  5\n20\n  2\n*Model_Space\n 10\n0.0\n 20\nabc\n"
                    "  0\nENDBLK\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted, "error in BLOCKS section on line 14: \"abc\""},
        RefusedCase{"PolylineFlags",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 70\nx\n  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted, "error in ENTITIES section on line 10: \"x\""},
        RefusedCase{"EntityReal", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1.5q\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted, "error in ENTITIES section on line 10: \"1.5q\""},
        RefusedCase{"EntityRealNotFinite",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\nnan\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in ENTITIES section on line 10: \"nan\""},
        RefusedCase{"LineweightBeyondItsGroup",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n370\n999999\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in ENTITIES section on line 10: \"999999\""},
        RefusedCase{"HandleNotHex", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\nXYZ\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in ENTITIES section on line 8: \"XYZ\" is not a handle"},
        RefusedCase{"ObjectAmongEntities", "dxf-dictionary-in-entities.dxf", true, Acad::eDxfReadAborted,
                    "error in ENTITIES section on line 6: a DICTIONARY object where entities belong"},
        RefusedCase{"CrLfLines",
                    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\nq\r\n"
                    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
                    false, Acad::eDxfReadAborted, "error in ENTITIES section on line 10: \"q\""},
        // Wherever a number belongs and none stands: every section, records no object is made of, coordinates
        // of the header's points and lines where a group code belongs.
        RefusedCase{"GroupCodeNotANumber",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n1O\n1\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in ENTITIES section on line 9: \"1O\" is not a group code"},
        RefusedCase{"GroupOutsideAnyRecord", "  0\nSECTION\n  2\nENTITIES\n 62\n1\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in ENTITIES section on line 6: a group outside any record"},
        RefusedCase{"HeaderPoint",
                    "  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n 10\n0\n 20\n1,5\n 30\n0\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in HEADER section on line 10: \"1,5\" is not a value of group 20"},
        RefusedCase{
            "ClassFlags",
            "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nFOO\n  2\nFooClass\n 90\nall\n  0\nENDSEC\n  0\nEOF\n", false,
            Acad::eDxfReadAborted, "error in CLASSES section on line 12: \"all\" is not a value of group 90"},
        RefusedCase{"ViewportRecord",
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nVPORT\n 70\n1\n  0\nVPORT\n  2\n*ACTIVE\n 40\nwide\n"
                    "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted,
                    "error in TABLES section on line 16: \"wide\" is not a value of group 40"},
        RefusedCase{"TableEnd",
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n0\n  0\nENDTAB\n 70\nnone\n"
                    "  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted,
                    "error in TABLES section on line 14: \"none\" is not a value of group 70"},
        RefusedCase{"BlockFlags",
                    "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  5\n20\n  2\n*Model_Space\n 70\nanon\n 10\n0\n 20\n0\n"
                    " 30\n0\n  0\nENDBLK\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted,
                    "error in BLOCKS section on line 12: \"anon\" is not a value of group 70"},
        RefusedCase{"SequenceEnd",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n0\n  0\nVERTEX\n  8\n0\n"
                    " 10\n0\n 20\n0\n 30\n0\n  0\nSEQEND\n  8\n0\n 62\nbylayer\n  0\nENDSEC\n  0\nEOF\n",
                    false, Acad::eDxfReadAborted,
                    "error in ENTITIES section on line 28: \"bylayer\" is not a value of group 62"},
        RefusedCase{"UnknownObject",
                    "  0\nSECTION\n  2\nOBJECTS\n  0\nVALMOTHING\n  5\nC\n 90\nmany\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in OBJECTS section on line 10: \"many\" is not a value of group 90"},
        RefusedCase{"UnknownSection",
                    "  0\nSECTION\n  2\nACDSDATA\n  0\nACDSSCHEMA\n 90\nzero\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in ACDSDATA section on line 8: \"zero\" is not a value of group 90"},
        RefusedCase{"StrayCoordinate",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 21\nq\n  0\nENDSEC\n  0\nEOF\n", false,
                    Acad::eDxfReadAborted, "error in ENTITIES section on line 10: \"q\" is not a value of group 21"},
        // Blocks that insert themselves, inserted or only defined; an INSERT of a block the drawing lacks; a layer
        // name no layer can have; scales and coordinates no drawing can hold.
        RefusedCase{"BlockDefinedInsertingItself", "dxf-cyclic-block.dxf", true, Acad::eDxfReadAborted,
                    "error in BLOCKS section on line 94: the block \"LOOP\" inserts itself: \"LOOP\" inserts \"LOOP\""},
        RefusedCase{"BlocksInsertingEachOther", kBlocksInsertingEachOther, false, Acad::eDxfReadAborted,
                    "error in BLOCKS section on line 46: the block \"A\" inserts itself: \"A\" inserts \"B\" inserts "
                    "\"A\""},
        RefusedCase{"InsertOfAnUndefinedBlock",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\nNOWHERE\n 10\n0\n 20\n0\n  0\nENDSEC\n"
                    "  0\nEOF\n",
                    false, Acad::eDxfReadAborted,
                    "error in ENTITIES section on line 10: an INSERT of the block \"NOWHERE\", which the drawing does "
                    "not define"},
        RefusedCase{
            "LayerNameTooLong", kLongLayerName.c_str(), false, Acad::eDxfReadAborted,
            "error in ENTITIES section on line 8: \"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW...\" (5242880 bytes) is not "
            "a layer name"},
        RefusedCase{"BlockScaleZero", insertScaled("0").c_str(), false, Acad::eDxfReadAborted,
                    "error in ENTITIES section on line 28: \"0\" is not a scale of a block reference"},
        RefusedCase{"BlockScaleHuge", insertScaled("-1e300").c_str(), false, Acad::eDxfReadAborted,
                    "error in ENTITIES section on line 28: \"-1e300\" is not a scale of a block reference"},
        RefusedCase{
            "CoordinateFar",
            "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1e308\n 20\n0\n  0\nENDSEC\n  0\nEOF\n", false,
            Acad::eDxfReadAborted,
            "error in ENTITIES section on line 10: \"1e308\" is beyond the farthest coordinate a drawing holds"},
        RefusedCase{"NoEof", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n", false, Acad::eDxfPartiallyRead,
                    "ends on line 8 without its EOF"},
        RefusedCase{"EmptyFile", "", false, Acad::eDxfPartiallyRead, "the file is empty"},
        RefusedCase{"BlankFile", "\n \r\n", false, Acad::eDxfPartiallyRead, "the file is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// The object made for a record that is refused is freed with the rest of the half-read drawing.
TEST_F(DxfInput, AnObjectAmongEntitiesIsRefusedWithoutLeaking) {
  // The class has to be registered before the file is read: without it the reader could make no
  // DxfCountedObject for the record, and the count would prove nothing.
  DxfCountedObject::rxInit();
  // The count is compared with zero after the load, so it has to start there.
  ASSERT_EQ(0, DxfCountedObject::live);
  EXPECT_EQ(Acad::eDxfReadAborted,
            loadText("  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nVALMOCOUNTED\n  2\nDxfCountedObject\n  3\nvalmo\n"
                     "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nVALMOCOUNTED\n  5\n1F\n  0\nENDSEC\n  0\nEOF\n"));
  EXPECT_EQ(0, DxfCountedObject::live);
  // The count would also be zero if the record had been passed over. The message shows that the
  // reader came to it and refused it.
  EXPECT_NE(std::string::npos, log().find("a VALMOCOUNTED object where entities belong")) << log();
}

// A number outside the range of its kind is replaced by the default with a note in the log; the file loads.
struct ReplacedCase {
  const char* name;
  const char* text;  // the file, or a fixture's name when fixture is set
  bool fixture;
  const char* logged;
  // Run twice, on the loaded drawing and on the copy read back, which is why it takes the drawing
  // as an argument. It has to close what it opens, since the drawing is saved between the two
  // runs.
  std::function<void(AcDbDatabase*)> check;
};

class DxfReplaced : public DxfInput, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(DxfReplaced, KeepsTheDefaultAndSaysSo) {
  const ReplacedCase& c = GetParam();
  ASSERT_EQ(Acad::eOk, c.fixture ? loadFixture(c.text) : loadText(c.text));
  EXPECT_NE(std::string::npos, log().find(c.logged)) << log();
  c.check(db);
  // What is saved is the default, and it reads back without a note.
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("saved.dxf").c_str()));
  // Emptied here, so that the last check sees the notes of the second load alone.
  dir.Write("platform.log", "");
  AcDbDatabase again(false, true);
  ASSERT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  c.check(&again);
  // A note at this point would mean that the number out of range had been written to the saved
  // file again.
  EXPECT_EQ("", log());
}

namespace {

// A null id stands for a model space that did not open or holds nothing. Callers need no check of
// their own for it, because they test the status of the open that follows.
AcDbObjectId firstEntity(AcDbDatabase* of) {
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, PfDbAccess::modelSpaceId(of), AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  std::vector<AcDbObjectId> ids = PfDbAccess::entities(model);
  model->close();
  return ids.empty() ? AcDbObjectId() : ids[0];
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfReplaced,
    ::testing::Values(
        ReplacedCase{"Insunits81", "dxf-insunits-81.dxf", true, "$INSUNITS 81 is out of its range: the default is kept",
                     [](AcDbDatabase* of) { EXPECT_EQ(AcDb::kUnitsMillimeters, of->insunits()); }},
        ReplacedCase{"Celweight", "  0\nSECTION\n  2\nHEADER\n  9\n$CELWEIGHT\n370\n999\n  0\nENDSEC\n  0\nEOF\n",
                     false, "$CELWEIGHT 999 is out of its range",
                     [](AcDbDatabase* of) { EXPECT_EQ(AcDb::kLnWtByLayer, of->celweight()); }},
        ReplacedCase{"EntityLineweight",
                     "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n20\n  8\n0\n370\n7\n 10\n0\n 20\n0\n 30\n0\n"
                     " 11\n1\n 21\n1\n 31\n0\n  0\nENDSEC\n  0\nEOF\n",
                     false, "LINE 20: group 370 holds 7, out of its range: ByLayer is kept",
                     [](AcDbDatabase* of) {
                       // An ASSERT that fails in here leaves the lambda and not the test, which
                       // goes on to save and read back with the failure recorded.
                       AcDbEntity* ent = nullptr;
                       ASSERT_EQ(Acad::eOk, acdbOpenObject(ent, firstEntity(of), AcDb::kForRead));
                       EXPECT_EQ(AcDb::kLnWtByLayer, ent->lineWeight());
                       ent->close();
                     }},
        ReplacedCase{"LayerLineweight",
                     "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n 70\n1\n  0\nLAYER\n  5\n10\n"
                     "100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\nL1\n 70\n0\n 62\n7\n370\n-1\n"
                     "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n",
                     false, "LAYER 10: group 370 holds -1, out of its range",
                     [](AcDbDatabase* of) {
                       AcDbLayerTable* layers = nullptr;
                       ASSERT_EQ(Acad::eOk, of->getLayerTable(layers, AcDb::kForRead));
                       AcDbLayerTableRecord* layer = nullptr;
                       // An EXPECT, so that the table is closed before the ASSERT_NE below can
                       // leave. The record stays open when its table is closed and needs a close
                       // of its own.
                       EXPECT_EQ(Acad::eOk, layers->getAt("L1", layer, AcDb::kForRead));
                       layers->close();
                       ASSERT_NE(nullptr, layer);
                       EXPECT_EQ(AcDb::kLnWtByLwDefault, layer->lineWeight());
                       layer->close();
                     }},
        ReplacedCase{"DictionaryMergeStyle",
                     "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n100\nAcDbDictionary\n281\n11\n"
                     "  0\nENDSEC\n  0\nEOF\n",
                     false, "DICTIONARY C: group 281 holds 11, out of its range",
                     [](AcDbDatabase* of) {
                       AcDbDictionary* root = nullptr;
                       ASSERT_EQ(Acad::eOk, of->getNamedObjectsDictionary(root, AcDb::kForRead));
                       EXPECT_EQ(AcDb::kDrcIgnore, root->mergeStyle());
                       root->close();
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// The setters behind those values refuse them too: nothing outside a kind's range is ever stored.
TEST_F(DxfInput, SettersRefuseValuesOutsideTheirKind) {
  // The casts make enum values that no enumerator stands for, as a number taken from a file would.
  // Both ends are tried, 81 above the range and -1 below it. The drawing's setters are also given
  // a value they accept, so one that refused everything would fail as well.
  EXPECT_EQ(Acad::eInvalidInput, db->setInsunits(AcDb::UnitsValue(81)));
  EXPECT_EQ(Acad::eInvalidInput, db->setInsunits(AcDb::UnitsValue(-1)));
  EXPECT_EQ(Acad::eOk, db->setInsunits(AcDb::kUnitsMeters));
  EXPECT_EQ(AcDb::kUnitsMeters, db->insunits());
  EXPECT_EQ(Acad::eInvalidInput, db->setCelweight(AcDb::LineWeight(999)));
  EXPECT_EQ(Acad::eOk, db->setCelweight(AcDb::kLnWt035));
  EXPECT_EQ(AcDb::kLnWt035, db->celweight());
  EXPECT_EQ(Acad::eInvalidInput, db->setLimmax(AcGePoint2d(-1, 5)));
  EXPECT_EQ(Acad::eOk, db->setLimmax(AcGePoint2d(841, 594)));

  // Not added to a drawing, so it belongs to the test, which deletes it. The same goes for the
  // dictionary below.
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  EXPECT_EQ(Acad::eInvalidInput, line->setLineWeight(AcDb::LineWeight(7)));
  EXPECT_EQ(AcDb::kLnWtByLayer, line->lineWeight());
  delete line;

  auto* dictionary = new AcDbDictionary;
  // The refusal is seen in the value read back: the dictionary still has kDrcIgnore, the style it
  // was made with.
  dictionary->setMergeStyle(AcDb::DuplicateRecordCloning(11));
  EXPECT_EQ(AcDb::kDrcIgnore, dictionary->mergeStyle());
  delete dictionary;
}

// Characters that code page 936 cannot hold, in a UTF-8 drawing, stay as the host's \U+XXXX escapes (a pair of
// them beyond U+FFFF): saved, read and saved again, every character is still there.
TEST_F(DxfInput, CharactersOutsideCodePage936AreKeptAsEscapes) {
  // A u8 literal is UTF-8 whatever character set the compiler is told to use, while kept below is
  // a plain literal and follows that setting. The two must not be compared with each other
  // directly.
  const std::string utf8 = u8"中文 한국 ά 😀";
  // The version matters: from AC1021 on a DXF file is UTF-8, while the text of an older one is
  // taken in its code page.
  ASSERT_EQ(Acad::eOk, loadText("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  0\nENDSEC\n"
                                "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\n20\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n"
                                " 40\n2.5\n  1\n" +
                                utf8 + "\n  0\nENDSEC\n  0\nEOF\n"));
  // The first two characters are in the code page and stay. The last one is U+1F600: less 0x10000
  // that leaves 0xF600, whose upper ten bits, 0x3D, give D83D and whose lower ten, 0x200, give
  // DE00.
  const std::string kept = "中文 \\U+D55C\\U+AD6D \\U+03AC \\U+D83D\\U+DE00";
  auto textOf = [](AcDbDatabase* of) {
    AcDbText* text = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(text, firstEntity(of), AcDb::kForRead));
    if (text == nullptr) return std::string();
    // Copied into a string before the close, as the pointer belongs to the text object.
    const std::string value = text->textStringConst();
    text->close();
    return value;
  };
  EXPECT_EQ(kept, textOf(db));

  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("saved.dxf").c_str()));
  AcDbDatabase again(false, true);
  ASSERT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  EXPECT_EQ(kept, textOf(&again));
  ASSERT_EQ(Acad::eOk, again.saveAs(dir.WindowsFile("again.dxf").c_str()));
  // The files themselves are searched too, not just what the host reads back, so the second save
  // must not have escaped the escapes again. The group code in front and the line end behind pin
  // down the whole value.
  for (const char* file : {"saved.dxf", "again.dxf"})
    EXPECT_NE(std::string::npos, dir.Read(file).find("\n  1\n" + kept + "\n")) << file;

  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  // Another reader of the saved drawing, decoding the escapes as the host does, finds every character (a
  // surrogate pair joins into one).
  const std::string out = pfRunPython(dir, R"PY(
import sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
text = decode_dxf_unicode(ezdxf.readfile(sys.argv[1]).modelspace().query("TEXT")[0].dxf.text)
joined = text.encode("utf-16", "surrogatepass").decode("utf-16")
print("text", joined.encode("utf-8").hex())
)PY",
                                      dir.HostFile("saved.dxf"));
  std::string hex;
  // The bytes of these characters are above 127, and as signed char they would shift to a negative
  // index. 0xE4, the first byte of the text, gives 'e' from 14 and '4' from 4. Hexadecimal on both
  // sides keeps the encoding of Python's output out of the comparison.
  for (unsigned char c : utf8) {
    static const char* digits = "0123456789abcdef";
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  EXPECT_NE(std::string::npos, out.find("text " + hex)) << out;
}

// An entity on a layer the file does not define keeps its layer: the layer is defined as the file is read, the log
// says so with the line, and another reader finds the layer and the entity on it.
TEST_F(DxfInput, ALayerTheFileDoesNotDefineIsDefinedAsItIsRead) {
  ASSERT_EQ(Acad::eOk,
            loadText("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n弱电线路\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n"
                     "  0\nCIRCLE\n  8\nwalls\n 10\n0\n 20\n0\n 40\n2\n"
                     "  0\nCIRCLE\n  8\nWALLS\n 10\n1\n 20\n1\n 40\n2\n  0\nENDSEC\n  0\nEOF\n"));
  const std::vector<AcDbObjectId> ids = modelEntities(db);
  ASSERT_EQ(3u, ids.size());
  // Layer names take no notice of case: WALLS finds the layer walls that the circle before it
  // brought in, and the second circle shows that spelling.
  const char* expected[] = {"弱电线路", "walls", "walls"};
  for (size_t i = 0; i < ids.size(); ++i) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, ids[i], AcDb::kForRead));
    char* layer = entity->layer();
    EXPECT_STREQ(expected[i], layer);
    acutDelString(layer);
    entity->close();
  }
  EXPECT_NE(std::string::npos,
            log().find(PfGbkToUtf8("the layer \"弱电线路\" was not defined: it is defined as it is read (line 8)")))
      << log();
  EXPECT_NE(std::string::npos, log().find("the layer \"walls\" was not defined")) << log();
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("saved.dxf").c_str()));
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  const std::string out = pfRunPython(dir, R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
print("layers", sorted(layer.dxf.name for layer in doc.layers))
print("on", [e.dxf.layer for e in doc.modelspace()])
)PY",
                                      dir.HostFile("saved.dxf"));
  EXPECT_NE(std::string::npos, out.find("errors 0\n")) << out;
  const std::string wires = PfGbkToUtf8("弱电线路");
  // Sorting puts ASCII names before Chinese ones, so these two end the list and the bracket
  // follows, whatever a layer such as 0 adds in front.
  EXPECT_NE(std::string::npos, out.find("'walls', '" + wires + "']")) << out;
  // The list from bracket to bracket: three entities in the order of the file, with nothing added
  // or lost by the save.
  EXPECT_NE(std::string::npos, out.find("on ['" + wires + "', 'walls', 'walls']")) << out;
}
