// CValmoPortSearchScope: while the ports of one device are searched one after the other, its block is measured
// once. Linking moves the ends of wires and writes extended data, never the block whose ports are searched, so its
// size holds for the whole loop.
#pragma once

#include <dbid.h>

class CValmoPortSearchScope {
 public:
  CValmoPortSearchScope();
  ~CValmoPortSearchScope();
  CValmoPortSearchScope(const CValmoPortSearchScope&) = delete;
  CValmoPortSearchScope& operator=(const CValmoPortSearchScope&) = delete;

  // The width and height of the block reference's extents; within a scope, measured once per block.
  static bool blockSize(const AcDbObjectId& id, double& dWidth, double& dHeight);

 private:
  CValmoPortSearchScope* m_pOuter;
  AcDbObjectId m_id;
  double m_dWidth = 0.0;
  double m_dHeight = 0.0;
};
