// AcApDataManager: one data record per open document, made on first use and dropped when the document goes.
#pragma once

#include <map>
#include "acdocman.h"

template <class T>
class AcApDataManager : public AcApDocManagerReactor {
 public:
  AcApDataManager() { acDocManager->addReactor(this); }
  ~AcApDataManager() override { acDocManager->removeReactor(this); }
  AcApDataManager(const AcApDataManager&) = delete;
  AcApDataManager& operator=(const AcApDataManager&) = delete;

  void documentToBeDestroyed(AcApDocument* pDoc) override { mDataMap.erase(pDoc); }
  // The record of the document (the current one when none is given).
  T& docData(AcApDocument* pDoc) { return mDataMap[pDoc]; }
  T& docData() { return docData(acDocManager->curDocument()); }

 private:
  std::map<AcApDocument*, T> mDataMap;
};
