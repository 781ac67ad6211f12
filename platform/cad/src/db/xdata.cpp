// Extended data of an object: reading one or all applications, replacing and removing an application's data.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "acutads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "rbvalue.h"

namespace {

// The host keeps at most this many bytes of extended data on one object.
constexpr size_t kMaxXDataBytes = 16383;
// A size not counted yet, for a group or the whole chain.
constexpr size_t kUncounted = ~size_t(0);

bool isXDataCode(int code) {
  return code == 1000 || code == 1002 || code == 1003 || code == 1004 || code == 1005 ||
         (code >= 1010 && code <= 1013) || (code >= 1040 && code <= 1042) || code == 1070 || code == 1071;
}

size_t itemBytes(const resbuf* rb) {
  switch (pfRbValueOf(rb->restype)) {
    case PfRbValue::String:
      return 2 + (rb->resval.rstring != nullptr ? std::strlen(rb->resval.rstring) : 0);
    case PfRbValue::Binary:
      return 2 + size_t(rb->resval.rbinary.clen);
    case PfRbValue::Point:
      return 2 + 24;
    case PfRbValue::Real:
      return 2 + 8;
    case PfRbValue::Long:
      return 2 + 4;
    default:
      return 2 + 2;
  }
}

// One application's group in a chain: its (1001 . name) node and the node after its last item.
struct Group {
  const resbuf* head;
  const resbuf* end;
};

std::vector<Group> splitGroups(const resbuf* chain) {
  std::vector<Group> groups;
  for (const resbuf* rb = chain; rb != nullptr;) {
    const resbuf* end = rb->rbnext;
    while (end != nullptr && end->restype != AcDb::kDxfRegAppName) end = end->rbnext;
    groups.push_back({rb, end});
    rb = end;
  }
  return groups;
}

resbuf* copyGroup(const Group& group) { return pfCopyRbRange(group.head, group.end); }

size_t groupBytes(const Group& group) {
  size_t bytes = 0;
  for (const resbuf* rb = group.head; rb != group.end; rb = rb->rbnext) bytes += itemBytes(rb);
  return bytes;
}

bool sameItem(const resbuf* a, const resbuf* b) {
  if (a->restype != b->restype) return false;
  switch (pfRbValueOf(a->restype)) {
    case PfRbValue::String:
      if (a->resval.rstring == nullptr || b->resval.rstring == nullptr) return a->resval.rstring == b->resval.rstring;
      return std::strcmp(a->resval.rstring, b->resval.rstring) == 0;
    case PfRbValue::Binary:
      return a->resval.rbinary.clen == b->resval.rbinary.clen &&
             (a->resval.rbinary.clen <= 0 ||
              std::memcmp(a->resval.rbinary.buf, b->resval.rbinary.buf, size_t(a->resval.rbinary.clen)) == 0);
    case PfRbValue::Point:
      return std::memcmp(a->resval.rpoint, b->resval.rpoint, sizeof a->resval.rpoint) == 0;
    case PfRbValue::Real:
      return std::memcmp(&a->resval.rreal, &b->resval.rreal, sizeof a->resval.rreal) == 0;
    case PfRbValue::Long:
      return a->resval.rlong == b->resval.rlong;
    default:
      return a->resval.rint == b->resval.rint;
  }
}

// The same name, byte for byte, and the same items: replacing the one by the other changes nothing.
bool sameGroup(const Group& a, const Group& b) {
  const resbuf* x = a.head;
  const resbuf* y = b.head;
  for (; x != a.end && y != b.end; x = x->rbnext, y = y->rbnext)
    if (!sameItem(x, y)) return false;
  return x == a.end && y == b.end;
}

bool isRegistered(AcDbDatabase* db, const char* app) {
  auto* table = pfPeek<AcDbRegAppTable>(db->regAppTableId());
  return table != nullptr && !PfDbAccess::find(table, app).isNull();
}

// Where the application's group is among heads, or heads.size().
template <class Heads>
size_t groupOf(const Heads& heads, const char* name) {
  size_t at = 0;
  while (at < heads.size() && !pfSameName(heads[at].head->resval.rstring, name)) ++at;
  return at;
}

// Writes one application's group (group: its (1001 . name) node, the last of its chain) into chain, whose groups
// start where heads lists them: it replaces the application's group in place or is added at the end, and the name
// alone removes the application's data. Only the groups around the one written are walked, and heads and the
// chain's size in bytes (total, when known) are kept current. The copy is made before the chain is cut, so a failed
// write leaves it as it was.
template <class Heads>
Acad::ErrorStatus writeGroup(resbuf*& chain, Heads& heads, size_t& total, const resbuf* group) {
  const size_t at = groupOf(heads, group->resval.rstring);
  const bool found = at < heads.size();
  const bool hasItems = group->rbnext != nullptr;
  if (!found && !hasItems) return Acad::eOk;
  auto endOf = [&](size_t i) { return i + 1 < heads.size() ? heads[i + 1].head : nullptr; };
  // A list written back as the object holds it (as an entity list modified elsewhere) keeps its own group.
  const bool same = found && hasItems && sameGroup({heads[at].head, endOf(at)}, {group, nullptr});

  // The size of what stays: the whole chain's less the group replaced, when a write has counted the chain; else
  // each own group is counted once and noted, whatever later writes bring.
  size_t bytes = 0;
  if (total != kUncounted) {
    bytes = total;
    if (found && !same) {
      if (heads[at].bytes == kUncounted) heads[at].bytes = groupBytes({heads[at].head, endOf(at)});
      bytes -= heads[at].bytes;
    }
  } else {
    for (size_t i = 0; i < heads.size(); ++i) {
      if (i == at && !same) continue;
      if (heads[i].bytes == kUncounted) heads[i].bytes = groupBytes({heads[i].head, endOf(i)});
      bytes += heads[i].bytes;
    }
  }
  const size_t groupSize = hasItems && !same ? groupBytes({group, nullptr}) : 0;
  if (bytes + groupSize > kMaxXDataBytes) return Acad::eXdataSizeExceeded;
  if (same) return Acad::eOk;
  total = bytes + groupSize;

  resbuf* copy = nullptr;
  resbuf* copyLast = nullptr;
  if (hasItems) {
    if ((copy = pfCopyRbRange(group, nullptr)) == nullptr) return Acad::eOutOfMemory;
    for (copyLast = copy; copyLast->rbnext != nullptr; copyLast = copyLast->rbnext) {
    }
  }
  // The heads point into chain, which this object owns.
  if (!found) {
    auto* last = const_cast<resbuf*>(heads.back().head);
    while (last->rbnext != nullptr) last = last->rbnext;
    last->rbnext = copy;
    heads.push_back({copy, groupSize});
    return Acad::eOk;
  }
  auto* old = const_cast<resbuf*>(heads[at].head);
  auto* next = const_cast<resbuf*>(endOf(at));
  resbuf* before = at > 0 ? const_cast<resbuf*>(heads[at - 1].head) : nullptr;
  while (before != nullptr && before->rbnext != old) before = before->rbnext;
  resbuf* oldLast = old;
  while (oldLast->rbnext != next) oldLast = oldLast->rbnext;
  oldLast->rbnext = nullptr;
  acutRelRb(old);
  if (copy != nullptr) copyLast->rbnext = next;
  (before == nullptr ? chain : before->rbnext) = copy != nullptr ? copy : next;
  if (copy != nullptr)
    heads[at] = {copy, groupSize};
  else
    heads.erase(heads.begin() + long(at));
  return Acad::eOk;
}

}  // namespace

bool pfSameName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca >= 0x81 && ca <= 0xFE && a[1] != '\0') {
      // a GBK character: two bytes compared as they stand
      if (ca != cb || a[1] != b[1]) return false;
      ++a;
      ++b;
      continue;
    }
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 'a' + 'A');
    if (ca != cb) return false;
    if (ca == '\0') return true;
  }
}

const std::vector<AcDbObject::PfXDataGroupAt>& AcDbObject::xDataHeads() const {
  if (!mXDataHeads) {
    // Each group starts at the chain's first node or at a (1001 . name) node, as a split finds it.
    auto nextHead = [](const resbuf* rb) {
      for (rb = rb->rbnext; rb != nullptr && rb->restype != AcDb::kDxfRegAppName;) rb = rb->rbnext;
      return rb;
    };
    size_t count = 0;
    for (const resbuf* rb = mXData; rb != nullptr; rb = nextHead(rb)) ++count;
    auto heads = std::make_unique<std::vector<PfXDataGroupAt>>();
    heads->reserve(count);
    for (const resbuf* rb = mXData; rb != nullptr; rb = nextHead(rb)) heads->push_back({rb, kUncounted});
    mXDataHeads = std::move(heads);
  }
  return *mXDataHeads;
}

resbuf* AcDbObject::xData(const char* regappName) const {
  if (regappName == nullptr) return pfCopyRbChain(mXData);
  const std::vector<PfXDataGroupAt>& heads = xDataHeads();
  const size_t i = groupOf(heads, regappName);
  if (i == heads.size()) return nullptr;
  return copyGroup({heads[i].head, i + 1 < heads.size() ? heads[i + 1].head : nullptr});
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  // Extended data does not move the object: the spatial index need not measure it again.
  if (!pfWriteEnabled(true)) return Acad::eNotOpenForWrite;
  if (xdata != nullptr && xdata->restype == AcDb::kDxfXDataStart) xdata = xdata->rbnext;
  if (xdata == nullptr || xdata->restype != AcDb::kDxfRegAppName || xdata->resval.rstring == nullptr)
    return Acad::eInvalidInput;

  AcDbDatabase* db = database() != nullptr ? database() : mDefaultsDb;
  if (db == nullptr && acdbHostApplicationServices() != nullptr) db = acdbHostApplicationServices()->workingDatabase();
  std::vector<Group> incoming;
  if (mXData == nullptr) {
    incoming = splitGroups(xdata);
    for (const Group& group : incoming) {
      if (group.head->resval.rstring == nullptr) return Acad::eInvalidInput;
      if (db != nullptr && !isRegistered(db, group.head->resval.rstring)) return Acad::eRegappIdNotFound;
      for (const resbuf* rb = group.head->rbnext; rb != group.end; rb = rb->rbnext)
        if (!isXDataCode(rb->restype)) return Acad::eInvalidDxfCode;
    }

    // An object without extended data (as each object read from a file) takes the incoming groups as they stand
    // when each has items and names an application of its own: there is nothing to merge.
    bool standAlone = true;
    for (size_t i = 0; i < incoming.size() && standAlone; ++i) {
      standAlone = incoming[i].head->rbnext != incoming[i].end;
      for (size_t k = 0; k < i && standAlone; ++k)
        standAlone = !pfSameName(incoming[k].head->resval.rstring, incoming[i].head->resval.rstring);
    }
    if (standAlone) {
      size_t bytes = 0;
      for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) bytes += itemBytes(rb);
      if (bytes > kMaxXDataBytes) return Acad::eXdataSizeExceeded;
      resbuf* copy = pfCopyRbChain(xdata);
      if (copy == nullptr) return Acad::eOutOfMemory;
      mXData = copy;
      xDataChanged();
      mXDataBytes = bytes;
      mModifiedXData = true;
      return Acad::eOk;
    }
  } else {
    // The checks above in one walk: most writes to an object that has data bring one application.
    size_t groups = 0;
    for (const resbuf* rb = xdata; rb != nullptr; ++groups) {
      if (rb->resval.rstring == nullptr) return Acad::eInvalidInput;
      if (db != nullptr && !isRegistered(db, rb->resval.rstring)) return Acad::eRegappIdNotFound;
      for (rb = rb->rbnext; rb != nullptr && rb->restype != AcDb::kDxfRegAppName; rb = rb->rbnext)
        if (!isXDataCode(rb->restype)) return Acad::eInvalidDxfCode;
    }
    if (groups == 1) {
      xDataHeads();
      const Acad::ErrorStatus es = writeGroup(mXData, *mXDataHeads, mXDataBytes, xdata);
      if (es == Acad::eOk) mModifiedXData = true;
      return es;
    }
    incoming = splitGroups(xdata);
  }

  // Each incoming group in turn replaces the application's group in place, or is added at the end;
  // a group of the name alone removes the application's data. The groups kept are moved, not copied, so a write
  // costs what it brings, whatever else the object carries.
  // The own groups are those the look-ups by name have listed already; the list is kept current below.
  xDataHeads();
  std::vector<PfXDataGroupAt>& heads = *mXDataHeads;
  std::vector<Group> own;
  own.reserve(heads.size());
  std::vector<const resbuf*> names;  // each resulting group's application, own groups first
  names.reserve(heads.size() + 1);
  for (size_t i = 0; i < heads.size(); ++i) {
    own.push_back({heads[i].head, i + 1 < heads.size() ? heads[i + 1].head : nullptr});
    names.push_back(heads[i].head);
  }
  std::vector<const Group*> sources(heads.size(), nullptr);  // the incoming group that makes it, or null: own kept
  std::vector<bool> dropped(own.size(), false);
  for (const Group& group : incoming) {
    size_t at = 0;
    while (at < names.size() &&
           (names[at] == nullptr || !pfSameName(names[at]->resval.rstring, group.head->resval.rstring)))
      ++at;
    const bool hasItems = group.head->rbnext != group.end;
    if (at == names.size()) {
      if (!hasItems) continue;
      names.push_back(group.head);
      sources.push_back(nullptr);
    }
    // A list written back as the object holds it (as an entity list modified elsewhere) keeps its own group.
    if (at < own.size() && hasItems && sameGroup(own[at], group)) {
      sources[at] = nullptr;
      dropped[at] = false;
      continue;
    }
    sources[at] = hasItems ? &group : nullptr;
    if (!hasItems) names[at] = nullptr;  // removed
    if (at < own.size()) dropped[at] = true;
  }

  // The size of the result: an own group kept is counted once and noted, whatever later writes bring.
  std::vector<PfXDataGroupAt> result;  // each resulting group's size now, its head once linked
  result.reserve(names.size());
  size_t bytes = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == nullptr) continue;
    size_t groupSize = 0;
    if (sources[i] != nullptr) {
      groupSize = groupBytes(*sources[i]);
    } else {
      if (heads[i].bytes == kUncounted) heads[i].bytes = groupBytes(own[i]);
      groupSize = heads[i].bytes;
    }
    result.push_back({nullptr, groupSize});
    bytes += groupSize;
  }
  if (bytes > kMaxXDataBytes) return Acad::eXdataSizeExceeded;

  // The incoming groups are copied before the own chain is cut: without memory for a copy nothing changes.
  std::vector<resbuf*> copies(names.size(), nullptr);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == nullptr || sources[i] == nullptr) continue;
    if ((copies[i] = copyGroup(*sources[i])) == nullptr) {
      for (resbuf* copy : copies) acutRelRb(copy);
      return Acad::eOutOfMemory;
    }
  }

  // Cut the own chain into its groups, then relink: kept groups as they are, the others replaced or released.
  std::vector<resbuf*> ownHeads, ownLasts;
  ownHeads.reserve(own.size());
  ownLasts.reserve(own.size());
  for (resbuf* rb = mXData; rb != nullptr;) {
    ownHeads.push_back(rb);
    resbuf* last = rb;
    while (last->rbnext != nullptr && last->rbnext->restype != AcDb::kDxfRegAppName) last = last->rbnext;
    ownLasts.push_back(last);
    rb = last->rbnext;
    last->rbnext = nullptr;
  }
  mXData = nullptr;
  size_t made = 0;  // the groups of result linked so far
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool ownKept = i < ownHeads.size() && !dropped[i];
    if (i < ownHeads.size() && !ownKept) acutRelRb(ownHeads[i]);
    if (names[i] == nullptr) continue;
    resbuf* group = ownKept ? ownHeads[i] : copies[i];
    result[made++].head = group;
    if (ownKept) {
      (tail == nullptr ? head : tail->rbnext) = group;
      tail = ownLasts[i];
    } else {
      tail = pfAppendRb(head, tail, group);
    }
  }
  mXData = head;
  *mXDataHeads = std::move(result);  // where each resulting group starts, as a split finds it
  mXDataBytes = bytes;
  mModifiedXData = true;
  return Acad::eOk;
}

void AcDbObject::pfSetXDataRaw(const resbuf* chain) {
  acutRelRb(mXData);
  mXData = pfCopyRbChain(chain);
  xDataChanged();
}

Acad::ErrorStatus AcDbObject::xDataTransformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const double scale = xform.scale();
  for (resbuf* rb = mXData; rb != nullptr; rb = rb->rbnext) {
    double* p = rb->resval.rpoint;
    if (rb->restype == 1011) {
      const AcGePoint3d pt = xform * AcGePoint3d(p[0], p[1], p[2]);
      p[0] = pt.x, p[1] = pt.y, p[2] = pt.z;
    } else if (rb->restype == 1012 || rb->restype == 1013) {
      AcGeVector3d v(p[0], p[1], p[2]);
      v.transformBy(xform);
      if (rb->restype == 1013 && !v.isZeroLength()) v.normalize();
      p[0] = v.x, p[1] = v.y, p[2] = v.z;
    } else if (rb->restype == 1041 || rb->restype == 1042) {
      rb->resval.rreal *= scale;
    }
  }
  mModifiedXData = true;
  return Acad::eOk;
}
