// CDlgPropEdit: the layout of one device's property labels: a label's style chosen in the fields, its place
// clicked into a preview of the device; OK stores each label's style on the device and draws the shown ones.
#pragma once

#include <acarray.h>
#include <acui.h>
#include <adslib.h>
#include <dbid.h>

#include "FontMod.h"
#include "KorvelExport.h"
#include "ValmoBtnBlkView.h"

class AcDbEntity;
class AcDbText;
class AcDbMText;

// Dialog "属性编辑" and its controls.
const int IDD_PROPEDIT = 266;
const int IDC_PROPEDIT_PROP = 279;
const int IDC_PROPEDIT_HEIGHT = 270;
const int IDC_PROPEDIT_WIDTH = 271;
const int IDC_PROPEDIT_WIDFACTOR = 273;
const int IDC_PROPEDIT_ROTATION = 272;
const int IDC_PROPEDIT_STYLE = 276;
const int IDC_PROPEDIT_LAYER = 275;
const int IDC_PROPEDIT_COLOR = 274;
const int IDC_PROPEDIT_HOR = 268;
const int IDC_PROPEDIT_VER = 269;
const int IDC_PROPEDIT_SAMPLE = 282;
const int IDC_PROPEDIT_SHOW = 267;
const int IDC_PROPEDIT_ATTRIB = 278;
const int IDC_PROPEDIT_SINGLE = 218;
const int IDC_PROPEDIT_MULTI = 277;
const int IDC_PROPEDIT_ADD = 219;
const int IDC_PROPEDIT_DELETE = 281;
const int IDC_PROPEDIT_VIEWALL = 280;
const int IDC_PROPEDIT_SAMEKIND = 283;
const int IDC_PROPEDIT_GROUP = 284;
const int IDC_PROPEDIT_PREFIX = 286;
const int IDC_PROPEDIT_SUFFIX = 287;
const int IDC_PROPEDIT_PREVIEW = 257;

#define VALMO_PROPEDIT_VALUE_ERROR "值设置错误！"
#define VALMO_PROPEDIT_ALIGN_ERROR "文字对齐方式设置错误!"
#define VALMO_PROPEDIT_MEMORY_ERROR "内存分配时出错！"
#define VALMO_PROPEDIT_GROUP_ERROR "属性成组错误!"
// A label whose property could not be written, named with %s.
#define VALMO_PROPEDIT_WRITE_ERROR "属性\"%s\"写入失败！"

class KORVEL_API CDlgPropEdit : public CDialog {
  DECLARE_DYNAMIC(CDlgPropEdit)

 public:
  enum { IDD = IDD_PROPEDIT };

  explicit CDlgPropEdit(CWnd* pParent = NULL);
  ~CDlgPropEdit() override;

  // The device (a block reference or a wire); set before DoModal.
  AcDbObjectId m_devId;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeProp();
  afx_msg LRESULT OnBtnBlkView(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  afx_msg void OnChangeHeight();
  afx_msg void OnChangeWidth();
  afx_msg void OnChangeWidFactor();
  afx_msg void OnChangeRotation();
  afx_msg void OnSelchangeHor();
  afx_msg void OnSelchangeVer();
  afx_msg void OnClickedShow();
  afx_msg void OnClickedViewAll();
  afx_msg void OnClickedGroup();
  DECLARE_MESSAGE_MAP()

 protected:
  // A click into the preview at that drawing point: adds a label there or removes the one under it.
  void clickAt(const AcGePoint3d& pt);

  CComboBox m_cmbProp;
  CAcUiNumericEdit m_edtHeight;
  CAcUiNumericEdit m_edtWidth;
  CAcUiNumericEdit m_edtWidFactor;
  CAcUiAngleEdit m_edtRotation;
  CAcUiStringComboBox m_cmbStyle;
  CAcUiStringComboBox m_cmbLayer;
  CAcUiStringComboBox m_cmbHor;
  CAcUiStringComboBox m_cmbVer;
  CAcUiColorComboBox m_cmbColor;
  CButton m_chkShow, m_chkAttrib, m_rdoSingle, m_rdoMulti, m_rdoAdd, m_rdoDelete, m_chkViewAll, m_chkSameKind,
      m_chkGroup;
  CEdit m_edtSample, m_edtPrefix, m_edtSuffix;
  CValmoBtnBlkView m_preview;

  CStringArray m_groupMembers;
  CString m_groupText;
  CStringArray m_groupNames;
  AcArray<resbuf*> m_groupLists;
  AcArray<AcDbMText*> m_mtexts;
  AcArray<AcDbText*> m_texts;
  AcArray<struFontMod*> m_textMods;
  AcArray<struFontMod*> m_mtextMods;
  // The property each shown label belongs to, index for index with the label arrays: a label keeps its property,
  // whatever value its record carries.
  CStringArray m_textProps;
  CStringArray m_mtextProps;
  CString m_strSample;

 private:
  bool isWire() const;
  void showDevice();
  void showStyle(const CString& strName);
  void showStoredLabels(bool bAll);
  void showStoredLabel(const CString& strApp, bool bAll);
  void addLabel(const AcGePoint3d& pt);
  void removeLabel(const AcGePoint3d& pt);
  void appendLabel(AcDbEntity* pLabel, struFontMod* pMod, const CString& strProp);
  void dropLabels();
  void dropLabelsOf(const CString& strProp);
  void eraseText(int i);
  void unshow(AcDbEntity* pLabel);
  void eraseMText(int i);
  bool readFields(struFontMod& mod);
  bool finishGroup();
  bool writeLabels();
  bool writeLabel(const CString& strProp, struFontMod mod, AcArray<AcDbObjectId>& drawn);
  void hideRemovedLabels();
  void writeGroups();
};
