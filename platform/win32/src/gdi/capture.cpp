// Pictures of windows: a window's surface with its visible children drawn over it in z-order (each cut to its
// parent's client area), after pending painting; read back as pixels or written to PNG through cairo.
#include <pfcapture.h>
#include <pflog.h>
#include <pftext.h>
#include <pfwindow.h>

#include <cairo.h>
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

// Draws the window and its visible children into `out` with the window's top left at `at`, cut to `clip`.
void Compose(HWND hwnd, Canvas& out, POINT at, const RECT& clip) {
  auto surface = WindowSurface(hwnd);
  if (!surface) return;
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

BOOL WritePng(const Canvas& canvas, const char* hostPathUtf8) {
  if (!hostPathUtf8 || canvas.width <= 0 || canvas.height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The canvas's pixels (0x00RRGGBB, rows one after another) are cairo's RGB24 as they are: written from where
  // they lie when cairo takes rows of that stride, else through a copy.
  cairo_surface_t* surface = nullptr;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, canvas.width);
  if (stride == canvas.width * 4) {
    surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(canvas.pixels.data())), CAIRO_FORMAT_RGB24, canvas.width,
        canvas.height, stride);
  } else {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, canvas.width, canvas.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int rowBytes = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.height; ++y)
      std::copy_n(&canvas.pixels[static_cast<size_t>(y) * canvas.width], canvas.width,
                  reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * rowBytes));
    cairo_surface_mark_dirty(surface);
  }
  cairo_status_t status = cairo_surface_write_to_png(surface, hostPathUtf8);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    PfLog("PNG %s cannot be written: %s", PfUtf8ToGbk(hostPathUtf8).c_str(), cairo_status_to_string(status));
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
