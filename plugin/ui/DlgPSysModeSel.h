// CDlgPSysModeSel: the modal dialog of the options of a floor plan's system diagram (layout mode, row and column
// spacing, the device scale, the sheet size and which links to follow); the system-diagram command reads its
// members after "确定".
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "系统图模式选择", its pictures and its controls.
const int IDD_PSYSMODESEL = 257;
const int IDB_PSYSMODE_UP = 259;          // the picture of "向上"
const int IDB_PSYSMODE_SYMMETRIC = 261;   // "对称"
const int IDB_PSYSMODE_LASTCOL = 263;     // "调整最后一列"
const int IDC_PSYSMODE_UP = 205;          // "向上", first of the modes
const int IDC_PSYSMODE_SYMMETRIC = 206;   // "对称"
const int IDC_PSYSMODE_LASTCOL = 207;     // "调整最后一列"
const int IDC_PSYSMODE_TUFU = 232;        // "图幅"
const int IDC_PSYSMODE_SHEETWID = 237;    // "图幅宽："
const int IDC_PSYSMODE_SHEETHEI = 238;    // "图幅高："
const int IDC_PSYSMODE_ROWDIS = 233;      // "行距:"
const int IDC_PSYSMODE_COLDIS = 234;      // "列距:"
const int IDC_PSYSMODE_DEVSCALE = 235;    // "缩放图块:"
const int IDC_PSYSMODE_PICK = 213;        // "拾取范围"
const int IDC_PSYSMODE_PICKFRAME = 231;   // "拾取图框 ："
const int IDC_PSYSMODE_CHILDLINK = 239;   // "查看子链路"
const int IDC_PSYSMODE_PARENTLINK = 240;  // "查看父链路"

// Its settings in sysconfig.ini: rowDis and colDis are written on "确定", the others only read.
#define VALMO_PLANTOSYS_SECTION "planToSys"
#define VALMO_PLANTOSYS_UP "up"
#define VALMO_PLANTOSYS_TUFU "tufu"
#define VALMO_PLANTOSYS_ROWDIS "rowDis"
#define VALMO_PLANTOSYS_COLDIS "colDis"

// "拾取范围": the prompts and what it reports.
#define VALMO_PSYSMODE_RECT_FROM "请拾取矩形边界起点："
#define VALMO_PSYSMODE_RECT_TO "请拾取矩形边界终点："
#define VALMO_PSYSMODE_NOT_MM "图纸单位请设为毫米"
#define VALMO_PSYSMODE_PICK_FRAME "请拾取图框："
#define VALMO_PSYSMODE_FRAME_FAILED "图幅范围获取失败！"
// A device scale box that holds no number.
#define VALMO_PSYSMODE_BAD_DEVSCALE "图块缩放值设置错误！"
// "确定" refuses the first box that holds no number (the device scale: no number above 0).
#define VALMO_PSYSMODE_BAD_ROWDIS "行距值设置错误！"
#define VALMO_PSYSMODE_BAD_COLDIS "列距值设置错误！"
#define VALMO_PSYSMODE_BAD_SCALE "块缩放值设置错误！"
#define VALMO_PSYSMODE_BAD_SHEETHEI "图幅高值设置错误！"
#define VALMO_PSYSMODE_BAD_SHEETWID "图幅宽值设置错误！"

// The layout modes of m_nUp.
const int VALMO_PSYSMODE_MODE_UP = 1;
const int VALMO_PSYSMODE_MODE_SYMMETRIC = 2;
const int VALMO_PSYSMODE_MODE_LASTCOL = 3;

class KORVEL_API CDlgPSysModeSel : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgPSysModeSel)

 public:
  enum { IDD = IDD_PSYSMODESEL };

  explicit CDlgPSysModeSel(CWnd* pParent = NULL);
  ~CDlgPSysModeSel() override;

  CButton m_rdoUp;
  CAcUiNumericEdit m_editRowDis;
  CAcUiNumericEdit m_editColDis;
  CAcUiNumericEdit m_editDevScale;
  CAcUiNumericEdit m_editSheetWid;
  CAcUiNumericEdit m_editSheetHei;
  CButton m_chkPickFrame;
  CButton m_chkChildLink;
  CButton m_chkParentLink;
  CButton m_chkTufu;
  int m_nUp;
  double m_dRowDis;
  double m_dColDis;
  double m_dSheetHei;
  double m_dSheetWid;
  int m_bPickFrame;
  int m_bTufu;  // 1: the diagram is laid out on the sheet size; "图幅" as "确定" found it
  int m_bParentLink;
  int m_bChildLink;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnUp();
  afx_msg void OnSymmetric();
  afx_msg void OnLastColumn();
  afx_msg void OnTufu();
  afx_msg void OnPickFrame();
  afx_msg void OnChildLink();
  afx_msg void OnParentLink();
  afx_msg void OnChangeDevScale();
  afx_msg void OnPickRange();
  DECLARE_MESSAGE_MAP()

 private:
  void checkMode();
  void enableSizeBoxes();
  enum FramePick { kPickFailed, kNotAFrame, kNoExtents, kFramePicked };
  BOOL pickRectangle(double& width, double& height);
  // The frame's size when a frame of the system (an entity of application "Valmo") was picked.
  FramePick pickFrame(double& width, double& height);
  BOOL readBox(CAcUiNumericEdit& box, double& value);
  // The box's number when it validates, as Validate reads it; FALSE (after the alert) when it does not.
  BOOL takeBox(CAcUiNumericEdit& box, const char* alert, double& value);
  BOOL takeDevScale();

  bool m_bShowing;          // the boxes are being filled: their changes are no input
  CString m_strShownScale;  // the device scale as the box first showed it
};
