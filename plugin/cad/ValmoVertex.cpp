// CValmoVertex: the polyline vertex that the vertex readers fill.
#include "ValmoVertex.h"

CValmoVertex::CValmoVertex() : m_pt(0, 0, 0), m_dBulge(0.0) {}

CValmoVertex::CValmoVertex(AcGePoint3d pt, double dBulge) : m_pt(pt), m_dBulge(dBulge) {}

CValmoVertex::CValmoVertex(const CValmoVertex& other) : m_pt(other.m_pt), m_dBulge(other.m_dBulge) {}

CValmoVertex& CValmoVertex::operator=(const CValmoVertex& other) {
  m_pt = other.m_pt;
  m_dBulge = other.m_dBulge;
  return *this;
}
