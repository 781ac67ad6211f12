// The block icon renderer: each entity becomes polylines (curves sampled along their parameter, nested blocks
// through their transformed pieces, anything else its extents' outline), drawn aliased into 32 x 32 pixels whose
// colours are the drawing's colour indexes (the palette gives the standard ones their colours).
#include "pfblockicon.h"
#include "pfdbaccess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbcurve.h"
#include "dbents.h"
#include "objecttable.h"

namespace {

// Turns a block's live entities into a 256-colour bitmap in memory and can store it on the block.
// pfRenderBlockIcon works in passes: collect gathers the strokes first, because the scale depends
// on the bounds of them all; line then draws them into a pixel buffer, later strokes over earlier
// ones; putLE and paletteEntry write the header and palette ahead of those pixels. Strokes stay in
// drawing coordinates until the drawing pass.
constexpr int kSide = 32;
constexpr int kHeaderSize = 40;
constexpr int kPaletteSize = 256 * 4;
constexpr int kSamplesPerCurve = 48;
// A reference met at this depth is no longer exploded but drawn as its extents' outline, which
// bounds the recursion.
constexpr int kNestingLimit = 8;

// collect and addOutline add strokes of two or more points only, so a list that is not empty holds
// at least one segment.
struct Stroke {
  std::vector<AcGePoint3d> points;
  int colour;
};

int layerColour(const AcDbEntity* entity) {
  // The sign is dropped, so a layer with index -3 draws in colour 3.
  const auto* layer = pfPeek<AcDbLayerTableRecord>(entity->layerId());
  return layer != nullptr ? std::abs(int(layer->color().colorIndex())) : 7;
}

// By layer takes the layer's colour, by block the inserting block's (white at the top).
int colourOf(const AcDbEntity* entity, int blockColour) {
  const AcCmColor colour = entity->color();
  if (colour.isByLayer()) return layerColour(entity);
  if (colour.isByBlock()) return blockColour;
  const int index = int(colour.colorIndex());
  // Index 0 is the background and 255 the largest value a pixel holds; anything outside 1 to 255
  // becomes 7.
  return index >= 1 && index <= 255 ? index : 7;
}

// Adds the extents as a closed stroke of five points. An entity without usable extents adds
// nothing, so it affects neither the picture nor the scale.
void addOutline(const AcDbEntity* entity, int colour, std::vector<Stroke>& strokes) {
  AcDbExtents extents;
  if (entity->getGeomExtents(extents) != Acad::eOk || PfDbAccess::isEmpty(extents)) return;
  const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return;
  strokes.push_back({{lo, AcGePoint3d(hi.x, lo.y, 0), hi, AcGePoint3d(lo.x, hi.y, 0), lo}, colour});
}

// The entity's resolved colour is passed down as the by-block colour of its pieces: a by-block
// line in a reference of colour 1 draws as 1, through further by-block levels too.
void collect(const AcDbEntity* entity, int blockColour, int depth, std::vector<Stroke>& strokes) {
  const int colour = colourOf(entity, blockColour);
  if (const AcDbCurve* curve = AcDbCurve::cast(entity)) {
    double start = 0.0, end = 0.0;
    Stroke stroke{{}, colour};
    if (curve->getStartParam(start) == Acad::eOk && curve->getEndParam(end) == Acad::eOk) {
      // 48 steps take 49 samples, so both ends are included: for parameters 0 to 96, sample 12
      // lies at 24. A sample that fails is left out and its neighbours are joined directly.
      for (int i = 0; i <= kSamplesPerCurve; ++i) {
        AcGePoint3d point;
        if (curve->getPointAtParam(start + (end - start) * i / kSamplesPerCurve, point) == Acad::eOk &&
            std::isfinite(point.x) && std::isfinite(point.y))
          stroke.points.push_back(point);
      }
    }
    if (stroke.points.size() >= 2)
      strokes.push_back(stroke);
    else
      addOutline(entity, colour, strokes);
    return;
  }
  if (AcDbBlockReference::cast(entity) != nullptr && depth < kNestingLimit) {
    AcDbVoidPtrArray pieces;
    if (entity->explode(pieces) == Acad::eOk) {
      for (int i = 0; i < pieces.length(); ++i) {
        // The pieces are new objects owned by the caller of explode, so each is deleted once its
        // strokes are taken.
        std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(pieces[i]));
        collect(piece.get(), colour, depth + 1, strokes);
      }
      // A reference that explodes into no pieces also ends here and draws nothing; only a failed
      // explode falls through to the outline.
      return;
    }
  }
  addOutline(entity, colour, strokes);
}

void put(std::vector<uint8_t>& pixels, int x, int y, int colour) {
  if (x >= 0 && x < kSide && y >= 0 && y < kSide) pixels[size_t(y * kSide + x)] = uint8_t(colour);
}

// Bresenham between two pixel centres; y counts up from the bottom row, as the bitmap stores it.
void line(std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1, int colour) {
  // dy is kept negative, so one integer error serves both axes. From (0,0) to (3,1) the error
  // starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    put(pixels, x0, y0, colour);
    // Tested after the pixel is put, so a segment whose ends round to the same pixel still marks
    // it.
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x0 += sx;
    if (twice <= dx) error += dx, y0 += sy;
  }
}

// The standard colours of the first nine indexes, then a grey ramp.
void paletteEntry(int index, uint8_t& r, uint8_t& g, uint8_t& b) {
  static const uint8_t standard[10][3] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                                          {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                                          {128, 128, 128}, {192, 192, 192}};
  if (index < 10) {
    r = standard[index][0], g = standard[index][1], b = standard[index][2];
    return;
  }
  r = g = b = uint8_t(index);
}

// Appends the low bytes of value, lowest first, whatever the machine's byte order: 40 in four
// bytes gives 40, 0, 0, 0.
void putLE(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

Acad::ErrorStatus pfRenderBlockIcon(const AcDbBlockTableRecord* pBlock, AcDbBlockTableRecord::PreviewIcon& icon) {
  // Emptied before any check, so a failed call leaves an empty icon and not the previous bytes.
  icon.setLogicalLength(0);
  if (pBlock == nullptr) return Acad::eNullObjectPointer;
  std::vector<Stroke> strokes;
  for (const AcDbObjectId& id : PfDbAccess::entities(pBlock)) {
    const auto* entity = pfPeek<AcDbEntity>(id);
    if (entity != nullptr && !id.isErased()) collect(entity, 7, 0, strokes);
  }
  // The bounds start inside out, so the first point sets all four.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const Stroke& stroke : strokes)
    for (const AcGePoint3d& p : stroke.points)
      minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  if (strokes.empty()) return Acad::eInvalidInput;
  // One pixel of margin; the longer side fills the rest, the shorter is centred.
  const double span = std::max({maxX - minX, maxY - minY, 1e-9});
  // The longer side spans 29 steps, from pixel 1 to 30. A block 10 by 5 gets scale 2.9, offsetX 1
  // and offsetY 8.25, so its rows run from 8 to 23. The 1e-9 floor of span avoids a division by
  // zero when all points coincide.
  const double scale = (kSide - 3) / span;
  const double offsetX = (kSide - 1 - (maxX - minX) * scale) / 2, offsetY = (kSide - 1 - (maxY - minY) * scale) / 2;
  std::vector<uint8_t> pixels(kSide * kSide, 0);
  for (const Stroke& stroke : strokes)
    for (size_t i = 1; i < stroke.points.size(); ++i) {
      const AcGePoint3d& a = stroke.points[i - 1];
      const AcGePoint3d& b = stroke.points[i];
      line(pixels, int(std::lround(offsetX + (a.x - minX) * scale)), int(std::lround(offsetY + (a.y - minY) * scale)),
           int(std::lround(offsetX + (b.x - minX) * scale)), int(std::lround(offsetY + (b.y - minY) * scale)),
           stroke.colour);
    }
  std::vector<uint8_t> bytes;
  // Field order and widths are fixed by the bitmap format and add up to 40 bytes. Rows of 32
  // one-byte pixels are already a multiple of four, so they need no padding.
  putLE(bytes, kHeaderSize, 4);
  putLE(bytes, kSide, 4);
  putLE(bytes, kSide, 4);
  putLE(bytes, 1, 2);                      // planes
  putLE(bytes, 8, 2);                      // bits per pixel
  putLE(bytes, 0, 4);                      // no compression
  putLE(bytes, kSide * kSide, 4);          // image size
  putLE(bytes, 0, 4), putLE(bytes, 0, 4);  // resolution
  putLE(bytes, 256, 4), putLE(bytes, 0, 4);
  for (int index = 0; index < 256; ++index) {
    uint8_t r, g, b;
    paletteEntry(index, r, g, b);
    // Palette entries are stored blue first, with a fourth byte that is reserved.
    bytes.push_back(b), bytes.push_back(g), bytes.push_back(r), bytes.push_back(0);
  }
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  for (uint8_t byte : bytes) icon.append(byte);
  static_assert(kHeaderSize + kPaletteSize + kSide * kSide == 2088, "the icon the bitmap header describes");
  return Acad::eOk;
}

Acad::ErrorStatus pfUpdateBlockIcon(AcDbBlockTableRecord* pBlock) {
  AcDbBlockTableRecord::PreviewIcon icon;
  const Acad::ErrorStatus es = pfRenderBlockIcon(pBlock, icon);
  // A block with nothing to draw ends here and keeps the icon it had.
  if (es != Acad::eOk) return es;
  return pBlock->setPreviewIcon(icon);
}
