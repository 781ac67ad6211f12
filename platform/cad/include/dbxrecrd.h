// AcDbXrecord: a non-graphical object holding any resbuf chain of group-coded data.
#pragma once

#include "dbmain.h"

class PF_API AcDbXrecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbXrecord);
  AcDbXrecord();
  ~AcDbXrecord() override;

  // A copy of the data for the caller (acutRelRb); null when empty.
  Acad::ErrorStatus rbChain(resbuf** ppRb, AcDbDatabase* auxDb = nullptr) const;
  // Replaces the data with a copy of the chain; eInvalidInput for a code an xrecord cannot hold.
  Acad::ErrorStatus setFromRbChain(const resbuf& pRb, AcDbDatabase* auxDb = nullptr);
  bool isXlateReferences() const { return mXlateReferences; }
  void setXlateReferences(bool translate);
  AcDb::DuplicateRecordCloning mergeStyle() const { return mMergeStyle; }
  void setMergeStyle(AcDb::DuplicateRecordCloning style);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  resbuf* mData = nullptr;
  bool mXlateReferences = true;
  AcDb::DuplicateRecordCloning mMergeStyle = AcDb::kDrcIgnore;
};
