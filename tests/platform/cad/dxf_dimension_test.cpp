// Dimensions in a drawing file: the linear ones come back as the host's dimension classes with their points,
// text, style, layer, colour, block and extended data, whether the host or ezdxf wrote them; other kinds stay
// entities of unknown kind and are written back unchanged.
#include <string>

#include "dxf_fixture.h"
#include "pfdbaccess.h"

namespace {

// ezdxf's view of every DIMENSION of a file, one line each in handle order, and what its audit finds wrong.
const char* kDimensionFactsScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
def point(v):
    v = ezdxf.math.Vec3(v)
    return "%r,%r,%r" % (v.x, v.y, v.z)
for d in sorted(doc.modelspace().query("DIMENSION"), key=lambda e: int(e.dxf.handle, 16)):
    block = d.dxf.get("geometry", "")
    held = len(doc.blocks.get(block)) if block and block in doc.blocks else 0
    xdata = list(d.get_xdata("VALMO")) if d.has_xdata("VALMO") else []
    print("dimension", d.dxf.handle, d.dxf.dimtype, d.dxf.layer, d.dxf.get("color", 256), point(d.dxf.defpoint),
          point(d.dxf.get("defpoint2", (0, 0, 0))), point(d.dxf.get("defpoint3", (0, 0, 0))),
          repr(d.dxf.get("angle", 0.0)), repr(d.dxf.get("text", "")), d.dxf.dimstyle, block, held, xdata)
for s in doc.dimstyles:
    if s.dxf.name == "PLAN":
        print("style", s.dxf.name, s.dxf.dimscale, s.dxf.dimdec, s.dxf.dimasz)
)PY";

// A floor's dimensions as ezdxf writes them: a rotated one in the style "PLAN" with extended data, an aligned
// one with a text override, both rendered into their blocks; and a radius, which the host keeps unknown.
const char* kDimensionWriteScript = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2004")
doc.appids.new("VALMO")
doc.layers.add("DIM", color=4)
doc.dimstyles.new("PLAN", dxfattribs={"dimscale": 100, "dimdec": 1, "dimasz": 2.5})
msp = doc.modelspace()
rotated = msp.add_linear_dim(base=(0, -1000), p1=(0, 0), p2=(14000, 0), dimstyle="PLAN",
                             dxfattribs={"layer": "DIM"})
rotated.render()
rotated.dimension.set_xdata("VALMO", [(1000, "floor"), (1070, 3)])
aligned = msp.add_aligned_dim(p1=(0, 0), p2=(3000, 4000), distance=500, text="<> wall",
                              dxfattribs={"layer": "DIM", "color": 1})
aligned.render()
# ezdxf makes it a rotated one along its points: as an aligned one of a file, it is of kind 1 without an angle.
aligned.dimension.dxf.dimtype = 33
aligned.dimension.dxf.discard("angle")
msp.add_radius_dim(center=(5000, 5000), radius=800, angle=45, dxfattribs={"layer": "DIM"}).render()
doc.saveas(sys.argv[1])
)PY";

std::string dimensionTextOf(const AcDbDimension& dimension) {
  char* text = dimension.dimensionText();
  std::string copy = text != nullptr ? text : "";
  delete[] text;
  return copy;
}

std::string dimensionRecordName(const AcDbObjectId& id) {
  AcDbSymbolTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return "";
  std::string name = PfDbAccess::name(record);
  record->close();
  return name;
}

}  // namespace

class DxfDimension : public DxfTest {
 protected:
  // The dimensions of model space, each opened for read and handed to look; how many there were.
  template <class Look>
  int eachDimension(AcDbDatabase* of, Look look) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(of), AcDb::kForRead));
    int count = 0;
    for (const AcDbObjectId& id : PfDbAccess::entities(space)) {
      AcDbDimension* dimension = nullptr;
      if (acdbOpenObject(dimension, id, AcDb::kForRead) != Acad::eOk) continue;
      ++count;
      look(*dimension);
      dimension->close();
    }
    space->close();
    return count;
  }

  TempDir dir;
};

// Written by ezdxf, read by the host and saved again: ezdxf finds every DIMENSION as it wrote it (the radius one
// too, kept whole), and the host reads the linear ones into its classes with their data and blocks.
TEST_F(DxfDimension, EzdxfsDimensionsAreReadIntoTheDimensionClassesAndSavedAsTheyCame) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  pfRunPython(dir, kDimensionWriteScript, dir.HostFile("ezdxf.dxf"));
  ASSERT_EQ(Acad::eOk, db->readDwgFile(dir.WindowsFile("ezdxf.dxf").c_str()));

  int rotated = 0, aligned = 0;
  const int count = eachDimension(db, [&](const AcDbDimension& dimension) {
    EXPECT_EQ("DIM", dimensionRecordName(dimension.layerId()));
    EXPECT_EQ(0, dimensionRecordName(dimension.dimBlockId()).rfind("*D", 0)) << "the block ezdxf drew";
    if (const auto* r = AcDbRotatedDimension::cast(&dimension)) {
      ++rotated;
      EXPECT_EQ(AcGePoint3d(0, 0, 0), r->xLine1Point());
      EXPECT_EQ(AcGePoint3d(14000, 0, 0), r->xLine2Point());
      EXPECT_EQ(AcGePoint3d(0, -1000, 0), r->dimLinePoint());
      EXPECT_EQ(0.0, r->rotation());
      EXPECT_EQ("PLAN", dimensionRecordName(r->dimensionStyle()));
      EXPECT_EQ(256, r->colorIndex());
      resbuf* xdata = r->xData("VALMO");
      ASSERT_NE(nullptr, xdata);
      EXPECT_STREQ("floor", xdata->rbnext->resval.rstring);
      acutRelRb(xdata);
    } else if (const auto* a = AcDbAlignedDimension::cast(&dimension)) {
      ++aligned;
      EXPECT_EQ(AcGePoint3d(3000, 4000, 0), a->xLine2Point());
      EXPECT_NEAR(500.0, (a->dimLinePoint() - a->xLine1Point()).length(), 1e-7);
      EXPECT_EQ("<> wall", dimensionTextOf(*a));
      EXPECT_EQ(1, a->colorIndex());
    }
  });
  EXPECT_EQ(2, count) << "the radius is no dimension of the host's";
  EXPECT_EQ(1, rotated);
  EXPECT_EQ(1, aligned);
  AcDbDimStyleTableRecord* style = nullptr;
  AcDbDimStyleTable* styles = nullptr;
  ASSERT_EQ(Acad::eOk, db->getDimStyleTable(styles));
  ASSERT_EQ(Acad::eOk, styles->getAt("PLAN", style, AcDb::kForRead));
  styles->close();
  EXPECT_EQ(100.0, style->dimscale());
  EXPECT_EQ(1, style->dimdec());
  style->close();

  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("saved.dxf").c_str()));
  const std::string before = pfRunPython(dir, kDimensionFactsScript, dir.HostFile("ezdxf.dxf"));
  const std::string after = pfRunPython(dir, kDimensionFactsScript, dir.HostFile("saved.dxf"));
  size_t dimensions = 0;
  for (size_t at = before.find("\ndimension "); at != std::string::npos; at = before.find("\ndimension ", at + 1))
    ++dimensions;
  EXPECT_EQ(3u, dimensions) << before;
  EXPECT_NE(std::string::npos, after.find("errors 0\n")) << after;
  EXPECT_NE(std::string::npos, after.find("style PLAN 100.0 1 2.5")) << after;
  EXPECT_EQ(before, after);
}

// Made in the host, saved and read back: each keeps its class, points, rotation, text, style, layer, colour and
// extended data; one without a style of its own takes the drawing's current one.
TEST_F(DxfDimension, TheHostsOwnDimensionsComeBackWithTheirClassAndData) {
  regApp("VALMO");
  addLayer("DIM");
  AcDbObjectId styleId;
  AcDbDimStyleTableRecord* style = newRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>("PLAN", styleId);
  ASSERT_EQ(Acad::eOk, style->setDimdec(2));
  ASSERT_EQ(Acad::eOk, style->setDimtsz(1.5));
  style->close();
  auto* rotated =
      new AcDbRotatedDimension(0.5, AcGePoint3d(1, 2, 0), AcGePoint3d(11, 7, 0), AcGePoint3d(3, 9, 0), "<> m", styleId);
  rotated->setDatabaseDefaults(db);
  rotated->setLayer("DIM");
  rotated->setColorIndex(3);
  rotated->setTextPosition(AcGePoint3d(6, 10, 0));
  resbuf* xdata = acutBuildList(1001, "VALMO", 1000, "north", 0);
  rotated->setXData(xdata);
  acutRelRb(xdata);
  const AcDbObjectId rotatedId = add(rotated);
  const AcDbObjectId alignedId =
      add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0), AcGePoint3d(-4, 3, 0)));
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("own.dxf").c_str()));

  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("own.dxf").c_str()));
  int seen = 0;
  const int count = eachDimension(&loaded, [&](const AcDbDimension& dimension) {
    if (dimension.objectId().handle() == rotatedId.handle()) {
      ++seen;
      const auto* r = AcDbRotatedDimension::cast(&dimension);
      ASSERT_NE(nullptr, r);
      EXPECT_EQ(AcGePoint3d(1, 2, 0), r->xLine1Point());
      EXPECT_EQ(AcGePoint3d(11, 7, 0), r->xLine2Point());
      EXPECT_EQ(AcGePoint3d(3, 9, 0), r->dimLinePoint());
      EXPECT_NEAR(0.5, r->rotation(), 1e-12);
      EXPECT_EQ("<> m", dimensionTextOf(*r));
      EXPECT_FALSE(r->isUsingDefaultTextPosition());
      EXPECT_EQ(AcGePoint3d(6, 10, 0), r->textPosition());
      EXPECT_EQ("PLAN", dimensionRecordName(r->dimensionStyle()));
      EXPECT_EQ("DIM", dimensionRecordName(r->layerId()));
      EXPECT_EQ(3, r->colorIndex());
      resbuf* back = r->xData("VALMO");
      ASSERT_NE(nullptr, back);
      EXPECT_STREQ("north", back->rbnext->resval.rstring);
      acutRelRb(back);
    } else if (dimension.objectId().handle() == alignedId.handle()) {
      ++seen;
      const auto* a = AcDbAlignedDimension::cast(&dimension);
      ASSERT_NE(nullptr, a);
      EXPECT_EQ(AcGePoint3d(3, 4, 0), a->xLine2Point());
      EXPECT_EQ(AcGePoint3d(-4, 3, 0), a->dimLinePoint());
      EXPECT_TRUE(a->isUsingDefaultTextPosition());
      EXPECT_EQ("Standard", dimensionRecordName(a->dimensionStyle()));
    }
  });
  EXPECT_EQ(2, count);
  EXPECT_EQ(2, seen);
  AcDbDimStyleTableRecord* read = nullptr;
  AcDbDimStyleTable* styles = nullptr;
  ASSERT_EQ(Acad::eOk, loaded.getDimStyleTable(styles));
  ASSERT_EQ(Acad::eOk, styles->getAt("PLAN", read, AcDb::kForRead));
  styles->close();
  EXPECT_EQ(2, read->dimdec());
  EXPECT_EQ(1.5, read->dimtsz());
  read->close();
}
