// CGridURLCell: the hyperlink cell.
#include "GridURLCell.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>

#include "GridCtrl.h"

IMPLEMENT_DYNCREATE(CGridURLCell, CGridCell)

namespace {

const char* const kUrlPrefixes[] = {
    "www.", "http:", "mailto:", "ftp:", "https:", "news:", "gopher:", "telnet:", "url:", "file:", "ftp."};

// The hand cursor's resource in the help program, whose copy the URL cells share.
const char kHelpProgram[] = "winhlp32.exe";
const int kHandCursorId = 106;

}  // namespace

CGridURLCell::CGridURLCell() : m_clrUrl(::GetSysColor(COLOR_HIGHLIGHT)), m_bLaunchUrl(TRUE) {
  m_Rect.SetRectEmpty();
  GetHandCursor();
}

BOOL CGridURLCell::HasUrl(LPCSTR str) {
  if (str == NULL) return FALSE;
  const CString text = str;
  for (const char* prefix : kUrlPrefixes)
    if (text.Find(prefix) >= 0) return TRUE;
  return FALSE;
}

HCURSOR CGridURLCell::GetHandCursor() {
  // Loaded once from the help program of the Windows folder, named by its whole path so that no file of that name
  // in the program's or the current folder is loaded in its place; its module stays loaded, so the cursor stays
  // valid. Without it, the system's own hand.
  static HCURSOR hHandCursor = NULL;
  static BOOL bTried = FALSE;
  if (!bTried) {
    bTried = TRUE;
    char szWindows[MAX_PATH];
    const UINT nLength = ::GetWindowsDirectoryA(szWindows, MAX_PATH);
    if (nLength > 0 && nLength < MAX_PATH) {
      CString strHelp = szWindows;
      if (strHelp.Right(1) != "\\") strHelp += "\\";
      strHelp += kHelpProgram;
      if (::GetFileAttributesA(strHelp) != INVALID_FILE_ATTRIBUTES) {
        HMODULE hModule = ::LoadLibraryA(strHelp);
        if (hModule != NULL) hHandCursor = ::LoadCursorA(hModule, MAKEINTRESOURCE(kHandCursorId));
      }
    }
    if (hHandCursor == NULL) hHandCursor = ::LoadCursorA(NULL, IDC_HAND);
  }
  return hHandCursor;
}

BOOL CGridURLCell::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  if (HasUrl(GetText())) SetTextClr(m_clrUrl);
  m_Rect = rect;
  return CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
}

BOOL CGridURLCell::OverURL(CPoint& pt, CString& strURL) {
  CGridCtrl* pGrid = GetGrid();
  if (pGrid == NULL) return FALSE;
  const CString text = GetText();
  const int cx = GetTextExtent(text).cx;
  const int x = pt.x + m_Rect.left;
  const DWORD format = GetFormat();
  const BOOL bOver = ((format & DT_RIGHT) && x >= m_Rect.right - cx) ||
                     ((format & DT_CENTER) && std::abs(x - m_Rect.CenterPoint().x) <= cx / 2) || x <= m_Rect.left + cx;
  if (!bOver || text.IsEmpty() || cx <= 0) return FALSE;
  // The character under the point, from the mean character width; then the blank-separated word around it.
  CString word = text;
  int textLeft = m_Rect.left;
  if (format & DT_RIGHT)
    textLeft = m_Rect.right - cx;
  else if (format & DT_CENTER)
    textLeft = m_Rect.CenterPoint().x - cx / 2;
  const int nChar = (x - textLeft) / std::max(1, cx / text.GetLength());
  if (nChar >= 0 && nChar < text.GetLength()) {
    const int nEnd = word.Find(' ', nChar);
    if (nEnd >= 0) word = word.Left(nEnd);
  }
  const int nLastBlank = word.ReverseFind(' ');
  if (nLastBlank >= 0) word = word.Mid(nLastBlank + 1);
  strURL = word;
  return HasUrl(word);
}

void CGridURLCell::OnClick(CPoint PointCellRelative) {
  CString strURL;
  if (m_bLaunchUrl && OverURL(PointCellRelative, strURL)) ::ShellExecuteA(NULL, "open", strURL, NULL, NULL, SW_SHOW);
}

BOOL CGridURLCell::OnSetCursor() {
  CGridCtrl* pGrid = GetGrid();
  if (pGrid != NULL) {
    const DWORD pos = ::GetMessagePos();
    CPoint point((short)LOWORD(pos), (short)HIWORD(pos));
    pGrid->ScreenToClient(&point);
    point -= m_Rect.TopLeft();
    CString strURL;
    HCURSOR hHand = GetHandCursor();
    if (hHand != NULL && OverURL(point, strURL)) {
      ::SetCursor(hHand);
      return TRUE;
    }
  }
  return CGridCell::OnSetCursor();
}
