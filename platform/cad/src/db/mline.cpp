// Multilines: vertices with their segment directions and miters, and per vertex the parameters of each element,
// filed as DXF MLINE keeps them so that a drawing's multilines are written back unchanged.
#include <cmath>

#include "dbents.h"
#include "dbmline.h"
#include "dxf/dxfread.h"
#include "geplane.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"

// Keeps a multiline as a list of vertices, each with its position, segment direction, miter and
// per-element parameters, and answers queries, transforms, explosion and DXF exchange from that
// list. A point on an element's line comes from elementPoint, which steps from a vertex along its
// miter by the element's first parameter; the extents and explode both build on it. The parameters
// come from the DXF items and are scaled by transformBy. The setters for style and justification
// store their value without laying the elements out again. Reading rebuilds vertices and elements
// from the order of the items alone.
PF_DEFINE_BUILTIN(AcDbMline, AcDbEntity, "MLINE")

AcDbMline::AcDbMline() = default;
AcDbMline::~AcDbMline() = default;

AcRxObject* AcDbMline::clone() const { return PfDbAccess::notifyCopied(this, new AcDbMline(*this)); }

Acad::ErrorStatus AcDbMline::setStyle(const AcDbObjectId& newStyleId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mStyle = newStyleId;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::setJustification(Mline::MlineJustification newJust) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mJustification = newJust;
  return Acad::eOk;
}

void AcDbMline::setClosedMline(bool closed) {
  // Only the bit of value 2 changes, so the other flags survive: 1 becomes 3 on closing and 1
  // again on opening. With no status to return, a call without write access is dropped silently.
  if (assertWriteEnabled()) mFlags = closed ? (mFlags | 2) : (mFlags & ~2);
}

AcGePoint3d AcDbMline::vertexAt(int index) const {
  // An index out of range yields the origin, which looks the same as a real vertex there, so
  // callers that care must check against numVertices() first.
  return index >= 0 && index < numVertices() ? mVertices[size_t(index)].position : AcGePoint3d();
}

AcGeVector3d AcDbMline::axisAt(int index) const {
  return index >= 0 && index < numVertices() ? mVertices[size_t(index)].direction : AcGeVector3d();
}

AcGeVector3d AcDbMline::miterAt(int index) const {
  return index >= 0 && index < numVertices() ? mVertices[size_t(index)].miter : AcGeVector3d();
}

// The vertex index is not checked and must be below mVertices.size(). An element index past the
// list, or an element without parameters, gets offset 0 and so the vertex itself. With position
// (10, 0, 0), miter (0, 1, 0) and first parameter -0.5 the result is (10, -0.5, 0).
AcGePoint3d AcDbMline::elementPoint(size_t vertex, size_t element) const {
  const Vertex& v = mVertices[vertex];
  const double offset =
      element < v.elements.size() && !v.elements[element].params.empty() ? v.elements[element].params[0] : 0.0;
  return v.position + v.miter * offset;
}

Acad::ErrorStatus AcDbMline::getPlane(AcGePlane& plane, AcDb::Planarity& type) const {
  // Without vertices the plane goes through the start point, so the call still has an origin to
  // give.
  return pfPlanar(mVertices.empty() ? mStart : mVertices.front().position, mNormal, plane, type);
}

Acad::ErrorStatus AcDbMline::getGeomExtents(AcDbExtents& extents) const {
  // With no vertices the caller's extents are left untouched; otherwise they are reset below, so
  // that earlier contents do not widen the box.
  if (mVertices.empty()) return Acad::eInvalidExtents;
  extents = AcDbExtents();
  for (size_t i = 0; i < mVertices.size(); ++i) {
    extents.addPoint(mVertices[i].position);
    for (size_t e = 0; e < mVertices[i].elements.size(); ++e) extents.addPoint(elementPoint(i, e));
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::transformBy(const AcGeMatrix3d& xform) {
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  // Tested before any field changes, so a refused transform leaves the entity as it was. The
  // offsets are plain lengths that take a single factor, which a non-uniform scaling does not
  // have.
  if (!image.uniform) return Acad::eCannotScaleNonUniformly;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mStart.transformBy(xform);
  for (Vertex& v : mVertices) {
    v.position.transformBy(xform);
    // Direction and miter are made unit vectors again because the parameters below carry the
    // scale. If the miter kept it too, scaling by 2 would turn an offset of 0.5 into 2.0 instead
    // of 1.0.
    v.direction = (xform * v.direction).normal();
    v.miter = (xform * v.miter).normal();
    for (Element& element : v.elements) {
      for (double& param : element.params) param *= image.scale;
      for (double& fill : element.fills) fill *= image.scale;
    }
  }
  mNormal = image.normal;
  mScale *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::explode(AcDbVoidPtrArray& entitySet) const {
  const size_t n = mVertices.size();
  // Four vertices give 4 segments when closed and 3 when open. Two vertices give one segment even
  // when closed, as the closing one would run back over it. The test for n > 0 keeps the unsigned
  // n - 1 from wrapping around.
  const size_t segments = closedMline() && n > 2 ? n : (n > 0 ? n - 1 : 0);
  for (size_t e = 0; e < size_t(mElementCount); ++e) {
    for (size_t i = 0; i < segments; ++i) {
      // The modulo leads the last segment of a closed multiline back to vertex 0; in an open one i
      // + 1 stays below n.
      auto* line = new AcDbLine(elementPoint(i, e), elementPoint((i + 1) % n, e));
      line->setPropertiesFrom(this);
      line->setNormal(mNormal);
      // The new lines belong to no database here; whoever receives the array takes them over.
      entitySet.append(line);
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbMline");
  filer->writeString(AcDb::DxfCode(2), mStyleName.c_str());
  filer->writeObjectId(AcDb::kDxfHardPointerId, mStyle);
  filer->writeDouble(AcDb::kDxfTxtSize, mScale);
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16(mJustification));
  filer->writeInt16(AcDb::DxfCode(71), Adesk::Int16(mFlags));
  filer->writeInt16(AcDb::DxfCode(72), Adesk::Int16(mVertices.size()));
  filer->writeInt16(AcDb::DxfCode(73), Adesk::Int16(mElementCount));
  filer->writePoint3d(AcDb::kDxfXCoord, mStart);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  for (const Vertex& v : mVertices) {
    filer->writePoint3d(AcDb::DxfCode(11), v.position);
    filer->writeVector3d(AcDb::DxfCode(12), v.direction);
    filer->writeVector3d(AcDb::DxfCode(13), v.miter);
    for (const Element& element : v.elements) {
      // The count goes out even when it is 0, because the reader opens a new element at each 74
      // item; leaving it out would shift the later elements of the vertex by one place.
      filer->writeInt16(AcDb::DxfCode(74), Adesk::Int16(element.params.size()));
      for (double param : element.params) filer->writeDouble(AcDb::DxfCode(41), param);
      filer->writeInt16(AcDb::DxfCode(75), Adesk::Int16(element.fills.size()));
      for (double fill : element.fills) filer->writeDouble(AcDb::DxfCode(42), fill);
    }
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbMline::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  mVertices.clear();
  // Each element's parameters follow its 74 count, its fill parameters its 75 count, vertex after vertex.
  auto currentElement = [this]() -> Element* {
    // Looked up afresh for each item, since adding a vertex or an element can move the vectors'
    // storage and leave an older pointer dangling.
    return mVertices.empty() || mVertices.back().elements.empty() ? nullptr : &mVertices.back().elements.back();
  };
  // The counts in items 72 and 75 fall to the default case: the sizes follow from the items
  // actually read.
  return pfReadSubclass(filer, "AcDbMline", [&](const resbuf& item) {
    switch (item.restype) {
      case 2:
        mStyleName = item.resval.rstring ? item.resval.rstring : "";
        break;
      case 340:
        mStyle = pfItemId(item);
        break;
      case 40:
        mScale = item.resval.rreal;
        break;
      case 70:
        mJustification = Mline::MlineJustification(item.resval.rint);
        break;
      case 71:
        mFlags = item.resval.rint;
        break;
      case 73:
        mElementCount = item.resval.rint;
        break;
      case 10:
        mStart = pfItemPoint(item);
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      case 11:
        // An 11 item opens a vertex, and the items 12, 13 and 74 that follow belong to it. Those
        // arriving before the first 11 are dropped.
        mVertices.push_back(Vertex{pfItemPoint(item), AcGeVector3d(), AcGeVector3d(), {}});
        break;
      case 12:
        if (!mVertices.empty()) mVertices.back().direction = pfItemVector(item);
        break;
      case 13:
        if (!mVertices.empty()) mVertices.back().miter = pfItemVector(item);
        break;
      case 74:
        if (!mVertices.empty()) mVertices.back().elements.emplace_back();
        break;
      case 41:
        if (Element* element = currentElement()) element->params.push_back(item.resval.rreal);
        break;
      case 42:
        if (Element* element = currentElement()) element->fills.push_back(item.resval.rreal);
        break;
      default:
        break;
    }
  });
}
