// The layouts along one line: evenly between two points (mode 3, CDlgLdjb) and on an arc (mode 4, CDlgHxjb),
// wired as one chain when their dialog asks.
#pragma once

#include "ValmoCusEntityJig.h"

class KORVEL_API CValmoCusEntLdjb : public CValmoCusEntityJig {
 public:
  CValmoCusEntLdjb();
  ~CValmoCusEntLdjb() override;
  // Asks the first point and drags the line to the cursor.
  int layBlk() override;
  int layBlkLdjb();

  double m_dRotation;
  int m_bLinkLine;
  CString m_strLineName;
  AcArray<AcGePoint3d> m_aryPts;

 private:
  bool capture();
};

class KORVEL_API CValmoCusEntHxbz : public CValmoCusEntityJig {
 public:
  CValmoCusEntHxbz();
  ~CValmoCusEntHxbz() override;
  // Asks the arc's start and end and drags its middle to the cursor.
  int layBlk() override;
  int layBlkHxbz();

  int m_nBlkNum;
  double m_dRotation;
  int m_bLinkLine;
  CString m_strLineName;
  AcArray<AcGePoint3d> m_aryPts;

 private:
  bool capture();
};
