// AcDbExtents: a box grown by points and other boxes.
#include <algorithm>

#include "dbsymtb.h"
#include "pfdbaccess.h"

// Keeps an axis-aligned box that grows to take in points, other boxes and a block's entities. It
// starts inverted, with minimum 1e20 and maximum -1e20, so the first point added becomes both
// corners. Empty boxes are skipped when merging or transforming, since those values are not real
// coordinates.
AcDbExtents::AcDbExtents() : mMin(1e20, 1e20, 1e20), mMax(-1e20, -1e20, -1e20) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : mMin(min), mMax(max) {}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max) {
  if (min.x > max.x || min.y > max.y || min.z > max.z) return Acad::eInvalidExtents;
  mMin = min;
  mMax = max;
  return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& pt) {
  mMin.set(std::min(mMin.x, pt.x), std::min(mMin.y, pt.y), std::min(mMin.z, pt.z));
  mMax.set(std::max(mMax.x, pt.x), std::max(mMax.y, pt.y), std::max(mMax.z, pt.z));
}

void AcDbExtents::addExt(const AcDbExtents& src) {
  if (PfDbAccess::isEmpty(src)) return;
  addPoint(src.mMin);
  addPoint(src.mMax);
}

// Grows the present box without resetting it; entities that cannot be opened or report no extents
// are passed over.
Acad::ErrorStatus AcDbExtents::addBlockExt(AcDbBlockTableRecord* pBTR) {
  if (pBTR == nullptr) return Acad::eNullObjectPointer;
  AcDbBlockTableRecordIterator* it = nullptr;
  Acad::ErrorStatus es = pBTR->newIterator(it);
  if (es != Acad::eOk) return es;
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity) != Acad::eOk) continue;
    AcDbExtents own;
    if (entity->getGeomExtents(own) == Acad::eOk) addExt(own);
    entity->close();
  }
  delete it;
  return Acad::eOk;
}

void AcDbExtents::expandBy(const AcGeVector3d& vec) {
  addPoint(mMin + vec);
  addPoint(mMax + vec);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& mat) {
  if (pfIsEmpty()) return;
  // The corners are copied before the reset. All eight are mapped, since a rotation can make any
  // of them extreme; corner 5 is hi.x, lo.y, hi.z.
  const AcGePoint3d lo = mMin, hi = mMax;
  *this = AcDbExtents();
  for (int corner = 0; corner < 8; ++corner)
    addPoint(mat * AcGePoint3d((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z));
}
