// Icons: made from bitmaps (CreateIconIndirect) or files and resources (image.cpp), read back (GetIconInfo),
// drawn with their AND mask and XOR image or their alpha channel (DrawIconEx), and the standard icons.
#include "icon.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "raster.h"

namespace pf {

// Takes the image by value and moves its pixels into the new object, so a caller that is done with
// it can hand it over without a copy.
HICON NewIcon(IconImage image, bool isIcon) {
  auto icon = std::make_shared<IconObject>();
  icon->isIcon = isIcon ? TRUE : FALSE;
  // An icon's hotspot is its centre, whatever the image says: (16, 16) for 32 by 32. Only a cursor
  // keeps its own.
  icon->hotspot = isIcon ? POINT{image.color.width / 2, image.color.height / 2} : image.hotspot;
  icon->color = std::move(image.color);
  icon->mask = std::move(image.mask);
  icon->mask.mono = true;
  icon->hasAlpha = image.hasAlpha;
  icon->alpha = std::move(image.alpha);
  return static_cast<HICON>(NewGdiHandle(icon));
}

// Picks the nearest source pixel for each target pixel, without blending, so the mask stays pure
// black and white. Colour, mask and alpha share one source position, which requires them to be of
// the same size.
IconImage StretchIcon(const IconImage& image, int width, int height) {
  IconImage sized;
  sized.color.Resize(width, height, 0);
  sized.mask.Resize(width, height, 0);
  sized.mask.mono = true;
  sized.hasAlpha = image.hasAlpha;
  if (image.hasAlpha) sized.alpha.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Since x stays below width, sx stays below the source width. From 32 to 16 pixels, x = 5
      // reads column 10; from 16 to 32, it reads column 2.
      int sx = x * image.color.width / width, sy = y * image.color.height / height;
      sized.color.At(x, y) = image.color.At(sx, sy);
      sized.mask.At(x, y) = image.mask.At(sx, sy);
      if (image.hasAlpha)
        sized.alpha[static_cast<size_t>(y) * width + x] = image.alpha[static_cast<size_t>(sy) * image.color.width + sx];
    }
  // The hotspot moves in proportion: 16 of 32 becomes 24 of 48. The lower limit of 1 avoids
  // dividing by zero for an empty image.
  sized.hotspot = POINT{image.hotspot.x * width / std::max(image.color.width, 1),
                        image.hotspot.y * height / std::max(image.color.height, 1)};
  return sized;
}

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);  // marks the transparent part of a standard icon while it is drawn

struct StandardPicture {
  ULONG_PTR id;
  void (*draw)(HDC dc);
};

// Leaves the DC as it was: pen and brush are put back, then the brush is deleted, so the DC does
// not go on holding it.
void Disc(HDC dc, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Ellipse(dc, 1, 1, 31, 31);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// Centres one line of text in the 32 by 32 picture. The transparent mode keeps the text's
// background box from covering the disc or triangle beneath.
void Letter(HDC dc, const char* text, COLORREF color) {
  HFONT font = CreateFontA(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  RECT r{0, 0, 32, 32};
  DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
  DeleteObject(font);
}

// Right and bottom are exclusive, as in FillRect: 2 to 15 covers 13 pixels.
void Fill(HDC dc, int l, int t, int r, int b, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT rect{l, t, r, b};
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A picture's place in this list is also its place in StandardIcon's handle array, which takes its
// size from here.
const StandardPicture kPictures[] = {
    {32512,
     [](HDC dc) {  // IDI_APPLICATION: a window
       Fill(dc, 2, 4, 30, 28, RGB(0, 0, 0));
       // One pixel smaller on each side than the black rectangle before it, which leaves a black
       // frame; the title bar then covers its top 4 rows.
       Fill(dc, 3, 5, 29, 27, RGB(255, 255, 255));
       Fill(dc, 3, 5, 29, 9, RGB(0, 0, 128));
     }},
    {32513,
     [](HDC dc) {  // IDI_HAND: a red disc with a cross
       Disc(dc, RGB(255, 0, 0));
       Letter(dc, "X", RGB(255, 255, 255));
     }},
    {32514,
     [](HDC dc) {  // IDI_QUESTION
       Disc(dc, RGB(255, 255, 255));
       Letter(dc, "?", RGB(0, 0, 255));
     }},
    {32515,
     [](HDC dc) {  // IDI_EXCLAMATION: a yellow triangle
       HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
       HGDIOBJ old = SelectObject(dc, brush);
       POINT triangle[] = {{16, 1}, {31, 30}, {1, 30}};
       Polygon(dc, triangle, 3);
       SelectObject(dc, old);
       DeleteObject(brush);
       Letter(dc, "!", RGB(0, 0, 0));
     }},
    {32516,
     [](HDC dc) {  // IDI_ASTERISK: information
       Disc(dc, RGB(255, 255, 255));
       Letter(dc, "i", RGB(0, 0, 255));
     }},
    {32517,
     [](HDC dc) {  // IDI_WINLOGO: four panes
       Fill(dc, 2, 2, 15, 15, RGB(255, 0, 0));
       Fill(dc, 17, 2, 30, 15, RGB(0, 160, 0));
       Fill(dc, 2, 17, 15, 30, RGB(0, 0, 255));
       Fill(dc, 17, 17, 30, 30, RGB(255, 200, 0));
     }},
};

// Draws the picture on a ground of the key colour, then turns the ground into the transparent part
// of the mask. A picture must therefore not use the key colour itself.
HICON MakeStandardIcon(const StandardPicture& picture) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(DefaultIconSize(), DefaultIconSize(), 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  Fill(dc, 0, 0, DefaultIconSize(), DefaultIconSize(), kKey);
  picture.draw(dc);
  // The bitmap has to leave the DC first: DeleteObject below refuses one that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  auto drawn = GdiObjectAs<BitmapObject>(bitmap);
  IconImage image;
  image.color = drawn->canvas;
  image.mask.Resize(DefaultIconSize(), DefaultIconSize(), 0);
  image.mask.mono = true;
  uint32_t key = PixelOfColor(kKey);
  // Transparent pixels need both changes. Drawing computes (screen AND mask) XOR colour: white and
  // 0 leave the screen as it is, while a black mask pixel gives the icon's colour alone.
  for (size_t i = 0; i < image.color.pixels.size(); ++i)
    if (image.color.pixels[i] == key) {
      image.color.pixels[i] = 0;
      image.mask.pixels[i] = 0xFFFFFF;
    }
  DeleteObject(bitmap);
  HICON icon = NewIcon(std::move(image), true);
  // Makes DestroyIcon leave it alone, as StandardIcon goes on returning this handle to every
  // caller.
  MarkStockObject(icon);
  return icon;
}

// Replaces the general handle error by the icon one; also refuses handles of other GDI objects.
std::shared_ptr<IconObject> IconOf(HICON icon) {
  auto object = GdiObjectAs<IconObject>(icon);
  if (!object) SetLastError(ERROR_INVALID_ICON_HANDLE);
  return object;
}

HBITMAP BitmapOfCanvas(const Canvas& canvas) {
  HBITMAP handle = CreateBitmap(canvas.width, canvas.height, 1, canvas.mono ? 1 : 32, nullptr);
  // CreateBitmap supplies the handle and depth, and the pixels are then copied in whole, so the
  // bitmap is independent of the icon.
  if (auto bitmap = GdiObjectAs<BitmapObject>(handle)) bitmap->canvas = canvas;
  return handle;
}

}  // namespace

// The id is a number carried in a pointer, as MAKEINTRESOURCE makes it, and is compared as such,
// never read as a string. An unknown id gives null.
HICON StandardIcon(LPCSTR id) {
  static std::mutex mutex;
  static HICON icons[sizeof(kPictures) / sizeof(kPictures[0])] = {};
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(id);
  for (size_t i = 0; i < sizeof(kPictures) / sizeof(kPictures[0]); ++i) {
    if (kPictures[i].id != value) continue;
    // Held while the icon is drawn, so that two threads asking at once get the same icon.
    std::lock_guard<std::mutex> guard(mutex);
    if (!icons[i]) icons[i] = MakeStandardIcon(kPictures[i]);
    return icons[i];
  }
  return nullptr;
}

}  // namespace pf

using namespace pf;

HICON CreateIconIndirect(PICONINFO piconinfo) {
  if (!piconinfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto mask = GdiObjectAs<BitmapObject>(piconinfo->hbmMask);
  auto color = piconinfo->hbmColor ? GdiObjectAs<BitmapObject>(piconinfo->hbmColor) : nullptr;
  // The mask is required, the colour bitmap optional; but a colour handle that names no bitmap is
  // an error, not a monochrome icon.
  if (!mask || (piconinfo->hbmColor && !color)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Brings in what the program wrote directly into a DIB section; the colour bitmap gets the same
  // below.
  mask->PullBits();
  IconImage image;
  if (color) {
    color->PullBits();
    image.color = color->canvas;
    image.color.mono = false;
    image.mask = mask->canvas;
    // A 32-bit DIB with any alpha at all is drawn by its alpha, as Windows does.
    if (color->dibSection && color->bitsPixel == 32 && color->dibHeader.biCompression == BI_RGB) {
      int w = color->canvas.width, h = color->canvas.height;
      bool topDown = color->dibHeader.biHeight < 0;
      image.alpha.resize(static_cast<size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // A DIB with a positive height stores its bottom row first: with h = 32, row 0 of the
          // canvas is stored row 31.
          int stored = topDown ? y : h - 1 - y;
          // Four bytes a pixel in the order blue, green, red, alpha, hence the + 3. Rows of 32-bit
          // pixels need no padding. Alpha is read from the bits because canvas pixels do not carry
          // it.
          uint8_t a = color->dibBits[(static_cast<size_t>(stored) * w + x) * 4 + 3];
          image.alpha[static_cast<size_t>(y) * w + x] = a;
          // If every alpha byte is 0, the flag stays false and the icon is drawn by its mask
          // instead of vanishing.
          image.hasAlpha = image.hasAlpha || a;
        }
    }
  } else {
    // A monochrome icon: the mask's upper half is the AND mask, its lower half the XOR image.
    int w = mask->canvas.width, h = mask->canvas.height / 2;
    // A mask 32 wide and 64 high makes a 32 by 32 icon: rows 0 to 31 are the AND mask, rows 32 to
    // 63 the image.
    image.mask.Resize(w, h, 0);
    image.color.Resize(w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        image.mask.At(x, y) = mask->canvas.At(x, y);
        image.color.At(x, y) = mask->canvas.At(x, y + h);
      }
  }
  image.mask.mono = true;
  image.hotspot = POINT{static_cast<LONG>(piconinfo->xHotspot), static_cast<LONG>(piconinfo->yHotspot)};
  return NewIcon(std::move(image), piconinfo->fIcon != FALSE);
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
  auto icon = IconOf(hIcon);
  if (!icon || !piconinfo) return FALSE;
  piconinfo->fIcon = icon->isIcon;
  piconinfo->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  piconinfo->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  // Both bitmaps are new ones that the caller has to delete. A monochrome icon is also returned as
  // a colour bitmap and a mask of single height, not as the double-height mask it may have been
  // made from.
  piconinfo->hbmColor = BitmapOfCanvas(icon->color);
  piconinfo->hbmMask = BitmapOfCanvas(icon->mask);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR hCursor) { return DestroyIcon(static_cast<HICON>(hCursor)); }

HICON CopyIcon(HICON hIcon) {
  auto icon = IconOf(hIcon);
  if (!icon) return nullptr;
  auto copy = std::make_shared<IconObject>(*icon);
  // Copying the object copies its stock flag too; left set, DestroyIcon would never remove the
  // copy of a standard icon.
  copy->stock = false;
  return static_cast<HICON>(NewGdiHandle(copy));
}

BOOL DestroyIcon(HICON hIcon) {
  auto icon = IconOf(hIcon);
  if (!icon) return FALSE;
  if (!icon->stock) RemoveGdiHandle(hIcon);  // shared and standard icons stay
  return TRUE;
}

// Maps the target to surface coordinates, then draws each visible pixel either by alpha or by mask
// and image. Printer DCs have no surface and are refused.
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
  (void)istepIfAniCur;
  auto dc = DcOf(hdc);
  auto icon = IconOf(hIcon);
  if (!dc || !icon || !dc->surface) return FALSE;
  // A size of 0 means the default icon size with DI_DEFAULTSIZE, otherwise the icon's own; width
  // and height are decided separately.
  int width = cxWidth ? cxWidth : ((diFlags & DI_DEFAULTSIZE) ? DefaultIconSize() : icon->color.width);
  int height = cyWidth ? cyWidth : ((diFlags & DI_DEFAULTSIZE) ? DefaultIconSize() : icon->color.height);
  // DI_NORMAL is DI_MASK and DI_IMAGE together; with neither given, both are drawn.
  if (!(diFlags & DI_NORMAL)) diFlags |= DI_NORMAL;
  // The brush fills the whole rectangle first, so it shows wherever the icon is transparent.
  if (hbrFlickerFreeDraw) {
    RECT r{xLeft, yTop, xLeft + width, yTop + height};
    FillRect(hdc, &r, hbrFlickerFreeDraw);
  }
  POINT a = SurfacePoint(*dc, xLeft, yTop);
  POINT b = SurfacePoint(*dc, xLeft + width, yTop + height);
  // The corners are put in order, since the mapping may turn an axis round.
  RECT dest{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  // Nothing to draw counts as success; it also keeps the divisions by dw and dh below from
  // dividing by zero.
  if (dw <= 0 || dh <= 0 || icon->color.width <= 0) return TRUE;
  // Existing pixels are read for blending and masking, so a DIB section's bits must be brought in
  // first; PushBits at the end writes the result back to them.
  dc->PullBits();
  Canvas& canvas = dc->surface->canvas;
  const bool blend = icon->hasAlpha && (diFlags & DI_NORMAL) == DI_NORMAL;
  ForEachVisible(*dc, dest, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        // Counted from the whole target, not from the visible piece r, so the pieces of a clipped
        // icon fit together. In a target 16 wide, the fourth column reads column 6 of a 32-pixel
        // icon.
        int sx = (x - dest.left) * icon->color.width / dw, sy = (y - dest.top) * icon->color.height / dh;
        uint32_t& d = canvas.At(x, y);
        uint32_t c = icon->color.At(sx, sy);
        if (blend) {
          uint32_t alpha = icon->alpha[static_cast<size_t>(sy) * icon->color.width + sx];
          auto mix = [&](int shift) {
            // Mixes one colour channel: 200 over 100 at alpha 128 gives (200 * 128 + 100 * 127) /
            // 255 = 150. Alpha 0 keeps the surface, 255 takes the icon.
            return (((c >> shift & 0xFF) * alpha + (d >> shift & 0xFF) * (255 - alpha)) / 255) << shift;
          };
          d = mix(16) | mix(8) | mix(0);
        } else {
          // The AND must come before the XOR: it clears the icon's shape to black, and the image
          // then fills it. A coloured pixel where the mask is white inverts the screen's bits
          // instead.
          if (diFlags & DI_MASK) d &= icon->mask.At(sx, sy);
          if (diFlags & DI_IMAGE) d ^= c;
        }
        // Keeps the rule that a monochrome canvas holds only black and white.
        if (canvas.mono) d = MonoPixelOf(d);
      }
  });
  dc->PushBits();
  return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  // Sizes of 0 with DI_DEFAULTSIZE draw at the default icon size, however large the icon's own
  // image is.
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
