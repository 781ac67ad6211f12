// The graphics interface through which drawables draw themselves: AcGiWorldDraw hands out the geometry
// (AcGiWorldGeometry: polylines, polygons, shells, circles, arcs, text, nested drawables, model transforms) and the
// traits (AcGiSubEntityTraits: colour, layer, fill) that the following primitives take.
#pragma once

#include "dbcolor.h"
#include "dbid.h"
#include "drawable.h"
#include "gemat3d.h"
#include "gepnt3d.h"
#include "gevec3d.h"

struct resbuf;
class AcGiEdgeData;
class AcGiFaceData;
class AcGiVertexData;

enum AcGiRegenType {
  eAcGiRegenTypeInvalid = 0,
  kAcGiStandardDisplay = 2,
  kAcGiHideOrShadeCommand,
  kAcGiRenderCommand,
  kAcGiShadedDisplay = kAcGiRenderCommand,
  kAcGiForExplode,
  kAcGiSaveWorldDrawForProxy
};

enum AcGiFillType { kAcGiFillAlways = 1, kAcGiFillNever };

enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector, kAcGiArcChord };

enum AcGiDeviationType {
  kAcGiMaxDevForCircle = 0,
  kAcGiMaxDevForCurve,
  kAcGiMaxDevForBoundary,
  kAcGiMaxDevForIsoline,
  kAcGiMaxDevForFacet
};

// The properties the next primitives are drawn with. Colour 0 is by block, 256 by layer, as in an entity.
class PF_API AcGiSubEntityTraits : public AcRxObject {
 public:
  virtual void setColor(const Adesk::UInt16 color) = 0;
  virtual void setTrueColor(const AcCmEntityColor& color) = 0;
  virtual void setLayer(const AcDbObjectId layerId) = 0;
  virtual void setFillType(const AcGiFillType type) = 0;
  virtual Adesk::UInt16 color() const = 0;
  virtual AcCmEntityColor trueColor() const = 0;
  virtual AcDbObjectId layerId() const = 0;
  virtual AcGiFillType fillType() const = 0;
};

// Primitives in model coordinates (world coordinates under the pushed model transforms). Each answers whether the
// drawing should stop (Adesk::kTrue: regeneration aborted).
class PF_API AcGiGeometry : public AcRxObject {
 public:
  virtual Adesk::Boolean circle(const AcGePoint3d& center, const double radius, const AcGeVector3d& normal) const = 0;
  virtual Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const = 0;
  // From center + startVector (scaled to the radius) counter-clockwise about the normal through sweepAngle.
  virtual Adesk::Boolean circularArc(const AcGePoint3d& center, const double radius, const AcGeVector3d& normal,
                                     const AcGeVector3d& startVector, const double sweepAngle,
                                     const AcGiArcType arcType = kAcGiArcSimple) const = 0;
  virtual Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                                     const AcGiArcType arcType = kAcGiArcSimple) const = 0;
  virtual Adesk::Boolean polyline(const Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                  const AcGeVector3d* pNormal = nullptr, Adesk::Int32 lBaseSubEntMarker = -1) const = 0;
  // A closed area, filled when the traits' fill type is kAcGiFillAlways.
  virtual Adesk::Boolean polygon(const Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const = 0;
  // Faces as counts followed by vertex indices; a negative count makes a hole in the face before it. Edge, face
  // and vertex data are not taken (a shell that carries them is refused).
  virtual Adesk::Boolean shell(const Adesk::UInt32 nbVertex, const AcGePoint3d* pVertexList,
                               const Adesk::UInt32 faceListSize, const Adesk::Int32* pFaceList,
                               const AcGiEdgeData* pEdgeData = nullptr, const AcGiFaceData* pFaceData = nullptr,
                               const AcGiVertexData* pVertexData = nullptr,
                               const struct resbuf* pResBuf = nullptr) const = 0;
  // Text on its baseline from position along direction, in the plane of the normal; width is the width factor.
  virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                              const double height, const double width, const double oblique,
                              const char* pMsg) const = 0;
  virtual Adesk::Boolean draw(AcGiDrawable* pDrawable) const = 0;
  // The primitives that follow are taken through the matrix (after the ones pushed before) until popped.
  virtual Adesk::Boolean pushModelTransform(const AcGeVector3d& vNormal) = 0;
  virtual Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xMat) = 0;
  virtual Adesk::Boolean popModelTransform() = 0;
  virtual AcGeMatrix3d getModelToWorldTransform() const = 0;
  virtual AcGeMatrix3d getWorldToModelTransform() const = 0;
};

class PF_API AcGiWorldGeometry : public AcGiGeometry {};

class PF_API AcGiCommonDraw : public AcRxObject {
 public:
  virtual AcGiRegenType regenType() const = 0;
  virtual Adesk::Boolean regenAbort() const = 0;
  virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
  // Whether the drawable is drawn as it is dragged.
  virtual Adesk::Boolean isDragging() const = 0;
  // How far, in model units near the point, a curve's chords may stray from it.
  virtual double deviation(const AcGiDeviationType type, const AcGePoint3d& point) const = 0;
  virtual Adesk::UInt32 numberOfIsolines() const = 0;
};

class PF_API AcGiWorldDraw : public AcGiCommonDraw {
 public:
  virtual AcGiWorldGeometry& geometry() const = 0;
};
