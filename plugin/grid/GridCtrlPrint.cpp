// CGridCtrl: printing (pages laid out in character units, a page header with the window's caption, the fixed rows
// and columns repeated on every page, a footer with the page number and the date) and delimited text files.
#include <afxdlgs.h>
#include <afxext.h>
#include <mbstring.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GridCtrl.h"

namespace {

// The text against which the printer font's average character width is measured: its first 52 characters.
const char kCharSizeSample[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
const int kCharSizeSampleLength = 52;

const UINT kPrintDialogFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION;
const UINT kHeaderCentre = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
const UINT kHeaderRight = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
const UINT kFooterLeft = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
const UINT kLoadedColumnFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

const char kSaveFailed[] = "Unable to save grid list";
const char kLoadFailed[] = "Unable to load grid data";

CString AppTitle() {
  char title[256] = "";
  ::LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, title, sizeof title);
  return title;
}

// The text of the nearest window, from this one up through its parents, that has one.
CString NearestWindowText(const CWnd* pWnd) {
  CString text;
  for (HWND hWnd = pWnd->GetSafeHwnd(); hWnd != NULL && text.IsEmpty(); hWnd = ::GetParent(hWnd)) {
    char buffer[512] = "";
    ::GetWindowTextA(hWnd, buffer, sizeof buffer);
    text = buffer;
  }
  return text;
}

// a * b / c rounded to the nearest integer, as MulDiv computes it; -1 for a zero divisor.
int ScaleRounded(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = (long long)a * b;
  const long long half = (c > 0 ? c : -c) / 2;
  return (int)(((product >= 0) == (c > 0) ? product + (c > 0 ? half : -half) : product - (c > 0 ? half : -half)) / c);
}

// A bold copy of a font for the page header and footer.
void CreateBoldCopy(CFont& font, CFont& bold) {
  LOGFONT log;
  font.GetLogFont(&log);
  log.lfWeight = FW_BOLD;
  bold.CreateFontIndirect(&log);
}

// Walks the rows (or columns) from `first` with the page-count rule: a page holds rows until their heights pass the
// page height, and the row that passes it starts the next page. The first row of page `target`.
template <typename Size>
int FirstOfPage(int first, int count, int target, int pageSize, Size size) {
  int page = 1, sum = 0, index = first;
  for (; index < count && page < target; index++) {
    sum += size(index);
    if (sum > pageSize) {
      page++;
      sum = size(index);
      if (page == target) break;
    }
  }
  return index;
}

}  // namespace

// ========================================== Printing ==========================================

void CGridCtrl::PrintGrid(CPrintDialog* pPrntDialog) {
  std::unique_ptr<CPrintDialog> ownDialog;
  if (pPrntDialog == NULL) {
    ownDialog.reset(new CPrintDialog(FALSE, kPrintDialogFlags));
    if (ownDialog->DoModal() != IDOK) return;
    pPrntDialog = ownDialog.get();
  }
  CDC dc;
  if (!dc.Attach(pPrntDialog->GetPrinterDC())) return;
  dc.m_bPrinting = TRUE;
  CString strTitle = AppTitle();
  if (strTitle.IsEmpty()) strTitle = NearestWindowText(this);
  DOCINFO di = {};
  di.cbSize = sizeof di;
  di.lpszDocName = strTitle;
  CPrintInfo info;
  info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
  // StartDoc answers SP_ERROR (not 0) when it fails: only a job number counts as a start.
  BOOL bPrintingOK = dc.StartDoc(&di) > 0;
  BeginPrinting(&dc, &info);
  for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && bPrintingOK; page++) {
    dc.StartPage();
    info.m_nCurPage = page;
    PrintPage(&dc, &info);
    bPrintingOK = dc.EndPage() > 0;
  }
  EndPrinting(&dc, &info);
  if (bPrintingOK)
    dc.EndDoc();
  else
    dc.AbortDoc();
  dc.Detach();
}

void CGridCtrl::BeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (pDC == NULL || pInfo == NULL) return;
  CDC* pCurrentDC = GetDC();
  if (pCurrentDC == NULL) return;
  const CSize printerDpi(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
  const CSize screenDpi(pCurrentDC->GetDeviceCaps(LOGPIXELSX), pCurrentDC->GetDeviceCaps(LOGPIXELSY));

  m_PrinterFont.DeleteObject();
  m_PrinterFont.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  m_CharSize = CDC::FromHandle(pDC->m_hAttribDC)->GetTextExtent(kCharSizeSample, kCharSizeSampleLength);
  m_CharSize.cx /= kCharSizeSampleLength;

  m_PaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  const int nMarginsWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  if (m_bWysiwygPrinting) {
    m_LogicalPageSize.cx = m_PaperSize.cx * screenDpi.cx / printerDpi.cx * 3 / 4;
    m_LogicalPageSize.cy = m_PaperSize.cy * screenDpi.cy / printerDpi.cy * 3 / 4;
  } else {
    m_LogicalPageSize.cx = GetTotalWidth() + nMarginsWidth;
    m_LogicalPageSize.cy = ScaleRounded(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx);
  }
  m_nPageHeight =
      m_LogicalPageSize.cy - GetFixedRowHeight() - (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy;

  m_nNumPages = 1;
  int sum = 0;
  for (int row = m_nFixedRows; row < m_nRows; row++) {
    sum += GetRowHeight(row);
    if (sum > m_nPageHeight) {
      m_nNumPages++;
      sum = GetRowHeight(row);
    }
  }
  m_nPageWidth = m_LogicalPageSize.cx - GetFixedColumnWidth() - nMarginsWidth;
  m_nPageMultiplier = 1;
  if (m_bWysiwygPrinting) {
    sum = 0;
    for (int col = m_nFixedCols; col < m_nCols; col++) {
      sum += GetColumnWidth(col);
      if (sum > m_nPageWidth) {
        m_nPageMultiplier++;
        sum = GetColumnWidth(col);
      }
    }
    m_nNumPages *= m_nPageMultiplier;
  }
  pInfo->SetMaxPage(m_nNumPages);
  pInfo->m_nCurPage = 1;
  ReleaseDC(pCurrentDC);
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::EndPrinting(CDC*, CPrintInfo*) { m_PrinterFont.DeleteObject(); }

void CGridCtrl::PrintCellLines(CDC* pDC, int nRow, int nCol, const CRect& rect, BOOL bFirstRowOfPage) {
  if (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_HORZ) {
    const int left = rect.left - (nCol != 0 ? 1 : 0);
    pDC->MoveTo(left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    if (nRow == 0) {
      pDC->MoveTo(left, rect.top);
      pDC->LineTo(rect.right, rect.top);
    }
  }
  if (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_VERT) {
    pDC->MoveTo(rect.right, rect.top - (bFirstRowOfPage ? 0 : 1));
    pDC->LineTo(rect.right, rect.bottom);
    if (nCol == 0) {
      pDC->MoveTo(rect.left, rect.top);
      pDC->LineTo(rect.left, rect.bottom);
    }
  }
}

void CGridCtrl::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
  if (pDC == NULL || pInfo == NULL) return;
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  const int nMarginsWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(m_LogicalPageSize);
  pDC->SetViewportExt(m_PaperSize);
  pDC->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, 0);

  pInfo->m_rectDraw.SetRect(0, 0, m_LogicalPageSize.cx - nMarginsWidth, m_nHeaderHeight * m_CharSize.cy);
  PrintPageHeader(pDC, pInfo);
  pDC->OffsetWindowOrg(0, -m_nHeaderHeight * m_CharSize.cy);
  pDC->OffsetWindowOrg(0, -m_nGap * m_CharSize.cy);
  pDC->OffsetWindowOrg(0, -GetFixedRowHeight());

  // The page's band of rows and, printing as shown, its part of the columns.
  const int nCurPage = (int)pInfo->m_nCurPage;
  const int nBand = nCurPage / m_nPageMultiplier + (nCurPage % m_nPageMultiplier ? 1 : 0);
  const int nColPage = nCurPage % m_nPageMultiplier ? nCurPage % m_nPageMultiplier : m_nPageMultiplier;
  m_nCurrPrintRow =
      FirstOfPage(m_nFixedRows, m_nRows, nBand, m_nPageHeight, [this](int row) { return GetRowHeight(row); });
  m_nPrintColumn =
      FirstOfPage(m_nFixedCols, m_nCols, nColPage, m_nPageWidth, [this](int col) { return GetColumnWidth(col); });

  PrintHeaderColumns(pDC, pInfo);
  pInfo->m_rectDraw.bottom = GetFixedRowHeight();
  pDC->OffsetWindowOrg(0, GetFixedRowHeight());
  m_nPageWidth += GetFixedColumnWidth();
  if (nColPage == 1) {
    const int nPrintColumn = m_nPrintColumn;
    m_nPrintColumn = 0;
    PrintHeaderRows(pDC, pInfo);
    m_nPrintColumn = nPrintColumn;
  } else {
    PrintHeaderRows(pDC, pInfo);
  }
  m_nPageWidth -= GetFixedColumnWidth();
  pDC->OffsetWindowOrg(-GetFixedColumnWidth(), -GetFixedRowHeight());

  if (m_nCurrPrintRow >= m_nRows) {
    pDC->SelectObject(pOldFont);
    return;
  }
  CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
  CRect rect;
  rect.bottom = -1;
  const int nFirstRow = m_nCurrPrintRow;
  for (; m_nCurrPrintRow < m_nRows; m_nCurrPrintRow++) {
    const int row = m_nCurrPrintRow;
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(row) - 1;
    if (rect.bottom > m_nPageHeight) break;
    rect.right = -1;
    for (int col = m_nPrintColumn; col < m_nCols; col++) {
      rect.left = rect.right + 1;
      rect.right = rect.left + GetColumnWidth(col) - 1;
      if (rect.right > m_nPageWidth) break;
      CGridCellBase* pCell = GetCell(row, col);
      if (pCell != NULL) pCell->PrintCell(pDC, row, col, rect);
      PrintCellLines(pDC, row, col, rect, row == nFirstRow);
    }
  }
  pDC->SelectObject(pOldPen);

  pInfo->m_rectDraw.bottom = m_nFooterHeight * m_CharSize.cy;
  pDC->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, m_nFooterHeight * m_CharSize.cy - m_LogicalPageSize.cy);
  PrintPageFooter(pDC, pInfo);
  pDC->SetWindowOrg(0, 0);
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintPageHeader(CDC* pDC, CPrintInfo* pInfo) {
  const CString strRight = AppTitle();
  const CString strCentre = NearestWindowText(this);
  CFont boldFont;
  CreateBoldCopy(m_PrinterFont, boldFont);
  CFont* pOldFont = pDC->SelectObject(&boldFont);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rect = pInfo->m_rectDraw;
  if (!strCentre.IsEmpty()) pDC->DrawText(strCentre, &rect, kHeaderCentre);
  if (!strRight.IsEmpty()) pDC->DrawText(strRight, &rect, kHeaderRight);
  pDC->SetBkMode(nOldMode);
  pDC->SelectObject(pOldFont);
  CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
  pDC->MoveTo(rect.left, rect.bottom);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->SelectObject(pOldPen);
}

void CGridCtrl::PrintPageFooter(CDC* pDC, CPrintInfo* pInfo) {
  CString strLeft;
  strLeft.Format("Page %d of %d", (int)pInfo->m_nCurPage, (int)pInfo->GetMaxPage());
  const CString strRight = CTime::GetCurrentTime().Format("%c");
  CRect rect = pInfo->m_rectDraw;
  CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
  pDC->MoveTo(rect.left, rect.top);
  pDC->LineTo(rect.right, rect.top);
  pDC->SelectObject(pOldPen);
  CFont boldFont;
  CreateBoldCopy(m_PrinterFont, boldFont);
  CFont* pOldFont = pDC->SelectObject(&boldFont);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  if (!strLeft.IsEmpty()) pDC->DrawText(strLeft, &rect, kFooterLeft);
  if (!strRight.IsEmpty()) pDC->DrawText(strRight, &rect, kHeaderRight);
  pDC->SetBkMode(nOldMode);
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintHeaderRows(CDC* pDC, CPrintInfo*) {
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
  CRect rect;
  rect.bottom = -1;
  BOOL bFirstPrintedCell = TRUE;
  for (int row = 0; row < m_nFixedRows; row++) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(row) - 1;
    rect.right = -1;
    if (m_nPrintColumn >= m_nFixedCols) {
      BOOL bCornerFlag = bFirstPrintedCell;  // the corner leaves the first-cell flag as it found it
      PrintHeaderRowCells(0, m_nFixedCols, row, rect, pDC, bCornerFlag);
    }
    PrintHeaderRowCells(m_nPrintColumn, m_nCols, row, rect, pDC, bFirstPrintedCell);
  }
  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintHeaderRowCells(int nFirstCol, int nEndCol, int nRow, CRect& rect, CDC* pDC,
                                    BOOL& bFirstPrintedCell) {
  for (int col = nFirstCol; col < nEndCol; col++) {
    rect.left = rect.right + 1;
    rect.right = rect.left + GetColumnWidth(col) - 1;
    if (rect.right > m_nPageWidth) return;
    CGridCellBase* pCell = GetCell(nRow, col);
    if (pCell != NULL) pCell->PrintCell(pDC, nRow, col, rect);
    PrintCellLines(pDC, nRow, col, rect, nRow == 0);
    if (bFirstPrintedCell && (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_VERT)) {
      pDC->MoveTo(rect.left - 1, rect.top - (nRow == 0 ? 0 : 1));
      pDC->LineTo(rect.left - 1, rect.bottom);
      bFirstPrintedCell = FALSE;
    }
  }
}

void CGridCtrl::PrintHeaderColumns(CDC* pDC, CPrintInfo*) {
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
  CRect rect;
  rect.right = -1;
  BOOL bFirst = TRUE;
  for (int col = 0; col < m_nFixedCols; col++) {
    rect.left = rect.right + 1;
    rect.right = rect.left + GetColumnWidth(col) - 1;
    rect.bottom = -1;
    for (int row = m_nCurrPrintRow; row < m_nRows; row++) {
      rect.top = rect.bottom + 1;
      rect.bottom = rect.top + GetRowHeight(row) - 1;
      if (rect.bottom > m_nPageHeight) break;
      CGridCellBase* pCell = GetCell(row, col);
      if (pCell != NULL) pCell->PrintCell(pDC, row, col, rect);
      PrintCellLines(pDC, row, col, rect, row == m_nCurrPrintRow);
      if (bFirst && (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_HORZ)) {
        pDC->MoveTo(rect.left, rect.top - 1);
        pDC->LineTo(rect.right, rect.top - 1);
      }
      bFirst = FALSE;
    }
  }
  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::SetPrintMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                                int nBottomMargin, int nGap) {
  if (nHeaderHeight >= 0) m_nHeaderHeight = nHeaderHeight;
  if (nFooterHeight >= 0) m_nFooterHeight = nFooterHeight;
  if (nLeftMargin >= 0) m_nLeftMargin = nLeftMargin;
  if (nRightMargin >= 0) m_nRightMargin = nRightMargin;
  if (nTopMargin >= 0) m_nTopMargin = nTopMargin;
  if (nBottomMargin >= 0) m_nBottomMargin = nBottomMargin;
  if (nGap >= 0) m_nGap = nGap;
}

void CGridCtrl::GetPrintMargins(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin,
                                int& nTopMargin, int& nBottomMargin, int& nGap) const {
  nHeaderHeight = m_nHeaderHeight;
  nFooterHeight = m_nFooterHeight;
  nLeftMargin = m_nLeftMargin;
  nRightMargin = m_nRightMargin;
  nTopMargin = m_nTopMargin;
  nBottomMargin = m_nBottomMargin;
  nGap = m_nGap;
}

// ========================================== Text files ==========================================

namespace {

// What ends a record of a delimited text file, as Windows programs write and read it.
const char kRecordEnd[] = "\r\n";

// Appends a cell's text as a field of a delimited file: quoted, with its quotes doubled, when it holds the
// separator, a quote or a line end, so that it reads back whole (as spreadsheet programs read such files). The text
// is looked at byte by byte, as it is read back: a double-byte character whose second byte is the separator is
// quoted too.
void AppendField(std::string& out, const char* text, char chSeparator) {
  const char* end = text + std::strlen(text);
  const bool special = std::find_if(text, end, [chSeparator](char c) {
                         return c == chSeparator || c == '"' || c == '\n' || c == '\r';
                       }) != end;
  if (!special) {
    out.append(text, end);
    return;
  }
  out += '"';
  for (const char* p = text; p != end; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  out += '"';
}

// The records of a delimited text, each handed to `take` as its fields: fields split at the separator, records at
// line feeds; a quoted field runs to its closing quote, separators and line ends inside it, a doubled quote standing
// for one. A separator at the very end of the text starts no field; an empty line is one empty field. The fields'
// storage is reused from record to record.
template <class Take>
void ForEachRecord(const std::string& text, char chSeparator, Take take) {
  std::vector<std::string> record;
  size_t fields = 0;  // fields of the record so far
  auto field = [&]() -> std::string& {
    if (fields == record.size()) record.emplace_back();
    return record[fields];
  };
  auto endField = [&]() { ++fields; };
  auto endRecord = [&]() {
    take(record, fields);
    for (size_t f = 0; f < fields; f++) record[f].clear();
    fields = 0;
  };
  bool inRecord = false, fieldStarted = false;
  for (size_t i = 0; i < text.size();) {
    inRecord = true;
    if (!fieldStarted && text[i] == '"') {
      // A quoted field: up to the quote that is not doubled.
      fieldStarted = true;
      std::string& out = field();
      for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
          out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          out += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      continue;
    }
    // Plain characters up to the next separator or line feed; the second byte of a double-byte character is no
    // separator, whatever its value.
    size_t stop = i;
    while (stop < text.size() && text[stop] != chSeparator && text[stop] != '\n')
      stop += _ismbblead((unsigned char)text[stop]) && stop + 1 < text.size() ? 2 : 1;
    stop = std::min(stop, text.size());
    field().append(text, i, stop - i);
    fieldStarted = true;
    if (stop == text.size()) break;
    i = stop + 1;
    endField();
    fieldStarted = false;
    if (text[stop] == '\n') {
      endRecord();
      inRecord = false;
    } else if (i == text.size()) {
      endRecord();
      inRecord = false;
    }
  }
  if (inRecord) {
    field();
    endField();
    endRecord();
  }
}

}  // namespace

BOOL CGridCtrl::SaveText(LPCSTR szFileName, char chSeparator) {
  CStdioFile file;
  CFileException error;
  // Binary, with the record ends written out: line ends inside a quoted cell are written as the cell holds them.
  if (!file.Open(szFileName, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary, &error)) {
    error.ReportError();
    return FALSE;
  }
  // The lines are written in blocks of about 64 KB rather than one by one.
  const size_t kBlock = 1 << 16;
  try {
    std::string block;
    block.reserve(kBlock + 4096);
    for (int row = 0; row < m_nRows; row++) {
      // Rows lie anywhere in memory once sorted: the row object, its cell array and its cells are fetched into
      // the cache a few rows ahead, in turn.
      if (row + 8 < m_nRows) __builtin_prefetch(m_RowData[row + 8]);
      if (row + 4 < m_nRows && m_RowData[row + 4] != NULL) __builtin_prefetch(m_RowData[row + 4]->GetData());
      if (GRID_ROW* pAhead = row + 2 < m_nRows ? m_RowData[row + 2] : NULL)
        for (INT_PTR k = 0; k < pAhead->GetSize(); k++) __builtin_prefetch(pAhead->GetAt(k));
      for (int col = 0; col < m_nCols; col++) {
        CGridCellBase* pCell = GetCell(row, col);
        LPCSTR text = pCell == NULL ? NULL : pCell->GetText();
        AppendField(block, text == NULL ? "" : text, chSeparator);
        if (col < m_nCols - 1)
          block += chSeparator;
        else
          block += kRecordEnd;
      }
      if (block.size() >= kBlock || row == m_nRows - 1) {
        file.Write(block.data(), (UINT)block.size());
        block.clear();
      }
    }
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    file.Abort();
    AfxMessageBox(kSaveFailed);
    return FALSE;
  }
  return TRUE;
}

BOOL CGridCtrl::LoadText(LPCSTR szFileName, char chSeparator) {
  if (m_bVirtualMode) return FALSE;
  CStdioFile file;
  CFileException error;
  if (!file.Open(szFileName, CFile::modeRead | CFile::typeText, &error)) {
    error.ReportError();
    return FALSE;
  }
  // The whole file is read before the grid changes, so that a failed read leaves the grid as it was.
  std::string text;
  try {
    text.reserve((size_t)file.GetLength());
    char buffer[1 << 16];
    for (UINT read; (read = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, read);
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    file.Abort();
    AfxMessageBox(kLoadFailed);
    return FALSE;
  }
  // Drawing is held off while the rows go in, so that the scroll bars are worked out once over all of them rather
  // than once per row over the rows so far.
  const BOOL bAllowDraw = m_bAllowDraw;
  m_bAllowDraw = FALSE;
  DeleteAllItems();
  bool first = true;
  ForEachRecord(text, chSeparator, [&](const std::vector<std::string>& fields, size_t count) {
    if (first) {
      first = false;
      for (size_t i = 0; i < count; i++) InsertColumn(fields[i].c_str(), kLoadedColumnFormat, -1);
      return;
    }
    const int row = InsertRow(count == 0 ? "" : fields[0].c_str(), -1);
    for (size_t i = 1; i < count && row >= 0 && (int)i < m_nCols; i++) SetCellText(row, (int)i, fields[i].c_str());
  });
  AllowDraw(bAllowDraw, FALSE);
  FitAllColumnWidths(m_nAutoSizeColumnStyle);
  return TRUE;
}
