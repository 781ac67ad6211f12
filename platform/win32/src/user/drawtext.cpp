// DrawText: lines broken at line ends and, with DT_WORDBREAK, between words (and between Chinese characters),
// tabs, the & mnemonic prefix, end ellipsis, alignment in the rectangle, and DT_CALCRECT measurement.
#include <cmath>
#include <cstring>

#include "gdi/textpaint.h"

using namespace pf;

namespace {

struct Line {
  std::u32string chars;
  int prefix = -1;  // index of the underlined mnemonic character
};

bool IsWide(char32_t c) { return c >= 0x2E80; }

// Removes the & prefixes: "&&" stands for "&", "&x" underlines x.
Line StripPrefix(const std::u32string& text, UINT format) {
  Line line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && !(format & DT_NOPREFIX)) {
      if (i + 1 < text.size() && text[i + 1] == U'&') {
        line.chars.push_back(U'&');
        ++i;
        continue;
      }
      if (i + 1 < text.size() && !(format & DT_HIDEPREFIX)) line.prefix = static_cast<int>(line.chars.size());
      continue;
    }
    line.chars.push_back(text[i]);
  }
  return line;
}

// Tabs become spaces up to the next stop, every eight average character widths.
std::u32string ExpandTabs(const std::u32string& text, RealizedFont& font) {
  std::u32string out;
  int stop = 8 * font.Metrics().aveCharWidth;
  int space = std::max(font.Advance(U' '), 1);
  int x = 0;
  for (char32_t c : text) {
    if (c != U'\t') {
      out.push_back(c);
      x += font.Advance(c);
      continue;
    }
    int next = (x / stop + 1) * stop;
    while (x < next) {
      out.push_back(U' ');
      x += space;
    }
  }
  return out;
}

std::vector<std::u32string> SplitLines(const std::u32string& text, UINT format) {
  std::vector<std::u32string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (format & DT_SINGLELINE) {
      if (c != U'\r' && c != U'\n') lines.back().push_back(c);
      continue;
    }
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(c);
  }
  return lines;
}

// Breaks a line into rows that fit `width`: after spaces, or between wide characters; a word wider than the
// rectangle stays whole, as DrawText leaves it.
std::vector<std::u32string> WrapLine(const std::u32string& line, RealizedFont& font, int width) {
  std::vector<std::u32string> out;
  std::u32string current;
  int currentWidth = 0;
  size_t i = 0;
  while (i < line.size()) {
    // The next unit: a run of spaces, a wide character, or a word of narrow characters.
    size_t j = i + 1;
    if (line[i] == U' ') {
      while (j < line.size() && line[j] == U' ') ++j;
    } else if (!IsWide(line[i])) {
      while (j < line.size() && line[j] != U' ' && !IsWide(line[j])) ++j;
    }
    std::u32string unit = line.substr(i, j - i);
    int unitWidth = TextWidth(font, unit, 0);
    if (unit[0] != U' ' && !current.empty() && currentWidth + unitWidth > width) {
      while (!current.empty() && current.back() == U' ') current.pop_back();
      out.push_back(current);
      current.clear();
      currentWidth = 0;
    }
    if (!(unit[0] == U' ' && current.empty() && !out.empty())) {  // spaces that start a wrapped line are dropped
      current += unit;
      currentWidth += unitWidth;
    }
    i = j;
  }
  out.push_back(current);
  return out;
}

// Cuts the line and ends it with "..." so that it fits `width`.
void AddEllipsis(Line& line, RealizedFont& font, int width) {
  if (TextWidth(font, line.chars, 0) <= width) return;
  const std::u32string dots = U"...";
  int dotsWidth = TextWidth(font, dots, 0);
  while (!line.chars.empty() && TextWidth(font, line.chars, 0) + dotsWidth > width) line.chars.pop_back();
  if (line.prefix >= static_cast<int>(line.chars.size())) line.prefix = -1;
  line.chars += dots;
}

}  // namespace

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  auto dc = DcOf(hdc);
  if (!dc || !lprc || (!lpchText && cchText != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto font = DcFont(*dc);
  if (!font) return 0;
  int length = cchText < 0 ? static_cast<int>(std::strlen(lpchText)) : cchText;
  std::u32string text = DecodeGbk(lpchText, length);
  if (format & DT_EXPANDTABS) text = ExpandTabs(text, *font);

  RECT area = SurfaceRect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
  int width = area.right - area.left;
  const FontMetrics& m = font->Metrics();
  int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);

  std::vector<Line> lines;
  for (const std::u32string& raw : SplitLines(text, format)) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      // The prefix is taken out before wrapping so that "&" takes no room; the mnemonic follows its character.
      Line whole = StripPrefix(raw, format);
      size_t consumed = 0;
      for (const std::u32string& row : WrapLine(whole.chars, *font, width)) {
        Line line;
        line.chars = row;
        size_t start = whole.chars.find(row, consumed);
        if (start == std::u32string::npos) start = consumed;
        if (whole.prefix >= static_cast<int>(start) && whole.prefix < static_cast<int>(start + row.size()))
          line.prefix = whole.prefix - static_cast<int>(start);
        consumed = start + row.size();
        lines.push_back(line);
      }
    } else {
      lines.push_back(StripPrefix(raw, format));
    }
  }
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (Line& line : lines) AddEllipsis(line, *font, width);

  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, TextWidth(*font, line.chars, 0));
  int totalHeight = lineHeight * static_cast<int>(lines.size());
  double sx = std::max(ScaleX(*dc), 1e-9), sy = std::max(ScaleY(*dc), 1e-9);
  int logicalHeight = static_cast<int>(std::lround(totalHeight / sy));

  if (format & DT_CALCRECT) {
    // The rectangle takes the widest line's width, narrower or wider than it was.
    lprc->right = lprc->left + static_cast<int>(std::lround(widest / sx));
    lprc->bottom = lprc->top + logicalHeight;
    return logicalHeight;
  }

  int top = area.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = area.top + (area.bottom - area.top - totalHeight) / 2;
    else if (format & DT_BOTTOM)
      top = area.bottom - totalHeight;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &area;
  dc->PullBits();
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    int lineWidth = TextWidth(*font, line.chars, 0);
    int x = area.left;
    if (format & DT_CENTER)
      x = area.left + (width - lineWidth) / 2;
    else if (format & DT_RIGHT)
      x = area.right - lineWidth;
    int y = top + lineHeight * static_cast<int>(i);
    if (dc->at.bkMode == OPAQUE) PaintBackground(*dc, RECT{x, y, x + lineWidth, y + m.height}, clip);
    TextPaint paint;
    paint.cell = POINT{x, y};
    paint.clip = clip;
    paint.color = dc->at.textColor;
    paint.underline = dc->at.fontObject->log.lfUnderline != 0;
    paint.strikeOut = dc->at.fontObject->log.lfStrikeOut != 0;
    paint.prefixIndex = line.prefix;
    PaintText(*dc, *font, line.chars, paint);
  }
  dc->PushBits();
  int bottom = top - area.top + totalHeight;
  return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? static_cast<int>(std::lround(bottom / sy))
                                                                         : logicalHeight;
}
