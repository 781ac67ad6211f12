// MFC's common dialogs that the system uses: the print dialog, over PrintDlg (answered through the automation
// queue here, see commdlg.h), handing out a DC of the chosen printer.
#pragma once

#include <commdlg.h>

#include "afxwin.h"

class PF_API CPrintDialog : public CObject {
  DECLARE_DYNAMIC(CPrintDialog)

 public:
  explicit CPrintDialog(BOOL bPrintSetupOnly,
                        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                        CWnd* pParentWnd = NULL);
  // Deletes the printer DC it still holds.
  ~CPrintDialog() override;
  CPrintDialog(const CPrintDialog&) = delete;
  CPrintDialog& operator=(const CPrintDialog&) = delete;

  // IDOK with the printer DC made (GetPrinterDC), or IDCANCEL.
  virtual INT_PTR DoModal();
  // The DC of the chosen printer, still the dialog's (deleted with it); null before an OK.
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // The printer the platform offers when nothing was chosen (PD_RETURNDEFAULT); FALSE when it cannot be had.
  BOOL GetDefaults();
  BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }

  PRINTDLG m_pd;

 private:
  CWnd* m_pParentWnd;
};
