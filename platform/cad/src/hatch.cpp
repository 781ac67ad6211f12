// AcDbHatch: loops stored as vertices with bulges in the OCS; pattern, associativity and transforms.
#include <algorithm>

#include "dbents.h"
#include "dbhatch.h"
#include "dbpl.h"
#include "dxfread.h"
#include "gearc2d.h"
#include "gelnsg2d.h"
#include "ocs.h"
#include "rxbuiltin.h"

// Stores a hatch as closed loops of 2D vertices with one bulge per segment, all in the plane given
// by mNormal and mElevation. The appendLoop overloads turn points, edges or a polyline into that
// form, and area and extents rebuild each loop as a temporary polyline. Changing methods check
// their input first, then write access, and change the hatch after both. DXF output writes every
// loop in polyline form, and input rebuilds the loops from the order in which the group codes
// arrive.
PF_DEFINE_BUILTIN(AcDbHatch, AcDbEntity, "HATCH")

namespace {

// The loop as a closed lightweight polyline, for its area and extents.
AcDbPolyline outline(const AcDbHatch::Loop& loop, const AcGeVector3d& normal, double elevation)
{
    AcDbPolyline pl;
    // A vertex without a bulge of its own starts a straight segment.
    for (size_t i = 0; i < loop.vertices.size(); ++i)
        pl.addVertexAt(unsigned(i), loop.vertices[i], i < loop.bulges.size() ? loop.bulges[i] : 0.0);
    pl.setClosed(true);
    pl.setNormal(normal);
    pl.setElevation(elevation);
    return pl;
}

}  // namespace

// Both branches return from the method that uses the macro, so input checks have to come before it
// and nothing after it runs.
#define PF_SET_FIELD(field, value)              \
    do {                                        \
        if (!assertWriteEnabled())              \
            return Acad::eNotOpenForWrite;      \
        field = (value);                        \
        return Acad::eOk;                       \
    } while (false)

AcDbHatch::AcDbHatch() = default;
AcDbHatch::~AcDbHatch() = default;

AcRxObject* AcDbHatch::clone() const
{
    return pfNotifyCopied(new AcDbHatch(*this));
}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) { PF_SET_FIELD(mElevation, elevation); }
Acad::ErrorStatus AcDbHatch::setAssociative(bool isAssociative) { PF_SET_FIELD(mAssociative, isAssociative); }
Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) { PF_SET_FIELD(mPatternAngle, angle); }
Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) { PF_SET_FIELD(mStyle, style); }

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal)
{
    // A zero vector cannot be normalised, and the conversions to and from the OCS rely on a usable
    // normal.
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    PF_SET_FIELD(mNormal, normal.normal());
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale)
{
    if (scale <= 0)
        return Acad::eInvalidInput;
    PF_SET_FIELD(mPatternScale, scale);
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const char* patName)
{
    if (patName == nullptr || *patName == '\0')
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    mPatternType = patType;
    mPatternName = patName;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges)
{
    // Two vertices are enough, since with bulges they can enclose an area: two vertices with bulge
    // 1 make a full circle. Bulges may be left out altogether, but otherwise there must be one for
    // each vertex.
    if (vertices.length() < 2 || (bulges.length() != 0 && bulges.length() != vertices.length()))
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    Loop loop;
    loop.type = loopType | kPolyline;
    for (int i = 0; i < vertices.length(); ++i) {
        loop.vertices.push_back(vertices[i]);
        loop.bulges.push_back(bulges.length() != 0 ? bulges[i] : 0.0);
    }
    // A closing vertex equal to the first is implied by the loop.
    if (loop.vertices.size() > 2 && loop.vertices.front().isEqualTo(loop.vertices.back())) {
        // The bulge goes with its vertex so that both lists stay equally long; it belonged to a
        // segment of no length.
        loop.vertices.pop_back();
        loop.bulges.pop_back();
    }
    mLoops.push_back(loop);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes)
{
    if (edgePtrs.length() == 0 || edgePtrs.length() != edgeTypes.length())
        return Acad::eInvalidInput;
    Loop loop;
    loop.type = loopType;
    for (int i = 0; i < edgePtrs.length(); ++i) {
        // The type decides the cast, so it has to match the object behind the pointer. Just the
        // start point is stored: an edge ends where the next one starts, and the last ends at the
        // first vertex. The edge objects are read, not kept.
        if (edgeTypes[i] == kLine) {
            const auto* line = static_cast<const AcGeLineSeg2d*>(edgePtrs[i]);
            loop.vertices.push_back(line->startPoint());
            loop.bulges.push_back(0.0);
        } else if (edgeTypes[i] == kCirArc) {
            // An arc edge becomes its start vertex with the bulge of its sweep.
            const auto* arc = static_cast<const AcGeCircArc2d*>(edgePtrs[i]);
            // A bulge is the tangent of a quarter of the sweep: a half circle gives tan(pi/4) = 1,
            // a quarter circle about 0.414. Clockwise arcs take a negative sign.
            const double sweep = arc->endAng() - arc->startAng();
            loop.vertices.push_back(arc->startPoint());
            loop.bulges.push_back(std::tan(sweep / 4.0) * (arc->isClockWise() ? -1.0 : 1.0));
        } else {
            // The loop is still local at this point, so giving up leaves the hatch as it was.
            return Acad::eNotImplementedYet;  // elliptical and spline edges are not kept
        }
    }
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    mLoops.push_back(loop);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds)
{
    if (dbObjIds.length() != 1)
        return Acad::eInvalidInput;
    AcDbPolyline* source = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(source, dbObjIds[0], AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcGePoint2dArray vertices;
    AcGeDoubleArray bulges;
    // The vertices are copied while the polyline is open, so it can be closed before the loop is
    // added.
    for (const AcDbPolyline::Vertex& v : source->pfVertices()) {
        vertices.append(v.point);
        bulges.append(v.bulge);
    }
    source->close();
    // The vertex overload applies its own checks and drops a repeated closing vertex.
    es = appendLoop(loopType, vertices, bulges);
    // After a success, the last loop is the one just added, so the source id goes to the right
    // loop; after a failure it could be an older loop.
    if (es == Acad::eOk)
        mLoops.back().sources.push_back(dbObjIds[0]);
    return es;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const
{
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    const Loop& loop = mLoops[size_t(loopIndex)];
    loopType = loop.type;
    vertices.removeAll();
    bulges.removeAll();
    for (size_t i = 0; i < loop.vertices.size(); ++i) {
        vertices.append(loop.vertices[i]);
        bulges.append(loop.bulges[i]);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getAssocObjIdsAt(int loopIndex, AcDbObjectIdArray& dbObjIds) const
{
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    // Loops added from plain vertices or edges have no sources and give an empty list.
    dbObjIds.removeAll();
    for (const AcDbObjectId& id : mLoops[size_t(loopIndex)].sources)
        dbObjIds.append(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex)
{
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Later loops move down by one index.
    mLoops.erase(mLoops.begin() + loopIndex);
    return Acad::eOk;
}

// The pattern lines are drawn by the display, which this host does not have; the boundary is all there is.
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool)
{
    return mLoops.empty() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getArea(double& area) const
{
    if (mLoops.empty())
        return Acad::eInvalidInput;
    std::vector<double> areas;
    bool anyExternal = false;
    for (const Loop& loop : mLoops) {
        double own = 0.0;
        outline(loop, mNormal, mElevation).getArea(own);
        areas.push_back(own);
        // One loop marked external or outermost is enough to make the flags decide which loops add
        // area.
        anyExternal = anyExternal || (loop.type & (kExternal | kOutermost)) != 0;
    }
    // Used when no loop is marked: the largest is then taken as the outer boundary and the others
    // as holes.
    const size_t largest = size_t(std::max_element(areas.begin(), areas.end()) - areas.begin());
    area = 0.0;
    for (size_t i = 0; i < mLoops.size(); ++i) {
        const bool outer = anyExternal ? (mLoops[i].type & (kExternal | kOutermost)) != 0 : i == largest;
        // Unmarked loops with areas 100, 9 and 4 give 100 - 9 - 4 = 87.
        area += outer ? areas[i] : -areas[i];
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform)
{
    const PfPlaneImage image = pfPlaneImage(xform, mNormal);
    // Bulges describe circular arcs, which an uneven scale would turn into elliptical ones that
    // the loops cannot hold.
    if (!image.uniform)
        return Acad::eCannotScaleNonUniformly;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Read from right to left: old OCS to world, the transform, then world to new OCS. It needs
    // the old mNormal, so it is built before the normal is replaced.
    const AcGeMatrix3d move = pfWorldToOcs(image.normal) * xform * pfOcsToWorld(mNormal);
    for (Loop& loop : mLoops) {
        for (AcGePoint2d& v : loop.vertices) {
            const AcGePoint3d moved = move * AcGePoint3d(v.x, v.y, mElevation);
            v.set(moved.x, moved.y);
        }
        // The sign of a bulge gives the direction its arc turns, which a reversed plane flips.
        if (image.reversed)
            for (double& bulge : loop.bulges)
                bulge = -bulge;
    }
    // Set after the loops, because moving their vertices needs the old elevation.
    mElevation = (move * AcGePoint3d(0, 0, mElevation)).z;
    mNormal = image.normal;
    mPatternScale *= image.scale;
    xDataTransformBy(xform);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const
{
    if (mLoops.empty())
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    for (const Loop& loop : mLoops) {
        AcDbExtents own;
        // A loop whose extents cannot be computed is left out, and the call still succeeds.
        if (outline(loop, mNormal, mElevation).getGeomExtents(own) == Acad::eOk)
            extents.addExt(own);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* filer) const
{
    AcDbEntity::dxfOutFields(filer);
    filer->writeString(AcDb::kDxfSubclass, "AcDbHatch");
    // Written ahead of the loops, because the reader takes a group 10 point before the first loop
    // as the elevation and later ones as vertices.
    filer->writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(0, 0, mElevation));
    filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
    filer->writeString(AcDb::kDxfShapeName, mPatternName.c_str());
    filer->writeInt16(AcDb::kDxfInt16, isSolidFill() ? 1 : 0);
    filer->writeInt16(AcDb::DxfCode(71), mAssociative ? 1 : 0);
    filer->writeInt32(AcDb::DxfCode(91), Adesk::Int32(mLoops.size()));
    for (const Loop& loop : mLoops) {
        // Loops built from edges may lack the polyline flag, but they too are written as vertices
        // with bulges, so the flag is added here.
        filer->writeInt32(AcDb::DxfCode(92), loop.type | kPolyline);
        // Group 72 says that bulges follow, and group 73 that the loop is closed.
        filer->writeInt16(AcDb::DxfCode(72), 1);
        filer->writeInt16(AcDb::DxfCode(73), 1);
        filer->writeInt32(AcDb::DxfCode(93), Adesk::Int32(loop.vertices.size()));
        for (size_t i = 0; i < loop.vertices.size(); ++i) {
            filer->writePoint2d(AcDb::kDxfXCoord, loop.vertices[i]);
            // Follows its vertex directly, since the reader gives a bulge to the latest vertex.
            filer->writeDouble(AcDb::DxfCode(42), loop.bulges[i]);
        }
        filer->writeInt32(AcDb::DxfCode(97), Adesk::Int32(loop.sources.size()));
        for (const AcDbObjectId& id : loop.sources)
            filer->writeObjectId(AcDb::kDxfSoftPointerId, id);
    }
    filer->writeInt16(AcDb::DxfCode(75), Adesk::Int16(mStyle));
    filer->writeInt16(AcDb::DxfCode(76), Adesk::Int16(mPatternType));
    // A solid fill writes no angle or scale, so reading it back leaves those two fields as they
    // were.
    if (!isSolidFill()) {
        filer->writeAngle(AcDb::DxfCode(52), mPatternAngle);
        filer->writeDouble(AcDb::DxfCode(41), mPatternScale);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* filer)
{
    Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Cleared before reading, both to drop old loops and because an empty list marks the part
    // before the first loop.
    mLoops.clear();
    return pfReadSubclass(filer, "AcDbHatch", [&](const resbuf& item) {
        switch (item.restype) {
        case 10:
            if (mLoops.empty())
                mElevation = item.resval.rpoint[2];
            else
                mLoops.back().vertices.push_back(AcGePoint2d(item.resval.rpoint[0], item.resval.rpoint[1]));
            // Each vertex starts out straight, which keeps both lists equally long even when no
            // group 42 follows.
            if (!mLoops.empty())
                mLoops.back().bulges.push_back(0.0);
            break;
        case 42:
            if (!mLoops.empty() && !mLoops.back().bulges.empty())
                mLoops.back().bulges.back() = item.resval.rreal;
            break;
        case 210: mNormal = pfItemVector(item).normal(); break;
        case 2: mPatternName = item.resval.rstring != nullptr ? item.resval.rstring : ""; break;
        case 71: mAssociative = item.resval.rint != 0; break;
        // Group 92 opens a new loop, and the vertices, bulges and source ids after it go to that
        // loop.
        case 92: mLoops.push_back(Loop()); mLoops.back().type = item.resval.rlong; break;
        case 330: if (!mLoops.empty()) mLoops.back().sources.push_back(pfItemId(item)); break;
        case 75: mStyle = HatchStyle(item.resval.rint); break;
        case 76: mPatternType = HatchPatternType(item.resval.rint); break;
        case 52: mPatternAngle = item.resval.rreal; break;
        case 41: mPatternScale = item.resval.rreal; break;
        // The counts in groups 91, 93 and 97 are passed over; the loops grow with the items that
        // arrive.
        default: break;
        }
    });
}
