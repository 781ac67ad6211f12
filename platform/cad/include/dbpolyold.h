// The old-style polylines: AcDb2dPolyline (POLYLINE in its OCS) and AcDb3dPolyline, each owning its vertex
// entities (AcDb2dVertex, AcDb3dPolylineVertex), which enter the database with the polyline.
#pragma once

#include "dbcurve.h"

class AcDbObjectIterator;
class AcDbPolyline;

class PF_API AcDb2dVertex : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2dVertex);
  AcDb2dVertex();
  AcDb2dVertex(const AcGePoint3d& position, double bulge = 0, double startWidth = 0, double endWidth = 0,
               double tangent = 0);
  ~AcDb2dVertex() override;

  AcDb::Vertex2dType vertexType() const { return mType; }
  // The position in the polyline's OCS.
  AcGePoint3d position() const { return mPosition; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
  double startWidth() const { return mStartWidth; }
  Acad::ErrorStatus setStartWidth(double newVal);
  double endWidth() const { return mEndWidth; }
  Acad::ErrorStatus setEndWidth(double newVal);
  double bulge() const { return mBulge; }
  Acad::ErrorStatus setBulge(double newVal);
  bool isTangentUsed() const { return mTangentUsed; }
  double tangent() const { return mTangent; }
  Acad::ErrorStatus setTangent(double newVal);

  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcDb::Vertex2dType mType = AcDb::k2dVertex;
  AcGePoint3d mPosition;
  double mBulge = 0.0, mStartWidth = 0.0, mEndWidth = 0.0, mTangent = 0.0;
  bool mTangentUsed = false;
};

class PF_API AcDb3dPolylineVertex : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);
  AcDb3dPolylineVertex();
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position);
  ~AcDb3dPolylineVertex() override;

  AcDb::Vertex3dType vertexType() const { return mType; }
  AcGePoint3d position() const { return mPosition; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& pt);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcDb::Vertex3dType mType = AcDb::k3dSimpleVertex;
  AcGePoint3d mPosition;
};

// The vertices of an old-style polyline are entities of their own, owned by the polyline.
class PF_API AcDbPolylineBase : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolylineBase);
  ~AcDbPolylineBase() override;

  AcDbObjectIterator* vertexIterator() const;
  bool isClosed() const override { return mClosed; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();

  // The curve queries go through the equivalent lightweight polyline in world coordinates.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

 protected:
  AcDbPolylineBase() = default;
  AcDbPolylineBase(const AcDbPolylineBase& other);
  Acad::ErrorStatus appendVertexEntity(AcDbObjectId& outVertexId, AcDbEntity* pVertex);

  bool mClosed = false;
  std::vector<AcDbObjectId> mVertices;
  std::vector<AcDbEntity*> mPendingVertices;  // appended before the polyline entered a database

 private:
  friend class AcDbBlockTableRecord;
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  const std::vector<AcDbObjectId>& pfVertexIds() const { return mVertices; }
  void pfDatabaseClosing() override { mVertices.clear(); }
  // Brings the vertices appended outside the database into the polyline's database.
  void pfAddPendingVertices();
  void pfTookOverId() override { pfAddPendingVertices(); }
  // The kinds of old-style polyline the stand-in has.
  friend class AcDb2dPolyline;
  friend class AcDb3dPolyline;
  // The outline as a lightweight polyline in world coordinates (caller deletes).
  virtual AcDbPolyline* pfAsLightweight() const = 0;
  // The vertex entities, whether in the database or (before the polyline is added) held by it.
  std::vector<AcDbEntity*> pfVertexEntities() const;
  void pfTransformVertices(const AcGeMatrix3d& xform);
};

class PF_API AcDb2dPolyline : public AcDbPolylineBase {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2dPolyline);
  AcDb2dPolyline();
  AcDb2dPolyline(AcDb::Poly2dType type, AcGePoint3dArray& vertices, double elevation = 0, bool closed = false,
                 double defStartWidth = 0, double defEndWidth = 0, AcGeDoubleArray* bulges = nullptr);
  ~AcDb2dPolyline() override;

  AcDb::Poly2dType polyType() const { return mType; }
  Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
  double defaultStartWidth() const { return mDefStartWidth; }
  Acad::ErrorStatus setDefaultStartWidth(double width);
  double defaultEndWidth() const { return mDefEndWidth; }
  Acad::ErrorStatus setDefaultEndWidth(double width);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return mElevation; }
  Acad::ErrorStatus setElevation(double elevation);
  bool isLinetypeGenerationOn() const { return mLinetypeGeneration; }
  Acad::ErrorStatus setLinetypeGenerationOn();
  Acad::ErrorStatus setLinetypeGenerationOff();

  // The polyline owns the vertex; in a database it enters the database open for write.
  Acad::ErrorStatus appendVertex(AcDb2dVertex* pVertexToAppend);
  Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDb2dVertex* pVertexToAppend);
  Acad::ErrorStatus openVertex(AcDb2dVertex*& pVertex, AcDbObjectId vertId, AcDb::OpenMode mode,
                               bool openErasedOne = false) const;
  // The vertex position in world coordinates.
  AcGePoint3d vertexPosition(const AcDb2dVertex& vert) const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  // Simple 2D polylines cut from the outline at the parameters, bulges and widths kept.
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  using AcDbCurve::getSplitCurves;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcDbPolyline* pfAsLightweight() const override;

  AcDb::Poly2dType mType = AcDb::k2dSimplePoly;
  double mDefStartWidth = 0.0, mDefEndWidth = 0.0, mThickness = 0.0, mElevation = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  bool mLinetypeGeneration = false;
};

class PF_API AcDb3dPolyline : public AcDbPolylineBase {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dPolyline);
  AcDb3dPolyline();
  AcDb3dPolyline(AcDb::Poly3dType type, AcGePoint3dArray& vertices, bool closed = false);
  ~AcDb3dPolyline() override;

  AcDb::Poly3dType polyType() const { return mType; }
  Acad::ErrorStatus setPolyType(AcDb::Poly3dType type);
  Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* pVertexToAppend);
  Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDb3dPolylineVertex* pVertexToAppend);
  Acad::ErrorStatus openVertex(AcDb3dPolylineVertex*& pVertex, AcDbObjectId vertId, AcDb::OpenMode mode,
                               bool openErasedOne = false) const;

  // 3D segments are straight: the curve queries are answered here directly.
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  // Simple 3D polylines cut at the parameters.
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  using AcDbCurve::getSplitCurves;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcDbPolyline* pfAsLightweight() const override;

  std::vector<AcGePoint3d> points() const;
  AcDb::Poly3dType mType = AcDb::k3dSimplePoly;
};
