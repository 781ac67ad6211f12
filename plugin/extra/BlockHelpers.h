// Drawing utilities beside the flashing functions: a drawing file inserted as a block reference, blocks copied with
// other colours, point lists read from text, bounds of points and selections and the view zoomed to them.
#pragma once

#include <afx.h>

#include <adsdef.h>
#include <dbid.h>
#include <gept3dar.h>

#include "KorvelExport.h"

class AcDb2dPolyline;
class AcDbBlockTable;
class AcDbBlockTableRecord;
class AcDbEntity;

// Results of SHInsert.
constexpr int SHINSERT_OK = 0;
constexpr int SHINSERT_NO_FILE_NAME = -7;
constexpr int SHINSERT_FILE_MISSING = 7;
constexpr int SHINSERT_NO_DATABASE = 1;
constexpr int SHINSERT_NO_BLOCK_TABLE = 2;
constexpr int SHINSERT_UNREADABLE_FILE = 3;
constexpr int SHINSERT_INSERT_FAILED = 4;
constexpr int SHINSERT_NO_MODEL_SPACE = 5;
constexpr int SHINSERT_APPEND_FAILED = 6;
constexpr int SHINSERT_EXCEPTION = 10;

// Results of CopyBlock.
constexpr int COPYBLOCK_OK = 0;
constexpr int COPYBLOCK_NO_BLOCK_TABLE = -1;
constexpr int COPYBLOCK_SOURCE_MISSING = -2;
constexpr int COPYBLOCK_NAME_TAKEN = -3;
constexpr int COPYBLOCK_NOTHING_COPIED = -4;
constexpr int COPYBLOCK_NO_NAME = -5;

// Inserts the drawing file as a block reference into model space at (x, y, 0); the block is named after the file
// (of a path, folder and extension dropped; a bare file name such as "door.dwg" whole; only the characters a block
// name may hold kept) and read from the file only when the working drawing lacks it, a message box "Set OK" then
// telling that its base point was set to the origin. On SHINSERT_OK the reference's name is in out.
KORVEL_API int SHInsert(const char* file, double x, double y, double scaleX, double scaleY, double rotation,
                        ads_name& out);
KORVEL_API int SHInsert(const char* file, AcGePoint3d point, double scaleX, double scaleY, double rotation,
                        ads_name& out);

// Defines the block newName as a copy of the entities of source (nested references flattened) in the colour index
// (0 to 256; any other keeps each entity's own colour).
KORVEL_API int CopyBlock(const char* source, const char* newName, int colorIndex);
// Appends copies of the entities of the block named source to target (open for write, in the table's database):
// entities of nested references are copied in their place, with the reference's transform. Each override applies
// when it is in range: colour index 0 to 256, a non-empty linetype or layer, a width or linetype scale >= 0 (widths
// of polylines only). An entity that cannot be copied is reported on the command line and skipped. The number of
// entities appended.
KORVEL_API int CopyBlockEntities(AcDbBlockTable* table, const char* source, AcDbBlockTableRecord* target,
                                 int colorIndex, const char* linetype, double width, double linetypeScale,
                                 const char* layer);

// The block name of a block reference; empty for any other entity.
KORVEL_API CString GetInsertBlockName(AcDbObjectId id);
KORVEL_API CString GetInsertBlockName(const ads_name name);

// Points "x,y,z;x,y,z;..." appended to out; 1 when all were read, 0 when an item stopped the reading (the points
// before it stay).
KORVEL_API int ParsePointList(AcGePoint3dArray& out, const char* text);
// The window centred on the points' extents, factor times as large, at least minSize wide and high; 0 for no points.
KORVEL_API int GetPointsBounds(AcGePoint3dArray points, AcGePoint3d& lower, AcGePoint3d& upper, float minSize,
                               float factor);
KORVEL_API int GetTextPointsBounds(const char* text, AcGePoint3d& lower, AcGePoint3d& upper, float minSize,
                                   float factor);
KORVEL_API int ZoomToPoints(AcGePoint3dArray points);
// Makes the view centred on the two points, 1.2 times as wide and high as they lie apart, current; 1 when set.
KORVEL_API int ZoomWindow(AcGePoint3d p1, AcGePoint3d p2);
// The corners of the members' geometric extents (z of the first member); 0 for an empty or unreadable set.
KORVEL_API int GetSelectionExtents(const ads_name set, AcGePoint3d& lower, AcGePoint3d& upper);
KORVEL_API int ZoomToSelection(const ads_name set);
// The entity opened for read (the caller closes it), or null.
KORVEL_API AcDbEntity* OpenEntityByName(const ads_name name);
// Gives the polyline's (open for write) drawn vertices the start and end width: plain vertices of a simple
// polyline, every vertex of a curve-fit one, the control vertices of a spline-fit one.
KORVEL_API int SetPolyline2dWidths(AcDb2dPolyline* polyline, double width);
