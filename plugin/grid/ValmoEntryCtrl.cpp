// The numeric edit box, the numeric combo box and the widening combo box.
#include "ValmoEntryCtrl.h"

#include <string>

namespace {

bool IsNumberCharacter(unsigned char ch) { return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.'; }

// The characters of a text that typing into CValmoDblEdit would have let through.
std::string TypableNumberText(const char* text) {
  std::string kept;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    if (IsNumberCharacter((unsigned char)*p)) kept += *p;
  }
  return kept;
}

// Gives an empty string when the clipboard holds no text, cannot be opened or cannot be locked.
// The text is copied before the unlock because the memory belongs to the clipboard.
std::string ClipboardText(HWND hOwner) {
  std::string text;
  if (!::IsClipboardFormatAvailable(CF_TEXT) || !::OpenClipboard(hOwner)) return text;
  HANDLE data = ::GetClipboardData(CF_TEXT);
  if (const char* locked = data != NULL ? (const char*)::GlobalLock(data) : nullptr) {
    text = locked;
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

}  // namespace

// --- CValmoDblEdit ---
BEGIN_MESSAGE_MAP(CValmoDblEdit, CEdit)
ON_WM_CHAR()
ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, OnKillfocus)
ON_MESSAGE(WM_PASTE, OnPaste)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CValmoDblEdit::CValmoDblEdit() = default;
CValmoDblEdit::~CValmoDblEdit() = default;

void CValmoDblEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsNumberCharacter((unsigned char)nChar) || nChar == '\b') CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// The "0" passes through OnSetText like any other set text. Returning FALSE lets the reflected
// notification go on to the parent.
BOOL CValmoDblEdit::OnKillfocus() {
  if (GetWindowTextLength() == 0) SetWindowText("0");
  return FALSE;
}

// Replaces the edit's own paste, so unfiltered text never enters the box: "1,234 mm" goes in as
// "1234". When nothing survives the filter, the selection stays as it was; otherwise the TRUE
// makes the replacement undoable.
LRESULT CValmoDblEdit::OnPaste(WPARAM, LPARAM) {
  std::string text = TypableNumberText(ClipboardText(m_hWnd).c_str());
  if (!text.empty()) ReplaceSel(text.c_str(), TRUE);
  return 0;
}

// Hands the filtered copy straight to the default procedure; calling SetWindowText here would send
// WM_SETTEXT again and recurse. A null text sets an empty one.
LRESULT CValmoDblEdit::OnSetText(WPARAM wParam, LPARAM lParam) {
  std::string text = TypableNumberText((const char*)lParam);
  return CEdit::DefWindowProc(WM_SETTEXT, wParam, (LPARAM)text.c_str());
}

// --- CDoubleComboBox ---
BEGIN_MESSAGE_MAP(CDoubleComboBox, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnKillfocus)
ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnEditchange)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CDoubleComboBox::CDoubleComboBox() = default;
CDoubleComboBox::~CDoubleComboBox() = default;

void CDoubleComboBox::FiltrateUnFig(CString& text) {
  // Runs from the end so that a deletion never shifts a character still to be looked at. The "-"
  // is judged by its place in the unfiltered text: "a-5" becomes "5", not "-5", because the "-" is
  // at index 1 when it is tested.
  for (int i = text.GetLength() - 1; i >= 0; --i) {
    unsigned char ch = (unsigned char)text[i];
    if (!IsNumberCharacter(ch) || (ch == '-' && i != 0)) text.Delete(i);
  }
}

BOOL CDoubleComboBox::OnEditchange() {
  CString text;
  GetWindowText(text);
  FiltrateUnFig(text);
  SetWindowText(text);
  // Setting the text loses the caret position, so the caret is put at the end after each edit,
  // even one made in the middle.
  SetEditSel(text.GetLength(), text.GetLength());
  return FALSE;
}

BOOL CDoubleComboBox::OnKillfocus() {
  CString text;
  GetWindowText(text);
  FiltrateUnFig(text);
  if (text.IsEmpty()) text = "0";
  SetWindowText(text);
  return FALSE;
}

LRESULT CDoubleComboBox::OnSetText(WPARAM wParam, LPARAM lParam) {
  CString text = lParam != 0 ? (LPCSTR)lParam : "";
  FiltrateUnFig(text);
  return CComboBox::DefWindowProc(WM_SETTEXT, wParam, (LPARAM)(LPCSTR)text);
}

// --- CValmoCmb ---
BEGIN_MESSAGE_MAP(CValmoCmb, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropdown)
END_MESSAGE_MAP()

CValmoCmb::CValmoCmb() = default;
CValmoCmb::~CValmoCmb() = default;

// The control's DC has no font selected: items are measured in the DC's own font, as the list is sized.
BOOL CValmoCmb::OnDropdown() {
  CDC* pDC = GetDC();
  int widest = 0;
  CString item;
  for (int i = 0; i < GetCount(); ++i) {
    GetLBText(i, item);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32(pDC->m_hAttribDC, item, item.GetLength(), &size);
    if (size.cx > widest) widest = size.cx;
  }
  ReleaseDC(pDC);
  // Adds room for the scroll bar, an edge and 5 more pixels beside the longest item. The dropped
  // width is a minimum, so an empty or short list does not get narrower than the combo box.
  SetDroppedWidth((UINT)(widest + ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXEDGE) + 5));
  return FALSE;
}
