// Regions made of rectangles: combination by bands, hit tests, and the HRGN functions of GDI.
#include <algorithm>

#include "gdiobject.h"

namespace pf {

namespace {

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Right and bottom edges are outside: a rectangle from 0 to 10 holds x = 9 but not x = 10.
bool Inside(const Region& region, LONG x, LONG y) {
  for (const RECT& r : region.rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool Apply(bool a, bool b, int mode) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
    default:
      return a;
  }
}

}  // namespace

// Empty rectangles are never stored here, so an empty list can stand for an empty region.
Region Region::FromRect(const RECT& r) {
  Region region;
  if (!RectEmpty(r)) region.rects.push_back(r);
  return region;
}

RECT Region::Box() const {
  if (rects.empty()) return RECT{0, 0, 0, 0};
  // Starts from a real rectangle, as a zero start would pull the point (0,0) into the box.
  RECT box = rects.front();
  for (const RECT& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

// Goes by the number of rectangles, so the answer depends on Combine merging equal bands: an L
// shape takes two and is COMPLEXREGION.
int Region::Complexity() const {
  if (rects.empty()) return NULLREGION;
  return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const { return Inside(*this, x, y); }

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

// Cuts the plane into bands at every edge of both regions and keeps, per band, the runs where the rule holds;
// bands with equal runs are merged, so a rectangle stays one rectangle.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  // The result is built apart from both inputs, so a caller may assign it over either of them. Two
  // empty regions give no edges, and the loops don't run.
  std::vector<LONG> ys, xs;
  for (const Region* region : {&a, &b})
    for (const RECT& r : region->rects) {
      ys.push_back(r.top);
      ys.push_back(r.bottom);
      xs.push_back(r.left);
      xs.push_back(r.right);
    }
  std::sort(ys.begin(), ys.end());
  // std::unique only drops neighbouring duplicates, hence the sort first.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

  Region out;
  std::vector<std::pair<LONG, LONG>> previousRuns;
  std::vector<size_t> previousRects;
  for (size_t yi = 0; yi + 1 < ys.size(); ++yi) {
    std::vector<std::pair<LONG, LONG>> runs;
    for (size_t xi = 0; xi + 1 < xs.size(); ++xi) {
      // No edge runs through the inside of a cell, so its top left corner answers for the whole
      // cell.
      if (!Apply(Inside(a, xs[xi], ys[yi]), Inside(b, xs[xi], ys[yi]), mode)) continue;
      // Joins cells side by side into one run.
      if (!runs.empty() && runs.back().second == xs[xi])
        runs.back().second = xs[xi + 1];
      else
        runs.emplace_back(xs[xi], xs[xi + 1]);
    }
    // For (0,0,10,5) OR (0,5,10,10), the second band has the same run 0 to 10 and starts where the
    // first ends, so one rectangle (0,0,10,10) results.
    bool continues = !runs.empty() && runs == previousRuns && !previousRects.empty() &&
                     out.rects[previousRects.front()].bottom == ys[yi];
    if (continues) {
      // The remembered runs and indices stay as they are, so a third equal band can extend the
      // same rectangles.
      for (size_t index : previousRects) out.rects[index].bottom = ys[yi + 1];
      continue;
    }
    previousRects.clear();
    for (const auto& run : runs) {
      // Indices are kept rather than pointers, because push_back may move the rectangles.
      previousRects.push_back(out.rects.size());
      out.rects.push_back(RECT{run.first, ys[yi], run.second, ys[yi + 1]});
    }
    previousRuns = std::move(runs);
  }
  return out;
}

}  // namespace pf

using namespace pf;

namespace {

std::shared_ptr<RegionObject> RegionOf(HRGN hrgn) { return GdiObjectOrFail<RegionObject>(hrgn); }

// Lets callers give the corners in any order; without it, swapped corners would count as empty.
RECT Normalized(int x1, int y1, int x2, int y2) {
  return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  auto region = std::make_shared<RegionObject>();
  region->region = Region::FromRect(Normalized(x1, y1, x2, y2));
  return static_cast<HRGN>(NewGdiHandle(region));
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
  if (!lprect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

// Replaces the shape in the existing object, so the handle stays the same.
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  auto region = RegionOf(hrgn);
  if (!region) return FALSE;
  region->region = Region::FromRect(Normalized(left, top, right, bottom));
  return TRUE;
}

// The destination must already be a region, and it is left unchanged when ERROR is returned.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  auto dst = RegionOf(hrgnDst);
  auto a = RegionOf(hrgnSrc1);
  if (!dst || !a) return ERROR;
  // A copy returns before hrgnSrc2 is looked up, so that handle doesn't matter here.
  if (iMode == RGN_COPY) {
    dst->region = a->region;
    return dst->region.Complexity();
  }
  auto b = RegionOf(hrgnSrc2);
  if (!b || iMode < RGN_AND || iMode > RGN_DIFF) return ERROR;
  dst->region = Region::Combine(a->region, b->region, iMode);
  return dst->region.Complexity();
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  auto region = RegionOf(hrgn);
  if (!region) return ERROR;
  region->region.Offset(x, y);
  return region->region.Complexity();
}

// An empty region still succeeds: it gives a box of zeros and NULLREGION.
int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  auto region = RegionOf(hrgn);
  if (!region || !lprc) return ERROR;
  *lprc = region->region.Box();
  return region->region.Complexity();
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto region = RegionOf(hrgn);
  return region && region->region.Contains(x, y);
}

// Edges that only touch don't count: a region ending at x = 10 and a rectangle starting there
// share no pixel. An empty rectangle gives FALSE.
BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
  auto region = RegionOf(hrgn);
  if (!region || !lprect) return FALSE;
  Region probe = Region::FromRect(Normalized(lprect->left, lprect->top, lprect->right, lprect->bottom));
  return !Region::Combine(region->region, probe, RGN_AND).Empty();
}

// Compares the points covered, not the lists of rectangles, so the same area cut up differently is
// equal, and so are two empty regions.
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  auto a = RegionOf(hrgn1);
  auto b = RegionOf(hrgn2);
  if (!a || !b) return FALSE;
  return Region::Combine(a->region, b->region, RGN_XOR).Empty();
}
