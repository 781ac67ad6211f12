// What the block palette's tests share: image folders of the test's own (pictures written as bitmaps), a palette
// set made over them in the host's frame, its tabs and thumbnails, and where a thumbnail sits on its tab.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "ImageFileCtrl.h"
#include "LayoutDlgTestSupport.h"
#include "TwPalette.h"
#include "TwPaletteSet.h"

// Rectangles in failure messages as their corners.
inline void PrintTo(const CRect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

class PaletteTest : public LayoutDialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A square 24-bit bitmap of one colour inside a white border, at a path under the image root (the program's GBK
  // text, '/'), and a folder there.
  void WriteImage(const std::string& relativeGbk, COLORREF colour, int side = 32) const;
  void MakeImageFolder(const std::string& relativeGbk) const;
  // The image root: a folder of image folders.
  std::string Root() const { return dir.WindowsFile("PaletteImage"); }

  // Makes the palette set over the image root (or another folder) as the core's glue makes it.
  void MakePalette();
  void MakePalette(const std::string& rootGbk);
  CTwPalette* Tab(int index) const;
  std::string TabName(int index) const;
  // A thumbnail's rectangle in its tab's client coordinates.
  static CRect PlaceOf(const CImageFileCtrl* pThumb);
  // The tab's window at that size (without a scroll bar, its client size), as the set gives it.
  static void Resize(CTwPalette* pTab, int width, int height);
  static bool ScrollBarShown(const CWnd* pWnd);

  CTwPaletteSet* set = nullptr;

 private:
  ULONG_PTR gdiplusToken = 0;  // the host starts GDI+ for the plug-ins
};
