// AcDbPolyline: the lightweight polyline (LWPOLYLINE) with vertices in its OCS, bulges and widths.
#pragma once

#include <vector>
#include "dbcurve.h"
#include "gepnt2d.h"

class AcGeLineSeg2d;
class AcGeLineSeg3d;
class AcGeCircArc2d;
class AcGeCircArc3d;
class AcDb2dPolyline;

class PF_API AcDbPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyline);
  enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

  AcDbPolyline();
  explicit AcDbPolyline(unsigned int num_verts);
  ~AcDbPolyline() override;

  // Vertices are indexed from 0; addVertexAt with an index past the end appends.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0.0, double startWidth = -1.0,
                                double endWidth = -1.0);
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  unsigned int numVerts() const { return unsigned(mVertices.size()); }
  // The vertex in world coordinates (getPointAt) or in the OCS (the 2d form).
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& pt);
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  SegType segType(unsigned int index) const;
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const;
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg2d& ln) const;
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc2d& arc) const;
  bool onSegAt(unsigned int index, const AcGePoint2d& pt2d, double& param) const;

  void setClosed(bool closed);
  bool isOnlyLines() const;
  bool hasBulges() const;
  bool hasWidth() const;
  // A constant width is one width for every vertex; eInvalidInput when the widths differ.
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);
  double elevation() const { return mElevation; }
  void setElevation(double elevation);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  bool hasPlinegen() const { return mPlinegen; }
  void setPlinegen(bool plinegen);
  Acad::ErrorStatus reset(bool reuse, unsigned int numVerts);
  // Takes the vertices, widths, bulges and properties of a simple or fit-curve 2D polyline (this one outside
  // any database). With transferId the 2D polyline, open for write, hands its id over to this polyline and is
  // deleted; pPline then points to this polyline. eIllegalEntityType for a spline-fit 2D polyline.
  Acad::ErrorStatus convertFrom(AcDbEntity*& pPline, bool transferId = true);
  // A new 2D polyline of these vertices; with transferId it takes over this polyline's id (this one, open for
  // write, is then outside the database and its caller's to delete).
  Acad::ErrorStatus convertTo(AcDb2dPolyline*& pPline, bool transferId = true);
  Acad::ErrorStatus minimizeMemory() { return Acad::eOk; }
  Acad::ErrorStatus maximizeMemory() { return Acad::eOk; }

  // Parameter = vertex index plus the fraction of the following segment (by length for a line, by angle for
  // an arc).
  bool isClosed() const override { return mClosed; }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  using AcDbCurve::getSecondDeriv;
  // The area enclosed (closing segment added for an open polyline), arcs included.
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  using AcDbCurve::getSplitCurves;

  // A mirror reverses the sense of the arcs (bulges change sign) while the normal is kept.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Lines and arcs with the polyline's properties; widths are dropped.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  bool isPlanar() const override { return true; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& type) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
  };

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  const std::vector<Vertex>& pfVertices() const { return mVertices; }

  unsigned int numSegments() const;
  double segmentLength(unsigned int index) const;
  AcGePoint3d toWorld(const AcGePoint2d& pt) const;
  AcGePoint2d toOcs(const AcGePoint3d& pt) const;

  std::vector<Vertex> mVertices;
  bool mClosed = false;
  bool mPlinegen = false;
  double mElevation = 0.0;
  double mThickness = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
};
