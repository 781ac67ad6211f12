// CValmoWordApp: Word automation through CallDispMember. Arguments are passed last-first; the objects met along a
// chain are released before each operation returns.
#include "ValmoWordApp.h"

#include <oleauto.h>

#include "DispMember.h"

namespace {

// Word's WdUnits for the moves.
const long kUnitCharacter = 1;
const long kUnitLine = 5;

}  // namespace

CValmoWordApp::CValmoWordApp()
    : m_pApplication(NULL), m_pDocuments(NULL), m_pDocument(NULL), m_hResult(S_OK), m_bComInitialized(false) {}

CValmoWordApp::~CValmoWordApp() {
  // Interfaces go before CoUninitialize, since COM may unload the servers behind them once it is
  // closed on this thread.
  ReleaseDocuments();
  ReleaseDispatch(m_pApplication);
  if (m_bComInitialized) CoUninitialize();
}

HRESULT CValmoWordApp::Store(HRESULT hr) {
  m_hResult = hr;
  return hr;
}

void CValmoWordApp::ReleaseDocuments() {
  ReleaseDispatch(m_pDocument);
  ReleaseDispatch(m_pDocuments);
}

HRESULT CValmoWordApp::Create(BOOL bVisible) {
  // CoInitialize succeeds at most once until Close balances it. S_FALSE, for a thread already
  // initialised, counts as success and needs its CoUninitialize too; RPC_E_CHANGED_MODE is a
  // failure, so the flag stays false and nothing is balanced.
  if (!m_bComInitialized) m_bComInitialized = SUCCEEDED(CoInitialize(NULL));
  // References to an earlier Word are dropped here; that Word is not told to quit.
  ReleaseDocuments();
  ReleaseDispatch(m_pApplication);
  HRESULT hr = CreateDispServer(u"Word.Application", m_pApplication);
  if (FAILED(hr)) return Store(hr);
  return SetVisible(bVisible);
}

HRESULT CValmoWordApp::SetVisible(BOOL bVisible) {
  if (!m_pApplication) return Store(E_FAIL);
  return Store(PutDispMember(m_pApplication, u"Visible", CValmoDispArg::Bool(bVisible != FALSE)));
}

// The document opened or added replaces the one held before, which is released.
HRESULT CValmoWordApp::OpenOrAdd(LPCSTR lpszPath, BOOL bVisible) {
  // bVisible counts only when Word has to be started here; one already held keeps its visibility.
  if (!m_pApplication) {
    HRESULT hr = Create(bVisible);
    if (FAILED(hr)) return hr;
  }
  // The new objects stay in local holders until the call has succeeded, so a path that fails to
  // open leaves the former document held. Detach then passes the references to the members.
  CValmoDispPtr documents, document;
  HRESULT hr = OpenOrAddDispItem(m_pApplication, u"Documents", lpszPath, documents, document);
  if (FAILED(hr)) return Store(hr);
  ReleaseDocuments();
  m_pDocuments = documents.Detach();
  m_pDocument = document.Detach();
  return Store(hr);
}

HRESULT CValmoWordApp::OpenDocument(LPCSTR lpszPath, BOOL bVisible) {
  // OpenOrAdd takes a null path as the request for a new document, so a null must be stopped here.
  if (!lpszPath) return Store(E_INVALIDARG);
  return OpenOrAdd(lpszPath, bVisible);
}

HRESULT CValmoWordApp::NewDocument(BOOL bVisible) { return OpenOrAdd(NULL, bVisible); }

// The save flag goes as a boolean, which Word reads as wdSaveChanges (True) or wdDoNotSaveChanges (False).
HRESULT CValmoWordApp::CloseWith(IDispatch* target, BOOL bSaveChanges) {
  // The temporary argument lives until the end of the full expression, that is, until the call has
  // returned.
  return CallDispMember(DISPATCH_METHOD, NULL, target, u"Close", 1, CValmoDispArg::Bool(bSaveChanges != FALSE).Get());
}

HRESULT CValmoWordApp::CloseDocuments(BOOL bSaveChanges) {
  if (!m_pApplication) return Store(E_FAIL);
  HRESULT hr = CloseWith(m_pDocuments, bSaveChanges);
  // After a failed close the references stay held, so the close can be tried again.
  if (SUCCEEDED(hr)) ReleaseDocuments();
  return Store(hr);
}

HRESULT CValmoWordApp::CloseDocument(BOOL bSaveChanges) {
  if (!m_pApplication) return Store(E_FAIL);
  HRESULT hr = CloseWith(m_pDocument, bSaveChanges);
  if (SUCCEEDED(hr)) ReleaseDispatch(m_pDocument);
  return Store(hr);
}

HRESULT CValmoWordApp::GetSelection(CValmoDispPtr& selection) {
  // The document only leads to its Word application; Selection is that of the active window,
  // whichever document that shows.
  CValmoDispPtr application;
  HRESULT hr = GetDispMember(m_pDocument, u"Application", application);
  if (SUCCEEDED(hr)) hr = GetDispMember(application.Get(), u"Selection", selection);
  return hr;
}

HRESULT CValmoWordApp::TypeText(LPCSTR lpszText) {
  if (!m_pApplication) return Store(E_FAIL);
  CValmoDispPtr selection;
  HRESULT hr = GetSelection(selection);
  if (SUCCEEDED(hr))
    hr = CallDispMember(DISPATCH_METHOD, NULL, selection.Get(), u"TypeText", 1, CValmoDispArg::Text(lpszText).Get());
  return Store(hr);
}

HRESULT CValmoWordApp::DeleteChar(BOOL bBackspace) {
  if (!m_pApplication) return Store(E_FAIL);
  CValmoDispPtr selection;
  HRESULT hr = GetSelection(selection);
  if (SUCCEEDED(hr)) {
    VARIANT deleted;
    // TypeBackspace returns nothing, so it gets no result variant; Delete returns a count. Its
    // arguments are passed in reverse and arrive as one unit of the character kind.
    hr = bBackspace ? CallDispMember(DISPATCH_METHOD, NULL, selection.Get(), u"TypeBackspace", 0)
                    : CallDispMember(DISPATCH_METHOD, &deleted, selection.Get(), u"Delete", 2,
                                     CValmoDispArg::I4(1).Get(), CValmoDispArg::I4(kUnitCharacter).Get());
    if (!bBackspace) VariantClear(&deleted);
  }
  return Store(hr);
}

HRESULT CValmoWordApp::MoveSelection(UINT nDirection, BOOL bExtend) {
  if (!m_pApplication || !m_pDocument) return Store(E_FAIL);
  LPCOLESTR member = NULL;
  long unit = kUnitCharacter;
  switch (nDirection) {
    case MOVE_LEFT:
      member = u"MoveLeft";
      break;
    case MOVE_RIGHT:
      member = u"MoveRight";
      break;
    case MOVE_UP:
      member = u"MoveUp";
      unit = kUnitLine;
      break;
    case MOVE_DOWN:
      member = u"MoveDown";
      unit = kUnitLine;
      break;
    default:
      return Store(S_OK);  // any other direction moves nothing
  }
  CValmoDispPtr selection;
  HRESULT hr = GetSelection(selection);
  if (SUCCEEDED(hr)) {
    // Word's parameters are Unit, Count, Extend, passed here in reverse: an extended move up sends
    // 1, 1, 5 and arrives as MoveUp(5, 1, 1).
    VARIANT moved;
    // WdMovementType: wdExtend is 1, wdMove 0.
    hr = CallDispMember(DISPATCH_METHOD, &moved, selection.Get(), member, 3, CValmoDispArg::I4(bExtend ? 1 : 0).Get(),
                        CValmoDispArg::I4(1).Get(), CValmoDispArg::I4(unit).Get());
    VariantClear(&moved);
  }
  return Store(hr);
}

HRESULT CValmoWordApp::SetFont(LPCSTR lpszFontName, int nSize, BOOL bBold, BOOL bItalic, long lColor) {
  if (!m_pApplication || !m_pDocument) return Store(E_FAIL);
  CValmoDispPtr selection, font;
  HRESULT hr = GetSelection(selection);
  if (SUCCEEDED(hr)) hr = GetDispMember(selection.Get(), u"Font", font);
  if (SUCCEEDED(hr)) hr = PutDispFont(font.Get(), lpszFontName, nSize, lColor, bBold != FALSE, bItalic != FALSE);
  return Store(hr);
}

HRESULT CValmoWordApp::AddPicture(LPCSTR lpszPath) {
  if (!m_pApplication || !m_pDocument) return Store(E_FAIL);
  CValmoDispPtr selection, shapes;
  HRESULT hr = GetSelection(selection);
  if (SUCCEEDED(hr)) hr = GetDispMember(selection.Get(), u"InlineShapes", shapes);
  if (SUCCEEDED(hr)) {
    // Not linked to the file, saved with the document.
    VARIANT shape;
    // In Word's order these are FileName, LinkToFile = false and SaveWithDocument = true; swapping
    // the two flags would link the picture instead of storing it.
    hr = CallDispMember(DISPATCH_METHOD, &shape, shapes.Get(), u"AddPicture", 3, CValmoDispArg::Bool(true).Get(),
                        CValmoDispArg::Bool(false).Get(), CValmoDispArg::Text(lpszPath).Get());
    VariantClear(&shape);
  }
  return Store(hr);
}

HRESULT CValmoWordApp::AddComment(LPCSTR lpszText) {
  if (!m_pApplication || !m_pDocument) return Store(E_FAIL);
  CValmoDispPtr selection, range, comments;
  HRESULT hr = GetSelection(selection);
  // The selection's range is what the comment is attached to; the collection it is added to comes
  // from the held document.
  if (SUCCEEDED(hr)) hr = GetDispMember(selection.Get(), u"Range", range);
  if (SUCCEEDED(hr)) hr = GetDispMember(m_pDocument, u"Comments", comments);
  if (SUCCEEDED(hr)) {
    VARIANT comment;
    hr = CallDispMember(DISPATCH_METHOD, &comment, comments.Get(), u"Add", 2, CValmoDispArg::Text(lpszText).Get(),
                        CValmoDispArg::Dispatch(range.Get()).Get());
    // The variant holds the new comment object; clearing it releases that reference.
    VariantClear(&comment);
  }
  return Store(hr);
}

HRESULT CValmoWordApp::Check(LPCOLESTR lpszMember, LPCSTR lpszText, char* pResult) {
  if (!m_pApplication || !m_pDocument) return Store(E_FAIL);
  if (!pResult) return Store(E_POINTER);
  CValmoDispPtr application;
  HRESULT hr = GetDispMember(m_pDocument, u"Application", application);
  if (FAILED(hr)) return Store(hr);
  VARIANT answer, flag;
  // VariantChangeType needs an initialised destination; flag needs no clearing later because a
  // VT_BOOL owns nothing.
  VariantInit(&flag);
  hr = CallDispMember(DISPATCH_METHOD, &answer, application.Get(), lpszMember, 1, CValmoDispArg::Text(lpszText).Get());
  if (SUCCEEDED(hr)) hr = VariantChangeType(&flag, &answer, 0, VT_BOOL);
  // Written only after both the call and the conversion succeeded. VARIANT_TRUE is -1, so the
  // value is mapped to 1.
  if (SUCCEEDED(hr)) *pResult = flag.boolVal != VARIANT_FALSE ? 1 : 0;
  VariantClear(&answer);
  return Store(hr);
}

HRESULT CValmoWordApp::CheckSpelling(LPCSTR lpszText, char* pResult) {
  return Check(u"CheckSpelling", lpszText, pResult);
}

HRESULT CValmoWordApp::CheckGrammar(LPCSTR lpszText, char* pResult) {
  return Check(u"CheckGrammar", lpszText, pResult);
}

HRESULT CValmoWordApp::Quit() {
  if (!m_pApplication) return Store(E_FAIL);
  // Word is only asked to quit; the wrapper keeps its references, which Close releases.
  return Store(CallDispMember(DISPATCH_METHOD, NULL, m_pApplication, u"Quit", 0));
}

// The documents belong to the Word that quits: they are released with it.
HRESULT CValmoWordApp::Close() {
  // The rest runs whatever Quit answered, so the references are given up even when Word is already
  // gone; the result returned is Quit's.
  HRESULT hr = Quit();
  ReleaseDocuments();
  ReleaseDispatch(m_pApplication);
  if (m_bComInitialized) {
    CoUninitialize();
    // Keeps the destructor from uninitialising a second time and lets a later Create initialise
    // COM again.
    m_bComInitialized = false;
  }
  return hr;
}
