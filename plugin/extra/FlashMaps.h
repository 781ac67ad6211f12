// Marks kept in keyed maps: one entity, every member of a selection set as a group under one identifier, or a
// temporary outline polyline through points. A mark keeps its changed colour, linetype and width, shown, until it is
// stopped; the manager's timer blinks only the manager's own flashes.
#pragma once

#include <acarray.h>
#include <adsdef.h>
#include <dbid.h>
#include <gept3dar.h>

#include "KorvelExport.h"

// The next flash or group identifier.
KORVEL_API int NextFlashId();
// 1 with the rate (blinks per second) stored when 0.1 <= rate <= 10, else 0 and nothing stored.
KORVEL_API int SetFlashRate(double rate);
KORVEL_API double GetFlashRate();

// Marks the entity in the colour, linetype and polyline width (a negative colour, null linetype and width of 0 or
// less change nothing); the new flash identifier.
KORVEL_API int FlashEntityMap(ads_name name, int colorIndex, const char* linetype, double width, int durationMs);
// One entity as FlashEntityMap; a selection set as a group: its identifier, 0 when no member was marked, -1 when
// the set's length cannot be read.
KORVEL_API int FlashEntitiesMap(ads_name name, int isSelectionSet, int colorIndex, const char* linetype, double width,
                                int durationMs);
KORVEL_API int FlashEntitiesDefault(ads_name name, int isSelectionSet, int durationMs);
// Draws a closed outline through the points and flashes it; its flash identifier, 0 when it cannot be drawn, -1 on
// an exception.
KORVEL_API int FlashPoints(AcGePoint3dArray points, int colorIndex, const char* linetype, double width, int durationMs);
KORVEL_API int FlashPointsDefault(AcGePoint3dArray points, int durationMs);

// Ends the flash or the group: 1 done (also for an identifier never given or already stopped), 0 when an entity
// could not be shown again or an outline could not be erased (a group then keeps its members that failed).
KORVEL_API int StopFlash(int id);
KORVEL_API void StopAllFlashes();

// How many marks stand on an entity.
KORVEL_API void AddFlashRef(AcDbObjectId id);
KORVEL_API void ReleaseFlashRef(AcDbObjectId id);
KORVEL_API void AddFlashRef(ads_name name);
KORVEL_API void ReleaseFlashRef(ads_name name);
KORVEL_API int GetFlashRefCount(ads_name name);
// 1 when the identifier names a flash or a group.
KORVEL_API int IsFlashId(int id);

// A lightweight polyline through the points in model space, closed back to the first point when closeIt is set
// and it lies more than 0.01 from the last; 1 with its id, 0 with a message on the command line.
KORVEL_API int CreatePolylineFromPoints(AcGePoint3dArray points, AcDbObjectId& id, int closeIt, const char* linetype,
                                        double linetypeScale, double width, int colorIndex);
