// The graphics object: it copies its target's pixels into a 32-bit DIB section, draws there with cairo under its
// world transform, and copies the result back at Flush and when it is deleted. Fills are aliased, as GDI+ fills
// without smoothing; images are scaled with bilinear filtering.
#include <cairo.h>

#include <cmath>

#include "imagedata.h"
#include "pflog.h"

namespace Gdiplus {

// Drawing goes into an off-screen buffer owned by one GraphicsTarget: a constructor finds the
// target's box, OpenTarget calls Open, and results reach the DC only when Flush runs, at the
// latest in the destructor. The world matrix is kept here rather than in the cairo context; the
// transform methods change it and UseWorld loads it just before a shape or image is drawn. A null
// target_ means construction failed, and the drawing methods answer an error. A target with a null
// cr has an empty box, and drawing succeeds without effect. The HDC must stay valid until the
// Graphics object is gone.
struct GraphicsTarget {
  HWND hwnd = nullptr;  // the window whose DC was taken, to release it
  HDC hdc = nullptr;
  RECT box = {};  // the target's area in its logical coordinates
  HDC memory = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ previousBitmap = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_matrix_t world;

  int Width() const { return box.right - box.left; }
  int Height() const { return box.bottom - box.top; }

  // Runs once, after hdc and box are set. The matrix is set before the empty-box return because
  // GetClip and the transforms use it even without a buffer. On false, whatever was already made
  // stays in the fields for the destructor to release.
  bool Open() {
    cairo_matrix_init_identity(&world);
    if (Width() <= 0 || Height() <= 0) return true;  // nothing to draw on; every drawing is a no-op
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Width();
    // A negative height makes the rows run from the top, as in cairo's image surfaces.
    info.bmiHeader.biHeight = -Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    memory = CreateCompatibleDC(hdc);
    if (dib == nullptr || memory == nullptr || bits == nullptr) return false;
    previousBitmap = SelectObject(memory, dib);
    // The existing pixels are copied in first, because Flush writes the whole box back and would
    // otherwise wipe out what was not drawn on.
    BitBlt(memory, 0, 0, Width(), Height(), hdc, box.left, box.top, SRCCOPY);
    // GDI leaves the alpha byte undefined; what is under the drawing is opaque.
    auto* pixels = static_cast<uint32_t*>(bits);
    for (size_t i = 0, n = (size_t)Width() * (size_t)Height(); i < n; ++i) pixels[i] |= 0xFF000000u;
    // The surface borrows the DIB's memory, so it must be destroyed before the bitmap. Rows of
    // 32-bit pixels need no padding, which makes the stride exactly four bytes a pixel.
    surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits), CAIRO_FORMAT_ARGB32, Width(),
                                                  Height(), Width() * 4);
    cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      // Flush takes a non-null cr as the sign of a usable buffer, so a failed context is cleared
      // and nothing is copied back.
      cairo_destroy(cr);
      cr = nullptr;
      return false;
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return true;
  }

  // Device space is the target's logical space moved to the buffer's origin; the world transform comes first.
  void UseWorld() {
    // With a box starting at (10, 20), a point that the world transform puts at (15, 25) lands on
    // buffer pixel (5, 5).
    cairo_matrix_t device, combined;
    cairo_matrix_init_translate(&device, -box.left, -box.top);
    cairo_matrix_multiply(&combined, &world, &device);
    cairo_set_matrix(cr, &combined);
  }

  void Flush() {
    if (cr == nullptr) return;
    // cairo must finish pending drawing before GDI reads the same memory; GdiFlush then completes
    // the copy before cairo writes there again.
    cairo_surface_flush(surface);
    BitBlt(hdc, box.left, box.top, Width(), Height(), memory, 0, 0, SRCCOPY);
    GdiFlush();
  }

  // The order matters: the last copy needs everything alive, the context goes before its surface,
  // and the bitmap must be deselected before it can be deleted. A DC passed in by the caller has
  // no hwnd beside it and is not released.
  ~GraphicsTarget() {
    Flush();
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (memory != nullptr) {
      if (previousBitmap != nullptr) SelectObject(memory, previousBitmap);
      DeleteDC(memory);
    }
    if (dib != nullptr) DeleteObject(dib);
    if (hwnd != nullptr) ReleaseDC(hwnd, hdc);
  }
};

namespace {

void SetSourceColour(cairo_t* cr, const Color& colour) {
  cairo_set_source_rgba(cr, colour.GetR() / 255.0, colour.GetG() / 255.0, colour.GetB() / 255.0, colour.GetA() / 255.0);
}

const double kDegreesToRadians = 3.14159265358979323846 / 180.0;

}  // namespace

Brush::~Brush() = default;
SolidBrush::~SolidBrush() = default;

// --- Region ---
Region::Region() : infinite_(true) {}
// The corners go round the rectangle in order, since FillRegion joins them into one closed
// outline.
Region::Region(const RectF& rect) : infinite_(false) {
  corners_[0] = PointF(rect.X, rect.Y);
  corners_[1] = PointF(rect.X + rect.Width, rect.Y);
  corners_[2] = PointF(rect.X + rect.Width, rect.Y + rect.Height);
  corners_[3] = PointF(rect.X, rect.Y + rect.Height);
}
Region::Region(const Rect& rect) : Region(RectF((REAL)rect.X, (REAL)rect.Y, (REAL)rect.Width, (REAL)rect.Height)) {}
Region::~Region() = default;

Status Region::MakeInfinite() {
  infinite_ = true;
  return Ok;
}

BOOL Region::IsInfinite(const Graphics*) const { return infinite_ ? TRUE : FALSE; }

// Takes four free corners because the target's box, seen through a rotated world, is no longer an
// upright rectangle.
void Region::SetCorners(const PointF (&corners)[4]) {
  infinite_ = false;
  for (int i = 0; i < 4; ++i) corners_[i] = corners[i];
}

// --- Graphics ---
Graphics::Graphics(HWND hwnd, BOOL) : target_(new GraphicsTarget), lastStatus_(Ok) {
  if (!GdiplusStarted()) {
    lastStatus_ = GdiplusNotInitialized;
    target_.reset();
    return;
  }
  target_->hwnd = hwnd;
  target_->hdc = GetDC(hwnd);
  if (target_->hdc == nullptr) {
    // Clearing hwnd keeps the destructor from releasing a DC that was never obtained.
    target_->hwnd = nullptr;
    lastStatus_ = Win32Error;
    target_.reset();
    return;
  }
  GetClientRect(hwnd, &target_->box);
  OpenTarget();
}

Graphics::Graphics(HDC hdc) : target_(new GraphicsTarget), lastStatus_(Ok) {
  if (!GdiplusStarted() || hdc == nullptr) {
    lastStatus_ = hdc == nullptr ? InvalidParameter : GdiplusNotInitialized;
    target_.reset();
    return;
  }
  target_->hdc = hdc;
  GetClipBox(hdc, &target_->box);
  OpenTarget();
}

// A target whose drawing buffer cannot be made is dropped, so that every later call answers the failure.
void Graphics::OpenTarget() {
  if (target_->Open()) return;
  PfLog("Graphics: no drawing buffer of %d x %d pixels could be made", target_->Width(), target_->Height());
  lastStatus_ = OutOfMemory;
  target_.reset();
}

Graphics::~Graphics() = default;

// Stores failures only: a later success returns Ok and leaves the earlier error in lastStatus_.
Status Graphics::SetStatus(Status status) {
  if (status != Ok) lastStatus_ = status;
  return status;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
  if (!target_) return SetStatus(lastStatus_);
  cairo_matrix_t rotation;
  cairo_matrix_init_rotate(&rotation, angle * kDegreesToRadians);
  cairo_matrix_t result;
  // A prepended rotation turns the points before the existing transform does.
  if (order == MatrixOrderPrepend)
    cairo_matrix_multiply(&result, &rotation, &target_->world);
  else
    cairo_matrix_multiply(&result, &target_->world, &rotation);
  target_->world = result;
  return Ok;
}

// The order decides whether the shift is itself transformed. After a 90 degree rotation, a
// prepended shift of (10, 0) moves the origin to (0, 10), an appended one to (10, 0).
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  if (!target_) return SetStatus(lastStatus_);
  cairo_matrix_t translation, result;
  cairo_matrix_init_translate(&translation, dx, dy);
  if (order == MatrixOrderPrepend)
    cairo_matrix_multiply(&result, &translation, &target_->world);
  else
    cairo_matrix_multiply(&result, &target_->world, &translation);
  target_->world = result;
  return Ok;
}

Status Graphics::ResetTransform() {
  if (!target_) return SetStatus(lastStatus_);
  cairo_matrix_init_identity(&target_->world);
  return Ok;
}

// Carries the box's corners back through the inverse world, so that filling the region under the
// same world covers the box again. After a shift of 10 to the right, a box from 0 to 100 answers
// -10 to 90. Being const, it returns failures without storing them.
Status Graphics::GetClip(Region* region) const {
  if (region == nullptr) return InvalidParameter;
  if (!target_) return lastStatus_;
  cairo_matrix_t inverse = target_->world;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return InvalidParameter;
  const RECT& box = target_->box;
  double xs[4] = {(double)box.left, (double)box.right, (double)box.right, (double)box.left};
  double ys[4] = {(double)box.top, (double)box.top, (double)box.bottom, (double)box.bottom};
  PointF corners[4];
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&inverse, &xs[i], &ys[i]);
    corners[i] = PointF((REAL)xs[i], (REAL)ys[i]);
  }
  region->SetCorners(corners);
  return Ok;
}

Status Graphics::FillRegion(const Brush* brush, const Region* region) {
  // The cast gives null for a null brush too, so one test covers a missing brush and one that is
  // not solid.
  const auto* solid = dynamic_cast<const SolidBrush*>(brush);
  if (solid == nullptr || region == nullptr) return SetStatus(InvalidParameter);
  if (!target_) return SetStatus(lastStatus_);
  if (target_->cr == nullptr) return Ok;  // a zero-sized target: nothing to draw on
  cairo_t* cr = target_->cr;
  cairo_save(cr);
  Color colour;
  solid->GetColor(&colour);
  SetSourceColour(cr, colour);
  if (region->infinite_) {
    cairo_identity_matrix(cr);
    cairo_paint(cr);
  } else {
    target_->UseWorld();
    cairo_move_to(cr, region->corners_[0].X, region->corners_[0].Y);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, region->corners_[i].X, region->corners_[i].Y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  Region region(Rect(x, y, width, height));
  return FillRegion(brush, &region);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  if (image == nullptr || image->Data() == nullptr) return SetStatus(InvalidParameter);
  const ImageData& data = *image->Data();
  if (data.frames.empty()) return SetStatus(InvalidParameter);
  if (!target_) return SetStatus(lastStatus_);
  // A zero extent would give a scale factor of zero, an invalid matrix that leaves the cairo
  // context in a lasting error state.
  if (target_->cr == nullptr || width == 0 || height == 0) return Ok;
  const ImageFrame& frame = data.frames[data.active];
  cairo_surface_t* source =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.pixels.data())),
                                          CAIRO_FORMAT_ARGB32, frame.width, frame.height, frame.width * 4);
  // cairo refuses a side past 32767 pixels; painting its error surface would leave the target unusable.
  if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
    PfLog("GDI+: a %d x %d image cannot be drawn here", frame.width, frame.height);
    cairo_surface_destroy(source);
    return SetStatus(OutOfMemory);
  }
  cairo_t* cr = target_->cr;
  cairo_save(cr);
  target_->UseWorld();
  // The clip bounds the paint, which would otherwise spread the padded edge pixels over the whole
  // buffer.
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, width / frame.width, height / frame.height);
  cairo_set_source_surface(cr, source, 0, 0);
  // Filter and extend belong to the pattern that the call above made, so they must follow it.
  // Padding keeps the image's borders from fading into transparency when they are filtered.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  // Restore drops the context's hold on the source, so the destroy below ends the last use of the
  // frame's borrowed pixels.
  cairo_restore(cr);
  cairo_surface_destroy(source);
  return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return DrawImage(image, (REAL)x, (REAL)y, (REAL)width, (REAL)height);
}

// At the image's physical size: its pixels scaled by the screen's 96 dpi over the image's resolution.
Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (image == nullptr) return SetStatus(InvalidParameter);
  // An image without frames answers 0 here and is refused before the division. A 400-pixel width
  // at 192 dpi is drawn 200 wide.
  REAL dpiX = image->GetHorizontalResolution(), dpiY = image->GetVerticalResolution();
  if (dpiX <= 0 || dpiY <= 0) return SetStatus(InvalidParameter);
  return DrawImage(image, (REAL)x, (REAL)y, image->GetWidth() * 96.0f / dpiX, image->GetHeight() * 96.0f / dpiY);
}

void Graphics::Flush(FlushIntention) {
  if (target_) target_->Flush();
}

}  // namespace Gdiplus
