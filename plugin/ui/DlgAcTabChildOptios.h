// CDlgAcTabChildOptios: the tab "电气设定" of the host's Options dialog: the plan, system-diagram, wire and
// annotation settings of g_CGloableVar, stored in them and in sysconfig.ini when the Options dialog is confirmed.
#pragma once

#include <acui.h>

#include "BtnColor.h"
#include "KorvelExport.h"

// The tab's template, label and controls.
const int IDD_ACTABCHILDOPTIOS = 205;
#define VALMO_OPTIONS_TAB_LABEL "电气设定"
const int IDC_OPTIONS_DEVSCALE = 6072;
const int IDC_OPTIONS_DEVWALDIST = 6073;
const int IDC_OPTIONS_LEADERBRKSPACE = 6078;
const int IDC_OPTIONS_ROTPROPTXT = 6325;
const int IDC_OPTIONS_OVERSTRIKBLK = 6389;
const int IDC_OPTIONS_JOINTDIA = 6076;     // "连接点直径：", no setting behind it
const int IDC_OPTIONS_TERMINALDIA = 6077;  // "端子直径：", no setting behind it
const int IDC_OPTIONS_SYSSEPARATOR = 6308;
const int IDC_OPTIONS_CLOSESEPARATOR = 6300;
const int IDC_OPTIONS_ASKWIREINFO = 6346;
const int IDC_OPTIONS_MOTHERWID = 6093;
const int IDC_OPTIONS_MOTHERWIDSPIN = 6168;
const int IDC_OPTIONS_MOTHERCOL = 6169;
const int IDC_OPTIONS_LEADERWID = 6094;
const int IDC_OPTIONS_LEADERWIDSPIN = 6271;
const int IDC_OPTIONS_LEADERCOL = 6170;
const int IDC_OPTIONS_LEADERSET = 6018;  // "平面导线设置": the wire type dialog
const int IDC_OPTIONS_AUTOJOIN = 6014;
const int IDC_OPTIONS_BIAS = 6081;    // "斜线数量表示"
const int IDC_OPTIONS_NUMBER = 6082;  // "标注数字表示"
const int IDC_OPTIONS_PICBIAS0 = 6062;
const int IDC_OPTIONS_PICBIAS1 = 6064;
const int IDC_OPTIONS_TXTHIGHT = 6013;
const int IDC_OPTIONS_TXTWIDHSCALE = 6008;
const int IDC_OPTIONS_BREAK = 6087;  // "打断导线"
const int IDC_OPTIONS_ABOVE = 6088;  // "导线之上"
const int IDC_OPTIONS_PICBREAK0 = 6063;
const int IDC_OPTIONS_PICBREAK1 = 6065;
const int IDC_OPTIONS_DIMTXTSET = 6019;  // "标注文字设置"
const int IDC_OPTIONS_ICON = 6280;
const int IDC_OPTIONS_PICKEXISTING = 6011;
const int IDC_OPTIONS_TOOLBAR = 6010;
const int IDC_OPTIONS_AUTOLTSCALE = 6388;
// The pictures of the two ways of showing a wire's conductor count and of placing its text.
const int IDB_OPTIONS_BIAS0 = 225;
const int IDB_OPTIONS_BIAS1 = 226;
const int IDB_OPTIONS_BREAK0 = 227;
const int IDB_OPTIONS_BREAK1 = 228;

// A value the Options dialog's OK refuses: the box's label, then the text it held.
#define VALMO_OPTIONS_BAD_VALUE "\n电气设定：%s\"%s\"不是有效的值，保留原值。"

class KORVEL_API CDlgAcTabChildOptios : public CAcUiTabChildDialog {
  DECLARE_DYNAMIC(CDlgAcTabChildOptios)

 public:
  explicit CDlgAcTabChildOptios(CWnd* pParent = NULL, HINSTANCE hDialogResource = NULL);
  ~CDlgAcTabChildOptios() override;

  CStatic m_picBias0;
  CStatic m_picBreak0;
  CEdit m_editDevScale;
  CEdit m_editDevWalDist;
  CEdit m_editLeaderBrkSpace;
  CButton m_chkRotPropTxt;
  CButton m_chkOverStrikBlk;
  CButton m_rdoBias;
  CComboBox m_cmbTxtHight;
  CEdit m_editTxtWidHScale;
  CButton m_rdoBreak;
  CEdit m_editMotherWid;
  CEdit m_editLeaderWid;
  CBtnColor m_btnMotherCol;
  CBtnColor m_btnLeaderCol;
  CStatic m_picBias1;
  CStatic m_picBreak1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnTabActivation(BOOL bActivate) override;
  BOOL OnTabChanging() override;
  void OnMainDialogOK() override;
  afx_msg void OnBias();
  afx_msg void OnBreak();
  afx_msg void OnLeaderSet();
  afx_msg void OnDimTxtSet();
  DECLARE_MESSAGE_MAP()

 private:
  void showSettings();
  void showPictures();
  void storePlanValues();
  void storeChecks();
  void storeTextValues();
  void storeColours();
  void storeWidths();

  // The controls show the settings from the first activation on; later activations keep what was typed.
  bool m_bShown = false;
};
