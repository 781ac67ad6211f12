// CDlgBjdx: the edit-wire dialog: shows the attributes of one wire and applies the ticked ones to every wire the
// edit-wire command collected.
#pragma once

#include <acarray.h>
#include <acui.h>
#include <dbid.h>

#include "BtnColor.h"
#include "KorvelExport.h"

// Dialog "编辑导线" and its controls.
const int IDD_BJDX = 235;
const int IDC_BJDX_LINETYPE = 6283;
const int IDC_BJDX_LINETYPEBTN = 6019;  // the host's line type dialog
const int IDC_BJDX_CHKLINETYPE = 6010;
const int IDC_BJDX_CHKLAYER = 6013;
const int IDC_BJDX_LAYER = 6012;
const int IDC_BJDX_CHKCOLOR = 6011;
const int IDC_BJDX_COLOR = 6172;
const int IDC_BJDX_CHKWIDTH = 6014;
const int IDC_BJDX_WIDTH = 6281;
const int IDC_BJDX_WIDTHSPIN = 6282;
const int IDC_BJDX_CHKLOOP = 6015;
const int IDC_BJDX_LOOPBTN = 6023;
const int IDC_BJDX_LOOP = 6009;
const int IDC_BJDX_LOOPSPIN = 6168;
const int IDC_BJDX_CHKSIZE = 6017;
const int IDC_BJDX_SIZE = 6341;
const int IDC_BJDX_CHKDIM = 6016;
const int IDC_BJDX_DIMBTN = 6018;  // "导线标注>>"
const int IDC_BJDX_DIM = 32873;
const int IDC_BJDX_PICK = 6280;
const int IDC_BJDX_OK = 3;      // "确定"
const int IDC_BJDX_CANCEL = 4;  // "取消"

// A wire property that could not be written, named with %s.
#define VALMO_BJDX_WRITE_ERROR "\n属性\"%s\"写入失败！"

// The wire properties that "更改回路", "更改规格" and "更改标注" store.
#define VALMO_BJDX_LOOP_PROP "回路"
#define VALMO_BJDX_SIZE_PROP "规格"
#define VALMO_BJDX_DIM_PROP "标注"

class KORVEL_API CDlgBjdx : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgBjdx)

 public:
  enum { IDD = IDD_BJDX };

  CDlgBjdx(AcDbObjectId idLine, CWnd* pParent = NULL);
  ~CDlgBjdx() override;

  CEdit m_editLineType;
  AcDbObjectId m_idLine;
  CBtnColor m_btnColor;
  CComboBox m_cmbLayer;
  CButton m_chkLineType, m_chkLayer, m_chkColor, m_chkWidth, m_chkLoop, m_chkSpec, m_chkDim;
  CEdit m_editWidth;
  CEdit m_editDim;
  CComboBox m_cmbSpec;
  // The wires to edit; the caller fills it before DoModal.
  AcArray<AcDbObjectId> m_ids;
  CString m_strLineType;
  CString m_strLayer;
  int m_nColor;
  double m_dLineWeight;
  CString m_strSpec;
  CString m_strDim;
  int m_bLineType, m_bLayer, m_bColor, m_bWidth, m_bLoop, m_bSpec, m_bDim;
  CAcUiBitmapButton m_btnPick;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLineTypeDialog();
  afx_msg void OnDimDialog();
  afx_msg void OnPick();
  afx_msg void OnChecks();
  afx_msg void OnChangeLineType();
  afx_msg void OnSelchangeLayer();
  afx_msg void OnChangeWidth();
  afx_msg void OnSelchangeSize();
  DECLARE_MESSAGE_MAP()

 private:
  void showLine();
  void fillLists();
  // The wire's properties that the ticked "回路", "规格" and "标注" boxes change; false when one cannot be written.
  bool storeWireProps(AcDbObjectId id);
};
