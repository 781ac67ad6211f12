// Multilines written by ezdxf: read with their vertices, miters and element offsets, in the plane of their normal,
// exploded into element lines, and written back so that ezdxf reads the same multiline.
#include <algorithm>

#include "dbmline.h"
#include "dxf_fixture.h"
#include "geplane.h"
#include "pfdbaccess.h"

namespace {

// Puts each multiline on a layer of its own, because openOnLayer tells them apart by layer. The
// one on WALLS runs along X and turns left at (10,0); the one on TILTED has the world's Y as its
// normal.
const char* kWriteMlineScript = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2004")
doc.layers.add("WALLS")
doc.layers.add("TILTED")
msp = doc.modelspace()
msp.add_mline([(0, 0), (10, 0), (10, 10)], dxfattribs={"layer": "WALLS"})
tilted = msp.add_mline([(0, 0), (5, 0)], dxfattribs={"layer": "TILTED", "extrusion": (0, 1, 0)})
doc.saveas(sys.argv[1])
)PY";

// Prints the audit's error count and then the geometry of each multiline as text. The round trip
// compares two such outputs as strings, so a coordinate that changes even slightly makes them
// differ.
const char* kReadMlineScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for m in doc.modelspace().query("MLINE"):
    print(m.dxf.layer, m.dxf.style_name, m.dxf.count, m.dxf.style_element_count, tuple(m.dxf.extrusion))
    for v in m.vertices:
        print(" ", tuple(v.location), tuple(v.miter_direction), [list(p) for p in v.line_params])
)PY";

class Multilines : public DxfTest {
 protected:
  // Returns the multiline on the layer open for read, and the caller must close it. With several
  // entities on the layer the last one wins. With none, found stays null, the open fails and the
  // expectation names the layer.
  AcDbMline* openOnLayer(const char* layer) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
    AcDbObjectId found;
    for (const AcDbObjectId& id : PfDbAccess::entities(space)) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      // The name is a copy that the caller has to free, so it is compared first and then released
      // with acutDelString.
      char* name = entity->layer();
      if (name != nullptr && std::string(name) == layer) found = id;
      acutDelString(name);
      entity->close();
    }
    space->close();
    AcDbMline* mline = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(mline, found, AcDb::kForRead)) << layer;
    return mline;
  }
};

TEST_F(Multilines, ReadInTheirPlaneExplodedAndWrittenBackUnchanged) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  TempDir dir;
  pfRunPython(dir, kWriteMlineScript, dir.HostFile("in.dxf"));
  // Read from the input file before the import, as the reference for the file written at the end.
  const std::string before = pfRunPython(dir, kReadMlineScript, dir.HostFile("in.dxf"));
  ASSERT_EQ(Acad::eOk, db->dxfIn(dir.HostFile("in.dxf").c_str()));

  AcDbMline* walls = openOnLayer("WALLS");
  ASSERT_NE(nullptr, walls);
  EXPECT_EQ(3, walls->numVertices());
  EXPECT_TRUE(walls->vertexAt(1).isEqualTo(AcGePoint3d(10, 0, 0)));
  // The axis of a vertex is the direction of the segment that leaves it, here from (10,0) up to
  // (10,10).
  EXPECT_TRUE(walls->axisAt(1).isEqualTo(AcGeVector3d(0, 1, 0)));
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  ASSERT_EQ(Acad::eOk, walls->getPlane(plane, planarity));
  EXPECT_EQ(AcDb::kPlanar, planarity);
  EXPECT_TRUE(plane.normal().isEqualTo(AcGeVector3d::kZAxis));
  AcDbVoidPtrArray lines;
  ASSERT_EQ(Acad::eOk, walls->explode(lines));
  ASSERT_EQ(4, lines.length());  // two elements along two segments
  // The last line is the offset element along the second segment. That element lies 1 to the right
  // of the path, at y = -1 and then at x = 11, so the miter puts their common corner at (11,-1).
  auto* offsetLine = AcDbLine::cast(static_cast<AcDbEntity*>(lines[3]));
  ASSERT_NE(nullptr, offsetLine);
  EXPECT_TRUE(offsetLine->startPoint().isEqualTo(AcGePoint3d(11, -1, 0)));
  EXPECT_TRUE(offsetLine->endPoint().isEqualTo(AcGePoint3d(11, 10, 0)));
  // The exploded lines were never added to a database, so the test owns them and has to delete
  // them.
  for (int i = 0; i < lines.length(); ++i) delete static_cast<AcDbEntity*>(lines[i]);
  AcDbExtents extents;
  ASSERT_EQ(Acad::eOk, walls->getGeomExtents(extents));
  // The box covers the offset element as well as the path: the path alone would reach from (0,0)
  // to (10,10).
  EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(0, -1, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(11, 10, 0)));
  // A vertical line at x = 5 meets only the first segment, whose elements lie at y = 0 and y = -1.
  // The checks take the minimum and maximum so as not to depend on the order of the points.
  AcDbLine crossing(AcGePoint3d(5, -5, 0), AcGePoint3d(5, 5, 0));
  AcGePoint3dArray points;
  ASSERT_EQ(Acad::eOk, walls->intersectWith(&crossing, AcDb::kOnBothOperands, points));
  ASSERT_EQ(2, points.length());  // both element lines
  EXPECT_NEAR(-1.0, std::min(points[0].y, points[1].y), 1e-9);
  EXPECT_NEAR(0.0, std::max(points[0].y, points[1].y), 1e-9);
  walls->close();

  AcDbMline* tilted = openOnLayer("TILTED");
  ASSERT_NE(nullptr, tilted);
  ASSERT_EQ(Acad::eOk, tilted->getPlane(plane, planarity));
  EXPECT_TRUE(plane.normal().isEqualTo(AcGeVector3d::kYAxis));
  tilted->close();

  ASSERT_EQ(Acad::eOk, db->saveAs(dir.HostFile("out.dxf").c_str()));
  const std::string after = pfRunPython(dir, kReadMlineScript, dir.HostFile("out.dxf"));
  // Equal text means that layers, style, normals, vertices, miters and element parameters all came
  // through the import and the export.
  EXPECT_EQ(before, after);
  EXPECT_NE(std::string::npos, after.find("errors 0")) << after;
}

TEST_F(Multilines, MovedAndScaledUniformlyOnly) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  TempDir dir;
  pfRunPython(dir, kWriteMlineScript, dir.HostFile("in.dxf"));
  ASSERT_EQ(Acad::eOk, db->dxfIn(dir.HostFile("in.dxf").c_str()));
  AcDbMline* walls = openOnLayer("WALLS");
  ASSERT_NE(nullptr, walls);
  // openOnLayer opens for read, and a transformation changes the object, so it needs write access
  // first.
  ASSERT_EQ(Acad::eOk, walls->upgradeOpen());
  AcGeMatrix3d stretch;
  stretch.setToScaling(AcGeScale3d(2, 1, 1));
  // The refusal must leave the vertices alone: had x been doubled here, the position checked below
  // would be off.
  EXPECT_EQ(Acad::eCannotScaleNonUniformly, walls->transformBy(stretch));
  ASSERT_EQ(Acad::eOk,
            walls->transformBy(AcGeMatrix3d::scaling(2.0) * AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))));
  // The right-hand matrix acts first: (10,10,0) moves to (11,10,0) and is then doubled to
  // (22,20,0).
  EXPECT_TRUE(walls->vertexAt(2).isEqualTo(AcGePoint3d(22, 20, 0)));
  EXPECT_DOUBLE_EQ(2.0, walls->scale());
  AcDbExtents extents;
  walls->getGeomExtents(extents);
  // The offset grows with the scale: the corner (0,-1) moves to (1,-1) and doubles to (2,-2), so
  // the second element now lies 2 from the path.
  EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(2, -2, 0)));
  walls->close();
}

}  // namespace
