// Entity flashing: the record of one flashed entity, the manager whose timer makes the entities blink, and the
// keyed maps of the flash groups and point outlines that share the record and the timer.
#pragma once

#include <afxcoll.h>
#include <afxtempl.h>
#include <windows.h>

#include <adsdef.h>

// One flashed entity: how it is flashed, and its own appearance to give back when the flashing ends.
struct ENTINFO {
  // Kinds of entity (entKind): only polylines have a width to change.
  static constexpr int kBlockReference = 0;
  static constexpr int kPolyline = 1;
  static constexpr int kOtherEntity = 2;
  static constexpr int kLinetypeSize = 256;

  ENTINFO() { reset(); }
  // Every field 0 and both texts empty, but one request standing and the kind "any other entity".
  void reset();

  int reserved;
  int refCount;  // flash requests standing for the entity
  ads_name entName;
  int flashId;
  int drawMode;           // as acedRedraw's modes: 1 shown, 2 hidden
  unsigned int duration;  // milliseconds, 0 without end
  DWORD startTick;
  int flashColor;  // negative: the colour is not changed
  int oldColor;    // -1 when not changed
  char flashLinetype[kLinetypeSize];
  char oldLinetype[kLinetypeSize];
  double flashWidth;  // 0 or less: the width is not changed
  double oldWidth;    // -1.0 when not changed
  int entKind;
};

// The records of the entities that blink, one per entity in the order of its first request.
class RadianceManager {
 public:
  RadianceManager();
  // Frees the records; the entities keep the appearance they have.
  ~RadianceManager();
  RadianceManager(const RadianceManager&) = delete;
  RadianceManager& operator=(const RadianceManager&) = delete;

  int nextId;   // identifier of the next flash
  double rate;  // blinks per second
  CArray<ENTINFO, ENTINFO&> records;
};

extern RadianceManager g_radianceManager;

// Flash identifier to record.
extern CMap<int, int, ENTINFO, ENTINFO> g_flashRecords;
// Group identifier to its members' flash identifiers; a list is deleted when its group ends.
extern CMap<int, int, CUIntArray*, CUIntArray*> g_flashGroups;
// Object id to the number of marks standing on the entity.
extern CMap<LONG_PTR, LONG_PTR, int, int> g_flashRefCounts;
// Flash identifier to the object id of the outline polyline drawn for it.
extern CMap<int, int, LONG_PTR, LONG_PTR> g_flashOutlines;
