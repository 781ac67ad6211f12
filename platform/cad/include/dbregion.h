// AcDbRegion: a planar area bounded by a closed loop, made from curves with createFromCurves. It holds its loop,
// not an ACIS body: a region appended to a drawing is saved without one.
#pragma once

#include <memory>
#include <vector>

#include "dbcurve.h"

class PF_API AcDbRegion : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegion);
  AcDbRegion();
  ~AcDbRegion() override;

  // One region per closed curve of the array (a closed polyline, circle or ellipse, or any curve whose ends
  // meet), appended to regions as new AcDbRegion* outside any database; the caller owns them. A loop that
  // crosses or touches itself, encloses no area or does not lie in one plane gives eInvalidInput and no
  // regions. Open curves are not chained into loops here (eInvalidInput); a spline's loop is tested along
  // fine chords.
  static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions);

  bool isNull() const { return mLoop == nullptr; }
  Acad::ErrorStatus getArea(double& area) const;
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  AcRxObject* clone() const override;

 private:
  AcDbRegion(const AcDbRegion& other);
  std::unique_ptr<AcDbCurve> mLoop;  // the boundary, a copy of the curve it was made from
};
