// ShapeRecorder: what drawables draw through the graphics interface, kept as the view's shapes in world
// coordinates, with the colour each primitive takes resolved as far as it can be before painting.
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "db/ocs.h"
#include "dbsymtb.h"
#include "gearc3d.h"
#include "pflog.h"
#include "viewshapes.h"

namespace pfview {

namespace {

// Turns the calls that drawables make through the graphics interface into Shape records appended
// to the caller's vector. Traits holds the colour, layer and fill in force, and a primitive reads
// them at the moment it is called, so they must be set before drawing. Geometry passes coordinates
// through the top of a transform stack. Circles and arcs meet in arc(), polygons go through
// shell(), and straight runs are built by pathOf(). A nested drawable calls back into the same
// recorder, with the by-block colour stacked and the traits restored around it.
const int kMaxNesting = 16;  // drawables that draw themselves end here

COLORREF rgbOfIndex(Adesk::UInt16 index) {
  if (index == 0 || index == 7 || index > 255) return RGB(255, 255, 255);  // white on the black model space
  // The looked-up value has red in its high byte while a COLORREF has it in the low one, so the
  // bytes are repacked: 0xFF8000 becomes 0x0080FF.
  const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(Adesk::UInt8(index));
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Shape emptyShape(Shape::Kind kind, const ColourRule& colour) {
  Shape shape;
  shape.kind = kind;
  shape.colour = colour;
  // The box starts inside out, so the first point covered becomes both corners. A shape that
  // nothing covers, such as an insert, keeps these infinite values.
  const double inf = std::numeric_limits<double>::infinity();
  shape.low = AcGePoint3d(inf, inf, inf);
  shape.high = AcGePoint3d(-inf, -inf, -inf);
  return shape;
}

void cover(Shape& shape, const AcGePoint3d& p) {
  shape.low = AcGePoint3d(std::fmin(shape.low.x, p.x), std::fmin(shape.low.y, p.y), std::fmin(shape.low.z, p.z));
  shape.high = AcGePoint3d(std::fmax(shape.high.x, p.x), std::fmax(shape.high.y, p.y), std::fmax(shape.high.z, p.z));
}

// Covers the whole ellipse, even for a partial arc. Along one axis u*cos(t) + v*sin(t) reaches at
// most hypot(u, v): with u.x = 3 and v.x = 4 the box extends 5 to each side of the centre, which
// an arc piece keeps in its field to.
void coverArc(Shape& shape, const Piece& piece) {
  const AcGeVector3d reach(std::hypot(piece.u.x, piece.v.x), std::hypot(piece.u.y, piece.v.y),
                           std::hypot(piece.u.z, piece.v.z));
  cover(shape, piece.to - reach);
  cover(shape, piece.to + reach);
}

}  // namespace

// Plain storage for the current attributes. Setting an index and setting a true colour write the
// same field, so the later call wins.
class ShapeRecorder::Traits : public AcGiSubEntityTraits {
 public:
  void setColor(const Adesk::UInt16 color) override { mColor.setColorIndex(color); }
  void setTrueColor(const AcCmEntityColor& color) override { mColor = color; }
  void setLayer(const AcDbObjectId layerId) override { mLayer = layerId; }
  void setFillType(const AcGiFillType type) override { mFill = type; }
  Adesk::UInt16 color() const override { return mColor.colorIndex(); }
  AcCmEntityColor trueColor() const override { return mColor; }
  AcDbObjectId layerId() const override { return mLayer; }
  AcGiFillType fillType() const override { return mFill; }

  AcCmEntityColor mColor;
  AcDbObjectId mLayer;
  AcGiFillType mFill = kAcGiFillNever;
};

// Does the recording. The drawing methods are const in the interface, so the nesting state and the
// layer cache are mutable. They return kFalse, also for input they leave out, which tells the
// drawable to carry on.
class ShapeRecorder::Geometry : public AcGiWorldGeometry {
 public:
  Geometry(std::vector<Shape>& out, Traits& traits, bool inBlock) : mOut(out), mTraits(traits), mInBlock(inBlock) {
    ColourRule unresolved;
    // The bottom entry stands for a by-block colour with no enclosing drawable here to supply it;
    // it stays open until painting.
    unresolved.kind = ColourRule::kByBlock;
    mByBlock.push_back(unresolved);
    mTransforms.push_back(AcGeMatrix3d::kIdentity);
  }

  Adesk::Boolean circle(const AcGePoint3d& center, const double radius, const AcGeVector3d& normal) const override {
    // Written as a negated comparison so that a NaN radius is turned away too.
    if (!(radius > 0.0) || normal.isZeroLength()) return Adesk::kFalse;
    const AcGeVector3d u = pfOcsXAxis(normal) * radius, v = pfOcsYAxis(normal) * radius;
    arc(center, u, v, 0.0, 2 * kPfPi, kAcGiArcSimple);
    return Adesk::kFalse;
  }

  Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const override {
    const AcGeCircArc3d through(p1, p2, p3);
    // Three points on one line, or coinciding ones, have no usable circle and draw nothing.
    if (!(through.radius() > 0.0) || !std::isfinite(through.radius())) return Adesk::kFalse;
    return circle(through.center(), through.radius(), through.normal());
  }

  Adesk::Boolean circularArc(const AcGePoint3d& center, const double radius, const AcGeVector3d& normal,
                             const AcGeVector3d& startVector, const double sweepAngle,
                             const AcGiArcType arcType) const override {
    if (!(radius > 0.0) || normal.isZeroLength()) return Adesk::kFalse;
    const AcGeVector3d n = normal.normal();
    // The start direction in the arc's plane.
    AcGeVector3d u = startVector - n * startVector.dotProduct(n);
    if (u.isZeroLength()) return Adesk::kFalse;
    u = u.normal() * radius;
    // n has unit length and is perpendicular to u, so the cross product has the radius as its
    // length and lies a quarter turn from u, counter-clockwise about n.
    arc(center, u, n.crossProduct(u), 0.0, sweepAngle, arcType);
    return Adesk::kFalse;
  }

  Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                             const AcGiArcType arcType) const override {
    const AcGeCircArc3d through(start, point, end);
    if (!(through.radius() > 0.0) || !std::isfinite(through.radius())) {  // on one line: the chord
      const AcGePoint3d ends[2] = {start, end};
      return polyline(2, ends, nullptr, -1);
    }
    const AcGeVector3d n = through.normal();
    const AcGeVector3d from = start - through.center();
    const AcGeVector3d to = end - through.center();
    // The angle is measured about the circle's normal, so an arc beyond a half turn keeps its
    // size: from (1,0) to (0,-1) about +Z gives 3/2 pi, not -1/2 pi. A zero or negative result is
    // moved up by a full turn.
    double sweep = from.angleTo(to, n);
    if (!(sweep > 0.0)) sweep += 2 * kPfPi;
    return circularArc(through.center(), through.radius(), n, from, sweep, arcType);
  }

  Adesk::Boolean polyline(const Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList, const AcGeVector3d*,
                          Adesk::Int32) const override {
    if (nbPoints == 0 || pVertexList == nullptr) return Adesk::kFalse;
    Shape shape = emptyShape(Shape::kPath, colour());
    shape.paths.push_back(pathOf(pVertexList, nbPoints, false));
    // The pieces hold only end points, so the starting point is covered separately. A single point
    // gives a path without pieces.
    for (const Piece& piece : shape.paths.back().pieces) cover(shape, piece.to);
    cover(shape, shape.paths.back().from);
    mOut.push_back(std::move(shape));
    return Adesk::kFalse;
  }

  Adesk::Boolean polygon(const Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const override {
    if (nbPoints == 0 || pVertexList == nullptr) return Adesk::kFalse;
    // A polygon is a shell of one face, so the fill type decides there between fill and outline.
    // Three points give the list 3, 0, 1, 2.
    const Adesk::Int32 faces[1] = {Adesk::Int32(nbPoints)};
    std::vector<Adesk::Int32> list(faces, faces + 1);
    for (Adesk::UInt32 i = 0; i < nbPoints; ++i) list.push_back(Adesk::Int32(i));
    return shell(nbPoints, pVertexList, Adesk::UInt32(list.size()), list.data(), nullptr, nullptr, nullptr, nullptr);
  }

  Adesk::Boolean shell(const Adesk::UInt32 nbVertex, const AcGePoint3d* pVertexList, const Adesk::UInt32 faceListSize,
                       const Adesk::Int32* pFaceList, const AcGiEdgeData* pEdgeData, const AcGiFaceData* pFaceData,
                       const AcGiVertexData* pVertexData, const struct resbuf* pResBuf) const override {
    if (pEdgeData != nullptr || pFaceData != nullptr || pVertexData != nullptr || pResBuf != nullptr) {
      PfLog("AcGiWorldGeometry::shell: edge, face and vertex data are not drawn; the shell is left out");
      return Adesk::kFalse;
    }
    if (pVertexList == nullptr || pFaceList == nullptr) return Adesk::kFalse;
    const bool filled = mTraits.mFill == kAcGiFillAlways;
    // When filled, the loops all gather in one shape, so that holes are painted together with
    // their outer loop. Otherwise each loop becomes an outline shape of its own.
    Shape shape = emptyShape(filled ? Shape::kFill : Shape::kPath, colour());
    for (Adesk::UInt32 i = 0; i < faceListSize;) {
      // A face is a count followed by that many vertex indices; a negative count marks a hole and
      // has the same length.
      const Adesk::Int32 count = pFaceList[i] < 0 ? -pFaceList[i] : pFaceList[i];
      // Stops at a zero count or a face running past the list, keeping the faces already read. For
      // 4, 0, 1, 2, 3 the list size is 5 and 0 + 1 + 4 just fits.
      if (count == 0 || i + 1 + Adesk::UInt32(count) > faceListSize) break;
      std::vector<AcGePoint3d> loop;
      for (Adesk::Int32 k = 0; k < count; ++k) {
        const Adesk::Int32 index = pFaceList[i + 1 + k];
        // An index outside the vertex list is dropped and the loop goes on with its other points.
        if (index >= 0 && Adesk::UInt32(index) < nbVertex) loop.push_back(pVertexList[index]);
      }
      i += 1 + Adesk::UInt32(count);
      if (loop.empty()) continue;
      // Filled loops are closed by the fill; outlines need the way back.
      Path path = pathOf(loop.data(), Adesk::UInt32(loop.size()), !filled);
      cover(shape, path.from);
      for (const Piece& piece : path.pieces) cover(shape, piece.to);
      shape.paths.push_back(std::move(path));
      if (!filled) {
        mOut.push_back(std::move(shape));
        // The moved-from shape is replaced by a fresh one, which stays without paths after the
        // last loop and is then not recorded again below.
        shape = emptyShape(Shape::kPath, colour());
      }
    }
    if (!shape.paths.empty()) mOut.push_back(std::move(shape));
    return Adesk::kFalse;
  }

  Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      const double height, const double width, const double, const char* pMsg) const override {
    if (pMsg == nullptr || *pMsg == '\0' || !(height > 0.0) || direction.isZeroLength() || normal.isZeroLength())
      return Adesk::kFalse;
    const AcGeMatrix3d& m = mTransforms.back();
    Shape shape = emptyShape(Shape::kText, colour());
    shape.text.text = pMsg;
    shape.text.position = position;
    shape.text.position.transformBy(m);
    const AcGeVector3d along = direction.normal();
    // The transformed up vector carries the text height in world units, while along is reduced to
    // a unit direction.
    shape.text.up = normal.normal().crossProduct(along) * height;
    shape.text.up.transformBy(m);
    AcGeVector3d worldAlong = along;
    worldAlong.transformBy(m);
    // A transform can flatten either vector to nothing, and then there is no direction to write
    // in.
    if (worldAlong.isZeroLength() || shape.text.up.isZeroLength()) return Adesk::kFalse;
    shape.text.along = worldAlong.normal();
    // As AcDbText estimates its extents: a character cell of the height (0.8 of it per byte) along the baseline.
    const double length = shape.text.up.length() * 0.8 * (width > 0.0 ? width : 1.0) * double(std::strlen(pMsg));
    const AcGeVector3d run = shape.text.along * length;
    const AcGePoint3d& at = shape.text.position;
    // All four corners are needed because the text may be turned. The box reaches 0.3 of the
    // height below the baseline and 1.2 above it.
    for (const AcGePoint3d& corner : {at - shape.text.up * 0.3, at - shape.text.up * 0.3 + run,
                                      at + shape.text.up * 1.2, at + shape.text.up * 1.2 + run})
      cover(shape, corner);
    mOut.push_back(std::move(shape));
    return Adesk::kFalse;
  }

  // A block becomes an insert of its kept shapes; another drawable draws itself here, its by-block colours taking
  // the colour in force now.
  Adesk::Boolean draw(AcGiDrawable* pDrawable) const override {
    if (pDrawable == nullptr || mNesting >= kMaxNesting) return Adesk::kFalse;
    if (const auto* block = AcDbBlockTableRecord::cast(pDrawable)) {
      // An insert refers to its block by id, so a record without one cannot be kept.
      if (block->objectId().isNull()) return Adesk::kFalse;
      auto insert = std::make_shared<Insert>();
      insert->block = block->objectId();
      insert->transform = mTransforms.back();
      Shape shape = emptyShape(Shape::kInsert, colour());
      shape.insert = std::move(insert);
      mOut.push_back(std::move(shape));
      return Adesk::kFalse;
    }
    const Traits saved = mTraits;
    // Taken before the nesting count rises and before the drawable changes the traits, so it is
    // the colour of the caller's context.
    mByBlock.push_back(colour());
    ++mNesting;
    pDrawable->worldDraw(mDraw);
    --mNesting;
    mByBlock.pop_back();
    // Undoes what the nested drawable set, so the caller's next primitive has its own attributes
    // again.
    mTraits.mColor = saved.mColor;
    mTraits.mLayer = saved.mLayer;
    mTraits.mFill = saved.mFill;
    return Adesk::kFalse;
  }

  Adesk::Boolean pushModelTransform(const AcGeVector3d& vNormal) override {
    if (vNormal.isZeroLength()) return Adesk::kFalse;
    return pushModelTransform(pfOcsToWorld(vNormal));
  }

  Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xMat) override {
    // The new matrix stands on the right: a point goes through it first and then through the
    // transforms pushed earlier.
    mTransforms.push_back(mTransforms.back() * xMat);
    return Adesk::kFalse;
  }

  Adesk::Boolean popModelTransform() override {
    // The identity at the bottom stays, so back() is valid even after a pop too many.
    if (mTransforms.size() > 1) mTransforms.pop_back();
    return Adesk::kFalse;
  }

  AcGeMatrix3d getModelToWorldTransform() const override { return mTransforms.back(); }
  AcGeMatrix3d getWorldToModelTransform() const override { return mTransforms.back().inverse(); }

  // The larger stretch of the X and Y axes under the current transform; deviation() divides by it.
  double scale() const {
    AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
    x.transformBy(mTransforms.back());
    y.transformBy(mTransforms.back());
    return std::fmax(x.length(), y.length());
  }

  AcGiWorldDraw* mDraw = nullptr;

 private:
  // The colour the traits give, as far as it is known before painting.
  ColourRule colour() const {
    ColourRule rule;
    rule.layer = mTraits.mLayer;
    const AcCmEntityColor& c = mTraits.mColor;
    // By-layer on layer "0" inside a block or nested drawable acts like by-block and takes the
    // enclosing colour. The layer is looked up last, only when the cheaper tests have passed.
    if (c.isByBlock() || (c.isByLayer() && (mInBlock || mNesting > 0) && onLayerZero(mTraits.mLayer))) {
      rule = mByBlock.back();
    } else if (c.isByLayer()) {
      rule.kind = ColourRule::kByLayer;
    } else if (c.isByColor()) {
      rule.own = RGB(c.red(), c.green(), c.blue());
    } else {
      rule.index = c.colorIndex();
      rule.own = rgbOfIndex(rule.index);
    }
    // Set after the branches because the by-block copy brings its own layer along: layer may then
    // be the enclosing one, while onLayer is the primitive's.
    rule.onLayer = mTraits.mLayer;
    return rule;
  }

  bool onLayerZero(const AcDbObjectId& layerId) const {
    // Opening a layer record for every primitive would be slow, so the answer is kept per layer
    // for the recorder's lifetime. A null or unopenable layer is remembered as not being "0".
    AcDbStub* stub = layerId;
    auto found = mLayerZero.find(stub);
    if (found != mLayerZero.end()) return found->second;
    bool zero = false;
    AcDbLayerTableRecord* layer = nullptr;
    if (!layerId.isNull() && acdbOpenObject(layer, layerId, AcDb::kForRead) == Acad::eOk) {
      const char* name = nullptr;
      zero = layer->getName(name) == Acad::eOk && std::strcmp(name, "0") == 0;
      layer->close();
    }
    mLayerZero.emplace(stub, zero);
    return zero;
  }

  // Needs at least one point, which the callers check. The first becomes the start and each
  // further one a straight piece, so four points give three pieces.
  Path pathOf(const AcGePoint3d* points, Adesk::UInt32 count, bool closed) const {
    const AcGeMatrix3d& m = mTransforms.back();
    Path path;
    path.from = points[0];
    path.from.transformBy(m);
    for (Adesk::UInt32 i = 1; i < count; ++i) {
      Piece piece;
      piece.to = points[i];
      piece.to.transformBy(m);
      path.pieces.push_back(piece);
    }
    path.closed = closed;
    return path;
  }

  // Points on the arc are centre + u*cos(t) + v*sin(t), with t running from start over sweep.
  // Since u and v are transformed as vectors, an uneven scale or a shear gives the right ellipse
  // without a special case.
  void arc(const AcGePoint3d& centre, const AcGeVector3d& u, const AcGeVector3d& v, double start, double sweep,
           AcGiArcType type) const {
    const AcGeMatrix3d& m = mTransforms.back();
    Piece piece;
    piece.arc = true;
    piece.to = centre;
    piece.to.transformBy(m);
    piece.u = u;
    piece.u.transformBy(m);
    piece.v = v;
    piece.v.transformBy(m);
    piece.start = start;
    piece.sweep = sweep;
    Shape shape = emptyShape(Shape::kPath, colour());
    Path path;
    path.from = piece.to + piece.u * std::cos(start) + piece.v * std::sin(start);
    if (type == kAcGiArcSector) {  // centre, start, the arc, back to the centre
      const AcGePoint3d first = path.from;
      path.from = piece.to;
      Piece out;
      out.to = first;
      path.pieces.push_back(out);
    }
    path.pieces.push_back(piece);
    if (type == kAcGiArcChord || type == kAcGiArcSector) {
      Piece back;
      // A chord closes to the arc's first point. For a sector path.from is already the centre, the
      // same point as piece.to.
      back.to = type == kAcGiArcChord ? path.from : piece.to;
      path.pieces.push_back(back);
    }
    shape.paths.push_back(std::move(path));
    cover(shape, shape.paths.back().from);
    coverArc(shape, piece);
    mOut.push_back(std::move(shape));
  }

  std::vector<Shape>& mOut;
  Traits& mTraits;
  bool mInBlock;
  mutable std::vector<ColourRule> mByBlock;
  std::vector<AcGeMatrix3d> mTransforms;
  mutable int mNesting = 0;
  // Answers of onLayerZero, by layer.
  mutable std::unordered_map<AcDbStub*, bool> mLayerZero;
};

// The geometry takes a reference to the traits, so mTraits has to be initialised first. mDraw is
// set afterwards; without it a nested drawable would have nothing to draw into.
ShapeRecorder::ShapeRecorder(std::vector<Shape>& out, double pixel, bool inBlock, bool dragging)
    : mTraits(new Traits), mGeometry(new Geometry(out, *mTraits, inBlock)), mDragging(dragging), mPixel(pixel) {
  mGeometry->mDraw = this;
}

ShapeRecorder::~ShapeRecorder() {
  delete mGeometry;
  delete mTraits;
}

AcGiSubEntityTraits& ShapeRecorder::subEntityTraits() const { return *mTraits; }

AcGiWorldGeometry& ShapeRecorder::geometry() const { return *mGeometry; }

// Half a pixel of the view, in model units under the pushed transforms; none when recording for any view.
double ShapeRecorder::deviation(const AcGiDeviationType, const AcGePoint3d&) const {
  // The scale turns world units into the drawable's own: a pixel of 0.2 under a scale of 4 allows
  // 0.5 * 0.2 / 4 = 0.025. A scale of zero is left out of the division.
  if (!(mPixel > 0.0)) return 0.0;
  const double scale = mGeometry->scale();
  return scale > 0.0 ? 0.5 * mPixel / scale : 0.5 * mPixel;
}

}  // namespace pfview
