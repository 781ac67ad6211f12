// The block palette's test fixture.
#include "PaletteTestSupport.h"

#include <aced.h>
#include <gdiplus.h>
#include <pftext.h>

#include "PaletteGlue.h"

namespace {

void putLE(std::string& bytes, unsigned value, int size) {
  for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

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
  const int rowBytes = (side * 3 + 3) & ~3;
  std::string bytes = "BM";
  putLE(bytes, 54 + rowBytes * side, 4);
  putLE(bytes, 0, 4);
  putLE(bytes, 54, 4);
  putLE(bytes, 40, 4);
  putLE(bytes, side, 4);
  putLE(bytes, side, 4);
  putLE(bytes, 1, 2);
  putLE(bytes, 24, 2);
  for (int i = 0; i < 6; ++i) putLE(bytes, 0, 4);
  for (int y = 0; y < side; ++y) {
    std::string row;
    for (int x = 0; x < side; ++x) {
      const bool border = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
      const COLORREF c = border ? RGB(255, 255, 255) : colour;
      row += char(GetBValue(c)), row += char(GetGValue(c)), row += char(GetRValue(c));
    }
    row.resize(size_t(rowBytes), '\0');
    bytes += row;
  }
  dir.Write("PaletteImage/" + PfGbkToUtf8(relativeGbk), bytes);
}

void PaletteTest::MakeImageFolder(const std::string& relativeGbk) const {
  dir.MakeFolder("PaletteImage/" + PfGbkToUtf8(relativeGbk));
}

void PaletteTest::MakePalette() { MakePalette(Root()); }

void PaletteTest::MakePalette(const std::string& rootGbk) {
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
