// CGridCellNumeric: a cell whose in-place editor takes digits only.
#pragma once

#include "GridCell.h"

class KORVEL_API CGridCellNumeric : public CGridCell {
  DECLARE_DYNCREATE(CGridCellNumeric)

 public:
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
};
