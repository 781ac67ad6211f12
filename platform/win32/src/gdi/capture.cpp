// Pictures of windows: a window's surface with its visible children drawn over it in z-order (each cut to its
// parent's client area), after pending painting; read back as pixels or written to PNG through libpng.
#include <pfcapture.h>
#include <pflog.h>
#include <pftext.h>
#include <pfwindow.h>

#include <png.h>

#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "raster.h"
#include "windowsurface.h"

using namespace pf;

namespace {

// The children of a window from the bottom of the z-order to the top.
std::vector<HWND> ChildrenBottomUp(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return std::vector<HWND>(children.rbegin(), children.rend());
}

// The window and its children paint what is invalid, those painted on demand included: their pixels are asked for.
void PaintPending(HWND hwnd) {
  PfPaintForPixels(hwnd);
  for (HWND child : ChildrenBottomUp(hwnd))
    if (IsWindowVisible(child)) PaintPending(child);
}

// A group box paints its frame and label only: what lies under it shows through, whatever its place in the z-order.
bool IsSeeThrough(HWND hwnd) {
  char className[16] = "";
  GetClassNameA(hwnd, className, sizeof(className));
  return strcasecmp(className, "Button") == 0 && (GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Gives a see-through window what lies under it as its background, then lets it paint over that.
void PaintOverBackground(HWND hwnd, Canvas& own, const Canvas& out, POINT at) {
  for (int y = 0; y < own.height; ++y)
    for (int x = 0; x < own.width; ++x) {
      const int outX = at.x + x, outY = at.y + y;
      if (outX >= 0 && outY >= 0 && outX < out.width && outY < out.height) own.At(x, y) = out.At(outX, outY);
    }
  InvalidateRect(hwnd, nullptr, FALSE);
  PfPaintForPixels(hwnd);
}

// Draws the window and its visible children into `out` with the window's top left at `at`, cut to `clip`.
void Compose(HWND hwnd, Canvas& out, POINT at, const RECT& clip) {
  auto surface = WindowSurface(hwnd);
  if (!surface) return;
  if (IsSeeThrough(hwnd)) PaintOverBackground(hwnd, surface->canvas, out, at);
  const Canvas& own = surface->canvas;
  RECT area = Intersect(clip, RECT{at.x, at.y, at.x + own.width, at.y + own.height});
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) out.At(x, y) = own.At(x - at.x, y - at.y);

  RECT windowRect{};
  GetWindowRect(hwnd, &windowRect);
  POINT clientOrigin = PfClientOrigin(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  RECT clientOnOut{at.x + clientOrigin.x, at.y + clientOrigin.y, at.x + clientOrigin.x + client.right,
                   at.y + clientOrigin.y + client.bottom};
  RECT childClip = Intersect(clip, clientOnOut);
  for (HWND child : ChildrenBottomUp(hwnd)) {
    if (!IsWindowVisible(child)) continue;
    RECT childRect{};
    GetWindowRect(child, &childRect);
    Compose(child, out, POINT{at.x + childRect.left - windowRect.left, at.y + childRect.top - windowRect.top},
            childClip);
  }
}

bool ComposeWindow(HWND hwnd, Canvas& out) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  PaintPending(hwnd);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  out.Resize(rect.right - rect.left, rect.bottom - rect.top, 0xFFFFFF);
  Compose(hwnd, out, POINT{0, 0}, RECT{0, 0, out.width, out.height});
  return true;
}

void ToColors(const Canvas& canvas, std::vector<COLORREF>& pixels) {
  pixels.resize(canvas.pixels.size());
  for (size_t i = 0; i < canvas.pixels.size(); ++i) pixels[i] = ColorOfPixel(canvas.pixels[i]);
}

// The canvas (rows of 0x00RRGGBB) as an 8-bit RGB PNG, written for speed (one filter, the quickest deflate): a
// picture of a screen is mostly runs of one colour, which compress well anyway. False when libpng fails.
bool WritePngFile(FILE* file, const Canvas& canvas) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(canvas.width), png_uint_32(canvas.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  png_set_bgr(png);  // a pixel's bytes in memory: blue, green, red, unused
  png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
  png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
  for (int y = 0; y < canvas.height; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(&canvas.pixels[static_cast<size_t>(y) * canvas.width]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

BOOL WritePng(const Canvas& canvas, const char* hostPathUtf8) {
  if (!hostPathUtf8 || canvas.width <= 0 || canvas.height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FILE* file = std::fopen(hostPathUtf8, "wb");
  const int openErrno = errno;
  const bool written = file != nullptr && WritePngFile(file, canvas);
  const bool closed = file != nullptr && std::fclose(file) == 0;
  if (!written || !closed) {
    PfLog("PNG %s cannot be written: %s", PfUtf8ToGbk(hostPathUtf8).c_str(),
          file == nullptr ? std::strerror(openErrno) : "libpng failed");
    if (file != nullptr) std::remove(hostPathUtf8);
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HBITMAP PfCaptureWindow(HWND hwnd) {
  Canvas canvas;
  if (!ComposeWindow(hwnd, canvas)) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader =
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), canvas.width, -canvas.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  auto object = GdiObjectAs<BitmapObject>(bitmap);
  if (!object) return nullptr;
  object->canvas = std::move(canvas);
  object->PushBits();
  return bitmap;
}

BOOL PfCapturePixels(HWND hwnd, std::vector<COLORREF>& pixels, int& width, int& height) {
  Canvas canvas;
  if (!ComposeWindow(hwnd, canvas)) return FALSE;
  ToColors(canvas, pixels);
  width = canvas.width;
  height = canvas.height;
  return TRUE;
}

BOOL PfBitmapPixels(HBITMAP bitmap, std::vector<COLORREF>& pixels, int& width, int& height) {
  auto object = GdiObjectAs<BitmapObject>(bitmap);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->PullBits();
  ToColors(object->canvas, pixels);
  width = object->canvas.width;
  height = object->canvas.height;
  return TRUE;
}

BOOL PfSaveWindowPng(HWND hwnd, const char* hostPathUtf8) {
  // A window without visible children is its own surface: written from there.
  if (IsWindow(hwnd)) {
    bool childless = true;
    for (HWND child : ChildrenBottomUp(hwnd)) childless = childless && !IsWindowVisible(child);
    if (childless) {
      PaintPending(hwnd);
      if (auto surface = WindowSurface(hwnd)) return WritePng(surface->canvas, hostPathUtf8);
    }
  }
  Canvas canvas;
  if (!ComposeWindow(hwnd, canvas)) return FALSE;
  return WritePng(canvas, hostPathUtf8);
}

BOOL PfSaveBitmapPng(HBITMAP bitmap, const char* hostPathUtf8) {
  auto object = GdiObjectAs<BitmapObject>(bitmap);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->PullBits();
  return WritePng(object->canvas, hostPathUtf8);
}
