// CValmoExcelApp: Excel automation through CallDispMember. Arguments are passed last-first; the objects met along a
// chain are released before each operation returns.
#include "ValmoExcelApp.h"

#include <oleauto.h>

#include "DispMember.h"

// Construction makes no COM call and starts nothing: Create does both, either called directly or
// through the first OpenWorkbook or NewWorkbook. Until then the pointers are null, which is how
// the other methods tell that there is nothing to work on.
CValmoExcelApp::CValmoExcelApp()
    : m_hResult(S_OK), m_pApplication(NULL), m_pWorkbooks(NULL), m_pWorkbook(NULL), m_bComInitialized(false) {}

// The interface pointers go before CoUninitialize, since a COM object must not be released once
// its apartment is gone. Excel is not told to quit here; that takes Quit or Close. COM is
// initialised per thread, so this must run on the thread that called Create.
CValmoExcelApp::~CValmoExcelApp() {
  ReleaseAll();
  if (m_bComInitialized) CoUninitialize();
}

// Records the outcome and hands it back, so that a return statement does both. The private helpers
// such as GetSheet and GetRange return their result unrecorded, and the public method that called
// them stores it.
HRESULT CValmoExcelApp::Store(HRESULT hr) {
  m_hResult = hr;
  return hr;
}

// Goes from the workbook up to the application, children before the parent they came from.
void CValmoExcelApp::ReleaseAll() {
  ReleaseDispatch(m_pWorkbook);
  ReleaseDispatch(m_pWorkbooks);
  ReleaseDispatch(m_pApplication);
}

// S_FALSE, COM already initialised on this thread, counts as a success and is balanced later like
// S_OK. When CoInitialize fails because the thread uses another threading model, the flag stays
// false, no CoUninitialize is owed, and the creation is still tried.
HRESULT CValmoExcelApp::Create(BOOL bVisible) {
  // A thread initialised once by this wrapper is not initialised again: each success needs its CoUninitialize.
  if (!m_bComInitialized) m_bComInitialized = SUCCEEDED(CoInitialize(NULL));
  ReleaseAll();
  HRESULT hr = CreateDispServer(u"Excel.Application", m_pApplication);
  if (FAILED(hr)) return Store(hr);
  // When only this step fails, the error is returned but the application stays held, so a later
  // OpenOrAdd uses it instead of creating another.
  return SetVisible(bVisible);
}

HRESULT CValmoExcelApp::SetVisible(BOOL bVisible) {
  if (!m_pApplication) return Store(E_FAIL);
  return Store(PutDispMember(m_pApplication, u"Visible", CValmoDispArg::Bool(bVisible != FALSE)));
}

// The workbook opened or added replaces the one held before, which is released.
HRESULT CValmoExcelApp::OpenOrAdd(LPCSTR lpszPath, BOOL bVisible) {
  // bVisible counts only when the application is created here; one already held keeps the
  // visibility it has.
  if (!m_pApplication) {
    HRESULT hr = Create(bVisible);
    if (FAILED(hr)) return hr;
  }
  // The new objects are held in locals until the call has succeeded, so a path that fails to open
  // leaves the previous workbook in place and usable.
  CValmoDispPtr workbooks, workbook;
  HRESULT hr = OpenOrAddDispItem(m_pApplication, u"Workbooks", lpszPath, workbooks, workbook);
  if (FAILED(hr)) return Store(hr);
  ReleaseDispatch(m_pWorkbooks);
  ReleaseDispatch(m_pWorkbook);
  m_pWorkbooks = workbooks.Detach();
  m_pWorkbook = workbook.Detach();
  return Store(hr);
}

HRESULT CValmoExcelApp::OpenWorkbook(LPCSTR lpszPath, BOOL bVisible) {
  // A null path must stop here, because OpenOrAdd takes null as the request for a new workbook;
  // NewWorkbook relies on that.
  if (!lpszPath) return Store(E_INVALIDARG);
  return OpenOrAdd(lpszPath, bVisible);
}

HRESULT CValmoExcelApp::NewWorkbook(BOOL bVisible) { return OpenOrAdd(NULL, bVisible); }

// The CValmoDispArg temporaries live until the end of the full expression, so what Get returns
// stays valid during the call. Moving Get into an earlier statement would leave it pointing into a
// destroyed argument.
HRESULT CValmoExcelApp::SaveAs(LPCSTR lpszPath, int nFileFormat) {
  if (!HasWorkbook()) return Store(E_FAIL);
  // Given last-first: the file format is the member's second parameter.
  return Store(CallDispMember(DISPATCH_METHOD, NULL, m_pWorkbook, u"SaveAs", 2, CValmoDispArg::I4(nFileFormat).Get(),
                              CValmoDispArg::Text(lpszPath).Get()));
}

HRESULT CValmoExcelApp::ProtectWorkbook(LPCSTR lpszPassword) {
  if (!HasWorkbook()) return Store(E_FAIL);
  return Store(
      CallDispMember(DISPATCH_METHOD, NULL, m_pWorkbook, u"Protect", 1, CValmoDispArg::Text(lpszPassword).Get()));
}

HRESULT CValmoExcelApp::UnprotectWorkbook(LPCSTR lpszPassword) {
  if (!HasWorkbook()) return Store(E_FAIL);
  return Store(
      CallDispMember(DISPATCH_METHOD, NULL, m_pWorkbook, u"Unprotect", 1, CValmoDispArg::Text(lpszPassword).Get()));
}

// The caller must have checked HasWorkbook, since m_pWorkbook is used as it is. Excel counts
// sheets from 1 in tab order, so moving a tab changes which sheet a number means.
HRESULT CValmoExcelApp::GetSheet(int nSheet, CValmoDispPtr& sheet) {
  CValmoDispPtr sheets;
  HRESULT hr = GetDispMember(m_pWorkbook, u"Sheets", sheets);
  if (SUCCEEDED(hr)) hr = GetDispMember(sheets.Get(), u"Item", sheet, CValmoDispArg::I4(nSheet).Get());
  return hr;
}

// Looks on the first sheet, whichever one is active. The range methods built on it (values, fonts,
// fills, borders, merging) therefore act on sheet 1, while the active cell methods follow the
// user's current sheet.
HRESULT CValmoExcelApp::GetRange(LPCSTR lpszRange, CValmoDispPtr& range) {
  CValmoDispPtr sheet;
  HRESULT hr = GetSheet(1, sheet);
  if (SUCCEEDED(hr)) hr = GetDispMember(sheet.Get(), u"Range", range, CValmoDispArg::Text(lpszRange).Get());
  return hr;
}

HRESULT CValmoExcelApp::ProtectSheet(int nSheet, LPCSTR lpszPassword) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr sheet;
  HRESULT hr = GetSheet(nSheet, sheet);
  if (SUCCEEDED(hr))
    hr = CallDispMember(DISPATCH_METHOD, NULL, sheet.Get(), u"Protect", 1, CValmoDispArg::Text(lpszPassword).Get());
  return Store(hr);
}

HRESULT CValmoExcelApp::UnprotectSheet(int nSheet, LPCSTR lpszPassword) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr sheet;
  HRESULT hr = GetSheet(nSheet, sheet);
  if (SUCCEEDED(hr))
    hr = CallDispMember(DISPATCH_METHOD, NULL, sheet.Get(), u"Unprotect", 1, CValmoDispArg::Text(lpszPassword).Get());
  return Store(hr);
}

// Renaming does not disturb later calls, as GetSheet finds sheets by number and not by name. Excel
// refuses a name another sheet already has, and that failure is returned.
HRESULT CValmoExcelApp::SetSheetName(int nSheet, LPCSTR lpszName) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr sheet;
  HRESULT hr = GetSheet(nSheet, sheet);
  if (SUCCEEDED(hr)) hr = PutDispMember(sheet.Get(), u"Name", CValmoDispArg::Text(lpszName));
  return Store(hr);
}

HRESULT CValmoExcelApp::SetNumberFormat(LPCSTR lpszRange, LPCSTR lpszFormat) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr range;
  HRESULT hr = GetRange(lpszRange, range);
  if (SUCCEEDED(hr)) hr = PutDispMember(range.Get(), u"NumberFormat", CValmoDispArg::Text(lpszFormat));
  return Store(hr);
}

// Excel colours hold red in the lowest byte, so 255 is pure red and 16711680 pure blue. The
// pattern is put last so that the caller's choice stands: setting a colour on an unfilled cell
// makes Excel pick a solid fill by itself.
HRESULT CValmoExcelApp::SetInterior(LPCSTR lpszRange, long lColor, int nPattern) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr range, interior;
  HRESULT hr = GetRange(lpszRange, range);
  if (SUCCEEDED(hr)) hr = GetDispMember(range.Get(), u"Interior", interior);
  if (SUCCEEDED(hr)) hr = PutDispMember(interior.Get(), u"Color", CValmoDispArg::I4(lColor));
  if (SUCCEEDED(hr)) hr = PutDispMember(interior.Get(), u"Pattern", CValmoDispArg::I4(nPattern));
  return Store(hr);
}

HRESULT CValmoExcelApp::SetFont(LPCSTR lpszRange, LPCSTR lpszFontName, int nSize, long lColor, BOOL bBold,
                                BOOL bItalic) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr range, font;
  HRESULT hr = GetRange(lpszRange, range);
  if (SUCCEEDED(hr)) hr = GetDispMember(range.Get(), u"Font", font);
  if (SUCCEEDED(hr)) hr = PutDispFont(font.Get(), lpszFontName, nSize, lColor, bBold != FALSE, bItalic != FALSE);
  return Store(hr);
}

// Excel interprets text put into Value as if it were typed: "007" becomes the number 7 and "=A1+1"
// a formula. To keep such text literal, give the range the format "@" with SetNumberFormat first.
HRESULT CValmoExcelApp::SetValue(LPCSTR lpszRange, LPCSTR lpszValue, BOOL bAutoFit, int nHorizontalAlignment) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr range;
  HRESULT hr = GetRange(lpszRange, range);
  if (SUCCEEDED(hr)) hr = PutDispMember(range.Get(), u"Value", CValmoDispArg::Text(lpszValue));
  // Fitting comes after the value is written because it measures the contents. It works on the
  // entire column, so longer entries in other rows count too. If it fails, the alignment below is
  // skipped.
  if (SUCCEEDED(hr) && bAutoFit) {
    CValmoDispPtr columns;
    hr = GetDispMember(range.Get(), u"EntireColumn", columns);
    if (SUCCEEDED(hr)) hr = CallDispMember(DISPATCH_METHOD, NULL, columns.Get(), u"AutoFit", 0);
  }
  if (SUCCEEDED(hr)) hr = PutDispMember(range.Get(), u"HorizontalAlignment", CValmoDispArg::I4(nHorizontalAlignment));
  return Store(hr);
}

// BorderAround draws only the outline of the range; lines between its inner cells are left as they
// were.
HRESULT CValmoExcelApp::SetBorder(LPCSTR lpszRange, int nLineStyle) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr range;
  HRESULT hr = GetRange(lpszRange, range);
  if (SUCCEEDED(hr))
    hr = CallDispMember(DISPATCH_METHOD, NULL, range.Get(), u"BorderAround", 1, CValmoDispArg::I4(nLineStyle).Get());
  return Store(hr);
}

// When several cells hold data, Excel keeps only the value of the upper left one.
HRESULT CValmoExcelApp::Merge(LPCSTR lpszRange) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr range;
  HRESULT hr = GetRange(lpszRange, range);
  if (SUCCEEDED(hr)) hr = CallDispMember(DISPATCH_METHOD, NULL, range.Get(), u"Merge", 0);
  return Store(hr);
}

HRESULT CValmoExcelApp::AutoFitColumns(LPCSTR lpszColumns) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr sheet, columns, entire;
  HRESULT hr = GetSheet(1, sheet);
  if (SUCCEEDED(hr)) hr = GetDispMember(sheet.Get(), u"Columns", columns, CValmoDispArg::Text(lpszColumns).Get());
  if (SUCCEEDED(hr)) hr = GetDispMember(columns.Get(), u"EntireColumn", entire);
  if (SUCCEEDED(hr)) hr = CallDispMember(DISPATCH_METHOD, NULL, entire.Get(), u"AutoFit", 0);
  return Store(hr);
}

HRESULT CValmoExcelApp::GetValue(LPCSTR lpszRange, CString& strValue) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr range;
  HRESULT hr = GetRange(lpszRange, range);
  if (FAILED(hr)) return Store(hr);
  VARIANT value;
  hr = CallDispMember(DISPATCH_PROPERTYGET, &value, range.Get(), u"Value", 0);
  if (SUCCEEDED(hr)) {
    // Converted into a local first, so the caller's string changes only when both the read and the
    // conversion succeed.
    CString text;
    hr = VariantToText(value, text);
    if (SUCCEEDED(hr)) strValue = text;
  }
  VariantClear(&value);
  return Store(hr);
}

// The data and the chart may be on different sheets. Each step runs only if the ones before it
// succeeded, and a late failure does not remove a chart already added.
HRESULT CValmoExcelApp::AddChart(LPCSTR lpszRange, LPCSTR lpszTitle, int nChartType, int nLeft, int nTop, int nWidth,
                                 int nHeight, int nDataSheet, int nChartSheet) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr dataSheet, source, chartSheet, chartObjects, chartObject, chart, chartTitle, characters, font;
  HRESULT hr = GetSheet(nDataSheet, dataSheet);
  if (SUCCEEDED(hr)) hr = GetDispMember(dataSheet.Get(), u"Range", source, CValmoDispArg::Text(lpszRange).Get());
  if (SUCCEEDED(hr)) hr = GetSheet(nChartSheet, chartSheet);
  if (SUCCEEDED(hr)) hr = GetDispMember(chartSheet.Get(), u"ChartObjects", chartObjects);
  if (SUCCEEDED(hr)) {
    VARIANT result;
    // Last-first for Left, Top, Width, Height: a chart at left 10, top 20, 300 wide and 200 high
    // is passed as 200, 300, 20, 10.
    hr = CallDispMember(DISPATCH_METHOD, &result, chartObjects.Get(), u"ADD", 4, CValmoDispArg::R8(nHeight).Get(),
                        CValmoDispArg::R8(nWidth).Get(), CValmoDispArg::R8(nTop).Get(), CValmoDispArg::R8(nLeft).Get());
    if (SUCCEEDED(hr))
      hr = chartObject.TakeFrom(result);
    else
      VariantClear(&result);
  }
  if (SUCCEEDED(hr)) hr = GetDispMember(chartObject.Get(), u"Chart", chart);
  // Named rather than a temporary because two later calls need it, ChartWizard and SetSourceData.
  // After an earlier failure it is built but not used.
  const CValmoDispArg sourceArg = CValmoDispArg::Dispatch(source.Get());
  if (SUCCEEDED(hr)) hr = CallDispMember(DISPATCH_METHOD, NULL, chart.Get(), u"ChartWizard", 1, sourceArg.Get());
  // Must precede the ChartTitle read: Excel offers that object only while HasTitle is true.
  if (SUCCEEDED(hr)) hr = PutDispMember(chart.Get(), u"HasTitle", CValmoDispArg::Bool(true));
  if (SUCCEEDED(hr)) hr = GetDispMember(chart.Get(), u"ChartTitle", chartTitle);
  if (SUCCEEDED(hr)) hr = CallDispMethod(chartTitle.Get(), u"Characters", characters);
  if (SUCCEEDED(hr)) hr = PutDispMember(characters.Get(), u"Text", CValmoDispArg::Text(lpszTitle));
  if (SUCCEEDED(hr)) hr = GetDispMember(chartTitle.Get(), u"Font", font);
  if (SUCCEEDED(hr)) hr = PutDispFont(font.Get(), "Arial", 10, 0, false, false);
  if (SUCCEEDED(hr)) hr = PutDispMember(chart.Get(), u"ChartType", CValmoDispArg::I4(nChartType));
  if (SUCCEEDED(hr))
    hr = CallDispMember(DISPATCH_METHOD, NULL, chart.Get(), u"SetSourceData", 2, CValmoDispArg::I4(1).Get(),
                        sourceArg.Get());
  return Store(hr);
}

HRESULT CValmoExcelApp::GetWorkbookApplication(CValmoDispPtr& application) {
  return GetDispMember(m_pWorkbook, u"Application", application);
}

// Rows and columns are read whole: Excel has more than 32767 rows.
HRESULT CValmoExcelApp::ReadActiveCell(IDispatch* application, long& row, long& column) {
  // ActiveCell belongs to the application's active window, which need not show sheet 1 or even the
  // workbook held here.
  CValmoDispPtr cell;
  HRESULT hr = GetDispMember(application, u"ActiveCell", cell);
  if (SUCCEEDED(hr)) hr = GetDispLong(cell.Get(), u"Row", row);
  if (SUCCEEDED(hr)) hr = GetDispLong(cell.Get(), u"Column", column);
  return hr;
}

HRESULT CValmoExcelApp::GetActiveCell(int* pRow, int* pColumn) {
  if (!HasWorkbook()) return Store(E_FAIL);
  if (!pRow || !pColumn) return Store(E_POINTER);
  CValmoDispPtr application;
  long row = 0, column = 0;
  HRESULT hr = GetWorkbookApplication(application);
  if (SUCCEEDED(hr)) hr = ReadActiveCell(application.Get(), row, column);
  // Both outputs are written together or not at all, so a failure leaves the caller's values
  // untouched.
  if (SUCCEEDED(hr)) {
    *pRow = static_cast<int>(row);
    *pColumn = static_cast<int>(column);
  }
  return Store(hr);
}

// Cells takes the row first, hence the column is passed first here: row 3, column 2 selects B3.
// Asking the application addresses the active sheet, which Select requires.
HRESULT CValmoExcelApp::SelectCell(IDispatch* application, long row, long column) {
  CValmoDispPtr cell;
  HRESULT hr =
      GetDispMember(application, u"Cells", cell, CValmoDispArg::I4(column).Get(), CValmoDispArg::I4(row).Get());
  if (SUCCEEDED(hr)) hr = CallDispMember(DISPATCH_METHOD, NULL, cell.Get(), u"Select", 0);
  return hr;
}

// From B3, MOVE_LEFT selects A3, and a second one stays there. Only the first row and column are
// guarded here; a step past the last ones is left to Excel, whose error is returned. An unknown
// direction selects the current cell again.
HRESULT CValmoExcelApp::MoveActiveCell(UINT nDirection) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr application;
  long row = 0, column = 0;
  HRESULT hr = GetWorkbookApplication(application);
  if (SUCCEEDED(hr)) hr = ReadActiveCell(application.Get(), row, column);
  if (FAILED(hr)) return Store(hr);
  switch (nDirection) {
    case MOVE_LEFT:
      if (column > 1) --column;
      break;
    case MOVE_RIGHT:
      ++column;
      break;
    case MOVE_UP:
      if (row > 1) --row;
      break;
    case MOVE_DOWN:
      ++row;
      break;
  }
  return Store(SelectCell(application.Get(), row, column));
}

// Writes to the active cell without moving the selection; a caller filling a row follows it with
// MoveActiveCell.
HRESULT CValmoExcelApp::SetActiveCellValue(LPCSTR lpszText) {
  if (!HasWorkbook()) return Store(E_FAIL);
  CValmoDispPtr application, cell;
  long row = 0, column = 0;
  HRESULT hr = GetWorkbookApplication(application);
  if (SUCCEEDED(hr)) hr = ReadActiveCell(application.Get(), row, column);
  if (SUCCEEDED(hr))
    hr =
        GetDispMember(application.Get(), u"Cells", cell, CValmoDispArg::I4(column).Get(), CValmoDispArg::I4(row).Get());
  if (SUCCEEDED(hr)) hr = PutDispMember(cell.Get(), u"Value", CValmoDispArg::Text(lpszText));
  return Store(hr);
}

// The workbook objects belong to the Excel that quits: they are released with it.
HRESULT CValmoExcelApp::Quit() {
  if (!m_pApplication) return Store(E_FAIL);
  DISPID member = DISPID_UNKNOWN;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(u"Quit")};
  HRESULT hr = m_pApplication->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
  if (SUCCEEDED(hr)) {
    DISPPARAMS none = {NULL, NULL, 0, 0};
    hr = m_pApplication->Invoke(member, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none, NULL, NULL, NULL);
  }
  // Done even when Quit failed, so the wrapper ends up empty either way. COM stays initialised,
  // and a later OpenWorkbook can start a new Excel.
  ReleaseAll();
  return Store(hr);
}

// Quit releases the pointers before COM is shut down. Clearing the flag keeps the destructor from
// uninitialising a second time and lets Create initialise again. With no application the result is
// E_FAIL, yet COM is still shut down.
HRESULT CValmoExcelApp::Close() {
  HRESULT hr = Quit();
  if (m_bComInitialized) {
    CoUninitialize();
    m_bComInitialized = false;
  }
  return hr;
}
