// CDlgPaletteProp: the one-line strip at the top of each block palette tab. It edits, at once and for every later
// placement, the device block size (kept in the settings file) and whether wires under a new block are broken.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Template "palette strip" and its controls.
const int IDD_PALETTE_PROP = 255;
const int IDC_PALETTE_DEVSCALE = 233;   // "图块尺寸："
const int IDC_PALETTE_BREAKLINE = 237;  // "打断块下线"

// Where the device size is kept in sysconfig.ini.
#define VALMO_PLAN_SECTION "plan"
#define VALMO_PLAN_DEVSCALE "devScale"

class KORVEL_API CDlgPaletteProp : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgPaletteProp)

 public:
  enum { IDD = IDD_PALETTE_PROP };

  explicit CDlgPaletteProp(CWnd* pParent = NULL);
  ~CDlgPaletteProp() override;

  // Puts the settings in force into the box and the check box: another tab's strip may have changed them.
  void ShowSettings();

 protected:
  BOOL OnInitDialog() override;
  // Enter takes the size typed and Esc gives the box the size in force back; the strip stays, as a tab's part.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnKillFocusDevScale();
  afx_msg void OnBreakLine();
  DECLARE_MESSAGE_MAP()
};
