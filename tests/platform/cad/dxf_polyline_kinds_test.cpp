// Old-style polylines keep their poly types and the kinds of their vertices (curve-fit, spline fit and control
// vertices) through a load and a save, as ezdxf reads them.
#include "dxf_fixture.h"

namespace {

// Carries four polylines through a load and a save and checks that their kinds survive. One Python
// script writes the input with ezdxf, the database reads it with dxfIn and writes it out with
// saveAs, and a second script prints the kinds found in each of the two files. ezdxf judges both
// files, so an error shared by reader and writer still shows.
const char* kWriteKindsScript = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2004")
msp = doc.modelspace()
def poly(add, flags, smooth, vertices):
    pl = add([], dxfattribs={"smooth_type": smooth})
    pl.dxf.flags = flags
    for point, vflags in vertices:
        pl.append_vertex(point, dxfattribs={"flags": vflags})
poly(msp.add_polyline2d, 2 | 1, 0, [((0, 0), 0), ((5, -2), 1), ((10, 0), 0), ((10, 10), 0)])
poly(msp.add_polyline2d, 4, 5, [((0, 0), 8), ((6, 3), 8), ((0, 0), 16), ((5, 0), 16), ((10, 10), 16)])
poly(msp.add_polyline2d, 4, 6, [((0, 0), 8), ((6, 3), 8), ((0, 0), 16), ((5, 0), 16), ((10, 10), 16)])
poly(msp.add_polyline3d, 8 | 4, 6, [((0, 0, 0), 40), ((4, 3, 2), 40), ((0, 0, 0), 48), ((5, 0, 2), 48)])
doc.saveas(sys.argv[1])
)PY";

// Masks bit 128 of the polyline flags and bit 2 of the vertex flags, so a save may change those
// two without failing the test.
const char* kReadKindsScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for pl in doc.modelspace().query("POLYLINE"):
    print(pl.dxf.flags & ~128, pl.dxf.get("smooth_type", 0), [v.dxf.flags & ~2 for v in pl.vertices])
)PY";

TEST_F(DxfTest, PolylineAndVertexKindsAreKept) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  TempDir dir;
  pfRunPython(dir, kWriteKindsScript, dir.HostFile("in.dxf"));
  const std::string before = pfRunPython(dir, kReadKindsScript, dir.HostFile("in.dxf"));
  ASSERT_EQ(Acad::eOk, db->dxfIn(dir.HostFile("in.dxf").c_str()));
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.HostFile("out.dxf").c_str()));
  // Pins the input too: 3 is 2 | 1 and 12 is 8 | 4 from the writing script.
  EXPECT_EQ("3 0 [0, 1, 0, 0]\n4 5 [8, 8, 16, 16, 16]\n4 6 [8, 8, 16, 16, 16]\n12 6 [40, 40, 48, 48]\n", before);
  EXPECT_EQ(before, pfRunPython(dir, kReadKindsScript, dir.HostFile("out.dxf")));
}

}  // namespace
