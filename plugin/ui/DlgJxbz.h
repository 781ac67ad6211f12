// CDlgJxbz: the parameters of the rectangular array (layout mode 1), read by the core while the designer drags the
// array: rows, columns, row direction, block rotation, distance from the edge and the wiring of the devices.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "矩形布置" and its controls.
const int IDD_JXBZ = 224;
const int IDC_JXBZ_CIRCUIT = 6023;  // "回路编号", its box and spin: shown only
const int IDC_JXBZ_BIANHAO = 6009;
const int IDC_JXBZ_BIANHAO_SPIN = 6168;
const int IDC_JXBZ_ROWNUM = 1037;
const int IDC_JXBZ_ROWNUM_SPIN = 1044;
const int IDC_JXBZ_COLNUM = 1038;
const int IDC_JXBZ_COLNUM_SPIN = 6140;
const int IDC_JXBZ_ROWANGLE = 1036;
const int IDC_JXBZ_ROWANGLE_SPIN = 1045;
const int IDC_JXBZ_LINKMODE = 1019;
const int IDC_JXBZ_BLKROT = 6012;
const int IDC_JXBZ_SIDEDIS = 6013;
const int IDC_JXBZ_KUAXIAN = 6010;      // "接跨线"
const int IDC_JXBZ_CHOOSE_LINE = 6280;  // opens the wire type dialog to choose one
const int IDC_JXBZ_LINENAME = 6011;     // the wire type, disabled

// Its settings in sysconfig.ini: the section is spelled "jxbx".
#define VALMO_JXBZ_SECTION "jxbx"
#define VALMO_JXBZ_ROWNUM "rowNum"
#define VALMO_JXBZ_COLNUM "colNum"
#define VALMO_JXBZ_ROWANGLE "rowAngle"
#define VALMO_JXBZ_KUAXIAN "isHasKuaXian"
#define VALMO_JXBZ_LINKMODE "linklinefangshi"
#define VALMO_JXBZ_BLKROT "blkRot"
#define VALMO_JXBZ_SIDEDIS "blkSideDis"
#define VALMO_JXBZ_LINENAME "lineName"

// The wiring choices: none, along the rows, along the columns.
const int VALMO_JXBZ_LINK_NONE = 0;
const int VALMO_JXBZ_LINK_ROWS = 1;
const int VALMO_JXBZ_LINK_COLS = 2;

class KORVEL_API CDlgJxbz : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgJxbz)

 public:
  enum { IDD = IDD_JXBZ };

  explicit CDlgJxbz(CWnd* pParent = NULL);
  ~CDlgJxbz() override;

  int m_nRowNum;
  int m_nColNum;
  // Direction of the rows, degrees.
  double m_dRowAngle;
  // VALMO_JXBZ_LINK_NONE, _ROWS or _COLS.
  int m_nLinkMode;
  // Block rotation as the list index: 0, 90, 180, 270 degrees.
  double m_dBlkRot;
  // Outer devices from the edge: 0 half a spacing, 1 none, 2 a quarter.
  int m_nBlkSideDis;
  // 1: jumper wires.
  int m_bHasKuaXian;
  CString m_strLineName;
  CEdit m_editRowNum, m_editColNum, m_editRowAngle;
  CComboBox m_cmbLinkMode, m_cmbBlkRot, m_cmbBlkSideDis;
  CButton m_chkKuaXian;
  CEdit m_editLineName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnKillfocusRowNum();
  afx_msg void OnKillfocusColNum();
  afx_msg void OnKillfocusRowAngle();
  afx_msg void OnSelchangeLinkMode();
  afx_msg void OnSelchangeBlkRot();
  afx_msg void OnSelchangeSideDis();
  afx_msg void OnKuaXian();
  afx_msg void OnChooseLine();
  DECLARE_MESSAGE_MAP()

 private:
  void initSpins();
  void fillLists();
  void loadSettings();
};
