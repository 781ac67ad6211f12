// Wire-crossing arcs: hops that show where two wires cross without meeting, and the per-wire list of crossings of
// the pass that cuts wires apart around them.
#pragma once

#include <acarray.h>
#include <dbhandle.h>
#include <dbid.h>
#include <gedblar.h>
#include <gept2dar.h>
#include <gept3dar.h>
#include <gevec2d.h>

#include "KorvelExport.h"

class AcDbPolyline;

// Extended data of a wire that carries hops: 1070 the number of hops, then per hop its two vertices (1011).
#define CROSSARC_HOPS_APP "DrawArcNum"
// The application the cutting pass registers in the drawing.
#define CROSSARC_CUT_APP "RuzaDivez"

// Results of the hop operations, in the host's style.
constexpr int CROSSARC_DONE = 5100;
constexpr int CROSSARC_FAILED = -1;
// The hop's first vertex carries this bulge (or its negative): an arc of a little more than half a circle.
constexpr double CROSSARC_BULGE = 1.078;
// GetUnitDirection's length that asks for the unit vector itself.
constexpr double CROSSARC_UNIT_LENGTH = -10000.0;
// FindNeighbours' answers for the first and the last crossing.
constexpr double CROSSARC_NONE_BEFORE = -1.0;
constexpr double CROSSARC_NONE_AFTER = 10000.0;

// One wire of the crossing list, with its crossings.
struct KORVEL_API CrossNode {
  CrossNode();

  AcDbObjectId entId;
  AcGePoint2dArray segPoints;    // per crossing, the two ends of the wire's own segment crossed
  AcGePoint3dArray crossPoints;  // the crossing points
  AcGeDoubleArray values;        // two per crossing: the wire's width and the crossing wire's, which sizes the gap
  CrossNode* next;
};

// Head of the crossing list: a sentinel with a null id, then one node per wire; null while the list is empty.
extern KORVEL_API CrossNode* g_crossNodes;
// Scales every hop.
extern KORVEL_API double g_crossArcScale;
// The pass's handles of the wires it cut and of the pieces it made of them.
extern KORVEL_API AcArray<AcDbHandle> g_crossCutWires;
extern KORVEL_API AcArray<AcDbHandle> g_crossCutPieces;

// The first segment the point (in the wire's plane) lies on; 0 when on none but at the start point, else -1.
KORVEL_API int FindSegmentAt(AcDbPolyline* wire, AcGePoint2d point);
// out = (points[0] - points[1]) normalized, times length unless length is CROSSARC_UNIT_LENGTH; CROSSARC_DONE, or
// CROSSARC_FAILED for fewer than two points, two points closer than 0.000001 or a length of 0.
KORVEL_API int GetUnitDirection(const AcGePoint2dArray& points, AcGeVector2d& out, double length);
// out = base + direction * k * g_crossArcScale, k being pair[1] + 2, or 1 when pair[1] is 0.
KORVEL_API void OffsetAlong(AcGeVector2d direction, AcGePoint2d base, AcGePoint2d& out, const double pair[2]);
// 1 when value is in the sorted list, with the values before and after it (CROSSARC_NONE_BEFORE and
// CROSSARC_NONE_AFTER at the ends); 0 when it is absent.
KORVEL_API int FindNeighbours(const AcGeDoubleArray& sorted, double value, double& before, double& after);
// Appends the start and end of the wire's segment through the point and gives its start width; 0, or -1 when the
// point is on no segment.
KORVEL_API int GetSegmentPoints(AcDbPolyline* wire, AcGePoint2d point, AcGePoint2dArray& out, double& startWidth);
// Which of two wires crossing at the point hops (1 or 2): the steeper one, or of two steep ones the less steep.
// out receives both crossed segments (first, then second) and widths their start widths. -1 for count < 2, -2 or
// -3 when the first or second wire has no segment at the point.
KORVEL_API int ChooseCrossingWire(AcDbPolyline* first, AcDbPolyline* second, AcGePoint2d point, AcGePoint2dArray& out,
                                  double widths[2], int count);
// Inserts into the wire (open for read) a hop centred on the crossing c, halfLength each way along the wire's
// segment: points are ChooseCrossingWire's, which 0 when the first wire hops and 1 for the second. The hop is
// recorded in the wire's CROSSARC_HOPS_APP data. CROSSARC_DONE, or CROSSARC_FAILED with the wire unchanged.
KORVEL_API int InsertCrossingArc(AcDbPolyline* wire, const AcGePoint2dArray& points, AcGePoint2d c, int which,
                                 double halfLength);
// Removes the hop that the point lies on (the wire open for read): exactly its two vertices. The status of giving
// the wire back for read; 0 when the wire carries no hops; -1 when the point is on none of its hops.
KORVEL_API int RemoveCrossingArc(AcDbPolyline* wire, AcGePoint2d point);

// Adds a crossing of the wire (open) to the list, under the wire's node (made at the end when missing).
KORVEL_API void AddCrossNode(CrossNode*& head, AcDbPolyline* wire, AcGePoint3d point, AcGePoint2dArray segPoints,
                             const double pair[2]);
// Frees every node of the list; head becomes null.
KORVEL_API void FreeCrossNodes(CrossNode*& head);
// Fills the list with every crossing of the lightweight polylines of the working drawing's model space (each wire
// meets its candidates through the spatial index); the number of crossings found.
KORVEL_API int CollectCrossNodes(CrossNode*& head);
// Gives every crossing point of wires in the working drawing a hop on the wire ChooseCrossingWire picks, halfLength
// (times g_crossArcScale) each way; where more than two wires cross at one point, only the first pair's choice
// hops. The number of hops made.
KORVEL_API int HopWireCrossings(double halfLength);

// The two pieces of the wire on either side of the gap from pA to pB around the crossing c (crossings holds every
// crossing of the wire); new polylines outside the drawing, owned by the caller. 1, or 0 when c is not on the wire.
KORVEL_API int SplitAtCrossing(AcDbPolyline* wire, AcGePoint2d c, const AcGePoint3dArray& crossings, AcGePoint2d pA,
                               AcGePoint2d pB, AcGeVector2d d, const double pair[2], AcDbPolyline*& before,
                               AcDbPolyline*& after);
// Cuts the node's wire around each of its crossings (the pieces are measured, not drawn); 0 when it has none, -1
// otherwise or when the wire cannot be opened.
KORVEL_API int ProcessCrossNode(CrossNode* node);
// The cutting pass over g_crossNodes; a colour of 0 does nothing.
KORVEL_API void DrawCrossingArcs(int colour);
