// Selection sets of the list interface: acedSSGet in its modes, the set functions, the pickfirst set and the
// current selection of a running command. Sets are kept by number; an ads_name of a set is (number, 1).
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "db/objecttable.h"
#include "db/rbvalue.h"
#include "dbapserv.h"
#include "dbidar.h"
#include "dbsymtb.h"
#include "dbxutil.h"
#include "editorqueue.h"
#include "inputpoints.h"
#include "pfdbaccess.h"
#include "pfeditoraccess.h"
#include "pfeditorinput.h"
#include "pfhostobjects.h"
#include "pfselection.h"
#include "selectregion.h"
#include "ssfilter.h"
#include "sysvars.h"

namespace {

constexpr Adesk::LongPtr kSetTag = 1;

struct Sets {
  std::map<Adesk::LongPtr, std::vector<AcDbObjectId>> byNumber;
  Adesk::LongPtr next = 1;
  std::vector<AcDbObjectId> previous;
  std::vector<AcDbObjectId> pickfirst;
  std::vector<AcDbObjectId> current;
};

Sets& sets() {
  static Sets all;
  return all;
}

std::vector<AcDbObjectId>* findSet(const ads_name ss) {
  if (ss == nullptr || ss[1] != kSetTag) return nullptr;
  auto it = sets().byNumber.find(ss[0]);
  return it == sets().byNumber.end() ? nullptr : &it->second;
}

void newSet(std::vector<AcDbObjectId> ids, ads_name ss) {
  const Adesk::LongPtr number = sets().next++;
  sets().byNumber[number] = std::move(ids);
  ss[0] = number;
  ss[1] = kSetTag;
}

AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

bool live(const AcDbObjectId& id) { return id.isValid() && !id.isErased(); }

std::vector<AcDbObjectId> allEntities(AcDbDatabase* db) {
  std::vector<AcDbObjectId> ids;
  for (const AcDbObjectId& spaceId : {PfDbAccess::modelSpaceId(db), PfDbAccess::paperSpaceId(db)})
    if (const auto* space = pfPeek<AcDbBlockTableRecord>(spaceId))
      for (const AcDbObjectId& id : PfDbAccess::entities(space))
        if (live(id)) ids.push_back(id);
  return ids;
}

// What "ALL" takes: every entity on a thawed layer (one on a layer that is off too).
std::vector<AcDbObjectId> thawedEntities(AcDbDatabase* db) {
  std::vector<AcDbObjectId> ids = allEntities(db);
  ids.erase(std::remove_if(ids.begin(), ids.end(),
                           [](const AcDbObjectId& id) {
                             const auto* entity = pfPeek<AcDbEntity>(id);
                             const auto* layer =
                                 entity != nullptr ? pfPeek<AcDbLayerTableRecord>(entity->layerId()) : nullptr;
                             return layer != nullptr && layer->isFrozen();
                           }),
            ids.end());
  return ids;
}

void addUnique(std::vector<AcDbObjectId>& ids, const AcDbObjectId& id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

AcGePoint3d worldOf(const ads_point ucs) {
  ads_point wcs;
  acdbUcs2Wcs(ucs, wcs, false);
  return AcGePoint3d(wcs[0], wcs[1], wcs[2]);
}

// The points of a polygon or fence: a resbuf chain of RTPOINT/RT3DPOINT items in the current UCS.
std::vector<AcGePoint3d> chainPoints(const void* pt1) {
  std::vector<AcGePoint3d> points;
  size_t count = 0;
  for (auto* rb = static_cast<const resbuf*>(pt1); rb != nullptr; rb = rb->rbnext)
    count += rb->restype == RTPOINT || rb->restype == RT3DPOINT ? 1 : 0;
  points.reserve(count);
  for (auto* rb = static_cast<const resbuf*>(pt1); rb != nullptr; rb = rb->rbnext)
    if (rb->restype == RTPOINT || rb->restype == RT3DPOINT) points.push_back(worldOf(rb->resval.rpoint));
  return points;
}

// Interactive selection: picks, typed points, and the options W, C, WP, CP, F, ALL, L, P, R (remove), A (add).
class Picker {
 public:
  Picker(AcDbDatabase* db, const PfSelectionFilter& filter, bool single, const char* addPrompt,
         const char* removePrompt)
      : mDb(db),
        mFilter(filter),
        mSingle(single),
        mAddPrompt(addPrompt ? addPrompt : "\nSelect objects: "),
        mRemovePrompt(removePrompt ? removePrompt : "\nRemove objects: ") {}

  // Objects on locked layers are not taken (":L").
  void rejectLocked() { mRejectLocked = true; }

  // RTNORM with ids, RTERROR when nothing was selected, RTCAN on cancel.
  int run(std::vector<AcDbObjectId>& ids) {
    for (;;) {
      PfInputItem item;
      if (!pfEditorNext(mRemoving ? mRemovePrompt : mAddPrompt, item)) return RTCAN;
      if (item.kind == PfInputItem::Text && item.text.empty()) break;
      const size_t before = mIds.size();
      if (!step(item)) return RTCAN;
      if (mSingle && mIds.size() > before) break;
    }
    if (mIds.empty()) return RTERROR;
    ids = mIds;
    return RTNORM;
  }

 private:
  bool step(const PfInputItem& item) {
    if (item.kind == PfInputItem::Pick) {
      take({item.id.isNull() ? pfEntityAtPoint(mDb, item.point, pfPickTolerance()) : item.id});
      return true;
    }
    std::string option = item.text;
    for (char& c : option) c = char(std::toupper(static_cast<unsigned char>(c)));
    AcGePoint3d point;
    if (pfItemPoint(item, point)) {
      const AcDbObjectId id = pfEntityAtPoint(mDb, point, pfPickTolerance());
      if (!id.isNull())
        take({id});
      else
        return region(PfRegionMode::Window, {point}, 2, true);  // an empty pick starts a window
      return true;
    }
    if (option == "W") return region(PfRegionMode::Window, {}, 2);
    if (option == "C") return region(PfRegionMode::Crossing, {}, 2);
    if (option == "WP") return region(PfRegionMode::WindowPolygon, {}, 0);
    if (option == "CP") return region(PfRegionMode::CrossingPolygon, {}, 0);
    if (option == "F") return region(PfRegionMode::Fence, {}, 0);
    if (option == "ALL") {
      take(thawedEntities(mDb));
    } else if (option == "L") {
      ads_name last;
      if (acdbEntLast(last) == RTNORM) {
        AcDbObjectId id;
        acdbGetObjectId(id, last);
        take({id});
      }
    } else if (option == "P") {
      take(sets().previous);
    } else if (option == "R") {
      mRemoving = true;
    } else if (option == "A") {
      mRemoving = false;
    } else {
      PfEditorWrite(
          "\n*Invalid selection*\nExpects a point or Window/Last/Crossing/ALL/Fence/WPolygon/"
          "CPolygon/Add/Remove/Previous");
    }
    return true;
  }

  // Corners (count 2, some given) or polygon points (count 0: until Enter); false on cancel. An implied
  // window is a crossing one when its opposite corner lies to the left, as on screen.
  bool region(PfRegionMode mode, std::vector<AcGePoint3d> points, size_t count, bool implied = false) {
    const bool polygon = count == 0;
    while (polygon || points.size() < count) {
      PfInputItem item;
      const char* prompt = points.empty() ? (polygon ? "\nFirst polygon point: " : "\nSpecify first corner: ")
                           : polygon      ? "\nSpecify endpoint of line or [Undo]: "
                                          : "\nSpecify opposite corner: ";
      if (!pfEditorNext(prompt, item)) return false;
      if (polygon && item.kind == PfInputItem::Text && item.text.empty()) break;
      AcGePoint3d point;
      if (polygon && item.kind == PfInputItem::Text && (item.text == "U" || item.text == "u")) {
        if (!points.empty()) points.pop_back();
      } else if (pfItemPoint(item, point)) {
        points.push_back(point);
      } else {
        PfEditorWrite("\nInvalid point.");
      }
    }
    if (implied && points[1].x < points[0].x) mode = PfRegionMode::Crossing;
    if (points.size() >= 2) take(pfSelectRegion(mDb, mode, points));
    return true;
  }

  // With PICKADD 0 what is found replaces what was selected before; otherwise it is added.
  void take(const std::vector<AcDbObjectId>& found) {
    short pickadd = 1;
    const bool replace = !mRemoving && pfSysVarShort("PICKADD", pickadd) == RTNORM && pickadd == 0;
    size_t changed = 0;
    size_t locked = 0;
    for (const AcDbObjectId& id : found) {
      if (id.isNull() || !live(id) || !mFilter.matches(id)) continue;
      if (mRejectLocked && !mRemoving && pfOnLockedLayer(id)) {
        ++locked;
        continue;
      }
      if (replace && changed == 0) mIds.clear();
      auto it = std::find(mIds.begin(), mIds.end(), id);
      if (mRemoving && it != mIds.end()) {
        mIds.erase(it);
        ++changed;
      } else if (!mRemoving && it == mIds.end()) {
        mIds.push_back(id);
        ++changed;
      }
    }
    PfEditorWrite(std::to_string(found.size()) + " found" +
                  (mRemoving ? ", " + std::to_string(changed) + " removed" : std::string()));
    pfReportLocked(locked);
  }

  AcDbDatabase* mDb;
  const PfSelectionFilter& mFilter;
  bool mSingle;
  const char* mAddPrompt;
  const char* mRemovePrompt;
  bool mRemoving = false;
  bool mRejectLocked = false;
  std::vector<AcDbObjectId> mIds;
};

bool passes(const AcDbObjectId& id, const PfSelectionFilter& filter) { return live(id) && filter.matches(id); }

std::vector<AcDbObjectId> filtered(const std::vector<AcDbObjectId>& ids, const PfSelectionFilter& filter) {
  std::vector<AcDbObjectId> kept;
  for (const AcDbObjectId& id : ids)
    if (passes(id, filter)) kept.push_back(id);
  return kept;
}

// The region's entities that pass the filter, the filter asked first.
std::vector<AcDbObjectId> filteredRegion(AcDbDatabase* db, PfRegionMode mode, const std::vector<AcGePoint3d>& points,
                                         const PfSelectionFilter& filter) {
  return pfSelectRegion(db, mode, points, [&filter](const AcDbObjectId& id) { return passes(id, filter); });
}

int selectByMode(AcDbDatabase* db, std::string mode, const void* pt1, const void* pt2, const PfSelectionFilter& filter,
                 std::vector<AcDbObjectId>& ids) {
  for (char& c : mode) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (mode == "X") {
    ids = filtered(allEntities(db), filter);
    return RTNORM;
  }
  if (mode == "W" || mode == "C") {
    if (pt1 == nullptr || pt2 == nullptr) return RTERROR;
    const std::vector<AcGePoint3d> corners = {worldOf(static_cast<const double*>(pt1)),
                                              worldOf(static_cast<const double*>(pt2))};
    ids = filteredRegion(db, mode == "W" ? PfRegionMode::Window : PfRegionMode::Crossing, corners, filter);
    return RTNORM;
  }
  if (mode == "WP" || mode == "CP" || mode == "F") {
    const std::vector<AcGePoint3d> points = chainPoints(pt1);
    if (points.size() < (mode == "F" ? 2u : 3u)) return RTERROR;
    const PfRegionMode region = mode == "WP"   ? PfRegionMode::WindowPolygon
                                : mode == "CP" ? PfRegionMode::CrossingPolygon
                                               : PfRegionMode::Fence;
    ids = filteredRegion(db, region, points, filter);
    return RTNORM;
  }
  if (mode == "L") {
    ads_name last;
    AcDbObjectId id;
    if (acdbEntLast(last) == RTNORM && acdbGetObjectId(id, last) == Acad::eOk) ids = filtered({id}, filter);
    return RTNORM;
  }
  if (mode == "P") {
    ids = filtered(sets().previous, filter);
    return RTNORM;
  }
  if (mode == "I") {
    ids = filtered(sets().pickfirst, filter);
    return RTNORM;
  }
  if (mode == ".") {
    if (pt1 == nullptr) return RTERROR;
    const AcDbObjectId id = pfEntityAtPoint(db, worldOf(static_cast<const double*>(pt1)), pfPickTolerance());
    if (!id.isNull()) ids = filtered({id}, filter);
    return RTNORM;
  }
  return RTERROR;
}

}  // namespace

namespace {

// A list item whose whole value is its text (names, types, logic operators) or that has none (-3): only lists of
// such items are kept parsed, since their equality is plain.
bool isTextItem(const resbuf* rb) {
  return rb->restype == -3 || rb->restype == -4 || rb->restype == RTDXF0 || rb->restype == 8 || rb->restype == 1001;
}

bool sameTextItems(const resbuf* a, const resbuf* b) {
  for (; a != nullptr && b != nullptr; a = a->rbnext, b = b->rbnext) {
    if (a->restype != b->restype || !isTextItem(a)) return false;
    if (a->restype == -3) continue;
    const char* x = a->resval.rstring;
    const char* y = b->resval.rstring;
    if (x == nullptr || y == nullptr ? x != y : std::strcmp(x, y) != 0) return false;
  }
  return a == nullptr && b == nullptr;
}

// The filter of the last selection made by mode, parsed from a copy of its list: the searches around each port ask
// for the same applications over and over, and a filter is read the same way each time. Null when the list is
// not a valid filter.
const PfSelectionFilter* parsedFilter(const resbuf* filter, PfSelectionFilter& own) {
  struct Parsed {
    resbuf* list = nullptr;
    PfSelectionFilter filter;
    ~Parsed() { acutRelRb(list); }
  };
  static thread_local Parsed last;
  if (last.list != nullptr && sameTextItems(last.list, filter)) return &last.filter;
  bool textOnly = filter != nullptr;
  for (const resbuf* rb = filter; rb != nullptr && textOnly; rb = rb->rbnext) textOnly = isTextItem(rb);
  resbuf* copy = textOnly ? pfCopyRbChain(filter) : nullptr;
  if (copy == nullptr) return own.parse(filter) ? &own : nullptr;
  acutRelRb(last.list);
  last.list = copy;
  if (last.filter.parse(copy)) return &last.filter;
  acutRelRb(last.list);
  last.list = nullptr;
  return nullptr;
}

}  // namespace

int acedSSGet(const char* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
  if (ss == nullptr) return RTERROR;
  AcDbDatabase* db = working();
  PfSelectionFilter compiled;
  if (db == nullptr) return RTERROR;
  std::string mode = str != nullptr ? str : "";
  // ":L" keeps objects on locked layers out of the selection, whatever the mode it is joined to.
  const size_t lockedMark = mode.find(":L");
  const bool rejectLocked = lockedMark != std::string::npos;
  if (rejectLocked && mode != ":L") mode.erase(lockedMark, 2);
  // A selection by the user parses its own filter: what runs meanwhile may select too.
  const bool byUser = mode.empty() || mode[0] == ':';
  const PfSelectionFilter* parsed =
      byUser ? (compiled.parse(filter) ? &compiled : nullptr) : parsedFilter(filter, compiled);
  if (parsed == nullptr) return RTREJ;  // the request itself is invalid, unlike a selection that finds nothing
  std::vector<AcDbObjectId> ids;
  int status;
  if (byUser) {
    // ":S" ends after one selection; ":$" takes the add and remove prompts from pt1.
    const bool single = mode.find(":S") != std::string::npos;
    const char* const* prompts = mode.find(":$") != std::string::npos ? static_cast<const char* const*>(pt1) : nullptr;
    Picker picker(db, compiled, single, prompts ? prompts[0] : nullptr, prompts ? prompts[1] : nullptr);
    if (rejectLocked) picker.rejectLocked();
    status = picker.run(ids);
  } else {
    status = selectByMode(db, mode, pt1, pt2, *parsed, ids);
    if (status == RTNORM && rejectLocked) ids = pfWithoutLocked(ids);
    if (status == RTNORM && ids.empty()) status = RTERROR;  // the host gives no set when nothing was found
  }
  pfSelectionEnded(status, ids);
  if (status != RTNORM) return status;
  sets().previous = ids;
  newSet(std::move(ids), ss);
  return RTNORM;
}

int acedSSFree(const ads_name sname) {
  if (findSet(sname) == nullptr) return RTERROR;
  sets().byNumber.erase(sname[0]);
  return RTNORM;
}

int acedSSLength(const ads_name sname, Adesk::Int32* len) {
  const std::vector<AcDbObjectId>* set = findSet(sname);
  if (set == nullptr || len == nullptr) return RTERROR;
  *len = Adesk::Int32(set->size());
  return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
  const std::vector<AcDbObjectId>* set = findSet(ss);
  if (set == nullptr || entres == nullptr || i < 0 || size_t(i) >= set->size()) return RTERROR;
  return acdbGetAdsName(entres, (*set)[size_t(i)]) == Acad::eOk ? RTNORM : RTERROR;
}

int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
  if (result == nullptr) return RTERROR;
  AcDbObjectId id;
  const bool hasEntity = ename != nullptr && !ads_name_nil(ename);
  if (hasEntity && (acdbGetObjectId(id, ename) != Acad::eOk || !live(id))) return RTERROR;
  if (sname == nullptr || ads_name_nil(sname)) {
    newSet(hasEntity ? std::vector<AcDbObjectId>{id} : std::vector<AcDbObjectId>{}, result);
    return RTNORM;
  }
  std::vector<AcDbObjectId>* set = findSet(sname);
  if (set == nullptr) return RTERROR;
  if (hasEntity) addUnique(*set, id);
  ads_name_set(sname, result);
  return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name ss) {
  std::vector<AcDbObjectId>* set = findSet(ss);
  AcDbObjectId id;
  if (set == nullptr || acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
  auto it = std::find(set->begin(), set->end(), id);
  if (it == set->end()) return RTERROR;
  set->erase(it);
  return RTNORM;
}

int acedSSMemb(const ads_name ename, const ads_name ss) {
  const std::vector<AcDbObjectId>* set = findSet(ss);
  AcDbObjectId id;
  if (set == nullptr || acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
  return std::find(set->begin(), set->end(), id) != set->end() ? RTNORM : RTERROR;
}

int acedSSGetFirst(resbuf** gset, resbuf** pset) {
  // Grips are not shown in a headless host: the gripped set is the pickfirst set, as the host keeps them
  // together when objects are picked without a command.
  for (resbuf** out : {gset, pset}) {
    if (out == nullptr) continue;
    *out = nullptr;
    std::vector<AcDbObjectId> ids = filtered(sets().pickfirst, PfSelectionFilter());
    if (ids.empty()) continue;
    resbuf* rb = acutNewRb(RTPICKS);
    if (rb == nullptr) return RTERROR;
    newSet(std::move(ids), rb->resval.rlname);
    *out = rb;
  }
  return RTNORM;
}

int acedSSSetFirst(const ads_name pset, const ads_name) {
  std::vector<AcDbObjectId> ids;
  if (pset != nullptr && !ads_name_nil(pset)) {
    const std::vector<AcDbObjectId>* set = findSet(pset);
    if (set == nullptr) return RTERROR;
    ids = *set;
  }
  short pickfirst = 1;
  pfSysVarShort("PICKFIRST", pickfirst);
  if (pickfirst == 0 && !ids.empty()) return RTERROR;  // the host keeps no pickfirst set while PICKFIRST is off
  pfSetPickfirst(ids);
  return RTNORM;
}

Acad::ErrorStatus acedGetCurrentSelectionSet(AcDbObjectIdArray& sset) {
  sset.setLogicalLength(0);
  for (const AcDbObjectId& id : sets().current)
    if (live(id)) sset.append(id);
  return Acad::eOk;
}

void pfSetPickfirst(const std::vector<AcDbObjectId>& ids) {
  sets().pickfirst = ids;
  PfEditorAccess::notify(pfEditor(), [](AcEditorReactor* reactor) { reactor->pickfirstModified(); });
}

const std::vector<AcDbObjectId>& pfPickfirst() { return sets().pickfirst; }

void pfSetCurrentSelection(const std::vector<AcDbObjectId>& ids) { sets().current = ids; }

bool pfOnLockedLayer(const AcDbObjectId& id) {
  const auto* entity = pfPeek<AcDbEntity>(id);
  if (entity == nullptr) return false;
  const auto* layer = pfPeek<AcDbLayerTableRecord>(entity->layerId());
  return layer != nullptr && layer->isLocked();
}

void pfReportLocked(size_t count) {
  if (count == 1) PfEditorWrite("\n1 was on a locked layer.");
  if (count > 1) PfEditorWrite("\n" + std::to_string(count) + " were on a locked layer.");
}

std::vector<AcDbObjectId> pfWithoutLocked(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> kept;
  for (const AcDbObjectId& id : ids)
    if (!pfOnLockedLayer(id)) kept.push_back(id);
  pfReportLocked(ids.size() - kept.size());
  return kept;
}

bool pfIsSelectionSet(const ads_name ss) { return findSet(ss) != nullptr; }

std::vector<AcDbObjectId> pfSelectionIds(const ads_name ss) {
  const std::vector<AcDbObjectId>* set = findSet(ss);
  return set != nullptr ? *set : std::vector<AcDbObjectId>();
}
