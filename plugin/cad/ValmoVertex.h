// CValmoVertex: one polyline vertex, its point and the bulge of the segment that starts there.
#pragma once

#include <gepnt3d.h>
#include "KorvelExport.h"

class KORVEL_API CValmoVertex {
 public:
  CValmoVertex();
  CValmoVertex(AcGePoint3d pt, double dBulge);
  CValmoVertex(const CValmoVertex& other);
  CValmoVertex& operator=(const CValmoVertex& other);

  AcGePoint3d m_pt;
  double m_dBulge;
};
