// The AdUi and AcUi controls: the common controls under the host's class names; the numeric entry box reads and
// writes its number in the drawing's linear units.
#include <algorithm>
#include <string>

#include "aced.h"
#include "acedads.h"
#include "acui.h"

namespace {

// The number typed in the box, read by the parser of its units; blanks typed around it are no part of it.
bool readTypedValue(const CWnd& box, int (*parse)(const char*, int, ads_real*), double& value) {
  // The value is written only on full success; with no window, blank text or text the parser
  // rejects, the caller's variable keeps what it had.
  if (box.m_hWnd == NULL) return false;
  CString text;
  box.GetWindowText(text);
  text.Trim(" \t");
  if (text.IsEmpty()) return false;
  ads_real read = 0.0;
  // Unit mode -1 makes the parser use the drawing's current units instead of a fixed format.
  if (parse(text, -1, &read) != RTNORM) return false;
  value = read;
  return true;
}

// Both limits belong to the range: with 0 to 10, the value 10 passes and 10.5 does not. Until
// SetRange has been called, bHasRange lets any number through.
bool withinRange(bool bHasRange, double value, double dMin, double dMax) {
  return !bHasRange || (value >= dMin && value <= dMax);
}

// Only a text that changes is set: the box's owner sees no change notice for nothing.
void showConverted(CWnd& box, const char* converted) {
  CString text;
  box.GetWindowText(text);
  if (text != converted) box.SetWindowText(converted);
}

}  // namespace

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

bool CAcUiNumericEdit::ReadValue(double& value) const { return readTypedValue(*this, acdbDisToF, value); }

// Empty or unreadable text is invalid even when no range is set, since ReadValue has to succeed
// first. The text in the box is left as typed.
BOOL CAcUiNumericEdit::Validate() {
  double value = 0.0;
  return ReadValue(value) && withinRange(m_bHasRange, value, m_dMinValue, m_dMaxValue) ? TRUE : FALSE;
}

// Rewrites what was typed in the current linear units and precision, which the two -1 arguments
// select. Text that does not parse stays as it is, and the range is not checked, so Validate has
// to be called separately.
void CAcUiNumericEdit::Convert() {
  double value = 0.0;
  char converted[64] = "";
  if (ReadValue(value) && acdbRToS(value, -1, -1, converted) == RTNORM) showConverted(*this, converted);
}

IMPLEMENT_DYNAMIC(CAcUiAngleEdit, CAcUiEdit)

CAcUiAngleEdit::CAcUiAngleEdit() = default;

CAcUiAngleEdit::~CAcUiAngleEdit() = default;

void CAcUiAngleEdit::SetRange(double vMin, double vMax) {
  m_bHasRange = true;
  m_dMinValue = vMin;
  m_dMaxValue = vMax;
}

// The parser returns radians, so the limits given to SetRange must be radians too: with decimal
// degrees as the current unit, a typed 90 is compared as about 1.5708.
bool CAcUiAngleEdit::ReadValue(double& value) const { return readTypedValue(*this, acdbAngToF, value); }

BOOL CAcUiAngleEdit::Validate() {
  double value = 0.0;
  return ReadValue(value) && withinRange(m_bHasRange, value, m_dMinValue, m_dMaxValue) ? TRUE : FALSE;
}

void CAcUiAngleEdit::Convert() {
  double value = 0.0;
  char converted[64] = "";
  if (ReadValue(value) && acdbAngToS(value, -1, -1, converted) == RTNORM) showConverted(*this, converted);
}

IMPLEMENT_DYNAMIC(CAcUiStringComboBox, CAcUiComboBox)

CAcUiStringComboBox::CAcUiStringComboBox() = default;

CAcUiStringComboBox::~CAcUiStringComboBox() = default;

namespace {

const int kColorByBlock = 0;
const int kColorByLayer = 256;
// The item that opens the colour dialog carries no colour.
const DWORD_PTR kOtherColorItem = DWORD_PTR(-1);

// Ordered by colour number starting from 1, so colour 5 is found at index 4.
const char* const kStandardColorNames[] = {"红", "黄", "绿", "青", "蓝", "洋红", "白"};

CString colorName(int color) {
  if (color == kColorByLayer) return "随层";
  if (color == kColorByBlock) return "随块";
  if (color >= 1 && color <= 7) return kStandardColorNames[color - 1];
  CString name;
  name.Format("颜色 %d", color);
  return name;
}

}  // namespace

IMPLEMENT_DYNAMIC(CAcUiColorComboBox, CAcUiComboBox)

BEGIN_MESSAGE_MAP(CAcUiColorComboBox, CAcUiComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

CAcUiColorComboBox::CAcUiColorComboBox() = default;

CAcUiColorComboBox::~CAcUiColorComboBox() = default;

// The base class goes first. The window handle is already attached by now, so the list can be
// filled before the dialog's own code asks for a colour.
void CAcUiColorComboBox::PreSubclassWindow() {
  CAcUiComboBox::PreSubclassWindow();
  FillStandardColors();
}

// Each item keeps its colour number as item data, and lookups go by that number, not by the text.
// The item for the dialog is added last because AddColorToMRU inserts just ahead of the final
// item.
void CAcUiColorComboBox::FillStandardColors() {
  ResetContent();
  for (int color : {kColorByLayer, kColorByBlock, 1, 2, 3, 4, 5, 6, 7}) {
    const int item = AddString(colorName(color));
    SetItemData(item, DWORD_PTR(color));
  }
  const int other = AddString("选择颜色...");
  SetItemData(other, kOtherColorItem);
}

// Returns -1 for the dialog item as well as for an index out of range, so the -1 that GetCurSel
// gives when nothing is selected can be passed straight in.
int CAcUiColorComboBox::GetItemColor(int item) {
  if (m_hWnd == NULL || item < 0 || item >= GetCount()) return -1;
  const DWORD_PTR data = GetItemData(item);
  return data == kOtherColorItem ? -1 : int(data);
}

int CAcUiColorComboBox::FindItemByColor(int color) {
  if (m_hWnd == NULL) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemColor(i) == color) return i;
  }
  return -1;
}

// Returns the item of the colour, adding one only if the list lacks it; numbers outside 0 to 256
// give -1. In the fresh list of ten items colour 30 is inserted at index 9, which pushes the
// dialog item to 10. Existing items are neither reordered nor dropped.
int CAcUiColorComboBox::AddColorToMRU(int color) {
  if (m_hWnd == NULL || color < kColorByBlock || color > kColorByLayer) return -1;
  const int found = FindItemByColor(color);
  if (found >= 0) return found;
  const int item = InsertString(GetCount() - 1, colorName(color));
  SetItemData(item, DWORD_PTR(color));
  return item;
}

void CAcUiColorComboBox::SetCurrentItemColor(int color) {
  const int item = AddColorToMRU(color);
  if (item < 0) return;
  // SetCurSel sends no CBN_SELCHANGE, so selecting from code does not come back into OnSelChange.
  SetCurSel(item);
  m_nLastColor = color;
}

int CAcUiColorComboBox::GetCurrentItemColor() { return GetItemColor(GetCurSel()); }

BOOL CAcUiColorComboBox::OnSelChange() {
  const int item = GetCurSel();
  if (item >= 0 && GetItemData(item) == kOtherColorItem) {
    // The dialog starts from the last real colour, because the current item is now the one without
    // a colour. On cancel the selection returns to that colour, so the dialog item does not remain
    // selected.
    int color = m_nLastColor;
    if (acedSetColorDialog(color, true, 7))
      SetCurrentItemColor(color);
    else
      SetCurSel(FindItemByColor(m_nLastColor));
  } else if (item >= 0) {
    m_nLastColor = GetItemColor(item);
  }
  return FALSE;  // the owner hears of the change as well
}

IMPLEMENT_DYNAMIC(CAcUiBitmapButton, CButton)

CAcUiBitmapButton::CAcUiBitmapButton() = default;

CAcUiBitmapButton::~CAcUiBitmapButton() = default;

// Loads no image: the button becomes owner-drawn, and DrawItem paints its face. The old type bits
// are cleared first because the button type is a single value within that mask, not a set of
// independent flags.
BOOL CAcUiBitmapButton::AutoLoad() {
  if (m_hWnd == NULL) return FALSE;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  Invalidate(TRUE);
  return TRUE;
}

// A raised face with the host's pick arrow: a black arrow head pointing up and left, and its tail.
void CAcUiBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rect(lpDrawItemStruct->rcItem);
  const bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  pDC->Draw3dRect(&rect, ::GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                  ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
  // Leaves 3 pixels free on each side of the shorter dimension. An 18 by 18 button gets a size of
  // 12: head corners at offsets (0,0), (8,4) and (4,8), tail from (6,6) to (12,12). Under 10
  // pixels only the face is drawn.
  const int size = std::min(rect.Width(), rect.Height()) - 6;
  if (size < 4) return;
  const int x = rect.left + (rect.Width() - size) / 2 + (pressed ? 1 : 0);
  const int y = rect.top + (rect.Height() - size) / 2 + (pressed ? 1 : 0);
  const POINT head[] = {{x, y}, {x + size * 2 / 3, y + size / 3}, {x + size / 3, y + size * 2 / 3}};
  CBrush black(RGB(0, 0, 0));
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush* pOldBrush = pDC->SelectObject(&black);
  CPen* pOldPen = pDC->SelectObject(&pen);
  pDC->Polygon(head, 3);
  pDC->MoveTo(x + size / 2, y + size / 2);
  pDC->LineTo(x + size, y + size);
  // The former pen and brush go back into the device context before the local ones are destroyed,
  // as GDI objects must not be deleted while selected.
  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldBrush);
}
