// The old-style polylines and their vertices: AcDb2dPolyline (OCS, bulges, widths) and AcDb3dPolyline.
#include <algorithm>
#include <cmath>
#include <memory>

#include "curvesplit.h"
#include "dbents.h"
#include "dbpl.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Implements 2D and 3D polylines whose vertices are separate objects, along with the DXF reading
// and writing of both. A polyline outside a database owns its vertices through a pending list;
// once it is resident, pfAddPendingVertices moves them into the database and keeps their ids
// instead. Code that needs the vertices in either state goes through pfVertexEntities, which joins
// the two lists. Curve queries on a 2D polyline build a temporary AcDbPolyline and ask that, while
// a 3D polyline computes its answers from the list of corners returned by points. In both cases a
// whole-number parameter stands for a vertex and the fraction for the position along the segment
// after it.
PF_DEFINE_BUILTIN(AcDb2dVertex, AcDbEntity, "VERTEX")
PF_DEFINE_BUILTIN(AcDb3dPolylineVertex, AcDbEntity, "VERTEX")
PF_DEFINE_BUILTIN_NO_CONS(AcDbPolylineBase, AcDbCurve)
PF_DEFINE_BUILTIN(AcDb2dPolyline, AcDbPolylineBase, "POLYLINE")
PF_DEFINE_BUILTIN(AcDb3dPolyline, AcDbPolylineBase, "POLYLINE")

namespace {

// The vertex kinds in DXF group 70: 1 a vertex added by curve fitting, 8 one added by spline fitting, 16 a spline
// frame control point.
Adesk::Int16 vertexTypeFlags(AcDb::Vertex2dType type) {
  switch (type) {
    case AcDb::k2dCurveFitVertex:
      return 1;
    case AcDb::k2dSplineFitVertex:
      return 8;
    case AcDb::k2dSplineCtlVertex:
      return 16;
    default:
      return 0;
  }
}

// The bits are tested from 16 down, so the spline kinds win when several are set: 9 (8 + 1) gives
// a spline fit vertex, and 2 alone gives a plain vertex.
AcDb::Vertex2dType vertexTypeOfFlags(int flags) {
  if (flags & 16) return AcDb::k2dSplineCtlVertex;
  if (flags & 8) return AcDb::k2dSplineFitVertex;
  return (flags & 1) ? AcDb::k2dCurveFitVertex : AcDb::k2dVertex;
}

}  // namespace

AcDb2dVertex::AcDb2dVertex() = default;

// The tangent counts as used only when it is not zero. A vertex whose tangent direction really is
// 0 needs setTangent, which sets the flag whatever the value.
AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent)
    : mPosition(position),
      mBulge(bulge),
      mStartWidth(startWidth),
      mEndWidth(endWidth),
      mTangent(tangent),
      mTangentUsed(tangent != 0.0) {}

AcDb2dVertex::~AcDb2dVertex() = default;

AcRxObject* AcDb2dVertex::clone() const { return PfDbAccess::notifyCopied(this, new AcDb2dVertex(*this)); }

// PF_SET_FIELD also supplies the status that these setters return, which is why they have no
// return statement of their own.
Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& pt) { PF_SET_FIELD(mPosition, pt); }
Acad::ErrorStatus AcDb2dVertex::setStartWidth(double newVal) { PF_SET_FIELD(mStartWidth, newVal); }
Acad::ErrorStatus AcDb2dVertex::setEndWidth(double newVal) { PF_SET_FIELD(mEndWidth, newVal); }
Acad::ErrorStatus AcDb2dVertex::setBulge(double newVal) { PF_SET_FIELD(mBulge, newVal); }

Acad::ErrorStatus AcDb2dVertex::setTangent(double newVal) {
  mTangentUsed = true;
  PF_SET_FIELD(mTangent, newVal);
}

Acad::ErrorStatus AcDb2dVertex::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbVertex");
  filer->writeString(AcDb::kDxfSubclass, "AcDb2dVertex");
  filer->writePoint3d(AcDb::kDxfXCoord, mPosition);
  filer->writeDouble(AcDb::kDxfReal, mStartWidth);
  filer->writeDouble(AcDb::DxfCode(41), mEndWidth);
  filer->writeDouble(AcDb::DxfCode(42), mBulge);
  // Bit 2 says that a tangent follows in group 50, and the vertex kind is added to it: a curve fit
  // vertex with a tangent is written as 3, a plain one without a tangent as 0.
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16((mTangentUsed ? 2 : 0) | vertexTypeFlags(mType)));
  if (mTangentUsed) filer->writeAngle(AcDb::kDxfAngle, mTangent);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Output writes two subclass markers in a row with no fields between them, so the first is
  // passed here before the fields under the second are read.
  filer->atSubclassData("AcDbVertex");
  return pfReadSubclass(filer, "AcDb2dVertex", [&](const resbuf& item) {
    switch (item.restype) {
      case 10:
        mPosition = pfItemPoint(item);
        break;
      case 40:
        mStartWidth = item.resval.rreal;
        break;
      case 41:
        mEndWidth = item.resval.rreal;
        break;
      case 42:
        mBulge = item.resval.rreal;
        break;
      case 50:
        mTangent = item.resval.rreal;
        // The presence of group 50 marks the tangent as used; bit 2 of group 70 is not consulted
        // when reading.
        mTangentUsed = true;
        break;
      case 70:
        mType = vertexTypeOfFlags(item.resval.rint);
        break;
      default:
        break;
    }
  });
}

AcDb3dPolylineVertex::AcDb3dPolylineVertex() = default;
AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position) : mPosition(position) {}
AcDb3dPolylineVertex::~AcDb3dPolylineVertex() = default;

AcRxObject* AcDb3dPolylineVertex::clone() const {
  return PfDbAccess::notifyCopied(this, new AcDb3dPolylineVertex(*this));
}

Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& pt) { PF_SET_FIELD(mPosition, pt); }

Acad::ErrorStatus AcDb3dPolylineVertex::transformBy(const AcGeMatrix3d& xform) {
  PF_SET_FIELD(mPosition, xform * mPosition);
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbVertex");
  filer->writeString(AcDb::kDxfSubclass, "AcDb3dPolylineVertex");
  filer->writePoint3d(AcDb::kDxfXCoord, mPosition);
  // Bit 32 marks a 3D polyline vertex and is set for every kind: 32 is a simple vertex, 40 a fit
  // vertex and 48 a control vertex.
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16(32 | (mType == AcDb::k3dControlVertex ? 16
                                                        : mType == AcDb::k3dFitVertex   ? 8
                                                                                        : 0)));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  filer->atSubclassData("AcDbVertex");
  return pfReadSubclass(filer, "AcDb3dPolylineVertex", [&](const resbuf& item) {
    if (item.restype == 10)
      mPosition = pfItemPoint(item);
    else if (item.restype == 70)
      mType = (item.resval.rint & 16)  ? AcDb::k3dControlVertex
              : (item.resval.rint & 8) ? AcDb::k3dFitVertex
                                       : AcDb::k3dSimpleVertex;
  });
}

// The copy gets clones of all the vertices, resident ones included, as its own pending vertices.
// Its id list stays empty, so the two polylines never share a vertex object.
AcDbPolylineBase::AcDbPolylineBase(const AcDbPolylineBase& other) : AcDbCurve(other), mClosed(other.mClosed) {
  for (AcDbEntity* vertex : other.pfVertexEntities())
    if (auto* copy = AcDbEntity::cast(vertex->clone())) mPendingVertices.push_back(copy);
}

AcDbPolylineBase::~AcDbPolylineBase() {
  // Only pending vertices are owned here. Those listed by id belong to the database and must not
  // be deleted with the polyline.
  for (AcDbEntity* vertex : mPendingVertices) delete vertex;
}

// Moves the pending vertices into the polyline's database. Without a database it does nothing and
// they stay pending. Properties and owner are set before a vertex is added, as the owner id exists
// only once the polyline itself is resident.
void AcDbPolylineBase::pfAddPendingVertices() {
  AcDbDatabase* db = database();
  if (db == nullptr) return;
  for (AcDbEntity* vertex : mPendingVertices) {
    AcDbObjectId vertexId;
    vertex->setPropertiesFrom(this);
    vertex->setOwnerId(objectId());
    if (db->addAcDbObject(vertexId, vertex) == Acad::eOk) {
      mVertices.push_back(vertexId);
      // The database owns the vertex from here on and addAcDbObject leaves it open, so it is
      // closed. One that could not be added has no other owner and is deleted.
      vertex->close();
    } else {
      delete vertex;
    }
  }
  // Each pointer now belongs to the database or has been deleted, so the list must be emptied or
  // the destructor would delete them again.
  mPendingVertices.clear();
}

// Returns resident vertices first, then pending ones, as borrowed pointers. Resident vertices are
// not opened here, so a caller that wants to change one must open it first. Erased vertices are
// left out.
std::vector<AcDbEntity*> AcDbPolylineBase::pfVertexEntities() const {
  std::vector<AcDbEntity*> vertices;
  for (const AcDbObjectId& id : mVertices)
    if (auto* vertex = pfPeek<AcDbEntity>(id); vertex != nullptr && !id.isErased()) vertices.push_back(vertex);
  vertices.insert(vertices.end(), mPendingVertices.begin(), mPendingVertices.end());
  return vertices;
}

AcDbObjectIterator* AcDbPolylineBase::vertexIterator() const {
  return new AcDbObjectIterator(mVertices, mPendingVertices);
}

Acad::ErrorStatus AcDbPolylineBase::makeClosed() { PF_SET_FIELD(mClosed, true); }

Acad::ErrorStatus AcDbPolylineBase::makeOpen() { PF_SET_FIELD(mClosed, false); }

// On a polyline outside a database the vertex becomes pending: the polyline takes ownership and
// outVertexId stays null. On a resident polyline the vertex is added to the database at once and
// is left open for the caller to close. When an error is returned the vertex is not deleted and
// remains the caller's.
Acad::ErrorStatus AcDbPolylineBase::appendVertexEntity(AcDbObjectId& outVertexId, AcDbEntity* pVertex) {
  outVertexId.setNull();
  if (pVertex == nullptr) return Acad::eNullEntityPointer;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (pVertex->isDBRO()) return Acad::eAlreadyInDb;
  if (!isDBRO()) {
    mPendingVertices.push_back(pVertex);
    return Acad::eOk;
  }
  pVertex->setPropertiesFrom(this);
  pVertex->setOwnerId(objectId());
  const Acad::ErrorStatus es = database()->addAcDbObject(outVertexId, pVertex);
  if (es == Acad::eOk) mVertices.push_back(outVertexId);
  return es;
}

void AcDbPolylineBase::pfTransformVertices(const AcGeMatrix3d& xform) {
  for (AcDbEntity* vertex : pfVertexEntities()) {
    // A resident vertex that nobody has open for writing is opened here and closed again after the
    // change. A pending vertex, or one that already has a writer, is changed directly and must not
    // be closed here.
    const bool open = vertex->isDBRO() && !PfDbAccess::writer(vertex);
    if (open && (PfDbAccess::readers(vertex) > 0 || PfDbAccess::open(vertex, AcDb::kForWrite) != Acad::eOk)) continue;
    vertex->transformBy(xform);
    if (open) vertex->close();
  }
}

namespace {

// Runs one query on a temporary outline and frees it afterwards, so callers pass ownership in. A
// null outline, which is what a 3D polyline supplies, gives eDegenerateGeometry.
template <class Query>
Acad::ErrorStatus throughLightweight(AcDbPolyline* outline, Query query) {
  if (outline == nullptr) return Acad::eDegenerateGeometry;
  const Acad::ErrorStatus es = query(*outline);
  delete outline;
  return es;
}

}  // namespace

Acad::ErrorStatus AcDbPolylineBase::getStartParam(double& param) const {
  if (pfVertexEntities().empty()) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolylineBase::getEndParam(double& param) const {
  const size_t n = pfVertexEntities().size();
  if (n == 0) return Acad::eDegenerateGeometry;
  // The end parameter equals the number of segments. Four vertices give 3 when open and 4 when
  // closed, because the closing segment counts; a single vertex gives 0.
  param = double(n < 2 ? 0 : (mClosed ? n : n - 1));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolylineBase::getPointAtParam(double param, AcGePoint3d& point) const {
  return throughLightweight(pfAsLightweight(),
                            [&](const AcDbPolyline& pl) { return pl.getPointAtParam(param, point); });
}

Acad::ErrorStatus AcDbPolylineBase::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  return throughLightweight(pfAsLightweight(),
                            [&](const AcDbPolyline& pl) { return pl.getParamAtPoint(point, param); });
}

Acad::ErrorStatus AcDbPolylineBase::getDistAtParam(double param, double& dist) const {
  return throughLightweight(pfAsLightweight(), [&](const AcDbPolyline& pl) { return pl.getDistAtParam(param, dist); });
}

Acad::ErrorStatus AcDbPolylineBase::getParamAtDist(double dist, double& param) const {
  return throughLightweight(pfAsLightweight(), [&](const AcDbPolyline& pl) { return pl.getParamAtDist(dist, param); });
}

Acad::ErrorStatus AcDbPolylineBase::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  return throughLightweight(pfAsLightweight(),
                            [&](const AcDbPolyline& pl) { return pl.getFirstDeriv(param, firstDeriv); });
}

Acad::ErrorStatus AcDbPolylineBase::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                                      bool extend) const {
  return throughLightweight(
      pfAsLightweight(), [&](const AcDbPolyline& pl) { return pl.getClosestPointTo(givenPnt, pointOnCurve, extend); });
}

Acad::ErrorStatus AcDbPolylineBase::getArea(double& area) const {
  return throughLightweight(pfAsLightweight(), [&](const AcDbPolyline& pl) { return pl.getArea(area); });
}

Acad::ErrorStatus AcDbPolylineBase::getGeomExtents(AcDbExtents& extents) const {
  return throughLightweight(pfAsLightweight(), [&](const AcDbPolyline& pl) { return pl.getGeomExtents(extents); });
}

AcDb2dPolyline::AcDb2dPolyline() = default;

// The z of the given points is dropped in favour of elevation. The bulge array may be missing or
// shorter than the vertices, and the rest then get 0: three points with the single bulge 1 become
// 1, 0, 0. The vertices are pending and owned by the new polyline.
AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, AcGePoint3dArray& vertices, double elevation, bool closed,
                               double defStartWidth, double defEndWidth, AcGeDoubleArray* bulges)
    : mType(type), mDefStartWidth(defStartWidth), mDefEndWidth(defEndWidth), mElevation(elevation) {
  mClosed = closed;
  for (int i = 0; i < vertices.length(); ++i) {
    const double bulge = (bulges != nullptr && i < bulges->length()) ? (*bulges)[i] : 0.0;
    mPendingVertices.push_back(
        new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, elevation), bulge, defStartWidth, defEndWidth));
  }
}

AcDb2dPolyline::~AcDb2dPolyline() = default;

AcRxObject* AcDb2dPolyline::clone() const { return PfDbAccess::notifyCopied(this, new AcDb2dPolyline(*this)); }

Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) { PF_SET_FIELD(mType, type); }
Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double width) { PF_SET_FIELD(mDefStartWidth, width); }
Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double width) { PF_SET_FIELD(mDefEndWidth, width); }
Acad::ErrorStatus AcDb2dPolyline::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }
Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) { PF_SET_FIELD(mElevation, elevation); }
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOn() { PF_SET_FIELD(mLinetypeGeneration, true); }
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOff() { PF_SET_FIELD(mLinetypeGeneration, false); }

Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* pVertexToAppend) {
  AcDbObjectId id;
  return appendVertex(id, pVertexToAppend);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& objId, AcDb2dVertex* pVertexToAppend) {
  return appendVertexEntity(objId, pVertexToAppend);
}

Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& pVertex, AcDbObjectId vertId, AcDb::OpenMode mode,
                                             bool openErasedOne) const {
  pVertex = nullptr;
  // Only vertices listed by id in this polyline can be opened. Pending ones have no id yet, and
  // the id of another polyline's vertex is refused.
  if (std::find(mVertices.begin(), mVertices.end(), vertId) == mVertices.end()) return Acad::eInvalidInput;
  return acdbOpenObject(pVertex, vertId, mode, openErasedOne);
}

AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vert) const {
  const AcGePoint3d p = vert.position();
  // The height comes from the polyline's elevation and not from the vertex's own z; the point is
  // then turned from the OCS into world coordinates.
  return pfOcsToWorld(mNormal) * AcGePoint3d(p.x, p.y, mElevation);
}

// Builds a new lightweight polyline that the caller must delete. Spline frame control points are
// skipped because the curve does not pass through them; the index advances only for vertices that
// are added, so the outline has no gaps.
AcDbPolyline* AcDb2dPolyline::pfAsLightweight() const {
  auto* outline = new AcDbPolyline;
  unsigned int index = 0;
  for (AcDbEntity* entity : pfVertexEntities()) {
    auto* vertex = AcDb2dVertex::cast(entity);
    if (vertex == nullptr || vertex->vertexType() == AcDb::k2dSplineCtlVertex) continue;
    const AcGePoint3d p = vertex->position();
    outline->addVertexAt(index++, AcGePoint2d(p.x, p.y), vertex->bulge(), vertex->startWidth(), vertex->endWidth());
  }
  outline->setNormal(mNormal);
  outline->setElevation(mElevation);
  outline->setClosed(mClosed);
  return outline;
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  // A bulge can only describe a circular arc, and non-uniform scaling would turn arcs into
  // ellipses, so such a transform is refused before anything has changed.
  if (!image.uniform) return Acad::eCannotScaleNonUniformly;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const AcGeMatrix3d fromOcs = pfOcsToWorld(mNormal);
  const AcGeMatrix3d toNewOcs = pfWorldToOcs(image.normal);
  // Vertices live in the polyline's OCS: each moves through world coordinates into the new OCS.
  const AcGeMatrix3d vertexXform = toNewOcs * xform * fromOcs;
  for (AcDbEntity* entity : pfVertexEntities()) {
    auto* vertex = AcDb2dVertex::cast(entity);
    const bool open = vertex->isDBRO() && !PfDbAccess::writer(vertex);
    if (open && (PfDbAccess::readers(vertex) > 0 || PfDbAccess::open(vertex, AcDb::kForWrite) != Acad::eOk)) continue;
    const AcGePoint3d p = vertex->position();
    const AcGePoint3d moved = vertexXform * AcGePoint3d(p.x, p.y, mElevation);
    vertex->setPosition(AcGePoint3d(moved.x, moved.y, moved.z));
    // The sign of a bulge gives the turning direction, so it flips when the image is reversed. Its
    // size depends only on the arc's angle and needs no scaling, unlike the widths below.
    if (image.reversed) vertex->setBulge(-vertex->bulge());
    vertex->setStartWidth(vertex->startWidth() * image.scale);
    vertex->setEndWidth(vertex->endWidth() * image.scale);
    if (open) vertex->close();
  }
  // Any point of the old plane gives the new elevation, because the whole plane maps to one height
  // in the new OCS. With normal Z, elevation 5 and a uniform scale of 2 about the origin the
  // result is 10. This must come after the loop, which still places the vertices at the old
  // elevation.
  mElevation = (vertexXform * AcGePoint3d(0, 0, mElevation)).z;
  mNormal = image.normal;
  mThickness *= image.scale;
  mDefStartWidth *= image.scale;
  mDefEndWidth *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  AcDbPolyline* outline = pfAsLightweight();
  // The outline starts without this entity's layer, colour and the like, so they are copied before
  // exploding for the resulting pieces to draw on.
  outline->setPropertiesFrom(this);
  const Acad::ErrorStatus es = outline->explode(entitySet);
  delete outline;
  return es;
}

Acad::ErrorStatus AcDb2dPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  std::unique_ptr<AcDbPolyline> outline(pfAsLightweight());
  AcDbVoidPtrArray outlinePieces;
  const Acad::ErrorStatus es = outline->getSplitCurves(params, outlinePieces);
  for (int k = 0; k < outlinePieces.length(); ++k) {
    // Every outline piece is taken into a smart pointer, even after a failed split, so that it is
    // freed; only on success is it turned into a 2D polyline.
    std::unique_ptr<AcDbPolyline> part(static_cast<AcDbPolyline*>(outlinePieces[k]));
    if (es != Acad::eOk) continue;
    auto* piece = new AcDb2dPolyline;
    piece->setPropertiesFrom(this);
    piece->mNormal = mNormal;
    piece->mElevation = mElevation;
    piece->mThickness = mThickness;
    piece->mDefStartWidth = mDefStartWidth;
    piece->mDefEndWidth = mDefEndWidth;
    for (unsigned int i = 0; i < part->numVerts(); ++i) {
      AcGePoint2d p;
      double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
      part->getPointAt(i, p);
      part->getBulgeAt(i, bulge);
      part->getWidthsAt(i, startWidth, endWidth);
      // The new piece is not in a database, so its vertices go straight into its pending list,
      // which owns them.
      piece->mPendingVertices.push_back(
          new AcDb2dVertex(AcGePoint3d(p.x, p.y, mElevation), bulge, startWidth, endWidth));
    }
    curveSegments.append(piece);
  }
  return es;
}

Acad::ErrorStatus AcDb2dPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDb2dPolyline");
  filer->writeInt16(AcDb::kDxfHasSubentities, 1);
  filer->writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(0, 0, mElevation));
  if (mThickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, mThickness);
  const bool spline = mType == AcDb::k2dQuadSplinePoly || mType == AcDb::k2dCubicSplinePoly;
  // The flags add up: a closed cubic spline polyline with continuous linetype is 1 + 4 + 128 =
  // 133. Bit 4 does not tell quadratic from cubic, so group 75 below carries that as 5 or 6.
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16((mClosed ? 1 : 0) | (mType == AcDb::k2dFitCurvePoly ? 2 : 0) |
                                                  (spline ? 4 : 0) | (mLinetypeGeneration ? 128 : 0)));
  filer->writeDouble(AcDb::kDxfReal, mDefStartWidth);
  filer->writeDouble(AcDb::DxfCode(41), mDefEndWidth);
  filer->writeInt16(AcDb::DxfCode(75), Adesk::Int16(mType == AcDb::k2dQuadSplinePoly    ? 5
                                                    : mType == AcDb::k2dCubicSplinePoly ? 6
                                                                                        : 0));
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDb2dPolyline::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  return pfReadSubclass(filer, "AcDb2dPolyline", [&](const resbuf& item) {
    switch (item.restype) {
      case 10:
        // Only z is used from this point, as it carries the elevation; output writes x and y as 0.
        mElevation = item.resval.rpoint[2];
        break;
      case 39:
        mThickness = item.resval.rreal;
        break;
      case 70:
        mClosed = (item.resval.rint & 1) != 0;
        mLinetypeGeneration = (item.resval.rint & 128) != 0;
        if (item.resval.rint & 2) mType = AcDb::k2dFitCurvePoly;
        break;
      case 40:
        mDefStartWidth = item.resval.rreal;
        break;
      case 41:
        mDefEndWidth = item.resval.rreal;
        break;
      case 75:
        // Any value other than 5 or 6 leaves the type alone, so the 0 written for a fit curve
        // polyline does not undo what bit 2 of group 70 set.
        if (item.resval.rint == 5 || item.resval.rint == 6)
          mType = item.resval.rint == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
        break;
      case 210:
        // The vector is brought to unit length, since the file may hold one that is not.
        mNormal = pfItemVector(item).normal();
        break;
      default:
        break;
    }
  });
}

AcDb3dPolyline::AcDb3dPolyline() = default;

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, AcGePoint3dArray& vertices, bool closed) : mType(type) {
  mClosed = closed;
  for (int i = 0; i < vertices.length(); ++i) mPendingVertices.push_back(new AcDb3dPolylineVertex(vertices[i]));
}

AcDb3dPolyline::~AcDb3dPolyline() = default;

AcRxObject* AcDb3dPolyline::clone() const { return PfDbAccess::notifyCopied(this, new AcDb3dPolyline(*this)); }

Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) { PF_SET_FIELD(mType, type); }

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* pVertexToAppend) {
  AcDbObjectId id;
  return appendVertex(id, pVertexToAppend);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& objId, AcDb3dPolylineVertex* pVertexToAppend) {
  return appendVertexEntity(objId, pVertexToAppend);
}

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& pVertex, AcDbObjectId vertId, AcDb::OpenMode mode,
                                             bool openErasedOne) const {
  pVertex = nullptr;
  if (std::find(mVertices.begin(), mVertices.end(), vertId) == mVertices.end()) return Acad::eInvalidInput;
  return acdbOpenObject(pVertex, vertId, mode, openErasedOne);
}

// Collects the corners the curve runs through, leaving out control vertices. A closed polyline
// repeats its first point at the end, so the loops below meet the closing segment without a
// special case: a closed triangle gives four points and parameters 0 to 3.
std::vector<AcGePoint3d> AcDb3dPolyline::points() const {
  std::vector<AcGePoint3d> result;
  for (AcDbEntity* entity : pfVertexEntities())
    if (auto* vertex = AcDb3dPolylineVertex::cast(entity);
        vertex != nullptr && vertex->vertexType() != AcDb::k3dControlVertex)
      result.push_back(vertex->position());
  if (mClosed && result.size() > 1) result.push_back(result.front());
  return result;
}

AcDbPolyline* AcDb3dPolyline::pfAsLightweight() const {
  return nullptr;  // a 3D polyline need not lie in a plane; its queries are answered on its points
}

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  const std::vector<AcGePoint3d> pts = points();
  if (pts.empty() || param < -1e-9 || param > double(pts.size() - 1) + 1e-9) return Acad::eInvalidInput;
  // The index is capped at the last segment so that the end parameter has a segment to lie on.
  // With four points, 3 gives index 2 and f = 1, which is the last point, and 1.25 gives index 1
  // and f = 0.25. A single point has no segment and is returned as it is.
  const size_t index = std::min(pts.size() > 1 ? pts.size() - 2 : 0, size_t(std::max(0.0, std::floor(param))));
  const double f = pts.size() > 1 ? param - double(index) : 0.0;
  point = pts.size() > 1 ? pts[index] + (pts[index + 1] - pts[index]) * f : pts[0];
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  const std::vector<AcGePoint3d> pts = points();
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    AcDbLine segment(pts[i], pts[i + 1]);
    double local = 0.0;
    if (segment.getParamAtPoint(point, local) == Acad::eOk) {
      const double length = pts[i].distanceTo(pts[i + 1]);
      // The line's parameter is a length from its start, so it is divided by the segment length to
      // get a fraction. The first segment that accepts the point wins, so the start point of a
      // closed polyline gives 0 and not the end parameter.
      param = double(i) + (length > 0 ? local / length : 0.0);
      return Acad::eOk;
    }
  }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const {
  const std::vector<AcGePoint3d> pts = points();
  if (pts.empty() || param < -1e-9 || param > double(pts.size() - 1) + 1e-9) return Acad::eInvalidInput;
  dist = 0.0;
  // Adds whole segments up to the parameter and a share of the last one. With lengths 3 and 4,
  // parameter 1.5 gives 3 + 4 * 0.5 = 5.
  for (size_t i = 0; i + 1 < pts.size() && double(i) < param; ++i)
    dist += pts[i].distanceTo(pts[i + 1]) * std::min(1.0, param - double(i));
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double dist, double& param) const {
  const std::vector<AcGePoint3d> pts = points();
  double walked = 0.0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const double length = pts[i].distanceTo(pts[i + 1]);
    if (dist <= walked + length) {
      // The inverse of getDistAtParam: with lengths 3 and 4, distance 5 lies 2 into the second
      // segment and gives 1.5. A segment of zero length adds no fraction, which avoids a division
      // by zero.
      param = double(i) + (length > 0 ? std::max(0.0, dist - walked) / length : 0.0);
      return Acad::eOk;
    }
    walked += length;
  }
  // Reached when no segment contained the distance. One that exceeds the total length by no more
  // than the tolerance still counts as the end, and a polyline with a single point accepts a
  // distance of about 0.
  if (!pts.empty() && dist <= walked + kPfPointTol && dist >= -kPfPointTol) {
    param = double(pts.size() - 1);
    return Acad::eOk;
  }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDb3dPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  const std::vector<AcGePoint3d> pts = points();
  if (pts.size() < 2 || param < -1e-9 || param > double(pts.size() - 1) + 1e-9) return Acad::eInvalidInput;
  const size_t index = std::min(pts.size() - 2, size_t(std::max(0.0, std::floor(param))));
  // The derivative is the whole segment vector, because the parameter grows by 1 along each
  // segment. At an inner corner the segment that starts there is used.
  firstDeriv = pts[index + 1] - pts[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                                    bool extend) const {
  const std::vector<AcGePoint3d> pts = points();
  if (pts.empty()) return Acad::eDegenerateGeometry;
  // Starting from the first point gives an answer even when there is only one point. The
  // comparison below is strict, so on a tie the earlier candidate stays.
  pointOnCurve = pts[0];
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    AcDbLine segment(pts[i], pts[i + 1]);
    AcGePoint3d candidate;
    segment.getClosestPointTo(givenPnt, candidate, extend && !mClosed && (i == 0 || i + 2 == pts.size()));
    if (candidate.distanceTo(givenPnt) < pointOnCurve.distanceTo(givenPnt)) pointOnCurve = candidate;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  pfTransformVertices(xform);
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  // Since points repeats the first corner of a closed polyline, a closed triangle yields three
  // lines. With fewer than two points nothing is appended and the result is still eOk.
  const std::vector<AcGePoint3d> pts = points();
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    auto* line = new AcDbLine(pts[i], pts[i + 1]);
    line->setPropertiesFrom(this);
    entitySet.append(line);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  const std::vector<AcGePoint3d> pts = points();
  if (pts.size() < 2) return Acad::eInvalidInput;
  const double end = double(pts.size() - 1);
  const std::vector<double> cuts = pfSplitCuts(params, end);
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double a = cuts[k], b = cuts[k + 1];
    // Cuts that coincide would give a piece without length, so they are skipped.
    if (b - a <= 1e-12) continue;
    AcGePoint3dArray corners;
    AcGePoint3d p;
    getPointAtParam(a, p);
    corners.append(p);
    // Adds the corners strictly between the cuts: from 0.5 to 2.5 these are 1 and 2. The small
    // tolerance keeps a cut that lies on a corner, give or take rounding, from adding that corner
    // a second time.
    for (double vertex = std::floor(a + 1e-12) + 1.0; vertex < b - 1e-12; vertex += 1.0)
      corners.append(pts[size_t(vertex)]);
    getPointAtParam(b, p);
    corners.append(p);
    auto* piece = new AcDb3dPolyline(AcDb::k3dSimplePoly, corners);
    piece->setPropertiesFrom(this);
    curveSegments.append(piece);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const {
  const std::vector<AcGePoint3d> pts = points();
  if (pts.empty()) return Acad::eInvalidExtents;
  extents = AcDbExtents();
  // The segments are straight, so the box around the corners also holds everything between them.
  for (const AcGePoint3d& p : pts) extents.addPoint(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDb3dPolyline");
  filer->writeInt16(AcDb::kDxfHasSubentities, 1);
  filer->writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(0, 0, 0));
  // Bit 8 marks a 3D polyline and is always written. A closed cubic spline polyline gives 8 + 1 +
  // 4 = 13, with 6 in group 75 to tell it from a quadratic one.
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16(8 | (mClosed ? 1 : 0) | (mType != AcDb::k3dSimplePoly ? 4 : 0)));
  filer->writeInt16(AcDb::DxfCode(75), Adesk::Int16(mType == AcDb::k3dQuadSplinePoly    ? 5
                                                    : mType == AcDb::k3dCubicSplinePoly ? 6
                                                                                        : 0));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDb3dPolyline::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // The type is taken from group 75 alone, and a value other than 5 or 6 means a simple polyline;
  // from group 70 only the closed bit is used.
  return pfReadSubclass(filer, "AcDb3dPolyline", [&](const resbuf& item) {
    if (item.restype == 70)
      mClosed = (item.resval.rint & 1) != 0;
    else if (item.restype == 75)
      mType = item.resval.rint == 5   ? AcDb::k3dQuadSplinePoly
              : item.resval.rint == 6 ? AcDb::k3dCubicSplinePoly
                                      : AcDb::k3dSimplePoly;
  });
}
