// The text of a list box or combo box item, read through the box's length and text messages.
#pragma once

#include <afxwin.h>

namespace pfmfc {

// Empty for an index out of range.
inline CString ItemText(HWND hWndCtrl, UINT lengthMessage, UINT textMessage, int index) {
  CString text;
  int length = (int)::SendMessage(hWndCtrl, lengthMessage, (WPARAM)index, 0);
  if (length < 0) return text;
  ::SendMessage(hWndCtrl, textMessage, (WPARAM)index, (LPARAM)text.GetBufferSetLength(length));
  text.ReleaseBuffer(length);
  return text;
}

}  // namespace pfmfc
