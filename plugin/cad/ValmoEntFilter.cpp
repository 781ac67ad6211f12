// CValmoEnt, filters and names: searching a text in extended data, filtering ids by extended-data keys and
// class, run-time class, linetype and block names, blocks by name, and writing block preview icons as bitmaps.
#include "ValmoEnt.h"

#include <cstring>
#include <vector>

#include <acdocman.h>
#include <acedads.h>
#include <acutads.h>
#include <afxcmn.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <rxregsvc.h>
#include <share.h>
#include "ValmoXData.h"

namespace {

const int kFileHeaderSize = 14;

AcDbDatabase* CurrentDatabase() {
  AcApDocument* pDoc = curDoc();
  return pDoc ? pDoc->database() : acdbHostApplicationServices()->workingDatabase();
}

// The run-time class of the entity is one of the named classes or derives from one; unknown names match nothing.
bool HasClass(AcDbEntity* pEnt, const CStringArray& aryClasses) {
  // Empty names are passed over, so a list of nothing but empty names matches no entity, while
  // GetEntIds takes a list without entries as no class filter at all.
  for (int i = 0; i < aryClasses.GetSize(); ++i) {
    if (aryClasses[i].IsEmpty()) continue;
    AcRxObject* pFound = acrxClassDictionary->at(aryClasses[i]);
    // The dictionary returns a plain AcRxObject, so its kind is checked before the cast. isKindOf
    // on the entity then follows base classes: the name AcDbCurve lets an AcDbLine through.
    AcRxClass* pClass = pFound && pFound->isKindOf(AcRxClass::desc()) ? static_cast<AcRxClass*>(pFound) : nullptr;
    if (pClass != nullptr && pEnt->isKindOf(pClass)) return true;
  }
  return false;
}

// The conditions are joined by and: with names A and B, the value 1 for A and an empty one for B,
// A must read 1 and B must merely hold something. An empty name sets no condition. aryValues is
// indexed along with aryApps, so both need the same length, which GetEntIds checks.
bool PassesKeys(AcDbEntity* pEnt, const CStringArray& aryApps, const CStringArray& aryValues) {
  for (int i = 0; i < aryApps.GetSize(); ++i) {
    if (aryApps[i].IsEmpty()) continue;
    const CString strValue = CValmoXData::GetXData(pEnt, aryApps[i]);
    if (strValue.IsEmpty()) return false;
    if (!aryValues[i].IsEmpty() && aryValues[i] != strValue) return false;
  }
  return true;
}

void ModelSpaceIds(AcDbDatabase* pDb, AcArray<AcDbObjectId>& aryIds) {
  AcDbBlockTable* pTable = nullptr;
  if (pDb == nullptr || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecord* pSpace = nullptr;
  const Acad::ErrorStatus es = pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForRead);
  pTable->close();
  if (es != Acad::eOk) return;
  AcDbBlockTableRecordIterator* pIter = nullptr;
  if (pSpace->newIterator(pIter) == Acad::eOk) {
    for (; !pIter->done(); pIter->step()) {
      AcDbObjectId id;
      if (pIter->getEntityId(id) == Acad::eOk) aryIds.append(id);
    }
    // The iterator goes before the record it walks is closed.
    delete pIter;
  }
  pSpace->close();
}

// Returns the address of the caller's array, so the wrappers can build their one-entry lists
// inside the call; the array has to live until that call returns.
CStringArray* OneOf(const CString& strText, CStringArray& ary) {
  ary.RemoveAll();
  ary.Add(strText);
  return &ary;
}

uint32_t ReadLE32(const AcDbBlockTableRecord::PreviewIcon& icon, int iAt) {
  uint32_t value = 0;
  // Starts with the highest byte: 36 04 00 00 in hex runs through 0, 0, 4 and 4 * 256 + 54 = 1078.
  // The caller sees to it that iAt + 3 lies within the icon.
  for (int i = 3; i >= 0; --i) value = (value << 8) | icon[iAt + i];
  return value;
}

// The file header for this icon: its size and the offset of its pixels follow from its own information header
// (header size, bits per pixel, colours used).
bool FileHeaderFor(const AcDbBlockTableRecord::PreviewIcon& icon, unsigned char (&header)[kFileHeaderSize]) {
  // The reads below reach up to byte 35, so anything shorter than the 40-byte information header
  // is refused first.
  if (icon.length() < 40) return false;
  const uint32_t uInfoSize = ReadLE32(icon, 0);
  const uint32_t uBitCount = uint32_t(icon[14]) | uint32_t(icon[15]) << 8;
  const uint32_t uUsed = ReadLE32(icon, 32);
  // A count of zero means the full palette for up to 8 bits per pixel and none above that: 8 bits
  // give 256 colours of 4 bytes, so with a 40-byte header the pixels start at 14 + 40 + 1024 =
  // 1078.
  const uint32_t uColours = uUsed != 0 ? uUsed : (uBitCount <= 8 ? 1u << uBitCount : 0u);
  const uint32_t uOffset = kFileHeaderSize + uInfoSize + uColours * 4;
  const uint32_t uFileSize = kFileHeaderSize + uint32_t(icon.length());
  if (uOffset > uFileSize) return false;
  std::memset(header, 0, sizeof header);
  header[0] = 'B';
  header[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    header[2 + i] = static_cast<unsigned char>(uFileSize >> (8 * i));
    header[10 + i] = static_cast<unsigned char>(uOffset >> (8 * i));
  }
  return true;
}

// Writes header and icon to the path; a file that could not be written whole is removed.
bool WriteBitmap(const CString& strPath, const AcDbBlockTableRecord::PreviewIcon& icon) {
  unsigned char header[kFileHeaderSize];
  // Checked before the file is created, because CREATE_ALWAYS would wipe an existing file of that
  // name for an icon that cannot be written.
  if (!FileHeaderFor(icon, header)) return false;
  HANDLE hFile = CreateFile(strPath, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) return false;
  DWORD dwWritten = 0;
  bool bWritten = WriteFile(hFile, header, sizeof header, &dwWritten, NULL) && dwWritten == sizeof header;
  bWritten = bWritten && WriteFile(hFile, icon.asArrayPtr(), DWORD(icon.length()), &dwWritten, NULL) &&
             dwWritten == DWORD(icon.length());
  // Closed before DeleteFile, which fails on a file still held open without delete sharing. A
  // failed close counts as a failed write.
  const bool bClosed = CloseHandle(hFile) != FALSE;
  if (bWritten && bClosed) return true;
  DeleteFile(strPath);
  return false;
}

}  // namespace

// The result 1 means that the data was looked through, not that the value was found: a hit leaves
// pCursor on the matching item, a miss leaves it null. On 0 the three pointers are not set.
int CValmoEnt::checkValueExistInXData(AcDbEntity* pEnt, CString strApp, CString strValue, resbuf*& pCursor,
                                      resbuf*& pHead, resbuf*& pTrail, int iLag, short sType) {
  if (pEnt == nullptr || strApp.IsEmpty() || strValue.IsEmpty() || !pEnt->isReadEnabled()) return 0;
  // The chain is a copy that the caller must release through pHead with acutRelRb; pCursor and
  // pTrail point into it and are of no use afterwards.
  pHead = pEnt->xData(strApp);
  if (pHead == nullptr) {
    // No data: nothing found, and nothing for the caller to free or unlink.
    pCursor = pTrail = nullptr;
    return 1;
  }
  pCursor = pHead->rbnext;
  // With iLag 1 pTrail stays one item behind pCursor: it starts on the head while pCursor is on
  // the next item, and both step together, so after a hit pTrail is the predecessor through which
  // the item can be unlinked.
  if (iLag == 1) pTrail = pHead;
  int k = iLag - 1;
  while (pCursor != nullptr) {
    if (k == 1) pTrail = pHead;
    if (pCursor->restype == 1000 && sType == 1000 && pCursor->resval.rstring != nullptr &&
        std::strcmp(pCursor->resval.rstring, strValue) == 0)
      break;
    pCursor = pCursor->rbnext;
    if (k > 0) --k;
    if (k == 0 && pTrail != nullptr && pTrail->rbnext != nullptr) pTrail = pTrail->rbnext;
  }
  return 1;
}

int CValmoEnt::checkValueExistInXData(AcDbObjectId id, CString strApp, CString strValue, resbuf*& pCursor,
                                      resbuf*& pHead, resbuf*& pTrail, int iLag, short sType) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) return 0;
  const int iResult = checkValueExistInXData(pEnt, strApp, strValue, pCursor, pHead, pTrail, iLag, sType);
  pEnt->close();
  return iResult;
}

int CValmoEnt::GetEntIds(AcArray<AcDbObjectId>& aryOut, AcArray<AcDbObjectId>& aryIn, const CStringArray& aryApps,
                         const CStringArray& aryValues, const CStringArray& aryClasses) {
  // Lists of unequal length leave aryOut as it is; past this line it is emptied before aryIn is
  // read, so the two must be different arrays.
  if (aryValues.GetSize() != aryApps.GetSize()) return aryOut.length();
  aryOut.setLogicalLength(0);
  for (int i = 0; i < aryIn.length(); ++i) {
    AcDbEntity* pEnt = nullptr;
    if (acdbOpenAcDbEntity(pEnt, aryIn[i], AcDb::kForRead) != Acad::eOk) continue;
    const bool bPasses =
        PassesKeys(pEnt, aryApps, aryValues) && (aryClasses.GetSize() == 0 || HasClass(pEnt, aryClasses));
    pEnt->close();
    if (bPasses) aryOut.append(aryIn[i]);
  }
  return aryOut.length();
}

int CValmoEnt::GetEntIds(AcArray<AcDbObjectId>& aryOut, AcArray<AcDbObjectId>& aryIn, CString strApp, CString strValue,
                         CString strClass) {
  CStringArray aryApps, aryValues, aryClasses;
  return GetEntIds(aryOut, aryIn, *OneOf(strApp, aryApps), *OneOf(strValue, aryValues), *OneOf(strClass, aryClasses));
}

int CValmoEnt::GetEntIds(AcArray<AcDbObjectId>& aryOut, const CStringArray& aryApps, const CStringArray& aryValues,
                         const CStringArray& aryClasses, AcDbDatabase* pDb) {
  if (aryValues.GetSize() != aryApps.GetSize()) return aryOut.length();
  AcArray<AcDbObjectId> aryIn;
  ModelSpaceIds(pDb, aryIn);
  return GetEntIds(aryOut, aryIn, aryApps, aryValues, aryClasses);
}

int CValmoEnt::GetEntIds(AcArray<AcDbObjectId>& aryOut, const CStringArray& aryApps, const CStringArray& aryValues,
                         CString strClass, AcDbDatabase* pDb) {
  CStringArray aryClasses;
  return GetEntIds(aryOut, aryApps, aryValues, *OneOf(strClass, aryClasses), pDb);
}

int CValmoEnt::GetEntIds(AcArray<AcDbObjectId>& aryOut, CString strApp, CString strValue, CString strClass,
                         AcDbDatabase* pDb) {
  CStringArray aryApps, aryValues, aryClasses;
  return GetEntIds(aryOut, *OneOf(strApp, aryApps), *OneOf(strValue, aryValues), *OneOf(strClass, aryClasses), pDb);
}

void CValmoEnt::RemoveId(AcArray<AcDbObjectId>& aryIds, AcArray<AcDbObjectId> aryRemove) {
  for (int i = 0; i < aryRemove.length(); ++i) {
    int iAt = -1;
    // Takes out the first occurrence only: {a, b, a} without {a} leaves {b, a}. aryRemove is a
    // copy, so passing the same array twice does not shift it during the loop.
    if (aryIds.find(aryRemove[i], iAt)) aryIds.removeAt(iAt);
  }
}

int CValmoEnt::GetAcadClassName(AcDbEntity* pEnt, CString& strName) {
  if (pEnt == nullptr) return 0;
  strName = pEnt->isA()->name();
  return 1;
}

int CValmoEnt::GetLineTypeName(AcDbObjectId id, CString& strName) {
  AcDbLinetypeTableRecord* pRecord = nullptr;
  if (acdbOpenObject(pRecord, id, AcDb::kForRead) != Acad::eOk) return 0;
  const char* pszName = nullptr;
  const bool bRead = pRecord->getName(pszName) == Acad::eOk;
  // Copied before the close, as the name belongs to the record.
  if (bRead) strName = pszName;
  pRecord->close();
  return bRead ? 1 : 0;
}

int CValmoEnt::getLineTypeDesc(char* pszName, CString& strDesc) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbLinetypeTable* pTable = nullptr;
  if (pszName == nullptr || pDb == nullptr || pDb->getLinetypeTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbObjectId id;
  const Acad::ErrorStatus es = pTable->getAt(pszName, id);
  pTable->close();
  AcDbLinetypeTableRecord* pRecord = nullptr;
  if (es != Acad::eOk || acdbOpenObject(pRecord, id, AcDb::kForRead) != Acad::eOk) return 0;
  const char* pszComments = nullptr;
  const bool bRead = pRecord->comments(pszComments) == Acad::eOk;
  if (bRead) strDesc = pszComments;
  pRecord->close();
  return bRead ? 1 : 0;
}

int CValmoEnt::GetBlockName(AcDbObjectId id, CString& strName) {
  strName.Empty();
  ads_name ent;
  if (acdbGetAdsName(ent, id) != Acad::eOk) return 0;
  resbuf* pList = acdbEntGet(ent);
  int iResult = 0;
  for (resbuf* pItem = pList; pItem != nullptr; pItem = pItem->rbnext) {
    // Group 0 is the entity type and comes before group 2. Anything but an INSERT ends the search
    // there, since group 2 means something else in other entities, the tag in an attribute for
    // one.
    if (pItem->restype == 0 && pItem->resval.rstring != nullptr && _stricmp(pItem->resval.rstring, "insert") != 0)
      break;
    if (pItem->restype == 2 && pItem->resval.rstring != nullptr) {
      strName = pItem->resval.rstring;
      iResult = 1;
      break;
    }
  }
  acutRelRb(pList);
  return iResult;
}

int CValmoEnt::CheckBlockIsExist(CString strName) {
  AcDbDatabase* pDb = CurrentDatabase();
  AcDbBlockTable* pTable = nullptr;
  if (strName.IsEmpty() || pDb == nullptr || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  const bool bHas = pTable->has(strName);
  pTable->close();
  return bHas ? 1 : 0;
}

int CValmoEnt::GetBlockId(CString strName, AcDbObjectId& id) {
  id.setNull();
  AcDbDatabase* pDb = CurrentDatabase();
  AcDbBlockTable* pTable = nullptr;
  // A look-up needs no write access, and a write opening would fail while anyone else reads the table.
  if (pDb == nullptr || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  const bool bFound = pTable->getAt(strName, id) == Acad::eOk;
  pTable->close();
  return bFound ? 1 : 0;
}

int CValmoEnt::getBlkPrewBmp(const char* pszBlockName, CString strPath, AcDbDatabase* pDb) {
  if (pDb == nullptr) pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* pTable = nullptr;
  if (pszBlockName == nullptr || pDb == nullptr || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbBlockTableRecord* pRecord = nullptr;
  const Acad::ErrorStatus es = pTable->getAt(pszBlockName, pRecord, AcDb::kForRead);
  pTable->close();
  if (es != Acad::eOk) return 0;
  AcDbBlockTableRecord::PreviewIcon icon;
  const bool bHasIcon = pRecord->hasPreviewIcon() && pRecord->getPreviewIcon(icon) == Acad::eOk;
  pRecord->close();
  // A block without an icon leaves no file: the caller must not read one.
  return bHasIcon && WriteBitmap(strPath, icon) ? 1 : 0;
}

namespace {

// Adds the bitmap file to the image list, black standing for transparent.
void AddToImages(CImageList* pImages, const CString& strPath) {
  HBITMAP hLoaded = (HBITMAP)::LoadImage(NULL, strPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (hLoaded == NULL) return;
  CBitmap bitmap;
  // From here the CBitmap deletes the handle when it goes out of scope; the image list keeps a
  // copy of its own.
  bitmap.Attach(hLoaded);
  pImages->Add(&bitmap, RGB(0, 0, 0));
}

// What getAllBlkPrewBmp holds open: released on every way out.
struct PreviewRun {
  // Set only for a drawing read from disk. The working database is never stored here, since the
  // destructor deletes what it finds.
  AcDbDatabase* pSideDb = nullptr;
  AcDbBlockTable* pTable = nullptr;
  CString strTempFile;
  ~PreviewRun() {
    // The table lives in the database, so it must be closed before the database is deleted.
    if (pTable) pTable->close();
    delete pSideDb;
    if (!strTempFile.IsEmpty()) DeleteFile(strTempFile);
  }
};

}  // namespace

int CValmoEnt::getAllBlkPrewBmp(const char* pszDrawing, CString strFolder, int iUseTemp, CImageList* pImages) {
  // Created before anything can fail, so the caller gets a list, possibly empty, even when 0 is
  // returned; it must not have been created already.
  if (pImages != nullptr) pImages->Create(32, 32, ILC_COLOR, 0, 1);
  PreviewRun run;
  if (iUseTemp != 0) {
    char szTemp[MAX_PATH] = {0};
    if (GetTempPath(MAX_PATH, szTemp) == 0) return 0;
    // GetTempPath ends its path with a backslash, so the name is appended directly. Each icon
    // overwrites this one file in turn, which works because the loop loads it into the image list
    // before the next is written.
    run.strTempFile = CString(szTemp) + "ValmoTemp.bmp";
  }
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (pszDrawing != nullptr) {
    // readDwgFile needs a database built without the default drawing, hence false; true keeps it
    // apart from any document.
    run.pSideDb = new AcDbDatabase(false, true);
    if (run.pSideDb->readDwgFile(pszDrawing, _SH_DENYWR) != Acad::eOk) return 0;
    pDb = run.pSideDb;
  }
  if (pDb == nullptr || pDb->getBlockTable(run.pTable, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbBlockTableIterator* pIter = nullptr;
  if (run.pTable->newIterator(pIter) != Acad::eOk) return 0;
  int iResult = 1;
  for (; !pIter->done() && iResult; pIter->step()) {
    AcDbBlockTableRecord* pRecord = nullptr;
    if (pIter->getRecord(pRecord, AcDb::kForRead) != Acad::eOk) {
      iResult = 0;
      break;
    }
    const char* pszName = nullptr;
    AcDbBlockTableRecord::PreviewIcon icon;
    const bool bHasIcon = pRecord->getName(pszName) == Acad::eOk && pRecord->hasPreviewIcon() &&
                          pRecord->getPreviewIcon(icon) == Acad::eOk;
    CString strPath;
    if (bHasIcon) {
      // The path is built while the record is open, because pszName points into it.
      if (iUseTemp != 0)
        strPath = run.strTempFile;
      else
        strPath.Format("%s\\%s.bmp", (LPCSTR)strFolder, pszName);
    }
    pRecord->close();
    if (!bHasIcon) continue;
    // One icon that cannot be written ends the run with 0, whereas a block without an icon is
    // merely skipped. Images added before the failure stay in the list.
    if (!WriteBitmap(strPath, icon)) {
      iResult = 0;
      break;
    }
    if (pImages != nullptr) AddToImages(pImages, strPath);
  }
  // The iterator is deleted here, before run goes out of scope and closes the table it walks.
  delete pIter;
  return iResult;
}
