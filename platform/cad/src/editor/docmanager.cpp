// The document manager: documents of the open drawings, the current one, nested locks and reactors.
#include <algorithm>

#include "acdocman.h"
#include "afxwin.h"
#include "db/rxbuiltin.h"
#include "dbapserv.h"
#include "pfcommandline.h"
#include "pfhostaccess.h"

namespace {

// Locks ordered by strength, the strongest held being the document's lock mode.
int strength(AcAp::DocLockMode mode) {
  switch (mode) {
    case AcAp::kXWrite:
      return 5;
    case AcAp::kWrite:
      return 4;
    case AcAp::kProtectedAutoWrite:
      return 3;
    case AcAp::kAutoWrite:
      return 2;
    case AcAp::kRead:
      return 1;
    // Not locked ranks lowest, so lockMode can start from it and any real lock replaces it.
    default:
      return 0;
  }
}

// Separates real locks from kNotLocked: setCurDocument takes the latter as a wish for no lock,
// while lockDocument refuses it.
bool isLockMode(AcAp::DocLockMode mode) {
  return mode == AcAp::kXWrite || mode == AcAp::kWrite || mode == AcAp::kProtectedAutoWrite ||
         mode == AcAp::kAutoWrite || mode == AcAp::kRead;
}

// Calls each reactor that was added when the notification began and is still added when its turn comes: one that
// an earlier reactor removed (and perhaps deleted, or whose module went) is not called.
template <class Notify>
void notifyReactors(PfReactorList<AcApDocManagerReactor>& reactors, Notify notify) {
  reactors.notify(notify);
}

}  // namespace

// A null file name becomes an empty string, since a std::string must not be built from null. The
// database is only referred to; the manager deletes those it owns itself.
AcApDocument::AcApDocument(AcDbDatabase* db, const char* fileName) : mDb(db), mFileName(fileName ? fileName : "") {}

AcApDocument::~AcApDocument() = default;

const char* AcApDocument::docTitle() const {
  // Both separators count. In "C:\dwg\plan.dwg" the last one is at index 6, so the title starts at
  // 7: "plan.dwg". The result points into mFileName and needs no release, but must not outlive the
  // document.
  const size_t cut = mFileName.find_last_of("\\/");
  return cut == std::string::npos ? mFileName.c_str() : mFileName.c_str() + cut + 1;
}

// The result is the strongest lock held, not the latest: with kRead, kAutoWrite and kRead again it
// is kAutoWrite. Without any counted lock it is kNotLocked.
AcAp::DocLockMode AcApDocument::lockMode(bool bIncludeMyLocks) const {
  const bool inApplication = acDocManager->isApplicationContext();
  AcAp::DocLockMode strongest = AcAp::kNotLocked;
  for (size_t i = 0; i < mLocks.size(); ++i) {
    // "My" locks are those taken in the same kind of context, application or not, as the caller is
    // running in now. Entry i of one list describes entry i of the other.
    if (!bIncludeMyLocks && mLocksOfApplication[i] == inApplication) continue;
    if (strength(mLocks[i]) > strength(strongest)) strongest = mLocks[i];
  }
  return strongest;
}

AcApDocManagerReactor::~AcApDocManagerReactor() = default;
// The default notifications do nothing, so a derived reactor overrides just those it needs.
void AcApDocManagerReactor::documentCreated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeDestroyed(AcApDocument*) {}
void AcApDocManagerReactor::documentBecameCurrent(AcApDocument*) {}
void AcApDocManagerReactor::documentLockModeWillChange(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode,
                                                       AcAp::DocLockMode, const char*) {}
void AcApDocManagerReactor::documentLockModeChanged(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode,
                                                    AcAp::DocLockMode, const char*) {}

// Documents go first because they refer to the databases. Only databases recorded as owned are
// deleted; one handed to pfOpenDocument from elsewhere is left to its owner. Reactors are not
// told.
AcApDocManager::~AcApDocManager() {
  for (AcApDocument* doc : mDocuments) delete doc;
  for (AcDbDatabase* db : mOwnedDatabases) delete db;
}

// Gives null when no document has this database. pfOpenDocument relies on that to keep to one
// document for each database.
AcApDocument* AcApDocManager::document(const AcDbDatabase* pDb) const {
  for (AcApDocument* doc : mDocuments)
    if (doc->database() == pDb) return doc;
  return nullptr;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* pDoc, AcAp::DocLockMode mode, bool) {
  // Looking the pointer up in the list before it is used also turns away null and documents
  // already closed.
  if (std::find(mDocuments.begin(), mDocuments.end(), pDoc) == mDocuments.end()) return Acad::eInvalidInput;
  mCurrent = pDoc;
  // The working database changes together with mCurrent and before the notification, so a reactor
  // that calls curDoc() already gets the new document.
  acdbHostApplicationServices()->setWorkingDatabase(pDoc->database());
  notifyReactors(mReactors, [&](AcApDocManagerReactor* reactor) { reactor->documentBecameCurrent(pDoc); });
  // If the lock is refused, its error is returned but the document stays current.
  return isLockMode(mode) ? lockDocument(pDoc, mode) : Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* pAcTargetDocument, bool) {
  // The switch blocks only this method; setCurDocument, opening, closing and sendStringToExecute
  // still change the current document.
  if (!mActivationEnabled) return Acad::eNotApplicable;
  return setCurDocument(pAcTargetDocument);
}

Acad::ErrorStatus AcApDocManager::disableDocumentActivation() {
  mActivationEnabled = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::enableDocumentActivation() {
  mActivationEnabled = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* pDoc, AcAp::DocLockMode mode, const char* pGlobalCmdName,
                                               const char*, bool) {
  if (pDoc == nullptr || std::find(mDocuments.begin(), mDocuments.end(), pDoc) == mDocuments.end() || !isLockMode(mode))
    return Acad::eInvalidInput;
  if (mode == AcAp::kXWrite && !PfHostAccess::locks(pDoc).empty())
    return Acad::eLockViolation;  // an exclusive lock waits for no one: it is refused while any lock is held
  // Taken before the new lock is pushed, as both notifications report the mode that was in force
  // until now.
  const AcAp::DocLockMode before = pDoc->lockMode();
  notifyReactors(mReactors, [&](AcApDocManagerReactor* reactor) {
    reactor->documentLockModeWillChange(pDoc, before, mode, before, pGlobalCmdName);
  });
  // The two lists must grow and shrink together, since lockMode reads them by the same index. The
  // context is recorded now because it may differ by the time the lock is examined.
  PfHostAccess::locks(pDoc).push_back(mode);
  PfHostAccess::locksOfApplication(pDoc).push_back(isApplicationContext());
  notifyReactors(mReactors, [&](AcApDocManagerReactor* reactor) {
    // The mode is read again after the push and may be unchanged: adding kRead while kWrite is
    // held reports kWrite both before and after.
    reactor->documentLockModeChanged(pDoc, before, pDoc->lockMode(), pDoc->lockMode(), pGlobalCmdName);
  });
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* pDoc) {
  if (pDoc == nullptr || std::find(mDocuments.begin(), mDocuments.end(), pDoc) == mDocuments.end())
    return Acad::eInvalidInput;
  // One unlock too many is reported to the caller and leaves reactors unnotified.
  if (PfHostAccess::locks(pDoc).empty()) return Acad::eNotApplicable;
  const AcAp::DocLockMode before = pDoc->lockMode();
  // Releases the latest lock, whichever context took it, so nested locks must be undone in reverse
  // order. After kRead and then kWrite, the first unlock leaves kRead and reports a change from
  // kWrite to kRead.
  PfHostAccess::locks(pDoc).pop_back();
  PfHostAccess::locksOfApplication(pDoc).pop_back();
  notifyReactors(mReactors, [&](AcApDocManagerReactor* reactor) {
    reactor->documentLockModeChanged(pDoc, before, pDoc->lockMode(), pDoc->lockMode(), "");
  });
  return Acad::eOk;
}

void AcApDocManager::addReactor(AcApDocManagerReactor* pReactor) { mReactors.add(pReactor); }

void AcApDocManager::removeReactor(AcApDocManagerReactor* pReactor) { mReactors.remove(pReactor); }

AcApDocument* AcApDocManager::pfOpenDocument(AcDbDatabase* pDb, const char* fileName) {
  if (pDb == nullptr || document(pDb) != nullptr) return nullptr;
  auto* doc = new AcApDocument(pDb, fileName);
  mDocuments.push_back(doc);
  // The document is already in the list, so reactors can find it through document(), but it
  // becomes current only afterwards.
  notifyReactors(mReactors, [&](AcApDocManagerReactor* reactor) { reactor->documentCreated(doc); });
  setCurDocument(doc);
  return doc;
}

Acad::ErrorStatus AcApDocManager::pfCloseDocument(AcApDocument* pDoc) {
  auto it = std::find(mDocuments.begin(), mDocuments.end(), pDoc);
  if (it == mDocuments.end()) return Acad::eInvalidInput;
  // Reactors are told while the document is still listed and intact.
  notifyReactors(mReactors, [&](AcApDocManagerReactor* reactor) { reactor->documentToBeDestroyed(pDoc); });
  // Has to leave the list before a successor is chosen, or back() below could return the document
  // being closed.
  mDocuments.erase(it);
  // The host must not keep a working database that may be deleted further down.
  if (acdbHostApplicationServices()->workingDatabase() == pDoc->database())
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  if (mCurrent == pDoc) {
    mCurrent = nullptr;
    // The most recently opened of the remaining documents takes over, with the usual notification;
    // with none left, there is no current document.
    if (!mDocuments.empty()) setCurDocument(mDocuments.back());
  }
  // Fetched before the document is deleted, because the ownership check below still needs it.
  AcDbDatabase* db = pDoc->database();
  delete pDoc;
  auto owned = std::find(mOwnedDatabases.begin(), mOwnedDatabases.end(), db);
  if (owned != mOwnedDatabases.end()) {
    mOwnedDatabases.erase(owned);
    delete db;
  }
  return Acad::eOk;
}

AcApDocManager* acDocManagerPtr() {
  static AcApDocManager manager;
  return &manager;
}

// Follows the host's working database rather than mCurrent, so it changes when other code sets
// that database. With no working database it gives null, as no document is opened with a null one.
AcApDocument* curDoc() { return acDocManagerPtr()->document(acdbHostApplicationServices()->workingDatabase()); }

PF_DEFINE_BUILTIN_NO_CONS(AcApDocManagerReactor, AcRxObject)

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* pAcTargetDocument, const char* pszExecute, bool,
                                                      bool, bool) {
  if (pAcTargetDocument == nullptr || pszExecute == nullptr ||
      std::find(mDocuments.begin(), mDocuments.end(), pAcTargetDocument) == mDocuments.end())
    return Acad::eInvalidInput;
  // The command line gets only the text, without a document, so the target must be current first.
  if (pAcTargetDocument != mCurrent) setCurDocument(pAcTargetDocument);
  PfCommandLineType(pszExecute);
  return Acad::eOk;
}

namespace {

// The program's module state: the host's resources are looked up there.
AFX_MODULE_STATE* hostModuleState() { return AfxModuleStateOf(::GetModuleHandle(nullptr)); }

}  // namespace

void AcApDocManager::pushResourceHandle(HINSTANCE hNewResourceHandle) {
  AFX_MODULE_STATE* state = hostModuleState();
  // The old handle is saved before it is replaced; each push needs a matching pop, and the handles
  // come back in reverse order.
  mResourceHandles.push_back(state->m_hCurrentResourceHandle);
  state->m_hCurrentResourceHandle = hNewResourceHandle;
}

void AcApDocManager::pushAcadResourceHandle() { pushResourceHandle(::GetModuleHandle(nullptr)); }

void AcApDocManager::popResourceHandle() {
  // A pop without a push leaves the current handle alone.
  if (mResourceHandles.empty()) return;
  hostModuleState()->m_hCurrentResourceHandle = mResourceHandles.back();
  mResourceHandles.pop_back();
}

void AcApDocManager::executeInApplicationContext(void (*procAddr)(void* pData), void* pData) const {
  if (procAddr == nullptr) return;
  // Counting instead of setting a flag allows nesting: an inner call raises 1 to 2, and its return
  // leaves 1, so the outer procedure is still counted.
  ++mApplicationContext;
  procAddr(pData);
  --mApplicationContext;
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const char* pszDrawingName) {
  if (!isApplicationContext()) return Acad::eNotApplicable;
  if (pszDrawingName == nullptr || *pszDrawingName == '\0') return Acad::eInvalidInput;
  auto* db = new AcDbDatabase(false, false);
  const Acad::ErrorStatus es = db->readDwgFile(pszDrawingName);
  if (es != Acad::eOk) {
    delete db;
    return es;
  }
  // Recorded as owned before the document is opened, so that closing the document or destroying
  // the manager deletes the database.
  mOwnedDatabases.push_back(db);
  pfOpenDocument(db, pszDrawingName);
  return Acad::eOk;
}
