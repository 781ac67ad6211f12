// The print dialog: the user's choice (print, to which file, on which paper) comes from the automation queue.
#include <commdlg.h>
#include <pfautomation.h>
#include <pflog.h>
#include <pfprinter.h>
#include <windows.h>

// Fills a printer setup from the queued answer, or keeps the default setup when PD_RETURNDEFAULT
// is given, and reports it through the caller's structure. No answer, a cancelling one and an
// unreadable one all return FALSE with the structure unchanged.
BOOL PrintDlgA(LPPRINTDLGA lppd) {
  if (lppd == nullptr || lppd->lStructSize != sizeof(PRINTDLGA)) return FALSE;
  if (lppd->Flags & (PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK)) {
    PfLog("PrintDlg: hook procedures need dialog windows, which this platform lacks");
    return FALSE;
  }
  PfPrinterSetup setup;
  if (!(lppd->Flags & PD_RETURNDEFAULT)) {
    PfRequest request;
    request.kind = PF_ASK_PRINTDLG;
    request.key = "打印";
    request.choices = {"IDOK", "IDCANCEL"};
    bool cancelled = false;
    if (!PfAutomationAsk(request)) {
      PfLog("PrintDlg [%s]: no answer, cancelled", request.key.c_str());
      return FALSE;
    }
    if (!PfReadPrinterAnswer(request.answer, setup, &cancelled)) {
      PfLog("PrintDlg [%s]: %s", request.key.c_str(),
            cancelled ? "cancelled" : ("the answer \"" + request.answer + "\" is no choice; cancelled").c_str());
      return FALSE;
    }
    PfLog("PrintDlg [%s] -> %s", request.key.c_str(), request.answer.c_str());
  }
  // Cleared first, so the flag reflects this choice and not what the caller passed in.
  lppd->Flags &= ~PD_PRINTTOFILE;
  if (!setup.output.empty()) lppd->Flags |= PD_PRINTTOFILE;
  // PD_RETURNIC gets the same kind of context as PD_RETURNDC; with neither flag hDC becomes null.
  lppd->hDC = (lppd->Flags & (PD_RETURNDC | PD_RETURNIC)) ? PfCreatePrinterDC(setup) : NULL;
  if (lppd->nCopies == 0) lppd->nCopies = 1;
  return TRUE;
}
