// Entity flashing: the manager's records, the timer that makes them blink, and giving entities their own look back.
#include "RadianceManager.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <dbsymtb.h>

#include "RadianceLook.h"
#include "ValmoEnt.h"
#include "ValmoLockDoc.h"
#include "ValmoPub.h"

namespace {

// Identifiers start at 1 because flashEntity answers 0 for a name that leads to no entity.
constexpr int kFirstFlashId = 1;
constexpr double kBlinksPerSecond = 3.0;
constexpr unsigned int kDefaultDurationMs = 3000;
constexpr UINT_PTR kRadianceTimerId = 1;
constexpr int kDefaultTimerPeriodMs = 600;
// A period at or below this is not raised to the limit; TimerPeriod replaces it with the default.
constexpr int kShortestTimerPeriodMs = 50;
constexpr double kManagerMinRate = 0.0001;
// Extents wider or higher than this (drawing units) get the small margin.
constexpr double kLargeExtents = 50.0;
constexpr double kSmallMargin = 0.05;
constexpr double kLargeMargin = 0.2;
constexpr double kPointSize = 0.0001;
constexpr double kPointViewSize = 20.0;
constexpr double kViewFactor = 5.0;
constexpr unsigned int kShowEntityMs = 500;

// acedRedraw's modes.
constexpr int kRedrawShow = 1;
constexpr int kRedrawHide = 2;
constexpr int kRedrawUnhighlight = 4;

// The draw mode of the last tick; 0 before the first.
int g_tickDrawMode = 0;

bool SameName(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }

void CopyName(ads_name to, const ads_name from) {
  to[0] = from[0];
  to[1] = from[1];
}

// The entity's object id, opened and closed again for write: a check that it can still be changed.
bool OpenCloseForWrite(const ads_name name) {
  // The smart pointer closes the entity on return, so the callers redraw an entity that is no
  // longer open here.
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return false;
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
  return entity.openStatus() == Acad::eOk;
}

// Saves and changes the colour and linetype of a newly flashed entity.
void ApplyColorAndLinetype(const AcDbObjectId& id, ENTINFO& record, int colorIndex, bool withLinetype) {
  // When the open fails, the record keeps the -1 that flashEntity put in oldColor, and
  // RestoreEntityLook then leaves the colour alone.
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
  if (entity.openStatus() != Acad::eOk) return;
  if (colorIndex >= 0) {
    record.oldColor = entity->colorIndex();
    record.oldColorValue = entity->color().color();
    entity->setColorIndex(Adesk::UInt16(colorIndex));
  }
  if (withLinetype) {
    char* own = entity->linetype();
    CopyLinetypeName(record.oldLinetype, own);
    // linetype() hands over an allocated string, so it is freed once the record has its copy.
    acutDelString(own);
    entity->setLinetype(record.flashLinetype);
  }
}

// Saves the polyline's widths and gives it the flash width.
void ApplyWidth(const AcDbObjectId& id, ENTINFO& record, double width) {
  // The saving has to come before the width is overwritten below.
  SaveOwnWidths(id);
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
  if (entity.openStatus() != Acad::eOk) return;
  if (auto* lw = AcDbPolyline::cast(entity.object())) {
    // A polyline whose segments differ has no constant width, and this stays 0.0. That still
    // counts as a saved width, since RestoreEntityLook tests for 0 or more and asks
    // RestoreOwnWidths first.
    double constant = 0.0;
    lw->getConstantWidth(constant);
    record.oldWidth = constant;
    lw->setConstantWidth(width);
  } else if (auto* old = AcDb2dPolyline::cast(entity.object())) {
    record.oldWidth = old->defaultStartWidth();
    CValmoEnt::SetCurveLinewidth(old, width);
  }
}

// The full show-and-hide period in milliseconds. A rate of 3.0 gives 333; a rate of 25 gives 40,
// which is too short and becomes 600. The negated comparison also sends a NaN rate to the default.
int TimerPeriod(double rate, double minRate) {
  if (!(rate > minRate)) return kDefaultTimerPeriodMs;
  const int period = int(1000.0 / rate);
  return period <= kShortestTimerPeriodMs ? kDefaultTimerPeriodMs : period;
}

// Takes the identifier passed to the timer routine, because Windows picks its own for a timer
// without a window. The flag is cleared only when the kill succeeds, so StartRadianceTimer does
// not start a second timer beside a living one.
void KillRadianceTimer(UINT_PTR timerId) {
  if (::KillTimer(nullptr, timerId)) g_radianceTimerRunning = 0;
}

// One tick over the records: blink them, end the expired ones.
void Tick(DWORD tickTime) {
  CValmoLockDoc lock;
  CValmoPub::EnableCadFrame();
  CArray<ENTINFO, ENTINFO&>& records = g_radianceManager.records;
  // Indexes are collected first and handled from the highest down, so that RemoveAt does not shift
  // those still waiting: with 1 and 4 expired, removing 4 leaves 1 valid.
  std::vector<int> expired;
  for (int i = 0; i < records.GetSize(); ++i) {
    ENTINFO& record = records[i];
    // The unsigned difference survives the wrap of the tick count: a start of 0xFFFFFF00 and a
    // tick of 0x00000100 give 512 ms. A duration of 0 does not expire.
    if (record.duration != 0 && DWORD(tickTime - record.startTick) >= record.duration) expired.push_back(i);
    BlinkRecord(record, g_tickDrawMode);
  }
  for (auto it = expired.rbegin(); it != expired.rend(); ++it) {
    ENTINFO& record = records[*it];
    // Each tick takes one request off an expired record. Counts of 1 and 2 end on the first such
    // tick; a count of 3 drops to 2, stays expired and ends on the next.
    --record.refCount;
    if (record.refCount <= 1) RestoreEntInfo(record);
    // The blink above may just have hidden the entity, so it is shown before its record goes.
    if (record.drawMode == kRedrawHide && acedRedraw(record.entName, kRedrawShow) == RTNORM)
      record.drawMode = kRedrawShow;
    if (record.refCount <= 1) records.RemoveAt(*it);
  }
  acedRedraw(nullptr, 0);
  if (!expired.empty()) CValmoPub::EnableCadFrame();
}

}  // namespace

RadianceManager g_radianceManager;
int g_radianceTimerRunning = 0;

CMap<int, int, ENTINFO, ENTINFO> g_flashRecords;
CMap<int, int, CUIntArray*, CUIntArray*> g_flashGroups;
CMap<LONG_PTR, LONG_PTR, int, int> g_flashRefCounts;
CMap<int, int, LONG_PTR, LONG_PTR> g_flashOutlines;

void ENTINFO::reset() {
  reserved = 0;
  refCount = 1;
  entName[0] = entName[1] = 0;
  flashId = 0;
  drawMode = 0;
  duration = 0;
  startTick = 0;
  flashColor = 0;
  oldColor = 0;
  oldColorValue = 0;
  flashLinetype[0] = '\0';
  oldLinetype[0] = '\0';
  flashWidth = 0.0;
  oldWidth = 0.0;
  entKind = kOtherEntity;
}

RadianceManager::RadianceManager() : nextId(kFirstFlashId), rate(kBlinksPerSecond) {}

RadianceManager::~RadianceManager() = default;

int RadianceManager::flashEntities(ads_name name, int isSelectionSet, int colorIndex, const char* linetype,
                                   double width, int durationMs) {
  if (!isSelectionSet) return flashEntity(name, colorIndex, linetype, width, durationMs);
  Adesk::Int32 length = 0;
  if (acedSSLength(name, &length) != RTNORM) return -1;
  // Runs from the last member to the first, so the records are added in that order. With three
  // members and colour 2, the last gets 4, then 3, then 2. A member that cannot be read is
  // skipped.
  for (Adesk::Int32 i = length - 1; i >= 0; --i) {
    ads_name member;
    if (acedSSName(name, i, member) != RTNORM) continue;
    // Each member in a colour of its own; no colour stays no colour.
    flashEntity(member, colorIndex >= 0 ? colorIndex + i : colorIndex, linetype, width, durationMs);
  }
  return 0;
}

// This is more than a lookup: a hit also raises the count in the stored record. Without a hit
// index is left untouched, so the caller must preset it to a value that means none.
int RadianceManager::findRecord(ads_name name, int& index) {
  for (int i = 0; i < records.GetSize(); ++i) {
    if (!SameName(records[i].entName, name)) continue;
    index = i;
    return ++records[i].refCount;
  }
  return 1;
}

// A first request saves the entity's look and applies the flash look. A repeated one replaces the
// record in place with a new identifier and a restarted time; its colour, linetype and width are
// recorded but not applied to the entity.
int RadianceManager::flashEntity(ads_name name, int colorIndex, const char* linetype, double width, int durationMs) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return 0;
  CValmoLockDoc lock;
  ENTINFO record;
  int index = -1;
  record.refCount = findRecord(name, index);
  // Since 0 becomes 3000 ms here, this path does not create the endless flash that Tick would see
  // in a duration of 0.
  record.duration = durationMs == 0 ? kDefaultDurationMs : unsigned(durationMs);
  record.startTick = ::GetTickCount();
  record.flashWidth = width;
  record.drawMode = kRedrawShow;
  record.flashColor = colorIndex;
  // A linetype name that does not fit the record is no linetype: it is neither saved nor applied.
  const bool withLinetype = linetype != nullptr && CopyLinetypeName(record.flashLinetype, linetype);
  if (index < 0) {
    CopyName(record.entName, name);
    // reset leaves 0 in both fields, which RestoreEntityLook would take for a saved colour index
    // and width.
    record.oldColor = -1;
    record.oldWidth = -1.0;
    record.entKind = FlashEntityKind(id);
    ApplyFlashLook(id, record, colorIndex, withLinetype, width);
  } else {
    // The entity wears the flash look by now. Its own look must come from the earlier record, or
    // the flash look would be given back at the end as if it were the entity's own.
    const ENTINFO& first = records[index];
    CopyName(record.entName, first.entName);
    record.oldColor = first.oldColor;
    record.oldColorValue = first.oldColorValue;
    record.oldWidth = first.oldWidth;
    std::memcpy(record.oldLinetype, first.oldLinetype, sizeof record.oldLinetype);
    record.entKind = first.entKind;
  }
  StartRadianceTimer(rate, kManagerMinRate);
  record.flashId = nextId++;
  if (index < 0)
    records.Add(record);
  else
    records[index] = record;
  return record.flashId;
}

void RadianceManager::stopAll() {
  CValmoLockDoc lock;
  try {
    for (int i = 0; i < records.GetSize(); ++i) {
      RestoreEntInfo(records[i]);
      if (records[i].drawMode == kRedrawHide) ShowEntityAgain(records[i].entName);
    }
    // The timer is not stopped here; its next tick finds the list empty and ends it. If a restore
    // throws, this line is not reached and the records stay.
    records.RemoveAll();
  } catch (...) {
    acutPrintf("\nError0x01009: Stop all twinkle error.  ");
    return;
  }
  CValmoPub::EnableCadFrame();
}

bool CopyLinetypeName(char (&field)[ENTINFO::kLinetypeSize], const char* text) {
  field[0] = '\0';
  if (text == nullptr) return false;
  const size_t length = std::strlen(text);
  // The terminator needs a place too: 255 characters fit, 256 do not.
  if (length >= sizeof field) return false;
  std::memcpy(field, text, length + 1);
  return true;
}

void StartRadianceTimer(double rate, double minRate) {
  if (g_radianceTimerRunning) return;
  // Hiding and showing take one tick each, hence half the period: 333 ms gives a tick of 166 ms,
  // the default 600 gives 300.
  if (::SetTimer(nullptr, kRadianceTimerId, UINT(TimerPeriod(rate, minRate) / 2), RadianceTimerProc) != 0)
    g_radianceTimerRunning = 1;
}

void CALLBACK RadianceTimerProc(HWND, UINT, UINT_PTR timerId, DWORD tickTime) {
  // One mode serves all records, so the entities blink in step. From the initial 0 the first tick
  // hides, the second shows.
  g_tickDrawMode = g_tickDrawMode == kRedrawHide ? kRedrawShow : kRedrawHide;
  if (g_radianceManager.records.GetSize() == 0) {
    KillRadianceTimer(timerId);
    return;
  }
  try {
    Tick(tickTime);
  } catch (...) {
    g_radianceManager.stopAll();
    KillRadianceTimer(timerId);
  }
}

void ApplyFlashLook(const AcDbObjectId& id, ENTINFO& record, int colorIndex, bool withLinetype, double width) {
  // This call closes the entity before ApplyWidth opens it for write again.
  ApplyColorAndLinetype(id, record, colorIndex, withLinetype);
  if (record.entKind == ENTINFO::kPolyline && width > 0) ApplyWidth(id, record, width);
}

void BlinkRecord(ENTINFO& record, int drawMode) {
  // A record already in the wanted mode waits for the opposite tick. The mode is updated only
  // after a successful redraw, so a failed one is tried again.
  if (record.drawMode == drawMode || !OpenCloseForWrite(record.entName)) return;
  if (acedRedraw(record.entName, drawMode) == RTNORM) {
    acedRedraw(record.entName, kRedrawUnhighlight);
    record.drawMode = drawMode;
  }
}

bool ShowEntityAgain(ads_name name) {
  if (!OpenCloseForWrite(name)) return false;
  acedRedraw(name, kRedrawShow);
  return true;
}

void RestoreEntInfo(ENTINFO record) {
  RestoreEntityLook(record);
  AcDbObjectId id;
  acdbGetObjectId(id, record.entName);
  CValmoPub::SetEntDrawOrder(id, 1);
}

// An entity erased while it flashes gets its own look back all the same, so that it has it when it is brought back.
void RestoreEntityLook(const ENTINFO& record) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, record.entName) == Acad::eOk) {
    {
      // The last argument opens an erased entity as well. The inner block closes the entity before
      // the widths are restored, which opens it anew.
      AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);
      if (entity.openStatus() == Acad::eOk) {
        if (record.oldColor >= 0) {
          AcCmColor own;
          if (record.oldColorValue != 0 && own.setColor(record.oldColorValue) == Acad::eOk)
            entity->setColor(own);
          else
            entity->setColorIndex(Adesk::UInt16(record.oldColor));
        }
        if (record.oldLinetype[0] != '\0') entity->setLinetype(record.oldLinetype);
      }
    }
    // The saved widths come first; the single oldWidth, applied to the whole polyline, is the
    // fallback when they cannot be given back.
    if (record.entKind == ENTINFO::kPolyline && record.oldWidth >= 0 && !RestoreOwnWidths(id)) {
      AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);
      if (entity.openStatus() == Acad::eOk) {
        double width = record.oldWidth;
        if (auto* lw = AcDbPolyline::cast(entity.object()))
          lw->setConstantWidth(width);
        else if (auto* old = AcDb2dPolyline::cast(entity.object()))
          CValmoEnt::SetCurveLinewidth(old, width);
      }
    }
  }
}

int RadianceEnts(ads_name name, int isSelectionSet, int colorIndex, const char* linetype, double width,
                 int durationMs) {
  AcGePoint3d low, high;
  // Without extents the view stays as it is and the flash still starts.
  if (CValmoEnt::GetEntsExtents(name, isSelectionSet, low, high)) {
    const double dx = high.x - low.x, dy = high.y - low.y;
    const double f = (std::fabs(dx) > kLargeExtents || std::fabs(dy) > kLargeExtents) ? kSmallMargin : kLargeMargin;
    const double x1 = low.x - f * dx, y1 = low.y - f * dy;
    // The upper margin is measured from the already widened lower corner: for x from 0 to 10 the
    // factor is 0.2, x1 is -2 and x2 is 10 + 0.2 * 12 = 12.4.
    const double x2 = high.x + f * (high.x - x1), y2 = high.y + f * (high.y - y1);
    CValmoPub::SetCurrentView(AcGePoint3d(x1, y1, low.z), AcGePoint3d(x2, y2, high.z));
  }
  return g_radianceManager.flashEntities(name, isSelectionSet, colorIndex, linetype, width, durationMs);
}

void StopAllEntsRadiance() { g_radianceManager.stopAll(); }

void ShowEntities(const CStringArray& handles) {
  // Handles that do not resolve are dropped; if none is left, ShowEntityIds returns at once.
  AcDbObjectIdArray ids;
  for (int i = 0; i < handles.GetSize(); ++i) {
    AcDbObjectId id;
    if (CValmoPub::HandleStrToObjectId(handles[i], id)) ids.append(id);
  }
  ShowEntityIds(ids);
}

void ShowEntityIds(const AcDbObjectIdArray& ids) {
  if (ids.isEmpty()) return;
  const AcDbExtents extents = CValmoEnt::GetGeomExtents(ids);
  const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  double width = high.x - low.x, height = high.y - low.y;
  if (width < kPointSize && height < kPointSize) {
    acutPrintf("\n这是一个点!\n");
    width = height = kPointViewSize;
  } else {
    width *= kViewFactor;
    height *= kViewFactor;
  }
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d((low.x + high.x) / 2, (low.y + high.y) / 2));
  view.setWidth(width);
  view.setHeight(height);
  ads_name name;
  if (acedSetCurrentView(&view, nullptr) != Acad::eOk || acdbGetAdsName(name, ids[0]) != Acad::eOk) return;
  CValmoPub::EnableCAD();
  // Colour 0 is not negative and so is applied, while width 0.0 leaves a polyline's widths alone.
  RadianceEnts(name, 0, 0, "", 0.0, kShowEntityMs);
}
