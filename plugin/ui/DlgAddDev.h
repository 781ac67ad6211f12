// CDlgAddDev: adds a device kind that the catalogue lacks, from its block name and the type, model and maker the
// designer gives; after OK its name member holds the new catalogue ID.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

struct tagTwDevTbl;

// Dialog "新增设备" and its controls.
const int IDD_ADDDEV = 234;
const int IDC_ADDDEV_NAME = 214;   // read-only: the block name
const int IDC_ADDDEV_TYPE = 219;   // the device type
const int IDC_ADDDEV_MODEL = 215;  // the model
const int IDC_ADDDEV_MAKER = 222;  // the maker, chosen from the maker table or typed
const int IDC_ADDDEV_POINTS = 3;   // opens the block's connection points

// The maker code stored when the maker table has no rows.
#define VALMO_DEFAULT_FACTORY "DEFAULT"

class KORVEL_API CDlgAddDev : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgAddDev)

 public:
  enum { IDD = IDD_ADDDEV };

  explicit CDlgAddDev(CWnd* pParent = NULL);
  ~CDlgAddDev() override;

  // In: the device's block name. Out after OK: the decimal text of the catalogue row added for it.
  CString m_strName;
  CEdit m_edtName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Adds the row and ends with IDOK; ends with IDCANCEL, adding nothing, when the row cannot be added.
  void OnOK() override;
  afx_msg void OnConnectPoints();
  DECLARE_MESSAGE_MAP()

 private:
  void fillMakers();
  // The catalogue row the fields describe, without its ID; the caller owns it.
  tagTwDevTbl* newRow();
};
