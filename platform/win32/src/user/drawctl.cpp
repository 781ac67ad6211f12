// The classic look's frames: DrawEdge, DrawFrameControl (push, check and radio buttons, scroll arrows, caption
// buttons) and DrawState (text, icons, bitmaps and drawing callbacks, plain, embossed when disabled, or mono).
#include <cstring>

#include <pflog.h>

#include "gdi/raster.h"

using namespace pf;

namespace {

// The right and bottom edges are exclusive, so {2, 2, 3, 10} is a line one pixel wide. Empty or
// inverted rectangles draw nothing, which lets callers pass an area that has shrunk away.
// GetSysColorBrush lends a brush the system owns, so it is not deleted here.
void Paint(HDC hdc, int l, int t, int r, int b, int sysColor) {
  if (r <= l || b <= t) return;
  RECT rect{l, t, r, b};
  FillRect(hdc, &rect, GetSysColorBrush(sysColor));
}

// Both fields are COLOR_ indices for GetSysColorBrush, not COLORREF values.
struct EdgeColors {
  int topLeft;
  int bottomRight;
};

// One ring of the edge, on the sides the flags name; the rectangle shrinks past it.
void EdgeRing(HDC hdc, RECT& r, EdgeColors colors, UINT flags) {
  // The top and left strips stop one pixel short, so with all four sides drawn the top right and
  // bottom left corners take the bottomRight colour. On {0, 0, 10, 10} the top covers x 0 to 8 and
  // the bottom x 0 to 9.
  if (flags & BF_TOP) Paint(hdc, r.left, r.top, r.right - 1, r.top + 1, colors.topLeft);
  if (flags & BF_LEFT) Paint(hdc, r.left, r.top, r.left + 1, r.bottom - 1, colors.topLeft);
  if (flags & BF_BOTTOM) Paint(hdc, r.left, r.bottom - 1, r.right, r.bottom, colors.bottomRight);
  if (flags & BF_RIGHT) Paint(hdc, r.right - 1, r.top, r.right, r.bottom, colors.bottomRight);
  // Shrinking waits until all four sides are painted, since each strip is placed from the same
  // rectangle. Only the named sides move, so a second call lands directly inside the first ring.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

void FilledTriangle(HDC hdc, const POINT (&points)[3], int sysColor) {
  HBRUSH brush = GetSysColorBrush(sysColor);
  // The outline is drawn in the pen's colour, so the pen has to match the brush or the triangle
  // would get a border. The pen is created here and must be deselected before it is deleted; the
  // brush belongs to the system.
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColor));
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  HGDIOBJ oldPen = SelectObject(hdc, pen);
  Polygon(hdc, points, 3);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(pen);
}

void Line(HDC hdc, int x0, int y0, int x1, int y1, int width, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, width, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
  SelectObject(hdc, old);
  DeleteObject(pen);
}

// The square of the rectangle's smaller side, centred in it.
RECT CentredSquare(const RECT& r) {
  // A rectangle {0, 0, 20, 13} gives side 13 and x = 7 / 2 = 3, so the square is {3, 0, 16, 13};
  // an odd pixel left over goes to the right or bottom.
  int side = std::min(r.right - r.left, r.bottom - r.top);
  int x = r.left + (r.right - r.left - side) / 2, y = r.top + (r.bottom - r.top - side) / 2;
  return RECT{x, y, x + side, y + side};
}

// Draws the button face and leaves r as the area inside its edge, because BF_ADJUST is set.
// Callers therefore pass a copy of their rectangle and place their glyph in what remains. DrawEdge
// tests BF_FLAT before BF_SOFT, so a flat button loses the soft colours.
void PushFrame(HDC hdc, RECT& r, UINT state) {
  UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  DrawEdge(hdc, &r, (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED, flags | BF_ADJUST);
}

BOOL DrawButtonFrame(HDC hdc, LPRECT rc, UINT state) {
  RECT r = *rc;
  // The low five bits choose the kind of button; pushed, checked, inactive and the other modifiers
  // are tested on the whole state. A kind without the push or radio bits is drawn as a check box.
  UINT kind = state & 0x1F;
  if (kind & DFCS_BUTTONPUSH) {
    PushFrame(hdc, r, state);
  } else if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
    RECT box = CentredSquare(r);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush =
        SelectObject(hdc, GetSysColorBrush((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_3DFACE : COLOR_WINDOW));
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    if (state & DFCS_CHECKED) {
      // The dot is a third of the circle but at least 2 pixels: side 13 gives dot 4 at offset (13
      // - 4) / 2 = 4.
      int side = box.right - box.left, dot = std::max(2, side / 3);
      int x = box.left + (side - dot) / 2, y = box.top + (side - dot) / 2;
      SelectObject(hdc, GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
      // The results of these two selections can be dropped because oldPen and oldBrush already
      // hold the DC's original objects. The null pen leaves out the outline, which would take up
      // the last column and row, hence the + 1 on the right and bottom.
      SelectObject(hdc, GetStockObject(NULL_PEN));
      Ellipse(hdc, x, y, x + dot + 1, y + dot + 1);
    }
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
  } else {  // a check box
    RECT box = CentredSquare(r);
    // The sunken edge has two rings, so box loses 2 pixels on each side. BF_MIDDLE is left out
    // because the inside is painted next, in a colour that depends on the state.
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    Paint(hdc, box.left, box.top, box.right, box.bottom,
          (state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_3DFACE : COLOR_WINDOW);
    if (state & DFCS_CHECKED) {
      // A tick of three-pixel strokes: down to the lower third, then up to the right.
      int w = box.right - box.left, h = box.bottom - box.top;
      COLORREF ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
      // A 13 pixel square leaves w = h = 9, so the first pass goes from (1, 3) to (3, 6) and on to
      // (7, 2). The next two passes repeat it one pixel lower each, reaching row 8, the last one
      // inside the box.
      for (int i = 0; i < 3; ++i) {
        Line(hdc, box.left + w / 5, box.top + h / 2 - 1 + i, box.left + w * 2 / 5, box.top + h * 7 / 10 + i, 1, ink);
        Line(hdc, box.left + w * 2 / 5, box.top + h * 7 / 10 + i, box.left + w * 4 / 5, box.top + h / 4 + i, 1, ink);
      }
    }
  }
  // Only the push button branch has changed r; for radio buttons and check boxes the caller gets
  // the same rectangle back.
  if (state & DFCS_ADJUSTRECT) *rc = r;
  return TRUE;
}

BOOL DrawScrollFrame(HDC hdc, LPRECT rc, UINT state) {
  RECT r = *rc;
  // A pressed scroll button gets the flat edge instead of the sunken one, and its arrow moves one
  // pixel right and down through shift.
  PushFrame(hdc, r, (state & DFCS_PUSHED) ? (state | DFCS_FLAT) : state);
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  int cx = (r.left + r.right) / 2 + shift, cy = (r.top + r.bottom) / 2 + shift;
  // Size is both the arrow's height and half its base. A 16 by 16 button leaves 12 by 12 inside
  // the edge, so size is 4 and the up arrow at centre (8, 8) has the corners (8, 6), (4, 10) and
  // (12, 10).
  int size = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 3);
  int color = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  switch (state & 0x1F) {
    case DFCS_SCROLLUP:
      FilledTriangle(hdc, {{cx, cy - size / 2}, {cx - size, cy + size / 2}, {cx + size, cy + size / 2}}, color);
      break;
    case DFCS_SCROLLLEFT:
      FilledTriangle(hdc, {{cx - size / 2, cy}, {cx + size / 2, cy - size}, {cx + size / 2, cy + size}}, color);
      break;
    case DFCS_SCROLLRIGHT:
      FilledTriangle(hdc, {{cx + size / 2, cy}, {cx - size / 2, cy - size}, {cx - size / 2, cy + size}}, color);
      break;
    case DFCS_SCROLLSIZEGRIP:
      // The three diagonals are measured from the full rectangle rca passed in, not from the
      // shrunken r, so they sit in its bottom right corner. Each starts 4 pixels further left and
      // ends 4 pixels higher than the one before.
      for (int i = 0; i < 3; ++i)
        Line(hdc, rc->right - 4 - 4 * i, rc->bottom - 1, rc->right - 1, rc->bottom - 4 - 4 * i, 1,
             GetSysColor(COLOR_3DSHADOW));
      break;
    default:  // DFCS_SCROLLDOWN and DFCS_SCROLLCOMBOBOX
      FilledTriangle(hdc, {{cx, cy + size / 2}, {cx - size, cy - size / 2}, {cx + size, cy - size / 2}}, color);
  }
  return TRUE;
}

BOOL DrawCaptionFrame(HDC hdc, LPRECT rc, UINT state) {
  RECT r = *rc;
  PushFrame(hdc, r, state);
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  int w = r.right - r.left, h = r.bottom - r.top;
  // The glyph box is inset by a quarter on each side. A 16 by 14 button at the origin leaves {2,
  // 2, 14, 12} inside the edge, so w / 4 = 3 and h / 4 = 2 give l = 5, t = 4, rr = 11, b = 10.
  int l = r.left + w / 4 + shift, t = r.top + h / 4 + shift, rr = r.right - w / 4 + shift, b = r.bottom - h / 4 + shift;
  COLORREF ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  switch (state & 0x1F) {
    case DFCS_CAPTIONCLOSE:
      Line(hdc, l, t, rr, b, 2, ink);
      // Since rr is an exclusive edge, the mirrored stroke is set one pixel to the left: in the
      // example above it runs from x 10 towards 4, against 5 towards 11.
      Line(hdc, rr - 1, t, l - 1, b, 2, ink);
      break;
    case DFCS_CAPTIONMIN:
      Line(hdc, l, b - 1, rr, b - 1, 2, ink);
      break;
    case DFCS_CAPTIONMAX: {
      RECT box{l, t, rr, b};
      HBRUSH brush = CreateSolidBrush(ink);
      FrameRect(hdc, &box, brush);
      // A second row under the frame's top edge thickens it into a title bar.
      Line(hdc, l, t + 1, rr, t + 1, 1, ink);
      DeleteObject(brush);
      break;
    }
    case DFCS_CAPTIONRESTORE: {
      HBRUSH brush = CreateSolidBrush(ink);
      RECT back{l + 2, t, rr, b - 2}, front{l, t + 2, rr - 2, b};
      FrameRect(hdc, &back, brush);
      // The order makes the front window cover the back one: its area is wiped with the face
      // colour after the back frame is drawn and before its own frame. Otherwise the back frame's
      // lines would show through.
      Paint(hdc, front.left, front.top, front.right, front.bottom, COLOR_3DFACE);
      FrameRect(hdc, &front, brush);
      DeleteObject(brush);
      break;
    }
    default: {  // DFCS_CAPTIONHELP
      RECT box{l, t, rr, b};
      SetBkMode(hdc, TRANSPARENT);
      COLORREF old = SetTextColor(hdc, ink);
      DrawTextA(hdc, "?", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SetTextColor(hdc, old);
    }
  }
  return TRUE;
}

// --- DrawState ---

// A memory DC with a fresh 32-bit bitmap, cleaned up with the object.
struct Offscreen {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Offscreen(int w, int h, COLORREF fill) {
    dc = CreateCompatibleDC(nullptr);
    // The bitmap is created with 32 bits because a new memory DC holds a monochrome one, which
    // could not keep the colours of a picture.
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  ~Offscreen() {
    // A bitmap cannot be deleted while it is selected into a DC, so the original goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // A copy would release the same DC and bitmap a second time.
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;
};

// Draws the item on a white offscreen in black (text) or as it is (pictures), for the ink mask of the effects.
void RenderItem(HDC target, UINT type, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int cx, int cy, HDC into) {
  switch (type) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      // Using the target's font keeps the text the same size as ItemSize measured it. The
      // offscreen's own font is selected again before returning, so the borrowed one is not left
      // in a DC about to be destroyed.
      HGDIOBJ font = SelectObject(into, GetCurrentObject(target, OBJ_FONT));
      SetBkMode(into, TRANSPARENT);
      SetTextColor(into, RGB(0, 0, 0));
      RECT r{0, 0, cx, cy};
      LPCSTR text = reinterpret_cast<LPCSTR>(lData);
      // A wData of 0 means the text ends at its null character, so -1 is passed as the length.
      // Only DST_PREFIXTEXT lets & mark a mnemonic.
      DrawTextA(into, text, wData ? static_cast<int>(wData) : -1, &r,
                DT_LEFT | DT_TOP | DT_SINGLELINE | (type == DST_TEXT ? DT_NOPREFIX : 0));
      SelectObject(into, font);
      break;
    }
    case DST_ICON:
      DrawIconEx(into, 0, 0, reinterpret_cast<HICON>(lData), cx, cy, 0, nullptr, DI_NORMAL);
      break;
    case DST_BITMAP: {
      HDC source = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(source, reinterpret_cast<HBITMAP>(lData));
      BitBlt(into, 0, 0, cx, cy, source, 0, 0, SRCCOPY);
      SelectObject(source, old);
      DeleteDC(source);
      break;
    }
    default:
      // The callback draws at the origin of the offscreen, not at x and y of the target; the
      // callers place the result.
      if (proc) proc(into, lData, wData, cx, cy);
  }
}

// Fills in whichever of cx and cy is 0 from the item itself and keeps a size the caller gave: text
// measuring 37 by 16 with cy = 20 becomes 37 by 20. Returns false when the item cannot be
// measured.
bool ItemSize(HDC hdc, UINT type, LPARAM lData, WPARAM wData, int& cx, int& cy) {
  if (cx && cy) return true;
  switch (type) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      RECT r{0, 0, 0, 0};
      LPCSTR text = reinterpret_cast<LPCSTR>(lData);
      if (!text) return false;
      DrawTextA(hdc, text, wData ? static_cast<int>(wData) : -1, &r,
                DT_CALCRECT | DT_SINGLELINE | (type == DST_TEXT ? DT_NOPREFIX : 0));
      cx = cx ? cx : r.right;
      cy = cy ? cy : r.bottom;
      return true;
    }
    case DST_ICON: {
      ICONINFO info{};
      if (!GetIconInfo(reinterpret_cast<HICON>(lData), &info)) return false;
      BITMAP bm{};
      GetObjectA(info.hbmColor, sizeof(bm), &bm);
      // GetIconInfo hands out new bitmaps that the caller owns, so both are deleted once the size
      // is read.
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      cx = cx ? cx : bm.bmWidth;
      cy = cy ? cy : bm.bmHeight;
      return true;
    }
    case DST_BITMAP: {
      BITMAP bm{};
      if (!GetObjectA(reinterpret_cast<HBITMAP>(lData), sizeof(bm), &bm)) return false;
      cx = cx ? cx : bm.bmWidth;
      cy = cy ? cy : bm.bmHeight;
      return true;
    }
    default:
      return false;  // a callback must give its size
  }
}

// Paints the ink (the non-white pixels of the rendered offscreen) in one colour at (x, y) of the target.
void PaintInk(HDC target, HDC rendered, int x, int y, int cx, int cy, COLORREF color, bool dither) {
  auto dc = DcOf(target);
  if (!dc) return;
  // Only the corner is converted to surface coordinates; from there each offscreen pixel stands
  // for one surface pixel.
  POINT at = SurfacePoint(*dc, x, y);
  Mask mask(RECT{at.x, at.y, at.x + cx, at.y + cy});
  for (int j = 0; j < cy; ++j)
    for (int i = 0; i < cx; ++i)
      if (GetPixel(rendered, i, j) != RGB(255, 255, 255) && (!dither || (i + j) % 2 == 0))
        mask.Set(at.x + i, at.y + j, 1);
  dc->PullBits();
  PaintMaskColor(*dc, mask, color, false);
  dc->PushBits();
}

}  // namespace

// Draws up to two nested rings and, with BF_MIDDLE, fills what they leave. The caller's rectangle
// changes only with BF_ADJUST; the diagonal case is refused before anything is painted.
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
  if (!qrc || !DcOf(hdc)) return FALSE;
  RECT r = *qrc;
  if (grfFlags & BF_DIAGONAL) {
    PfLog("DrawEdge: diagonal edges are not drawn here");
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  EdgeColors outer{0, 0}, inner{0, 0};
  bool hasOuter = edge & BDR_OUTER, hasInner = edge & BDR_INNER;
  // Mono takes precedence over flat, and flat over the raised and sunken colours. The last are
  // picked separately for each ring, so a raised outer ring can go with a sunken inner one.
  if (grfFlags & BF_MONO) {
    outer = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    inner = {COLOR_WINDOW, COLOR_WINDOW};
  } else if (grfFlags & BF_FLAT) {
    outer = {COLOR_3DSHADOW, COLOR_3DSHADOW};
    inner = {COLOR_3DFACE, COLOR_3DFACE};
  } else {
    outer = (edge & BDR_RAISEDOUTER) ? EdgeColors{COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                                     : EdgeColors{COLOR_3DSHADOW, COLOR_3DHILIGHT};
    inner = (edge & BDR_RAISEDINNER) ? EdgeColors{COLOR_3DHILIGHT, COLOR_3DSHADOW}
                                     : EdgeColors{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    // The soft look puts the brightest colour outside.
    if ((grfFlags & BF_SOFT) && (edge & BDR_RAISEDOUTER))
      outer.topLeft = COLOR_3DHILIGHT, inner.topLeft = COLOR_3DLIGHT;
  }
  // The outer ring has to come first because each call shrinks r. With both rings on all sides,
  // {0, 0, 20, 20} ends as {2, 2, 18, 18}, which is what BF_MIDDLE fills and BF_ADJUST returns.
  if (hasOuter) EdgeRing(hdc, r, outer, grfFlags);
  if (hasInner) EdgeRing(hdc, r, inner, grfFlags);
  if (grfFlags & BF_MIDDLE)
    Paint(hdc, r.left, r.top, r.right, r.bottom, (grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
  if (grfFlags & BF_ADJUST) *qrc = r;
  return TRUE;
}

// Checks the DC and rectangle once for all three helpers, which rely on that. Of these only the
// button helper acts on DFCS_ADJUSTRECT.
BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
  if (!lprc || !DcOf(hdc)) return FALSE;
  switch (uType) {
    case DFC_BUTTON:
      return DrawButtonFrame(hdc, lprc, uState);
    case DFC_SCROLL:
      return DrawScrollFrame(hdc, lprc, uState);
    case DFC_CAPTION:
      return DrawCaptionFrame(hdc, lprc, uState);
    default:
      PfLog("DrawFrameControl: frame kind %u is not drawn here", uType);
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
  }
}

// Without an effect the item is drawn in its own colours. With one, it is rendered on white
// offscreen, reduced to ink, and that ink is painted in one or two colours. If several effects are
// set, disabled wins over mono and mono over union.
BOOL DrawStateA(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC qfnCallBack, LPARAM lData, WPARAM wData, int x, int y, int cx,
                int cy, UINT uFlags) {
  if (!DcOf(hdc)) return FALSE;
  UINT type = uFlags & 0x000F;
  // From here on cx and cy are positive, as the offscreen bitmaps and pixel loops need.
  if (!ItemSize(hdc, type, lData, wData, cx, cy) || cx <= 0 || cy <= 0) return FALSE;
  UINT effect = uFlags & (DSS_DISABLED | DSS_UNION | DSS_MONO);
  if (!effect) {
    // Plain: the item as it is, on what is already there.
    if (type == DST_TEXT || type == DST_PREFIXTEXT) {
      RECT r{x, y, x + cx, y + cy};
      int mode = SetBkMode(hdc, TRANSPARENT);
      DrawTextA(hdc, reinterpret_cast<LPCSTR>(lData), wData ? static_cast<int>(wData) : -1, &r,
                DT_LEFT | DT_TOP | DT_SINGLELINE | (type == DST_TEXT ? DT_NOPREFIX : 0));
      SetBkMode(hdc, mode);
      return TRUE;
    }
    if (type == DST_ICON) return DrawIconEx(hdc, x, y, reinterpret_cast<HICON>(lData), cx, cy, 0, nullptr, DI_NORMAL);
    Offscreen copy(cx, cy, RGB(255, 255, 255));
    // The target's present pixels are copied in first, so whatever a callback leaves untouched
    // survives when the whole block is copied back.
    BitBlt(copy.dc, 0, 0, cx, cy, hdc, x, y, SRCCOPY);
    RenderItem(hdc, type, qfnCallBack, lData, wData, cx, cy, copy.dc);
    return BitBlt(hdc, x, y, cx, cy, copy.dc, 0, 0, SRCCOPY);
  }
  Offscreen rendered(cx, cy, RGB(255, 255, 255));
  RenderItem(hdc, type, qfnCallBack, lData, wData, cx, cy, rendered.dc);
  // Pictures count as ink where they are nearer black than white, as the monochrome conversion makes them.
  if (type == DST_ICON || type == DST_BITMAP || type == DST_COMPLEX) {
    // Text skips this step, so its lighter edge pixels still count as ink.
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i)
        SetPixel(rendered.dc, i, j, MonoPixelOf(PixelOfColor(GetPixel(rendered.dc, i, j))) ? RGB(255, 255, 255) : 0);
  }
  COLORREF fore = GetSysColor(COLOR_WINDOWTEXT);
  LOGBRUSH lb{};
  // The brush serves only as a source of colour: its lbColor is read and the brush is never
  // selected.
  if (hbrFore && GetObjectA(hbrFore, sizeof(lb), &lb)) fore = lb.lbColor;
  if (effect & DSS_DISABLED) {
    // Embossed: the ink in the highlight colour one pixel down and right, then in the shadow colour on top.
    PaintInk(hdc, rendered.dc, x + 1, y + 1, cx, cy, GetSysColor(COLOR_3DHILIGHT), false);
    PaintInk(hdc, rendered.dc, x, y, cx, cy, GetSysColor(COLOR_3DSHADOW), false);
  } else if (effect & DSS_MONO) {
    PaintInk(hdc, rendered.dc, x, y, cx, cy, fore, false);
  } else {
    if (type == DST_TEXT || type == DST_PREFIXTEXT)
      PaintInk(hdc, rendered.dc, x, y, cx, cy, GetTextColor(hdc), false);
    else
      DrawStateA(hdc, nullptr, qfnCallBack, lData, wData, x, y, cx, cy, type);
    // The checkerboard goes over the finished item, so half of its ink pixels keep their own
    // colour and the others take the brush's colour, or the highlight colour without a brush.
    PaintInk(hdc, rendered.dc, x, y, cx, cy, hbrFore ? fore : GetSysColor(COLOR_HIGHLIGHT), true);
  }
  return TRUE;
}
