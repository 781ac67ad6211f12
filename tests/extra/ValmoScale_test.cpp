// CValmoScale: the drawing and plot scales read from the model-space block's extended data of a given drawing.
#include <gtest/gtest.h>

#include <dbsymutl.h>

#include "DrawingTest.h"
#include "ValmoScale.h"
#include "ValmoXData.h"

namespace {

class ValmoScale : public DrawingTest {
 protected:
  // Writes the value as text under the application name on the drawing's model-space block, where
  // the scale readers look. A failed assertion here ends only this helper, not the calling test.
  void Store(AcDbDatabase* pDb, const char* app, const char* value) {
    AcDbObjectId modelSpace = acdbSymUtil()->blockModelSpaceId(pDb);
    ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(modelSpace, app, value));
  }
};

TEST_F(ValmoScale, ReadsEachDrawingsOwnScalesWithOneForAnythingUnusable) {
  EXPECT_EQ(1.0, CValmoScale::GetDrawScale(db));
  EXPECT_EQ(1.0, CValmoScale::GetPlotScale(db));
  EXPECT_EQ(1.0, CValmoScale::GetDrawScale(nullptr));
  EXPECT_EQ(1.0, CValmoScale::GetPlotScale(nullptr));
  struct Case {
    const char* stored;
    double read;
  } cases[] = {{"100", 100.0}, {"0.5", 0.5}, {"0.0001", 0.0001}, {"0.00005", 1.0}, {"-20", 1.0},
               {"", 1.0},      {"abc", 1.0}, {"nan", 1.0},       {"inf", 1.0}};
  // Every store replaces the previous value, so an unusable text must read as 1 and not as the
  // scale before it. The smallest accepted case is 0.0001; half of that already falls back.
  for (const Case& c : cases) {
    Store(db, VALMO_DRAW_SCALE_APP, c.stored);
    EXPECT_EQ(c.read, CValmoScale::GetDrawScale(db)) << c.stored;
  }
  Store(db, VALMO_PLOT_SCALE_APP, "50");
  EXPECT_EQ(50.0, CValmoScale::GetPlotScale(db));
  // Another drawing keeps its own.
  AcDbDatabase other;
  // With 50 just read from the first drawing, a value remembered across drawings would show here
  // instead of 1.
  EXPECT_EQ(1.0, CValmoScale::GetPlotScale(&other));
  Store(&other, VALMO_PLOT_SCALE_APP, "200");
  EXPECT_EQ(200.0, CValmoScale::GetPlotScale(&other));
  EXPECT_EQ(50.0, CValmoScale::GetPlotScale(db));
}

}  // namespace
