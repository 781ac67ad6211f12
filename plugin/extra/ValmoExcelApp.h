// CValmoExcelApp: drives Microsoft Excel through late-bound automation: opens or creates a workbook and writes
// values, formats, protection, charts and the active cell. Every operation returns its own HRESULT and keeps it as
// the last result; a multi-step operation stops at its first failed step.
#pragma once

#include <afx.h>
#include <objbase.h>

class CValmoDispPtr;

class CValmoExcelApp {
 public:
  // Directions of MoveActiveCell.
  static const UINT MOVE_LEFT = 1;
  static const UINT MOVE_RIGHT = 2;
  static const UINT MOVE_UP = 3;
  static const UINT MOVE_DOWN = 4;

  CValmoExcelApp();
  // Releases what the wrapper still holds and balances its COM initialisation; Excel is not quit.
  ~CValmoExcelApp();
  CValmoExcelApp(const CValmoExcelApp&) = delete;
  CValmoExcelApp& operator=(const CValmoExcelApp&) = delete;

  // Initialises COM on the calling thread and starts Excel as a local server.
  HRESULT Create(BOOL bVisible);
  HRESULT SetVisible(BOOL bVisible);
  // Start Excel first when it does not run.
  HRESULT OpenWorkbook(LPCSTR lpszPath, BOOL bVisible);
  HRESULT NewWorkbook(BOOL bVisible);
  HRESULT SaveAs(LPCSTR lpszPath, int nFileFormat);

  HRESULT ProtectWorkbook(LPCSTR lpszPassword);
  HRESULT UnprotectWorkbook(LPCSTR lpszPassword);
  HRESULT ProtectSheet(int nSheet, LPCSTR lpszPassword);
  HRESULT UnprotectSheet(int nSheet, LPCSTR lpszPassword);
  HRESULT SetSheetName(int nSheet, LPCSTR lpszName);

  // The range operations work on the first sheet.
  HRESULT SetNumberFormat(LPCSTR lpszRange, LPCSTR lpszFormat);
  HRESULT SetInterior(LPCSTR lpszRange, long lColor, int nPattern);
  HRESULT SetFont(LPCSTR lpszRange, LPCSTR lpszFontName, int nSize, long lColor, BOOL bBold, BOOL bItalic);
  HRESULT SetValue(LPCSTR lpszRange, LPCSTR lpszValue, BOOL bAutoFit, int nHorizontalAlignment);
  HRESULT SetBorder(LPCSTR lpszRange, int nLineStyle);
  HRESULT Merge(LPCSTR lpszRange);
  HRESULT AutoFitColumns(LPCSTR lpszColumns);
  // The value's text; strValue is left as it was when the value cannot be read.
  HRESULT GetValue(LPCSTR lpszRange, CString& strValue);
  HRESULT AddChart(LPCSTR lpszRange, LPCSTR lpszTitle, int nChartType, int nLeft, int nTop, int nWidth, int nHeight,
                   int nDataSheet, int nChartSheet);

  HRESULT SetActiveCellValue(LPCSTR lpszText);
  HRESULT MoveActiveCell(UINT nDirection);
  HRESULT GetActiveCell(int* pRow, int* pColumn);

  // Quits Excel and releases it; Close also uninitialises COM when Create initialised it.
  HRESULT Quit();
  HRESULT Close();

  HRESULT GetLastResult() const { return m_hResult; }

 private:
  HRESULT Store(HRESULT hr);
  bool HasWorkbook() const { return m_pApplication != NULL && m_pWorkbook != NULL; }
  HRESULT OpenOrAdd(LPCSTR lpszPath, BOOL bVisible);
  HRESULT GetSheet(int nSheet, CValmoDispPtr& sheet);
  HRESULT GetRange(LPCSTR lpszRange, CValmoDispPtr& range);
  HRESULT GetWorkbookApplication(CValmoDispPtr& application);
  HRESULT ReadActiveCell(IDispatch* application, long& row, long& column);
  HRESULT SelectCell(IDispatch* application, long row, long column);
  void ReleaseAll();

  HRESULT m_hResult;
  IDispatch* m_pApplication;
  IDispatch* m_pWorkbooks;
  IDispatch* m_pWorkbook;
  bool m_bComInitialized;  // Create's CoInitialize succeeded and is not yet balanced
};
