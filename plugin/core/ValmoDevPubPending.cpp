// Stand-ins, linked weakly, for the device operations defined in the writing and reading files while those
// are not yet in this branch: each fails, and a real definition replaces it at link time.
#include "ValmoDevPub.h"

__attribute__((weak)) int CValmoDevPub::writeFirstData() { return 0; }

__attribute__((weak)) int CValmoDevPub::getAllPortInfoFromXData(AcDbObjectId /*id*/, AcArray<AcGePoint3d>& /*aryPts*/,
                                                                AcArray<int>& /*aryKinds*/,
                                                                AcArray<int>& /*aryCanLink*/,
                                                                AcArray<int>& /*aryLinked*/) {
  return 0;
}
