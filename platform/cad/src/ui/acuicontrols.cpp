// The AdUi and AcUi controls: the common controls under the host's class names; the numeric entry box reads and
// writes its number in the drawing's linear units.
#include <string>

#include "acedads.h"
#include "acui.h"

IMPLEMENT_DYNAMIC(CAdUiComboBox, CComboBox)

CAdUiComboBox::CAdUiComboBox() = default;

CAdUiComboBox::~CAdUiComboBox() = default;

IMPLEMENT_DYNAMIC(CAcUiComboBox, CAdUiComboBox)

CAcUiComboBox::CAcUiComboBox() = default;

CAcUiComboBox::~CAcUiComboBox() = default;

IMPLEMENT_DYNAMIC(CAdUiEdit, CEdit)

CAdUiEdit::CAdUiEdit() = default;

CAdUiEdit::~CAdUiEdit() = default;

IMPLEMENT_DYNAMIC(CAcUiEdit, CAdUiEdit)

CAcUiEdit::CAcUiEdit() = default;

CAcUiEdit::~CAcUiEdit() = default;

IMPLEMENT_DYNAMIC(CAcUiNumericEdit, CAcUiEdit)

CAcUiNumericEdit::CAcUiNumericEdit() = default;

CAcUiNumericEdit::~CAcUiNumericEdit() = default;

void CAcUiNumericEdit::SetRange(double vMin, double vMax) {
  m_bHasRange = true;
  m_dMinValue = vMin;
  m_dMaxValue = vMax;
}

// Blanks typed around the number are no part of it.
bool CAcUiNumericEdit::ReadValue(double& value) const {
  if (m_hWnd == NULL) return false;
  CString text;
  GetWindowText(text);
  text.Trim(" \t");
  if (text.IsEmpty()) return false;
  ads_real read = 0.0;
  if (acdbDisToF(text, -1, &read) != RTNORM) return false;
  value = read;
  return true;
}

BOOL CAcUiNumericEdit::Validate() {
  double value = 0.0;
  if (!ReadValue(value)) return FALSE;
  if (m_bHasRange && (value < m_dMinValue || value > m_dMaxValue)) return FALSE;
  return TRUE;
}

void CAcUiNumericEdit::Convert() {
  double value = 0.0;
  if (!ReadValue(value)) return;
  char converted[64] = "";
  if (acdbRToS(value, -1, -1, converted) != RTNORM) return;
  CString text;
  GetWindowText(text);
  // Only a text that changes is set: the box's owner sees no change notice for nothing.
  if (text != converted) SetWindowText(converted);
}
