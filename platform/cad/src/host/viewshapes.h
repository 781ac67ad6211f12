// What the drawing view paints for an entity, in the coordinates of the space the entity lies in (model space or
// a block): paths of straight pieces and elliptic arcs, splines, filled areas, texts, points and block references,
// each with the rule that gives its colour. An entity's worldDraw hands its description to the graphics interface
// as primitives (worlddraw.cpp); the view records what any drawable draws back into shapes (ShapeRecorder) and
// maps them to pixels (modelpaint.cpp). A block's shapes are recorded once and kept with the block until its
// entities change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "acgi.h"
#include "dbmain.h"
#include "gemat3d.h"
#include "genurb3d.h"
#include "windows.h"

namespace pfview {

// The colours the host paints its views in (acedGetCurrentColors reports them).
constexpr COLORREF kModelBackground = RGB(0, 0, 0);
constexpr COLORREF kModelCrossHair = RGB(255, 255, 255);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// Whose colour a shape takes: its own, that of the block reference that shows it, or its layer's (looked up when
// painted, so that a layer's new colour shows without describing anything again).
struct ColourRule {
  enum Kind { kOwn, kByBlock, kByLayer };
  Kind kind = kOwn;
  COLORREF own = RGB(255, 255, 255);
  Adesk::UInt16 index = 0;  // kOwn: the colour index it came from, 0 for a true colour
  AcDbObjectId layer;
  // The layer the shape lies on (null when the drawable named none): whether it shows depends on it.
  AcDbObjectId onLayer;
};

// A straight piece ends at `to`. An arc runs through centre + u cos t + v sin t for t from start to start + sweep
// (a circle, an ellipse, a bulge of a polyline); it starts where the path stands.
struct Piece {
  bool arc = false;
  AcGePoint3d to;  // the end of a straight piece; the centre of an arc
  AcGeVector3d u, v;
  double start = 0.0, sweep = 0.0;
};

struct Path {
  AcGePoint3d from;
  std::vector<Piece> pieces;
  bool closed = false;  // a last straight piece back to `from`
};

struct Text {
  std::string text;      // GBK
  AcGePoint3d position;  // the left end of the baseline
  AcGeVector3d along;    // the baseline's direction, of unit length
  AcGeVector3d up;       // the height, perpendicular to the baseline
};

struct Insert;

struct Shape {
  enum Kind { kPath, kCurve, kFill, kText, kPoint, kInsert };
  Kind kind = kPath;
  ColourRule colour;
  std::vector<Path> paths;                       // kPath: one; kFill: the loops (even-odd), outlined too
  std::shared_ptr<const AcGeNurbCurve3d> curve;  // kCurve
  Text text;                                     // kText
  AcGePoint3d point;                             // kPoint
  std::shared_ptr<const Insert> insert;          // kInsert
  AcGePoint3d low, high;                         // what the shape covers (not for kInsert)
};

// A block reference (or a dimension's block): the block's shapes under the transform, then the reference's own
// attributes, which lie in the reference's space. Both take the reference's colour where they go by block.
struct Insert {
  AcDbObjectId block;
  AcGeMatrix3d transform;
  std::vector<AcDbObjectId> attributes;  // described: as ids; recorded: drawn already
};

// Appends what the entity shows. In a block (inBlock), attribute definitions show nothing.
void describeEntity(const AcDbEntity& entity, bool inBlock, std::vector<Shape>& out);

// Draws the shapes through the graphics interface: polylines, circles, arcs, shells, texts, and each block
// reference as its block drawn under the reference's transform followed by its attributes.
void drawShapes(const std::vector<Shape>& shapes, AcGiWorldDraw& mode);

// An AcGiWorldDraw that records what drawables draw as shapes in world coordinates. A nested block drawn through
// draw() becomes an insert of the block's kept shapes. Inside a block or a nested drawable, by-block colours take
// the colour in force where it was drawn, and by-layer colours on layer "0" go by block.
class ShapeRecorder : public AcGiWorldDraw {
 public:
  // pixel: drawing units per pixel of the view that will show the shapes, which sets the curves' deviation; 0
  // records for any view (a block's kept shapes). inBlock: the shapes make up a block.
  ShapeRecorder(std::vector<Shape>& out, double pixel, bool inBlock, bool dragging = false);
  ~ShapeRecorder() override;
  ShapeRecorder(const ShapeRecorder&) = delete;
  ShapeRecorder& operator=(const ShapeRecorder&) = delete;

  AcGiRegenType regenType() const override { return kAcGiStandardDisplay; }
  Adesk::Boolean regenAbort() const override { return Adesk::kFalse; }
  AcGiSubEntityTraits& subEntityTraits() const override;
  Adesk::Boolean isDragging() const override { return mDragging; }
  double deviation(const AcGiDeviationType type, const AcGePoint3d& point) const override;
  Adesk::UInt32 numberOfIsolines() const override { return 4; }
  AcGiWorldGeometry& geometry() const override;

 private:
  class Traits;
  class Geometry;
  Traits* mTraits;
  Geometry* mGeometry;
  bool mDragging;
  double mPixel;
};

struct BlockShapes {
  std::vector<Shape> shapes;
};

// The block's shapes: described on first use and kept with the block until one of its entities changes (see
// AcDbBlockTableRecord::pfPaintCache); null when the block cannot be opened.
std::shared_ptr<const BlockShapes> blockShapes(const AcDbObjectId& block);

// Paints shapes as the drawing window does, mapping drawing coordinates to pixels of the device context through
// the rows x and y of an affine map (y down), cut to the area; colour 7 and by-block colours are white.
void paintShapes(HDC dc, const RECT& area, const std::vector<Shape>& shapes, const double map[2][4]);

}  // namespace pfview
