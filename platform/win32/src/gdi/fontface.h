// Fonts as GDI realises them: a LOGFONT matched through the project's fontconfig file to a FreeType face, sized the
// way Windows sizes TrueType fonts, with its metrics and aliased glyphs. Private to the library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

typedef struct _cairo cairo_t;

namespace pf {

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  bool fixedPitch = false;
  int underlinePosition = 1;  // below the baseline, pixels
  int lineThickness = 1;
  int strikeoutPosition = 0;  // above the baseline, pixels
};

class RealizedFont {
 public:
  virtual ~RealizedFont() = default;
  virtual const FontMetrics& Metrics() const = 0;
  // The advance of a character in pixels.
  virtual int Advance(char32_t c) = 0;
  // The sum of the characters' advances, each with `charExtra` added.
  virtual int Width(const std::u32string& chars, int charExtra) = 0;
  // The same for a GBK text, decoded as DecodeGbk decodes it, without making the characters.
  virtual int GbkWidth(const char* text, int length, int charExtra) = 0;
  // Calls `pixel` for every set pixel of the character's glyph, relative to the pen at (0, baseline).
  virtual void Glyph(char32_t c, const std::function<void(int, int)>& pixel) = 0;
  // Draws the characters as text (glyphs of the font's faces, so that the output keeps them as text), each at its
  // x on the baseline, in the context's units of pixels and its current source.
  virtual void ShowGlyphs(cairo_t* cr, const std::u32string& chars, const std::vector<double>& xs, double baseline) = 0;
};

// The font for a LOGFONT whose height is already in device pixels; null (with the reason in the platform log) when
// no font can be found at all.
std::shared_ptr<RealizedFont> RealizeFont(const LOGFONTA& log);

// A GBK text as characters, with the byte offset at which each starts (and one more entry: the text's length).
std::u32string DecodeGbk(const char* text, int length, std::vector<int>* offsets = nullptr);

}  // namespace pf
