// Font matching and rendering: fontconfig with the project's own configuration (embedded in the library) chooses
// the file, FreeType renders aliased glyphs; heights follow Windows (negative: character height, positive: cell).
#include "fontface.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <pflog.h>
#include <pftext.h>

#include "kernel/gbk.h"
#include "kernel/iconvtext.h"

namespace pf {

namespace {

const char kFontsConf[] =
#include "fontsconf.inc"
    ;

// The character used when neither the font nor the CJK fallback has a glyph: GDI's default character.
constexpr char32_t kDefaultChar = U'?';

struct FontLibrary {
  std::mutex mutex;
  FcConfig* config = nullptr;
  FT_Library freetype = nullptr;
  bool failed = false;
};

FontLibrary& Library() {
  static FontLibrary* library = [] {
    auto* lib = new FontLibrary;  // never destroyed: fonts may be used during exit
    if (FT_Init_FreeType(&lib->freetype) != 0) {
      PfLog("GDI: FreeType could not start; no text can be drawn");
      lib->failed = true;
      return lib;
    }
    lib->config = FcConfigCreate();
    if (!lib->config ||
        !FcConfigParseAndLoadFromMemory(lib->config, reinterpret_cast<const FcChar8*>(kFontsConf), FcTrue) ||
        !FcConfigBuildFonts(lib->config)) {
      PfLog("GDI: the font configuration could not be loaded; no text can be drawn");
      lib->failed = true;
    }
    return lib;
  }();
  return *library;
}

struct FontFile {
  std::string path;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  bool operator<(const FontFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
};

// The file that fontconfig chooses for a family (UTF-8), weight and italic flag.
bool MatchFile(FontLibrary& lib, const std::string& familyUtf8, int weight, bool italic, FontFile& file) {
  FcPattern* pattern = FcPatternCreate();
  if (!familyUtf8.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(lib.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(lib.config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) {
    file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &file.weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &file.slant);
  }
  FcPatternDestroy(match);
  return ok;
}

FT_Face OpenFace(FontLibrary& lib, const FontFile& file) {
  static std::map<FontFile, FT_Face> faces;  // kept for the process's life; sizes are set per use
  auto found = faces.find(file);
  if (found != faces.end()) return found->second;
  FT_Face face = nullptr;
  if (FT_New_Face(lib.freetype, file.path.c_str(), file.index, &face) != 0) return nullptr;
  faces.emplace(file, face);
  return face;
}

// One GBK code (one or two bytes) as a character; U+FFFD when it has none.
char32_t ConvertGbk(const char* bytes, int size) {
  std::string utf16;
  if (ConvertText(Encoding::Gbk, Encoding::Utf16, std::string_view(bytes, size), utf16, OnInvalid::Replace) &&
      utf16.size() >= 2) {
    char16_t unit;
    std::memcpy(&unit, utf16.data(), 2);
    return unit;
  }
  return U'\uFFFD';
}

// A double-byte code's character, converted once and then remembered (0 until converted).
char32_t GbkPair(const char* bytes) {
  static std::atomic<char32_t> pairs[0x10000];
  std::atomic<char32_t>& slot = pairs[static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1])];
  char32_t c = slot.load(std::memory_order_relaxed);
  if (c == 0) {
    c = ConvertGbk(bytes, 2);
    slot.store(c, std::memory_order_relaxed);
  }
  return c;
}

// Calls `each` (character, byte offset) for every character of a GBK text: a lead byte with a byte after it is one
// double-byte character, any other byte a character of its own.
template <typename Each>
void ForEachGbkCharacter(const char* text, int length, Each each) {
  int i = 0;
  while (i < length) {
    const unsigned char first = static_cast<unsigned char>(text[i]);
    if (first < 0x80) {
      each(static_cast<char32_t>(first), i);
      ++i;
    } else if (IsGbkLead(first) && i + 1 < length) {
      each(GbkPair(text + i), i);
      i += 2;
    } else {
      each(ConvertGbk(text + i, 1), i);
      ++i;
    }
  }
}

class FreeTypeFont : public RealizedFont {
 public:
  FreeTypeFont(FT_Face face, FT_Face fallback, double ppem, bool emboldened, bool italic)
      : face_(face), fallback_(fallback), ppem_(ppem), embolden_(emboldened), italic_(italic) {
    ComputeMetrics();
    for (char32_t c = 0; c < kBasicPlane; ++c) basicAdvances_[c].store(-1, std::memory_order_relaxed);
  }

  const FontMetrics& Metrics() const override { return metrics_; }

  int Advance(char32_t c) override {
    std::lock_guard<std::mutex> guard(Library().mutex);
    return AdvanceLocked(c);
  }

  int Width(const std::u32string& chars, int charExtra) override {
    std::lock_guard<std::mutex> guard(Library().mutex);
    int width = 0;
    for (char32_t c : chars) width += AdvanceLocked(c) + charExtra;
    return width;
  }

  // Texts whose characters were all measured before are summed without the library's lock.
  int GbkWidth(const char* text, int length, int charExtra) override {
    int width = 0;
    bool known = true;
    ForEachGbkCharacter(text, length, [&](char32_t c, int) {
      const int advance = c < kBasicPlane ? basicAdvances_[c].load(std::memory_order_relaxed) : -1;
      known = known && advance >= 0;
      width += advance + charExtra;
    });
    if (known) return width;
    std::lock_guard<std::mutex> guard(Library().mutex);
    width = 0;
    ForEachGbkCharacter(text, length, [&](char32_t c, int) { width += AdvanceLocked(c) + charExtra; });
    return width;
  }

  void Glyph(char32_t c, const std::function<void(int, int)>& pixel) override {
    std::vector<std::pair<int, int>> points;
    {
      std::lock_guard<std::mutex> guard(Library().mutex);
      if (!LoadGlyph(c)) return;
      if (slot_->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (embolden_) FT_Outline_Embolden(&slot_->outline, 64);
        if (italic_) {
          FT_Matrix shear{0x10000, 0x5800, 0, 0x10000};  // about 19 degrees, as GDI slants a simulated italic
          FT_Outline_Transform(&slot_->outline, &shear);
        }
      }
      if (FT_Render_Glyph(slot_, FT_RENDER_MODE_MONO) != 0) return;
      const FT_Bitmap& bitmap = slot_->bitmap;
      for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x)
          if (row[x / 8] & (0x80 >> (x % 8)))
            points.emplace_back(slot_->bitmap_left + static_cast<int>(x), -slot_->bitmap_top + static_cast<int>(y));
      }
    }
    for (const auto& p : points) pixel(p.first, p.second);
  }

  void ShowGlyphs(cairo_t* cr, const std::u32string& chars, const std::vector<double>& xs, double baseline) override {
    std::lock_guard<std::mutex> guard(Library().mutex);
    // Runs of characters of one face (the font's, else the fallback's), each shown with that face.
    std::vector<cairo_glyph_t> glyphs;
    int runFace = -1;
    auto flush = [&]() {
      if (glyphs.empty() || runFace < 0) return;
      FT_Face faces[2] = {face_, fallback_};
      if (!cairoFaces_[runFace]) cairoFaces_[runFace] = cairo_ft_font_face_create_for_ft_face(faces[runFace], 0);
      cairo_set_font_face(cr, cairoFaces_[runFace]);
      cairo_set_font_size(cr, ppem_);
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      glyphs.clear();
    };
    for (size_t i = 0; i < chars.size(); ++i) {
      int faceIndex = -1;
      unsigned long index = 0;
      for (char32_t probe : {chars[i], kDefaultChar}) {
        for (int f = 0; f < 2 && faceIndex < 0; ++f) {
          FT_Face face = f == 0 ? face_ : fallback_;
          if (face && (index = FT_Get_Char_Index(face, probe)) != 0) faceIndex = f;
        }
        if (faceIndex >= 0) break;
      }
      if (faceIndex < 0) continue;
      if (faceIndex != runFace) flush();
      runFace = faceIndex;
      glyphs.push_back(cairo_glyph_t{index, xs[i], baseline});
    }
    flush();
  }

 private:
  // The advance of a character, with the library's lock held: loaded once, then remembered (characters of the basic
  // plane in a table, measured texts being mostly made of them).
  int AdvanceLocked(char32_t c) {
    if (c < kBasicPlane) {
      const int known = basicAdvances_[c].load(std::memory_order_relaxed);
      if (known >= 0) return known;
    } else {
      auto found = advances_.find(c);
      if (found != advances_.end()) return found->second;
    }
    int advance = 0;
    if (LoadGlyph(c)) advance = static_cast<int>((slot_->advance.x + 32) >> 6) + (embolden_ ? 1 : 0);
    if (c >= kBasicPlane)
      advances_[c] = advance;
    else
      basicAdvances_[c].store(advance, std::memory_order_relaxed);
    return advance;
  }

  // Loads the glyph of a character at this size from the font, else from the CJK fallback, else '?'.
  bool LoadGlyph(char32_t c) {
    for (char32_t probe : {c, kDefaultChar}) {
      for (FT_Face face : {face_, fallback_}) {
        if (!face) continue;
        FT_UInt index = FT_Get_Char_Index(face, probe);
        if (!index) continue;
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem_ * 64)), 72, 72);
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) continue;
        slot_ = face->glyph;
        return true;
      }
    }
    return false;
  }

  void ComputeMetrics() {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    double units = face_->units_per_EM ? face_->units_per_EM : 2048;
    double scale = ppem_ / units;
    double ascent = os2 && os2->usWinAscent ? os2->usWinAscent : face_->ascender;
    double descent = os2 && os2->usWinDescent ? os2->usWinDescent : -face_->descender;
    metrics_.ascent = static_cast<int>(std::lround(ascent * scale));
    metrics_.descent = static_cast<int>(std::lround(descent * scale));
    metrics_.height = metrics_.ascent + metrics_.descent;
    metrics_.internalLeading = std::max(0, metrics_.height - static_cast<int>(std::lround(ppem_)));
    double lineGap = face_->height - (face_->ascender - face_->descender);
    metrics_.externalLeading = std::max(0, static_cast<int>(std::lround(lineGap * scale)));
    double average = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : face_->max_advance_width / 2.0;
    metrics_.aveCharWidth = std::max(1, static_cast<int>(std::lround(average * scale)));
    metrics_.maxCharWidth = std::max(1, static_cast<int>(std::lround(face_->max_advance_width * scale)));
    metrics_.fixedPitch = FT_IS_FIXED_WIDTH(face_);
    metrics_.lineThickness = std::max(1, static_cast<int>(std::lround(face_->underline_thickness * scale)));
    metrics_.underlinePosition = std::max(1, static_cast<int>(std::lround(-face_->underline_position * scale)));
    metrics_.strikeoutPosition = os2 && os2->yStrikeoutPosition
                                     ? static_cast<int>(std::lround(os2->yStrikeoutPosition * scale))
                                     : metrics_.ascent / 3;
  }

  FT_Face face_;
  FT_Face fallback_;
  cairo_font_face_t* cairoFaces_[2] = {nullptr, nullptr};  // made on first use, kept with the faces
  double ppem_;
  bool embolden_;
  bool italic_;
  FT_GlyphSlot slot_ = nullptr;
  FontMetrics metrics_;
  static constexpr char32_t kBasicPlane = 0x10000;
  // Of the basic plane, -1 until loaded; written with the library's lock held, read also without it.
  std::unique_ptr<std::atomic<int>[]> basicAdvances_ { new std::atomic<int>[ kBasicPlane ] };
  std::unordered_map<char32_t, int> advances_;  // of the other planes
};

// The em size for a LOGFONT height: a negative height is the em, a positive one the cell (ascent + descent of the
// font's Windows metrics), zero a cell of 16 pixels.
double EmFor(FT_Face face, LONG height) {
  if (height < 0) return -height;
  if (height == 0) height = 16;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  double cell = os2 && (os2->usWinAscent + os2->usWinDescent) ? os2->usWinAscent + os2->usWinDescent
                                                              : face->ascender - face->descender;
  double units = face->units_per_EM ? face->units_per_EM : 2048;
  return cell > 0 ? height * units / cell : height;
}

}  // namespace

std::shared_ptr<RealizedFont> RealizeFont(const LOGFONTA& log) {
  FontLibrary& lib = Library();
  std::lock_guard<std::mutex> guard(lib.mutex);
  if (lib.failed) return nullptr;
  static std::map<std::string, std::shared_ptr<RealizedFont>> cache;
  std::string face(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE));
  std::string key = face + '\n' + std::to_string(log.lfHeight) + '\n' + std::to_string(log.lfWeight) + '\n' +
                    std::to_string(log.lfItalic ? 1 : 0);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;

  FontFile file, fallbackFile;
  int weight = log.lfWeight ? log.lfWeight : FW_NORMAL;
  if (!MatchFile(lib, PfGbkToUtf8(face), weight, log.lfItalic != 0, file)) {
    PfLog("GDI: no font at all for \"%s\"", face.c_str());
    return nullptr;
  }
  FT_Face primary = OpenFace(lib, file);
  if (!primary) {
    PfLog("GDI: the font file %s cannot be read", PfUtf8ToGbk(file.path).c_str());
    return nullptr;
  }
  FT_Face fallback = nullptr;
  if (MatchFile(lib, "WenQuanYi Micro Hei", FW_NORMAL, false, fallbackFile)) fallback = OpenFace(lib, fallbackFile);
  if (fallback == primary) fallback = nullptr;
  bool embolden = weight >= FW_SEMIBOLD && file.weight < FC_WEIGHT_DEMIBOLD;
  bool italic = log.lfItalic && file.slant == FC_SLANT_ROMAN;
  auto font = std::make_shared<FreeTypeFont>(primary, fallback, EmFor(primary, log.lfHeight), embolden, italic);
  cache.emplace(key, font);
  return font;
}

std::u32string DecodeGbk(const char* text, int length, std::vector<int>* offsets) {
  std::u32string out;
  out.reserve(length);
  if (offsets) {
    offsets->clear();
    offsets->reserve(length + 1);
  }
  ForEachGbkCharacter(text, length, [&](char32_t c, int offset) {
    if (offsets) offsets->push_back(offset);
    out.push_back(c);
  });
  if (offsets) offsets->push_back(length);
  return out;
}

}  // namespace pf
