// CGeo::ConvertDbCurveToGeCurve: drawing curves (lines, arcs, circles, ellipses, splines, lightweight polylines)
// as new geometric curves in world coordinates.
#include "Geo.h"

#include <dbcurve.h>
#include <dbelipse.h>
#include <dbents.h>
#include <dbpl.h>
#include <dbspline.h>
#include <gecomp3d.h>
#include <geell3d.h>
#include <gelnsg3d.h>
#include <gemat3d.h>
#include <genurb3d.h>
#include <gevptar.h>

namespace {

const double kTwoPi = 6.28318530717958647692;
const double kKnotTolerance = 1e-9;

// The X axis of the object coordinate system of the normal: where a drawing arc counts its angles from.
AcGeVector3d ObjectXAxis(const AcGeVector3d& normal) {
  AcGeVector3d xAxis = AcGeVector3d::kXAxis;
  return xAxis.transformBy(AcGeMatrix3d::planeToWorld(normal));
}

// The angles of a drawing arc or circle turn about its own normal, which a mirrored one has pointing to -Z.
AcGeCurve3d* ConvertArc(const AcDbArc* arc) {
  return new AcGeCircArc3d(arc->center(), arc->normal(), ObjectXAxis(arc->normal()), arc->radius(), arc->startAngle(),
                           arc->endAngle());
}

AcGeCurve3d* ConvertCircle(const AcDbCircle* circle) {
  return new AcGeCircArc3d(circle->center(), circle->normal(), ObjectXAxis(circle->normal()), circle->radius(), 0.0,
                           kTwoPi);
}

// The geometric ellipse runs by the same parameter as the drawing ellipse, not by its angles.
AcGeCurve3d* ConvertEllipse(const AcDbEllipse* ellipse) {
  const double majorRadius = ellipse->majorAxis().length();
  const double minorRadius = majorRadius * ellipse->radiusRatio();
  double start = 0.0;
  double end = kTwoPi;
  ellipse->getStartParam(start);
  ellipse->getEndParam(end);
  if (start > end) end += kTwoPi;
  return new AcGeEllipArc3d(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(), majorRadius, minorRadius,
                            start, end);
}

// A copy of the spline's fit data makes the geometric curve pass through the same fit points.
void CopyFitData(const AcDbSpline* spline, AcGeNurbCurve3d* curve) {
  AcGePoint3dArray fitPoints;
  int degree = 0;
  double fitTolerance = 0.0;
  bool tangentsExist = false;
  AcGeVector3d startTangent, endTangent;
  if (spline->getFitData(fitPoints, degree, fitTolerance, tangentsExist, startTangent, endTangent) != Acad::eOk) return;
  AcGeTol tol;
  tol.setEqualPoint(fitTolerance);
  if (tangentsExist)
    curve->setFitData(fitPoints, startTangent, endTangent, tol);
  else
    curve->setFitData(degree, fitPoints, tol);
}

AcGeCurve3d* ConvertSpline(const AcDbSpline* spline) {
  if (spline->isNull()) return nullptr;
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray controlPoints;
  AcGeDoubleArray knots, weights;
  double controlPointTolerance = 0.0, knotTolerance = 0.0;
  if (spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPointTolerance,
                           knotTolerance) != Acad::eOk)
    return nullptr;
  const AcGeKnotVector knotVector(knots, kKnotTolerance);
  AcGeNurbCurve3d* curve = rational ? new AcGeNurbCurve3d(degree, knotVector, controlPoints, weights, periodic)
                                    : new AcGeNurbCurve3d(degree, knotVector, controlPoints, periodic);
  if (closed) curve->makeClosed();
  if (spline->hasFitData()) CopyFitData(spline, curve);
  return curve;
}

// The polyline's line and arc segments in order, as new curves; other segments are passed over.
void CollectSegments(const AcDbPolyline* polyline, AcGeVoidPointerArray& segments) {
  const int vertices = int(polyline->numVerts());
  const int count = polyline->isClosed() ? vertices : vertices - 1;
  for (int i = 0; i < count; ++i) {
    const unsigned index = unsigned(i);
    switch (polyline->segType(index)) {
      case AcDbPolyline::kLine: {
        auto* line = new AcGeLineSeg3d;
        polyline->getLineSegAt(index, *line);
        segments.append(line);
        break;
      }
      case AcDbPolyline::kArc: {
        auto* arc = new AcGeCircArc3d;
        polyline->getArcSegAt(index, *arc);
        segments.append(arc);
        break;
      }
      default:
        break;
    }
  }
}

AcGeCurve3d* ConvertPolyline(const AcDbPolyline* polyline) {
  AcGeVoidPointerArray segments;
  CollectSegments(polyline, segments);
  if (segments.isEmpty()) return nullptr;
  if (segments.length() == 1) return static_cast<AcGeCurve3d*>(segments[0]);
  // The composite takes copies of the segments, so ours are released here.
  auto* composite = new AcGeCompositeCurve3d(segments);
  for (void* segment : segments) delete static_cast<AcGeCurve3d*>(segment);
  return composite;
}

}  // namespace

AcGeCurve3d* CGeo::ConvertDbCurveToGeCurve(const AcDbCurve* pCurve) {
  if (pCurve == nullptr) return nullptr;
  if (const AcDbLine* line = AcDbLine::cast(pCurve)) return new AcGeLineSeg3d(line->startPoint(), line->endPoint());
  if (const AcDbArc* arc = AcDbArc::cast(pCurve)) return ConvertArc(arc);
  if (const AcDbCircle* circle = AcDbCircle::cast(pCurve)) return ConvertCircle(circle);
  if (const AcDbEllipse* ellipse = AcDbEllipse::cast(pCurve)) return ConvertEllipse(ellipse);
  if (const AcDbSpline* spline = AcDbSpline::cast(pCurve)) return ConvertSpline(spline);
  if (const AcDbPolyline* polyline = AcDbPolyline::cast(pCurve)) return ConvertPolyline(polyline);
  return nullptr;
}
