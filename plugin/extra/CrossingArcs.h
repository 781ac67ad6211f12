// Wire-crossing arcs: hops that show where two wires cross without meeting, and the per-wire list of crossings of
// the pass that cuts wires apart around them.
#pragma once

#include <acarray.h>
#include <dbhandle.h>
#include <dbid.h>
#include <gedblar.h>
#include <gept2dar.h>
#include <gept3dar.h>

// One wire of the crossing list, with its crossings.
struct CrossNode {
  CrossNode();

  AcDbObjectId entId;
  AcGePoint2dArray segPoints;    // per crossing, the two ends of the segment crossed
  AcGePoint3dArray crossPoints;  // the crossing points
  AcGeDoubleArray values;        // two per crossing; the second sizes the hop
  CrossNode* next;
};

// Head of the crossing list: a sentinel with a null id, then one node per wire; null while the list is empty.
extern CrossNode* g_crossNodes;
// Scales every hop.
extern double g_crossArcScale;
// The pass's handles of the wires it cut and of the pieces it made of them.
extern AcArray<AcDbHandle> g_crossCutWires;
extern AcArray<AcDbHandle> g_crossCutPieces;
