// Which vertices of an old-style polyline stand for it, by its poly type: the ordinary vertices of a simple
// polyline, the spline control vertices of a spline-fit one, every vertex of a curve-fit 2D one.
#pragma once

#include <acdb.h>

inline bool IsChosenVertex(AcDb::Poly2dType polyType, AcDb::Vertex2dType vertexType) {
  switch (polyType) {
    case AcDb::k2dSimplePoly: return vertexType == AcDb::k2dVertex;
    case AcDb::k2dFitCurvePoly: return true;
    default: return vertexType == AcDb::k2dSplineCtlVertex;
  }
}

inline bool IsChosenVertex(AcDb::Poly3dType polyType, AcDb::Vertex3dType vertexType) {
  return polyType == AcDb::k3dSimplePoly ? vertexType == AcDb::k3dSimpleVertex
                                         : vertexType == AcDb::k3dControlVertex;
}
