// The GDI objects behind HDC, HBITMAP, HPEN, HBRUSH, HFONT, HRGN, HPALETTE and HICON handles, and the pixel
// canvas every drawing lands on. Private to the library.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

// Pixels of a bitmap, top row first, each 0x00RRGGBB (the byte order of a 32-bit DIB). A monochrome canvas holds
// only 0x000000 and 0xFFFFFF.
struct Canvas {
  int width = 0;
  int height = 0;
  bool mono = false;
  std::vector<uint32_t> pixels;

  void Resize(int w, int h, uint32_t fill);
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline uint32_t PixelOfColor(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
inline COLORREF ColorOfPixel(uint32_t p) { return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16; }
// The colour a monochrome surface takes for a colour: the nearer of black and white.
uint32_t MonoPixelOf(uint32_t pixel);

// A region as non-overlapping rectangles.
struct Region {
  std::vector<RECT> rects;

  static Region FromRect(const RECT& r);
  bool Empty() const { return rects.empty(); }
  RECT Box() const;
  int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool Contains(int x, int y) const;
  void Offset(int dx, int dy);
  // Combines by RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
  static Region Combine(const Region& a, const Region& b, int mode);
};

struct GdiObject {
  GdiObject() = default;
  // A copy is another object, with a handle of its own to come.
  GdiObject(const GdiObject& other) : stock(other.stock) {}
  GdiObject& operator=(const GdiObject& other) {
    stock = other.stock;
    return *this;
  }
  virtual ~GdiObject() = default;
  virtual DWORD Type() const = 0;
  bool stock = false;
  std::atomic<bool> removed{false};  // its handle is gone (the object may live on, selected into a DC)
};

struct BitmapObject : GdiObject {
  DWORD Type() const override { return OBJ_BITMAP; }
  Canvas canvas;
  int bitsPixel = 32;  // 1 or 32 for a device bitmap, the DIB's depth for a DIB section
  HDC selectedInto = nullptr;
  SIZE dimension{0, 0};
  // A DIB section: its bits in DIB layout, which the program reads and writes directly; the canvas mirrors them.
  bool dibSection = false;
  BITMAPINFOHEADER dibHeader{};
  std::vector<RGBQUAD> colorTable;
  DWORD masks[3] = {0, 0, 0};
  std::unique_ptr<uint8_t[]> dibBits;

  // Brings the canvas up to date with the DIB bits, and the bits with the canvas (no-ops for device bitmaps).
  void PullBits();
  void PushBits();
};

struct PenObject : GdiObject {
  DWORD Type() const override { return OBJ_PEN; }
  LOGPEN log{};
};

struct BrushObject : GdiObject {
  DWORD Type() const override { return OBJ_BRUSH; }
  LOGBRUSH log{};
  Canvas pattern;  // BS_PATTERN: a copy of the bitmap's pixels
};

struct FontObject : GdiObject {
  DWORD Type() const override { return OBJ_FONT; }
  LOGFONTA log{};
};

struct RegionObject : GdiObject {
  DWORD Type() const override { return OBJ_REGION; }
  Region region;
};

struct PaletteObject : GdiObject {
  DWORD Type() const override { return OBJ_PAL; }
  std::vector<PALETTEENTRY> entries;
};

// Icons: a colour image and an AND mask of the same size (the XOR image of a monochrome icon is the mask's
// lower half on Windows; here it is kept as a colour image).
struct IconObject : GdiObject {
  DWORD Type() const override { return 0; }
  BOOL isIcon = TRUE;
  POINT hotspot{0, 0};
  Canvas color;  // the XOR image
  Canvas mask;   // white where the screen shows through
  bool hasAlpha = false;
  std::vector<uint8_t> alpha;  // per pixel, for 32-bit icons
};

// Everything SaveDC saves.
struct DcAttributes {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  HBITMAP bitmap = nullptr;
  std::shared_ptr<PenObject> penObject;
  std::shared_ptr<BrushObject> brushObject;
  std::shared_ptr<FontObject> fontObject;
  std::shared_ptr<PaletteObject> paletteObject;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  int charExtra = 0;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT brushOrg{0, 0};
  POINT position{0, 0};
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  POINT viewportOrg{0, 0};
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  bool hasClip = false;
  Region clip;  // device coordinates
};

struct PrintJob;

struct DcObject : GdiObject {
  enum class Kind { Memory, Display, Window, Printer };
  DWORD Type() const override { return kind == Kind::Memory ? OBJ_MEMDC : OBJ_DC; }
  Kind kind = Kind::Memory;
  HWND hwnd = nullptr;
  POINT origin{0, 0};       // where device (0, 0) lies on the surface
  RECT bounds{0, 0, 0, 0};  // surface area the DC may draw on (window DCs); memory DCs use the whole bitmap
  std::shared_ptr<BitmapObject> surface;  // none for a printer, whose drawing goes to its print job
  std::shared_ptr<PrintJob> printer;
  DcAttributes at;
  std::vector<DcAttributes> saved;

  // The visible part of the surface: the bounds, cut by the clip region (in surface coordinates).
  Region Visible() const;
  void PullBits() {
    if (surface) surface->PullBits();
  }
  void PushBits() {
    if (surface) surface->PushBits();
  }
};

// --- The handle table (gdiobjects.cpp) ---
HGDIOBJ NewGdiHandle(std::shared_ptr<GdiObject> object);
// The same at a handle removed before (a released common DC's, which Windows hands out again); a new handle when that
// one is in use again.
HGDIOBJ ReuseGdiHandle(HGDIOBJ handle, std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> GdiObjectOf(HGDIOBJ handle);
void RemoveGdiHandle(HGDIOBJ handle);
// Makes an object permanent, as the stock objects and the system colour brushes are: DeleteObject leaves it.
void MarkStockObject(HGDIOBJ handle);

template <typename T>
std::shared_ptr<T> GdiObjectAs(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(GdiObjectOf(handle));
}

// The same for a handle a caller passed in: none sets ERROR_INVALID_HANDLE.
template <typename T>
std::shared_ptr<T> GdiObjectOrFail(HGDIOBJ handle) {
  auto object = GdiObjectAs<T>(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

std::shared_ptr<DcObject> DcOf(HDC hdc);  // sets ERROR_INVALID_HANDLE when there is none
// The same for the calls that measure and select text in great numbers, without taking a reference: the table keeps
// the DC while its handle stands, and a program does not release a DC while another thread draws with it.
DcObject* DcInUse(HDC hdc);
// The Get...Ex calls' common body: one of a DC's attributes copied out, FALSE without a DC or somewhere to put it.
template <typename T>
BOOL GetDcAttribute(HDC hdc, T DcAttributes::*attribute, T* out) {
  auto dc = DcOf(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->at.*attribute;
  return TRUE;
}
// The Set...Ex/MoveToEx calls' common body: one of a DC's points set, the old one reported when asked for.
inline BOOL SetDcPoint(HDC hdc, POINT DcAttributes::*point, int x, int y, LPPOINT previous) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->at.*point;
  dc->at.*point = POINT{x, y};
  return TRUE;
}
// The default objects a new DC starts with.
void SetDefaultObjects(DcObject& dc);
// The one-by-one monochrome bitmap that a new memory DC holds.
HBITMAP DefaultBitmap();
std::shared_ptr<BitmapObject> NewBitmapObject(int width, int height, bool mono);

}  // namespace pf
