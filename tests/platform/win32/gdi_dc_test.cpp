// Device contexts: mapping modes, clipping, saved states, objects and the display's capabilities.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "GdiCanvas.h"

namespace {

// Checks the state a device context keeps and how it shapes drawing: coordinate mapping, clipping,
// saved states and selected objects, along with the lifetime of GDI handles. This helper fills a
// rectangle given in logical units through the DC's current mapping and clip, so counting the
// coloured pixels afterwards shows what both let through. The brush is passed straight to FillRect
// and is never selected, so it can be deleted at once. Other tests skip drawing and ask GDI
// directly, or swap objects between DCs to see when a handle may be selected or deleted.
void Fill(HDC dc, int l, int t, int r, int b, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT rect{l, t, r, b};
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

TEST(GdiMapping, AnisotropicMapsWindowExtentsOntoViewportExtents) {
  GdiCanvas canvas(40, 40);
  HDC dc = canvas.dc();
  // The mode comes first, because extents set under MM_TEXT have no effect on the mapping.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  SetViewportExtEx(dc, 20, -40, nullptr);  // y grows upwards
  SetWindowOrgEx(dc, 50, 0, nullptr);
  SetViewportOrgEx(dc, 10, 40, nullptr);
  POINT points[] = {{50, 0}, {100, 50}, {0, 100}};
  // Device = (logical - window origin) * viewport extent / window extent + viewport origin. For
  // (100,50), x is 50 * 20 / 100 + 10 = 20 and y is 50 * -40 / 100 + 40 = 20. The array is
  // converted in place, so DPtoLP below starts from these device values.
  ASSERT_TRUE(LPtoDP(dc, points, 3));
  EXPECT_EQ(points[0].x, 10);
  EXPECT_EQ(points[0].y, 40);
  EXPECT_EQ(points[1].x, 20);
  EXPECT_EQ(points[1].y, 20);
  EXPECT_EQ(points[2].x, 0);
  EXPECT_EQ(points[2].y, 0);
  ASSERT_TRUE(DPtoLP(dc, points, 3));
  EXPECT_EQ(points[1].x, 100);
  EXPECT_EQ(points[1].y, 50);

  // Drawing goes through the same mapping: logical (50..100, 0..50) is device (10..20, 20..40).
  Fill(dc, 50, 0, 100, 50, RGB(255, 0, 0));
  EXPECT_EQ(canvas.InkBox(RGB(255, 255, 255)).left, 10);
  EXPECT_EQ(canvas.InkBox(RGB(255, 255, 255)).top, 20);
  EXPECT_EQ(canvas.Count(RECT{10, 20, 20, 40}, RGB(255, 0, 0)), 200);
  // The total equals the 10 x 20 pixels counted in the expected box, so nothing was painted
  // outside it.
  EXPECT_EQ(canvas.CountAll(RGB(255, 0, 0)), 200);
}

TEST(GdiMapping, IsotropicKeepsUnitsSquare) {
  GdiCanvas canvas(10, 10);
  HDC dc = canvas.dc();
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  // In this mode the window extent has to be set before the viewport extent, which is then shrunk
  // to fit. The scales would be 2 and 0.5; the smaller one wins for both axes, so cx becomes 100 *
  // 0.5 = 50.
  SetViewportExtEx(dc, 200, 50, nullptr);  // x would stretch four times more than y
  SIZE viewport{};
  GetViewportExtEx(dc, &viewport);
  EXPECT_EQ(viewport.cx, 50);
  EXPECT_EQ(viewport.cy, 50);
  // MM_TEXT ignores extents.
  SetMapMode(dc, MM_TEXT);
  // The call succeeds although MM_TEXT does not use the value, so success alone does not show that
  // the mapping changed.
  EXPECT_TRUE(SetWindowExtEx(dc, 5, 5, nullptr));
  POINT p{3, 4};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
}

TEST(GdiClip, IntersectAndExcludeCutWhatIsDrawn) {
  GdiCanvas canvas(10, 10);
  HDC dc = canvas.dc();
  EXPECT_EQ(IntersectClipRect(dc, 2, 2, 8, 8), SIMPLEREGION);
  // The hole lies wholly inside the 6 x 6 clip, so one rectangle can no longer describe it and the
  // region turns complex. The clip box remains the bounding rectangle, 2 to 8, and 36 - 4 pixels
  // can be painted.
  EXPECT_EQ(ExcludeClipRect(dc, 4, 4, 6, 6), COMPLEXREGION);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 8);
  Fill(dc, 0, 0, 10, 10, RGB(0, 0, 0));
  EXPECT_EQ(canvas.CountAll(RGB(0, 0, 0)), 36 - 4);
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 4, 4), CLR_INVALID) << "outside the clip region";
}

TEST(GdiClip, RegionsCombineAndSelect) {
  HRGN a = CreateRectRgn(0, 0, 6, 6);
  HRGN b = CreateRectRgn(3, 3, 9, 9);
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  // Both squares cover 36 pixels and share the 3 x 3 block from 3 to 6. That gives 36 + 36 - 9 =
  // 63 for OR, 72 - 18 = 54 for XOR and 36 - 9 = 27 for DIFF; COPY takes only the first region.
  struct {
    int mode;
    int complexity;
    int area;
  } cases[] = {{RGN_AND, SIMPLEREGION, 9},
               {RGN_OR, COMPLEXREGION, 63},
               {RGN_XOR, COMPLEXREGION, 54},
               {RGN_DIFF, COMPLEXREGION, 27},
               {RGN_COPY, SIMPLEREGION, 36}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // CombineRgn overwrites an existing region, so the same handle serves every round.
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.complexity);
    GdiCanvas canvas(10, 10);
    SelectClipRgn(canvas.dc(), result);
    Fill(canvas.dc(), 0, 0, 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(canvas.CountAll(RGB(0, 0, 0)), c.area);
  }
  // The loop ends with RGN_COPY, so the difference has to be built again for the point and
  // rectangle checks.
  CombineRgn(result, a, b, RGN_DIFF);
  EXPECT_TRUE(PtInRegion(result, 0, 0));
  EXPECT_FALSE(PtInRegion(result, 4, 4));
  EXPECT_FALSE(PtInRegion(result, 6, 0)) << "right edge is outside";
  // A partial overlap is enough for RectInRegion: the first rectangle touches the region only in
  // column 5. The second lies entirely in the block that the difference removed.
  RECT inside{5, 0, 7, 2}, outside{4, 4, 6, 6};
  EXPECT_TRUE(RectInRegion(result, &inside));
  EXPECT_FALSE(RectInRegion(result, &outside));
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(result);
}

TEST(GdiClip, SelectingARegionCopiesIt) {
  GdiCanvas canvas(10, 10);
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  SelectClipRgn(canvas.dc(), region);
  OffsetRgn(region, 5, 5);  // the DC keeps its own copy
  DeleteObject(region);
  Fill(canvas.dc(), 0, 0, 10, 10, RGB(0, 0, 0));
  EXPECT_EQ(canvas.CountAll(RGB(0, 0, 0)), 4);
  // A null region removes the clip altogether, so the next fill reaches all 100 pixels rather than
  // none.
  SelectClipRgn(canvas.dc(), nullptr);
  Fill(canvas.dc(), 0, 0, 10, 10, RGB(0, 0, 0));
  EXPECT_EQ(canvas.CountAll(RGB(0, 0, 0)), 100);
}

TEST(GdiDc, RestoreDcBringsBackObjectsColoursAndClip) {
  GdiCanvas canvas(10, 10);
  HDC dc = canvas.dc();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  // The state is saved before the pen, colour, clip and mode are changed, so one RestoreDC undoes
  // the four together. It also takes the pen out of the DC, which lets the pen be deleted at the
  // end.
  int saved = SaveDC(dc);
  ASSERT_GT(saved, 0);
  HGDIOBJ before = SelectObject(dc, pen);
  SetTextColor(dc, RGB(9, 9, 9));
  IntersectClipRect(dc, 0, 0, 1, 1);
  SetMapMode(dc, MM_ANISOTROPIC);
  ASSERT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), before);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing left to restore";
  DeleteObject(pen);
}

// Selecting the font a DC already holds answers at once; a deleted font's handle is no font, even while a DC still
// measures with the font.
TEST(GdiDc, TheSelectedFontIsSelectedAgainUntilItsHandleIsDeleted) {
  GdiCanvas canvas(10, 10);
  HDC dc = canvas.dc();
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ stock = SelectObject(dc, font);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(dc, font), font) << "already selected";
  SIZE before{};
  GetTextExtentPoint32(dc, "Ab中文", 6, &before);
  // The handle dies here while the DC goes on measuring with the font, so the width stays the
  // same, but the handle can no longer be selected.
  ASSERT_TRUE(DeleteObject(font));
  SIZE after{};
  EXPECT_TRUE(GetTextExtentPoint32(dc, "Ab中文", 6, &after)) << "the DC keeps its font";
  EXPECT_EQ(after.cx, before.cx);
  EXPECT_EQ(SelectObject(dc, font), nullptr) << "the handle is gone";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_NE(SelectObject(dc, stock), nullptr);
}

// A static object's destructor may delete GDI objects and measure text at exit, after the thread's own notes of
// what it looked up last are gone; a thread's end is the same.
TEST(GdiDc, ObjectsAreDeletedAndTextMeasuredByDestructorsRunningAsTheThreadEnds) {
  struct Seen {
    BOOL deleted = FALSE;
    SIZE extent{};
  };
  // Does its GDI work in the destructor, so that the work happens during thread shutdown. Results
  // go through the pointer to Seen, which lives in the test function and outlasts the thread.
  struct AtTheEnd {
    HGDIOBJ brush = nullptr;
    Seen* seen = nullptr;
    ~AtTheEnd() {
      if (seen == nullptr) return;
      seen->deleted = DeleteObject(brush);
      HDC dc = CreateCompatibleDC(nullptr);
      GetTextExtentPoint32(dc, "Ab中文", 6, &seen->extent);
      DeleteDC(dc);
    }
  };
  Seen seen;
  SIZE during{};
  std::thread([&] {
    // Objects with thread storage are destroyed in reverse order of construction. Any GDI call
    // placed before this line could create per-thread data that then outlives atEnd, and the test
    // would no longer exercise the intended order.
    thread_local AtTheEnd atEnd;  // made before the thread looks anything up, so destroyed after its notes
    atEnd.seen = &seen;
    atEnd.brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGBRUSH brush{};
    GetObject(atEnd.brush, sizeof brush, &brush);
    HDC dc = CreateCompatibleDC(nullptr);
    GetTextExtentPoint32(dc, "Ab中文", 6, &during);
    DeleteDC(dc);
  }).join();
  EXPECT_TRUE(seen.deleted);
  EXPECT_GT(during.cx, 0);
  EXPECT_EQ(seen.extent.cx, during.cx);
}

TEST(GdiDc, ABitmapLivesInOneMemoryDcAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  // The first DC holds the bitmap until its old one is selected back; only then does the second
  // accept it. Deleting the second DC releases the bitmap as well, which is why DeleteObject then
  // succeeds without another swap.
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(first, bitmap);
  EXPECT_NE(old, nullptr) << "the stock one-pixel bitmap";
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap)) << "selected bitmaps cannot be deleted";
  SelectObject(first, old);
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(first);
}

TEST(GdiDc, ANewMemoryDcMakesMonochromeCompatibleBitmaps) {
  HDC memory = CreateCompatibleDC(nullptr);
  // The format follows the bitmap currently in the DC, and a new memory DC holds a one-bit one.
  // Colour bitmaps therefore have to be made from the screen DC.
  HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
  BITMAP bm{};
  GetObject(mono, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  GetObject(colour, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteObject(mono);
  DeleteObject(colour);
  DeleteDC(memory);
  DeleteDC(screen);
}

TEST(GdiDc, DisplayCapabilitiesAreThoseOfATrueColourScreen) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(screen);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  // Displays with more than 8 bits per pixel report -1 here instead of a colour count.
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
  EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
  EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
  EXPECT_EQ(CreateDC("WINSPOOL", "Printer", nullptr, nullptr), nullptr);
  DeleteDC(screen);
}

TEST(GdiObjects, GetObjectReportsWhatTheObjectWasMadeWith) {
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  LOGPEN lp{};
  // GetObject returns the number of bytes it stored, so the full structure size means every field
  // was filled, and 0 means failure.
  ASSERT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(hatch, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
  LOGFONT lf{};
  ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  // A negative height asks for a character height, a positive one for a cell height.
  EXPECT_LT(lf.lfHeight, 0);
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  DeleteObject(pen);
  DeleteObject(hatch);
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), 0) << "a deleted handle";
  // Deleting a stock object reports success but does nothing, so the handle still works
  // afterwards.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN)) << "stock objects stay";
}

TEST(GdiDc, DrawingOnAMonochromeBitmapTakesTheNearerOfBlackAndWhite) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, mono);
  // A bitmap created without bits has undefined contents, so it is set to white first; the dark
  // half then has to be drawn to come out black.
  PatBlt(dc, 0, 0, 8, 8, WHITENESS);
  HBRUSH light = CreateSolidBrush(RGB(200, 200, 180));
  HBRUSH dark = CreateSolidBrush(RGB(100, 0, 90));
  RECT left{0, 0, 4, 8}, right{4, 0, 8, 8};
  FillRect(dc, &left, dark);
  FillRect(dc, &right, light);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 6, 1), RGB(255, 255, 255));
  // (250,10,10) is bright in red only and lies nearer to black than to white, so black is stored
  // and returned.
  EXPECT_EQ(SetPixel(dc, 6, 6, RGB(250, 10, 10)), RGB(0, 0, 0)) << "SetPixel answers the colour it set";
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
  DeleteObject(mono);
  DeleteDC(dc);
}

}  // namespace
