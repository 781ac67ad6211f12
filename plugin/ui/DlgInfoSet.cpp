// The connection-point dialog: its construction, controls and clean-up.
#include "DlgInfoSet.h"

#include <dbents.h>

#include "ValmoSysVar.h"

IMPLEMENT_DYNAMIC(CDlgInfoSet, CDialog)

CDlgInfoSet::CDlgInfoSet(AcArray<AcDbObjectId> blockIds, CWnd* pParent)
    : CDialog(IDD_INFOSET, pParent), m_blockIds(blockIds), m_markers(0, 8), m_bModified(0) {}

CDlgInfoSet::CDlgInfoSet(CWnd* pParent) : CDialog(IDD_INFOSET, pParent), m_markers(0, 8), m_bModified(0) {}

CDlgInfoSet::~CDlgInfoSet() {
  // The point display the dialog's preview may have changed is put back to plain dots.
  CValmoSysVar pdmode("PDMODE", 0, 0);
  for (int i = 0; i < m_markers.length(); ++i) delete m_markers[i];
  m_markers.setLogicalLength(0);
}

void CDlgInfoSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INFOSET_NAME, m_cmbName);
  DDX_Control(pDX, IDC_INFOSET_ADD, m_rdoAdd);
  DDX_Control(pDX, IDC_INFOSET_DELETE, m_rdoDelete);
  DDX_Control(pDX, IDC_INFOSET_INPUT, m_rdoInput);
  DDX_Control(pDX, IDC_INFOSET_OUTPUT, m_rdoOutput);
  DDX_Control(pDX, IDC_INFOSET_EDIT, m_chkEdit);
}
