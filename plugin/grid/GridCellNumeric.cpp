// CGridCellNumeric: the digits-only cell.
#include "GridCellNumeric.h"

#include "GridCtrl.h"
#include "InPlaceEdit.h"

IMPLEMENT_DYNCREATE(CGridCellNumeric, CGridCell)

BOOL CGridCellNumeric::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  m_bEditing = TRUE;
  CInPlaceEdit* pEdit = new CInPlaceEdit(GetGrid(), rect, ES_NUMBER, nID, nRow, nCol, GetText(), nChar);
  // An editor whose window could not be made never deletes itself.
  if (!::IsWindow(pEdit->GetSafeHwnd())) {
    delete pEdit;
    m_bEditing = FALSE;
    return FALSE;
  }
  if (m_bEditing) m_pEditWnd = pEdit;
  return TRUE;
}

void CGridCellNumeric::EndEdit() {
  CInPlaceEdit* pEdit = DYNAMIC_DOWNCAST(CInPlaceEdit, m_pEditWnd);
  if (pEdit != NULL) pEdit->EndEdit();
}
