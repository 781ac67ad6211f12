// The document manager: one document per open drawing, the current document, and document locks.
#pragma once

#include <string>
#include <vector>
#include "dbmain.h"
#include "pfreactorlist.h"
#include "windef.h"

struct AcAp {
  enum DocLockMode {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x14,
    kRead = 0x20,
    kXWrite = 0x40
  };
};

class AcEdInputPointManager;

class PF_API AcApDocument : public AcRxObject {
 public:
  AcApDocument(AcDbDatabase* db, const char* fileName);
  ~AcApDocument() override;

  // The monitors of points input in this document (acedinpt.h).
  AcEdInputPointManager* inputPointManager() const;

  AcDbDatabase* database() const { return mDb; }
  const char* fileName() const { return mFileName.c_str(); }
  const char* docTitle() const;
  // The strongest lock held, kNotLocked when none; without bIncludeMyLocks only the locks that the other execution
  // context holds (the application context's, seen from a command, and the commands', seen from the application).
  AcAp::DocLockMode lockMode(bool bIncludeMyLocks = true) const;
  AcAp::DocLockMode myLockMode() const { return lockMode(); }
  bool isQuiescent() const { return mLocks.empty(); }
  bool isReadOnly() const { return false; }

 private:
  // The document manager's lock stack, reached through PfHostAccess (pfhostaccess.h).
  friend class PfHostAccess;
  std::vector<AcAp::DocLockMode>& pfLocks() { return mLocks; }
  std::vector<bool>& pfLocksOfApplication() { return mLocksOfApplication; }

  AcDbDatabase* mDb;
  std::string mFileName;
  std::vector<AcAp::DocLockMode> mLocks;
  std::vector<bool> mLocksOfApplication;  // per lock, whether the application context took it
};

class PF_API AcApDocManagerReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcApDocManagerReactor);
  ~AcApDocManagerReactor() override;
  virtual void documentCreated(AcApDocument* pDocCreating);
  virtual void documentToBeDestroyed(AcApDocument* pDocToDestroy);
  virtual void documentBecameCurrent(AcApDocument* pDoc);
  virtual void documentLockModeWillChange(AcApDocument* pDoc, AcAp::DocLockMode myCurrentMode,
                                          AcAp::DocLockMode myNewMode, AcAp::DocLockMode currentMode,
                                          const char* pGlobalCmdName);
  virtual void documentLockModeChanged(AcApDocument* pDoc, AcAp::DocLockMode myPreviousMode,
                                       AcAp::DocLockMode myCurrentMode, AcAp::DocLockMode currentMode,
                                       const char* pGlobalCmdName);

 protected:
  AcApDocManagerReactor() = default;
};

class PF_API AcApDocumentIterator {
 public:
  explicit AcApDocumentIterator(std::vector<AcApDocument*> docs) : mDocs(std::move(docs)) {}
  bool done() const { return mIndex >= mDocs.size(); }
  void step() { ++mIndex; }
  AcApDocument* document() const { return done() ? nullptr : mDocs[mIndex]; }

 private:
  std::vector<AcApDocument*> mDocs;
  size_t mIndex = 0;
};

class PF_API AcApDocManager : public AcRxObject {
 public:
  AcApDocManager() = default;
  ~AcApDocManager() override;

  AcApDocument* curDocument() const { return mCurrent; }
  AcApDocument* mdiActiveDocument() const { return mCurrent; }
  // The document of a database, or null.
  AcApDocument* document(const AcDbDatabase* pDb) const;
  int documentCount() const { return int(mDocuments.size()); }
  AcApDocumentIterator* newAcApDocumentIterator() const { return new AcApDocumentIterator(mDocuments); }
  // Makes the document current; its database becomes the working database.
  Acad::ErrorStatus setCurDocument(AcApDocument* pDoc, AcAp::DocLockMode mode = AcAp::kNone, bool activate = false);
  // eNotApplicable while document activation is disabled.
  Acad::ErrorStatus activateDocument(AcApDocument* pAcTargetDocument, bool bPassScript = false);
  // Keeps the user (and activateDocument) from switching to another document until enabled again; the two do not
  // nest.
  Acad::ErrorStatus disableDocumentActivation();
  Acad::ErrorStatus enableDocumentActivation();
  bool isDocumentActivationEnabled() const { return mActivationEnabled; }

  // Locks nest within the host's one command context; eNotInDatabase-like failures answer eInvalidInput.
  Acad::ErrorStatus lockDocument(AcApDocument* pDoc, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const char* pGlobalCmdName = nullptr, const char* pLocalCmdName = nullptr,
                                 bool prompt = true);
  // eNotApplicable when the document holds no lock.
  Acad::ErrorStatus unlockDocument(AcApDocument* pDoc);

  void addReactor(AcApDocManagerReactor* pReactor);
  void removeReactor(AcApDocManagerReactor* pReactor);

  // Types the text on the document's command line (Esc cancels, blanks and line ends enter); the document
  // becomes current first. eInvalidInput for no document or text.
  Acad::ErrorStatus sendStringToExecute(AcApDocument* pAcTargetDocument, const char* pszExecute, bool bActivate = true,
                                        bool bWrapUpInactiveDoc = false, bool bEchoString = true);
  // Commands run in their document's context; code runs in the application context only while
  // executeInApplicationContext calls it.
  bool isApplicationContext() const { return mApplicationContext > 0; }
  void executeInApplicationContext(void (*procAddr)(void* pData), void* pData) const;
  // Opens a drawing as a new document, which becomes current; only in the application context (else
  // eNotApplicable). The document manager owns the drawing's database and deletes it with the document.
  Acad::ErrorStatus appContextOpenDocument(const char* pszDrawingName);
  // The module whose resources dialogs and strings are loaded from, nested; pop gives back the one before.
  void pushResourceHandle(HINSTANCE hNewResourceHandle);
  void pushAcadResourceHandle();
  void popResourceHandle();

 private:
  // The host's side, reached through PfHostAccess (pfhostaccess.h): a drawing opened (the manager keeps the
  // document, not the database) and closed.
  friend class PfHostAccess;
  AcApDocument* pfOpenDocument(AcDbDatabase* pDb, const char* fileName);
  Acad::ErrorStatus pfCloseDocument(AcApDocument* pDoc);

  std::vector<AcApDocument*> mDocuments;
  AcApDocument* mCurrent = nullptr;
  PfReactorList<AcApDocManagerReactor> mReactors;
  std::vector<HINSTANCE> mResourceHandles;
  mutable int mApplicationContext = 0;
  bool mActivationEnabled = true;
  std::vector<AcDbDatabase*> mOwnedDatabases;
};

PF_API AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()
// The document of the working database.
PF_API AcApDocument* curDoc();
