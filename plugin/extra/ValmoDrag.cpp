// CValmoDrag and COneDragMove: the entities hide while the move's jig draws moved copies at the cursor and show
// again however the drag ends; rotating and scaling go through the host's selection-set drag.
#include "ValmoDrag.h"

#include <cmath>
#include <memory>

#include <acedads.h>
#include <acgi.h>
#include <dbobjptr.h>
#include <gemat3d.h>

#include "ValmoGlobe.h"

namespace {

using Ids = AcArray<AcDbObjectId>;
// Null response and 3D coordinates accepted.
const AcEdJig::UserInputControls kMoveControls =
    AcEdJig::UserInputControls(AcEdJig::kNullResponseAccepted | AcEdJig::kAccept3dCoordinates);
constexpr int kCrosshairCursor = 0;

Ids OneId(const AcDbObjectId& id) {
  Ids ids;
  ids.append(id);
  return ids;
}

AcGeVector3d OffsetFromBase(const double* point) {
  return AcGePoint3d(point[0], point[1], point[2]) - CValmoDrag::m_ptBase;
}

AcGeMatrix3d TranslationFor(const double* point) { return AcGeMatrix3d::translation(OffsetFromBase(point)); }

AcGeMatrix3d RotationFor(const double* point) {
  const AcGeVector3d v = OffsetFromBase(point);
  return AcGeMatrix3d::rotation(std::atan2(v.y, v.x), AcGeVector3d::kZAxis, CValmoDrag::m_ptBase);
}

AcGeMatrix3d ScalingFor(const double* point) {
  return AcGeMatrix3d::scaling(OffsetFromBase(point).length(), CValmoDrag::m_ptBase);
}

int WriteMatrix(const AcGeMatrix3d& xform, double (*matrix)[4]) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) matrix[row][column] = xform(row, column);
  return RTNORM;
}

void TransformAll(const Ids& ids, const AcGeMatrix3d& xform) {
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntityPointer entity(ids[i], AcDb::kForWrite);
    if (entity.openStatus() == Acad::eOk) entity->transformBy(xform);
  }
}

// Hides the visible entities for the drag and shows them again when it ends, however it ends.
class HiddenForDrag {
 public:
  explicit HiddenForDrag(const Ids& ids) {
    for (int i = 0; i < ids.length(); ++i) {
      AcDbEntityPointer entity(ids[i], AcDb::kForWrite);
      if (entity.openStatus() != Acad::eOk || entity->visibility() != AcDb::kVisible) continue;
      if (entity->setVisibility(AcDb::kInvisible) == Acad::eOk) m_hidden.append(ids[i]);
    }
  }
  ~HiddenForDrag() {
    for (int i = 0; i < m_hidden.length(); ++i) {
      AcDbEntityPointer entity(m_hidden[i], AcDb::kForWrite);
      if (entity.openStatus() == Acad::eOk) entity->setVisibility(AcDb::kVisible);
    }
  }
  HiddenForDrag(const HiddenForDrag&) = delete;
  HiddenForDrag& operator=(const HiddenForDrag&) = delete;

 private:
  Ids m_hidden;
};

// The ids of the entities that can still be dragged: null and erased ones are left out, so that they do not
// keep the others from turning.
Ids DraggableIds(const Ids& ids) {
  Ids kept;
  for (int i = 0; i < ids.length(); ++i)
    if (!ids[i].isNull() && !ids[i].isErased()) kept.append(ids[i]);
  return kept;
}

// A selection set of the ids for the host's drag, freed when the holder goes.
class DragSet {
 public:
  explicit DragSet(const Ids& ids) : m_made(!ids.isEmpty() && CValmoGlobe::Idstoss(m_set, ids) > 0) {}
  ~DragSet() {
    if (m_made) acedSSFree(m_set);
  }
  DragSet(const DragSet&) = delete;
  DragSet& operator=(const DragSet&) = delete;
  bool made() const { return m_made; }
  const ads_name& set() const { return m_set; }

 private:
  ads_name m_set = {0, 0};
  bool m_made;
};

// The host's drag of the entities with the callback; the transform for the picked point applied when the drag
// ends with a point (and the transform keeps the entities' size). 1 when applied.
int DragWithCallback(AcGePoint3d& finalPoint, const Ids& ids, const char* prompt, AcGePoint3d base,
                     int (*callback)(double*, double (*)[4]), AcGeMatrix3d (*transformFor)(const double*)) {
  CValmoDrag::m_ptBase = base;
  ads_point picked = {0, 0, 0};
  {
    DragSet set(DraggableIds(ids));
    if (!set.made() || acedDragGen(set.set(), prompt, kCrosshairCursor, callback, picked) != RTNORM) return 0;
  }
  const AcGeMatrix3d xform = transformFor(picked);
  if (xform.det() == 0.0) return 0;  // a scale of nothing would flatten the entities
  TransformAll(ids, xform);
  finalPoint.set(picked[0], picked[1], picked[2]);
  return 1;
}

AcGePoint3d PointOr(int applied, const AcGePoint3d& point) { return applied ? point : AcGePoint3d::kOrigin; }

}  // namespace

AcGePoint3d CValmoDrag::m_ptBase;

namespace {

// The last point a move jig sampled, one for every jig of the process.
AcGePoint3d g_ptLastSample;

}  // namespace

int CValmoDrag::DragMove(double* point, double (*matrix)[4]) { return WriteMatrix(TranslationFor(point), matrix); }

int CValmoDrag::DragRotate(double* point, double (*matrix)[4]) { return WriteMatrix(RotationFor(point), matrix); }

int CValmoDrag::DragScale(double* point, double (*matrix)[4]) { return WriteMatrix(ScalingFor(point), matrix); }

int CValmoDrag::Move(AcGePoint3d& finalPoint, AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base) {
  COneDragMove jig;
  jig.m_aryIds = ids;
  jig.m_ptBase = base;
  jig.setDispPrompt("%s", prompt != nullptr ? prompt : "");
  AcEdJig::DragStatus status;
  {
    HiddenForDrag hidden(ids);
    status = jig.drag();
  }
  if (status != AcEdJig::kNormal) return 0;
  TransformAll(ids, AcGeMatrix3d::translation(jig.m_ptCur - base));
  finalPoint = jig.m_ptCur;
  return 1;
}

int CValmoDrag::Move(AcGePoint3d& finalPoint, AcDbObjectId id, const char* prompt, AcGePoint3d base) {
  return Move(finalPoint, OneId(id), prompt, base);
}

AcGePoint3d CValmoDrag::Move(AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base) {
  AcGePoint3d point;
  return PointOr(Move(point, ids, prompt, base), point);
}

AcGePoint3d CValmoDrag::Move(AcDbObjectId id, const char* prompt, AcGePoint3d base) {
  return Move(OneId(id), prompt, base);
}

int CValmoDrag::Rotate(AcGePoint3d& finalPoint, AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base) {
  return DragWithCallback(finalPoint, ids, prompt, base, DragRotate, RotationFor);
}

int CValmoDrag::Rotate(AcGePoint3d& finalPoint, AcDbObjectId id, const char* prompt, AcGePoint3d base) {
  return Rotate(finalPoint, OneId(id), prompt, base);
}

AcGePoint3d CValmoDrag::Rotate(AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base) {
  AcGePoint3d point;
  return PointOr(Rotate(point, ids, prompt, base), point);
}

AcGePoint3d CValmoDrag::Rotate(AcDbObjectId id, const char* prompt, AcGePoint3d base) {
  return Rotate(OneId(id), prompt, base);
}

int CValmoDrag::Scale(AcGePoint3d& finalPoint, AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base) {
  return DragWithCallback(finalPoint, ids, prompt, base, DragScale, ScalingFor);
}

int CValmoDrag::Scale(AcGePoint3d& finalPoint, AcDbObjectId id, const char* prompt, AcGePoint3d base) {
  return Scale(finalPoint, OneId(id), prompt, base);
}

AcGePoint3d CValmoDrag::Scale(AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base) {
  AcGePoint3d point;
  return PointOr(Scale(point, ids, prompt, base), point);
}

AcGePoint3d CValmoDrag::Scale(AcDbObjectId id, const char* prompt, AcGePoint3d base) {
  return Scale(OneId(id), prompt, base);
}

COneDragMove::COneDragMove() : m_aryIds(0, 8) {}

COneDragMove::~COneDragMove() {}

AcEdJig::DragStatus COneDragMove::sampler() {
  setUserInputControls(kMoveControls);
  const DragStatus status = acquirePoint(m_ptCur);
  if (m_ptCur != g_ptLastSample) {
    g_ptLastSample = m_ptCur;
    return status;
  }
  return status == kNormal ? kNoChange : status;
}

Adesk::Boolean COneDragMove::update() { return Adesk::kTrue; }

AcDbEntity* COneDragMove::entity() const { return const_cast<COneDragMove*>(this); }

Adesk::Boolean COneDragMove::worldDraw(AcGiWorldDraw* mode) {
  const AcGeMatrix3d move = AcGeMatrix3d::translation(m_ptCur - m_ptBase);
  for (int i = 0; i < m_aryIds.length(); ++i) {
    AcDbEntityPointer entity(m_aryIds[i], AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) continue;
    std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(entity->clone()));
    if (copy == nullptr) continue;
    copy->setPropertiesFrom(entity.object());
    copy->setVisibility(AcDb::kVisible);
    if (copy->transformBy(move) == Acad::eOk) mode->geometry().draw(copy.get());
  }
  return Adesk::kTrue;
}
