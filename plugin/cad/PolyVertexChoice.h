// Which vertices of an old-style polyline stand for it, by its poly type: the ordinary vertices of a simple
// polyline, the spline control vertices of a spline-fit one, every vertex of a curve-fit 2D one; and walking them.
#pragma once

#include <memory>

#include <acdb.h>
#include <dbpolyold.h>

inline bool IsChosenVertex(AcDb::Poly2dType polyType, AcDb::Vertex2dType vertexType) {
  switch (polyType) {
    case AcDb::k2dSimplePoly:
      return vertexType == AcDb::k2dVertex;
    case AcDb::k2dFitCurvePoly:
      return true;
    default:
      return vertexType == AcDb::k2dSplineCtlVertex;
  }
}

inline bool IsChosenVertex(AcDb::Poly3dType polyType, AcDb::Vertex3dType vertexType) {
  return polyType == AcDb::k3dSimplePoly ? vertexType == AcDb::k3dSimpleVertex : vertexType == AcDb::k3dControlVertex;
}

// Walks the vertices, in memory or opened for read, handing each to the visitor; false when one cannot be read
// or, with bDatabaseOnly, when one is held in memory rather than in the database.
template <class Vertex, class Polyline, class Visit>
bool WalkVertices(const Polyline* pPline, bool bDatabaseOnly, Visit visit) {
  std::unique_ptr<AcDbObjectIterator> pIter(pPline != nullptr ? pPline->vertexIterator() : nullptr);
  if (pIter == nullptr) return false;
  for (; !pIter->done(); pIter->step()) {
    if (Vertex* pHeld = Vertex::cast(pIter->entity())) {
      if (bDatabaseOnly) return false;
      visit(*pHeld);
      continue;
    }
    AcDbEntity* pOpened = nullptr;
    if (acdbOpenObject(pOpened, pIter->objectId(), AcDb::kForRead) != Acad::eOk) return false;
    if (Vertex* pRead = Vertex::cast(pOpened)) visit(*pRead);
    pOpened->close();
  }
  return true;
}

// The same over the vertices that stand for the polyline.
template <class Vertex, class Polyline, class Visit>
bool WalkChosenVertices(const Polyline* pPline, bool bDatabaseOnly, Visit visit) {
  return WalkVertices<Vertex>(pPline, bDatabaseOnly, [&](const Vertex& vertex) {
    if (IsChosenVertex(pPline->polyType(), vertex.vertexType())) visit(vertex);
  });
}
