// Gripping at the command prompt: a point typed there starts a window (to the right) or crossing (to the left)
// selection whose objects become the pickfirst set, their grips shown; a point typed on a grip of a gripped object
// stretches that grip (the editor's GRIP_STRETCH). A drag typed there ("x1,y1>x2,y2": pressed at the first point,
// released at the second) stretches the grip it starts on, moves the gripped objects when it starts on one of
// them (the editor's DROPGEOM), and otherwise spans an implied window.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "acedads.h"
#include "dbapserv.h"
#include "dbpl.h"
#include "editor/commandhooks.h"
#include "editor/editorqueue.h"
#include "editor/selectregion.h"
#include "editor/sysvars.h"
#include "hostcommands.h"
#include "pfcommandline.h"
#include "pfeditorinput.h"
#include "pfselection.h"

using hostcmd::getPoint;
using hostcmd::ucsOf;
using hostcmd::worldOf;

namespace {

// A grip: the entity and which of its defining points.
struct Grip {
  AcDbObjectId id;
  int index = -1;
  AcGePoint3d point;
};

Grip gGrip;                            // the grip being stretched
std::optional<AcGePoint3d> gReleased;  // where a drag let go of it, when a drag stretches it
AcGeVector3d gDropOffset;              // how far a drag took the gripped objects

// The defining points the entity shows as grips, in its own order.
std::vector<AcGePoint3d> gripPoints(AcDbEntity* ent) {
  if (auto* line = AcDbLine::cast(ent)) return {line->startPoint(), line->endPoint()};
  if (auto* pline = AcDbPolyline::cast(ent)) {
    std::vector<AcGePoint3d> points;
    for (unsigned int i = 0; i < pline->numVerts(); ++i) {
      AcGePoint3d p;
      pline->getPointAt(i, p);
      points.push_back(p);
    }
    return points;
  }
  if (auto* circle = AcDbCircle::cast(ent)) return {circle->center()};
  if (auto* arc = AcDbArc::cast(ent)) return {arc->center()};
  if (auto* ref = AcDbBlockReference::cast(ent)) return {ref->position()};
  if (auto* text = AcDbText::cast(ent)) return {text->position()};
  return {};
}

bool findGrip(const AcGePoint3d& at, Grip& grip) {
  const double tolerance = pfPickTolerance();
  for (const AcDbObjectId& id : pfPickfirst()) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AcGePoint3d> points = gripPoints(ent);
    ent->close();
    for (size_t i = 0; i < points.size(); ++i)
      if (points[i].distanceTo(at) <= tolerance) {
        grip = Grip{id, int(i), points[i]};
        return true;
      }
  }
  return false;
}

void moveGrip(AcDbEntity* ent, int index, const AcGeVector3d& offset) {
  if (auto* line = AcDbLine::cast(ent)) {
    if (index == 0)
      line->setStartPoint(line->startPoint() + offset);
    else
      line->setEndPoint(line->endPoint() + offset);
  } else if (auto* pline = AcDbPolyline::cast(ent)) {
    AcGePoint2d p;
    pline->getPointAt(unsigned(index), p);
    pline->setPointAt(unsigned(index), AcGePoint2d(p.x + offset.x, p.y + offset.y));
  } else {
    ent->transformBy(AcGeMatrix3d::translation(offset));  // the grip of a centre or insertion point moves all
  }
}

void cmdGripStretch() {
  PfEditorWrite("\n** STRETCH **");
  AcGePoint3d to;
  if (gReleased.has_value())
    to = *gReleased;
  else if (getPoint(&gGrip.point, "\nSpecify stretch point: ", to) != RTNORM)
    return;
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, gGrip.id, AcDb::kForWrite) != Acad::eOk) return;
  moveGrip(ent, gGrip.index, to - gGrip.point);
  ent->close();
  pfSetPickfirst({});
}

// Dropping dragged gripped objects moves them; they are let go.
void cmdDropGeom() {
  const std::vector<AcDbObjectId> ids = pfWithoutLocked(pfPickfirst());
  pfSetCurrentSelection(ids);
  const AcGeMatrix3d move = AcGeMatrix3d::translation(gDropOffset);
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
    ent->transformBy(move);
    ent->close();
  }
  pfSetPickfirst({});
}

void runGripStretch() {
  static AcEdCommand gripStretch("ACAD_MAIN", "GRIP_STRETCH", "GRIP_STRETCH", ACRX_CMD_USEPICKSET, cmdGripStretch,
                                 nullptr, -1, nullptr);
  pfRunCommandObject(gripStretch);
}

// Whether the point lies on one of the gripped objects.
bool onGripped(const AcGePoint3d& at) {
  const std::vector<AcDbObjectId>& gripped = pfPickfirst();
  for (const AcDbObjectId& id :
       pfEntitiesNearPoint(acdbHostApplicationServices()->workingDatabase(), at, pfPickTolerance()))
    if (std::find(gripped.begin(), gripped.end(), id) != gripped.end()) return true;
  return false;
}

// The objects of an implied window from one corner to the other become the pickfirst set.
void impliedWindow(const AcGePoint3d& first, const AcGePoint3d& other) {
  // acedSSGet takes UCS points; left and right are the screen's, which shows the world in plan.
  const AcGePoint3d from = ucsOf(first), to = ucsOf(other);
  const ads_point a = {from.x, from.y, from.z}, b = {to.x, to.y, to.z};
  ads_name ss;
  if (acedSSGet(other.x < first.x ? "C" : "W", a, b, nullptr, ss) != RTNORM) return;
  std::vector<AcDbObjectId> ids = pfSelectionIds(ss);
  acedSSFree(ss);
  short pickadd = 1;
  pfSysVarShort("PICKADD", pickadd);
  if (pickadd != 0)  // a new window adds to the gripped objects; with PICKADD 0 it replaces them
    for (const AcDbObjectId& id : pfPickfirst())
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  pfSetPickfirst(ids);
}

// A press at one point and a release at another.
bool dragOf(const std::string& item, AcGePoint3d& pressed, AcGePoint3d& released) {
  const size_t mark = item.find('>');
  ads_point a, b;
  if (mark == std::string::npos || !pfParsePoint(item.substr(0, mark), a) || !pfParsePoint(item.substr(mark + 1), b))
    return false;
  pressed = worldOf(AcGePoint3d(a[0], a[1], a[2]));
  released = worldOf(AcGePoint3d(b[0], b[1], b[2]));
  return true;
}

void drag(const AcGePoint3d& pressed, const AcGePoint3d& released) {
  if (findGrip(pressed, gGrip)) {
    gReleased = released;
    runGripStretch();
    gReleased.reset();
  } else if (onGripped(pressed)) {
    static AcEdCommand dropGeom("ACAD_MAIN", "DROPGEOM", "DROPGEOM", ACRX_CMD_USEPICKSET, cmdDropGeom, nullptr, -1,
                                nullptr);
    gDropOffset = released - pressed;
    pfRunCommandObject(dropGeom);
  } else {
    impliedWindow(pressed, released);
  }
}

}  // namespace

bool pfCommandPromptPoint(const std::string& item) {
  AcGePoint3d pressed, released;
  if (dragOf(item, pressed, released)) {
    drag(pressed, released);
    return true;
  }
  ads_point typed;
  if (!pfParsePoint(item, typed)) return false;
  const AcGePoint3d point = worldOf(AcGePoint3d(typed[0], typed[1], typed[2]));
  AcGePoint3d other;
  if (findGrip(point, gGrip))
    runGripStretch();
  else if (getPoint(&point, "\nSpecify opposite corner: ", other) == RTNORM)
    impliedWindow(point, other);
  return true;
}
