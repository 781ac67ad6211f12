// AcDbHatch: boundary loops in the hatch's OCS (kept as vertices with bulges), pattern and associativity.
#pragma once

#include <string>
#include <vector>
#include "dbmain.h"
#include "gedblar.h"
#include "geintarr.h"
#include "gept2dar.h"
#include "gevptar.h"

class AcGeCurve2d;

class PF_API AcDbHatch : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbHatch);
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10,
    kNotClosed = 0x20,
    kSelfIntersecting = 0x40,
    kTextIsland = 0x80,
    kDuplicate = 0x100
  };
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };

  AcDbHatch();
  ~AcDbHatch() override;

  double elevation() const { return mElevation; }
  Acad::ErrorStatus setElevation(double elevation);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  bool associative() const { return mAssociative; }
  Acad::ErrorStatus setAssociative(bool isAssociative);
  bool isSolidFill() const { return mPatternName == "SOLID"; }
  HatchPatternType patternType() const { return mPatternType; }
  const char* patternName() const { return mPatternName.c_str(); }
  Acad::ErrorStatus setPattern(HatchPatternType patType, const char* patName);
  double patternAngle() const { return mPatternAngle; }
  Acad::ErrorStatus setPatternAngle(double angle);
  double patternScale() const { return mPatternScale; }
  Acad::ErrorStatus setPatternScale(double scale);
  HatchStyle hatchStyle() const { return mStyle; }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);

  int numLoops() const { return int(mLoops.size()); }
  // A polyline loop: vertices in the OCS and a bulge per vertex (empty: all straight).
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges);
  // An edge loop of line segments and circular arcs (AcGeLineSeg2d, AcGeCircArc2d), joined end to start.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                               const AcGeIntArray& edgeTypes);
  // The boundary objects of an associative loop.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds);
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                              AcGeDoubleArray& bulges) const;
  // An edge loop's edges, new AcGeLineSeg2d and AcGeCircArc2d objects in loop order (caller deletes them);
  // eNotApplicable for a polyline loop.
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                              AcGeIntArray& edgeTypes) const;
  Acad::ErrorStatus getAssocObjIdsAt(int loopIndex, AcDbObjectIdArray& dbObjIds) const;
  Acad::ErrorStatus removeLoopAt(int loopIndex);
  Acad::ErrorStatus evaluateHatch(bool bUnderestimateNumLines = false);
  // The area of the outer loops less the inner ones (loops nested one deep).
  Acad::ErrorStatus getArea(double& area) const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // One edge of an edge loop, oriented to continue the edge before it: a line (sweep 0) or an arc about
  // center with the signed sweep from start to end (positive counter-clockwise).
  struct Edge {
    AcGePoint2d start, end, center;
    double radius = 0.0;
    double sweep = 0.0;
    bool isArc() const { return radius > 0.0; }
  };
  struct Loop {
    Adesk::Int32 type = kDefault;
    std::vector<AcGePoint2d> vertices;  // a polyline loop (kPolyline)
    std::vector<double> bulges;
    std::vector<Edge> edges;  // an edge loop
    std::vector<AcDbObjectId> sources;
  };

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  const std::vector<Loop>& pfLoops() const { return mLoops; }

  std::vector<Loop> mLoops;
  double mElevation = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  bool mAssociative = false;
  HatchPatternType mPatternType = kPreDefined;
  std::string mPatternName = "SOLID";
  double mPatternAngle = 0.0;
  double mPatternScale = 1.0;
  HatchStyle mStyle = kNormal;
};
