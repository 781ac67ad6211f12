// The host's user-interface base for plug-in windows: the keep-focus query and the AdUi controls.
#pragma once

#include <afxwin.h>

#include "pfapi.h"

// Sent by the host to a modeless dialog that holds the keyboard focus before the host takes the focus back (it
// reads the next command-line item, or the mouse moved over the drawing view): a nonzero answer keeps the focus in
// the dialog.
#define WM_ACAD_MFC_BASE (WM_USER + 0x6D00)
#define WM_ACAD_KEEPFOCUS (WM_ACAD_MFC_BASE + 1)

// A combo box of the host's look; it behaves as the common control it is attached to.
class PF_API CAdUiComboBox : public CComboBox {
  DECLARE_DYNAMIC(CAdUiComboBox)

 public:
  CAdUiComboBox();
  ~CAdUiComboBox() override;
};

// An entry box of the host's look; it behaves as the common control it is attached to.
class PF_API CAdUiEdit : public CEdit {
  DECLARE_DYNAMIC(CAdUiEdit)

 public:
  CAdUiEdit();
  ~CAdUiEdit() override;
};
