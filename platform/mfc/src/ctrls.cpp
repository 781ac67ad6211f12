// The basic controls of MFC: CStatic, CButton, CEdit, CScrollBar, CListBox and CComboBox over the Windows control
// classes, with the owner-drawn ones drawing themselves through the reflected WM_DRAWITEM.
#include <afxwin.h>

#include "itemtext.h"

// Wraps the basic Windows control classes in CWnd subclasses. Each Create here passes its window
// class name and the caller's style to CWnd::Create, and item queries then go to the control as
// messages. Painting runs the other way: a WM_DRAWITEM reflected to an owner-drawn static or
// button reaches OnChildNotify, which hands the draw structure to DrawItem.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// The reflected WM_DRAWITEM of an owner-drawn static or button: the control draws the item and answers TRUE.
template <class Control>
BOOL DrawReflectedItem(Control& control, LPARAM lParam, LRESULT* pResult) {
  control.DrawItem((LPDRAWITEMSTRUCT)lParam);
  // The LRESULT is the answer to the message itself, while the return value says that the message
  // was handled. A caller that needs no LRESULT may pass NULL.
  if (pResult != NULL) *pResult = TRUE;
  return TRUE;
}

}  // namespace

CStatic::CStatic() = default;
CStatic::~CStatic() = default;

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Draws nothing, yet OnChildNotify still reports the item as handled, so an owner-drawn static
// stays blank until a derived class overrides this.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  return DrawReflectedItem(*this, lParam, pResult);
}

CButton::CButton() = default;
CButton::~CButton() = default;

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  return DrawReflectedItem(*this, lParam, pResult);
}

CEdit::CEdit() = default;
CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // An edit control has no caption, so NULL leaves it empty at first.
  return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

CScrollBar::CScrollBar() = default;
CScrollBar::~CScrollBar() = default;

CListBox::CListBox() = default;
CListBox::~CListBox() = default;

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  rString = pfmfc::ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  // The answer packs two values: the low word is the nearest item's index and the high word is
  // nonzero when the point lies outside the client area. For example, 0x00010004 gives item 4 with
  // bOutside TRUE.
  DWORD result = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELONG(pt.x, pt.y));
  bOutside = HIWORD(result) != 0;
  return LOWORD(result);
}

CComboBox::CComboBox() = default;
CComboBox::~CComboBox() = default;

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  rString = pfmfc::ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
