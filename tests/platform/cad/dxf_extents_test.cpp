// Saved drawings tell other programs their units, extents and limits, so that they open at the drawing's size
// and scale; ezdxf reads them and measures the model space itself.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "dxf_fixture.h"
#include "pfdbaccess.h"

namespace {

const char* kHeaderScript = R"PY(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
h = doc.header
print("insunits", h.get("$INSUNITS", -1))
for var in ("$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"):
    print(var, *[repr(v) for v in h[var]])
box = bbox.extents(doc.modelspace())
if box.has_data:
    print("bbox", *[repr(v) for v in tuple(box.extmin) + tuple(box.extmax)])
)PY";

// The numbers on the line of the script's output that starts with key.
std::vector<double> valuesOf(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, key.size() + 1, key + " ") != 0) continue;
    std::istringstream numbers(line.substr(key.size() + 1));
    std::vector<double> values;
    for (double v; numbers >> v;) values.push_back(v);
    return values;
  }
  return {};
}

void expectNear(const std::vector<double>& expected, const std::vector<double>& actual, const std::string& out) {
  ASSERT_EQ(expected.size(), actual.size()) << out;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 1e-6) << i << "\n" << out;
}

// The model space's extents in the header are those ezdxf measures.
void expectExtentsOfModelSpace(const std::string& out) {
  std::vector<double> measured = valuesOf(out, "bbox");
  ASSERT_EQ(6u, measured.size()) << out;
  expectNear({measured[0], measured[1], measured[2]}, valuesOf(out, "$EXTMIN"), out);
  expectNear({measured[3], measured[4], measured[5]}, valuesOf(out, "$EXTMAX"), out);
}

}  // namespace

TEST_F(DxfTest, SavedDrawingCarriesTheExtentsOfItsModelSpace) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0)));
  add(new AcDbCircle(AcGePoint3d(200, 20, 0), AcGeVector3d::kZAxis, 30));
  add(new AcDbArc(AcGePoint3d(-40, 10, 0), 15, 0.25, 2.5));
  auto* pline = new AcDbPolyline;
  pline->addVertexAt(0, AcGePoint2d(0, -20), 1.0);  // a half circle below the line to (40, -20)
  pline->addVertexAt(1, AcGePoint2d(40, -20));
  add(pline);
  const AcDbObjectId block = addBlock("设备", {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5)});
  auto* insert = new AcDbBlockReference(AcGePoint3d(150, 120, 0), block);
  insert->setScaleFactors(AcGeScale3d(2, 2, 2));
  add(insert);
  // Paper space is no part of the model's extents.
  AcDbBlockTableRecord* paper = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(paper, PfDbAccess::paperSpaceId(db), AcDb::kForWrite));
  auto* far = new AcDbLine(AcGePoint3d(1e5, 1e5, 0), AcGePoint3d(2e5, 2e5, 0));
  ASSERT_EQ(Acad::eOk, paper->appendAcDbEntity(far));
  far->close();
  paper->close();

  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("plan.dxf").c_str()));
  const std::string out = pfRunPython(dir, kHeaderScript, dir.HostFile("plan.dxf"));
  expectExtentsOfModelSpace(out);
  // The arc ends at 2.5 rad, left of the line; the half circle reaches 20 below its chord; the insert
  // doubles its circle.
  expectNear({-40 + 15 * std::cos(2.5), -40, 0}, valuesOf(out, "$EXTMIN"), out);
  expectNear({230, 130, 0}, valuesOf(out, "$EXTMAX"), out);
}

// With nothing in model space the header holds the host's empty box: 1e20 up to -1e20.
TEST_F(DxfTest, EmptyDrawingWritesTheHostsEmptyExtents) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("empty.dxf").c_str()));
  const std::string out = pfRunPython(dir, kHeaderScript, dir.HostFile("empty.dxf"));
  expectNear({1e20, 1e20, 1e20}, valuesOf(out, "$EXTMIN"), out);
  expectNear({-1e20, -1e20, -1e20}, valuesOf(out, "$EXTMAX"), out);
  EXPECT_TRUE(valuesOf(out, "bbox").empty()) << out;
}

// The limits are kept through a save and a load, and other programs read them.
TEST_F(DxfTest, LimitsAreSavedAndLoaded) {
  EXPECT_EQ(AcGePoint2d(0, 0), db->limmin());
  EXPECT_EQ(AcGePoint2d(420, 297), db->limmax());
  ASSERT_EQ(Acad::eOk, db->setLimmax(AcGePoint2d(841, 594)));
  ASSERT_EQ(Acad::eOk, db->setLimmin(AcGePoint2d(-10, -20)));
  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("limits.dxf").c_str()));
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("limits.dxf").c_str()));
  EXPECT_EQ(AcGePoint2d(-10, -20), loaded.limmin());
  EXPECT_EQ(AcGePoint2d(841, 594), loaded.limmax());

  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  const std::string out = pfRunPython(dir, kHeaderScript, dir.HostFile("limits.dxf"));
  expectNear({-10, -20}, valuesOf(out, "$LIMMIN"), out);
  expectNear({841, 594}, valuesOf(out, "$LIMMAX"), out);
}

// The demo floor plan is drawn in millimetres (30 m by 15 m) and says so, in itself and once saved by the host.
TEST_F(DxfTest, DemoFloorPlanDeclaresMillimetresAndItsExtents) {
  TempDir dir;
  std::FILE* file = std::fopen(VALMO_TEST_SOURCE_DIR "/../support/demo/floorplan.dxf", "rb");
  ASSERT_NE(nullptr, file);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  dir.Write("floorplan.dxf", text);
  ASSERT_EQ(Acad::eOk, db->readDwgFile(dir.WindowsFile("floorplan.dxf").c_str()));
  EXPECT_EQ(AcDb::kUnitsMillimeters, db->insunits());
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("saved.dxf").c_str()));

  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  for (const char* name : {"floorplan.dxf", "saved.dxf"}) {
    SCOPED_TRACE(name);
    const std::string out = pfRunPython(dir, kHeaderScript, dir.HostFile(name));
    EXPECT_EQ(std::vector<double>{4}, valuesOf(out, "insunits")) << out;
    expectExtentsOfModelSpace(out);
    expectNear({30000, 15000, 0}, valuesOf(out, "$EXTMAX"), out);
  }
}
