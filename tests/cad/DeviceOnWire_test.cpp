// A device placed from the shipped templates over a wire: the wire is cut where it meets the symbol, the drawing
// is saved, read back, and opened by an independent reader.
#include <gtest/gtest.h>

#include <dbhatch.h>

#include <pfdbaccess.h>
#include "DrawingTest.h"
#include "Ezdxf.h"
#include "ValmoBlk.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoPub.h"

namespace {

// Takes one drawing from symbol to saved file: a switch symbol is loaded and inserted, a wire is
// drawn through it, and the points where the two meet become the cuts that split the wire. The
// uncut wire is then erased, so that just the pieces stand on the wire layer, and a ring hatch is
// added before saving. The DXF is read into a second database and checked there, and last by
// ezdxf, a part that is skipped where ezdxf is not installed.
class DeviceOnWire : public DrawingTest {};

TEST_F(DeviceOnWire, WireIsCutUnderTheSymbolAndTheDrawingSaves) {
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, "接入交换机", 1);
  ASSERT_FALSE(symbol.isNull());
  // At 1:100 the 12 x 6 mm switch is 120 x 60 units: its outline spans x 40 to 160.
  const AcDbObjectId device =
      CValmoBlk::InsertBlockReference(symbol, AcGePoint3d(100, 50, 0), 0, AcGeScale3d(10, 10, 10), 0, 0);
  ASSERT_EQ(1, CValmoLayerOpr::SetEntLayer(device, CValmoLayerOpr::GetId("TW-设备", 1, db)));

  AcArray<AcGePoint3d> route;
  route.append(AcGePoint3d(0, 50, 0));
  route.append(AcGePoint3d(200, 50, 0));
  CString wire = CValmoEnt::creatPolyLine(route);
  AcDbObjectId wireId;
  // The wire helper answers with the entity's handle as text, which must be resolved to an object
  // id before the wire can be put on a layer or opened.
  ASSERT_EQ(1, CValmoPub::HandleStrToObjectId(wire, wireId));
  ASSERT_EQ(1, CValmoLayerOpr::SetEntLayer(wireId, CValmoLayerOpr::GetId("TW-数据线", 1, db)));

  AcDbPolyline* pWire = nullptr;
  AcDbBlockReference* pDevice = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pWire, wireId, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pDevice, device, AcDb::kForRead));
  AcGePoint3dArray meetings;
  // The wire runs along y = 50 through the insertion point, so the expected meetings are the
  // outline's sides at x 40 and 160, that is 100 less and plus 6 x 10.
  ASSERT_EQ(Acad::eOk, pWire->intersectWith(pDevice, AcDb::kOnBothOperands, meetings));
  pDevice->close();
  ASSERT_EQ(2, meetings.length());
  AcArray<AcGePoint3d> cuts;
  for (int i = 0; i < meetings.length(); ++i) cuts.append(meetings[i]);
  CString first, second;
  // The stretch between the cuts is dropped: 0 to 200 becomes 0 to 40 and 160 to 200. Erasing the
  // source wire is left to the caller; otherwise the layer would hold three wires when it is
  // counted below.
  ASSERT_EQ(1, CValmoEnt::makeTwoPolyline(pWire, cuts, first, second));
  pWire->erase();
  pWire->close();

  CValmoEnt::CreateRingHatch(AcGePoint3d(300, 50, 0), 5, 10, 0, 6.283185307179586, 3, 1, 0, "SOLID", nullptr);

  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("plan.dxf").c_str()));
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("plan.dxf").c_str()));
  AcDbObjectId again;
  ASSERT_EQ(1, CValmoBlk::GetBlockId("接入交换机", again, &loaded));
  EXPECT_EQ(2, CValmoLayerOpr::GetEntByLayer("TW-数据线", &loaded).length());
  int hatches = 0;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(&loaded), AcDb::kForRead));
  for (const AcDbObjectId& id : PfDbAccess::entities(space)) {
    AcDbHatch* hatch = nullptr;
    // The typed open fails for the wires and the device, so only hatches reach the counter.
    if (acdbOpenObject(hatch, id, AcDb::kForRead) != Acad::eOk) continue;
    ++hatches;
    ASSERT_EQ(1, hatch->numLoops());
    EXPECT_EQ(2u, PfDbAccess::loops(hatch)[0].edges.size()) << "the ring's two arcs come back";
    double area = 0;
    hatch->getArea(area);
    // A ring with radii 5 and 10 covers pi x (100 - 25).
    EXPECT_NEAR(75 * 3.141592653589793, area, 1e-6);
    hatch->close();
  }
  space->close();
  EXPECT_EQ(1, hatches);

  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  const std::string out =
      pfRunPython(dir,
                  "import sys, ezdxf\n"
                  "doc = ezdxf.readfile(sys.argv[1])\n"
                  "msp = doc.modelspace()\n"
                  "print('errors', len(doc.audit().errors))\n"
                  "for e in msp.query('INSERT'): print('insert', e.dxf.name, e.dxf.layer)\n"
                  "for e in msp.query('LWPOLYLINE'):\n"
                  "    print('wire', e.dxf.layer, [tuple(round(c) for c in p[:2]) for p in e.get_points()])\n"
                  "for h in msp.query('HATCH'):\n"
                  "    print('hatch', [len(p.edges) for p in h.paths])\n",
                  dir.HostFile("plan.dxf"));
  EXPECT_NE(std::string::npos, out.find("errors 0")) << out;
  EXPECT_NE(std::string::npos, out.find(u8"insert 接入交换机 TW-设备")) << out;
  // The script rounds coordinates to whole units, so the pieces can be matched as exact text.
  EXPECT_NE(std::string::npos, out.find(u8"wire TW-数据线 [(0, 50), (40, 50)]")) << out;
  EXPECT_NE(std::string::npos, out.find(u8"wire TW-数据线 [(160, 50), (200, 50)]")) << out;
  EXPECT_NE(std::string::npos, out.find("hatch [2]")) << out;
}

}  // namespace
