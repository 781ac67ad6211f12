// A graphics-interface recorder for tests: what a drawable draws through worldDraw, as primitives in world
// coordinates (the pushed model transforms applied), each with the colour in force, nested drawables drawn in place.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "acgi.h"

// Turns the calls a drawable makes while drawing into a flat list of primitives that a test can
// inspect. The drawable sets colour and fill through the traits object, then calls the geometry
// object, which copies the traits in force into a new primitive, moves its coordinates through the
// top of the transform stack and appends it to the recorder's list. Nested drawables go through
// the same recorder, so their primitives land between those of their parent. Sampling then reduces
// a recorded primitive to points, for comparing shapes drawn in different ways.
struct GiPrimitive {
  enum Kind { kPolyline, kCircle, kArc, kText, kShell } kind = kPolyline;
  std::vector<AcGePoint3d> points;              // polyline
  std::vector<std::vector<AcGePoint3d>> loops;  // shell: a face and its holes
  AcGePoint3d centre;                           // circle, arc; the text's position
  double radius = 0.0;                          // circle, arc; the text's height
  AcGeVector3d normal, start;                   // arc: its plane and where it starts
  double sweep = 0.0;
  std::string text;
  // 256 is the ByLayer index, which stays when no other colour is given.
  Adesk::UInt16 colour = 256;
  bool filled = false;

  // Points along the primitive, no farther apart than step.
  std::vector<AcGePoint3d> samples(double step) const {
    std::vector<AcGePoint3d> out;
    if (kind == kPolyline || kind == kShell) {
      std::vector<std::vector<AcGePoint3d>> runs =
          kind == kShell ? loops : std::vector<std::vector<AcGePoint3d>>{points};
      // The runs are copies, so closing a loop below leaves the recorded one as it was drawn.
      for (std::vector<AcGePoint3d>& run : runs) {
        if (kind == kShell && !run.empty()) run.push_back(run.front());
        for (size_t i = 0; i + 1 < run.size(); ++i) {
          // The step must be greater than zero. A segment of length 2.5 with step 1 gives 3
          // pieces, with points at 0, 1/3 and 2/3 of it; its end comes from the next segment or
          // from the line after the loop. The minimum of 1 keeps a segment of no length as one
          // point.
          const int n = std::max(1, int(std::ceil(run[i].distanceTo(run[i + 1]) / step)));
          for (int k = 0; k < n; ++k) out.push_back(run[i] + (run[i + 1] - run[i]) * (double(k) / n));
        }
        // Adds the end of the last segment, and is all that a run of a single point yields.
        if (!run.empty()) out.push_back(run.back());
      }
    } else if (kind == kCircle || kind == kArc) {
      const AcGeVector3d n = normal.normal();
      // A circle has no start, so a perpendicular to its normal serves. Both u and v carry the
      // radius as their length, which lets the cosine and sine below be used without a further
      // factor.
      const AcGeVector3d u = (kind == kArc ? start : n.perpVector()).normal() * radius;
      const AcGeVector3d v = n.crossProduct(u);
      const double total = kind == kArc ? sweep : 2 * M_PI;
      // The chord is shorter than its arc, so dividing the arc length suffices. Radius 1, a full
      // circle and step 0.5 give 6.28 / 0.5, rounded up to 13 pieces and 14 points, the last
      // falling on the first.
      const int count = std::max(8, int(std::ceil(total * radius / step)));
      for (int k = 0; k <= count; ++k) {
        const double t = total * k / count;
        out.push_back(centre + u * std::cos(t) + v * std::sin(t));
      }
    }
    // A text has no outline here and gives an empty list.
    return out;
  }
};

class GiRecorder : public AcGiWorldDraw {
 public:
  // The geometry object keeps a reference to this recorder, because it reads the traits and
  // appends the primitives there.
  GiRecorder() : mGeometry(*this) {}
  std::vector<GiPrimitive> primitives;

  AcGiRegenType regenType() const override { return kAcGiStandardDisplay; }
  Adesk::Boolean regenAbort() const override { return Adesk::kFalse; }
  // The interface's accessor is const but must hand out an object the drawable can change, hence
  // the cast here and in geometry().
  AcGiSubEntityTraits& subEntityTraits() const override { return const_cast<Traits&>(mTraits); }
  Adesk::Boolean isDragging() const override { return Adesk::kFalse; }
  double deviation(const AcGiDeviationType, const AcGePoint3d&) const override { return 0.01; }
  Adesk::UInt32 numberOfIsolines() const override { return 4; }
  AcGiWorldGeometry& geometry() const override { return const_cast<Geometry&>(mGeometry); }

 private:
  class Traits : public AcGiSubEntityTraits {
   public:
    // Index and true colour share one field, so whichever was set last is in force.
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

  class Geometry : public AcGiWorldGeometry {
   public:
    // The identity at the bottom gives back() a matrix before any push; each pop must therefore
    // match an earlier push.
    explicit Geometry(GiRecorder& owner) : mOwner(owner) { mTransforms.push_back(AcGeMatrix3d::kIdentity); }
    Adesk::Boolean circle(const AcGePoint3d& center, const double radius, const AcGeVector3d& normal) const override {
      GiPrimitive p = make(GiPrimitive::kCircle);
      p.centre = world(center);
      p.normal = worldVector(normal);
      p.radius = radius * scale();
      return add(p);
    }
    // The three-point forms of circle and arc record nothing.
    Adesk::Boolean circle(const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&) const override {
      return Adesk::kFalse;
    }
    Adesk::Boolean circularArc(const AcGePoint3d& center, const double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& startVector, const double sweepAngle,
                               const AcGiArcType) const override {
      GiPrimitive p = make(GiPrimitive::kArc);
      p.centre = world(center);
      p.normal = worldVector(normal);
      p.start = worldVector(startVector);
      p.radius = radius * scale();
      p.sweep = sweepAngle;
      return add(p);
    }
    Adesk::Boolean circularArc(const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&,
                               const AcGiArcType) const override {
      return Adesk::kFalse;
    }
    Adesk::Boolean polyline(const Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList, const AcGeVector3d*,
                            Adesk::Int32) const override {
      GiPrimitive p = make(GiPrimitive::kPolyline);
      for (Adesk::UInt32 i = 0; i < nbPoints; ++i) p.points.push_back(world(pVertexList[i]));
      return add(p);
    }
    Adesk::Boolean polygon(const Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const override {
      GiPrimitive p = make(GiPrimitive::kShell);
      p.loops.emplace_back();
      for (Adesk::UInt32 i = 0; i < nbPoints; ++i) p.loops.back().push_back(world(pVertexList[i]));
      return add(p);
    }
    Adesk::Boolean shell(const Adesk::UInt32 nbVertex, const AcGePoint3d* pVertexList, const Adesk::UInt32 faceListSize,
                         const Adesk::Int32* pFaceList, const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*,
                         const struct resbuf*) const override {
      GiPrimitive p = make(GiPrimitive::kShell);
      // The list holds a count, then that many vertex indices, face after face; a negative count
      // marks a hole. With 4,0,1,2,3,-3,4,5,6 the first loop takes four vertices, i moves to 5,
      // the hole takes three, and i ends at 9.
      for (Adesk::UInt32 i = 0; i < faceListSize;) {
        const Adesk::UInt32 count = Adesk::UInt32(std::abs(pFaceList[i]));
        p.loops.emplace_back();
        // Stops at the end of the list when a count promises more. Cast to unsigned, a negative
        // index becomes a huge one and is skipped like any other beyond the vertices.
        for (Adesk::UInt32 k = 1; k <= count && i + k < faceListSize; ++k)
          if (Adesk::UInt32(pFaceList[i + k]) < nbVertex)
            p.loops.back().push_back(world(pVertexList[pFaceList[i + k]]));
        i += count + 1;
      }
      return add(p);
    }
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d&, const AcGeVector3d&, const double height,
                        const double, const double, const char* pMsg) const override {
      GiPrimitive p = make(GiPrimitive::kText);
      p.centre = world(position);
      p.radius = height * scale();
      p.text = pMsg;
      return add(p);
    }
    Adesk::Boolean draw(AcGiDrawable* pDrawable) const override {
      // The nested drawable sets its colour on the same traits, so the parent's is put back for
      // what it draws next.
      const AcCmEntityColor saved = mOwner.mTraits.mColor;
      pDrawable->worldDraw(&mOwner);
      mOwner.mTraits.mColor = saved;
      return Adesk::kFalse;
    }
    Adesk::Boolean pushModelTransform(const AcGeVector3d&) override { return Adesk::kFalse; }
    Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xMat) override {
      // The new matrix goes on the right, so it acts on a point before the outer ones do. With a
      // move by 10 along X outside and a scaling by 2 inside, x = 1 becomes 2, then 12.
      mTransforms.push_back(mTransforms.back() * xMat);
      return Adesk::kFalse;
    }
    Adesk::Boolean popModelTransform() override {
      mTransforms.pop_back();
      return Adesk::kFalse;
    }
    AcGeMatrix3d getModelToWorldTransform() const override { return mTransforms.back(); }
    AcGeMatrix3d getWorldToModelTransform() const override { return mTransforms.back().inverse(); }

   private:
    GiPrimitive make(GiPrimitive::Kind kind) const {
      GiPrimitive p;
      p.kind = kind;
      p.colour = mOwner.mTraits.mColor.colorIndex();
      p.filled = mOwner.mTraits.mFill == kAcGiFillAlways;
      return p;
    }
    Adesk::Boolean add(const GiPrimitive& p) const {
      mOwner.primitives.push_back(p);
      return Adesk::kFalse;
    }
    // Taken by value because transformBy changes the object it is called on.
    AcGePoint3d world(AcGePoint3d p) const { return p.transformBy(mTransforms.back()); }
    AcGeVector3d worldVector(AcGeVector3d v) const { return v.transformBy(mTransforms.back()); }
    // The length of the transformed X unit vector, which stands for all directions: radii and text
    // heights come out right under transforms that scale uniformly.
    double scale() const { return worldVector(AcGeVector3d::kXAxis).length(); }
    GiRecorder& mOwner;
    std::vector<AcGeMatrix3d> mTransforms;
  };

  Traits mTraits;
  Geometry mGeometry;
};
