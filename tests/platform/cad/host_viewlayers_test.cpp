// What the drawing view leaves out and what it draws of dimensions: entities on layers that are off or frozen are
// not drawn (in a block, one on layer "0" goes by the reference's layer; a frozen reference hides its whole
// block, one that is off only what goes by its layer); a dimension without a block shows its extension lines, its
// line with arrowheads or ticks and its text at the style's precision, in the entity's colour.
#include <gtest/gtest.h>

#include <vector>

#include "aced.h"
#include "afxwin.h"
#include "db_fixture.h"
#include "pfcapture.h"
#include "pfhostview.h"

namespace {

constexpr COLORREF kViewLayersRed = RGB(255, 0, 0);

struct ViewLayersPicture {
  std::vector<COLORREF> pixels;
  int width = 0;
  // How many pixels of the rectangle have the colour.
  int count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pixels[size_t(y) * width + x] == colour;
    return n;
  }
  // The columns of the rectangle that hold the colour: last minus first plus one, 0 when none.
  int span(const RECT& r, COLORREF colour) const {
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (pixels[size_t(y) * width + x] == colour) {
          if (first < 0) first = x;
          last = x;
        }
    return first < 0 ? 0 : last - first + 1;
  }
};

class HostViewLayers : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // 10 pixels to the unit, (0, 0) at the middle of the 800 x 600 view, y up.
    PfViewSet(AcGePoint3d(0, 0, 0), 60.0);
  }

  ViewLayersPicture capture() {
    acedUpdateDisplay();
    ViewLayersPicture picture;
    int height = 0;
    EXPECT_TRUE(PfCapturePixels(acedGetAcadDwgView()->GetSafeHwnd(), picture.pixels, picture.width, height));
    EXPECT_EQ(800, picture.width);
    EXPECT_EQ(600, height);
    return picture;
  }

  AcDbLine* redLine(double y, const char* layer) {
    auto* line = new AcDbLine(AcGePoint3d(-20, y, 0), AcGePoint3d(20, y, 0));
    line->setDatabaseDefaults(db);
    line->setColorIndex(1);
    line->setLayer(layer);
    return line;
  }

  void setLayer(const AcDbObjectId& id, bool off, bool frozen) {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, id, AcDb::kForWrite));
    layer->setIsOff(off);
    ASSERT_EQ(Acad::eOk, layer->setIsFrozen(frozen));
    layer->close();
  }

  // A dimension style "PLAN" with the sizes of a test (drawing units), precision and ticks as given.
  AcDbObjectId planStyle(int decimals, double tick) {
    AcDbObjectId id;
    auto* style = newRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>("PLAN", id);
    style->setDimasz(2);
    style->setDimtxt(3);
    style->setDimexo(1);
    style->setDimexe(1.5);
    style->setDimgap(0.5);
    style->setDimdec(decimals);
    style->setDimtsz(tick);
    style->close();
    return id;
  }
};

// A line in model space (y 10), and a reference on layer "REF" to a block with a line on "0" (y -5) and one on
// "KEPT" (y -15): which of them show as one of the layers is turned off or frozen.
TEST_F(HostViewLayers, LayersOffOrFrozenAreNotDrawnAndLayerZeroInABlockGoesByTheReference) {
  const AcDbObjectId model = addLayer("MODEL"), ref = addLayer("REF"), kept = addLayer("KEPT");
  add(redLine(10, "MODEL"));
  const AcDbObjectId block = addBlock("B", {redLine(-5, "0"), redLine(-15, "KEPT")});
  auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
  reference->setDatabaseDefaults(db);
  reference->setLayer("REF");
  add(reference);
  struct Case {
    const char* what;
    AcDbObjectId layer;
    bool off, frozen;
    bool modelShows, zeroShows, keptShows;
  };
  const Case cases[] = {
      {"all on", model, false, false, true, true, true},
      {"model line's layer off", model, true, false, false, true, true},
      {"model line's layer frozen", model, false, true, false, true, true},
      {"reference's layer off: its layer-0 line goes", ref, true, false, true, false, true},
      {"reference's layer frozen: its whole block goes", ref, false, true, true, false, false},
      {"a block line's own layer off", kept, true, false, true, true, false},
      {"a block line's own layer frozen", kept, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setLayer(c.layer, c.off, c.frozen);
    const ViewLayersPicture picture = capture();
    EXPECT_EQ(c.modelShows, picture.count(RECT{220, 199, 580, 202}, kViewLayersRed) > 300);
    EXPECT_EQ(c.zeroShows, picture.count(RECT{220, 349, 580, 352}, kViewLayersRed) > 300);
    EXPECT_EQ(c.keptShows, picture.count(RECT{220, 449, 580, 452}, kViewLayersRed) > 300);
    setLayer(c.layer, false, false);
  }
}

// A rotated dimension of 40 units below the middle (its line at y -10), red by its layer: extension lines up to
// the points, a line between the feet with filled arrowheads, the text above the line's middle; ticks in place of
// arrowheads when the style asks; more decimals give a wider text; an override of a blank shows no text.
TEST_F(HostViewLayers, ADimensionShowsItsLinesEndsAndTextInItsLayersColour) {
  const AcDbObjectId dim = addLayer("DIM");
  {
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, dim, AcDb::kForWrite));
    AcCmColor red;
    red.setColorIndex(1);
    layer->setColor(red);
    layer->close();
  }
  struct Case {
    const char* what;
    int decimals;
    double tick;
    const char* text;
  };
  const RECT line{230, 399, 570, 402}, extension{199, 320, 202, 395}, arrow{204, 398, 216, 403},
      text{250, 330, 550, 396};
  int narrow = 0, wide = 0;
  for (const Case& c : {Case{"arrows, 0 decimals", 0, 0.0, ""}, Case{"arrows, 4 decimals", 4, 0.0, ""},
                        Case{"ticks", 0, 2.0, ""}, Case{"no text", 0, 0.0, " "}}) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId style = planStyle(c.decimals, c.tick);
    auto* dimension = new AcDbRotatedDimension(0.0, AcGePoint3d(-20, 0, 0), AcGePoint3d(20, 0, 0),
                                               AcGePoint3d(0, -10, 0), c.text, style);
    dimension->setDatabaseDefaults(db);
    dimension->setLayer("DIM");
    const AcDbObjectId id = add(dimension);
    const ViewLayersPicture picture = capture();
    EXPECT_GT(picture.count(line, kViewLayersRed), 330);
    EXPECT_GT(picture.count(extension, kViewLayersRed), 70);
    EXPECT_GT(picture.count(RECT{599, 320, 602, 395}, kViewLayersRed), 70) << "the second extension line";
    EXPECT_EQ(0, picture.count(RECT{195, 290, 205, 308}, kViewLayersRed)) << "off the measured point";
    if (c.tick > 0.0) {
      EXPECT_LT(picture.count(arrow, kViewLayersRed), 20) << "a tick is no filled arrowhead";
    } else {
      EXPECT_GT(picture.count(arrow, kViewLayersRed), 30) << "a filled arrowhead";
    }
    const int span = picture.span(text, kViewLayersRed);
    if (*c.text == ' ') {
      EXPECT_EQ(0, span);
    } else {
      EXPECT_GT(span, 20);
    }
    if (c.decimals == 0 && c.tick == 0.0 && *c.text == '\0') narrow = span;
    if (c.decimals == 4) wide = span;
    AcDbEntity* gone = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(gone, id, AcDb::kForWrite));
    gone->erase();
    gone->close();
    AcDbObject* record = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(record, style, AcDb::kForWrite));
    record->erase();
    record->close();
  }
  EXPECT_GT(wide, narrow + 40) << "\"40.0000\" against \"40\"";
}

}  // namespace
