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
#include "pfeditorinput.h"
#include "pfselection.h"

using hostcmd::append;
using hostcmd::cancelled;
using hostcmd::getPoint;

namespace {

// Two interactive commands edit lines and polylines in the drawing, reached through the command
// table at the end. EXTEND gathers boundary ids once, then moves one end of each picked line to
// the nearest crossing ahead of it. PEDIT settles on one polyline, converting a picked line if the
// user agrees, then repeats its option prompt. Joining works on a plain list of points: the
// polyline is read into it, pieces are added at either end and erased from the drawing, and the
// polyline is rebuilt from the result. Entities are opened by id for each step and closed before
// the next prompt for a pick or option.
const double kJoinTolerance = 1e-6;

// Interactive selection; Enter (nothing selected) answers the whole drawing when allOnEnter is set.
bool selectIds(std::vector<AcDbObjectId>& ids, bool allOnEnter)
{
    ads_name ss;
    int status = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (cancelled(status))
        return false;
    // A cancel has already returned above, so the fallback to the whole drawing runs on Enter or
    // an empty selection, never on Esc.
    if (status != RTNORM && allOnEnter)
        status = acedSSGet("X", nullptr, nullptr, nullptr, ss);
    if (status != RTNORM)
        return false;
    // The ids are copied out before the selection set is freed, so callers hold no set of their
    // own to release.
    ids = pfSelectionIds(ss);
    acedSSFree(ss);
    return true;
}

// The entity under a point the user gives: RTNORM with the id, RTNONE for Enter, RTCAN; a miss asks again.
int pickEntity(const char* prompt, AcDbObjectId& id, AcGePoint3d& at)
{
    for (;;) {
        const int status = getPoint(nullptr, prompt, at);
        if (status != RTNORM)
            return status;
        const ads_point p = {at.x, at.y, at.z};
        ads_name ss;
        // A set that comes back without ids counts as a miss too, so the caller can rely on a real
        // id whenever RTNORM is returned.
        if (acedSSGet(".", p, nullptr, nullptr, ss) == RTNORM) {
            const std::vector<AcDbObjectId> found = pfSelectionIds(ss);
            acedSSFree(ss);
            if (!found.empty()) {
                id = found.front();
                return RTNORM;
            }
        }
        PfEditorWrite("\nNo object found.");
    }
}

// The nearest point beyond the line's end (the one nearer the pick) where its extension meets a boundary.
bool extendLine(AcDbLine* line, const AcGePoint3d& pick, const std::vector<AcDbObjectId>& boundaries)
{
    // The pick chooses which end moves; at equal distances the end point wins.
    const bool atEnd = pick.distanceTo(line->endPoint()) <= pick.distanceTo(line->startPoint());
    const AcGePoint3d from = atEnd ? line->endPoint() : line->startPoint();
    const AcGePoint3d other = atEnd ? line->startPoint() : line->endPoint();
    AcGeVector3d direction = from - other;
    // A line of zero length has no direction to extend in, and normalizing it would give nothing
    // usable.
    if (direction.length() <= 0.0)
        return false;
    direction.normalize();
    double best = std::numeric_limits<double>::infinity();
    for (const AcDbObjectId& id : boundaries) {
        AcDbEntity* edge = nullptr;
        // The line can be among its own boundaries, as when Enter chose the whole drawing, so it
        // is passed over.
        if (id == line->objectId() || acdbOpenObject(edge, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcGePoint3dArray points;
        // Only the line is treated as endless here; a boundary must be met where it really lies.
        line->intersectWith(edge, AcDb::kExtendThis, points);
        edge->close();
        for (int i = 0; i < points.length(); ++i) {
            // The signed distance past the moving end. For a line from x = 0 to x = 10 picked near
            // 10, crossings at 4, 15 and 20 give -6, 5 and 10; the first lies behind the end, and
            // 5 wins, so the line ends at 15. The tolerance keeps an end that already touches an
            // edge from being its own target.
            const double along = (points[i] - from).dotProduct(direction);
            if (along > kJoinTolerance && along < best)
                best = along;
        }
    }
    if (!std::isfinite(best))
        return false;
    const AcGePoint3d to = from + direction * best;
    if (atEnd)
        line->setEndPoint(to);
    else
        line->setStartPoint(to);
    return true;
}

// The boundaries are chosen once and serve each pick until Enter or a cancel ends the loop. The
// pick point is passed on with the line because it decides which end moves.
void cmdExtend()
{
    PfEditorWrite("\nSelect boundary edges ...");
    std::vector<AcDbObjectId> boundaries;
    if (!selectIds(boundaries, true))
        return;
    pfSetCurrentSelection(boundaries);
    for (;;) {
        AcDbObjectId id;
        AcGePoint3d at;
        if (pickEntity("\nSelect object to extend: ", id, at) != RTNORM)
            return;
        AcDbEntity* ent = nullptr;
        if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        AcDbLine* line = AcDbLine::cast(ent);
        if (line == nullptr)
            PfEditorWrite("\nCannot EXTEND this object.");
        else if (!extendLine(line, at, boundaries))
            PfEditorWrite("\nObject does not intersect an edge.");
        ent->close();
    }
}

// The polyline's points in world coordinates.
std::vector<AcGePoint3d> vertices(const AcDbPolyline& pline)
{
    std::vector<AcGePoint3d> points;
    for (unsigned int i = 0; i < pline.numVerts(); ++i) {
        AcGePoint3d p;
        pline.getPointAt(i, p);
        points.push_back(p);
    }
    return points;
}

// The points of a line or open polyline that can be joined; empty for anything else.
std::vector<AcGePoint3d> joinablePoints(AcDbEntity* ent)
{
    if (auto* line = AcDbLine::cast(ent))
        return {line->startPoint(), line->endPoint()};
    if (auto* pline = AcDbPolyline::cast(ent))
        if (!pline->isClosed())
            return vertices(*pline);
    // An empty list fails the caller's test for two points, so the entity is left untouched.
    return {};
}

// Joins the pieces that meet the chain's ends, as often as one does; the number of pieces added.
int joinPieces(std::vector<AcGePoint3d>& chain, std::vector<AcDbObjectId> pieces, const AcDbObjectId& self)
{
    int added = 0;
    for (bool found = true; found;) {
        found = false;
        for (auto it = pieces.begin(); it != pieces.end(); ++it) {
            AcDbEntity* ent = nullptr;
            if (*it == self || acdbOpenObject(ent, *it, AcDb::kForWrite) != Acad::eOk)
                continue;
            std::vector<AcGePoint3d> points = joinablePoints(ent);
            bool joined = false;
            if (points.size() >= 2) {
                if (points.back().distanceTo(chain.front()) <= kJoinTolerance ||
                    points.front().distanceTo(chain.front()) <= kJoinTolerance) {
                    // A piece added in front must end at the chain's first point. With chain A, B
                    // and piece A, C, the piece is turned to C, A and its last point dropped,
                    // giving C, A, B.
                    if (points.front().distanceTo(chain.front()) <= kJoinTolerance)
                        std::reverse(points.begin(), points.end());
                    chain.insert(chain.begin(), points.begin(), points.end() - 1);
                    joined = true;
                } else if (points.front().distanceTo(chain.back()) <= kJoinTolerance ||
                           points.back().distanceTo(chain.back()) <= kJoinTolerance) {
                    // At the other end the piece must start at the chain's last point. With chain
                    // A, B and piece C, B, it is turned to B, C and its first point dropped,
                    // giving A, B, C.
                    if (points.back().distanceTo(chain.back()) <= kJoinTolerance)
                        std::reverse(points.begin(), points.end());
                    chain.insert(chain.end(), points.begin() + 1, points.end());
                    joined = true;
                }
            }
            if (joined)
                ent->erase();
            ent->close();
            if (joined) {
                ++added;
                pieces.erase(it);
                found = true;
                // The scan starts over because the erase invalidates the iterator, and because the
                // chain's new end may meet a piece passed over earlier.
                break;
            }
        }
    }
    return added;
}

// Makes a polyline of the picked line (erased) when the user agrees; the polyline's id or null.
AcDbObjectId polylineOf(const AcDbObjectId& id)
{
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId::kNull;
    if (AcDbPolyline::cast(ent) != nullptr) {
        ent->close();
        return id;
    }
    AcDbLine* line = AcDbLine::cast(ent);
    if (line == nullptr) {
        ent->close();
        PfEditorWrite("\nObject selected is not a polyline.");
        return AcDbObjectId::kNull;
    }
    acedInitGet(0, "Yes No");
    // Yes is the preset answer; only a cancel or an exact "No" declines.
    char answer[16] = "Yes";
    const int status = acedGetKword("\nObject selected is not a polyline\nDo you want to turn it into one? <Y>: ",
                                    answer);
    if (cancelled(status) || std::string(answer) == "No") {
        ent->close();
        return AcDbObjectId::kNull;
    }
    auto* pline = new AcDbPolyline;
    pline->addVertexAt(0, AcGePoint2d(line->startPoint().x, line->startPoint().y));
    pline->addVertexAt(1, AcGePoint2d(line->endPoint().x, line->endPoint().y));
    // The properties are copied while the line still exists, before it is erased.
    pline->setPropertiesFrom(line);
    line->erase();
    ent->close();
    return append(pline, false);
}

void joinInto(const AcDbObjectId& plineId)
{
    std::vector<AcDbObjectId> pieces;
    if (!selectIds(pieces, false))
        return;
    AcDbPolyline* pline = nullptr;
    if (acdbOpenObject(pline, plineId, AcDb::kForRead) != Acad::eOk)
        return;
    std::vector<AcGePoint3d> chain = vertices(*pline);
    // Closed while the pieces are joined, then opened again for writing; the chain carries the
    // points in between.
    pline->close();
    const int added = joinPieces(chain, pieces, plineId);
    if (acdbOpenObject(pline, plineId, AcDb::kForWrite) == Acad::eOk) {
        pline->reset(false, 0);
        for (unsigned int i = 0; i < chain.size(); ++i)
            pline->addVertexAt(i, AcGePoint2d(chain[i].x, chain[i].y));
        pline->close();
    }
    PfEditorWrite("\n" + std::to_string(added) + " segments added to polyline");
}

void cmdPedit()
{
    AcDbObjectId picked;
    AcGePoint3d at;
    if (pickEntity("\nSelect polyline: ", picked, at) != RTNORM)
        return;
    const AcDbObjectId plineId = polylineOf(picked);
    if (plineId.isNull())
        return;
    for (;;) {
        // The keywords hold for the next prompt only, so they are set again on each round.
        acedInitGet(0, "Close Open Join");
        char option[16] = "";
        const int status = acedGetKword("\nEnter an option [Close/Open/Join]: ", option);
        if (cancelled(status) || status != RTNORM)
            return;
        if (std::string(option) == "Join") {
            joinInto(plineId);
            continue;
        }
        AcDbPolyline* pline = nullptr;
        if (acdbOpenObject(pline, plineId, AcDb::kForWrite) == Acad::eOk) {
            // Join has been dealt with above, so Close sets the flag and Open clears it.
            pline->setClosed(std::string(option) == "Close");
            pline->close();
        }
    }
}

}  // namespace

const std::vector<HostCommand> kModifyCommands = {
    {"EXTEND", cmdExtend},
    {"PEDIT", cmdPedit},
};
