// Which model-space entities a window, crossing window, polygon, fence or point pick takes: candidates from
// the spatial index, then the entity's own geometry (curves) or its extents (texts, blocks and the rest).
#pragma once

#include <functional>
#include <vector>
#include "dbmain.h"

enum class PfRegionMode { Window, Crossing, WindowPolygon, CrossingPolygon, Fence };

// Entities of db in handle order; points are world coordinates (a window gives its two corners in any order).
// Only entities that `accepts` (when given) takes are measured: a filter is cheaper than the geometry.
std::vector<AcDbObjectId> pfSelectRegion(AcDbDatabase* db, PfRegionMode mode, const std::vector<AcGePoint3d>& points,
                                         const std::function<bool(const AcDbObjectId&)>& accepts = {});
// The visible entities whose geometry passes within tolerance of the point, in handle order.
std::vector<AcDbObjectId> pfEntitiesNearPoint(AcDbDatabase* db, const AcGePoint3d& point, double tolerance);
// The entity drawn last of those passing within tolerance of the point; null when none.
AcDbObjectId pfEntityAtPoint(AcDbDatabase* db, const AcGePoint3d& point, double tolerance);
// Entities on layers that are frozen or off cannot be picked on screen.
bool pfIsOnVisibleLayer(const AcDbObjectId& id);
