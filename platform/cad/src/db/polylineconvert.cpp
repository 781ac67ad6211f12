// Conversion between lightweight and 2D polylines, optionally in place (the new object keeps the old one's id).
#include "dbents.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "pfdbaccess.h"

namespace {

// Values copied out of one vertex, so a vertex opened for reading can be closed again before the
// target polyline is touched.
struct VertexData {
  AcGePoint2d point;
  double bulge, startWidth, endWidth;
};

// The vertices of a 2D polyline in its OCS, all of them (a fit curve keeps its fit vertices).
bool readVertices(const AcDb2dPolyline* source, std::vector<VertexData>& out) {
  AcDbObjectIterator* it = source->vertexIterator();
  bool ok = true;
  for (; ok && !it->done(); it->step()) {
    const AcDb2dVertex* vertex = AcDb2dVertex::cast(it->entity());
    AcDb2dVertex* opened = nullptr;
    // A vertex that the iterator does not hand over as an entity is opened through its id. If that
    // fails, the loop ends and the result is false, with out only partly filled.
    if (vertex == nullptr) {
      ok = source->openVertex(opened, it->objectId(), AcDb::kForRead) == Acad::eOk;
      vertex = opened;
    }
    if (ok)
      out.push_back({AcGePoint2d(vertex->position().x, vertex->position().y), vertex->bulge(), vertex->startWidth(),
                     vertex->endWidth()});
    if (opened != nullptr) opened->close();
  }
  delete it;
  return ok;
}

// Erases the vertex objects that a converted 2D polyline leaves behind in the database.
void eraseVertexObjects(const std::vector<AcDbObjectId>& ids) {
  for (const AcDbObjectId& id : ids) {
    AcDbObject* vertex = nullptr;
    if (acdbOpenObject(vertex, id, AcDb::kForWrite) == Acad::eOk) {
      vertex->erase();
      vertex->close();
    }
  }
}

}  // namespace

Acad::ErrorStatus AcDbPolyline::convertFrom(AcDbEntity*& pPline, bool transferId) {
  auto* source = AcDb2dPolyline::cast(pPline);
  if (source == nullptr) return Acad::eInvalidInput;
  if (isDBRO()) return Acad::eAlreadyInDb;
  if (source->polyType() != AcDb::k2dSimplePoly && source->polyType() != AcDb::k2dFitCurvePoly)
    return Acad::eIllegalEntityType;
  if (transferId && (!source->isDBRO() || !source->isWriteEnabled()))
    return source->isDBRO() ? Acad::eNotOpenForWrite : Acad::eNotInDatabase;
  std::vector<VertexData> vertices;
  // The vertices are read before any member changes, so a failed read leaves this polyline as it
  // was.
  if (!readVertices(source, vertices)) return Acad::eNotOpenForRead;
  mVertices.clear();
  for (const VertexData& v : vertices) mVertices.push_back({v.point, v.bulge, v.startWidth, v.endWidth});
  mClosed = source->isClosed();
  mNormal = source->normal();
  mElevation = source->elevation();
  mThickness = source->thickness();
  mPlinegen = source->isLinetypeGenerationOn();
  setPropertiesFrom(source);
  if (!transferId) return Acad::eOk;
  // The ids are collected before the hand-over because the erasing step needs them afterwards. If
  // the hand-over fails, source is neither deleted nor replaced in pPline, though this object
  // already holds the copied geometry.
  const std::vector<AcDbObjectId> oldVertices = PfDbAccess::vertexIds(source);
  const Acad::ErrorStatus es = source->handOverTo(this);
  if (es != Acad::eOk) return es;
  eraseVertexObjects(oldVertices);
  // This object has taken over the database identity by now, so source is freed and the caller's
  // pointer is moved to this object; otherwise it would dangle.
  delete source;
  pPline = this;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::convertTo(AcDb2dPolyline*& pPline, bool transferId) {
  pPline = nullptr;
  if (transferId && (!isDBRO() || !isWriteEnabled())) return isDBRO() ? Acad::eNotOpenForWrite : Acad::eNotInDatabase;
  auto* made = new AcDb2dPolyline;
  made->setPropertiesFrom(this);
  made->setNormal(mNormal);
  made->setElevation(mElevation);
  made->setThickness(mThickness);
  if (mPlinegen) made->setLinetypeGenerationOn();
  if (mClosed) made->makeClosed();
  // The new polyline is not in a database yet, so appendVertex keeps these vertices in its pending
  // list. Deleting it after a failed hand-over therefore frees them too.
  for (const Vertex& v : mVertices)
    made->appendVertex(
        new AcDb2dVertex(AcGePoint3d(v.point.x, v.point.y, mElevation), v.bulge, v.startWidth, v.endWidth));
  if (transferId) {
    const Acad::ErrorStatus es = handOverTo(made);
    if (es != Acad::eOk) {
      delete made;
      return es;
    }
  }
  pPline = made;
  return Acad::eOk;
}
