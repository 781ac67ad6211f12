// CValmoLnWid: segment widths of a polyline, equal within 0.0001.
#include "ValmoLnWid.h"

#include <cmath>

namespace {

const double kWidthTolerance = 0.0001;

// A hair of slack so that a difference of exactly the bound, which doubles rarely hold exactly, stays equal.
bool WithinTolerance(double a, double b) { return std::fabs(a - b) <= kWidthTolerance + 1e-12; }

}  // namespace

CValmoLnWid::CValmoLnWid() : m_dStartWid(0.0), m_dEndWid(0.0) {}

CValmoLnWid::CValmoLnWid(double dStartWid, double dEndWid) : m_dStartWid(dStartWid), m_dEndWid(dEndWid) {}

CValmoLnWid::CValmoLnWid(const CValmoLnWid& other) : m_dStartWid(other.m_dStartWid), m_dEndWid(other.m_dEndWid) {}

CValmoLnWid& CValmoLnWid::operator=(const CValmoLnWid& other) {
  m_dStartWid = other.m_dStartWid;
  m_dEndWid = other.m_dEndWid;
  return *this;
}

CValmoLnWid::~CValmoLnWid() {}

int CValmoLnWid::IsEqual(const CValmoLnWid& other) const {
  return WithinTolerance(m_dStartWid, other.m_dStartWid) && WithinTolerance(m_dEndWid, other.m_dEndWid) ? 1 : 0;
}
