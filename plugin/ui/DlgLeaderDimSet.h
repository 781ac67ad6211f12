// CDlgLeaderDimSet: composes a wire annotation from coded parts and keeps a history of annotations in table DevDim
// (g_DevDimMap). After OK m_strDimText holds the annotation.
#pragma once

#include <acui.h>

#include "CodeTables.h"
#include "KorvelExport.h"

// Dialog "导线标注" and its controls.
const int IDD_LEADERDIMSET = 208;
const int IDC_LEADERDIM_MODELBTN = 6018;
const int IDC_LEADERDIM_MODEL = 6007;
const int IDC_LEADERDIM_ICON1 = 6280;
const int IDC_LEADERDIM_NORMAL = 6022;  // "普通"
const int IDC_LEADERDIM_ZR = 6023;      // "阻燃"
const int IDC_LEADERDIM_NH = 6128;      // "耐火"
const int IDC_LEADERDIM_METHODBTN = 6021;
const int IDC_LEADERDIM_METHOD = 6016;
const int IDC_LEADERDIM_SITEBTN = 6019;
const int IDC_LEADERDIM_SITE = 6008;
const int IDC_LEADERDIM_TUBEBTN = 6020;
const int IDC_LEADERDIM_TUBE = 6017;
const int IDC_LEADERDIM_SIZEBTN = 6193;
const int IDC_LEADERDIM_SIZE = 6010;
const int IDC_LEADERDIM_LOOPBTN = 6024;
const int IDC_LEADERDIM_LOOP = 1015;
const int IDC_LEADERDIM_LOOPSPIN = 6168;
const int IDC_LEADERDIM_TEXT = 6009;   // the composed annotation, read-only
const int IDC_LEADERDIM_SHORT = 6358;  // "简标(只标型号和规格）"
const int IDC_LEADERDIM_ADD = 6194;
const int IDC_LEADERDIM_DELETE = 6195;
const int IDC_LEADERDIM_HISTORY = 6415;
const int IDC_LEADERDIM_STATIC = 6207;
const int IDC_LEADERDIM_ICON2 = 6281;

// The grade codes of table DevGrade and the grade texts of an annotation.
#define VALMO_GRADE_NORMAL_CODE "1"
#define VALMO_GRADE_ZR_CODE "2"
#define VALMO_GRADE_NH_CODE "3"
#define VALMO_GRADE_NORMAL "普通"
#define VALMO_GRADE_ZR "ZR"
#define VALMO_GRADE_NH "NH"

class KORVEL_API CDlgLeaderDimSet : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgLeaderDimSet)

 public:
  enum { IDD = IDD_LEADERDIMSET };

  explicit CDlgLeaderDimSet(CWnd* pParent = NULL, HINSTANCE hInstance = NULL);
  ~CDlgLeaderDimSet() override;

  CListBox m_lstHistory;
  CEdit m_editModel;
  CEdit m_editMethod;
  CEdit m_editSite;
  CEdit m_editLoop;
  CEdit m_editDimText;
  CButton m_chkShort;
  struLeaderDimSpec m_spec;
  CEdit m_editTubeDia;
  CEdit m_editSpec;
  // After OK: the annotation shown.
  CString m_strDimText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPickModel();
  afx_msg void OnPickMethod();
  afx_msg void OnPickSite();
  afx_msg void OnPickSize();
  afx_msg void OnPickLoop();
  afx_msg void OnTubeDia();
  afx_msg void OnGrade();
  afx_msg void OnShort();
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnSelchangeHistory();
  DECLARE_MESSAGE_MAP()

 private:
  // The text the designer picks from the code table of that kind; empty when the picker was cancelled.
  CString pick(const char* kind);
  void showRow(const tagTwDevDim& row);
  void showText();
  CString dimText();
  tagTwDevDim* newRow();
};
