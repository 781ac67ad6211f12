// Wire-crossing arcs: the crossing list and the pass's handle lists, which live while the module is mapped.
#include "CrossingArcs.h"

namespace {

constexpr int kGrowLength = 8;

}  // namespace

CrossNode* g_crossNodes = nullptr;
double g_crossArcScale = 1.0;
AcArray<AcDbHandle> g_crossCutWires(0, kGrowLength);
AcArray<AcDbHandle> g_crossCutPieces(0, kGrowLength);

CrossNode::CrossNode()
    : segPoints(0, kGrowLength), crossPoints(0, kGrowLength), values(0, kGrowLength), next(nullptr) {}
