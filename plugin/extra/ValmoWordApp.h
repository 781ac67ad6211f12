// CValmoWordApp: drives Microsoft Word through late-bound automation: opens or creates a document, types and
// deletes text, moves the selection, sets the font, inserts pictures and comments and runs the proofing checks.
// Every operation returns its own HRESULT and keeps it as the last result; a multi-step operation stops at its
// first failed step.
#pragma once

#include <afx.h>
#include <objbase.h>

class CValmoDispPtr;

class CValmoWordApp {
 public:
  // Directions of MoveSelection.
  static const UINT MOVE_LEFT = 1;
  static const UINT MOVE_RIGHT = 2;
  static const UINT MOVE_UP = 3;
  static const UINT MOVE_DOWN = 4;

  CValmoWordApp();
  // Releases what the wrapper still holds and balances its COM initialisation; Word is not quit.
  ~CValmoWordApp();
  CValmoWordApp(const CValmoWordApp&) = delete;
  CValmoWordApp& operator=(const CValmoWordApp&) = delete;

  HRESULT Create(BOOL bVisible);
  HRESULT SetVisible(BOOL bVisible);
  // Start Word first when it does not run.
  HRESULT OpenDocument(LPCSTR lpszPath, BOOL bVisible);
  HRESULT NewDocument(BOOL bVisible);
  // Closing with bSaveChanges saves a changed document (Word asks where a new one goes).
  HRESULT CloseDocuments(BOOL bSaveChanges);
  HRESULT CloseDocument(BOOL bSaveChanges);

  HRESULT TypeText(LPCSTR lpszText);
  // bBackspace deletes the character before the insertion point, else the one after it.
  HRESULT DeleteChar(BOOL bBackspace);
  HRESULT MoveSelection(UINT nDirection, BOOL bExtend);
  HRESULT SetFont(LPCSTR lpszFontName, int nSize, BOOL bBold, BOOL bItalic, long lColor);
  HRESULT AddPicture(LPCSTR lpszPath);
  HRESULT AddComment(LPCSTR lpszText);
  // *pResult becomes 1 when Word finds the text correct, 0 otherwise; untouched when the check fails.
  HRESULT CheckSpelling(LPCSTR lpszText, char* pResult);
  HRESULT CheckGrammar(LPCSTR lpszText, char* pResult);

  HRESULT Quit();
  // Quits Word, releases it and uninitialises COM when Create initialised it.
  HRESULT Close();

  HRESULT GetLastResult() const { return m_hResult; }

 private:
  HRESULT Store(HRESULT hr);
  HRESULT OpenOrAdd(LPCSTR lpszPath, BOOL bVisible);
  HRESULT GetSelection(CValmoDispPtr& selection);
  HRESULT Check(LPCOLESTR lpszMember, LPCSTR lpszText, char* pResult);
  HRESULT CloseWith(IDispatch* target, BOOL bSaveChanges);
  void ReleaseDocuments();

  IDispatch* m_pApplication;
  IDispatch* m_pDocuments;
  IDispatch* m_pDocument;
  HRESULT m_hResult;
  bool m_bComInitialized;  // Create's CoInitialize succeeded and is not yet balanced
};
