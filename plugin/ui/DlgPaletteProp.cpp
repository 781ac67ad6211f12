// The palette strip: the device size box writes plan/devScale as soon as it is left with a new size a plan can take;
// the check box sets the wire-breaking flag of the array placements, which is not kept.
#include "DlgPaletteProp.h"

#include <cstdlib>

#include "GloableVar.h"
#include "LayoutDlgFrame.h"

namespace {

// Two decimals, as the box has always shown, unless they would lose the size: then as many digits as the size
// needs, so that what is stored is what was taken (0.004 must not come back as 0.00).
CString formatScale(double scale) {
  CString text;
  text.Format("%.2lf", scale);
  for (int digits = 1; digits <= 9 && float(atof(text)) != float(scale); ++digits) text.Format("%.*g", digits, scale);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPaletteProp, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgPaletteProp, CAcUiDialog)
ON_EN_KILLFOCUS(IDC_PALETTE_DEVSCALE, OnKillFocusDevScale)
ON_BN_CLICKED(IDC_PALETTE_BREAKLINE, OnBreakLine)
END_MESSAGE_MAP()

CDlgPaletteProp::CDlgPaletteProp(CWnd* pParent) : CAcUiDialog(IDD_PALETTE_PROP, pParent) {}

CDlgPaletteProp::~CDlgPaletteProp() {}

BOOL CDlgPaletteProp::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  ShowSettings();
  return TRUE;
}

void CDlgPaletteProp::OnOK() { OnKillFocusDevScale(); }

void CDlgPaletteProp::OnCancel() { ShowSettings(); }

void CDlgPaletteProp::ShowSettings() {
  if (GetSafeHwnd() == NULL) return;
  SetDlgItemText(IDC_PALETTE_DEVSCALE, formatScale(g_CGloableVar.devScale));
  CheckDlgButton(IDC_PALETTE_BREAKLINE, g_CGloableVar.breakLine ? BST_CHECKED : BST_UNCHECKED);
}

// A size no plan can take (0 or less, vanishing, endless), or no number, gives the box the size in force back; the size
// in force, typed again, is not written.
void CDlgPaletteProp::OnKillFocusDevScale() {
  CString text;
  GetDlgItemText(IDC_PALETTE_DEVSCALE, text);
  const double scale = atof(text);
  const CString stored = formatScale(scale);
  if (!(scale >= VALMO_DEVSCALE_MIN && scale <= VALMO_DEVSCALE_MAX) || stored == formatScale(g_CGloableVar.devScale)) {
    ShowSettings();
    return;
  }
  g_CGloableVar.devScale = float(scale);
  CLayoutDlgFrame::WriteSetting(VALMO_PLAN_SECTION, VALMO_PLAN_DEVSCALE, stored);
  ShowSettings();
}

void CDlgPaletteProp::OnBreakLine() {
  g_CGloableVar.breakLine = IsDlgButtonChecked(IDC_PALETTE_BREAKLINE) == BST_CHECKED ? 1 : 0;
}
