// Stands in for GridCtrlEdit.cpp while that file is not in the tree (plugin/CMakeLists.txt picks one of the two):
// the grid then has no in-place editing, clipboard, drag and drop or sorting, and each of these operations fails
// or does nothing.
#include "GridCtrl.h"

void CGridCtrl::ClearSelectedCells() {}
COleDataSource* CGridCtrl::CopySelectionToSource() { return NULL; }
BOOL CGridCtrl::PasteTextAt(CCellID, COleDataObject*, BOOL) { return FALSE; }
void CGridCtrl::StartDrag() {}
DROPEFFECT CGridCtrl::DragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CGridCtrl::DragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CGridCtrl::DragLeave() {}
BOOL CGridCtrl::Drop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void CGridCtrl::CutToClipboard() {}
void CGridCtrl::CopyToClipboard() {}
void CGridCtrl::PasteFromClipboard() {}
CImageList* CGridCtrl::CreateCellDragImage(CPoint*) { return NULL; }
void CGridCtrl::BeginCellEdit(int, int, CPoint, UINT) {}
void CGridCtrl::CommitCellEdit(int, int, LPCSTR) {}
BOOL CGridCtrl::ValidateCellText(int, int, LPCSTR) { return FALSE; }
void CGridCtrl::EndCellEdit() {}
void CGridCtrl::OnEndInPlaceEdit(NMHDR*, LRESULT* pResult) { *pResult = 0; }
void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
// Nothing here needs OLE.
BOOL CGridCtrl::InitOleForGrid() { return TRUE; }
void CGridCtrl::RegisterDropTarget() {}
void CGridCtrl::ReleaseOleForGrid() {}
BOOL CGridCtrl::SortRowsBy(int, BOOL, LPARAM) { return FALSE; }
