// CDlgLeaderSet: creates, changes and deletes wire types (table DevSet, g_LeaderSetMap) and, in selection mode,
// chooses one.
#pragma once

#include <acui.h>

#include "BtnColor.h"
#include "KorvelExport.h"

struct tagTwDevSet;

// Dialog "平面图导线设置" and its controls.
const int IDD_LEADERSET = 233;
const int IDC_LEADERSET_NAME = 202;      // wire type names; a name may be typed
const int IDC_LEADERSET_LINETYPE = 203;  // line types
const int IDC_LEADERSET_LAYER = 204;     // layers
const int IDC_LEADERSET_WIDTH = 205;
const int IDC_LEADERSET_DIM = 206;  // annotation text
const int IDC_LEADERSET_WIDTHSPIN = 208;
const int IDC_LEADERSET_LTLIB = 209;  // picks a line type of the drawing
const int IDC_LEADERSET_APPLY = 210;
const int IDC_LEADERSET_COLOR = 211;
const int IDC_LEADERSET_DELETE = 213;
const int IDC_LEADERSET_DIMSET = 3;  // opens the annotation dialog

// The modes the dialog runs in.
const int VALMO_LEADERSET_EDIT = 0;    // apply keeps the dialog open; delete is offered
const int VALMO_LEADERSET_SELECT = 1;  // apply also chooses the wire type and ends with OK

class KORVEL_API CDlgLeaderSet : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgLeaderSet)

 public:
  enum { IDD = IDD_LEADERSET };

  CDlgLeaderSet(int mode, CWnd* pParent);
  ~CDlgLeaderSet() override;

  int m_nMode;
  CBtnColor m_btnColor;
  CEdit m_editDim;
  // The wire type shown; after OK the one chosen (empty when the table holds none).
  CString m_strLineName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter: the wire type shown is the one chosen.
  void OnOK() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSelchangeName();
  afx_msg void OnEditchangeName();
  afx_msg void OnApply();
  afx_msg void OnDelete();
  afx_msg void OnDimSet();
  afx_msg void OnLineTypeLib();
  DECLARE_MESSAGE_MAP()

 private:
  void fillLists();
  // Shows the wire type of that name in the boxes; 0 when the table has none of that name.
  int showLeader(const CString& name);
  // The record the boxes describe, or null (nothing stored) when its name, line type or layer is missing.
  tagTwDevSet* boxRecord();
  void storeRecord(tagTwDevSet* record);
};
