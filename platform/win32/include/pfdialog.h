// The dialog manager's interface inside the platform: what MFC's own modal loop needs to run a dialog as the
// dialog manager's loop does. Only platform code and tests include this header.
#pragma once

#include "windialog.h"
#include "windows.h"

// Whether EndDialog was called for the dialog, and with what result.
PF_API BOOL PfIsDialogEnded(HWND hDlg, INT_PTR* result);

// The template a dialog was made from; null for a window that is not a dialog of the dialog manager.
PF_API const PfDialogTemplate* PfDialogTemplateOf(HWND hDlg);

// A modal loop calls this once the dialog is shown and its queue was empty for the first time: the automation of
// windows answers the dialog (its handler, a queued answer, or IDCANCEL when nothing answers it).
PF_API void PfDialogModalIdle(HWND hDlg);

// The class name of dialog boxes ("#32770", as Windows names it).
#define PF_DIALOG_CLASS "#32770"
// The edit part of a simple or drop-down combo box has this control id, as on Windows.
#define PF_COMBO_EDIT_ID 1001
