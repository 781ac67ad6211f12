// CDlgPmbx: the wiring dialog (layout mode 10): the wire type the designer draws wires with, its attributes from
// the wire type table, and the choice of another through the wire type dialog. The wire drawing takes its wire
// type from g_strCurBlkName, which this dialog sets when the designer chooses or types a wire type the table holds.
#pragma once

#include <acui.h>

#include "BtnColor.h"
#include "KorvelExport.h"

struct tagTwDevSet;

// Dialog "布线属性" and its controls.
const int IDD_PMBX = 256;
const int IDC_PMBX_LINENAME = 233;
const int IDC_PMBX_LINETYPE = 234;
const int IDC_PMBX_DIM = 235;
const int IDC_PMBX_LAYER = 236;
const int IDC_PMBX_WIDTH = 237;
const int IDC_PMBX_BREAKLINE = 238;  // "打断块下线"
const int IDC_PMBX_COLOR = 211;
const int IDC_PMBX_CHOOSE = IDOK;  // "选择": the default button, which does not close the dialog

// Its settings in sysconfig.ini.
#define VALMO_PMBX_SECTION "bxsx"
#define VALMO_PMBX_LINENAME "lineName"
#define VALMO_PMBX_BREAKLINE "breakLine"

class KORVEL_API CDlgPmbx : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgPmbx)

 public:
  enum { IDD = IDD_PMBX };

  explicit CDlgPmbx(CWnd* pParent = NULL);
  ~CDlgPmbx() override;

  CEdit m_editLineName;
  CEdit m_editLineType;
  CEdit m_editDim;
  CEdit m_editLayer;
  CEdit m_editWidth;
  CButton m_chkBreakLine;
  CBtnColor m_btnColor;
  // The wire type named in box 233.
  CString m_strLineName;
  // The texts of the boxes 234 to 237, kept up to date.
  CString m_strLineType;
  CString m_strDim;
  CString m_strLayer;
  CString m_strWidth;
  int m_bBreakLine;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnChangeLineName();
  afx_msg void OnChangeLineType();
  afx_msg void OnChangeDim();
  afx_msg void OnChangeLayer();
  afx_msg void OnChangeWidth();
  afx_msg void OnBreakLine();
  afx_msg void OnChoose();
  DECLARE_MESSAGE_MAP()

 private:
  // The wire type's attributes into the boxes and the colour button; a null record empties them.
  void showAttributes(const tagTwDevSet* record);
  // Set while the dialog itself fills box 233: only the designer's own typing chooses the wire type.
  bool m_bFillingName;
};
