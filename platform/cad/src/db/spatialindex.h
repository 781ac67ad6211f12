// The spatial index of a drawing's model space: entity extents in a packed R-tree, kept current by the object
// table (an entity opened for write or added is looked at again before the next query).
#pragma once

#include <utility>
#include <vector>
#include "dbmain.h"

class AcDbStub;

struct PfBox {
  double minX, minY, maxX, maxY;
  bool overlaps(const PfBox& other) const {
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
  }
  bool inside(const PfBox& other) const {
    return minX >= other.minX && maxX <= other.maxX && minY >= other.minY && maxY <= other.maxY;
  }
};

// The model-space entities of db whose extents overlap the box, in handle order (erased ones left out).
std::vector<AcDbObjectId> pfSpatialQuery(AcDbDatabase* db, const PfBox& box);
// The same, each with its present extents as the index holds them (what getGeomExtents gives now).
std::vector<std::pair<AcDbObjectId, PfBox>> pfSpatialQueryExtents(AcDbDatabase* db, const PfBox& box);
// The object behind the stub may have changed its extents, owner or erased state.
void pfSpatialTouch(AcDbStub* stub);
// The database's objects were all replaced or deleted.
void pfSpatialForget(const AcDbDatabase* db);
