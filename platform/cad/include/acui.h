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

// An entry box for an angle, read and written in the current drawing's angular units (AUNITS, AUPREC) as
// acdbAngToF and acdbAngToS read and write it; the value is in radians.
class PF_API CAcUiAngleEdit : public CAcUiEdit {
  DECLARE_DYNAMIC(CAcUiAngleEdit)

 public:
  CAcUiAngleEdit();
  ~CAcUiAngleEdit() override;

  // Bounds in radians (both included) that Validate asks of the value from now on; without a call any angle passes.
  void SetRange(double vMin, double vMax);
  // TRUE when the whole text is one angle in the drawing's units and lies within the range.
  BOOL Validate();
  // Rewrites a text that reads as an angle in the drawing's current units and precision; other text stays.
  void Convert();

 private:
  bool ReadValue(double& value) const;

  bool m_bHasRange = false;
  double m_dMinValue = 0.0;
  double m_dMaxValue = 0.0;
};

// A combo box of texts (text styles, layers, named choices): the plain combo box under the host's class name.
class PF_API CAcUiStringComboBox : public CAcUiComboBox {
  DECLARE_DYNAMIC(CAcUiStringComboBox)

 public:
  CAcUiStringComboBox();
  ~CAcUiStringComboBox() override;
};

// The host's colour list: "随层" (256), "随块" (0), the seven standard colours by name and "选择颜色...", which
// opens the host's colour dialog; a colour chosen there, or set by its owner, joins the list as "颜色 n". Each
// item's data is its colour index. The list is made when the box is attached to its control.
class PF_API CAcUiColorComboBox : public CAcUiComboBox {
  DECLARE_DYNAMIC(CAcUiColorComboBox)

 public:
  CAcUiColorComboBox();
  ~CAcUiColorComboBox() override;

  // The item of the colour (added when the list lacks it) made current; -1 for no colour index (below 0, above 256).
  void SetCurrentItemColor(int color);
  // The colour index of the current item; -1 without one.
  int GetCurrentItemColor();
  int GetItemColor(int item);
  // The item of the colour index, -1 when the list lacks it.
  int FindItemByColor(int color);
  // Adds the colour before "选择颜色..." unless the list has it; its item.
  int AddColorToMRU(int color);

 protected:
  void PreSubclassWindow() override;
  // Choosing "选择颜色..." opens the host's colour dialog; cancelling it goes back to the colour shown before.
  afx_msg BOOL OnSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  void FillStandardColors();
  int m_nLastColor = 256;
};

// A push button that shows a small picture instead of its caption: AutoLoad gives it the host's pick-arrow
// picture, the button of dialogs that pick a point or an entity in the drawing.
class PF_API CAcUiBitmapButton : public CButton {
  DECLARE_DYNAMIC(CAcUiBitmapButton)

 public:
  CAcUiBitmapButton();
  ~CAcUiBitmapButton() override;

  // Makes the attached button owner-drawn with the pick-arrow picture; FALSE when no button is attached.
  BOOL AutoLoad();
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};
