// CValmoPub point lists: areas of closed point lists and polylines made from them.
#include "ValmoPub.h"

#include <cmath>

#include <acutads.h>
#include <dbpl.h>

double CValmoPub::CalcMPtArea(const AcArray<AcGePoint3d>& aryPts) {
  const int n = aryPts.length();
  if (n < 3) return 0.0;
  double dSum = 0.0;
  for (int i = 0; i < n; ++i) {
    const AcGePoint3d& a = aryPts[i];
    const AcGePoint3d& b = aryPts[(i + 1) % n];
    dSum += a.x * b.y - b.x * a.y;
  }
  return std::fabs(dSum / 2.0);
}

AcDbPolyline* CValmoPub::CreatePline(AcArray<AcGePoint3d> aryPts, int bClose) {
  AcDbPolyline* pPline = new AcDbPolyline;
  for (int i = 0; i < aryPts.length(); ++i)
    pPline->addVertexAt(pPline->numVerts(), AcGePoint2d(aryPts[i].x, aryPts[i].y));
  if (bClose && aryPts.length() > 0 && aryPts.first().distanceTo(aryPts.last()) > 0.01)
    pPline->addVertexAt(pPline->numVerts(), AcGePoint2d(aryPts.first().x, aryPts.first().y));
  return pPline;
}
