// The spatial index: packed R-trees (sort-tile-recursive) over the model-space extents. Entities placed again go to
// a short list, then into trees of growing sizes that merge as they fill (the logarithmic method), so that a query
// costs about the same however many entities the drawing holds and however many moved since the last rebuild.
#include "spatialindex.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "dbidar.h"
#include "dbsymtb.h"
#include "objecttable.h"

namespace {

constexpr size_t kFanOut = 16;
constexpr int kNestingLimit = 16;  // a block that inserts itself ends here

struct Node {
  PfBox box;
  size_t first;  // first child node, or first entry for a leaf
  size_t count;
  bool leaf;
};

// An entity's extents as they were when placed; only the latest placing of a live entity counts.
struct Entry {
  PfBox box;
  AcDbStub* stub;
  unsigned long long version;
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

  template <class Visit>
  void query(const PfBox& box, Visit visit) const {
    if (mNodes.empty()) return;
    std::vector<size_t> pending{mNodes.size() - 1};
    while (!pending.empty()) {
      const Node& node = mNodes[pending.back()];
      pending.pop_back();
      if (!node.box.overlaps(box)) continue;
      for (size_t i = node.first; i < node.first + node.count; ++i) {
        if (!node.leaf)
          pending.push_back(i);
        else
          visit(mEntries[i]);
      }
    }
  }

  size_t size() const { return mEntries.size(); }
  const std::vector<Entry>& entries() const { return mEntries; }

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

class DrawingIndex {
 public:
  explicit DrawingIndex(AcDbDatabase* db) : mDb(db) {
    const auto* space = pfPeek<AcDbBlockTableRecord>(db->pfModelSpaceId());
    if (space != nullptr)
      for (const AcDbObjectId& id : space->pfEntities()) place(id);
    rebuild();
  }

  void touch(AcDbStub* stub) { mDirty.insert(stub); }

  std::vector<AcDbObjectId> query(const PfBox& box) {
    refresh();
    std::vector<AcDbStub*> found;
    const auto visit = [&](const Entry& entry) {
      if (entry.box.overlaps(box) && isLatest(entry)) found.push_back(entry.stub);
    };
    for (const PackedTree& level : mLevels) level.query(box, visit);
    for (const Entry& entry : mRecent) visit(entry);
    std::sort(found.begin(), found.end(),
              [](const AcDbStub* a, const AcDbStub* b) { return a->handle.pfValue() < b->handle.pfValue(); });
    std::vector<AcDbObjectId> ids;
    ids.reserve(found.size());
    for (AcDbStub* stub : found) ids.push_back(AcDbObjectId(stub));
    return ids;
  }

 private:
  // Placings held in the short list, scanned one by one, before they go into a tree.
  static constexpr size_t kRecentLimit = 64;

  struct Placed {
    PfBox box;
    unsigned long long version;
  };

  bool isLatest(const Entry& entry) const {
    auto it = mCurrent.find(entry.stub);
    return it != mCurrent.end() && it->second.version == entry.version;
  }

  // Where the entity is now: its extents when it is a live model-space entity, else nowhere. A new placing makes
  // every earlier one stale.
  void place(const AcDbObjectId& id) {
    AcDbStub* stub = id;
    mCurrent.erase(stub);
    const auto* entity = pfPeek<AcDbEntity>(id);
    if (entity == nullptr || stub->erased || entity->ownerId() != mDb->pfModelSpaceId()) return;
    AcDbExtents extents;
    if (entity->getGeomExtents(extents) != Acad::eOk || extents.pfIsEmpty()) return;
    const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    mCurrent[stub] = Placed{PfBox{lo.x, lo.y, hi.x, hi.y}, ++mClock};
  }

  void refresh() {
    std::unordered_set<AcDbStub*> stillOpen;
    std::unordered_set<AcDbStub*> placed;
    for (AcDbStub* stub : mDirty) {
      replace(stub, placed, 0);
      // An entity still open for write may change again without being opened anew.
      if (stub->object != nullptr && stub->object->pfWriter()) stillOpen.insert(stub);
    }
    mDirty.swap(stillOpen);
  }

  // Places the object again, and what its extents are part of: the entity owning it (a vertex's polyline, an
  // attribute's reference) and the references of a block it belongs to, through nested blocks.
  void replace(AcDbStub* stub, std::unordered_set<AcDbStub*>& placed, int depth) {
    if (stub == nullptr || depth > kNestingLimit || !placed.insert(stub).second) return;
    if (stub->database != mDb) {
      mCurrent.erase(stub);
      return;
    }
    place(AcDbObjectId(stub));
    remember(stub);
    const AcDbObject* object = stub->object;
    if (object == nullptr) return;
    const AcDbObjectId owner = object->ownerId();
    if (pfPeek<AcDbEntity>(owner) != nullptr) replace(owner, placed, depth + 1);
    const auto* block = AcDbBlockTableRecord::cast(object);
    if (block == nullptr) block = pfPeek<AcDbBlockTableRecord>(owner);
    if (block == nullptr || block->isLayout()) return;
    AcDbObjectIdArray references;
    block->getBlockReferenceIds(references);
    for (int i = 0; i < references.length(); ++i) replace(references[i], placed, depth + 1);
  }

  // A new placing joins the short list; a full list merges with the trees no larger than what it carries.
  void remember(AcDbStub* stub) {
    auto it = mCurrent.find(stub);
    if (it == mCurrent.end()) return;
    mRecent.push_back(Entry{it->second.box, stub, it->second.version});
    ++mHeld;
    if (mRecent.size() < kRecentLimit) return;
    // Stale placings outnumber the live ones: start again from what is current.
    if (mHeld > 2 * mCurrent.size() + 4 * kRecentLimit) {
      rebuild();
      return;
    }
    std::vector<Entry> merged;
    for (const Entry& entry : mRecent)
      if (isLatest(entry)) merged.push_back(entry);
    mRecent.clear();
    while (!mLevels.empty() && mLevels.back().size() <= 2 * merged.size()) {
      for (const Entry& entry : mLevels.back().entries())
        if (isLatest(entry)) merged.push_back(entry);
      mLevels.pop_back();
    }
    mLevels.emplace_back();
    mLevels.back().build(std::move(merged));
    mHeld = 0;
    for (const PackedTree& level : mLevels) mHeld += level.size();
  }

  void rebuild() {
    std::vector<Entry> entries;
    entries.reserve(mCurrent.size());
    for (const auto& [stub, placed] : mCurrent) entries.push_back({placed.box, stub, placed.version});
    mLevels.clear();
    mRecent.clear();
    mLevels.emplace_back();
    mLevels.back().build(std::move(entries));
    mHeld = mLevels.back().size();
  }

  AcDbDatabase* mDb;
  // From the largest tree to the smallest.
  std::vector<PackedTree> mLevels;
  std::vector<Entry> mRecent;
  // Placings held in the trees and the short list, stale ones included.
  size_t mHeld = 0;
  unsigned long long mClock = 0;
  std::unordered_map<AcDbStub*, Placed> mCurrent;
  std::unordered_set<AcDbStub*> mDirty;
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

void pfSpatialTouch(AcDbStub* stub) {
  if (stub == nullptr || stub->database == nullptr || indexes().empty()) return;
  auto it = indexes().find(stub->database);
  if (it != indexes().end()) it->second->touch(stub);
}

void pfSpatialForget(const AcDbDatabase* db) { indexes().erase(db); }
