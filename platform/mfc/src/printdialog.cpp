// CPrintDialog and CPrintInfo over the print dialog of commdlg.
#include <cstring>

#include "afxext.h"

// Wraps PrintDlgA around one PRINTDLG structure that is reused from call to call. The dialog
// object owns the device context returned in it, deleting it before each new call and in the
// destructor. CPrintInfo owns a CPrintDialog and keeps its page limits there.
IMPLEMENT_DYNAMIC(CPrintDialog, CObject)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  std::memset(&m_pd, 0, sizeof m_pd);
  m_pd.lStructSize = sizeof m_pd;
  m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
  m_pd.nFromPage = m_pd.nMinPage = 1;
  m_pd.nToPage = m_pd.nMaxPage = 0xFFFF;
  m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
  if (m_pd.hDC != NULL) ::DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal() {
  if (m_pd.hDC != NULL) ::DeleteDC(m_pd.hDC);
  m_pd.hDC = NULL;
  m_pd.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : NULL;
  return ::PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
  if (m_pd.hDC != NULL) ::DeleteDC(m_pd.hDC);
  m_pd.hDC = NULL;
  const DWORD flags = m_pd.Flags;
  m_pd.Flags |= PD_RETURNDEFAULT | PD_RETURNDC;
  const BOOL got = ::PrintDlgA(&m_pd);
  // The added flags are taken back, since PD_RETURNDEFAULT left in place would make a later
  // DoModal return without showing the dialog.
  m_pd.Flags = flags;
  return got;
}

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE)),
      m_bDirect(FALSE),
      m_bPreview(FALSE),
      m_bContinuePrinting(TRUE),
      m_nCurPage(1),
      m_nNumPreviewPages(0),
      m_lpUserData(NULL),
      m_nOffsetPage(0) {
  SetMinPage(1);
  SetMaxPage(0xFFFF);
}

CPrintInfo::~CPrintInfo() { delete m_pPD; }
