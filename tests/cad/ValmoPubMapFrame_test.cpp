// Tests of the corners of map frames.
#include <gtest/gtest.h>

#include "EntityDrawingTest.h"
#include "ValmoPub.h"

namespace {

TEST(MapFrame, CornersRunCounterClockwiseFromTheBasePoint) {
  struct Case {
    double factor;
    const char* corners;
  };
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

}  // namespace
