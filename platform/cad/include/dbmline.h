// AcDbMline: a multiline, parallel element lines along one series of vertices, drawn in the plane of its normal.
#pragma once

#include <string>
#include <vector>

#include "dbmain.h"

namespace Mline {
enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };
}

class AcGePlane;

class PF_API AcDbMline : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMline);
  AcDbMline();
  ~AcDbMline() override;

  AcDbObjectId style() const { return mStyle; }
  Acad::ErrorStatus setStyle(const AcDbObjectId& newStyleId);
  Mline::MlineJustification justification() const { return mJustification; }
  Acad::ErrorStatus setJustification(Mline::MlineJustification newJust);
  double scale() const { return mScale; }
  AcGeVector3d normal() const { return mNormal; }
  bool closedMline() const { return (mFlags & 2) != 0; }
  void setClosedMline(bool closed);

  int numVertices() const { return int(mVertices.size()); }
  AcGePoint3d vertexAt(int index) const;
  // The direction of the segment that starts at the vertex, and the miter along which the elements are offset.
  AcGeVector3d axisAt(int index) const;
  AcGeVector3d miterAt(int index) const;

  bool isPlanar() const override { return true; }
  // The plane through the first vertex (or the start point) along the normal; always planar.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& type) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Moves the vertices and scales the element offsets; a non-uniform scaling is refused.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // One line per element and segment, each element offset from the vertices along their miters (dashes and
  // area fills of the style are not drawn).
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  struct Element {
    std::vector<double> params;  // the offset along the miter, then the dash breaks
    std::vector<double> fills;   // area fill parameters
  };
  struct Vertex {
    AcGePoint3d position;
    AcGeVector3d direction, miter;
    std::vector<Element> elements;
  };
  AcGePoint3d elementPoint(size_t vertex, size_t element) const;

  std::string mStyleName = "STANDARD";
  AcDbObjectId mStyle;
  double mScale = 1.0;
  Mline::MlineJustification mJustification = Mline::kTop;
  int mFlags = 1;  // 1 has vertices, 2 closed, 4 and 8 suppress the start and end caps
  int mElementCount = 0;
  AcGePoint3d mStart;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  std::vector<Vertex> mVertices;
};
