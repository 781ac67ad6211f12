// Text through FreeType: Windows' font heights, where TextOut and DrawText put the text and in which colour,
// the alignment flags, turned text (escapement), mnemonics, ellipsis and clipping. Assertions are about regions and
// colours, not glyphs.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "GdiCanvas.h"

namespace {

// Measures and draws text and compares extents, ink boxes and colour counts, so that glyph shapes
// do not matter. The fixture selects a 12-pixel font into a 160 x 60 canvas, with red ink on white
// and a transparent background; tests change fonts, alignment or modes from there. Extents
// measured first usually give the cell that the drawn ink must stay within. The Chinese literals
// must reach the compiler as double-byte text, since some tests pass or expect byte counts.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kTextInk = RGB(255, 0, 0);

// The fixture is built anew for each test, so DC settings left changed do not carry over to the
// next one.
class GdiText : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    oldFont_ = SelectObject(canvas_.dc(), font_);
    SetTextColor(canvas_.dc(), kTextInk);
    // Transparent, so that the ink box holds glyph pixels alone unless a test asks for an opaque
    // cell.
    SetBkMode(canvas_.dc(), TRANSPARENT);
  }
  void TearDown() override {
    // Deselected first, as a font still in a DC must not be deleted. A test that selects its own
    // font has to take it out likewise.
    SelectObject(canvas_.dc(), oldFont_);
    DeleteObject(font_);
  }
  // Measures with whatever font and character spacing canvas_ has at the moment of the call.
  SIZE Extent(const char* text) {
    SIZE size{};
    GetTextExtentPoint32(canvas_.dc(), text, static_cast<int>(strlen(text)), &size);
    return size;
  }
  // Right and bottom edges are exclusive on both sides, so equal edges still count as inside.
  static bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }
  GdiCanvas canvas_{160, 60, kPaper};
  HFONT font_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
};

TEST_F(GdiText, HeightsFollowWindowsMeaningOfTheSign) {
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(canvas_.dc(), &tm));
  // With a negative height the 12 leaves out the internal leading; with a positive one, as below,
  // the 20 includes it.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12) << "negative: the character height";
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  HFONT cell = CreateFont(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(canvas_.dc(), cell);
  ASSERT_TRUE(GetTextMetrics(canvas_.dc(), &tm));
  EXPECT_NEAR(tm.tmHeight, 20, 1) << "positive: the cell height";
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  char face[LF_FACESIZE] = {};
  EXPECT_GT(GetTextFace(canvas_.dc(), sizeof(face), face), 0);
  EXPECT_STREQ(face, "Arial");
  SelectObject(canvas_.dc(), font_);
  DeleteObject(cell);
}

TEST_F(GdiText, ExtentsAddUpAndChineseCharactersAreAboutOneEmWide) {
  SIZE one = Extent("中");
  SIZE two = Extent("中文");
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_NEAR(one.cx, 12, 1);
  TEXTMETRIC tm{};
  GetTextMetrics(canvas_.dc(), &tm);
  EXPECT_EQ(one.cy, tm.tmHeight);
  EXPECT_LT(Extent("ii").cx, Extent("WW").cx);
  int fit = 0;
  SIZE size{};
  // Six bytes hold three characters, and there is room for exactly two, so the fit is 4. It counts
  // bytes and stops at a whole character.
  ASSERT_TRUE(GetTextExtentExPoint(canvas_.dc(), "中文字", 6, one.cx * 2, &fit, nullptr, &size));
  EXPECT_EQ(fit, 4) << "bytes of the characters that fit";
}

TEST_F(GdiText, AnExtentAloneEqualsTheLastPartialExtentAndFollowsTheSelectedFont) {
  const char* text = "设备-A12 中文ii";
  const int length = static_cast<int>(strlen(text));
  // The spacing is added for each character, so a missing or extra one at the end would make the
  // totals differ.
  SetTextCharacterExtra(canvas_.dc(), 1);
  std::vector<int> partial(length);
  SIZE withPartial{};
  // With no place given for the fit, the maximum extent of 0 is ignored and the whole text is
  // measured.
  ASSERT_TRUE(GetTextExtentExPoint(canvas_.dc(), text, length, 0, nullptr, partial.data(), &withPartial));
  EXPECT_EQ(Extent(text).cx, withPartial.cx);
  EXPECT_EQ(partial.back(), withPartial.cx);
  SetTextCharacterExtra(canvas_.dc(), 0);
  // Fonts measured in turn, each answering its own extent.
  HFONT large = CreateFont(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  // Small, large, then small again: widths remembered for the wrong font would make the last
  // measurement differ from the first.
  const SIZE small = Extent(text);
  SelectObject(canvas_.dc(), large);
  const SIZE big = Extent(text);
  SelectObject(canvas_.dc(), font_);
  EXPECT_EQ(small.cx, Extent(text).cx);
  EXPECT_NEAR(big.cx, 2 * small.cx, 2);
  DeleteObject(large);
}

// The extent alone is summed straight from the bytes; with partial extents the text is decoded first. Both read a
// text the same way: ASCII, double-byte characters, a lead byte with nothing after it, bytes that lead nothing.
TEST_F(GdiText, AnExtentAloneMeasuresEveryKindOfTextAsThePartialExtentsDo) {
  const std::vector<std::string> texts = {
      "",       "Cable A123", "0000042",      "设备-12345678",      "中文", "Ab中文cd 布线清单", "\xD6",
      "ab\xD6", "\x80x\xFFy", "中\xD6\x80文", std::string(300, 'W')};
  // With spacing, two readings that split the bytes into different numbers of characters also
  // differ in width, even where the glyph widths happen to agree.
  for (int extra : {0, 2}) {
    SetTextCharacterExtra(canvas_.dc(), extra);
    for (const std::string& text : texts) {
      const int length = static_cast<int>(text.size());
      // One element more than needed, so that the empty text still passes a usable array.
      std::vector<int> partial(length + 1);
      SIZE alone{}, withPartial{};
      ASSERT_TRUE(GetTextExtentPoint32(canvas_.dc(), text.data(), length, &alone));
      ASSERT_TRUE(GetTextExtentExPoint(canvas_.dc(), text.data(), length, 0, nullptr, partial.data(), &withPartial));
      EXPECT_EQ(alone.cx, withPartial.cx) << "\"" << text << "\", extra " << extra;
      EXPECT_EQ(alone.cy, withPartial.cy) << text;
      // The empty text has no last partial extent to read.
      if (length > 0) {
        EXPECT_EQ(partial[length - 1], alone.cx) << text;
      }
    }
  }
  SetTextCharacterExtra(canvas_.dc(), 0);
}

TEST_F(GdiText, TextOutDrawsInTheTextColourInsideItsCell) {
  const char* text = "Ab中文";
  SIZE size = Extent(text);
  ASSERT_TRUE(TextOut(canvas_.dc(), 10, 20, text, static_cast<int>(strlen(text))));
  RECT ink = canvas_.InkBox(kPaper);
  // The extent is the promise and the ink the test of it: no glyph pixel may fall outside the
  // measured cell.
  EXPECT_TRUE(Inside(ink, RECT{10, 20, 10 + size.cx, 20 + size.cy}))
      << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
  EXPECT_GT(canvas_.CountAll(kTextInk), 40);
  EXPECT_EQ(canvas_.CountAll(kTextInk) + canvas_.CountAll(kPaper), 160 * 60) << "aliased: no blended pixels";
}

TEST_F(GdiText, OpaqueBackgroundFillsExactlyTheCell) {
  SetBkMode(canvas_.dc(), OPAQUE);
  SetBkColor(canvas_.dc(), RGB(0, 0, 255));
  SIZE size = Extent("Hello");
  TextOut(canvas_.dc(), 5, 5, "Hello", 5);
  RECT cell{5, 5, 5 + size.cx, 5 + size.cy};
  // Both colours together fill the cell's area, so no paper shows through. The edges checked below
  // make sure the fill does not spill to the left, right or bottom.
  EXPECT_EQ(canvas_.Count(cell, RGB(0, 0, 255)) + canvas_.Count(cell, kTextInk), size.cx * size.cy);
  RECT box = canvas_.InkBox(kPaper);
  EXPECT_EQ(box.left, cell.left);
  EXPECT_EQ(box.right, cell.right);
  EXPECT_EQ(box.bottom, cell.bottom);
}

// The same point (80,30) becomes a different part of the cell in each case: its top left, its
// bottom right, or the middle of its baseline.
TEST_F(GdiText, AlignmentPlacesTheTextAroundThePoint) {
  SIZE size = Extent("Wx");
  TEXTMETRIC tm{};
  GetTextMetrics(canvas_.dc(), &tm);
  struct {
    UINT align;
    RECT cell;
  } cases[] = {
      {TA_LEFT | TA_TOP, {80, 30, 80 + size.cx, 30 + size.cy}},
      {TA_RIGHT | TA_BOTTOM, {80 - size.cx, 30 - size.cy, 80, 30}},
      {TA_CENTER | TA_BASELINE, {80 - size.cx / 2, 30 - tm.tmAscent, 80 - size.cx / 2 + size.cx, 30 + tm.tmDescent}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    canvas_.Fill(kPaper);
    SetTextAlign(canvas_.dc(), c.align);
    TextOut(canvas_.dc(), 80, 30, "Wx", 2);
    RECT ink = canvas_.InkBox(kPaper);
    EXPECT_TRUE(Inside(ink, c.cell)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    // Staying inside the cell would also hold for a fragment of the text; this asks for more than
    // half of its width.
    EXPECT_GT(ink.right - ink.left, size.cx / 2);
  }
  SetTextAlign(canvas_.dc(), TA_LEFT | TA_TOP);
}

TEST_F(GdiText, ExtTextOutClipsToItsRectangleAndFillsItWhenOpaque) {
  RECT clip{10, 10, 20, 30};
  SetBkColor(canvas_.dc(), RGB(0, 255, 0));
  // The text starts at x 5, left of the rectangle, and is wider than it, so clipping matters on
  // both sides. ETO_OPAQUE fills the rectangle although the background mode is transparent, which
  // is why the ink box equals it exactly.
  ExtTextOut(canvas_.dc(), 5, 12, ETO_CLIPPED | ETO_OPAQUE, &clip, "WWWW", 4, nullptr);
  RECT box = canvas_.InkBox(kPaper);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 30);
  EXPECT_GT(canvas_.Count(clip, kTextInk), 5);
}

TEST_F(GdiText, DrawTextCentresASingleLine) {
  RECT rect{20, 10, 140, 50};
  DrawText(canvas_.dc(), "居中", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT ink = canvas_.InkBox(kPaper);
  // The middle of the rectangle is (80,30). The tolerances allow for the blank margins glyphs have
  // within their cells.
  EXPECT_NEAR((ink.left + ink.right) / 2, 80, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 3);
  canvas_.Fill(kPaper);
  DrawText(canvas_.dc(), "右下", -1, &rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  ink = canvas_.InkBox(kPaper);
  EXPECT_GE(ink.right, 137);
  EXPECT_LE(ink.right, 140);
  EXPECT_GE(ink.bottom, 44);
  EXPECT_LE(ink.bottom, 50);
}

TEST_F(GdiText, WordBreakWrapsAndCalcRectMeasuresWithoutDrawing) {
  TEXTMETRIC tm{};
  GetTextMetrics(canvas_.dc(), &tm);
  SIZE two = Extent("word word");
  // Exactly wide enough for two words. The space at the break hangs over the edge without
  // counting, so the third word alone moves to line two.
  RECT rect{0, 0, two.cx, 0};
  int height = DrawText(canvas_.dc(), "word word word", -1, &rect, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(height, 2 * tm.tmHeight) << "the space before the third word does not count";
  EXPECT_EQ(rect.bottom, height);
  EXPECT_EQ(rect.right, two.cx);
  // One pixel less and the second word no longer fits beside the first, which gives three lines.
  rect = RECT{0, 0, two.cx - 1, 0};
  EXPECT_EQ(DrawText(canvas_.dc(), "word word word", -1, &rect, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(canvas_.CountAll(kTextInk), 0);

  RECT lines{0, 0, 160, 0};
  // The carriage return and line feed make one break together, so there are two breaks and three
  // lines.
  EXPECT_EQ(DrawText(canvas_.dc(), "一\r\n二\n三", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  SIZE chinese = Extent("中");
  RECT narrow{0, 0, chinese.cx * 3, 0};
  // Nine characters without a space, three to a line: a break is allowed between any two of these.
  EXPECT_EQ(DrawText(canvas_.dc(), "中文可以在字间断开", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
}

TEST_F(GdiText, EndEllipsisKeepsTheTextInsideAndMnemonicsAreUnderlined) {
  RECT rect{0, 0, 50, 20};
  // DT_NOCLIP turns clipping off, so only the shortening by the ellipsis can keep the ink within
  // 50 pixels.
  DrawText(canvas_.dc(), "a long line that does not fit", -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(canvas_.InkBox(kPaper).right, 50);

  TEXTMETRIC tm{};
  GetTextMetrics(canvas_.dc(), &tm);
  // No letter of "File" reaches below the baseline, so ink in these rows can only be the
  // underline.
  RECT below{0, tm.tmAscent + 1, 160, tm.tmHeight};  // between the baseline and the cell's bottom
  for (UINT flags : {0u, static_cast<UINT>(DT_HIDEPREFIX)}) {
    canvas_.Fill(kPaper);
    RECT line{0, 0, 160, 30};
    DrawText(canvas_.dc(), "&File", -1, &line, DT_SINGLELINE | flags);
    int underline = canvas_.Count(below, kTextInk);
    if (flags) {
      EXPECT_EQ(underline, 0);
    } else {
      EXPECT_GE(underline, 4) << canvas_.Picture(kTextInk);
    }
  }
  SIZE plain = Extent("File");
  canvas_.Fill(kPaper);
  RECT calc{0, 0, 0, 0};
  DrawText(canvas_.dc(), "&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.right, plain.cx) << "the prefix takes no room";
  // With DT_NOPREFIX the ampersand is an ordinary character and takes up width.
  DrawText(canvas_.dc(), "&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_GT(calc.right, plain.cx);
}

// A font's escapement turns the line counter-clockwise about its reference point, the characters with it.
TEST_F(GdiText, AnEscapementTurnsTheLineAboutItsReferencePoint) {
  const char* text = "Wx中文";
  const int length = static_cast<int>(strlen(text));
  SIZE size = Extent(text);
  TEXTMETRIC tm{};
  GetTextMetrics(canvas_.dc(), &tm);
  SetTextAlign(canvas_.dc(), TA_LEFT | TA_BASELINE);
  GdiCanvas tall(60, 160, kPaper);
  // The font is in two DCs now. This canvas is local and gone before TearDown deletes the font.
  SelectObject(tall.dc(), font_);
  SetTextColor(tall.dc(), kTextInk);
  SetBkMode(tall.dc(), TRANSPARENT);
  SetTextAlign(tall.dc(), TA_LEFT | TA_BASELINE);
  TextOut(canvas_.dc(), 10, 40, text, length);
  // The level text's pixel count is the measure for both turned versions; a fifth either way
  // allows for glyphs rasterised at another angle.
  const int level = canvas_.CountAll(kTextInk);

  // A quarter turn: the line runs up from the point, its top to the left.
  HFONT up = CreateFont(-12, 0, 900, 900, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ old = SelectObject(tall.dc(), up);
  ASSERT_TRUE(TextOut(tall.dc(), 30, 140, text, length));
  RECT ink = tall.InkBox(kPaper);
  // Turned, the width becomes height: the line spans y 140 - cx to 140, with the ascent to the
  // left of x 30 and the descent to the right. One pixel of slack on each side takes up rounding.
  EXPECT_TRUE(Inside(ink, RECT{30 - tm.tmAscent - 1, 140 - size.cx - 1, 30 + tm.tmDescent + 1, 141}))
      << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom << "\n"
      << tall.Picture(kTextInk);
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << tall.Picture(kTextInk);
  EXPECT_NEAR(tall.CountAll(kTextInk), level, level / 5) << "the same glyphs, turned";
  EXPECT_EQ(tall.CountAll(kTextInk) + tall.CountAll(kPaper), 60 * 160) << "aliased: no blended pixels";

  // Opaque: the cell turns with the text.
  tall.Fill(kPaper);
  SetBkMode(tall.dc(), OPAQUE);
  SetBkColor(tall.dc(), RGB(0, 0, 255));
  TextOut(tall.dc(), 30, 140, text, length);
  const int cell = tall.CountAll(RGB(0, 0, 255)) + tall.CountAll(kTextInk);
  // The turned cell keeps its area of cx * cy. The slack is the cell's perimeter, about one pixel
  // along each edge.
  EXPECT_NEAR(cell, size.cx * size.cy, (size.cx + size.cy) * 2);
  EXPECT_LE(tall.InkBox(kPaper).right - tall.InkBox(kPaper).left, size.cy + 1);
  SelectObject(tall.dc(), old);
  DeleteObject(up);

  // Half a turn: the line runs left of the point, upside down, above its baseline's reflection.
  canvas_.Fill(kPaper);
  HFONT down = CreateFont(-12, 0, 1800, 1800, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  old = SelectObject(canvas_.dc(), down);
  TextOut(canvas_.dc(), 120, 20, text, length);
  ink = canvas_.InkBox(kPaper);
  // Ascent and descent change places: the ink may reach the ascent below y 20 but only the descent
  // above it.
  EXPECT_TRUE(Inside(ink, RECT{120 - size.cx - 1, 20 - tm.tmDescent - 1, 121, 20 + tm.tmAscent + 1}))
      << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom << "\n"
      << canvas_.Picture(kTextInk);
  EXPECT_NEAR(canvas_.CountAll(kTextInk), level, level / 5);
  SelectObject(canvas_.dc(), old);
  DeleteObject(down);
}

TEST_F(GdiText, TheClipRegionCutsText) {
  IntersectClipRect(canvas_.dc(), 0, 0, 14, 60);
  // Eight wide letters from x 2 run far beyond the clip edge at 14, so an unclipped drawing would
  // fail the first check; the second makes sure that something was drawn at all.
  TextOut(canvas_.dc(), 2, 2, "WWWWWWWW", 8);
  EXPECT_LE(canvas_.InkBox(kPaper).right, 14);
  EXPECT_GT(canvas_.CountAll(kTextInk), 10);
}

}  // namespace
