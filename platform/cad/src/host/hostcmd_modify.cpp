// The host's EXTEND (lines to the nearest boundary edge beyond the picked end) and PEDIT with its joining of lines
// and polylines that meet end to end.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "acedads.h"
#include "dbpl.h"
#include "hostcommands.h"
#include "dbapserv.h"
#include "editor/editorqueue.h"
#include "pfeditorinput.h"
#include "editor/selectregion.h"
#include "editor/sysvars.h"
#include "pfselection.h"

using hostcmd::append;
using hostcmd::cancelled;

namespace {

const double kJoinTolerance = 1e-6;

// Interactive selection; Enter (nothing selected) answers the whole drawing when allOnEnter is set.
bool selectIds(std::vector<AcDbObjectId>& ids, bool allOnEnter) {
  const int status = hostcmd::selectIds(ids);
  if (status == RTNORM) return true;
  if (status == RTCAN || !allOnEnter) return false;
  ads_name ss;
  if (acedSSGet("X", nullptr, nullptr, nullptr, ss) != RTNORM) return false;
  ids = pfSelectionIds(ss);
  acedSSFree(ss);
  return true;
}

// The entity the user picks, or the one under a point the user gives: RTNORM with the id, RTNONE for Enter,
// RTKWORD with a keyword of the list, RTCAN; a miss asks again.
int pickEntity(const char* prompt, AcDbObjectId& id, AcGePoint3d& at, const char* keywords = nullptr,
               std::string* keyword = nullptr) {
  for (;;) {
    PfInputItem item;
    if (!pfEditorNext(prompt, item)) {
      cancelled(RTCAN);
      return RTCAN;
    }
    if (item.kind == PfInputItem::Text && item.text.empty()) return RTNONE;
    std::string matched;
    if (keywords != nullptr && item.kind == PfInputItem::Text && pfMatchKeyword(keywords, item.text, matched) >= 0) {
      if (keyword != nullptr) *keyword = matched;
      return RTKWORD;
    }
    if (pfItemPoint(item, at)) {
      id = item.kind == PfInputItem::Pick ? item.id : AcDbObjectId::kNull;
      if (id.isNull()) id = pfEntityAtPoint(acdbHostApplicationServices()->workingDatabase(), at, pfPickTolerance());
      if (!id.isNull() && id.isValid() && !id.isErased()) return RTNORM;
    }
    PfEditorWrite("\nNo object found.");
  }
}

// The nearest point beyond the line's end (the one nearer the pick) where its extension meets a boundary.
bool extendLine(AcDbLine* line, const AcGePoint3d& pick, const std::vector<AcDbObjectId>& boundaries) {
  const bool atEnd = pick.distanceTo(line->endPoint()) <= pick.distanceTo(line->startPoint());
  const AcGePoint3d from = atEnd ? line->endPoint() : line->startPoint();
  const AcGePoint3d other = atEnd ? line->startPoint() : line->endPoint();
  AcGeVector3d direction = from - other;
  if (direction.length() <= 0.0) return false;
  direction.normalize();
  double best = std::numeric_limits<double>::infinity();
  for (const AcDbObjectId& id : boundaries) {
    AcDbEntity* edge = nullptr;
    if (id == line->objectId() || acdbOpenObject(edge, id, AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3dArray points;
    line->intersectWith(edge, AcDb::kExtendThis, points);
    edge->close();
    for (int i = 0; i < points.length(); ++i) {
      const double along = (points[i] - from).dotProduct(direction);
      if (along > kJoinTolerance && along < best) best = along;
    }
  }
  if (!std::isfinite(best)) return false;
  const AcGePoint3d to = from + direction * best;
  if (atEnd)
    line->setEndPoint(to);
  else
    line->setStartPoint(to);
  return true;
}

void cmdExtend() {
  PfEditorWrite("\nSelect boundary edges ...");
  std::vector<AcDbObjectId> boundaries;
  if (!selectIds(boundaries, true)) return;
  pfSetCurrentSelection(boundaries);
  for (;;) {
    AcDbObjectId id;
    AcGePoint3d at;
    if (pickEntity("\nSelect object to extend: ", id, at) != RTNORM) return;
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) continue;
    AcDbLine* line = AcDbLine::cast(ent);
    if (line == nullptr)
      PfEditorWrite("\nCannot EXTEND this object.");
    else if (!extendLine(line, at, boundaries))
      PfEditorWrite("\nObject does not intersect an edge.");
    ent->close();
  }
}

// A vertex of a chain being joined: its point and the bulge of the segment that starts at it.
struct Vertex {
  AcGePoint3d point;
  double bulge;
};
using Chain = std::vector<Vertex>;

Chain vertices(const AcDbPolyline& pline) {
  Chain chain;
  for (unsigned int i = 0; i < pline.numVerts(); ++i) {
    Vertex v{AcGePoint3d(), 0.0};
    pline.getPointAt(i, v.point);
    pline.getBulgeAt(i, v.bulge);
    chain.push_back(v);
  }
  return chain;
}

// The same path run the other way: each segment keeps its arc, so its bulge changes sign.
Chain reversed(const Chain& chain) {
  Chain out;
  const size_t n = chain.size();
  for (size_t i = 0; i < n; ++i) out.push_back({chain[n - 1 - i].point, i + 1 < n ? -chain[n - 2 - i].bulge : 0.0});
  return out;
}

// The vertices of a line or open polyline that can be joined; empty for anything else.
Chain joinable(AcDbEntity* ent) {
  if (auto* line = AcDbLine::cast(ent)) return {{line->startPoint(), 0.0}, {line->endPoint(), 0.0}};
  if (auto* pline = AcDbPolyline::cast(ent))
    if (!pline->isClosed()) return vertices(*pline);
  return {};
}

// Puts the piece before or after the chain when one of its ends lies within the fuzz distance of one of the
// chain's; ends that coincide become one vertex, ends apart are bridged by a straight segment.
bool attach(Chain& chain, Chain piece, double fuzz) {
  if (piece.size() < 2 || chain.empty()) return false;
  auto near = [fuzz](const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) <= fuzz; };
  auto same = [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) <= kJoinTolerance; };
  if (near(piece.front().point, chain.back().point) || near(piece.back().point, chain.back().point)) {
    if (!near(piece.front().point, chain.back().point)) piece = reversed(piece);
    const bool merged = same(piece.front().point, chain.back().point);
    if (merged) chain.back().bulge = piece.front().bulge;
    chain.insert(chain.end(), piece.begin() + (merged ? 1 : 0), piece.end());
    return true;
  }
  if (near(piece.back().point, chain.front().point) || near(piece.front().point, chain.front().point)) {
    if (!near(piece.back().point, chain.front().point)) piece = reversed(piece);
    const bool merged = same(piece.back().point, chain.front().point);
    piece.back().bulge = 0.0;  // the bridge to the chain is straight
    chain.insert(chain.begin(), piece.begin(), piece.end() - (merged ? 1 : 0));
    return true;
  }
  return false;
}

// Joins the pieces that meet the chain's ends, as often as one does, erasing each piece joined; the number joined.
int joinPieces(Chain& chain, std::vector<AcDbObjectId>& pieces, const AcDbObjectId& self, double fuzz) {
  int added = 0;
  for (bool found = true; found;) {
    found = false;
    for (auto it = pieces.begin(); it != pieces.end() && !found; ++it) {
      AcDbEntity* ent = nullptr;
      if (*it == self || acdbOpenObject(ent, *it, AcDb::kForWrite) != Acad::eOk) continue;
      found = attach(chain, joinable(ent), fuzz);
      if (found) ent->erase();
      ent->close();
      if (found) {
        ++added;
        pieces.erase(it);
        break;
      }
    }
  }
  return added;
}

void writeChain(const AcDbObjectId& plineId, const Chain& chain) {
  AcDbPolyline* pline = nullptr;
  if (acdbOpenObject(pline, plineId, AcDb::kForWrite) != Acad::eOk) return;
  pline->reset(false, 0);
  for (unsigned int i = 0; i < chain.size(); ++i)
    pline->addVertexAt(i, AcGePoint2d(chain[i].point.x, chain[i].point.y), chain[i].bulge);
  pline->close();
}

// Joins the pieces to the polyline; the number of pieces joined.
int joinTo(const AcDbObjectId& plineId, std::vector<AcDbObjectId>& pieces, double fuzz) {
  AcDbPolyline* pline = nullptr;
  if (acdbOpenObject(pline, plineId, AcDb::kForRead) != Acad::eOk) return 0;
  Chain chain = pline->isClosed() ? Chain() : vertices(*pline);
  pline->close();
  const int added = chain.empty() ? 0 : joinPieces(chain, pieces, plineId, fuzz);
  if (added > 0) writeChain(plineId, chain);
  return added;
}

// Makes a polyline of the line (erased) when the user agrees; the polyline's id, the id itself for a polyline,
// null otherwise.
AcDbObjectId polylineOf(const AcDbObjectId& id, bool ask) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  if (AcDbPolyline::cast(ent) != nullptr) {
    ent->close();
    return id;
  }
  AcDbLine* line = AcDbLine::cast(ent);
  if (line == nullptr) {
    ent->close();
    if (ask) PfEditorWrite("\nObject selected is not a polyline.");
    return AcDbObjectId::kNull;
  }
  if (ask) {
    acedInitGet(0, "Yes No");
    char answer[16] = "Yes";
    const int status =
        acedGetKword("\nObject selected is not a polyline\nDo you want to turn it into one? <Y>: ", answer);
    if (cancelled(status) || std::string(answer) == "No") {
      ent->close();
      return AcDbObjectId::kNull;
    }
  }
  auto* pline = new AcDbPolyline;
  pline->addVertexAt(0, AcGePoint2d(line->startPoint().x, line->startPoint().y));
  pline->addVertexAt(1, AcGePoint2d(line->endPoint().x, line->endPoint().y));
  pline->setPropertiesFrom(line);
  line->erase();
  ent->close();
  return append(pline, false);
}

// The fuzz distance of a multiple join: Enter takes 0 (ends that coincide).
bool askFuzz(double& fuzz) {
  acedInitGet(RSG_NONEG, nullptr);
  ads_real value = 0.0;
  const int status = acedGetReal("\nEnter fuzz distance <0.0000>: ", &value);
  if (cancelled(status) || (status != RTNORM && status != RTNONE)) return false;
  fuzz = status == RTNORM ? std::max(value, kJoinTolerance) : kJoinTolerance;
  return true;
}

// Each polyline of the selection takes in the others that meet it, in selection order.
void joinAmong(std::vector<AcDbObjectId>& plines, double fuzz) {
  int added = 0;
  for (size_t i = 0; i < plines.size(); ++i) {
    std::vector<AcDbObjectId> others(plines.begin() + i + 1, plines.end());
    const int joined = joinTo(plines[i], others, fuzz);
    if (joined == 0) continue;
    added += joined;
    plines.erase(plines.begin() + i + 1, plines.end());
    plines.insert(plines.end(), others.begin(), others.end());
  }
  PfEditorWrite("\n" + std::to_string(added) + " segments added to polyline");
}

// The options of PEDIT on the polylines until Enter: Close and Open on each, Join among them (Multiple) or of
// selected pieces into the one polyline.
void editPolylines(std::vector<AcDbObjectId> plines, bool multiple) {
  for (;;) {
    acedInitGet(0, "Close Open Join");
    char option[16] = "";
    const int status = acedGetKword("\nEnter an option [Close/Open/Join]: ", option);
    if (cancelled(status) || status != RTNORM) return;
    if (std::string(option) == "Join") {
      if (multiple) {
        double fuzz = kJoinTolerance;
        if (!askFuzz(fuzz)) return;
        joinAmong(plines, fuzz);
      } else {
        std::vector<AcDbObjectId> pieces;
        if (!selectIds(pieces, false)) return;
        const int added = joinTo(plines.front(), pieces, kJoinTolerance);
        PfEditorWrite("\n" + std::to_string(added) + " segments added to polyline");
      }
      continue;
    }
    for (const AcDbObjectId& id : plines) {
      AcDbPolyline* pline = nullptr;
      if (acdbOpenObject(pline, id, AcDb::kForWrite) != Acad::eOk) continue;
      pline->setClosed(std::string(option) == "Close");
      pline->close();
    }
  }
}

// The polylines of a multiple selection; lines become polylines when the user agrees.
bool selectPolylines(std::vector<AcDbObjectId>& plines) {
  std::vector<AcDbObjectId> ids;
  if (!selectIds(ids, false)) return false;
  bool hasLines = false;
  for (const AcDbObjectId& id : ids) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) == Acad::eOk) {
      hasLines = true;
      line->close();
    }
  }
  bool convert = false;
  if (hasLines) {
    acedInitGet(0, "Yes No");
    char answer[16] = "Yes";
    const int status = acedGetKword("\nConvert Lines and Arcs to polylines [Yes/No]? <Y>: ", answer);
    if (cancelled(status)) return false;
    convert = std::string(answer) != "No";
  }
  for (const AcDbObjectId& id : ids) {
    AcDbLine* line = nullptr;
    const bool isLine = acdbOpenObject(line, id, AcDb::kForRead) == Acad::eOk;
    if (isLine) line->close();
    if (isLine && !convert) continue;
    const AcDbObjectId plineId = polylineOf(id, false);
    if (!plineId.isNull()) plines.push_back(plineId);
  }
  return !plines.empty();
}

void cmdPedit() {
  AcDbObjectId picked;
  AcGePoint3d at;
  std::string keyword;
  const int status = pickEntity("\nSelect polyline or [Multiple]: ", picked, at, "Multiple", &keyword);
  if (status == RTKWORD) {
    std::vector<AcDbObjectId> plines;
    if (selectPolylines(plines)) editPolylines(plines, true);
    return;
  }
  if (status != RTNORM) return;
  const AcDbObjectId plineId = polylineOf(picked, true);
  if (!plineId.isNull()) editPolylines({plineId}, false);
}

}  // namespace

const std::vector<HostCommand> kModifyCommands = {
    {"EXTEND", cmdExtend},
    {"PEDIT", cmdPedit},
};
