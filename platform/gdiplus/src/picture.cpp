// OLE pictures (OleLoadPicture, IPicture): raster files decoded as GDI+ decodes them, icons read from their
// directory, enhanced metafiles handed to the metafile player; drawing maps OLE's bottom-up HIMETRIC source
// rectangle onto the DC, and saving writes a file of the picture's own kind.
#include <olectl.h>
#include <pfunknown.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "imagedata.h"
#include "pflog.h"

namespace pfpicture {

using Gdiplus::DecodeImage;
using Gdiplus::ImageData;
using Gdiplus::ImageFrame;
using Gdiplus::Ok;
using Gdiplus::RgbaOf;

namespace {

// Turns a stream of picture bytes into a COM object that can be measured, drawn and saved.
// OleLoadPicture reads the stream, and load tells the kind from the leading bytes and fills either
// a pixel frame or a metafile handle; the object is handed out only if that succeeds. Render then
// plays the metafile, or resamples the frame and either copies it or blends it, depending on
// whether it has transparency. Sizes are kept in HIMETRIC, so raster drawing converts the source
// rectangle back to pixels.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kScreenDpi = 96;
constexpr int kPreferredIconSize = 32;  // OLE takes the icon of the system's icon size when the file has it

// Rounds to the nearest unit, in 64 bits so that the product cannot overflow: 32 pixels give
// (81280 + 48) / 96 = 847.
LONG HimetricOf(int pixels) { return (LONG)(((int64_t)pixels * kHimetricPerInch + kScreenDpi / 2) / kScreenDpi); }

// The caller must have checked that both bytes exist. The unsigned casts keep a byte above 0x7F
// from being sign-extended into the result.
uint16_t Le16(const std::string& b, size_t at) {
  return (uint16_t)((unsigned char)b[at] | (unsigned char)b[at + 1] << 8);
}
uint32_t Le32(const std::string& b, size_t at) { return (uint32_t)Le16(b, at) | (uint32_t)Le16(b, at + 2) << 16; }
void PutLe16(std::string& b, uint16_t v) {
  b.push_back((char)(v & 0xFF));
  b.push_back((char)(v >> 8));
}
void PutLe32(std::string& b, uint32_t v) {
  PutLe16(b, (uint16_t)(v & 0xFFFF));
  PutLe16(b, (uint16_t)(v >> 16));
}

bool StartsWith(const std::string& bytes, const char* signature, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

// An icon file: reserved 0, type 1, then a directory of 16-byte entries.
bool IsIconFile(const std::string& bytes) {
  // The length test comes first because the reads after it are unchecked.
  return bytes.size() >= 6 && Le16(bytes, 0) == 0 && Le16(bytes, 2) == 1 && Le16(bytes, 4) > 0;
}

// The pixels of a DIB as an icon holds it (height doubled, an AND mask after the colours) by way of a BMP file for
// the decoder, then the mask applied where the DIB carries no alpha of its own.
bool DecodeIconDib(const std::string& dib, ImageFrame& frame) {
  if (dib.size() < 40) return false;
  uint32_t headerSize = Le32(dib, 0);
  int32_t width = (int32_t)Le32(dib, 4), doubledHeight = (int32_t)Le32(dib, 8);
  uint16_t bitCount = Le16(dib, 14);
  uint32_t colorsUsed = Le32(dib, 32);
  // At least two stored rows are needed to give one row of colours. The upper limits keep an image
  // within 1024 x 1024.
  if (headerSize < 40 || headerSize > dib.size() || width <= 0 || doubledHeight <= 1 || width > 1024 ||
      doubledHeight > 2048)
    return false;
  int height = doubledHeight / 2;
  // Only depths up to 8 bits have a palette here, and a count of 0 means the full one. At 4 bits
  // that is 16 entries or 64 bytes, so the colours start at 104 after a 40-byte header.
  uint32_t paletteEntries = bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : 0;
  size_t colorOffset = headerSize + paletteEntries * 4;
  // Rows are padded to 32 bits: 16 pixels at 24 bits take 48 bytes, and their mask row takes 4.
  size_t colorRow = ((size_t)width * bitCount + 31) / 32 * 4, maskRow = ((size_t)width + 31) / 32 * 4;
  size_t maskOffset = colorOffset + colorRow * height;
  if (maskOffset > dib.size()) return false;

  // The 14-byte file header that an icon's DIB lacks: signature, file size, a reserved zero and
  // the offset of the colours.
  std::string bmp = "BM";
  PutLe32(bmp, (uint32_t)(14 + dib.size()));
  PutLe32(bmp, 0);
  PutLe32(bmp, (uint32_t)(14 + colorOffset));
  size_t headerAt = bmp.size();
  bmp += dib;
  std::string halved;
  PutLe32(halved, (uint32_t)height);
  // Offset 8 of the DIB header holds the height. Halving it makes the decoder stop at the colours
  // and leave the mask behind them unread.
  bmp.replace(headerAt + 8, 4, halved);
  ImageData data;
  if (DecodeImage(bmp, data, Gdiplus::Frames::First) != Ok || data.frames.empty()) return false;
  frame = std::move(data.frames[0]);

  // One non-zero alpha byte is enough to say that a 32-bit DIB carries its own alpha.
  bool ownAlpha = false;
  if (bitCount == 32)
    for (size_t y = 0; y < (size_t)height && !ownAlpha; ++y)
      for (size_t x = 0; x < (size_t)width && !ownAlpha; ++x)
        ownAlpha = dib[colorOffset + y * colorRow + x * 4 + 3] != 0;
  // A DIB too short to hold its mask is accepted as decoded.
  if (ownAlpha || maskOffset + maskRow * height > dib.size()) return true;
  for (int y = 0; y < height; ++y) {
    size_t row = maskOffset + (size_t)(height - 1 - y) * maskRow;  // bottom-up, as the colours
    // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1. A set bit means
    // transparent, which is 0 in premultiplied form.
    for (int x = 0; x < width; ++x)
      if ((unsigned char)dib[row + x / 8] & (0x80 >> (x % 8))) frame.pixels[(size_t)y * width + x] = 0;
  }
  return true;
}

// The entry of the preferred size, else the largest.
bool DecodeIcon(const std::string& bytes, ImageFrame& frame) {
  // Needs the six header bytes and the non-zero count that IsIconFile has already checked.
  size_t count = Le16(bytes, 4);
  if (bytes.size() < 6 + count * 16) return false;
  size_t chosen = 0;
  int chosenSize = -1;
  for (size_t i = 0; i < count; ++i) {
    // The entry's first byte is its width; 256 does not fit, so it is stored as 0.
    int size = (unsigned char)bytes[6 + i * 16];
    if (size == 0) size = 256;
    // Once the preferred size is found nothing replaces it. Widths of 16, 48, 32 and 64 choose 16,
    // then 48, then 32, and 64 is passed over. Among equal sizes the first entry stays.
    bool better = chosenSize != kPreferredIconSize && (size == kPreferredIconSize || size > chosenSize);
    if (better) {
      chosen = i;
      chosenSize = size;
    }
  }
  size_t entry = 6 + chosen * 16;
  uint32_t length = Le32(bytes, entry + 8), offset = Le32(bytes, entry + 12);
  // Subtracting avoids the overflow that offset + length could have in 32 bits.
  if (offset > bytes.size() || length > bytes.size() - offset) return false;
  std::string image = bytes.substr(offset, length);
  // An icon entry may hold a complete PNG file instead of a bare DIB.
  if (StartsWith(image, "\x89PNG\r\n\x1a\n", 8)) {
    ImageData data;
    if (DecodeImage(image, data, Gdiplus::Frames::First) != Ok || data.frames.empty()) return false;
    frame = std::move(data.frames[0]);
    return true;
  }
  return DecodeIconDib(image, frame);
}

bool HasTransparency(const ImageFrame& frame) {
  for (uint32_t pixel : frame.pixels)
    if ((pixel >> 24) != 0xFF) return true;
  return false;
}

// The stb writer may call this several times for one file, so each piece is appended; context is
// the string being built.
void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), (size_t)size);
}

// A top-down 32-bit DIB header for StretchDIBits and CreateDIBSection.
BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Created empty and filled by one call of load before anyone else sees it. The private destructor
// leaves Release as the way to give an instance up.
class Picture final : public PfUnknownObject<IPicture, IID_IPicture> {
 public:
  Picture() = default;

  // False when the bytes are no picture read here.
  bool load(const std::string& bytes) {
    // The kind is told from the bytes alone. Metafiles return early, because their size comes from
    // their own header; the raster kinds share the pixel conversion at the end.
    if (IsIconFile(bytes)) {
      if (!DecodeIcon(bytes, m_frame)) return false;
      m_type = PICTYPE_ICON;
      // Kept whole, with every size in the directory, because SaveAsFile writes an icon back
      // unchanged.
      m_original = bytes;
      m_transparent = true;
    } else if (bytes.size() >= 44 && Le32(bytes, 0) == EMR_HEADER && std::memcmp(bytes.data() + 40, " EMF", 4) == 0) {
      return loadMetafile(bytes);
    } else if (StartsWith(bytes, "BM", 2) || StartsWith(bytes, "\xFF\xD8\xFF", 3) || StartsWith(bytes, "GIF8", 4)) {
      ImageData data;
      if (DecodeImage(bytes, data, Gdiplus::Frames::First) != Ok || data.frames.empty()) return false;
      m_frame = std::move(data.frames[0]);
      m_type = PICTYPE_BITMAP;
      m_transparent = HasTransparency(m_frame);
    } else {
      return false;
    }
    // Measured at 96 dpi, whatever resolution the file states. The test below also keeps
    // renderRaster from dividing by a zero size.
    m_width = HimetricOf(m_frame.width);
    m_height = HimetricOf(m_frame.height);
    return m_frame.width > 0 && m_frame.height > 0;
  }

  STDMETHODIMP get_Handle(OLE_HANDLE*) override { return notKept("get_Handle"); }
  STDMETHODIMP get_hPal(OLE_HANDLE*) override { return notKept("get_hPal"); }
  STDMETHODIMP get_Type(SHORT* type) override { return answer(type, m_type); }
  STDMETHODIMP get_Width(OLE_XSIZE_HIMETRIC* width) override { return answer(width, m_width); }
  STDMETHODIMP get_Height(OLE_YSIZE_HIMETRIC* height) override { return answer(height, m_height); }
  STDMETHODIMP Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                      OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT) override {
    // Zero extents are refused, but negative ones are valid and mirror the picture.
    if (dc == NULL || cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0) return E_INVALIDARG;
    // Of the source rectangle, a metafile uses only the sign of its height.
    if (m_type == PICTYPE_ENHMETAFILE) return renderMetafile(dc, x, y, cx, cy, cySrc);
    return renderRaster(dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
  }
  STDMETHODIMP set_hPal(OLE_HANDLE) override { return notKept("set_hPal"); }
  STDMETHODIMP get_CurDC(HDC* dc) override {
    if (dc == nullptr) return E_POINTER;
    *dc = NULL;  // never selected into a DC
    return S_OK;
  }
  STDMETHODIMP SelectPicture(HDC, HDC*, OLE_HANDLE*) override { return notKept("SelectPicture"); }
  STDMETHODIMP get_KeepOriginalFormat(BOOL* keep) override { return answer(keep, FALSE); }
  STDMETHODIMP put_KeepOriginalFormat(BOOL) override { return notKept("put_KeepOriginalFormat"); }
  STDMETHODIMP PictureChanged() override { return S_OK; }
  // A bitmap picture is encoded anew as a 24-bit BMP, even when it came from a JPEG or GIF; icons
  // and metafiles are written back byte for byte. The size is cleared first, so a failed call
  // leaves 0. A stream that takes fewer bytes than offered is reported as an error.
  STDMETHODIMP SaveAsFile(LPSTREAM stream, BOOL, LONG* size) override {
    if (size) *size = 0;
    if (stream == nullptr) return E_POINTER;
    std::string file;
    if (m_type == PICTYPE_BITMAP) {
      std::vector<unsigned char> rgba = RgbaOf(m_frame);
      std::vector<unsigned char> rgb((size_t)m_frame.width * m_frame.height * 3);
      // Copies three of every four bytes, which drops the alpha.
      for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
      if (!stbi_write_bmp_to_func(AppendToString, &file, m_frame.width, m_frame.height, 3, rgb.data()))
        return E_OUTOFMEMORY;
    } else {
      file = m_original;
    }
    ULONG written = 0;
    HRESULT result = stream->Write(file.data(), (ULONG)file.size(), &written);
    if (FAILED(result)) return result;
    if (size) *size = (LONG)written;
    return written == file.size() ? S_OK : STG_E_INSUFFICIENTMEMORY;
  }
  STDMETHODIMP get_Attributes(DWORD* attributes) override {
    DWORD value = (m_type == PICTYPE_ENHMETAFILE ? PICTURE_SCALABLE : 0) | (m_transparent ? PICTURE_TRANSPARENT : 0);
    return answer(attributes, value);
  }

 private:
  ~Picture() {
    if (m_metafile != NULL) DeleteEnhMetaFile(m_metafile);
  }

  template <typename T, typename V>
  static HRESULT answer(T* out, V value) {
    if (out == nullptr) return E_POINTER;
    *out = (T)value;
    return S_OK;
  }
  static HRESULT notKept(const char* what) {
    PfLog("IPicture::%s: picture handles and palettes are not kept here", what);
    return E_NOTIMPL;
  }

  bool loadMetafile(const std::string& bytes) {
    // The handle is stored at once, so the destructor frees it even if the load fails further on.
    m_metafile = SetEnhMetaFileBits((UINT)bytes.size(), reinterpret_cast<const BYTE*>(bytes.data()));
    if (m_metafile == NULL) return false;
    ENHMETAHEADER header;
    GetEnhMetaFileHeader(m_metafile, sizeof header, &header);
    m_type = PICTYPE_ENHMETAFILE;
    m_original = bytes;
    m_width = header.rclFrame.right - header.rclFrame.left + 1;  // the frame is inclusive, in HIMETRIC already
    m_height = header.rclFrame.bottom - header.rclFrame.top + 1;
    return m_width > 0 && m_height > 0;
  }

  // A metafile is played whole over the rectangle; a source running up the picture turns it over.
  HRESULT renderMetafile(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_YSIZE_HIMETRIC cySrc) {
    RECT bounds{x, y, x + cx, y + cy};
    // OLE's source runs from the bottom up, so the usual upright call passes a negative height;
    // only a positive one swaps top and bottom.
    if (cySrc > 0) std::swap(bounds.top, bounds.bottom);
    return PlayEnhMetaFile(dc, m_metafile, &bounds) ? S_OK : E_FAIL;
  }

  HRESULT renderRaster(HDC dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc) {
    const int w = m_frame.width, h = m_frame.height;
    // The source in pixels, rows counted from the top; a negative extent runs backwards (a mirrored picture).
    double left = (double)xSrc * w / m_width, top = h - (double)ySrc * h / m_height;
    // For a 32-pixel-high picture of 847 HIMETRIC, ySrc = 847 with cySrc = -847 gives top 0 and
    // down 32, which is upright. With ySrc = 0 and cySrc = 847, top is 32 and down is -32, so the
    // first row read is 31 and the picture is turned over.
    double across = (double)cxSrc * w / m_width, down = -(double)cySrc * h / m_height;
    // One sample is taken per source pixel and at least one in each direction; GDI does the
    // stretching to the destination size.
    int columns = std::max(1, (int)(std::abs(across) + 0.5)), rows = std::max(1, (int)(std::abs(down) + 0.5));
    std::vector<uint32_t> region((size_t)columns * rows);
    for (int r = 0; r < rows; ++r) {
      // Adding a half samples at pixel centres, so running backwards from 32 starts at 31.5,
      // inside the last row.
      int sy = (int)std::floor(top + (down < 0 ? -(r + 0.5) : r + 0.5) * std::abs(down) / rows);
      for (int c = 0; c < columns; ++c) {
        int sx = (int)std::floor(left + (across < 0 ? -(c + 0.5) : c + 0.5) * std::abs(across) / columns);
        // A source rectangle may reach past the picture. Samples there are 0, which is transparent
        // when blended and black when copied.
        bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
        region[(size_t)r * columns + c] = inside ? m_frame.pixels[(size_t)sy * w + sx] : 0;
      }
    }
    // In an opaque frame premultiplied and straight colours are the same, so the pixels can be
    // copied as they are.
    if (!m_transparent) {
      BITMAPINFO info = TopDownInfo(columns, rows);
      return StretchDIBits(dc, x, y, cx, cy, 0, 0, columns, rows, region.data(), &info, DIB_RGB_COLORS, SRCCOPY) != 0
                 ? S_OK
                 : E_FAIL;
    }
    return renderBlended(dc, x, y, cx, cy, region, columns, rows);
  }

  // Pixels with alpha are drawn as an icon with an alpha channel is: blended over what the DC holds.
  static HRESULT renderBlended(HDC dc, LONG x, LONG y, LONG cx, LONG cy, const std::vector<uint32_t>& region,
                               int columns, int rows) {
    BITMAPINFO info = TopDownInfo(columns, rows);
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HBITMAP mask = CreateBitmap(columns, rows, 1, 1, nullptr);
    // Stands for a failure to create either bitmap or the icon; only an attempted draw replaces
    // it.
    HRESULT result = E_OUTOFMEMORY;
    if (color != NULL && mask != NULL && bits != nullptr) {
      auto* out = static_cast<uint32_t*>(bits);
      for (size_t i = 0; i < region.size(); ++i) {
        uint32_t p = region[i], a = p >> 24;
        // An icon's colour bitmap holds straight alpha, so the premultiplied pixel is converted:
        // 0x80400000 becomes 0x80800000.
        auto straight = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
        out[i] = a << 24 | straight(p >> 16 & 0xFF) << 16 | straight(p >> 8 & 0xFF) << 8 | straight(p & 0xFF);
      }
      ICONINFO iconInfo{TRUE, 0, 0, mask, color};
      // CreateIconIndirect copies both bitmaps, so they are still ours to delete below, whether or
      // not the icon was made.
      HICON icon = CreateIconIndirect(&iconInfo);
      if (icon != NULL) {
        result = DrawIconEx(dc, x, y, icon, cx, cy, 0, NULL, DI_NORMAL) ? S_OK : E_FAIL;
        DestroyIcon(icon);
      }
    }
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
    return result;
  }

  SHORT m_type = PICTYPE_NONE;
  ImageFrame m_frame;  // raster pictures: premultiplied ARGB, rows from the top
  // Set for icons without looking at the pixels, and for other raster pictures when some pixel is
  // not opaque. It chooses between blending and copying.
  bool m_transparent = false;
  std::string m_original;  // icons and metafiles: the file they were read from
  HENHMETAFILE m_metafile = NULL;
  LONG m_width = 0, m_height = 0;  // HIMETRIC
};

// Reads from the stream's current position, up to size bytes, or to the end when size is not
// positive. A failed read ends the loop like the end of the stream does, and load judges whatever
// was collected.
std::string ReadStream(LPSTREAM stream, LONG size) {
  std::string bytes;
  char chunk[65536];
  for (;;) {
    ULONG want = sizeof chunk;
    // For a size of 100000 the requests are 65536, then 34464, then 0, which ends the loop. A
    // short read just makes the next request larger than it would have been.
    if (size > 0) want = (ULONG)std::min<size_t>(sizeof chunk, (size_t)size - bytes.size());
    if (want == 0) break;
    ULONG got = 0;
    if (FAILED(stream->Read(chunk, want, &got)) || got == 0) break;
    bytes.append(chunk, got);
  }
  return bytes;
}

}  // namespace

}  // namespace pfpicture

HRESULT OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL, REFIID riid, LPVOID* lplpvObj) {
  if (lplpvObj == nullptr) return E_POINTER;
  *lplpvObj = nullptr;
  if (lpstream == nullptr) return E_POINTER;
  // Both interfaces can be answered with the same pointer, since IPicture derives from IUnknown.
  if (riid != IID_IPicture && riid != IID_IUnknown) return E_NOINTERFACE;
  std::string bytes = pfpicture::ReadStream(lpstream, lSize);
  auto* picture = new (std::nothrow) pfpicture::Picture;
  if (picture == nullptr) return E_OUTOFMEMORY;
  if (!picture->load(bytes)) {
    PfLog("OleLoadPicture: %zu bytes are no BMP, JPEG, GIF, icon or EMF picture", bytes.size());
    // Release drops the only reference, which also frees a metafile handle that load may have
    // stored. On success that reference passes to the caller instead.
    picture->Release();
    return CTL_E_INVALIDPICTURE;
  }
  *lplpvObj = static_cast<IPicture*>(picture);
  return S_OK;
}
