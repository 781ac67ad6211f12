// Entity flashing: the record of one flashed entity, the manager whose timer makes the entities blink, and the
// keyed maps of the flash groups and point outlines that share the record and the timer.
#pragma once

#include <afxcoll.h>
#include <afxtempl.h>
#include <windows.h>

#include <adsdef.h>
#include <dbidar.h>

#include "KorvelExport.h"

// One flashed entity: how it is flashed, and its own appearance to give back when the flashing ends.
struct KORVEL_API ENTINFO {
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
  // The entity's own colour whole (method and value, as AcCmEntityColor::color gives it), given back in place of
  // the index so that a true colour or ByLayer stays what it was; 0 when not changed.
  Adesk::UInt32 oldColorValue;
  char flashLinetype[kLinetypeSize];
  char oldLinetype[kLinetypeSize];
  double flashWidth;  // 0 or less: the width is not changed
  double oldWidth;    // -1.0 when not changed
  int entKind;
};

// The records of the entities that blink, one per entity in the order of its first request.
class KORVEL_API RadianceManager {
 public:
  RadianceManager();
  // Frees the records; the entities keep the appearance they have.
  ~RadianceManager();
  RadianceManager(const RadianceManager&) = delete;
  RadianceManager& operator=(const RadianceManager&) = delete;

  // Flashes the entity, or each member of the selection set with the colour index raised by its position in the
  // set; for one entity its flash identifier (0 when the name leads to no entity), for a set 0 (-1 when its length
  // cannot be read).
  int flashEntities(ads_name name, int isSelectionSet, int colorIndex, const char* linetype, double width,
                    int durationMs);
  // The new flash identifier, 0 on failure.
  int flashEntity(ads_name name, int colorIndex, const char* linetype, double width, int durationMs);
  // The new request count of the entity's record (and its index), or 1 when it has none.
  int findRecord(ads_name name, int& index);
  // Every entity gets its own appearance back and is shown; the records are freed.
  void stopAll();

  int nextId;   // identifier of the next flash
  double rate;  // blinks per second
  CArray<ENTINFO, ENTINFO&> records;
};

extern KORVEL_API RadianceManager g_radianceManager;

// Whether the flashing timer runs (the manager's and the maps' flashes share it).
extern KORVEL_API int g_radianceTimerRunning;

// The timer routine: shows or hides every flashing entity in turn and ends the flashes whose time is up.
KORVEL_API void CALLBACK RadianceTimerProc(HWND hwnd, UINT message, UINT_PTR timerId, DWORD tickTime);
// Gives the entity of the record its own colour, linetype and widths back.
KORVEL_API void RestoreEntInfo(ENTINFO record);
// RestoreEntInfo without its draw-order step: the entity's colour, linetype and widths.
void RestoreEntityLook(const ENTINFO& record);
// Saves the look of a newly flashed entity in the record and gives it the flash's colour, linetype and (a
// polyline) width; the record's linetype is applied when withLinetype is set.
void ApplyFlashLook(const AcDbObjectId& id, ENTINFO& record, int colorIndex, bool withLinetype, double width);
// Shows or hides the record's entity as the draw mode says, unless it already is.
void BlinkRecord(ENTINFO& record, int drawMode);
// Opens and closes the entity for write (a check that it can still be changed) and shows it again.
bool ShowEntityAgain(ads_name name);
// Starts the flashing timer unless it runs, at half the period of the rate; a rate at or below minRate, or a
// period of 50 ms or less, gives 600 ms.
void StartRadianceTimer(double rate, double minRate);
// Copies text into a record's linetype field; false (the field emptied) when it does not fit.
bool CopyLinetypeName(char (&field)[ENTINFO::kLinetypeSize], const char* text);

// Zooms to the entity or the selection set and makes it blink, optionally in another colour, linetype and
// polyline width, for the time (3000 ms for 0); as flashEntities answers.
extern "C" KORVEL_API int RadianceEnts(ads_name name, int isSelectionSet, int colorIndex, const char* linetype,
                                       double width, int durationMs);
// Ends every blink of the manager at once.
extern "C" KORVEL_API void StopAllEntsRadiance();
// Zoom to the entities and flash the first of them for half a second.
KORVEL_API void ShowEntities(const CStringArray& handles);
KORVEL_API void ShowEntityIds(const AcDbObjectIdArray& ids);

// Flash identifier to record.
extern KORVEL_API CMap<int, int, ENTINFO, ENTINFO> g_flashRecords;
// Group identifier to its members' flash identifiers; a list is deleted when its group ends.
extern KORVEL_API CMap<int, int, CUIntArray*, CUIntArray*> g_flashGroups;
// Object id to the number of marks standing on the entity.
extern KORVEL_API CMap<LONG_PTR, LONG_PTR, int, int> g_flashRefCounts;
// Flash identifier to the object id of the outline polyline drawn for it.
extern KORVEL_API CMap<int, int, LONG_PTR, LONG_PTR> g_flashOutlines;
