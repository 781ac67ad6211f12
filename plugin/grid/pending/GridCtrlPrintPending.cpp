// Stands in for GridCtrlPrint.cpp while that file is not in the tree (plugin/CMakeLists.txt picks one of the two):
// the grid then prints nothing.
#include "GridCtrl.h"

void CGridCtrl::BeginPrinting(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPage(CDC*, CPrintInfo*) {}
void CGridCtrl::EndPrinting(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintHeaderRowCells(int, int, int, CRect&, CDC*, BOOL&) {}
void CGridCtrl::PrintHeaderRows(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPageHeader(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPageFooter(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintHeaderColumns(CDC*, CPrintInfo*) {}
