// Text on a DC's surface: the DC's font realised at its scale, widths, and painting a line of characters in the
// text colour. Shared by TextOut, DrawText and DrawState. Private to the library.
#pragma once

#include "fontface.h"
#include "raster.h"

namespace pf {

// The DC's font with its height turned into device pixels; null when no font can be found. Realised fonts live as long
// as the process.
RealizedFont* DcFont(const DcObject& dc);

// Width in device pixels of characters, with the DC's extra space after each.
int TextWidth(RealizedFont& font, const std::u32string& chars, int charExtra);

struct TextPaint {
  POINT cell{0, 0};           // surface position of the first character's cell, top left
  std::vector<int> advances;  // per character; empty for the font's own advances
  int charExtra = 0;
  const RECT* clip = nullptr;  // surface rectangle the text is cut to
  COLORREF color = 0;
  bool underline = false;  // the font's underline
  bool strikeOut = false;
  int prefixIndex = -1;  // a character underlined as a mnemonic
  int escapement = 0;    // tenths of a degree, counter-clockwise: the line turns about the pivot
  POINT pivot{0, 0};     // surface position of the reference point
};
void PaintText(DcObject& dc, RealizedFont& font, const std::u32string& chars, const TextPaint& paint);

// Fills a surface rectangle with the DC's background colour (opaque text), turned about the pivot by the
// escapement (tenths of a degree, counter-clockwise) when it has one; the clip is not turned.
void PaintBackground(DcObject& dc, const RECT& rect, const RECT* clip, int escapement = 0, POINT pivot = {0, 0});

}  // namespace pf
