// CDlgDimTxtSet: the annotation text dialog of the Options tab: text styles, fonts, width factors and heights of
// the electrical annotation and of the line-type texts. It shows its template only; nothing is read or stored.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "标注文字设置" and its controls.
const int IDD_DIMTXTSET = 223;
const int IDC_DIMTXTSET_DIMSTYLE = 1001;
const int IDC_DIMTXTSET_DIMFONT = 1002;
const int IDC_DIMTXTSET_DIMWIDTH = 1003;
const int IDC_DIMTXTSET_DIMHEIGHT = 1004;
const int IDC_DIMTXTSET_LTSTYLE = 1005;
const int IDC_DIMTXTSET_LTFONT = 1006;
const int IDC_DIMTXTSET_LTWIDTH = 1007;
const int IDC_DIMTXTSET_LTHEIGHT = 1008;

class KORVEL_API CDlgDimTxtSet : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgDimTxtSet)

 public:
  CDlgDimTxtSet(CWnd* pParent = NULL, HINSTANCE hInstance = NULL);
  ~CDlgDimTxtSet() override;

 protected:
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
