// The host's EXTEND (lines, and the end segments of polylines, straight or along their arc, to the nearest
// boundary edge beyond the picked end) and PEDIT with its joining of lines
// and polylines that meet end to end.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "acedads.h"
#include "db/ocs.h"
#include "dbapserv.h"
#include "dbpl.h"
#include "editor/editorqueue.h"
#include "editor/inputpoints.h"
#include "editor/selectregion.h"
#include "editor/sysvars.h"
#include "hostcommands.h"
#include "pfeditorinput.h"
#include "pfselection.h"

using hostcmd::append;
using hostcmd::cancelled;

namespace {

const double kJoinTolerance = 1e-6;

// Interactive selection; Enter (nothing selected) answers the whole drawing when allOnEnter is set (boundaries,
// which are only read, locked or not).
bool selectIds(std::vector<AcDbObjectId>& ids, bool allOnEnter) {
  const int status = hostcmd::selectIds(ids, !allOnEnter);
  if (status == RTNORM) return true;
  if (status == RTCAN || !allOnEnter) return false;
  ads_name ss;
  if (acedSSGet("X", nullptr, nullptr, nullptr, ss) != RTNORM) return false;
  ids = pfSelectionIds(ss);
  acedSSFree(ss);
  return true;
}

// One pick: RTNORM with the entity under it, RTNONE for Enter, RTKWORD, RTCAN, or RTERROR for a miss.
int pickOnce(const char* prompt, AcDbObjectId& id, AcGePoint3d& at, const char* keywords, std::string& keyword) {
  PfInputItem item;
  if (!pfEditorNext(prompt, item)) return RTCAN;
  if (item.kind == PfInputItem::Text && item.text.empty()) return RTNONE;
  if (keywords != nullptr && item.kind == PfInputItem::Text && pfMatchKeyword(keywords, item.text, keyword) >= 0)
    return RTKWORD;
  if (!pfItemPoint(item, at)) return RTERROR;
  id = item.kind == PfInputItem::Pick ? item.id : AcDbObjectId::kNull;
  if (id.isNull()) id = pfEntityAtPoint(acdbHostApplicationServices()->workingDatabase(), at, pfPickTolerance());
  return !id.isNull() && id.isValid() && !id.isErased() ? RTNORM : RTERROR;
}

// The entity the user picks, or the one under a point the user gives: RTNORM with the id, RTNONE for Enter,
// RTKWORD with a keyword of the list, RTCAN; a miss asks again. The input context reactors hear of each pick
// that ends the request, before the command acts on it.
int pickEntity(const char* prompt, AcDbObjectId& id, AcGePoint3d& at, const char* keywords = nullptr,
               std::string* keyword = nullptr) {
  for (;;) {
    std::string matched;
    const int status = pickOnce(prompt, id, at, keywords, matched);
    if (status == RTERROR) {
      PfEditorWrite("\nNo object found.");
      continue;
    }
    pfEntityPickEnded(status, id, at, matched);
    if (status == RTKWORD && keyword != nullptr) *keyword = matched;
    cancelled(status);
    return status;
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

// The end segment of a polyline at the picked end, in the polyline's OCS: from the vertex before the end to the
// end, with the bulge as that direction of travel sees it.
struct EndSegment {
  unsigned int endIndex;  // the vertex that moves
  unsigned int segment;   // the segment whose bulge changes
  AcGePoint2d from, end;
  double bulge;
};

bool pickedEndSegment(const AcDbPolyline* pline, const AcGePoint3d& pick, EndSegment& seg) {
  const unsigned int n = pline->numVerts();
  if (n < 2) return false;
  double half = 0.0, atPick = 0.0, endParam = 0.0;
  AcGePoint3d onCurve;
  bool atEnd = true;
  if (pline->getEndParam(endParam) == Acad::eOk && pline->getDistAtParam(endParam, half) == Acad::eOk &&
      pline->getClosestPointTo(pick, onCurve) == Acad::eOk && pline->getDistAtPoint(onCurve, atPick) == Acad::eOk)
    atEnd = atPick >= half / 2.0;
  double bulge = 0.0;
  if (atEnd) {
    seg.endIndex = n - 1;
    seg.segment = n - 2;
    pline->getPointAt(n - 2, seg.from);
    pline->getPointAt(n - 1, seg.end);
    pline->getBulgeAt(n - 2, bulge);
    seg.bulge = bulge;
  } else {
    seg.endIndex = 0;
    seg.segment = 0;
    pline->getPointAt(1, seg.from);
    pline->getPointAt(0, seg.end);
    pline->getBulgeAt(0, bulge);
    seg.bulge = -bulge;  // travelled the other way
  }
  return seg.from.distanceTo(seg.end) > 0.0;
}

// Where the boundaries meet the curve (a line through the segment, or the whole circle of an arc segment), in the
// polyline's OCS.
std::vector<AcGePoint2d> boundaryMeetings(const AcDbEntity* path, const AcDbObjectId& self, const AcGeVector3d& normal,
                                          const std::vector<AcDbObjectId>& boundaries) {
  std::vector<AcGePoint2d> found;
  const AcGeMatrix3d toOcs = pfWorldToOcs(normal);
  for (const AcDbObjectId& id : boundaries) {
    AcDbEntity* edge = nullptr;
    if (id == self || acdbOpenObject(edge, id, AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3dArray points;
    path->intersectWith(edge, AcDb::kExtendThis, points);
    edge->close();
    for (int i = 0; i < points.length(); ++i) {
      const AcGePoint3d p = toOcs * points[i];
      found.emplace_back(p.x, p.y);
    }
  }
  return found;
}

AcGePoint3d worldOfOcs(const AcDbPolyline* pline, const AcGePoint2d& p) {
  return pfOcsToWorld(pline->normal()) * AcGePoint3d(p.x, p.y, pline->elevation());
}

// A straight end segment goes on along its line to the nearest meeting beyond its end.
bool extendStraight(AcDbPolyline* pline, const EndSegment& seg, const std::vector<AcDbObjectId>& boundaries) {
  AcDbLine path(worldOfOcs(pline, seg.from), worldOfOcs(pline, seg.end));
  const AcGeVector2d direction = (seg.end - seg.from).normal();
  double best = std::numeric_limits<double>::infinity();
  for (const AcGePoint2d& p : boundaryMeetings(&path, pline->objectId(), pline->normal(), boundaries)) {
    const double along = (p - seg.end).dotProduct(direction);
    if (along > kJoinTolerance && along < best) best = along;
  }
  if (!std::isfinite(best)) return false;
  pline->setPointAt(seg.endIndex, seg.end + direction * best);
  return true;
}

double angleOf(const AcGePoint2d& center, const AcGePoint2d& p) { return std::atan2(p.y - center.y, p.x - center.x); }

// A bulged end segment goes on along its circle, in its sense of travel, to the nearest meeting before it would
// come round to its own start; its bulge grows with the angle it takes.
bool extendArc(AcDbPolyline* pline, const EndSegment& seg, const std::vector<AcDbObjectId>& boundaries) {
  const AcGeVector2d chord = seg.end - seg.from;
  const AcGePoint2d center =
      seg.from + chord * 0.5 + AcGeVector2d(-chord.y, chord.x) * ((1.0 - seg.bulge * seg.bulge) / (4.0 * seg.bulge));
  const double radius = center.distanceTo(seg.end);
  const double sense = seg.bulge > 0.0 ? 1.0 : -1.0;
  const double included = 4.0 * std::atan(std::fabs(seg.bulge));
  AcDbCircle path(worldOfOcs(pline, center), pline->normal(), radius);
  const double endAngle = angleOf(center, seg.end);
  const double room = kPfTwoPi - included;
  const double minimum = kJoinTolerance / radius;
  double best = std::numeric_limits<double>::infinity();
  AcGePoint2d reached;
  for (const AcGePoint2d& p : boundaryMeetings(&path, pline->objectId(), pline->normal(), boundaries)) {
    const double swept = pfNormalizeAngle(sense * (angleOf(center, p) - endAngle));
    if (swept > minimum && swept < room - minimum && swept < best) {
      best = swept;
      reached = p;
    }
  }
  if (!std::isfinite(best)) return false;
  const double bulge = sense * std::tan((included + best) / 4.0);
  pline->setPointAt(seg.endIndex, reached);
  pline->setBulgeAt(seg.segment, seg.endIndex == 0 ? -bulge : bulge);
  return true;
}

// Extends the end segment of an open polyline at the picked end; false (reported) when it cannot be.
bool extendPolyline(AcDbPolyline* pline, const AcGePoint3d& pick, const std::vector<AcDbObjectId>& boundaries) {
  if (pline->isClosed()) {
    PfEditorWrite("\nCannot EXTEND a closed polyline.");
    return false;
  }
  EndSegment seg{};
  const bool extended = pickedEndSegment(pline, pick, seg) &&
                        (seg.bulge == 0.0 ? extendStraight(pline, seg, boundaries) : extendArc(pline, seg, boundaries));
  if (!extended) PfEditorWrite("\nObject does not intersect an edge.");
  return extended;
}

void extendPicked(const AcDbObjectId& id, const AcGePoint3d& at, const std::vector<AcDbObjectId>& boundaries) {
  AcDbEntity* ent = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(ent, id, AcDb::kForWrite);
  if (es == Acad::eOnLockedLayer) PfEditorWrite("\nObject is on a locked layer.");
  if (es != Acad::eOk) return;
  if (AcDbLine* line = AcDbLine::cast(ent)) {
    if (!extendLine(line, at, boundaries)) PfEditorWrite("\nObject does not intersect an edge.");
  } else if (AcDbPolyline* pline = AcDbPolyline::cast(ent)) {
    extendPolyline(pline, at, boundaries);
  } else {
    PfEditorWrite("\nCannot EXTEND this object.");
  }
  ent->close();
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
    extendPicked(id, at, boundaries);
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
