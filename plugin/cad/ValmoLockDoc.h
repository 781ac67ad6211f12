// CValmoLockDoc: holds the current document's write lock for the guard's lifetime.
#pragma once

#include "KorvelExport.h"

class AcApDocument;

class KORVEL_API CValmoLockDoc {
 public:
  // Locks the current document for write; holds nothing when there is none or the lock is refused.
  CValmoLockDoc();
  ~CValmoLockDoc();
  // One guard owns one lock: a copy would unlock it twice.
  CValmoLockDoc(const CValmoLockDoc&) = delete;
  CValmoLockDoc& operator=(const CValmoLockDoc&) = delete;

  // The locked document, null when nothing is held.
  AcApDocument* GetDocument() const { return m_pDoc; }

 private:
  AcApDocument* m_pDoc;
};
