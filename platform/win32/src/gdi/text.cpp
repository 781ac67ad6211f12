// Text output and measurement: TextOut, ExtTextOut, the extent and metric functions. Texts are GBK, drawn as
// Unicode through the DC's font; the alignment flags place the text around the reference point.
#include <cmath>
#include <cstring>

#include "textpaint.h"

#include "printer.h"

namespace pf {

namespace {

// The font realised last on a thread, and for what.
struct LastFont {
  ~LastFont();
  std::shared_ptr<FontObject> object;
  double scale = 0;
  LOGFONTA log{};
  std::shared_ptr<RealizedFont> font;
};

// Set once the thread's note is destroyed: text measured by destructors that run after it (a static object's, at
// exit) is realised without it.
thread_local bool t_lastFontGone = false;

LastFont::~LastFont() { t_lastFontGone = true; }

// The LOGFONT of the DC's font at the DC's scale.
LOGFONTA ScaledLog(const DcObject& dc, double scale) {
  LOGFONTA log = dc.at.fontObject->log;
  log.lfHeight = static_cast<LONG>(std::lround(log.lfHeight * scale));
  if (dc.at.fontObject->log.lfHeight != 0 && log.lfHeight == 0)
    log.lfHeight = dc.at.fontObject->log.lfHeight < 0 ? -1 : 1;
  return log;
}

}  // namespace

RealizedFont* DcFont(const DcObject& dc) {
  if (!dc.at.fontObject) return nullptr;
  const double scale = ScaleY(dc);
  // Realised fonts live as long as the process.
  if (t_lastFontGone) return RealizeFont(ScaledLog(dc, scale)).get();
  // Texts are mostly measured and drawn many at a time in one font: the font realised last for this thread is
  // answered again for the same font object at the same scale (an object's LOGFONT never changes), or for the same
  // LOGFONT.
  thread_local LastFont last;
  if (last.font && last.object == dc.at.fontObject && last.scale == scale) return last.font.get();
  const LOGFONTA log = ScaledLog(dc, scale);
  std::shared_ptr<RealizedFont> font =
      last.font && std::memcmp(&last.log, &log, sizeof log) == 0 ? last.font : RealizeFont(log);
  if (font) {
    last.object = dc.at.fontObject;
    last.scale = scale;
    last.log = log;
    last.font = font;
  }
  return font.get();
}

int TextWidth(RealizedFont& font, const std::u32string& chars, int charExtra) { return font.Width(chars, charExtra); }

namespace {

// The mask turned about the pivot by the escapement, cut to the clip: each pixel whose centre, turned back, falls
// on a set pixel of the level mask is set.
Mask Turned(const Mask& level, int escapement, POINT pivot, const RECT* clip) {
  const double angle = escapement * M_PI / 1800.0;
  const double c = std::cos(angle), s = std::sin(angle);
  // Level offsets (dx, dy) from the pivot go to (dx c + dy s, -dx s + dy c) on the screen, whose y runs down.
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (double x : {double(level.box.left), double(level.box.right)})
    for (double y : {double(level.box.top), double(level.box.bottom)}) {
      const double dx = x - pivot.x, dy = y - pivot.y;
      const double tx = pivot.x + dx * c + dy * s, ty = pivot.y - dx * s + dy * c;
      left = std::min(left, tx), right = std::max(right, tx), top = std::min(top, ty), bottom = std::max(bottom, ty);
    }
  RECT box{LONG(std::floor(left)), LONG(std::floor(top)), LONG(std::ceil(right)) + 1, LONG(std::ceil(bottom)) + 1};
  if (clip) box = Intersect(box, *clip);
  Mask turned(box);
  for (int y = turned.box.top; y < turned.box.bottom; ++y)
    for (int x = turned.box.left; x < turned.box.right; ++x) {
      const double tx = x + 0.5 - pivot.x, ty = y + 0.5 - pivot.y;
      const int lx = int(std::floor(pivot.x + tx * c - ty * s)), ly = int(std::floor(pivot.y + tx * s + ty * c));
      if (lx >= level.box.left && lx < level.box.right && ly >= level.box.top && ly < level.box.bottom &&
          level.cover[static_cast<size_t>(ly - level.box.top) * level.Width() + (lx - level.box.left)])
        turned.At(x, y) = 1;
    }
  return turned;
}

}  // namespace

void PaintBackground(DcObject& dc, const RECT& rect, const RECT* clip, int escapement, POINT pivot) {
  RECT area = clip && escapement == 0 ? Intersect(rect, *clip) : rect;
  if (IsEmpty(area)) return;
  Mask mask(area);
  std::fill(mask.cover.begin(), mask.cover.end(), 1);
  if (escapement != 0) mask = Turned(mask, escapement, pivot, clip);
  PaintMaskColor(dc, mask, dc.at.bkColor, false);
}

void PaintText(DcObject& dc, RealizedFont& font, const std::u32string& chars, const TextPaint& paint) {
  if (dc.printer) {
    PrinterPaintText(dc, font, chars, paint);
    return;
  }
  const FontMetrics& m = font.Metrics();
  int width = 0;
  for (size_t i = 0; i < chars.size(); ++i)
    width += paint.advances.empty() ? font.Advance(chars[i]) + paint.charExtra : paint.advances[i];
  // Glyphs may reach beyond their cell (italics, overhangs): the mask leaves room.
  int margin = m.height;
  RECT box{paint.cell.x - margin, paint.cell.y, paint.cell.x + width + margin, paint.cell.y + m.height};
  if (paint.clip && paint.escapement == 0) box = Intersect(box, *paint.clip);
  if (IsEmpty(box)) return;
  Mask mask(box);
  int baseline = paint.cell.y + m.ascent;
  int x = paint.cell.x;
  auto line = [&](int from, int to, int y) {
    for (int t = 0; t < m.lineThickness; ++t)
      for (int px = from; px < to; ++px) mask.Set(px, y + t, 1);
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    int advance = paint.advances.empty() ? font.Advance(chars[i]) + paint.charExtra : paint.advances[i];
    font.Glyph(chars[i], [&](int gx, int gy) { mask.Set(x + gx, baseline + gy, 1); });
    if (static_cast<int>(i) == paint.prefixIndex) line(x, x + font.Advance(chars[i]), baseline + m.underlinePosition);
    x += advance;
  }
  if (paint.underline) line(paint.cell.x, x, baseline + m.underlinePosition);
  if (paint.strikeOut) line(paint.cell.x, x, baseline - m.strikeoutPosition);
  if (paint.escapement != 0) mask = Turned(mask, paint.escapement, paint.pivot, paint.clip);
  PaintMaskColor(dc, mask, dc.at.textColor, false);
}

}  // namespace pf

using namespace pf;

namespace {

std::u32string Characters(LPCSTR text, int length, std::vector<int>* offsets = nullptr) {
  if (!text) return std::u32string();
  if (length < 0) length = static_cast<int>(std::strlen(text));
  return DecodeGbk(text, length, offsets);
}

// Draws a line of text at a logical reference point as the alignment says; `dx` (per byte, as ExtTextOutA takes
// it) overrides the advances.
BOOL DrawLine(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, int c, const INT* lpDx) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (c < 0 || (c > 0 && !lpString)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<int> offsets;
  std::u32string chars = Characters(lpString, c, &offsets);
  auto font = DcFont(*dc);
  if (!font && !chars.empty()) return FALSE;
  dc->PullBits();
  RECT clipRect{};
  const RECT* clip = nullptr;
  if (lprect) clipRect = SurfaceRect(*dc, lprect->left, lprect->top, lprect->right, lprect->bottom);
  if (lprect && (options & ETO_CLIPPED)) clip = &clipRect;
  if (lprect && (options & ETO_OPAQUE)) PaintBackground(*dc, clipRect, nullptr);
  if (chars.empty() || !font) {
    dc->PushBits();
    return TRUE;
  }
  TextPaint paint;
  paint.charExtra = static_cast<int>(std::lround(dc->at.charExtra * ScaleX(*dc)));
  if (lpDx) {
    for (size_t i = 0; i < chars.size(); ++i) {
      int advance = 0;
      for (int b = offsets[i]; b < offsets[i + 1]; ++b) advance += lpDx[b];
      paint.advances.push_back(static_cast<int>(std::lround(advance * ScaleX(*dc))));
    }
  }
  const FontMetrics& m = font->Metrics();
  int width = 0;
  for (size_t i = 0; i < chars.size(); ++i)
    width += paint.advances.empty() ? font->Advance(chars[i]) + paint.charExtra : paint.advances[i];
  UINT align = dc->at.textAlign;
  POINT reference = (align & TA_UPDATECP) ? dc->at.position : POINT{x, y};
  POINT at = SurfacePoint(*dc, reference.x, reference.y);
  if ((align & TA_CENTER) == TA_CENTER)
    at.x -= width / 2;
  else if (align & TA_RIGHT)
    at.x -= width;
  if ((align & TA_BASELINE) == TA_BASELINE)
    at.y -= m.ascent;
  else if (align & TA_BOTTOM)
    at.y -= m.height;
  paint.cell = at;
  paint.clip = clip;
  paint.color = dc->at.textColor;
  paint.underline = dc->at.fontObject->log.lfUnderline != 0;
  paint.strikeOut = dc->at.fontObject->log.lfStrikeOut != 0;
  // A font with an escapement turns the line about its reference point (the characters turn with it, as a
  // TrueType font's do in the compatible graphics mode).
  paint.escapement = dc->at.fontObject->log.lfEscapement % 3600;
  paint.pivot = SurfacePoint(*dc, reference.x, reference.y);
  if (dc->at.bkMode == OPAQUE && !(lprect && (options & ETO_OPAQUE)))
    PaintBackground(*dc, RECT{at.x, at.y, at.x + width, at.y + m.height}, clip, paint.escapement, paint.pivot);
  PaintText(*dc, *font, chars, paint);
  if (align & TA_UPDATECP) {
    // The current position moves past the text (left aligned) or stays (right aligned).
    double step = width / std::max(ScaleX(*dc), 1e-9);
    if (!(align & TA_RIGHT)) dc->at.position.x += static_cast<LONG>(std::lround(step));
  }
  dc->PushBits();
  return TRUE;
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  return DrawLine(hdc, x, y, 0, nullptr, lpString, c, nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx) {
  return DrawLine(hdc, x, y, options, lprect, lpString, static_cast<int>(c), lpDx);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize) {
  const DcObject* dc = DcInUse(hdc);
  if (!dc || !lpSize || cchString < 0 || (cchString > 0 && !lpszString)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto font = DcFont(*dc);
  if (!font) return FALSE;
  double sx = std::max(ScaleX(*dc), 1e-9), sy = std::max(ScaleY(*dc), 1e-9);
  int extra = static_cast<int>(std::lround(dc->at.charExtra * sx));
  if (!lpnFit && !lpnDx) {
    // The extent alone: the advances summed at once, straight from the bytes (texts are measured in great numbers).
    const int width = font->GbkWidth(lpszString, cchString, extra);
    const int height = font->Metrics().height;
    lpSize->cx = sx == 1 ? width : static_cast<LONG>(std::lround(width / sx));
    lpSize->cy = sy == 1 ? height : static_cast<LONG>(std::lround(height / sy));
    return TRUE;
  }
  std::vector<int> offsets;
  std::u32string chars = Characters(lpszString, cchString, &offsets);
  int width = 0, fit = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    width += font->Advance(chars[i]) + extra;
    int logical = static_cast<int>(std::lround(width / sx));
    if (logical <= nMaxExtent) fit = offsets[i + 1];
    // The partial extents are per byte: both bytes of a double-byte character end at the character's end.
    if (lpnDx)
      for (int b = offsets[i]; b < offsets[i + 1]; ++b) lpnDx[b] = logical;
  }
  if (lpnFit) *lpnFit = fit;
  lpSize->cx = static_cast<LONG>(std::lround(width / sx));
  lpSize->cy = static_cast<LONG>(std::lround(font->Metrics().height / sy));
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  return GetTextExtentExPointA(hdc, lpString, c, 0, nullptr, nullptr, psizl);
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
  return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  auto dc = DcOf(hdc);
  if (!dc || !lptm) return FALSE;
  auto font = DcFont(*dc);
  if (!font) return FALSE;
  const FontMetrics& m = font->Metrics();
  const LOGFONTA& log = dc->at.fontObject->log;
  double sy = std::max(ScaleY(*dc), 1e-9), sx = std::max(ScaleX(*dc), 1e-9);
  auto ly = [sy](int v) { return static_cast<LONG>(std::lround(v / sy)); };
  auto lx = [sx](int v) { return static_cast<LONG>(std::lround(v / sx)); };
  *lptm = TEXTMETRICA{};
  lptm->tmHeight = ly(m.height);
  lptm->tmAscent = ly(m.ascent);
  lptm->tmDescent = ly(m.descent);
  lptm->tmInternalLeading = ly(m.internalLeading);
  lptm->tmExternalLeading = ly(m.externalLeading);
  lptm->tmAveCharWidth = lx(m.aveCharWidth);
  lptm->tmMaxCharWidth = lx(m.maxCharWidth);
  lptm->tmWeight = log.lfWeight ? log.lfWeight : FW_NORMAL;
  lptm->tmDigitizedAspectX = 96;
  lptm->tmDigitizedAspectY = 96;
  lptm->tmFirstChar = 0x20;
  lptm->tmLastChar = 0xFF;
  lptm->tmDefaultChar = 0x1F;
  lptm->tmBreakChar = 0x20;
  lptm->tmItalic = log.lfItalic;
  lptm->tmUnderlined = log.lfUnderline;
  lptm->tmStruckOut = log.lfStrikeOut;
  // As on Windows, the "fixed pitch" bit is set for a variable-pitch font.
  lptm->tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                             (log.lfPitchAndFamily & 0xF0));
  lptm->tmCharSet = log.lfCharSet == DEFAULT_CHARSET ? GB2312_CHARSET : log.lfCharSet;
  return TRUE;
}

// The face name the font was asked for (the name a program selected); an empty name is the system's default face.
int GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
  auto dc = DcOf(hdc);
  if (!dc || !dc->at.fontObject) return 0;
  std::string face(dc->at.fontObject->log.lfFaceName, strnlen(dc->at.fontObject->log.lfFaceName, LF_FACESIZE));
  if (face.empty()) face = "宋体";
  if (!lpName) return static_cast<int>(face.size()) + 1;
  if (c <= 0) return 0;
  size_t n = std::min(face.size(), static_cast<size_t>(c - 1));
  std::memcpy(lpName, face.data(), n);
  lpName[n] = '\0';
  return static_cast<int>(n);
}

BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  auto dc = DcOf(hdc);
  if (!dc || !lpBuffer || iLast < iFirst) return FALSE;
  auto font = DcFont(*dc);
  if (!font) return FALSE;
  double sx = std::max(ScaleX(*dc), 1e-9);
  for (UINT code = iFirst; code <= iLast; ++code) {
    // A code above 0xFF is a double-byte character, lead byte first.
    char bytes[2] = {static_cast<char>(code > 0xFF ? code >> 8 : code), static_cast<char>(code & 0xFF)};
    std::u32string chars = DecodeGbk(code > 0xFF ? bytes : bytes + 1, code > 0xFF ? 2 : 1);
    lpBuffer[code - iFirst] = static_cast<int>(std::lround(TextWidth(*font, chars, 0) / sx));
  }
  return TRUE;
}
