// CDlgInfoSet: the connection-point dialog, where the designer places the input and output points of device blocks,
// one block definition at a time.
#pragma once

#include <afxwin.h>

#include <acarray.h>
#include <dbid.h>

#include "KorvelExport.h"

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

class KORVEL_API CDlgInfoSet : public CDialog {
  DECLARE_DYNAMIC(CDlgInfoSet)

 public:
  enum { IDD = IDD_INFOSET };

  // The block table records to edit, copied.
  CDlgInfoSet(AcArray<AcDbObjectId> blockIds, CWnd* pParent);
  explicit CDlgInfoSet(CWnd* pParent);
  // Leaves point display plain (PDMODE 0) and releases the markers.
  ~CDlgInfoSet() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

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
};
