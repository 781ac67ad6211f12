// CDlgDevSel: picks one value of a wire annotation's part from the code table of its kind; after OK m_strSel holds
// it.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog of the value picker (its caption is the kind) and its controls.
const int IDD_DEVSEL = 209;
const int IDC_DEVSEL_LIST = 6196;
const int IDC_DEVSEL_DESC = 6197;
const int IDC_DEVSEL_ADD = 6194;
const int IDC_DEVSEL_DELETE = 6195;
const int IDC_DEVSEL_SORT = 6010;

// The kinds of value, each the picker's caption.
#define VALMO_DEVSEL_MODEL "导线型号"
#define VALMO_DEVSEL_METHOD "配线方式"
#define VALMO_DEVSEL_SIZE "导线规格"
#define VALMO_DEVSEL_SITE "敷设位置"
#define VALMO_DEVSEL_LOOP "回路编号"

class KORVEL_API CDlgDevSel : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgDevSel)

 public:
  enum { IDD = IDD_DEVSEL };

  CDlgDevSel(CString strKind, CWnd* pParent = NULL, HINSTANCE hInstance = NULL);
  ~CDlgDevSel() override;

  CString m_strKind;
  CListBox m_lstItems;
  CStatic m_stcDesc;
  // After OK: the value chosen.
  CString m_strSel;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSelchangeItems();
  DECLARE_MESSAGE_MAP()

 private:
  void fillItems();
  CString describe(const CString& item) const;
};
