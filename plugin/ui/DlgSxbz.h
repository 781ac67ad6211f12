// CDlgSxbz: the modeless parameter dialog of fan placement (layout mode 2): rows along arcs, fewer devices in each
// further row when asked, joined by wires of a chosen type unless "不连导线" is checked. The core's layout jig reads
// its public members while the designer drags.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "扇形布置" and its controls.
const int IDD_SXBZ = 229;
const int IDC_SXBZ_BLKROT = 6012;  // rotation list
const int IDC_SXBZ_ROWNUM = 1035;  // rows
const int IDC_SXBZ_ROWNUM_SPIN = 1044;
const int IDC_SXBZ_PERROW = 1034;  // devices in the first row
const int IDC_SXBZ_PERROW_SPIN = 6139;
const int IDC_SXBZ_MINSPERROW = 1036;  // how many fewer in each further row
const int IDC_SXBZ_MINSPERROW_SPIN = 6141;
const int IDC_SXBZ_ISMINSPERROW = 6010;  // "每行递减"
const int IDC_SXBZ_BLKSIDE = 6013;       // edge-distance list
const int IDC_SXBZ_NOLINKLINE = 6121;    // "不连导线"
const int IDC_SXBZ_SELLINE = 6280;       // "选择线"
const int IDC_SXBZ_LINENAME = 6011;      // the wire type, disabled
const int IDC_SXBZ_LOOP = 6023;          // "回路编号", shown only
const int IDC_SXBZ_LOOPNUM = 6009;
const int IDC_SXBZ_LOOPNUM_SPIN = 6168;

// Its settings in sysconfig.ini.
#define VALMO_SXJB_SECTION "sxjb"
#define VALMO_SXJB_BLKROT "blkRot"
#define VALMO_SXJB_ROWNUM "rowNum"
#define VALMO_SXJB_PERROW "blkNumPerRow"
#define VALMO_SXJB_MINSPERROW "minsPerRow"
#define VALMO_SXJB_ISMINSPERROW "isMinsPerRow"
#define VALMO_SXJB_NOLINKLINE "noLinkLine"

class KORVEL_API CDlgSxbz : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgSxbz)

 public:
  enum { IDD = IDD_SXBZ };

  explicit CDlgSxbz(CWnd* pParent = NULL);
  ~CDlgSxbz() override;

  CComboBox m_cmbBlkRot;
  CEdit m_editRowNum;
  CEdit m_editBlkNumPerRow;
  CEdit m_editMinsPerRow;
  CComboBox m_cmbBlkSideDis;
  CButton m_chkMinsPerRow;
  CButton m_chkNoLinkLine;
  CEdit m_editLineName;
  // What the fan placement reads; the numbers get their first values from the settings when the window is made.
  int m_nBlkRot = 0;  // 0..3: 0, 90, 180, 270 degrees
  int m_nRowNum = 0;
  int m_nBlkNumPerRow = 0;  // devices in the first row
  int m_nMinsPerRow = 0;    // how many fewer each further row has, while m_bMinsPerRow is set
  int m_nBlkSide = 0;       // 0 half a spacing, 1 none, 2 a quarter spacing from the ends
  int m_bNoLinkLine = 0;    // 0: the devices are joined with wires of m_strLineName
  int m_bMinsPerRow = 0;
  CString m_strLineName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeBlkRot();
  afx_msg void OnChangeRowNum();
  afx_msg void OnChangeBlkNumPerRow();
  afx_msg void OnChangeMinsPerRow();
  afx_msg void OnMinsPerRow();
  afx_msg void OnSelchangeBlkSide();
  afx_msg void OnNoLinkLine();
  afx_msg void OnSelectLine();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Set once the settings are in the members: the spins put their position into their boxes while the window is
  // made, and those texts are not the designer's.
  bool m_bLoaded = false;
  // A row value typed into its box: taken and stored unless the box was emptied.
  void takeRowValue(int nID, int& value, const char* key);
  void showMembers();
};
