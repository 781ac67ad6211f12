// CValmoEnt, selections by region: the entities inside or crossing a polygon.
#include "ValmoEnt.h"

#include <acedads.h>
#include "ValmoPub.h"

int CValmoEnt::getEntInAround(resbuf* pPoints, AcArray<AcDbObjectId>& aryIds, resbuf* pFilter) {
  ads_name ss;
  if (acedSSGet("CP", pPoints, nullptr, pFilter, ss) != RTNORM) return 0;
  Adesk::Int32 lLength = 0;
  acedSSLength(ss, &lLength);
  for (Adesk::Int32 i = 0; i < lLength; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) == RTNORM) aryIds.append(CValmoPub::AdsNameToObjId(ent));
  }
  acedSSFree(ss);
  return 1;
}
