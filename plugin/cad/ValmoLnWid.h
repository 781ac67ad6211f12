// CValmoLnWid: the start and end width of one polyline segment, compared with a tolerance.
#pragma once

#include "KorvelExport.h"

class KORVEL_API CValmoLnWid {
 public:
  CValmoLnWid();
  CValmoLnWid(double dStartWid, double dEndWid);
  CValmoLnWid(const CValmoLnWid& other);
  CValmoLnWid& operator=(const CValmoLnWid& other);
  ~CValmoLnWid();

  // 1 when both widths differ by no more than 0.0001 (the bound itself still counts as equal), else 0.
  int IsEqual(const CValmoLnWid& other) const;

  double m_dStartWid;
  double m_dEndWid;
};
