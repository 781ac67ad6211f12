// The host's editing commands: ERASE, MOVE, COPY, ROTATE, SCALE, STRETCH and SELECT, on the objects the user
// selects (or the pickfirst set), with their prompts. EXTEND and PEDIT live in hostcmd_modify.cpp.
#include <cmath>
#include <string>
#include <vector>

#include "acedads.h"
#include "dbapserv.h"
#include "dbidmap.h"
#include "dbmtext.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "hostcommands.h"
#include "pfeditorinput.h"
#include "pfselection.h"

using hostcmd::cancelled;
using hostcmd::getPoint;
using hostcmd::ucsOf;

namespace {

// The objects to work on: the pickfirst set when there is one (it is used up), else "Select objects:". False when
// nothing was selected or the user cancelled.
bool selectObjects(std::vector<AcDbObjectId>& ids) {
  ids = pfPickfirst();
  if (!ids.empty())
    pfSetPickfirst({});
  else if (hostcmd::selectIds(ids) != RTNORM)
    return false;
  pfSetCurrentSelection(ids);
  return !ids.empty();
}

void transformAll(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& xform) {
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
    ent->transformBy(xform);
    ent->close();
  }
}

// Base point then second point; the displacement, or false (cancelled or no base point).
bool displacement(AcGeVector3d& offset, bool allowFirstAsDisplacement) {
  AcGePoint3d base;
  if (getPoint(nullptr, "\nSpecify base point or displacement: ", base) != RTNORM) return false;
  AcGePoint3d second;
  const int status = getPoint(&base,
                              allowFirstAsDisplacement
                                  ? "\nSpecify second point of displacement or <use first point as displacement>: "
                                  : "\nSpecify second point of displacement: ",
                              second);
  if (status == RTNONE && allowFirstAsDisplacement) {
    offset = base.asVector();
    return true;
  }
  if (status != RTNORM) return false;
  offset = second - base;
  return true;
}

void cmdErase() {
  std::vector<AcDbObjectId> ids;
  if (!selectObjects(ids)) return;
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
    ent->erase();
    ent->close();
  }
}

void cmdMove() {
  std::vector<AcDbObjectId> ids;
  AcGeVector3d offset;
  if (!selectObjects(ids) || !displacement(offset, true)) return;
  transformAll(ids, AcGeMatrix3d::translation(offset));
}

void cmdCopy() {
  std::vector<AcDbObjectId> ids;
  AcGeVector3d offset;
  if (!selectObjects(ids) || !displacement(offset, true)) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectIdArray sources;
  for (const AcDbObjectId& id : ids) sources.append(id);
  AcDbObjectId owner = db->currentSpaceId();
  AcDbIdMapping map;
  if (db->deepCloneObjects(sources, owner, map) != Acad::eOk) {
    PfEditorWrite("\nThe objects cannot be copied.");
    return;
  }
  std::vector<AcDbObjectId> copies;
  for (const AcDbObjectId& id : ids) {
    AcDbIdPair pair(id, AcDbObjectId::kNull, false);
    if (map.compute(pair) && pair.isCloned()) copies.push_back(pair.value());
  }
  transformAll(copies, AcGeMatrix3d::translation(offset));
}

// The selected objects, the base point of a rotation or scaling and the value asked from that point (an angle or a
// factor, under the input rules given); false when any of them was not given.
bool objectsBaseAndValue(std::vector<AcDbObjectId>& ids, AcGePoint3d& base, int inputRules,
                         int (*ask)(const ads_point, const char*, ads_real*), const char* prompt, double& value) {
  if (!selectObjects(ids) || getPoint(nullptr, "\nSpecify base point: ", base) != RTNORM) return false;
  ads_point from = {base.x, base.y, base.z};
  acedInitGet(inputRules, nullptr);
  const int status = ask(from, prompt, &value);
  return !cancelled(status) && status == RTNORM;
}

void cmdRotate() {
  std::vector<AcDbObjectId> ids;
  AcGePoint3d base;
  double angle = 0.0;
  if (objectsBaseAndValue(ids, base, RSG_NONULL, acedGetAngle, "\nSpecify rotation angle: ", angle))
    transformAll(ids, AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis, base));
}

void cmdScale() {
  std::vector<AcDbObjectId> ids;
  AcGePoint3d base;
  double factor = 1.0;
  if (objectsBaseAndValue(ids, base, RSG_NONULL | RSG_NOZERO | RSG_NONEG, acedGetDist,
                          "\nSpecify scale factor: ", factor))
    transformAll(ids, AcGeMatrix3d::scaling(factor, base));
}

// Whether the world point lies in the window, a rectangle on the screen (the plan view of the world).
bool inside(const AcGePoint3d& p, const AcGePoint3d& lo, const AcGePoint3d& hi) {
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// The one point by which the host stretches an entity as a whole: the insertion point of a block reference, a text
// (its alignment point unless it is left and baseline justified) or a paragraph text, the centre of a circle or
// an arc, the position of a point.
bool insertionPoint(const AcDbEntity* ent, AcGePoint3d& point) {
  if (auto* ref = AcDbBlockReference::cast(ent)) {
    point = ref->position();
  } else if (auto* text = AcDbText::cast(ent)) {
    const bool leftBaseline = text->horizontalMode() == AcDb::kTextLeft && text->verticalMode() == AcDb::kTextBase;
    point = leftBaseline ? text->position() : text->alignmentPoint();
  } else if (auto* mtext = AcDbMText::cast(ent)) {
    point = mtext->location();
  } else if (auto* circle = AcDbCircle::cast(ent)) {
    point = circle->center();
  } else if (auto* arc = AcDbArc::cast(ent)) {
    point = arc->center();
  } else if (auto* dot = AcDbPoint::cast(ent)) {
    point = dot->position();
  } else {
    return false;
  }
  return true;
}

// Moves the defining points of the entity that lie in the window: the ends of a line, the vertices of a polyline;
// an entity defined by an insertion point moves as a whole when that point lies in the window, and any other when
// its extents lie in the window.
void stretchEntity(AcDbEntity* ent, const AcGePoint3d& lo, const AcGePoint3d& hi, const AcGeVector3d& offset) {
  if (auto* line = AcDbLine::cast(ent)) {
    if (inside(line->startPoint(), lo, hi)) line->setStartPoint(line->startPoint() + offset);
    if (inside(line->endPoint(), lo, hi)) line->setEndPoint(line->endPoint() + offset);
    return;
  }
  if (auto* pline = AcDbPolyline::cast(ent)) {
    for (unsigned int i = 0; i < pline->numVerts(); ++i) {
      AcGePoint2d p;
      pline->getPointAt(i, p);
      AcGePoint3d world;
      pline->getPointAt(i, world);
      if (inside(world, lo, hi)) pline->setPointAt(i, AcGePoint2d(p.x + offset.x, p.y + offset.y));
    }
    return;
  }
  AcGePoint3d insertion;
  if (insertionPoint(ent, insertion)) {
    if (inside(insertion, lo, hi)) ent->transformBy(AcGeMatrix3d::translation(offset));
    return;
  }
  AcDbExtents extents;
  if (ent->getGeomExtents(extents) == Acad::eOk && inside(extents.minPoint(), lo, hi) &&
      inside(extents.maxPoint(), lo, hi))
    ent->transformBy(AcGeMatrix3d::translation(offset));
}

void cmdStretch() {
  PfEditorWrite("\nSelect objects to stretch by crossing-window...");
  AcGePoint3d first, second;
  if (getPoint(nullptr, "\nSpecify first corner: ", first) != RTNORM ||
      getPoint(&first, "\nSpecify opposite corner: ", second) != RTNORM)
    return;
  // acedSSGet takes UCS points, as the user typed them.
  const AcGePoint3d u1 = ucsOf(first), u2 = ucsOf(second);
  const ads_point c1 = {u1.x, u1.y, u1.z}, c2 = {u2.x, u2.y, u2.z};
  ads_name ss;
  if (acedSSGet("C", c1, c2, nullptr, ss) != RTNORM) {
    PfEditorWrite("\n0 found");
    return;
  }
  const std::vector<AcDbObjectId> ids = pfSelectionIds(ss);
  acedSSFree(ss);
  PfEditorWrite("\n" + std::to_string(ids.size()) + " found");
  pfSetCurrentSelection(ids);
  AcGeVector3d offset;
  if (ids.empty() || !displacement(offset, true)) return;
  const AcGePoint3d lo(std::min(first.x, second.x), std::min(first.y, second.y), 0);
  const AcGePoint3d hi(std::max(first.x, second.x), std::max(first.y, second.y), 0);
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
    stretchEntity(ent, lo, hi, offset);
    ent->close();
  }
}

void cmdSelect() {
  std::vector<AcDbObjectId> ids;
  selectObjects(ids);
}

}  // namespace

// The commands that work on selected objects take the pickfirst set.
const std::vector<HostCommand> kEditCommands = {
    {"ERASE", cmdErase, ACRX_CMD_USEPICKSET},   {"MOVE", cmdMove, ACRX_CMD_USEPICKSET},
    {"COPY", cmdCopy, ACRX_CMD_USEPICKSET},     {"ROTATE", cmdRotate, ACRX_CMD_USEPICKSET},
    {"SCALE", cmdScale, ACRX_CMD_USEPICKSET},   {"STRETCH", cmdStretch},
    {"SELECT", cmdSelect, ACRX_CMD_USEPICKSET},
};
