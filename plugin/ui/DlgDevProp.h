// CDlgDevProp: the properties of one placed device: six fixed ones chosen from the code tables, the others one
// value at a time, each kept as the device's label style record of that property; "编辑" opens the labels' layout.
#pragma once

#include <afxwin.h>

#include <dbid.h>

#include "FontMod.h"
#include "KorvelExport.h"

// Dialog "设备属性" and its controls.
const int IDD_DEVPROP = 265;
const int IDC_DEVPROP_STATE = 211;
const int IDC_DEVPROP_MODEL = 212;
const int IDC_DEVPROP_FLOOR = 218;
const int IDC_DEVPROP_SERIAL = 208;
const int IDC_DEVPROP_CLASS = 213;
const int IDC_DEVPROP_TYPE = 214;
const int IDC_DEVPROP_PROPNAME = 242;   // the device's other properties
const int IDC_DEVPROP_PROPVALUE = 265;  // the value of the one chosen in 242
const int IDC_DEVPROP_APPLY = 210;      // "应 用": stores 265
const int IDC_DEVPROP_EDIT = 266;       // "编辑": the attribute editing dialog

// A property whose record could not be written, named with %s.
#define VALMO_DEVPROP_WRITE_ERROR "属性\"%s\"写入失败！"

class KORVEL_API CDlgDevProp : public CDialog {
  DECLARE_DYNAMIC(CDlgDevProp)

 public:
  enum { IDD = IDD_DEVPROP };

  CDlgDevProp(AcDbObjectId devId, CWnd* pParent = NULL);
  ~CDlgDevProp() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnEditAttributes();
  afx_msg void OnSelchangeClass();
  afx_msg void OnSelchangeType();
  afx_msg void OnSelchangePropName();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 protected:
  AcDbObjectId m_devId;
  CComboBox m_cmbState;
  CComboBox m_cmbModel;
  CComboBox m_cmbFloor;
  CEdit m_edtSerial;
  CComboBox m_cmbClass;
  CComboBox m_cmbType;
  CComboBox m_cmbPropName;
  CEdit m_edtPropValue;

 private:
  void fillCodeLists();
  void showStoredValue(const CString& strName, const CString& strValue);
  // The device's record of the property; false when it has none that reads whole.
  bool readStyle(const CString& strName, struFontMod& style) const;
  // The property's record with the value in it (the default style when none reads); false, reported, when the
  // record cannot be written.
  bool storeValue(const CString& strName, const CString& strValue);
};
