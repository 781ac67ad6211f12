// CValmoLockDoc: takes the current document's write lock and gives it back; no exception leaves either end.
#include "ValmoLockDoc.h"

#include <acdocman.h>

CValmoLockDoc::CValmoLockDoc() : m_pDoc(NULL) {
  try {
    AcApDocManager* pManager = acDocManager;
    AcApDocument* pDoc = pManager ? pManager->curDocument() : NULL;
    if (pDoc && pManager->lockDocument(pDoc, AcAp::kWrite, NULL, NULL, true) == Acad::eOk) m_pDoc = pDoc;
  } catch (...) {
    m_pDoc = NULL;
  }
}

CValmoLockDoc::~CValmoLockDoc() {
  if (!m_pDoc) return;
  try {
    AcApDocManager* pManager = acDocManager;
    if (pManager) pManager->unlockDocument(m_pDoc);
  } catch (...) {
  }
}
