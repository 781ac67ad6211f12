// The saved widths of flashed polylines, kept while any flash stands on them.
#include "RadianceLook.h"

#include <map>
#include <utility>
#include <vector>

#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbpolyold.h>

#include "RadianceManager.h"

namespace {

using Widths = std::vector<std::pair<double, double>>;

// The one store that SaveOwnWidths fills and RestoreOwnWidths empties; as a function-local static
// it is built on the first call, whichever of them comes first.
std::map<AcDbObjectId, Widths>& SavedWidths() {
  static std::map<AcDbObjectId, Widths> saved;
  return saved;
}

// Calls visit(vertex) for each vertex of the 2D polyline opened as mode; false when one cannot be opened.
template <class Visit>
bool ForEachVertex(AcDb2dPolyline* pline, AcDb::OpenMode mode, Visit visit) {
  // The caller owns the iterator, so a vertex that fails to open leaves the loop by break and
  // still reaches the delete. Vertices visited before the failure stay visited.
  AcDbObjectIterator* iter = pline->vertexIterator();
  if (iter == nullptr) return false;
  bool all = true;
  for (; !iter->done(); iter->step()) {
    AcDbObjectPointer<AcDb2dVertex> vertex(iter->objectId(), mode);
    if (vertex.openStatus() != Acad::eOk) {
      all = false;
      break;
    }
    visit(vertex.object());
  }
  delete iter;
  return all;
}

}  // namespace

// An id that cannot be opened counts as kOtherEntity. A 3D polyline counts as kPolyline, though
// SaveOwnWidths returns false for it.
int FlashEntityKind(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
  if (entity.openStatus() != Acad::eOk) return ENTINFO::kOtherEntity;
  if (entity->isKindOf(AcDbBlockReference::desc())) return ENTINFO::kBlockReference;
  if (entity->isKindOf(AcDbPolyline::desc()) || entity->isKindOf(AcDb2dPolyline::desc()) ||
      entity->isKindOf(AcDb3dPolyline::desc()))
    return ENTINFO::kPolyline;
  return ENTINFO::kOtherEntity;
}

bool SaveOwnWidths(const AcDbObjectId& id) {
  // The first save wins: reading again while a flash has changed the widths would replace the
  // entity's own with the flashed ones.
  if (SavedWidths().count(id) != 0) return true;
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
  if (entity.openStatus() != Acad::eOk) return false;
  Widths widths;
  if (auto* lw = AcDbPolyline::cast(entity.object())) {
    for (unsigned int i = 0; i < lw->numVerts(); ++i) {
      double start = 0, end = 0;
      lw->getWidthsAt(i, start, end);
      widths.emplace_back(start, end);
    }
  } else if (auto* old = AcDb2dPolyline::cast(entity.object())) {
    // Slot 0 holds the defaults and the vertices follow from slot 1, so 3 vertices give 4 pairs; a
    // lightweight polyline has vertex i at slot i.
    widths.emplace_back(old->defaultStartWidth(), old->defaultEndWidth());
    if (!ForEachVertex(old, AcDb::kForRead,
                       [&](AcDb2dVertex* v) { widths.emplace_back(v->startWidth(), v->endWidth()); }))
      return false;
  } else {
    return false;
  }
  // Stored only once all widths are read, so a failed save leaves no partial entry.
  SavedWidths().emplace(id, std::move(widths));
  return true;
}

bool RestoreOwnWidths(const AcDbObjectId& id) {
  auto found = SavedWidths().find(id);
  if (found == SavedWidths().end()) return false;
  // Moved out before the erase, which invalidates found. The entry is used up even if the entity
  // then fails to open.
  const Widths widths = std::move(found->second);
  SavedWidths().erase(found);
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);  // erased meanwhile: restored for its return
  if (entity.openStatus() != Acad::eOk) return false;
  if (auto* lw = AcDbPolyline::cast(entity.object())) {
    // The vertex count may have changed since the save: with 3 pairs and 5 vertices, the last 2
    // keep their present widths.
    for (unsigned int i = 0; i < lw->numVerts() && i < widths.size(); ++i)
      lw->setWidthsAt(i, widths[i].first, widths[i].second);
    return true;
  }
  auto* old = AcDb2dPolyline::cast(entity.object());
  if (old == nullptr || widths.empty()) return false;
  old->setDefaultStartWidth(widths[0].first);
  old->setDefaultEndWidth(widths[0].second);
  // Skips the defaults in slot 0; the iterator must give the vertices in the order they were
  // saved.
  size_t next = 1;
  return ForEachVertex(old, AcDb::kForWrite, [&](AcDb2dVertex* v) {
    if (next >= widths.size()) return;
    v->setStartWidth(widths[next].first);
    v->setEndWidth(widths[next].second);
    ++next;
  });
}
