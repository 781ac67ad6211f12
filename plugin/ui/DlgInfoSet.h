// CDlgInfoSet: the connection-point dialog, where the designer places the input and output points of device blocks,
// one block definition at a time, by clicking on a preview of it.
#pragma once

#include <afxwin.h>

#include <acarray.h>
#include <dbid.h>
#include <gepnt3d.h>

#include "KorvelExport.h"
#include "ValmoBtnBlkView.h"

class AcDbBlockReference;

// Dialog "设备信息设置" and its controls.
const int IDD_INFOSET = 264;
const int IDC_INFOSET_NAME = 245;     // the block definitions by name
const int IDC_INFOSET_EDIT = 261;     // editing on or off
const int IDC_INFOSET_ADD = 263;      // a click adds a point
const int IDC_INFOSET_DELETE = 264;   // a click removes a point
const int IDC_INFOSET_INPUT = 218;    // new points are input points
const int IDC_INFOSET_OUTPUT = 262;   // new points are output points
const int IDC_INFOSET_PREVIEW = 257;  // where the block preview sits
const int IDC_INFOSET_CONFIRM = 258;  // saves the points and closes

#define VALMO_INFOSET_ASK_SAVE "保存更改？"
#define VALMO_INFOSET_WRITE_FAILED "连接点没能写入块定义，请检查图块是否被锁定或已删除！"

// The marker blocks the dialog makes in the drawing, named as the applications that keep the points.
const double VALMO_MARKER_RADIUS = 0.2;   // of the marker's circle, and how near a removing click must be
const double VALMO_MARKER_ARM = 0.1;      // half the length of the cross in it
const int VALMO_INPUT_MARKER_COLOR = 10;  // red
const int VALMO_OUTPUT_MARKER_COLOR = 0;  // by block

class KORVEL_API CDlgInfoSet : public CDialog {
  DECLARE_DYNAMIC(CDlgInfoSet)

 public:
  enum { IDD = IDD_INFOSET };

  // The block table records to edit, copied.
  CDlgInfoSet(AcArray<AcDbObjectId> blockIds, CWnd* pParent);
  explicit CDlgInfoSet(CWnd* pParent);
  // Releases the markers; the point display (PDMODE) stays as the user has it.
  ~CDlgInfoSet() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnDestroy();
  afx_msg void OnSelchangeName();
  afx_msg void OnIgnoredOk();
  afx_msg void OnConfirm();
  afx_msg void OnClickedEdit();
  afx_msg LRESULT OnBtnBlkView(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CValmoBtnBlkView m_preview;
  CComboBox m_cmbName;
  AcArray<AcDbObjectId> m_blockIds;
  AcDbObjectId m_curBlockId;
  // The markers shown, in the order they were added; owned here, never in a drawing.
  AcArray<AcDbBlockReference*> m_markers;
  CButton m_chkEdit;
  CButton m_rdoAdd;
  CButton m_rdoDelete;
  CButton m_rdoInput;
  CButton m_rdoOutput;
  int m_bModified;

 private:
  void showStoredPoints();
  void addMarker(AcGePoint3d pt, bool input);
  void removeMarker(AcGePoint3d pt);
  void dropMarkers();
  // Writes the markers to the block definition as input and output points; 0, reported, when a write fails.
  int savePoints(AcDbObjectId blockId);
  CString m_strShownName;
};
