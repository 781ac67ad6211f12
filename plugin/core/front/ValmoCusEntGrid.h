// The layouts in rows: the rectangle (mode 1, CDlgJxbz) and the fan of arc rows (mode 2, CDlgSxbz).
#pragma once

#include "ValmoCusEntityJig.h"

// The rectangle's wiring modes, as CDlgJxbz offers them.
const int VALMO_CUSENT_LINK_NONE = 0;  // "不接线"
const int VALMO_CUSENT_LINK_ROWS = 1;  // "行向接线"
const int VALMO_CUSENT_LINK_COLS = 2;  // "列向接线"

class KORVEL_API CValmoCusEntJxbz : public CValmoCusEntityJig {
 public:
  CValmoCusEntJxbz();
  ~CValmoCusEntJxbz() override;
  // Asks the first corner and drags the rectangle to the cursor.
  int layBlk() override;
  // The placement loop; always 1.
  int layBlkjxbz();

  int m_nRowNum;
  int m_nColNum;
  double m_dRotation;
  int m_bKuaXian;  // captured only
  int m_nLinkMode;
  double m_dBlkDis;
  CString m_strLineName;
  AcArray<AcGePoint3d> m_aryInsPts;
  AcArray<AcGePoint3d> m_aryViewPts;

 private:
  // The accepted layout and the dialog's wiring; false when the dialog is gone.
  bool capture();
  void wire(const AcArray<AcDbObjectId>& aryIds) const;
};

class KORVEL_API CValmoCusEntSxbz : public CValmoCusEntityJig {
 public:
  CValmoCusEntSxbz();
  ~CValmoCusEntSxbz() override;
  // Asks the arc's start, end and a point on it, and drags the fan to the cursor.
  int layBlk() override;
  int layBlkSxbz();

  int m_nRowNum;
  int m_nBlkNumPerRow;
  int m_nMinsPerRow;
  double m_dRotation;
  int m_bNoLinkLine;
  CString m_strLineName;
  AcArray<AcGePoint3d> m_aryInsPts;
  AcArray<AcGePoint3d> m_aryViewPts;

 private:
  bool capture();
};
