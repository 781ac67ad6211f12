// CDlgHxjb: the modeless parameter dialog of even placement along an arc (layout mode 4), by count or by spacing,
// joined by wires when asked. The core's layout jig reads its public members while the designer drags; the dialog
// keeps the keyboard focus whenever the host asks.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "弧线均布" and its controls.
const int IDD_HXJB = 241;
const int IDC_HXJB_BYNUM = 218;  // radio "数量"
const int IDC_HXJB_BYDIS = 219;  // radio "间距"
const int IDC_HXJB_BLKNUM = 1035;
const int IDC_HXJB_BLKNUM_SPIN = 1044;
const int IDC_HXJB_BLKDIS = 1037;
const int IDC_HXJB_BLKROT = 6012;
const int IDC_HXJB_BLKSIDE = 6013;
const int IDC_HXJB_LINKLINE = 6121;  // "连导线"
const int IDC_HXJB_SELLINE = 213;    // "选 择..."
const int IDC_HXJB_LINENAME = 233;   // the wire type, read-only
const int IDC_HXJB_LOOP = 6023;      // "回路编号", shown only
const int IDC_HXJB_LOOPNUM = 6009;
const int IDC_HXJB_LOOPNUM_SPIN = 6168;

// Its settings in sysconfig.ini.
#define VALMO_HXJB_SECTION "hxjb"
#define VALMO_HXJB_BLKNUM "blkNum"
#define VALMO_HXJB_BLKDIS "blkDis"
#define VALMO_HXJB_BLKROT "blkRot"
#define VALMO_HXJB_BLKSIDE "blkSide"
#define VALMO_HXJB_ISLINKLINE "isLinkLine"
#define VALMO_HXJB_ISBLKNUM "bisNumLaySite "  // the trailing blank is part of the key

class KORVEL_API CDlgHxjb : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgHxjb)

 public:
  enum { IDD = IDD_HXJB };

  explicit CDlgHxjb(CWnd* pParent = NULL);
  ~CDlgHxjb() override;

  CEdit m_editBlkNum;
  CEdit m_editBlkDis;
  CComboBox m_cmbBlkRot;
  CComboBox m_cmbBlkSideDis;
  CButton m_chkLinkLine;
  CEdit m_editLineName;
  // What the arc placement reads; the numbers get their first values from the settings when the window is made.
  int m_nBlkNum = 0;
  int m_nBlkSide = 0;
  int m_bBlkNum = 0;     // 1 by count, 0 by spacing
  double m_dBlkRot = 0;  // the rotation index
  double m_dBlkDis = 0;  // a whole number
  int m_bLinkLine = 0;
  CString m_strLineName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnByNum();
  afx_msg void OnByDis();
  afx_msg void OnChangeBlkNum();
  afx_msg void OnChangeBlkDis();
  afx_msg void OnSelchangeBlkRot();
  afx_msg void OnSelchangeBlkSide();
  afx_msg void OnLinkLine();
  afx_msg void OnSelectLine();
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Set once the settings are in the members: the spins put their position into their boxes while the window is
  // made, and those texts are not the designer's.
  bool m_bLoaded = false;
  // Checks the radio of the way given and enables its entry box only.
  void showLayBy();
  void showMembers();
};
