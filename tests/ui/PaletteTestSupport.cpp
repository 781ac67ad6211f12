// The block palette's test fixture.
#include "PaletteTestSupport.h"

#include <aced.h>
#include <gdiplus.h>
#include <pftext.h>

#include "BitmapFileBytes.h"
#include "PaletteGlue.h"

// Writes bitmaps into the test's own folder and builds a palette set over it, so a test lays out
// its images before calling MakePalette. SetUp starts GDI+ before a palette exists, and TearDown
// deletes the set before shutting GDI+ down, since GDI+ objects must be gone by then.
void PaletteTest::SetUp() {
  LayoutDialogTest::SetUp();
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr));
  ASSERT_NE(nullptr, acedGetAcadFrame());
}

void PaletteTest::TearDown() {
  delete set;
  set = nullptr;
  Gdiplus::GdiplusShutdown(gdiplusToken);
  LayoutDialogTest::TearDown();
}

void PaletteTest::WriteImage(const std::string& relativeGbk, COLORREF colour, int side) const {
  // A white border two pixels wide around the colour.
  const std::string bytes = BitmapFileBytes(side, [&](int x, int y) {
    // With side 32 the colour fills x and y from 2 to 29; with side 4 or less the whole picture is
    // white.
    const bool border = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
    return border ? RGB(255, 255, 255) : colour;
  });
  dir.Write("PaletteImage/" + PfGbkToUtf8(relativeGbk), bytes);
}

void PaletteTest::MakeImageFolder(const std::string& relativeGbk) const {
  dir.MakeFolder("PaletteImage/" + PfGbkToUtf8(relativeGbk));
}

void PaletteTest::MakePalette() { MakePalette(Root()); }

void PaletteTest::MakePalette(const std::string& rootGbk) {
  // This overwrites the pointer, so a test that makes several palettes deletes the previous one
  // first.
  set = new CTwPaletteSet;
  ASSERT_EQ(1, set->CreateBlockPalettes(rootGbk.c_str()));
}

CTwPalette* PaletteTest::Tab(int index) const { return dynamic_cast<CTwPalette*>(set->GetPalette(index)); }

std::string PaletteTest::TabName(int index) const { return std::string(Tab(index)->GetName()); }

CRect PaletteTest::PlaceOf(const CImageFileCtrl* pThumb) {
  CRect rect;
  pThumb->GetWindowRect(&rect);
  pThumb->GetParent()->ScreenToClient(&rect);
  return rect;
}

void PaletteTest::Resize(CTwPalette* pTab, int width, int height) {
  pTab->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

bool PaletteTest::ScrollBarShown(const CWnd* pWnd) { return (pWnd->GetStyle() & WS_VSCROLL) != 0; }
