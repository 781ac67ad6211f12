// The map flashes: records by identifier, groups of them, outline polylines, and the marks standing on each entity.
#include "FlashMaps.h"

#include <cstring>
#include <vector>

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>

#include "RadianceLook.h"
#include "RadianceManager.h"
#include "ValmoLockDoc.h"
#include "ValmoPub.h"

namespace {

// Marks drawing entities by changing their look and keeps what is needed to undo it. A mark is a
// record filed under an identifier; groups draw their identifiers from the same counter and list
// their members', and a further map ties a flash to the outline polyline drawn for it. A count for
// each entity tells how many marks stand on it, so stopping one restores the look only when the
// last is gone. Outlines are erased instead of restored.
constexpr double kLowestRate = 0.1;
constexpr double kHighestRate = 10.0;
constexpr unsigned int kDefaultDurationMs = 3000;
constexpr int kColorCount = 257;
constexpr double kClosingGap = 0.01;
constexpr Acad::ErrorStatus kLinetypeMissing = Acad::eKeyNotFound;
constexpr int kRedrawShow = 1;
constexpr int kRedrawHide = 2;
const char kModelSpace[] = "*Model_Space";

// Starting at 1 leaves 0 and -1 free as failure results.
int g_flashCounter = 1;
double g_flashRate = 3.0;

enum class StopResult { kDone, kFailed, kNone };

LONG_PTR KeyOf(const AcDbObjectId& id) { return LONG_PTR(id.asOldId()); }

bool IdOf(const ads_name name, AcDbObjectId& id) { return acdbGetObjectId(id, name) == Acad::eOk; }

// The first record on the entity: its own look, saved by the entity's first mark.
const ENTINFO* FirstRecordOf(const ads_name name) {
  const ENTINFO* found = nullptr;
  int firstId = 0;
  for (POSITION pos = g_flashRecords.GetStartPosition(); pos != nullptr;) {
    int id = 0;
    ENTINFO record;
    g_flashRecords.GetNextAssoc(pos, id, record);
    if (record.entName[0] != name[0] || record.entName[1] != name[1]) continue;
    // Identifiers grow with time, so the lowest is the earliest mark; the map's walking order says
    // nothing about age.
    if (found == nullptr || id < firstId) {
      firstId = id;
      // The local record is a copy, so the pointer is taken into the map itself. It holds only
      // until that entry is removed.
      found = g_flashRecords.PLookup(id) != nullptr ? &g_flashRecords.PLookup(id)->value : nullptr;
    }
  }
  return found;
}

// Erases the outline; true when it is gone, erased now or by someone else before.
bool EraseOutline(LONG_PTR outline) {
  AcDbObjectId id;
  id.setFromOldId(Adesk::IntDbId(outline));
  // The last argument also opens erased objects, so an outline the user has deleted counts as gone
  // and not as a failure.
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);
  if (entity.openStatus() != Acad::eOk) return id.isErased();
  return entity->isErased() || entity->erase() == Acad::eOk;
}

void ForgetRecord(int id) { g_flashRecords.RemoveKey(id); }

StopResult StopRecord(int id) {
  ENTINFO record;
  if (!g_flashRecords.Lookup(id, record)) return StopResult::kNone;
  CValmoLockDoc lock;
  // Failing here, before a count or a map has changed, lets the same identifier be stopped again
  // later.
  if (record.drawMode == kRedrawHide && !ShowEntityAgain(record.entName)) return StopResult::kFailed;
  LONG_PTR outline = 0;
  if (g_flashOutlines.Lookup(id, outline)) {
    // An outline that cannot be erased stays marked, and the caller is told.
    if (!EraseOutline(outline)) return StopResult::kFailed;
    ReleaseFlashRef(record.entName);
    g_flashOutlines.RemoveKey(id);
    ForgetRecord(id);
  } else {
    // The count drops before it is read: with two marks it goes from 2 to 1 and the look stays,
    // and the second stop takes it to 0 and restores the entity.
    ReleaseFlashRef(record.entName);
    if (GetFlashRefCount(record.entName) < 1) RestoreEntityLook(record);
    ForgetRecord(id);
  }
  acedRedraw(nullptr, 0);
  CValmoPub::EnableCadFrame();
  return StopResult::kDone;
}

int StopGroup(int id, CUIntArray* members) {
  // Walking backwards keeps the indices still to come valid after RemoveAt. A member already
  // stopped by its own identifier gives kNone and leaves the list too.
  for (INT_PTR i = members->GetSize() - 1; i >= 0; --i)
    if (StopRecord(int(members->GetAt(i))) != StopResult::kFailed) members->RemoveAt(i);
  if (members->GetSize() > 0) return 0;
  // The map holds a bare pointer, so the array must be deleted together with its key.
  delete members;
  g_flashGroups.RemoveKey(id);
  return 1;
}

// A linetype not yet in the drawing is loaded through the command line and set again. The second
// result isn't checked: if loading fails, the polyline keeps the linetype it had.
void SetLinetypeLoading(AcDbPolyline* pline, const char* linetype) {
  if (pline->setLinetype(linetype) != kLinetypeMissing) return;
  acedCommand(RTSTR, "Linetype", RTSTR, "L", RTSTR, linetype, RTSTR, "", RTSTR, "", RTNONE);
  pline->setLinetype(linetype);
}

}  // namespace

int NextFlashId() { return g_flashCounter++; }

int SetFlashRate(double rate) {
  // The negated test also refuses NaN, for which both comparisons are false.
  if (!(rate >= kLowestRate && rate <= kHighestRate)) return 0;
  g_flashRate = rate;
  return 1;
}

double GetFlashRate() { return g_flashRate; }

int FlashEntityMap(ads_name name, int colorIndex, const char* linetype, double width, int durationMs) {
  CValmoLockDoc lock;
  ENTINFO record;
  record.entName[0] = name[0];
  record.entName[1] = name[1];
  record.drawMode = kRedrawShow;
  // Zero selects 3000 ms. A negative value wraps: -1 becomes 4294967295 ms, about 49.7 days.
  record.duration = durationMs == 0 ? kDefaultDurationMs : unsigned(durationMs);
  record.startTick = ::GetTickCount();
  record.oldColor = -1;
  record.oldWidth = -1.0;
  record.flashColor = colorIndex;
  record.flashWidth = width;
  const bool withLinetype = linetype != nullptr && CopyLinetypeName(record.flashLinetype, linetype);
  AcDbObjectId id;
  if (IdOf(name, id)) {
    record.entKind = FlashEntityKind(id);
    // The count rises before the record is filed, so the check below sees more than 1 only when
    // another mark already stands on the entity.
    AddFlashRef(id);
    ApplyFlashLook(id, record, colorIndex, withLinetype, width);
  }
  StartRadianceTimer(g_flashRate, 0.0);
  const int flashId = NextFlashId();
  record.flashId = flashId;
  // The entity may already wear an earlier mark's look, so the old look comes from the earliest
  // record. With an entity of colour 7 marked 1 and then 3, both records keep 7, and stopping them
  // in either order brings 7 back.
  if (GetFlashRefCount(name) > 1) {
    if (const ENTINFO* first = FirstRecordOf(name)) {
      record.oldColor = first->oldColor;
      record.oldColorValue = first->oldColorValue;
      record.oldWidth = first->oldWidth;
      std::memcpy(record.oldLinetype, first->oldLinetype, sizeof record.oldLinetype);
    }
  }
  g_flashRecords.SetAt(flashId, record);
  return flashId;
}

int FlashEntitiesMap(ads_name name, int isSelectionSet, int colorIndex, const char* linetype, double width,
                     int durationMs) {
  if (!isSelectionSet) return FlashEntityMap(name, colorIndex, linetype, width, durationMs);
  Adesk::Int32 length = 0;
  if (acedSSLength(name, &length) != RTNORM) return -1;
  // The group takes its number before its members: group 5 may hold flashes 6 and 7.
  const int groupId = NextFlashId();
  auto* members = new CUIntArray;
  for (Adesk::Int32 i = length - 1; i >= 0; --i) {
    ads_name member;
    if (acedSSName(name, i, member) != RTNORM) continue;
    const int flashId = FlashEntityMap(member, colorIndex, linetype, width, durationMs);
    if (flashId > 0) members->Add(UINT(flashId));
  }
  if (members->GetSize() == 0) {
    delete members;
    return 0;
  }
  g_flashGroups.SetAt(groupId, members);
  return groupId;
}

int FlashEntitiesDefault(ads_name name, int isSelectionSet, int durationMs) {
  return FlashEntitiesMap(name, isSelectionSet, -1, nullptr, 0.0, durationMs);
}

int FlashPoints(AcGePoint3dArray points, int colorIndex, const char* linetype, double width, int durationMs) {
  try {
    CValmoLockDoc lock;
    if (width < 0) width = 0;
    // The remainder keeps the index within 0 to 256: a negative colour becomes 0, 256 stays, and
    // 300 becomes 43.
    const int color = (colorIndex < 0 ? 0 : colorIndex) % kColorCount;
    AcDbObjectId outline;
    if (!CreatePolylineFromPoints(points, outline, 1, linetype, 1.0, width, color)) return 0;
    ads_name name;
    if (acdbGetAdsName(name, outline) != Acad::eOk) return 0;
    // The outline was drawn in its final look, so these arguments ask for no change and the call
    // only counts and files the mark.
    const int flashId = FlashEntityMap(name, -1, nullptr, 0.0, durationMs);
    // This entry makes StopRecord erase the entity instead of restoring its look.
    g_flashOutlines.SetAt(flashId, LONG_PTR(outline.asOldId()));
    return flashId;
  } catch (...) {
    return -1;
  }
}

int FlashPointsDefault(AcGePoint3dArray points, int durationMs) {
  return FlashPoints(points, -1, nullptr, 0.0, durationMs);
}

int StopFlash(int id) {
  CUIntArray* members = nullptr;
  if (g_flashGroups.Lookup(id, members)) return StopGroup(id, members);
  return StopRecord(id) == StopResult::kFailed ? 0 : 1;  // nothing to stop under an id never given: done
}

void StopAllFlashes() {
  try {
    // RemoveAll frees only the pointers, so the arrays go first. The members' own records are
    // ended in the next walk.
    for (POSITION pos = g_flashGroups.GetStartPosition(); pos != nullptr;) {
      int id = 0;
      CUIntArray* members = nullptr;
      g_flashGroups.GetNextAssoc(pos, id, members);
      delete members;
    }
  } catch (...) {
  }
  g_flashGroups.RemoveAll();
  {
    CValmoLockDoc lock;
    for (POSITION pos = g_flashRecords.GetStartPosition(); pos != nullptr;) {
      int id = 0;
      ENTINFO record;
      g_flashRecords.GetNextAssoc(pos, id, record);
      // The outline map must still be filled here: it tells which entities are erased below and
      // need no restoring.
      if (!g_flashOutlines.PLookup(id)) RestoreEntityLook(record);
      if (record.drawMode == kRedrawHide) ShowEntityAgain(record.entName);
    }
    g_flashRecords.RemoveAll();
    for (POSITION pos = g_flashOutlines.GetStartPosition(); pos != nullptr;) {
      int id = 0;
      LONG_PTR outline = 0;
      g_flashOutlines.GetNextAssoc(pos, id, outline);
      EraseOutline(outline);
    }
  }
  g_flashRecords.RemoveAll();
  g_flashRefCounts.RemoveAll();
  g_flashOutlines.RemoveAll();
  CValmoPub::EnableCadFrame();
}

void AddFlashRef(AcDbObjectId id) {
  int count = 0;
  // Lookup leaves count at 0 for a missing key, so the first mark stores 1.
  g_flashRefCounts.Lookup(KeyOf(id), count);
  g_flashRefCounts.SetAt(KeyOf(id), count + 1);
}

void ReleaseFlashRef(AcDbObjectId id) {
  int count = 0;
  if (!g_flashRefCounts.Lookup(KeyOf(id), count)) return;
  if (count <= 1)
    g_flashRefCounts.RemoveKey(KeyOf(id));
  else
    g_flashRefCounts.SetAt(KeyOf(id), count - 1);
}

void AddFlashRef(ads_name name) {
  AcDbObjectId id;
  if (IdOf(name, id)) AddFlashRef(id);
}

void ReleaseFlashRef(ads_name name) {
  AcDbObjectId id;
  if (IdOf(name, id)) ReleaseFlashRef(id);
}

int GetFlashRefCount(ads_name name) {
  AcDbObjectId id;
  int count = 0;
  if (IdOf(name, id)) g_flashRefCounts.Lookup(KeyOf(id), count);
  return count;
}

int IsFlashId(int id) { return g_flashRecords.PLookup(id) != nullptr || g_flashGroups.PLookup(id) != nullptr; }

int CreatePolylineFromPoints(AcGePoint3dArray points, AcDbObjectId& id, int closeIt, const char* linetype,
                             double linetypeScale, double width, int colorIndex) {
  CValmoLockDoc lock;
  auto* pline = new AcDbPolyline;
  for (int i = 0; i < points.length(); ++i)
    pline->addVertexAt(unsigned(i), AcGePoint2d(points[i].x, points[i].y), 0.0, width, width);
  // For (0,0), (10,0), (10,10) the ends lie about 14.14 apart and a fourth vertex repeats (0,0).
  // The ring closes by that vertex, not by the closed flag; z counts in the distance but not in
  // the vertices.
  if (closeIt && points.length() > 1 && points.first().distanceTo(points.last()) > kClosingGap)
    pline->addVertexAt(unsigned(points.length()), AcGePoint2d(points[0].x, points[0].y), 0.0, width, width);
  if (linetype != nullptr) SetLinetypeLoading(pline, linetype);
  pline->setLinetypeScale(linetypeScale);
  pline->setColorIndex(Adesk::UInt16(colorIndex));
  AcDbBlockTablePointer table(acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  if (table.openStatus() != Acad::eOk) {
    acutPrintf("\n取块表记录错误！");
    // Until it is appended to the database the polyline belongs to this function, so each early
    // exit deletes it.
    delete pline;
    return 0;
  }
  AcDbBlockTableRecord* space = nullptr;
  if (table->getAt(kModelSpace, space, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf("\n取模型空间记录错误！");
    delete pline;
    return 0;
  }
  AcDbObjectId added;
  const Acad::ErrorStatus es = space->appendAcDbEntity(added, pline);
  // The model space was opened for writing, so it is closed before the result is looked at, on
  // success and failure alike.
  space->close();
  if (es != Acad::eOk) {
    acutPrintf("\n添加实体错误！");
    delete pline;
    return 0;
  }
  // The database owns the polyline now; it is closed, not deleted.
  pline->close();
  id = added;
  return 1;
}
