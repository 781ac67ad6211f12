// The graphics system's views: the camera and its matrices (device pixels from the lower left corner, the target at
// the centre), what a view keeps of the drawables added to it, the painting of a block record and of entities
// inside and outside the drawing through their worldDraw, the device's background and the render modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aced.h"
#include "acgs.h"
#include "afxwin.h"
#include "db_fixture.h"
#include "pfcapture.h"

namespace {

constexpr COLORREF kGsRed = RGB(255, 0, 0);
constexpr COLORREF kGsWhite = RGB(255, 255, 255);
constexpr COLORREF kGsBlack = RGB(0, 0, 0);
constexpr double kGsPi = 3.14159265358979323846;

// Holds one capture of the window, row after row from y 0, width pixels to the row.
struct GsPicture {
  std::vector<COLORREF> pixels;
  int width = 0;
  int height = 0;
  // RECT edges are half open, so {0, 0, 40, 100} covers 40 x 100 = 4000 pixels. The rectangle is
  // not clipped and must lie inside the picture. Colours have to match exactly: a blended edge
  // pixel is not counted.
  int count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pixels[size_t(y) * width + x] == colour;
    return n;
  }
  int countAll(COLORREF colour) const { return count(RECT{0, 0, width, height}, colour); }
};

class GsViews : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A bare popup has no border or caption, so its client area is the full 200 x 100 that the
    // expected pixels are worked out from.
    window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    // A fatal failure in SetUp skips the test body, but TearDown still runs.
    ASSERT_NE(nullptr, window);
    ::UpdateWindow(window);
    manager = acgsGetGsManager();
    ASSERT_NE(nullptr, manager);
    device = manager->createAutoCADDevice(window);
    ASSERT_NE(nullptr, device);
    view = manager->getGSClassFactory()->createView();
    model = manager->createAutoCADModel();
    ASSERT_TRUE(device->add(view));
    // 10 pixels to the unit, (5, 5) at the centre.
    view->setView(AcGePoint3d(5, 5, 1), AcGePoint3d(5, 5, 0), AcGeVector3d::kYAxis, 20, 10);
  }
  void TearDown() override {
    // The view, the model and the device go before the window, since the device was created on
    // that window.
    manager->getGSClassFactory()->deleteView(view);
    manager->destroyAutoCADModel(model);
    manager->destroyAutoCADDevice(device);
    ::DestroyWindow(window);
    DbTest::TearDown();
  }

  // transformBy changes the point it is called on, hence the copy.
  AcGePoint3d pixelOf(const AcGePoint3d& world) const {
    AcGePoint3d p = world;
    return p.transformBy(view->worldToDeviceMatrix());
  }

  // Updates the view before reading the window back, so a test sees the drawables as they stand at
  // this call. The capture is checked with EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  GsPicture paint() {
    view->update();
    GsPicture picture;
    EXPECT_TRUE(PfCapturePixels(window, picture.pixels, picture.width, picture.height));
    return picture;
  }

  void savePng(const char* name) {
    // Resolving the link to the running program puts the picture beside the test binary, whatever
    // the working directory is.
    const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_TRUE(PfSaveWindowPng(window, (folder + "/" + name).c_str()));
  }

  // Colour index 1 is pure red, the colour counted as kGsRed. The line comes from new and is not
  // freed here: the tests hand it on to a block or to the drawing.
  static AcDbLine* redLine(const AcGePoint3d& a, const AcGePoint3d& b) {
    auto* line = new AcDbLine(a, b);
    line->setColorIndex(1);
    return line;
  }

  HWND window = nullptr;
  AcGsManager* manager = nullptr;
  AcGsDevice* device = nullptr;
  AcGsView* view = nullptr;
  AcGsModel* model = nullptr;
};

// The move text is both the trace label and the key by which the loop picks the camera call.
struct CameraCase {
  const char* move;
  AcGePoint3d world;
  double x, y;  // device pixels, from the lower left corner
};

TEST_F(GsViews, CameraMovesPlaceWorldPointsOnTheDeviceAsTheHostsViewsDo) {
  // The frame gives 10 pixels to the unit around (100, 50), so x 6 lands on 100 + 10 = 110 and
  // (-5, 0) on the corner (0, 0). Zoom 2 halves the field to 10 x 5, 20 pixels to the unit, which
  // gives 120. Dolly and pan carry the target along, so the point one unit away comes to the
  // centre.
  const CameraCase cases[] = {
      {"framed", AcGePoint3d(5, 5, 0), 100, 50},      {"framed", AcGePoint3d(6, 5, 0), 110, 50},
      {"framed", AcGePoint3d(5, 6, 0), 100, 60},  // y counts up
      {"framed", AcGePoint3d(-5, 0, 0), 0, 0},    // the field fills the height; the width keeps the scale
      {"zoom 2", AcGePoint3d(6, 5, 0), 120, 50},      {"zoom 0.5", AcGePoint3d(6, 5, 0), 105, 50},
      {"dolly 1 0 0", AcGePoint3d(6, 5, 0), 100, 50}, {"pan 0 -1", AcGePoint3d(5, 4, 0), 100, 50},
      {"roll 90", AcGePoint3d(5, 6, 0), 90, 50},       // the picture turns counter-clockwise: the world's y points left
      {"orbit 90 0", AcGePoint3d(5, 5, 1), 90, 50},    // about the up axis, seen from +x: the world's z shows left
      {"orbit 0 90", AcGePoint3d(5, 5, 1), 100, 60},   // about the x axis, seen from -y: the world's z shows up
      {"flat field", AcGePoint3d(6, 5, 0), 101, 50},   // neither size positive: a unit per pixel
      {"flat height", AcGePoint3d(6, 5, 0), 110, 50},  // a width of 20 alone
  };
  for (const CameraCase& c : cases) {
    SCOPED_TRACE(c.move);
    // Moves change the view's state and would add up from case to case, so the camera is set
    // afresh before each one.
    view->setView(AcGePoint3d(5, 5, 1), AcGePoint3d(5, 5, 0), AcGeVector3d::kYAxis, 20, 10);
    const std::string move = c.move;
    // A move that matches none of these strings, such as "framed", is checked with the plain
    // frame. A new case therefore needs its own line here, or it tests the frame alone.
    if (move == "zoom 2") view->zoom(2);
    if (move == "zoom 0.5") view->zoom(0.5);
    if (move == "dolly 1 0 0") view->dolly(AcGeVector3d(1, 0, 0));
    if (move == "pan 0 -1") view->pan(0, -1);
    if (move == "roll 90") view->roll(kGsPi / 2);
    if (move == "orbit 0 90") view->orbit(0, kGsPi / 2);
    if (move == "orbit 90 0") view->orbit(kGsPi / 2, 0);
    if (move == "flat field") view->setView(AcGePoint3d(5, 5, 1), AcGePoint3d(5, 5, 0), AcGeVector3d::kYAxis, 0, 0);
    if (move == "flat height") view->setView(AcGePoint3d(5, 5, 1), AcGePoint3d(5, 5, 0), AcGeVector3d::kYAxis, 20, 0);
    const AcGePoint3d p = pixelOf(c.world);
    // The turns by a quarter of a circle go through sines and cosines, so the result is compared
    // with a small tolerance.
    EXPECT_NEAR(c.x, p.x, 1e-9);
    EXPECT_NEAR(c.y, p.y, 1e-9);
  }
}

TEST_F(GsViews, ZoomDividesTheFieldAndMatricesComposeToWorldToDevice) {
  // The field of 20 x 10 divided by 4 gives 5 x 2.5.
  view->zoom(4);
  EXPECT_DOUBLE_EQ(5.0, view->fieldWidth());
  EXPECT_DOUBLE_EQ(2.5, view->fieldHeight());
  view->zoom(0);  // no factor: nothing changes
  EXPECT_DOUBLE_EQ(5.0, view->fieldWidth());
  EXPECT_TRUE(
      view->worldToDeviceMatrix().isEqualTo(view->screenMatrix() * view->projectionMatrix() * view->viewingMatrix()));
  // The viewport's corners are both inside it: 200 x 100 pixels run from (0, 0) to (199, 99).
  AcGsDCRect rect;
  view->getViewport(rect);
  EXPECT_EQ(0, rect.m_min.x);
  EXPECT_EQ(0, rect.m_min.y);
  EXPECT_EQ(199, rect.m_max.x);
  EXPECT_EQ(99, rect.m_max.y);
  // The window itself keeps its size; the viewport follows the size passed to the device, so 300 x
  // 40 ends at (299, 39).
  device->onSize(300, 40);
  view->getViewport(rect);
  EXPECT_EQ(299, rect.m_max.x);
  EXPECT_EQ(39, rect.m_max.y);
}

TEST_F(GsViews, PaintsABlockRecordsEntitiesOverABlackBackgroundUntilAnotherIsSet) {
  // On the device the line runs from x 50 to 150 at mid height, and the circle of radius 3 spans x
  // 70 to 130. The left 40 columns stay clear of both and show the background alone.
  const AcDbObjectId blockId = addBlock("GS_FRAME", {redLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0)),
                                                     new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 3)});
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForRead));
  EXPECT_TRUE(view->add(block, model));
  // The second add of the same block is refused and reported by the return value.
  EXPECT_FALSE(view->add(block, model)) << "added once";
  block->close();

  GsPicture picture = paint();
  // The strip is 96 pixels long and 4 high, so a line a row off through rounding is still found;
  // more than 90 red pixels means it is unbroken but for a few.
  EXPECT_GT(picture.count(RECT{52, 48, 148, 52}, kGsRed), 90) << "the line across the middle";
  EXPECT_GT(picture.count(RECT{60, 0, 140, 100}, kGsWhite), 100) << "the circle, colour 7";
  EXPECT_GT(picture.count(RECT{0, 0, 40, 100}, kGsBlack), 3900) << "black around it";
  savePng("gs_view_block.png");

  // The first three fields come out as the red, green and blue of the painted background.
  const AcGsColor blue = {12, 3, 114, 0};
  device->setBackgroundColor(blue);
  picture = paint();
  // The new background shows from the next update on and fills the strip completely: 40 x 100
  // pixels.
  EXPECT_EQ(4000, picture.count(RECT{0, 0, 40, 100}, RGB(12, 3, 114)));
}

TEST_F(GsViews, KeepsADrawingsEntityByIdAndAnyOtherByPointerUntilErased) {
  AcDbLine* resident = redLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
  const AcDbObjectId residentId = add(resident);
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(opened, residentId, AcDb::kForRead));
  EXPECT_TRUE(view->add(opened, model));
  opened->close();  // the caller closes it; the view opens it again to paint it
  // This line belongs to no drawing, so the view has nothing but the pointer to paint it by. It
  // must stay alive while the view is painted.
  AcDbLine loose(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 10, 0));
  loose.setColorIndex(1);
  EXPECT_TRUE(view->add(&loose, model));

  // The two strips follow the lines through the centre, one along y 5 and one along x 5, each 96
  // pixels long and 4 wide.
  const RECT across{52, 48, 148, 52}, upDown{98, 2, 102, 98};
  GsPicture picture = paint();
  EXPECT_GT(picture.count(across, kGsRed), 90);
  EXPECT_GT(picture.count(upDown, kGsRed), 90);

  // The drawing's entity is painted as it is now.
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, residentId, AcDb::kForWrite));
  // The line now ends at the centre, pixel 100. The strip checked next starts at 110 to keep clear
  // of the upright line, which is still shown.
  line->setEndPoint(AcGePoint3d(5, 5, 0));
  line->close();
  picture = paint();
  EXPECT_LT(picture.count(RECT{110, 48, 148, 52}, kGsRed), 2) << "the right half is gone";

  // Erased from the drawing: nothing left to paint, no failure.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, residentId, AcDb::kForWrite));
  line->erase();
  line->close();
  picture = paint();
  // The strip stops at 95, short of the upright line at 100 that is still painted.
  EXPECT_LT(picture.count(RECT{52, 48, 95, 52}, kGsRed), 2);

  // Erasing from the view succeeds once; the second call no longer finds the line and returns
  // false.
  EXPECT_TRUE(view->erase(&loose));
  EXPECT_FALSE(view->erase(&loose));
  picture = paint();
  EXPECT_EQ(0, picture.countAll(kGsRed));
}

TEST_F(GsViews, AModelThatGoesTakesWhatWasShownWithItAndADeviceLeavesItsViews) {
  AcDbLine loose(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
  loose.setColorIndex(1);
  // A model of the test's own is used because the fixture's model is destroyed in TearDown.
  AcGsModel* other = manager->createAutoCADModel();
  ASSERT_TRUE(view->add(&loose, other));
  EXPECT_GT(paint().countAll(kGsRed), 90);
  manager->destroyAutoCADModel(other);
  EXPECT_EQ(0, paint().countAll(kGsRed));
  // Destroying the model has already taken the line out of the view, so there is nothing left to
  // erase.
  EXPECT_FALSE(view->erase(&loose));

  EXPECT_EQ(device, view->getDevice());
  AcGsDevice* second = manager->createAutoCADDevice(window);
  ASSERT_TRUE(second->add(view)) << "a view moves to another device";
  EXPECT_EQ(second, view->getDevice());
  // The view had left the first device when it moved, so losing the second leaves it with none.
  manager->destroyAutoCADDevice(second);
  EXPECT_EQ(nullptr, view->getDevice());
  view->update();  // without a device: nothing to paint into
  EXPECT_EQ(nullptr, manager->createAutoCADDevice(NULL));
  EXPECT_FALSE(view->add(nullptr, model));
  EXPECT_FALSE(view->add(&loose, nullptr));
}

// Gives the whole log written so far, or an empty text when no log file is set or it cannot be
// read.
std::string GsLogText() {
  const char* file = std::getenv("PLATFORM_LOG_FILE");
  if (file == nullptr) return "";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(GsViews, ShadedRenderModesPaintWireframeAndSaySo) {
  AcDbLine loose(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
  loose.setColorIndex(1);
  view->add(&loose, model);
  const int wireframe = paint().countAll(kGsRed);
  // The length before the mode change is where the search starts later, so a message logged
  // earlier does not count.
  const size_t logged = GsLogText().size();
  view->setMode(AcGsView::kGouraudShaded);
  EXPECT_EQ(AcGsView::kGouraudShaded, view->mode());
  // The same number of red pixels as before means the shaded mode paints the line just as
  // wireframe does.
  EXPECT_EQ(wireframe, paint().countAll(kGsRed));
  if (std::getenv("PLATFORM_LOG_FILE") != nullptr) {
    EXPECT_NE(std::string::npos, GsLogText().find("render mode 4 is drawn as wireframe", logged));
  }
}

TEST_F(GsViews, TheManagerIsTheDrawingViewsWhileADrawingIsOpen) {
  EXPECT_EQ(manager, acgsGetGsManager(acedGetAcadDwgView()));
  // A view object that is not the drawing's own gets no manager.
  CView other;
  EXPECT_EQ(nullptr, acgsGetGsManager(&other));
}

}  // namespace
