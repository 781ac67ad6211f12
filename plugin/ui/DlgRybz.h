// CDlgRybz: the parameters of free placement (layout mode 0), read by the core while the designer places devices:
// whether each new device is joined to the previous one, with which wire type, on which layer, breaking which
// wires.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "任意布置" and its controls.
const int IDD_RYBZ = 232;
const int IDC_RYBZ_CIRCUIT = 6023;  // "回路编号": a label that looks like a button
const int IDC_RYBZ_BIANHAO = 6009;  // the circuit number
const int IDC_RYBZ_BIANHAO_SPIN = 6168;
const int IDC_RYBZ_AUTOLINK = 6010;    // join each new device to the previous one
const int IDC_RYBZ_LAYER = 6012;       // layer key of the joining wires
const int IDC_RYBZ_BREAK = 6343;       // what becomes of the wires a new device crosses
const int IDC_RYBZ_CHOOSE_LINE = 213;  // opens the wire type dialog
const int IDC_RYBZ_LINENAME = 233;     // the wire type, read-only

// Its settings in sysconfig.ini.
#define VALMO_RYBZ_SECTION "rybz"
#define VALMO_RYBZ_BIANHAO "bianhao"
#define VALMO_RYBZ_AUTOLINK "autoLinkDX "  // the trailing blank is part of the key
#define VALMO_RYBZ_LINENAME "lineName"     // also the wire type the fan, two-point and arc dialogs start with

// The first entry of the layer list: the core chooses the layer.
#define VALMO_RYBZ_LAYER_AUTO "自动"
// The wire-crossing choices, by index.
#define VALMO_RYBZ_BREAK_ON_TOP "导线置上"
#define VALMO_RYBZ_BREAK_NONE "不断导线"

class KORVEL_API CDlgRybz : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgRybz)

 public:
  enum { IDD = IDD_RYBZ };

  explicit CDlgRybz(CWnd* pParent = NULL);
  ~CDlgRybz() override;

  CAcUiComboBox m_cmbLayer;
  CAcUiComboBox m_cmbBreak;
  CButton m_chkAutoLink;
  CEdit m_editLineName;
  // 1: each device placed is joined to the previous one with a wire.
  int m_bAutoLinkDX;
  int m_nBianhao;
  // Wire type (a DevSet name) of the joining wires.
  CString m_strLineName;
  // Layer key of the joining wires: the chosen entry's text; empty until the designer chooses one.
  CString m_strLayer;
  // 0 "导线置上", 1 "不断导线"; the core breaks the crossed wires when it is nonzero.
  int m_nBreak;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnAutoLink();
  void takeDialogData();
  afx_msg void OnSelchangeLayer();
  afx_msg void OnSelchangeBreak();
  afx_msg void OnChooseLine();
  DECLARE_MESSAGE_MAP()

 private:
  void loadAutoLink();
  void enableWiring(BOOL enable);
  void fillLayers();
};
