// Where two entities meet: each curve entity as geometric curves, intersected pair by pair.
#include <memory>
#include <vector>

#include "dbcurve.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbmline.h"
#include "dbpl.h"
#include "dbspline.h"
#include "gearc3d.h"
#include "gecint3d.h"
#include "geline3d.h"
#include "gelnsg3d.h"
#include "geplane.h"
#include "ocs.h"

namespace {

using Pieces = std::vector<std::unique_ptr<AcGeCurve3d>>;

// The entity as geometric curves (a multiline as its element lines); extended lines are infinite and extended
// arcs whole circles.
bool piecesOf(const AcDbEntity* entity, bool extend, Pieces& pieces)
{
    if (auto* line = AcDbLine::cast(entity)) {
        if (extend)
            pieces.emplace_back(new AcGeLine3d(line->startPoint(), line->endPoint()));
        else
            pieces.emplace_back(new AcGeLineSeg3d(line->startPoint(), line->endPoint()));
        return true;
    }
    if (auto* circle = AcDbCircle::cast(entity)) {
        pieces.emplace_back(new AcGeCircArc3d(circle->center(), circle->normal(), circle->radius()));
        return true;
    }
    if (auto* arc = AcDbArc::cast(entity)) {
        // An arc that is not extended leaves this block and falls through to the general curve
        // case below, which keeps its two ends.
        if (extend) {
            pieces.emplace_back(new AcGeCircArc3d(arc->center(), arc->normal(), arc->radius()));
            return true;
        }
    }
    if (AcDbArc::cast(entity) != nullptr || AcDbEllipse::cast(entity) != nullptr ||
        AcDbSpline::cast(entity) != nullptr) {
        // getAcGeCurve allocates the curve and hands it over, so it goes straight into a
        // unique_ptr in the caller's list.
        AcGeCurve3d* curve = nullptr;
        if (AcDbCurve::cast(entity)->getAcGeCurve(curve) != Acad::eOk)
            return false;
        pieces.emplace_back(curve);
        return true;
    }
    if (AcDbPolyline::cast(entity) != nullptr || AcDbPolylineBase::cast(entity) != nullptr ||
        AcDbMline::cast(entity) != nullptr) {
        AcDbVoidPtrArray parts;
        // Exploding yields new entities that belong to this function. Each is turned into its own
        // geometric curve by a recursive call, without extension, so a polyline or multiline is
        // cut at its real ends whatever the caller asked for.
        if (entity->explode(parts) != Acad::eOk)
            return false;
        bool ok = true;
        for (int i = 0; i < parts.length(); ++i) {
            auto* part = static_cast<AcDbEntity*>(parts[i]);
            // Once one part fails, ok stops further conversion, but the loop still runs to its end
            // because every part has to be deleted.
            ok = ok && piecesOf(part, false, pieces);
            delete part;
        }
        return ok;
    }
    return false;
}

void appendUnique(AcGePoint3dArray& points, const AcGePoint3d& point)
{
    // Points no more than 1e-9 apart count as one. A line through the corner of a square polyline
    // meets two of its four exploded sides there, and the corner is still reported once.
    for (int i = 0; i < points.length(); ++i)
        if (points[i].distanceTo(point) <= 1e-9)
            return;
    points.append(point);
}

}  // namespace

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                            AcGePoint3dArray& points, Adesk::GsMarker, Adesk::GsMarker) const
{
    if (pEnt == nullptr)
        return Acad::eNullEntityPointer;
    Pieces own, other;
    const bool extendThis = intType == AcDb::kExtendThis || intType == AcDb::kExtendBoth;
    const bool extendArg = intType == AcDb::kExtendArg || intType == AcDb::kExtendBoth;
    // An entity that cannot be expressed as curves ends the call before points is touched. Finding
    // no intersection is different: it returns eOk and appends nothing.
    if (!piecesOf(this, extendThis, own) || !piecesOf(pEnt, extendArg, other))
        return Acad::eNotApplicable;
    AcGePoint3dArray found;
    for (const auto& a : own)
        for (const auto& b : other) {
            AcGeCurveCurveInt3d meeting(*a, *b);
            for (int i = 0; i < meeting.numIntPoints(); ++i)
                appendUnique(found, meeting.intPoint(i));
        }
    points.append(found);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                            const AcGePlane& projPlane, AcGePoint3dArray& points,
                                            Adesk::GsMarker thisGsMarker, Adesk::GsMarker otherGsMarker) const
{
    if (pEnt == nullptr)
        return Acad::eNullEntityPointer;
    // Both entities are flattened onto the plane along its normal and the flat copies are
    // intersected, so curves that pass over each other at different heights still meet here.
    const AcGeVector3d normal = projPlane.normal();
    const AcGeMatrix3d projection = AcGeMatrix3d::projection(projPlane, normal);
    AcDbEntity* flatThis = nullptr;
    AcDbEntity* flatOther = nullptr;
    Acad::ErrorStatus es = getTransformedCopy(projection, flatThis);
    if (es == Acad::eOk)
        es = pEnt->getTransformedCopy(projection, flatOther);
    AcGePoint3dArray flat;
    if (es == Acad::eOk)
        es = flatThis->intersectWith(flatOther, intType, flat, thisGsMarker, otherGsMarker);
    // The copies are deleted before the status is looked at, so a failure at any step frees
    // whatever was made; a pointer still null is harmless to delete.
    delete flatThis;
    delete flatOther;
    if (es != Acad::eOk)
        return es;
    // Each point of the plane goes back onto this entity along the normal.
    const AcDbCurve* curve = AcDbCurve::cast(this);
    for (int i = 0; i < flat.length(); ++i) {
        AcGePoint3d onThis = flat[i];
        // The search runs on this entity only, and past its ends only if this entity was to be
        // extended. If this entity is no AcDbCurve, the point stays on the plane.
        if (curve != nullptr)
            curve->getClosestPointTo(flat[i], normal, onThis, intType == AcDb::kExtendThis || intType == AcDb::kExtendBoth);
        appendUnique(points, onThis);
    }
    return Acad::eOk;
}
