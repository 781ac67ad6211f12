// The host's dialog classes for plug-ins: CAcUiDialog, a dialog made from a template of the resources it is given,
// and the AcUi controls.
#pragma once

#include <afxwin.h>

#include <vector>

#include "acuiTabChildDialog.h"
#include "adui.h"
#include "pfapi.h"

class PF_API CAcUiDialog : public CDialog {
  DECLARE_DYNAMIC(CAcUiDialog)

 public:
  // The template is taken from hDialogResource when it is given; otherwise it is looked for as CDialog does (the
  // current resource handle, the module that constructs the dialog, the program).
  explicit CAcUiDialog(UINT idd, CWnd* pParent = NULL, HINSTANCE hDialogResource = NULL)
      : CDialog(MAKEINTRESOURCE(idd), pParent, hDialogResource != NULL ? hDialogResource : PfThisModuleHandle()),
        m_hDialogResource(hDialogResource) {}
  ~CAcUiDialog() override;

  // -1 (modal) or FALSE (modeless) when the given resources hold no such template.
  INT_PTR DoModal() override;
  using CDialog::Create;
  BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL) override;

  // An interaction with the drawing editor from inside the dialog (picking points or entities): Begin hides the
  // dialog, with the dialogs that own it, and enables the window that its modal loop disabled, so that the editor
  // takes the next input; Complete (with restoreDialogs) and Cancel show them again and disable that window again.
  // Begin while an interaction runs, or Complete and Cancel without one, do nothing.
  void BeginEditorCommand();
  void CompleteEditorCommand(BOOL restoreDialogs = TRUE);
  void CancelEditorCommand();

 protected:
  HINSTANCE m_hDialogResource;

 private:
  bool TakeTemplate(LPCSTR lpszTemplateName);
  void EndEditorCommand(BOOL restoreDialogs);

  bool m_bEditorCommand = false;
  std::vector<HWND> m_hiddenForEditor;  // this dialog first, then its owners
  HWND m_hEnabledForEditor = NULL;
  HWND m_hFocusForEditor = NULL;  // the control that had the focus, given it back
};

// The AcUi combo box: attached to a dialog's combo box control through data exchange (DDX_Control).
class PF_API CAcUiComboBox : public CAdUiComboBox {
  DECLARE_DYNAMIC(CAcUiComboBox)

 public:
  CAcUiComboBox();
  ~CAcUiComboBox() override;
};

// An entry box of the host's user-interface library.
class PF_API CAcUiEdit : public CAdUiEdit {
  DECLARE_DYNAMIC(CAcUiEdit)

 public:
  CAcUiEdit();
  ~CAcUiEdit() override;
};

// An entry box for a real number, read and written in the current drawing's linear units (LUNITS, LUPREC).
class PF_API CAcUiNumericEdit : public CAcUiEdit {
  DECLARE_DYNAMIC(CAcUiNumericEdit)

 public:
  CAcUiNumericEdit();
  ~CAcUiNumericEdit() override;

  // Bounds (both included) that Validate asks of the value from now on; without a call any value passes.
  void SetRange(double vMin, double vMax);
  // TRUE when the whole text is one real number in the drawing's units and lies within the range.
  BOOL Validate();
  // Rewrites a text that reads as a number in the drawing's current units and precision; other text stays.
  void Convert();

 private:
  bool ReadValue(double& value) const;

  bool m_bHasRange = false;
  double m_dMinValue = 0.0;
  double m_dMaxValue = 0.0;
};
