// Tests of map frames on drawings with a frame of 500, 250, 500.5 or 499.99 on layer "TK", or two, or none: the
// frame, its standard, its squares, and whether wire ends touch other wires or the frame's border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <acutads.h>
#include "EntityDrawingTest.h"
#include "MessageBoxes.h"
#include "ValmoPub.h"
#include "pfautomation.h"

namespace {

// Compares the map-frame helpers' results, written as point texts, with known values. The corner
// test is pure arithmetic and needs no drawing; the others use the MapFrames fixture, which loads
// a drawing, finds frame and wires by layer and resets the automation state around each test.
// Messages pile up until TakeMessageBoxTexts removes them, so a test must take them between calls
// to know which call showed what.
TEST(MapFrame, CornersRunCounterClockwiseFromTheBasePoint) {
  struct Case {
    double factor;
    const char* corners;
  };
  // The side is 500 times the factor, so 0.5 gives 1000 + 250 = 1250 and 2000 + 250 = 2250. Only
  // the first corner keeps the base point's height of 7.
  const Case cases[] = {
      {1.0, "(1000,2000,7) (1500,2000,0) (1500,2500,0) (1000,2500,0)"},
      {0.5, "(1000,2000,7) (1250,2000,0) (1250,2250,0) (1000,2250,0)"},
  };
  for (const Case& c : cases) {
    AcArray<AcGePoint3d> frame;
    frame.append(AcGePoint3d(9, 9, 9));  // emptied first
    CValmoPub::GetFramePos(c.factor, AcGePoint3d(1000, 2000, 7), frame);
    EXPECT_EQ(c.corners, EntityDrawingTest::PointsText(frame)) << c.factor;
  }
}

// The RTPOINT chain as "(x,y,z)" texts.
std::string ChainPoints(resbuf* chain) {
  // A null chain gives an empty array, which matches the "" expected where there is no frame. The
  // chain is not freed here.
  AcArray<AcGePoint3d> points;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext)
    points.append(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
  return EntityDrawingTest::PointsText(points);
}

class MapFrames : public EntityDrawingTest {
 protected:
  void SetUp() override {
    EntityDrawingTest::SetUp();
    PfAutomationReset();
  }
  void TearDown() override {
    PfAutomationReset();
    EntityDrawingTest::TearDown();
  }
  // The curve on the layer, open for read.
  AcDbCurve* Wire(const char* layer) {
    // The caller must close the curve; it stays null if the open fails.
    AcDbCurve* curve = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(curve, IdOnLayer(layer), AcDb::kForRead)) << layer;
    return curve;
  }
};

const std::vector<std::string> kNoFrame = {"没有图廓线"};

TEST_F(MapFrames, FramesAreFoundAndToldStandardByTheirWidth) {
  struct Case {
    const char* drawing;
    Acad::PromptStatus standard;
    const char* frame;
    const char* buffer;
  };
  // The first corner is repeated to close each ring. The buffer lies 12 outside a standard frame
  // (1000 - 12 = 988, 1500 + 12 = 1512) and 6 outside a half-size one (994, 1256). Corners come
  // out as full 500 or 250 squares even where the drawn width is slightly off.
  const Case cases[] = {
      // Exactly 500 wide is standard.
      {"frame500.dxf", Acad::eNormal, "(1000,2000,0) (1500,2000,0) (1500,2500,0) (1000,2500,0) (1000,2000,0)",
       "(988,1988,0) (1512,1988,0) (1512,2512,0) (988,2512,0) (988,1988,0)"},
      {"frame_wide.dxf", Acad::eNormal, "(1000,2000,0) (1500,2000,0) (1500,2500,0) (1000,2500,0) (1000,2000,0)",
       "(988,1988,0) (1512,1988,0) (1512,2512,0) (988,2512,0) (988,1988,0)"},
      {"frame_narrow.dxf", Acad::eError, "(1000,2000,0) (1250,2000,0) (1250,2250,0) (1000,2250,0) (1000,2000,0)",
       "(994,1994,0) (1256,1994,0) (1256,2256,0) (994,2256,0) (994,1994,0)"},
      {"frame250.dxf", Acad::eError, "(1000,2000,0) (1250,2000,0) (1250,2250,0) (1000,2250,0) (1000,2000,0)",
       "(994,1994,0) (1256,1994,0) (1256,2256,0) (994,2256,0) (994,1994,0)"},
      {"frame_two.dxf", Acad::eFailed, "", ""},
  };
  for (const Case& c : cases) {
    LoadFixture(c.drawing);
    // Two frames count as none: eFailed in the table means that no single frame can be chosen.
    const bool found = c.standard != Acad::eFailed;
    AcDbObjectId frame;
    EXPECT_EQ(found, CValmoPub::GetMapFrame(frame)) << c.drawing;
    EXPECT_EQ(found ? IdOnLayer("TK") : AcDbObjectId(), frame) << c.drawing;
    EXPECT_EQ(c.standard, CValmoPub::JudgeIsStandard()) << c.drawing;
    AcGePoint3d base(7, 7, 7);
    EXPECT_EQ(found, CValmoPub::GetMapBasePoint(true, base)) << c.drawing;
    // Drops the messages of the three calls above, so that the check below sees only those of
    // GetFrameBufList.
    TakeMessageBoxTexts();
    resbuf* frameList = nullptr;
    resbuf* bufferList = nullptr;
    CValmoPub::GetFrameBufList(frameList, bufferList);
    EXPECT_EQ(c.frame, ChainPoints(frameList)) << c.drawing;
    EXPECT_EQ(c.buffer, ChainPoints(bufferList)) << c.drawing;
    EXPECT_EQ(found ? std::vector<std::string>{} : kNoFrame, TakeMessageBoxTexts()) << c.drawing;
    acutRelRb(frameList);
    acutRelRb(bufferList);
  }
}

TEST_F(MapFrames, AMissingFrameStopsTheBasePointAndIsToldOncePerCall) {
  AcGePoint3d base(7, 7, 7);
  EXPECT_FALSE(CValmoPub::GetMapBasePoint(false, base));
  EXPECT_EQ(kNoFrame, TakeMessageBoxTexts());  // and no "块打开错误" after it
  EXPECT_EQ(7.0, base.x);

  // Two symbols (not frames) stand where both ends of a free wire are tested.
  const AcDbObjectId block = DefineBlock("SYM");
  AddTo(block, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.5));
  for (double x : {0.0, 0.3, 10.0}) Add(new AcDbBlockReference(AcGePoint3d(x, 0, 0), block));
  const AcDbObjectId wire = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  // Starting at -1 shows that the 0 below was written by the call, although it returned false.
  int ends = -1;
  EXPECT_FALSE(CValmoPub::isHangingLine(wire, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), ends));
  EXPECT_EQ(0, ends);
  EXPECT_EQ(kNoFrame, TakeMessageBoxTexts());
  int edge = -1;
  AcDbCurve* curve = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(curve, wire, AcDb::kForRead));
  EXPECT_FALSE(CValmoPub::IsCurveTouchFrame(curve, edge));
  curve->close();
  EXPECT_EQ(0, edge);
  EXPECT_EQ(kNoFrame, TakeMessageBoxTexts());
}

TEST_F(MapFrames, WireEndsTouchOtherWiresOrTheFramesBorder) {
  struct Case {
    const char* drawing;
    const char* wire;
    bool hanging;
    int ends;
    bool touchesFrame;
    int edge;
  };
  // True for hanging means that an end does touch something. ends is 1 when only the start touches
  // and 2 when only the end does, and edge stays 0 for a wire that misses the border.
  const Case cases[] = {
      {"frame500.dxf", "W_START", true, 1, false, 0},
      {"frame500.dxf", "W_FREE", false, 0, false, 0},
      {"frame500.dxf", "W_ON", false, 0, false, 0},  // W_START meets it away from its ends
      {"frame500.dxf", "W_EDGE", true, 2, true, 2},
      {"frame250.dxf", "W_EDGE", false, 0, false, 0},  // a half-size sheet ends at x 1250
  };
  for (const Case& c : cases) {
    LoadFixture(c.drawing);
    AcDbCurve* curve = Wire(c.wire);
    ASSERT_NE(nullptr, curve);
    int ends = -1, edge = -1;
    EXPECT_EQ(c.hanging, CValmoPub::isHangingLine(curve, ends)) << c.drawing << " " << c.wire;
    EXPECT_EQ(c.ends, ends) << c.drawing << " " << c.wire;
    EXPECT_EQ(c.touchesFrame, CValmoPub::IsCurveTouchFrame(curve, edge)) << c.drawing << " " << c.wire;
    EXPECT_EQ(c.edge, edge) << c.drawing << " " << c.wire;
    AcGePoint3d end;
    curve->getEndPoint(end);
    // The id has to be read before the curve is closed, as the pointer must not be used
    // afterwards.
    const AcDbObjectId own = curve->objectId();
    curve->close();
    // A value of 2 or more in ends includes the end point, so the single-point test must agree.
    // W_FREE expects false here, so a wire's own end does not count as touching.
    EXPECT_EQ(c.ends >= 2, CValmoPub::isHangingPoint(own, end)) << c.drawing << " " << c.wire;
    EXPECT_TRUE(TakeMessageBoxTexts().empty());
  }
}

}  // namespace
