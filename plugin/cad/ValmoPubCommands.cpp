// CValmoPub, the editor and the drawing as a whole: commands typed on the command line, named groups, exploding
// block references into copies, columns of texts, the block names of references and the open drawings.
#include "ValmoPub.h"

#include <memory>

#include <acdocman.h>
#include <aced.h>
#include <acedads.h>
#include <acestext.h>
#include <acutads.h>
#include <afxwin.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbents.h>
#include <dbgroup.h>
#include <dbidmap.h>
#include <dbsymtb.h>

namespace {

// DimText uses these four for each line. The spacing runs from baseline to baseline, so 3.5 with a
// height of 2.0 leaves 1.5 between lines; a spacing below the height would make them overlap.
constexpr double kDimTextHeight = 2.0;
constexpr double kDimTextLineSpacing = 3.5;
constexpr double kDimTextWidthFactor = 0.8;
constexpr int kDimTextColor = 6;

// Closes the entity when the guard goes.
struct EntityCloser {
  // The database owns an opened entity, so the guard ends the access with close() and must not
  // delete it.
  void operator()(AcDbEntity* pEnt) const { pEnt->close(); }
};
using OpenEntity = std::unique_ptr<AcDbEntity, EntityCloser>;

// The ids of the entities of the block definition, in definition order, erased ones skipped; false when the
// definition cannot be read.
bool BlockEntityIds(AcDbObjectId idBlock, AcDbObjectIdArray& aryIds) {
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, idBlock, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* pIter = nullptr;
  const bool bIterated = pBlock->newIterator(pIter) == Acad::eOk;
  if (bIterated) {
    for (; !pIter->done(); pIter->step()) {
      AcDbObjectId id;
      if (pIter->getEntityId(id) == Acad::eOk) aryIds.append(id);
    }
    // The iterator belongs to the caller, unlike the block record, which is only closed.
    delete pIter;
  }
  pBlock->close();
  return bIterated;
}

// Only the primary clones are the copies: owned objects (polyline vertices, attributes) move with their owner.
void TransformPrimaryClones(const AcDbIdMapping& idMap, const AcGeMatrix3d& xform, AcArray<AcDbObjectId>& aryCopies) {
  aryCopies.setLogicalLength(0);
  AcDbIdMappingIter iter(idMap);
  for (iter.start(); !iter.done(); iter.next()) {
    AcDbIdPair pair;
    // The map may also hold pairs that were merely translated, not cloned; those must be neither
    // moved nor reported as copies.
    if (!iter.getMap(pair) || !pair.isCloned() || !pair.isPrimary()) continue;
    aryCopies.append(pair.value());
    AcDbEntity* pCopy = nullptr;
    if (acdbOpenObject(pCopy, pair.value(), AcDb::kForWrite) != Acad::eOk) continue;
    pCopy->transformBy(xform);
    pCopy->close();
  }
}

// On true the database owns the entity and the caller still has to close it; on false it stays the
// caller's to delete.
bool AppendToModelSpace(AcDbDatabase* pDb, AcDbEntity* pEnt) {
  AcDbBlockTable* pTable = nullptr;
  if (pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* pSpace = nullptr;
  const Acad::ErrorStatus es = pTable->getAt("*Model_Space", pSpace, AcDb::kForWrite);
  // Closed before the result is tested, so that the failing path leaves the table closed too.
  pTable->close();
  if (es != Acad::eOk) return false;
  const bool bAppended = pSpace->appendAcDbEntity(pEnt) == Acad::eOk;
  pSpace->close();
  return bAppended;
}

// Gives the keyboard focus to the active drawing window of the host's frame.
void FocusActiveDrawing() {
  CMDIFrameWnd* pFrame = acedGetAcadFrame();
  CFrameWnd* pActive = pFrame != nullptr ? pFrame->GetActiveFrame() : nullptr;
  if (pActive != nullptr) pActive->SetFocus();
}

}  // namespace

void CValmoPub::ExecuteCommand(CString strCommand) {
  FocusActiveDrawing();
  SendAcadCommand(27);  // cancels a command in progress
  SendAcadCommand((LPCSTR)strCommand);
  SendAcadCommand(13);  // runs it
  FocusActiveDrawing();
}

void CValmoPub::SendCommandToAcadExec(CString strText) {
  CWnd* pCommandLine = acedGetAcadDockCmdLine();
  if (pCommandLine == nullptr) return;
  const int iLength = strText.GetLength();
  // The cast keeps bytes above 127, as in double-byte characters, from being sign-extended: 0xB0
  // is sent as 176, not as a huge value made from -80.
  for (int i = 0; i < iLength; ++i)
    ::SendMessage(pCommandLine->GetSafeHwnd(), WM_CHAR, WPARAM(static_cast<unsigned char>(strText[i])), 0);
}

int CValmoPub::EarseEntity(CString strHandle) {
  AcDbObjectId id;
  if (!HandleStrToObjectId(strHandle, id)) return 0;
  return EarseEntity(id);
}

int CValmoPub::IsOpenFile(CString strPath) {
  strPath.MakeLower();
  AcApDocManager* pManager = acDocManager;
  std::unique_ptr<AcApDocumentIterator> pIter(pManager->newAcApDocumentIterator());
  for (; !pIter->done(); pIter->step()) {
    CString strOpen = pIter->document()->fileName();
    strOpen.MakeLower();
    if (strOpen != strPath) continue;
    // A match also switches documents, so this is more than a query; OpenDwg relies on that and
    // simply returns after a 1.
    pManager->setCurDocument(pIter->document(), AcAp::kNone, true);
    return 1;
  }
  return 0;
}

void CValmoPub::OpenDwg(CString strPath) {
  if (IsOpenFile(strPath)) return;
  AcApDocManager* pManager = acDocManager;
  if (!pManager->isApplicationContext()) {
    // The callback receives a bare pointer into this call's own copy of the path, so it must have
    // read it before OpenDwg returns.
    pManager->executeInApplicationContext(openDocHelper, const_cast<char*>((LPCSTR)strPath));
    return;
  }
  const Acad::ErrorStatus es = pManager->appContextOpenDocument(strPath);
  if (es != Acad::eOk) acutPrintf("\nERROR: %s\n", acadErrorStatusText(es));
}

int CValmoPub::makeGroup(AcArray<AcDbObjectId> aryIds, CString strName, AcDbObjectId& idGroup, CString strDescription) {
  std::unique_ptr<AcDbGroup> pGroup(new AcDbGroup(strDescription, true));
  AcDbDictionary* pDict = nullptr;
  if (acdbCurDwg()->getGroupDictionary(pDict, AcDb::kForWrite) != Acad::eOk) return 0;
  AcDbObjectId idNew;
  // The name is tested first because setAt would replace an existing entry. Until setAt succeeds
  // the smart pointer owns the group and frees it on either failure.
  if (pDict->has(strName) || pDict->setAt(strName, pGroup.get(), idNew) != Acad::eOk) {
    pDict->close();
    return 0;
  }
  // The group now belongs to the database, so the smart pointer must give it up; it is still open
  // and is closed once the ids are in.
  AcDbGroup* pAdded = pGroup.release();
  pDict->close();
  idGroup = idNew;
  for (int i = 0; i < aryIds.length(); ++i) pAdded->append(aryIds[i]);
  pAdded->close();
  return 1;
}

int CValmoPub::ExplodeBlock(AcDbObjectId idBlockRef, AcArray<AcDbObjectId>& aryCopies, AcDbDatabase* pDb) {
  AcDbEntity* pOpened = nullptr;
  if (pDb == nullptr || acdbOpenObject(pOpened, idBlockRef, AcDb::kForWrite) != Acad::eOk) return 0;
  OpenEntity pEnt(pOpened);
  // isA() demands the exact class, so classes derived from the block reference, such as the
  // multiple insert, are refused.
  if (pEnt->isA() != AcDbBlockReference::desc()) return 0;
  auto* pRef = AcDbBlockReference::cast(pEnt.get());
  AcDbObjectId idSpace = pRef->ownerId();
  const AcGeMatrix3d xform = pRef->blockTransform();
  // Tested before anything is cloned, so a refusal leaves the drawing unchanged.
  if (!xform.isUniScaledOrtho()) return 0;
  AcDbObjectIdArray aryIds;
  if (!BlockEntityIds(pRef->blockTableRecord(), aryIds)) return 0;
  AcDbIdMapping idMap;
  // The clones go to the reference's own owner, not necessarily model space, and still lie in the
  // block's coordinates until the next call transforms them.
  if (pDb->deepCloneObjects(aryIds, idSpace, idMap, false) != Acad::eOk) return 0;
  TransformPrimaryClones(idMap, xform, aryCopies);
  // Comes last, when the copies exist; the guard closes the erased reference on return.
  pRef->erase();
  return 1;
}

void CValmoPub::DimText(AcGePoint3d pt, CString strText, CString strLayer, double dThickness) {
  CStringArray aryLines;
  SplitString(strText, aryLines);
  const int n = static_cast<int>(aryLines.GetSize());
  for (int i = 0; i < n; ++i) {
    // Counts up from the last line, which sits at pt.y: three lines at y 10 get 17, 13.5 and 10.
    const AcGePoint3d position(pt.x, pt.y + (n - 1 - i) * kDimTextLineSpacing, 0.0);
    auto* pText = new AcDbText(position, aryLines[i], AcDbObjectId::kNull, kDimTextHeight, 0.0);
    // Must precede the setters below, since it resets properties such as colour and layer to the
    // database's current ones.
    pText->setDatabaseDefaults(acdbCurDwg());
    pText->setWidthFactor(kDimTextWidthFactor);
    pText->setHorizontalMode(AcDb::kTextCenter);
    // Text that is not left-aligned is placed by its alignment point, so the constructor's
    // position alone would not do.
    pText->setAlignmentPoint(position);
    pText->setThickness(dThickness);
    pText->setColorIndex(kDimTextColor);
    pText->setLayer(strLayer);
    if (AppendToModelSpace(acdbCurDwg(), pText))
      pText->close();
    else
      delete pText;
  }
}

bool CValmoPub::getBlockName(AcDbObjectId idEnt, CString& strName) {
  ads_name ent;
  if (acdbGetAdsName(ent, idEnt) != Acad::eOk) return false;
  resbuf* pList = acdbEntGet(ent);
  bool bFound = false;
  for (const resbuf* pItem = pList; pItem != nullptr; pItem = pItem->rbnext) {
    // The entity type comes before the name in the list, so another kind of entity ends the loop
    // before its own group 2 could be taken for a block name.
    if (pItem->restype == 0 && CString(pItem->resval.rstring).CompareNoCase("insert") != 0) break;
    if (pItem->restype == 2) {
      strName = pItem->resval.rstring;
      bFound = true;
      break;
    }
  }
  acutRelRb(pList);
  return bFound;
}
