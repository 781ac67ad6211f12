// The spatial index: a packed R-tree (sort-tile-recursive) over a snapshot of the model-space extents, with the
// entities changed since the snapshot checked one by one until there are enough of them to rebuild.
#include "spatialindex.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "dbidar.h"
#include "dbsymtb.h"
#include "objecttable.h"
#include "pfdbaccess.h"

namespace {

constexpr size_t kFanOut = 16;
constexpr int kNestingLimit = 16;  // a block that inserts itself ends here
constexpr size_t kRecentLimit = 64;

struct Node {
  PfBox box;
  size_t first;  // first child node, or first entry for a leaf
  size_t count;
  bool leaf;
};

struct Entry {
  PfBox box;
  AcDbStub* stub;
};

PfBox unite(const PfBox& a, const PfBox& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

class PackedTree {
 public:
  void build(std::vector<Entry> entries) {
    mEntries = std::move(entries);
    mNodes.clear();
    if (mEntries.empty()) return;
    sortTiles(mEntries, [](const Entry& e) { return e.box; });
    std::vector<Node> level;
    for (size_t i = 0; i < mEntries.size(); i += kFanOut)
      level.push_back(
          makeNode(i, std::min(kFanOut, mEntries.size() - i), true, [this](size_t k) { return mEntries[k].box; }));
    while (level.size() > 1) {
      sortTiles(level, [](const Node& n) { return n.box; });
      const size_t base = mNodes.size();
      mNodes.insert(mNodes.end(), level.begin(), level.end());
      std::vector<Node> upper;
      for (size_t i = 0; i < level.size(); i += kFanOut)
        upper.push_back(
            makeNode(base + i, std::min(kFanOut, level.size() - i), false, [this](size_t k) { return mNodes[k].box; }));
      level.swap(upper);
    }
    mNodes.push_back(level.front());
  }

  // pending: room for the nodes still to visit, kept by the caller from query to query.
  template <class Visit>
  void query(const PfBox& box, Visit visit, std::vector<size_t>& pending) const {
    if (mNodes.empty()) return;
    pending.assign(1, mNodes.size() - 1);
    while (!pending.empty()) {
      const Node& node = mNodes[pending.back()];
      pending.pop_back();
      if (!node.box.overlaps(box)) continue;
      for (size_t i = node.first; i < node.first + node.count; ++i) {
        if (!node.leaf)
          pending.push_back(i);
        else if (mEntries[i].box.overlaps(box))
          visit(mEntries[i].stub);
      }
    }
  }

  size_t size() const { return mEntries.size(); }
  void appendEntries(std::vector<Entry>& to) const { to.insert(to.end(), mEntries.begin(), mEntries.end()); }

 private:
  template <class Item, class BoxOf>
  static void sortTiles(std::vector<Item>& items, BoxOf boxOf) {
    auto centreX = [&](const Item& a) { return boxOf(a).minX + boxOf(a).maxX; };
    auto centreY = [&](const Item& a) { return boxOf(a).minY + boxOf(a).maxY; };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return centreX(a) < centreX(b); });
    const size_t pages = (items.size() + kFanOut - 1) / kFanOut;
    size_t slices = 1;
    while (slices * slices < pages) ++slices;
    const size_t perSlice = slices * kFanOut;
    for (size_t i = 0; i < items.size(); i += perSlice)
      std::sort(items.begin() + long(i), items.begin() + long(std::min(items.size(), i + perSlice)),
                [&](const Item& a, const Item& b) { return centreY(a) < centreY(b); });
  }

  template <class BoxAt>
  static Node makeNode(size_t first, size_t count, bool leaf, BoxAt boxAt) {
    PfBox box = boxAt(first);
    for (size_t k = first + 1; k < first + count; ++k) box = unite(box, boxAt(k));
    return {box, first, count, leaf};
  }

  std::vector<Entry> mEntries;
  std::vector<Node> mNodes;
};

// What of a block record itself places its references: its origin and its list of entities (the entities' own
// changes are seen through them).
struct BlockGeometry {
  AcGePoint3d origin;
  std::vector<AcDbObjectId> entities;
  static BlockGeometry of(const AcDbBlockTableRecord& block) { return {block.origin(), PfDbAccess::entities(&block)}; }
  bool operator==(const BlockGeometry& other) const {
    return origin.x == other.origin.x && origin.y == other.origin.y && origin.z == other.origin.z &&
           entities == other.entities;
  }
};

class DrawingIndex {
 public:
  explicit DrawingIndex(AcDbDatabase* db) : mDb(db), mGeneration(++sGenerations) {
    const auto* space = pfPeek<AcDbBlockTableRecord>(PfDbAccess::modelSpaceId(db));
    if (space != nullptr)
      for (const AcDbObjectId& id : PfDbAccess::entities(space)) place(id);
    rebuild();
  }

  // Called before the object changes (opened for write, added): a block record's geometry is noted then, so that
  // what it was can be told from what it becomes.
  void touch(AcDbStub* stub) {
    mDirty.push_back(stub);
    const auto* block = AcDbBlockTableRecord::cast(stub->object);
    if (block != nullptr && !block->isLayout()) mBlockBefore.emplace(stub, BlockGeometry::of(*block));
  }

  std::vector<AcDbObjectId> query(const PfBox& box) {
    std::vector<AcDbObjectId> ids;
    for (const auto& [stub, extents] : stubsIn(box)) ids.push_back(AcDbObjectId(stub));
    return ids;
  }

  std::vector<std::pair<AcDbObjectId, PfBox>> queryExtents(const PfBox& box) {
    std::vector<std::pair<AcDbObjectId, PfBox>> found;
    for (const auto& [stub, extents] : stubsIn(box)) found.emplace_back(AcDbObjectId(stub), extents);
    return found;
  }

 private:
  // The present entities overlapping the box with their extents, in handle order.
  std::vector<std::pair<AcDbStub*, PfBox>> stubsIn(const PfBox& box) {
    refresh();
    std::vector<std::pair<AcDbStub*, PfBox>> found;
    // The tree's entry of an entity moved or gone since it was built is passed over.
    mTree.query(
        box,
        [&](AcDbStub* stub) {
          const Placed* placed = placedOf(stub);
          if (placed != nullptr && !placed->moved) found.emplace_back(stub, placed->box);
        },
        mPending);
    // A moved entity may stand in several levels, once per move; only its present extents count.
    auto visitMoved = [&](AcDbStub* stub) {
      const Placed* placed = placedOf(stub);
      if (placed != nullptr && placed->box.overlaps(box)) found.emplace_back(stub, placed->box);
    };
    for (const PackedTree& level : mLevels) level.query(box, visitMoved, mPending);
    for (const Entry& entry : mRecent)
      if (entry.box.overlaps(box)) visitMoved(entry.stub);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return Adesk::UInt64(a.first->handle) < Adesk::UInt64(b.first->handle);
    });
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        found.end());
    return found;
  }

  // Where the entity is now: its extents when it is a live model-space entity, else nowhere. False when that is
  // where the index already has it (an entity written for its extended data alone stays where it is).
  bool place(const AcDbObjectId& id) {
    AcDbStub* stub = id;
    PfBox box;
    const bool present = extentsOf(id, box);
    Placed* placed = placedOf(stub);
    if (placed == nullptr) {
      if (present) enter(stub, box);
      return present;
    }
    if (!present) {
      leave(stub);
      return true;
    }
    placed->stamp = PfDbAccess::geometryStamp(stub->object);
    if (sameBox(placed->box, box)) return false;
    placed->box = box;
    return true;
  }

  using Placed = AcDbStub::SpatialEntry;

  // The entry of a present entity of this index, or null.
  Placed* placedOf(AcDbStub* stub) const { return stub->spatial.index == mGeneration ? &stub->spatial : nullptr; }

  void enter(AcDbStub* stub, const PfBox& box) {
    Placed& placed = stub->spatial;
    placed.box = box;
    placed.stamp = PfDbAccess::geometryStamp(stub->object);
    placed.index = mGeneration;
    placed.member = uint32_t(mMembers.size());
    placed.moved = true;
    mMembers.push_back(stub);
  }

  void leave(AcDbStub* stub) {
    Placed& placed = stub->spatial;
    placed.index = 0;
    AcDbStub* last = mMembers.back();
    mMembers[placed.member] = last;
    last->spatial.member = placed.member;
    mMembers.pop_back();
  }

  // The entity has not changed since the index measured it (its extended data may have).
  bool unchangedSincePlaced(const AcDbStub* stub) const {
    if (stub->object == nullptr || stub->database != mDb) return false;
    const Placed* placed = placedOf(const_cast<AcDbStub*>(stub));
    return placed != nullptr && placed->stamp == PfDbAccess::geometryStamp(stub->object);
  }

  bool extentsOf(const AcDbObjectId& id, PfBox& box) const {
    const AcDbStub* stub = id;
    const auto* entity = pfPeek<AcDbEntity>(id);
    if (entity == nullptr || stub->erased || entity->ownerId() != PfDbAccess::modelSpaceId(mDb)) return false;
    AcDbExtents extents;
    if (entity->getGeomExtents(extents) != Acad::eOk || PfDbAccess::isEmpty(extents)) return false;
    const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    box = PfBox{lo.x, lo.y, hi.x, hi.y};
    return true;
  }

  static bool sameBox(const PfBox& a, const PfBox& b) {
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
  }

  void refresh() {
    if (!mDirty.empty()) {
      std::sort(mDirty.begin(), mDirty.end());
      mDirty.erase(std::unique(mDirty.begin(), mDirty.end()), mDirty.end());
      const uint64_t visit = ++sVisits;
      size_t stillOpen = 0;
      for (AcDbStub* stub : mDirty) {
        replace(stub, visit, 0);
        // An entity still open for write may change again without being opened anew.
        if (stub->object != nullptr && PfDbAccess::writer(stub->object)) mDirty[stillOpen++] = stub;
      }
      mDirty.resize(stillOpen);
    }
    if (mMovedEntries > 256 + mTree.size() / 2) rebuild();
  }

  // The moved entities wait in a short list and then in trees of doubling size (each level holding the entries
  // of two smaller ones), so that a query looks at a bounded list and a few trees however many have moved. The
  // whole index is built again once the moves reach half its size: a placement moves each new entity several
  // times as it is written and linked.
  void noteMoved(AcDbStub* stub) {
    Placed* placed = placedOf(stub);
    if (placed == nullptr) return;  // gone from the drawing: the tree's entry is passed over
    placed->moved = true;
    mRecent.push_back({placed->box, stub});
    ++mMovedEntries;
    if (mRecent.size() < kRecentLimit) return;
    std::vector<Entry> carry = std::move(mRecent);
    mRecent.clear();
    size_t level = 0;
    for (; level < mLevels.size() && mLevels[level].size() != 0; ++level) {
      mLevels[level].appendEntries(carry);
      mLevels[level] = PackedTree();
    }
    // What the entities have since left is dropped as the lists merge: a level keeps only where they lie now.
    carry.erase(std::remove_if(carry.begin(), carry.end(),
                               [this](const Entry& entry) {
                                 const Placed* placed = placedOf(entry.stub);
                                 return placed == nullptr || !sameBox(placed->box, entry.box);
                               }),
                carry.end());
    if (level == mLevels.size()) mLevels.emplace_back();
    mLevels[level].build(std::move(carry));
  }

  // Places the object again, and what its extents are part of: the entity owning it (a vertex's polyline, an
  // attribute's reference) and the references of a block it belongs to, through nested blocks. An entity opened
  // for write that did not change (its extended data written alone) stays as it was measured; what its extents
  // are part of changed with it, so a replace on its account (depth > 0) always measures.
  void replace(AcDbStub* stub, uint64_t visit, int depth) {
    if (stub == nullptr || depth > kNestingLimit) return;
    if (depth == 0 && unchangedSincePlaced(stub)) return;
    if (stub->spatial.visit == visit) return;
    stub->spatial.visit = visit;
    if (stub->database != mDb) {
      if (placedOf(stub) != nullptr) leave(stub);
      return;
    }
    if (place(AcDbObjectId(stub))) noteMoved(stub);
    const AcDbObject* object = stub->object;
    if (object == nullptr) return;
    const AcDbObjectId owner = object->ownerId();
    if (pfPeek<AcDbEntity>(owner) != nullptr) replace(owner, visit, depth + 1);
    const auto* block = AcDbBlockTableRecord::cast(object);
    if (block != nullptr && !blockGeometryChanged(stub, *block)) return;
    if (block == nullptr) block = pfPeek<AcDbBlockTableRecord>(owner);
    if (block == nullptr || block->isLayout()) return;
    AcDbObjectIdArray references;
    block->getBlockReferenceIds(references);
    for (int i = 0; i < references.length(); ++i) replace(references[i], visit, depth + 1);
  }

  // Whether the record itself changed where its references lie since it was touched (its extended data, name or
  // comments do not); the note is kept while the record stays open for write.
  bool blockGeometryChanged(AcDbStub* stub, const AcDbBlockTableRecord& block) {
    auto before = mBlockBefore.find(stub);
    if (before == mBlockBefore.end()) return true;
    const bool changed = !(before->second == BlockGeometry::of(block));
    if (changed) before->second = BlockGeometry::of(block);
    if (!PfDbAccess::writer(&block)) mBlockBefore.erase(before);
    return changed;
  }

  void rebuild() {
    std::vector<Entry> entries;
    entries.reserve(mMembers.size());
    for (AcDbStub* stub : mMembers) {
      entries.push_back({stub->spatial.box, stub});
      stub->spatial.moved = false;
    }
    mTree.build(std::move(entries));
    mLevels.clear();
    mRecent.clear();
    mMovedEntries = 0;
  }

  static inline uint64_t sGenerations = 0;  // an index dropped with its database leaves entries no index owns
  static inline uint64_t sVisits = 0;

  AcDbDatabase* mDb;
  const uint64_t mGeneration;
  PackedTree mTree;
  // The present entities, each with where it lies in its stub's entry.
  std::vector<AcDbStub*> mMembers;
  std::vector<PackedTree> mLevels;  // the moved entities' present entries: level k holds 2^k short lists, or nothing
  std::vector<Entry> mRecent;
  size_t mMovedEntries = 0;
  std::vector<size_t> mPending;                               // the tree nodes a query has still to visit
  std::vector<AcDbStub*> mDirty;                              // touched since the last query (some more than once)
  std::unordered_map<AcDbStub*, BlockGeometry> mBlockBefore;  // block records touched, as they were then
};

std::unordered_map<const AcDbDatabase*, std::unique_ptr<DrawingIndex>>& indexes() {
  static auto* all = new std::unordered_map<const AcDbDatabase*, std::unique_ptr<DrawingIndex>>;
  return *all;
}

}  // namespace

std::vector<AcDbObjectId> pfSpatialQuery(AcDbDatabase* db, const PfBox& box) {
  if (db == nullptr) return {};
  std::unique_ptr<DrawingIndex>& index = indexes()[db];
  if (!index) index = std::make_unique<DrawingIndex>(db);
  return index->query(box);
}

std::vector<std::pair<AcDbObjectId, PfBox>> pfSpatialQueryExtents(AcDbDatabase* db, const PfBox& box) {
  if (db == nullptr) return {};
  std::unique_ptr<DrawingIndex>& index = indexes()[db];
  if (!index) index = std::make_unique<DrawingIndex>(db);
  return index->queryExtents(box);
}

void pfSpatialTouch(AcDbStub* stub) {
  if (stub == nullptr || stub->database == nullptr || indexes().empty()) return;
  auto it = indexes().find(stub->database);
  if (it != indexes().end()) it->second->touch(stub);
}

void pfSpatialForget(const AcDbDatabase* db) { indexes().erase(db); }
