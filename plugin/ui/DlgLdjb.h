// CDlgLdjb: the modeless parameter dialog of even placement between two points (layout mode 3), by count or by
// spacing, joined by wires when asked. The core's layout jig reads its public members while the designer drags.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "两点均布" and its controls.
const int IDD_LDJB = 242;
const int IDC_LDJB_BYNUM = 6369;  // radio "数量", first of the group
const int IDC_LDJB_BYDIS = 6370;  // radio "间距"
const int IDC_LDJB_BLKNUM = 1034;
const int IDC_LDJB_BLKNUM_SPIN = 6139;
const int IDC_LDJB_BLKDIS = 6135;
const int IDC_LDJB_BLKROT = 6012;
const int IDC_LDJB_BLKSIDE = 6013;
const int IDC_LDJB_LINKLINE = 1037;  // "接导线"
const int IDC_LDJB_SELLINE = 213;    // "选 择..."
const int IDC_LDJB_LINENAME = 233;   // the wire type, read-only
const int IDC_LDJB_LOOP = 6023;      // "回路编号", shown only
const int IDC_LDJB_LOOPNUM = 6009;
const int IDC_LDJB_LOOPNUM_SPIN = 6168;

// Its settings in sysconfig.ini.
#define VALMO_LDJB_SECTION "ldjb"
#define VALMO_LDJB_BLKNUM "blkNum"
#define VALMO_LDJB_BLKDIS "blkDis"
#define VALMO_LDJB_BLKROT "blkRot"
#define VALMO_LDJB_BLKSIDE "blkSide"
#define VALMO_LDJB_ISLINKLINE "isLinkLine"
#define VALMO_LDJB_ISBLKNUM "isBlkNum"

class KORVEL_API CDlgLdjb : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgLdjb)

 public:
  enum { IDD = IDD_LDJB };

  explicit CDlgLdjb(CWnd* pParent = NULL);
  ~CDlgLdjb() override;

  CEdit m_editBlkNum;
  CEdit m_editBlkDis;
  CComboBox m_cmbBlkRot;
  CComboBox m_cmbBlkSideDis;
  // What the two-point placement reads.
  int m_nBlkNum;
  double m_dBlkDis;  // drawing units, a whole number
  int m_bBlkNum;     // 1 by count, 0 by spacing
  int m_nBlkRot;
  int m_nBlkSide;
  int m_bLinkLine;
  CString m_strLineName;
  CButton m_rdoBlkNum;
  CButton m_chkLinkLine;
  CEdit m_editLineName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnLayBy();
  afx_msg void OnKillfocusBlkNum();
  afx_msg void OnKillfocusBlkDis();
  afx_msg void OnSelchangeBlkRot();
  afx_msg void OnSelchangeBlkSide();
  afx_msg void OnLinkLine();
  afx_msg void OnSelectLine();
  afx_msg void OnChangeLineName();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void showMembers();
};
