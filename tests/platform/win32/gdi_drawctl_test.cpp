// The classic look's frames and states (DrawEdge, DrawFrameControl, DrawState) and palettes on a true-colour
// display.
#include <gtest/gtest.h>

#include <windows.h>

#include "GdiCanvas.h"

namespace {

// Checks the classic control drawing of DrawEdge, DrawFrameControl and DrawState, and the
// behaviour of palettes on a true-colour display. Expected colours are read from the system at run
// time, through this helper, rather than written as constants. Exact pixels are compared where the
// frame layout is fixed; marks, arrows and text are judged by counting pixels, so their precise
// shape may vary. Canvases often start in an odd colour such as (1,2,3), which makes untouched
// pixels recognisable.
COLORREF Sys(int index) { return GetSysColor(index); }

TEST(GdiDrawEdge, RaisedAndSunkenEdgesUseTheClassicColoursRingByRing) {
  // The four colours run from left to right across the box: columns 0 and 1 are the outer and
  // inner top-left rings, columns 8 and 9 the inner and outer bottom-right ones.
  struct {
    UINT edge;
    int outerTopLeft, innerTopLeft, innerBottomRight, outerBottomRight;
  } cases[] = {
      {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW},
      {EDGE_SUNKEN, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_3DHILIGHT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    GdiCanvas canvas(10, 10, RGB(1, 2, 3));
    RECT r{0, 0, 10, 10};
    ASSERT_TRUE(DrawEdge(canvas.dc(), &r, c.edge, BF_RECT | BF_ADJUST | BF_MIDDLE));
    EXPECT_EQ(canvas.At(0, 5), Sys(c.outerTopLeft));
    EXPECT_EQ(canvas.At(5, 0), Sys(c.outerTopLeft));
    EXPECT_EQ(canvas.At(1, 5), Sys(c.innerTopLeft));
    EXPECT_EQ(canvas.At(8, 5), Sys(c.innerBottomRight));
    EXPECT_EQ(canvas.At(9, 5), Sys(c.outerBottomRight));
    EXPECT_EQ(canvas.At(5, 9), Sys(c.outerBottomRight));
    EXPECT_EQ(canvas.At(9, 0), Sys(c.outerBottomRight)) << "the bottom-right ring owns the top-right corner";
    EXPECT_EQ(canvas.At(5, 5), Sys(COLOR_3DFACE)) << "BF_MIDDLE";
    // The edge is two pixels thick, so BF_ADJUST shrinks 0..10 to 2..8 on both axes.
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 8) << "BF_ADJUST leaves the inside";
  }
  GdiCanvas canvas(10, 10, RGB(1, 2, 3));
  RECT top{0, 0, 10, 10};
  // A single side may touch only its two rows, so rows 2 to 9 keep the start colour: 8 * 10 = 80
  // pixels.
  DrawEdge(canvas.dc(), &top, EDGE_SUNKEN, BF_TOP);
  EXPECT_EQ(canvas.Count(RECT{0, 2, 10, 10}, RGB(1, 2, 3)), 80) << "only the top side";
}

int Ink(const GdiCanvas& canvas, int sysColor) { return canvas.CountAll(Sys(sysColor)); }

TEST(GdiFrameControl, CheckAndRadioMarksShowOnlyWhenChecked) {
  for (UINT kind : {static_cast<UINT>(DFCS_BUTTONCHECK), static_cast<UINT>(DFCS_BUTTONRADIO)}) {
    SCOPED_TRACE(kind);
    GdiCanvas off(13, 13, RGB(1, 2, 3)), on(13, 13, RGB(1, 2, 3));
    RECT r{0, 0, 13, 13};
    ASSERT_TRUE(DrawFrameControl(off.dc(), &r, DFC_BUTTON, kind));
    ASSERT_TRUE(DrawFrameControl(on.dc(), &r, DFC_BUTTON, kind | DFCS_CHECKED));
    // The unchecked control is the baseline, so any frame pixels in the text colour cancel out and
    // the mark itself has to add more than four.
    EXPECT_GT(Ink(on, COLOR_WINDOWTEXT), Ink(off, COLOR_WINDOWTEXT) + 4);
    RECT inside{2, 2, 11, 11};
    // The count inside 2..11 equals the count over the whole canvas, so no mark pixel lies in the
    // outer two-pixel ring.
    EXPECT_EQ(on.Count(inside, Sys(COLOR_WINDOWTEXT)), Ink(on, COLOR_WINDOWTEXT)) << "the mark stays inside the box";
    EXPECT_EQ(off.At(6, 6), Sys(COLOR_WINDOW));
  }
}

TEST(GdiFrameControl, ScrollArrowsPointTheirWay) {
  GdiCanvas down(17, 17), up(17, 17);
  RECT r{0, 0, 17, 17};
  DrawFrameControl(down.dc(), &r, DFC_SCROLL, DFCS_SCROLLDOWN);
  DrawFrameControl(up.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP);
  // The bands cover rows 5 to 7 and 9 to 11, on either side of the middle row 8 of the 17. The
  // arrow direction shows in which band holds more ink, whatever its exact size.
  int downTop = down.Count(RECT{3, 5, 14, 8}, Sys(COLOR_BTNTEXT));
  int downBottom = down.Count(RECT{3, 9, 14, 12}, Sys(COLOR_BTNTEXT));
  EXPECT_GT(downTop, downBottom) << "a down arrow is wide at the top";
  int upTop = up.Count(RECT{3, 5, 14, 8}, Sys(COLOR_BTNTEXT));
  int upBottom = up.Count(RECT{3, 9, 14, 12}, Sys(COLOR_BTNTEXT));
  EXPECT_LT(upTop, upBottom);
  GdiCanvas pushed(17, 17);
  DrawFrameControl(pushed.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_EQ(pushed.At(0, 0), Sys(COLOR_3DSHADOW)) << "a pushed button is sunken";
  GdiCanvas close(16, 14);
  RECT c{0, 0, 16, 14};
  DrawFrameControl(close.dc(), &c, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  EXPECT_GT(close.Count(RECT{4, 3, 12, 11}, Sys(COLOR_BTNTEXT)), 10);
}

TEST(GdiDrawState, DisabledTextIsEmbossedInTheShadowColours) {
  GdiCanvas canvas(60, 20, Sys(COLOR_3DFACE));
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  // The string travels in the LPARAM; a length of 0 means it ends at its null character, and a
  // width and height of 0 let DrawState work out the size.
  ASSERT_TRUE(DrawState(canvas.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>("Text"), 0, 2, 2, 0, 0,
                        DST_TEXT | DSS_DISABLED));
  EXPECT_EQ(canvas.CountAll(RGB(255, 0, 0)), 0);
  EXPECT_GT(canvas.CountAll(Sys(COLOR_3DSHADOW)), 10);
  EXPECT_GT(canvas.CountAll(Sys(COLOR_3DHILIGHT)), 3);

  // The same text without DSS_DISABLED does come out red, which shows that the missing red above
  // is due to the state and not to text that was never drawn.
  GdiCanvas plain(60, 20, Sys(COLOR_3DFACE));
  SetTextColor(plain.dc(), RGB(255, 0, 0));
  DrawState(plain.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>("Text"), 0, 2, 2, 0, 0, DST_TEXT);
  EXPECT_GT(plain.CountAll(RGB(255, 0, 0)), 10);
}

TEST(GdiDrawState, BitmapsDrawAsTheyAreOrInOneColour) {
  GdiCanvas picture(4, 4, RGB(255, 255, 255));
  RECT dark{0, 0, 2, 4};
  FillRect(picture.dc(), &dark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, 4, 4, picture.dc(), 0, 0, SRCCOPY);
  // The bitmap has to leave this DC before DrawState gets it, since a bitmap can be selected into
  // only one DC at a time.
  SelectObject(dc, old);
  DeleteDC(dc);

  GdiCanvas canvas(8, 8, RGB(0, 255, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  ASSERT_TRUE(
      DrawState(canvas.dc(), blue, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 2, 2, 0, 0, DST_BITMAP | DSS_MONO));
  EXPECT_EQ(canvas.CountAll(RGB(0, 0, 255)), 8) << "the dark half in the brush colour";
  EXPECT_EQ(canvas.CountAll(RGB(0, 255, 0)), 64 - 8) << "the rest left alone";
  DrawState(canvas.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 2, 2, 0, 0, DST_BITMAP);
  EXPECT_EQ(canvas.CountAll(RGB(255, 255, 255)), 8);
  DeleteObject(blue);
  DeleteObject(bitmap);
}

TEST(GdiPalette, PalettesAreKeptButATrueColourDisplayMapsNothing) {
  // LOGPALETTE ends in an array of one entry, so the second entry is supplied by the member placed
  // directly behind it. CreatePalette reads both as one run of palNumEntries.
  struct {
    LOGPALETTE header;
    PALETTEENTRY more[1];
  } log{};
  log.header.palVersion = 0x300;
  log.header.palNumEntries = 2;
  log.header.palPalEntry[0] = PALETTEENTRY{255, 0, 0, 0};
  log.more[0] = PALETTEENTRY{0, 0, 200, 0};
  HPALETTE palette = CreatePalette(&log.header);
  ASSERT_TRUE(palette);
  PALETTEENTRY back[2] = {};
  EXPECT_EQ(GetPaletteEntries(palette, 0, 2, back), 2u);
  EXPECT_EQ(back[1].peBlue, 200);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 10, 180)), 1u);
  WORD entries = 0;
  // For a palette GetObject stores just the entry count as a WORD. The 2 returned here is the size
  // of that WORD in bytes; the 2 on the next line is the number of entries.
  EXPECT_EQ(GetObject(palette, sizeof(entries), &entries), 2);
  EXPECT_EQ(entries, 2);

  GdiCanvas canvas(2, 2);
  HPALETTE previous = SelectPalette(canvas.dc(), palette, FALSE);
  EXPECT_TRUE(previous);
  EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
  EXPECT_EQ(GetNearestColor(canvas.dc(), RGB(10, 20, 30)), RGB(10, 20, 30));
  // PALETTEINDEX(1) names an entry rather than a colour, so it is resolved through the palette
  // selected into the DC and yields (0,0,200).
  EXPECT_EQ(GetNearestColor(canvas.dc(), PALETTEINDEX(1)), RGB(0, 0, 200));
  SelectPalette(canvas.dc(), previous, FALSE);
  DeleteObject(palette);

  HPALETTE halftone = CreateHalftonePalette(canvas.dc());
  // With no buffer the call returns the number of entries in the palette instead of copying them.
  EXPECT_EQ(GetPaletteEntries(halftone, 0, 0, nullptr), 256u);
  DeleteObject(halftone);
}

}  // namespace
