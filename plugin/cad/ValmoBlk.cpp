// CValmoBlk: block definitions by name, device symbols from the template drawings, copies of definitions between
// databases, definition contents and their layers, and block references.
#include "ValmoBlk.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbgroup.h>
#include <dbidmap.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include <geline3d.h>

#include "ValmoEnt.h"
#include "ValmoGrp.h"
#include "ValmoLayerOpr.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

// Looks up, builds and copies AutoCAD block definitions and places references to them. loadBlk is
// the way in for device symbols: when the name is not found, loadBlkFromTemplate tries the
// template drawings through InsertBlockFromDwg, brings over the extended data, moves the entities
// to layer "0" and removes layers that came along. The CopyEnt calls share one path, which clones
// entities into an owner and then rebuilds their groups from the clone mapping. Records and
// entities are opened briefly and closed again, because a later step may need to open the same
// object for write.
const char* const CValmoBlk::kInputPointsApp = "输入连接点";

namespace {

const char* const kTemplateFolder = "\\support\\Template";

// Visits the ids of the block table's records in table order; false without a block table.
bool ForEachRecord(AcDbDatabase* pDb, const std::function<void(AcDbObjectId, const char*)>& visit) {
  AcDbBlockTable* pTable = NULL;
  if (pDb == NULL || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableIterator* pIter = NULL;
  pTable->newIterator(pIter);
  // Ids and names are gathered first, and the visitor runs after the table and its records are
  // closed, so it can open a record again, even for write.
  std::vector<std::pair<AcDbObjectId, CString>> records;
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbBlockTableRecord* pRecord = NULL;
    if (pIter->getRecord(pRecord, AcDb::kForRead) != Acad::eOk) continue;
    const char* szName = NULL;
    pRecord->getName(szName);
    records.push_back(std::make_pair(pRecord->objectId(), CString(szName)));
    pRecord->close();
  }
  delete pIter;
  pTable->close();
  for (const auto& record : records) visit(record.first, record.second);
  return true;
}

// The entities of a record, in record order; empty when it cannot be opened.
// The model space record of the database, as its block table names it; null when the table cannot be read.
AcDbObjectId ModelSpaceId(AcDbDatabase* pDb) {
  AcDbObjectId id;
  AcDbBlockTablePointer pTable(pDb, AcDb::kForRead);
  if (pTable.openStatus() == Acad::eOk) pTable->getAt(ACDB_MODEL_SPACE, id);
  return id;
}

// The ids are collected and the record is closed before the caller opens an entity. An empty
// answer can mean an empty record or one that could not be opened.
AcArray<AcDbObjectId> RecordEntities(AcDbObjectId idRecord) {
  AcArray<AcDbObjectId> aryIds;
  AcDbBlockTableRecord* pRecord = NULL;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForRead) != Acad::eOk) return aryIds;
  AcDbBlockTableRecordIterator* pIter = NULL;
  pRecord->newIterator(pIter);
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbObjectId id;
    if (pIter->getEntityId(id) == Acad::eOk) aryIds.append(id);
  }
  delete pIter;
  pRecord->close();
  return aryIds;
}

// An attribute definition counts as text as well, because AcDbAttributeDefinition derives from
// AcDbText. An id that cannot be opened counts as no text.
bool IsTextEntity(AcDbObjectId id) {
  AcDbEntity* pEnt = NULL;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return false;
  const bool bText = AcDbText::cast(pEnt) != NULL || AcDbMText::cast(pEnt) != NULL;
  pEnt->close();
  return bText;
}

// Whether any entity of any block (model space included) is on the layer.
bool LayerInUse(AcDbDatabase* pDb, AcDbObjectId idLayer) {
  bool bUsed = false;
  ForEachRecord(pDb, [&](AcDbObjectId idRecord, const char*) {
    const AcArray<AcDbObjectId> aryIds = RecordEntities(idRecord);
    for (int i = 0; i < aryIds.length() && !bUsed; ++i) {
      AcDbEntity* pEnt = NULL;
      if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForRead) != Acad::eOk) continue;
      bUsed = pEnt->layerId() == idLayer;
      pEnt->close();
    }
  });
  return bUsed;
}

// A layer may go when nothing uses it and the drawing can do without it.
bool LayerMayGo(AcDbDatabase* pDb, AcDbObjectId idLayer) {
  if (idLayer == pDb->clayer() || idLayer == CValmoLayerOpr::GetId("0", 0, pDb)) return false;
  return !LayerInUse(pDb, idLayer);
}

Acad::ErrorStatus EraseLayerRecord(AcDbObjectId idLayer) {
  AcDbObject* pLayer = NULL;
  Acad::ErrorStatus es = acdbOpenObject(pLayer, idLayer, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  es = pLayer->erase();
  pLayer->close();
  return es;
}

// Frees a side database on every path.
struct OwnedDatabase {
  // The structure owns the pointer and deletes it once; copying is forbidden because two owners
  // would delete the same database. A null pointer is fine, as delete ignores it.
  explicit OwnedDatabase(AcDbDatabase* p = NULL) : pDb(p) {}
  ~OwnedDatabase() { delete pDb; }
  OwnedDatabase(const OwnedDatabase&) = delete;
  OwnedDatabase& operator=(const OwnedDatabase&) = delete;
  AcDbDatabase* pDb;
};

// Empties the record and fills it with the model space of the source database.
AcDbObjectId RedefineRecord(AcDbObjectId idRecord, AcDbDatabase* pSource) {
  // The record itself is kept and its entities are exchanged, so its id and the references that
  // point to it remain valid.
  const AcArray<AcDbObjectId> aryOld = RecordEntities(idRecord);
  for (int i = 0; i < aryOld.length(); ++i) {
    AcDbEntityPointer pEnt(aryOld[i], AcDb::kForWrite);
    if (pEnt.openStatus() == Acad::eOk) pEnt->erase();
  }
  // A source with an empty model space skips the cloning and leaves the record empty, which counts
  // as success. With kDrcIgnore, a layer or style whose name the destination already has keeps the
  // destination's version.
  AcDbObjectIdArray aryNew = RecordEntities(ModelSpaceId(pSource));
  AcDbObjectId idOwner = idRecord;
  AcDbIdMapping map;
  if (!aryNew.isEmpty() && pSource->wblockCloneObjects(aryNew, idOwner, map, AcDb::kDrcIgnore) != Acad::eOk)
    return AcDbObjectId::kNull;
  return idRecord;
}

CString TemplateFolder() { return CValmoPub::GetCurPath() + kTemplateFolder; }

// Registers the applications of the chain in the database.
void RegisterApps(const resbuf* pChain, AcDbDatabase* pDb) {
  // Nodes of type 1001 carry the application names. An application must be registered in the
  // database that holds the object, or setXData refuses the chain.
  for (const resbuf* rb = pChain; rb; rb = rb->rbnext)
    if (rb->restype == 1001 && rb->resval.rstring) CValmoXData::RegApp(rb->resval.rstring, pDb);
}

// Gives the loaded record the extended data that the template's record of that name carries.
void CopyRecordXData(const CString& strFile, const CString& strName, AcDbObjectId idLoaded) {
  // The template is read again into a side database of its own, created without a default drawing
  // as readDwgFile requires; OwnedDatabase frees it on each early return.
  OwnedDatabase side(new AcDbDatabase(false, true));
  if (side.pDb->readDwgFile(strFile, _SH_DENYNO) != Acad::eOk) return;
  AcDbObjectId idTemplate;
  if (!CValmoBlk::GetBlockId(strName, idTemplate, side.pDb)) return;
  AcDbObject* pTemplate = NULL;
  if (acdbOpenObject(pTemplate, idTemplate, AcDb::kForRead) != Acad::eOk) return;
  // The null name asks for the data of all applications. The chain is a separate copy, so it
  // outlives the closing of the template's record and has to be released at the end.
  resbuf* pChain = pTemplate->xData(NULL);
  pTemplate->close();
  if (pChain == NULL) return;
  CValmoXData::RegApp(CValmoBlk::kInputPointsApp, idLoaded.database());
  RegisterApps(pChain, idLoaded.database());
  AcDbObject* pLoaded = NULL;
  if (acdbOpenObject(pLoaded, idLoaded, AcDb::kForWrite) == Acad::eOk) {
    pLoaded->setXData(pChain);
    pLoaded->close();
  }
  acutRelRb(pChain);
}

// The clones of the mapping's primary objects, in the mapping's order.
AcArray<AcDbObjectId> PrimaryClones(const AcDbIdMapping& map) {
  AcArray<AcDbObjectId> aryClones;
  AcDbIdMappingIter iter(map);
  for (iter.start(); !iter.done(); iter.next()) {
    // Primary pairs are the objects named in the clone call; what was cloned along with them is
    // left out. A copied block reference with three attributes therefore gives one id.
    AcDbIdPair pair;
    if (iter.getMap(pair) && pair.isPrimary() && pair.isCloned()) aryClones.append(pair.value());
  }
  return aryClones;
}

// The source group's name for its copy, or an anonymous one when the destination has that name already: entering
// a copy under a taken name would replace (and erase) the group that holds it, the source itself within one
// drawing.
CString CopyGroupName(AcDbGroup* pSource, AcDbDictionary* pDict) {
  const char* szName = pSource->name();
  if (szName == NULL || *szName == '\0' || *szName == '*' || pDict->has(szName)) return "*A";
  return szName;
}

// A group in the destination for each group of the source entities, holding the clones of its members and
// carrying its extended data.
void CopyGroups(const AcDbObjectIdArray& aryIds, const AcDbIdMapping& map, AcDbDatabase* pDest) {
  AcDbObjectIdArray aryGroups;
  for (int i = 0; i < aryIds.length(); ++i) {
    const AcDbObjectId idGroup = CValmoGrp::GetGroupId(aryIds[i]);
    if (!idGroup.isNull() && !aryGroups.contains(idGroup)) aryGroups.append(idGroup);
  }
  for (int i = 0; i < aryGroups.length(); ++i) {
    AcDbObjectIdArray aryClones;
    const AcDbObjectIdArray aryMembers = CValmoGrp::GetGroupAllEnt(aryGroups[i]);
    // Members that were not copied have no clone in the map and drop out: from a group of five
    // with three copied, the new group gets three.
    for (int j = 0; j < aryMembers.length(); ++j) {
      AcDbIdPair pair(aryMembers[j], AcDbObjectId::kNull, false);
      if (map.compute(pair) && pair.isCloned()) aryClones.append(pair.value());
    }
    AcDbGroup* pSource = NULL;
    AcDbDictionary* pDict = NULL;
    if (aryClones.isEmpty() || acdbOpenObject(pSource, aryGroups[i], AcDb::kForRead) != Acad::eOk) continue;
    if (pDest->getGroupDictionary(pDict, AcDb::kForWrite) != Acad::eOk) {
      pSource->close();
      continue;
    }
    // The group enters the dictionary before its members and data are added, so that it has an id
    // and a database by then. A group that setAt refused has no owner and is deleted; the source
    // is still closed and its chain released on that path.
    AcDbGroup* pCopy = new AcDbGroup;
    AcDbObjectId idCopy;
    if (pDict->setAt(CopyGroupName(pSource, pDict), pCopy, idCopy) != Acad::eOk) {
      delete pCopy;
      pCopy = NULL;
    }
    pDict->close();
    resbuf* pXData = pSource->xData(NULL);
    pSource->close();
    if (pCopy != NULL) {
      pCopy->append(aryClones);
      RegisterApps(pXData, pDest);
      if (pXData != NULL) pCopy->setXData(pXData);
      pCopy->close();
    }
    acutRelRb(pXData);
  }
}

// The record of that name in the database, made empty when it has none; null when it cannot be had.
AcDbObjectId RecordNamed(const char* szName, AcDbDatabase* pDb) {
  AcDbObjectId idRecord;
  if (CValmoBlk::GetBlockId(szName, idRecord, pDb)) return idRecord;
  AcDbBlockTable* pTable = NULL;
  if (pDb->getBlockTable(pTable, AcDb::kForWrite) != Acad::eOk) return idRecord;
  AcDbBlockTableRecord* pRecord = new AcDbBlockTableRecord;
  pRecord->setName(szName);
  if (pTable->add(idRecord, pRecord) != Acad::eOk) {
    // The table takes ownership just when add succeeds; otherwise the record must be deleted here
    // and the id cleared.
    delete pRecord;
    pRecord = NULL;
    idRecord.setNull();
  }
  pTable->close();
  if (pRecord != NULL) pRecord->close();
  return idRecord;
}

}  // namespace

int CValmoBlk::GetBlockId(CString strName, AcDbObjectId& id, AcDbDatabase* pDb) {
  // The id is cleared before the tests, so it is null after each failure, and a caller may look at
  // it instead of the answer.
  id.setNull();
  AcDbBlockTable* pTable = NULL;
  if (pDb == NULL || strName.IsEmpty() || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  if (pTable->getAt(strName, id) != Acad::eOk) id.setNull();
  pTable->close();
  return id.isNull() ? 0 : 1;
}

int CValmoBlk::GetAllBlockName(CStringArray& aryNames, AcDbDatabase* pDb) {
  // Names are added to what the array already holds, and the answer is its whole size: two names
  // before and five records give 7. Without a block table it is -1.
  if (!ForEachRecord(pDb, [&](AcDbObjectId, const char* szName) { aryNames.Add(szName); })) return -1;
  return int(aryNames.GetSize());
}

AcArray<AcDbObjectId> CValmoBlk::GetAllNamedBlk(AcDbDatabase* pDb) {
  AcArray<AcDbObjectId> aryIds;
  ForEachRecord(pDb, [&](AcDbObjectId id, const char* szName) {
    // A star marks layouts and anonymous blocks, such as *Model_Space or *U12, which are left out.
    if (strchr(szName, '*') == NULL) aryIds.append(id);
  });
  return aryIds;
}

CString CValmoBlk::GetBlkRecName(AcDbObjectId idRecord) {
  AcDbBlockTableRecord* pRecord = NULL;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForRead) != Acad::eOk) return "";
  const char* szName = NULL;
  pRecord->getName(szName);
  // The name is copied before the record closes, because getName hands out a pointer that belongs
  // to the record.
  const CString strName = szName;
  pRecord->close();
  return strName;
}

CString CValmoBlk::GetBlkRecDescribe(AcDbObjectId idRecord) {
  AcDbBlockTableRecord* pRecord = NULL;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForRead) != Acad::eOk) return "";
  char* szComments = NULL;
  pRecord->comments(szComments);
  const CString strComments = szComments ? szComments : "";
  // Unlike getName, comments allocates its string, so it is copied and then freed.
  acutDelString(szComments);
  pRecord->close();
  return strComments;
}

CString CValmoBlk::GetBlkRefName(AcDbObjectId idRef) {
  AcDbBlockReference* pRef = NULL;
  if (acdbOpenObject(pRef, idRef, AcDb::kForRead) != Acad::eOk) return "";
  const AcDbObjectId idRecord = pRef->blockTableRecord();
  pRef->close();
  return GetBlkRecName(idRecord);
}

CString CValmoBlk::GetBlockName(AcDbObjectId idRef, double adPoint[3]) {
  AcDbBlockReference* pRef = NULL;
  // A failure answers the text "NULL", not an empty string, and leaves adPoint untouched.
  if (acdbOpenObject(pRef, idRef, AcDb::kForRead) != Acad::eOk) return "NULL";
  FromAcgeToPoint(pRef->position(), adPoint);
  const AcDbObjectId idRecord = pRef->blockTableRecord();
  pRef->close();
  return GetBlkRecName(idRecord);
}

int CValmoBlk::IsBlkRef(AcDbObjectId id) {
  AcDbBlockReference* pRef = NULL;
  // The typed open fails for an object of another class, which makes opening the test itself.
  if (acdbOpenObject(pRef, id, AcDb::kForRead) != Acad::eOk) return 0;
  pRef->close();
  return 1;
}

// Entities that go into the new record are closed here and belong to the database from then on.
// When the call returns null they are untouched and stay with the caller, as does a single entity
// that the record refuses.
AcDbObjectId CValmoBlk::makeABlock(CString strName, AcArray<AcDbEntity*> aryEnts) {
  AcDbDatabase* pDb = acdbCurDwg();
  AcDbBlockTable* pTable = NULL;
  if (pDb == NULL || strName.IsEmpty() || pDb->getBlockTable(pTable, AcDb::kForWrite) != Acad::eOk)
    return AcDbObjectId::kNull;
  // A second definition of a name would hide the first from every lookup.
  if (pTable->has(strName)) {
    pTable->close();
    return AcDbObjectId::kNull;
  }
  AcDbBlockTableRecord* pRecord = new AcDbBlockTableRecord;
  pRecord->setName(strName);
  AcDbObjectId idRecord;
  const Acad::ErrorStatus es = pTable->add(idRecord, pRecord);
  pTable->close();
  if (es != Acad::eOk) {
    delete pRecord;
    return AcDbObjectId::kNull;
  }
  for (int i = 0; i < aryEnts.length(); ++i)
    if (pRecord->appendAcDbEntity(aryEnts[i]) == Acad::eOk) aryEnts[i]->close();
  pRecord->close();
  return idRecord;
}

AcDbObjectId CValmoBlk::AddToBlok(AcDbEntity* pEnt, AcDbObjectId idRecord, int bClose) {
  AcDbObjectId id;
  if (pEnt == NULL) return id;
  AcDbBlockTableRecord* pRecord = NULL;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForWrite) == Acad::eOk) {
    pRecord->appendAcDbEntity(id, pEnt);
    pRecord->close();
  }
  // With bClose 1 the caller gives the entity up: it is closed when added and deleted when not.
  // With another value it stays with the caller in both cases.
  if (bClose == 1) {
    if (id.isNull())
      delete pEnt;
    else
      pEnt->close();
  }
  return id;
}

AcDbObjectId CValmoBlk::AddToBlok(AcDbEntity* pEnt, int bClose, const char* szRecord, AcDbDatabase* pDb) {
  AcDbObjectId idRecord;
  if (pDb == NULL || szRecord == NULL || !GetBlockId(szRecord, idRecord, pDb)) {
    if (bClose == 1) delete pEnt;
    return AcDbObjectId::kNull;
  }
  return AddToBlok(pEnt, idRecord, bClose);
}

AcDbObjectId CValmoBlk::loadBlk(CString& strCurrent, CString strName, int bDelAttrib) {
  // A null answer here means that the name is already the current one, not that the load failed,
  // and no alert is shown.
  if (strName == strCurrent) return AcDbObjectId::kNull;
  const CString strBefore = strCurrent;
  strCurrent = strName;
  AcDbObjectId id;
  if (!CValmoEnt::GetBlockId(strName, id)) {
    loadBlkFromTemplate(strName);
    CValmoEnt::GetBlockId(strName, id);
  }
  if (id.isNull()) {
    acedAlert("没找到对应块!");
    strCurrent = strBefore;  // a name that was not found may be asked for again
    return id;
  }
  if (bDelAttrib) DelAllBlkRecAttrib(id);
  return id;
}

void CValmoBlk::loadBlkFromTemplate(CString strName) {
  AcDbDatabase* pDb = acdbCurDwg();
  if (pDb == NULL) return;
  CStringArray aryFiles, aryLayersBefore;
  CValmoPub::GetFilesInFolder(TemplateFolder(), "dwg", aryFiles);
  // The layer names are taken before the load, since afterwards nothing tells the drawing's own
  // layers from those that came with the block.
  CValmoLayerOpr::GetAllLayerName(aryLayersBefore, pDb);
  AcDbObjectId idLoaded;
  CString strFile;
  // The first template that holds the block ends the loop; strFile is set before the condition is
  // tested again, so it names that file.
  for (int i = 0; i < aryFiles.GetSize() && idLoaded.isNull(); ++i) {
    idLoaded = InsertBlockFromDwg(pDb, aryFiles[i], strName, "", 0);
    strFile = aryFiles[i];
  }
  if (idLoaded.isNull()) return;
  CopyRecordXData(strFile, strName, idLoaded);
  // The entities are moved before the layers are looked at, because a layer that still holds them
  // would fail LayerMayGo and be kept.
  changeBlkEntLayerAndDelOriLayer(idLoaded, CValmoLayerOpr::GetId("0", 0, pDb), pDb);
  // The drawing keeps the layers it had: those the load brought in go, unless something now stands on them.
  CStringArray aryLayersAfter;
  CValmoLayerOpr::GetAllLayerName(aryLayersAfter, pDb);
  for (int i = 0; i < aryLayersAfter.GetSize(); ++i) {
    bool bKnown = false;
    for (int j = 0; j < aryLayersBefore.GetSize() && !bKnown; ++j) bKnown = aryLayersBefore[j] == aryLayersAfter[i];
    if (bKnown) continue;
    const AcDbObjectId idLayer = CValmoLayerOpr::GetId(aryLayersAfter[i], 0, pDb);
    if (idLayer.isNull() || !LayerMayGo(pDb, idLayer)) continue;
    CValmoLayerOpr::DeleteLayerEntity(aryLayersAfter[i]);
    CValmoLayerOpr::DeleteLayer(aryLayersAfter[i]);
  }
}

AcDbObjectId CValmoBlk::InsertBlockFromDwg(AcDbDatabase* pDestDb, CString strDwgPath, CString strSourceName,
                                           CString strNewName, int bReplace) {
  OwnedDatabase side(new AcDbDatabase(false, true));
  if (side.pDb->readDwgFile(strDwgPath, _SH_DENYNO) != Acad::eOk) return AcDbObjectId::kNull;
  return InsertBlockFromDb(pDestDb, side.pDb, strSourceName, strNewName, bReplace);
}

AcDbObjectId CValmoBlk::InsertBlockFromDb(AcDbDatabase* pDestDb, AcDbDatabase* pSourceDb, CString strSourceName,
                                          CString strNewName, int bReplace) {
  if (pSourceDb == NULL) return AcDbObjectId::kNull;
  AcDbObjectId idSource;
  GetBlockId(strSourceName, idSource, pSourceDb);
  return InsertBlockFromDb(pDestDb, idSource, strNewName, bReplace);
}

AcDbObjectId CValmoBlk::InsertBlockFromDb(AcDbDatabase* pDestDb, AcDbObjectId idSource, CString strNewName,
                                          int bReplace) {
  if (idSource.isNull() || pDestDb == NULL || idSource.database() == NULL) return AcDbObjectId::kNull;
  if (strNewName.IsEmpty()) strNewName = GetBlkRecName(idSource);
  AcDbObjectId idExisting;
  const bool bExists = GetBlockId(strNewName, idExisting, pDestDb) != 0;
  if (bExists && !bReplace) return idExisting;
  AcDbDatabase* pOut = NULL;
  // wblock puts the block's contents into the model space of a new database. That is where
  // RedefineRecord looks for them, and what insert turns into a new definition.
  if (idSource.database()->wblock(pOut, idSource) != Acad::eOk) {
    delete pOut;
    return AcDbObjectId::kNull;
  }
  OwnedDatabase temp(pOut);
  if (bExists) return RedefineRecord(idExisting, temp.pDb);
  AcDbObjectId idBlock;
  if (pDestDb->insert(idBlock, strNewName, temp.pDb, true) != Acad::eOk) return AcDbObjectId::kNull;
  return idBlock;
}

AcArray<AcDbObjectId> CValmoBlk::GetAllEnt(AcDbObjectId idRecord) { return RecordEntities(idRecord); }

AcArray<AcDbObjectId> CValmoBlk::getObjIdInBlk(AcDbObjectId idRecord, int bSkipText) {
  const AcArray<AcDbObjectId> aryAll = RecordEntities(idRecord);
  if (!bSkipText) return aryAll;
  AcArray<AcDbObjectId> aryIds;
  for (int i = 0; i < aryAll.length(); ++i)
    if (!IsTextEntity(aryAll[i])) aryIds.append(aryAll[i]);
  return aryIds;
}

int CValmoBlk::adjustBlkInsBasePt(AcDbObjectId idRecord) {
  // Text is left out so that labels and attribute definitions do not shift the centre. With the
  // rest spanning (0, 0, 0) to (10, 4, 0) the base point becomes (5, 2, 0), and references then
  // have that middle at their insertion point.
  AcArray<AcDbObjectId> aryIds = getObjIdInBlk(idRecord, 1);
  AcGePoint3d ptMin, ptMax;
  if (!CValmoEnt::GetEntsExtents(aryIds, ptMin, ptMax)) return 0;
  const AcGePoint3d ptCentre((ptMin.x + ptMax.x) / 2, (ptMin.y + ptMax.y) / 2, (ptMin.z + ptMax.z) / 2);
  AcDbBlockTableRecordPointer pRecord(idRecord, AcDb::kForRead);
  if (pRecord.openStatus() != Acad::eOk) return 0;
  // A definition already centred is left unmodified: a modified definition has every reference of it redrawn.
  if (pRecord->origin().isEqualTo(ptCentre)) return 1;
  if (pRecord->upgradeOpen() != Acad::eOk) return 0;
  return pRecord->setOrigin(ptCentre) == Acad::eOk ? 1 : 0;
}

AcArray<AcDbObjectId> CValmoBlk::modifyLayerOfEntInSideBlkTblRec(AcDbObjectId idRecord, AcDbObjectId idLayer,
                                                                 AcDbDatabase* pDb) {
  AcArray<AcDbObjectId> aryFormer;
  if (idRecord.isNull() || idLayer.isNull()) return aryFormer;
  bool bFound = false;
  if (!ForEachRecord(pDb, [&](AcDbObjectId id, const char*) { bFound = bFound || id == idRecord; }) || !bFound)
    return aryFormer;
  const AcArray<AcDbObjectId> aryIds = RecordEntities(idRecord);
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForWrite) != Acad::eOk) continue;
    const AcDbObjectId idOld = pEnt->layerId();
    // Each layer left behind is listed once: entities on A, A, B and the target layer give A and
    // B.
    if (idOld != idLayer && !aryFormer.contains(idOld)) aryFormer.append(idOld);
    pEnt->setLayer(idLayer);
    pEnt->close();
  }
  return aryFormer;
}

Acad::ErrorStatus CValmoBlk::changeBlkEntLayerAndDelOriLayer(AcDbObjectId idRecord, AcDbObjectId idLayer,
                                                             AcDbDatabase* pDb) {
  const AcArray<AcDbObjectId> aryFormer = modifyLayerOfEntInSideBlkTblRec(idRecord, idLayer, pDb);
  Acad::ErrorStatus es = Acad::eOk;
  // The layers are tested after the move, when the moved entities no longer count as users. The
  // status is that of the last erase tried, or eOk when there was none.
  for (int i = 0; i < aryFormer.length(); ++i)
    if (LayerMayGo(pDb, aryFormer[i])) es = EraseLayerRecord(aryFormer[i]);
  return es;
}

AcDbObjectId CValmoBlk::InsertBlockReference(AcDbObjectId idRecord, AcGePoint3d ptInsert, double dRotation,
                                             AcGeScale3d scale, int bMirror, int bMirror2) {
  AcDbBlockTableRecord* pRecord = NULL;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbDatabase* pDb = pRecord->database();
  AcArray<AcDbObjectId> aryAttDefs;
  const AcArray<AcDbObjectId> aryIds = RecordEntities(idRecord);
  pRecord->close();
  AcDbBlockReference* pRef = new AcDbBlockReference(ptInsert, idRecord);
  pRef->setRotation(dRotation);
  pRef->setScaleFactors(scale);
  pRef->setColorIndex(256);
  // The direction (1, tan(dRotation), 0) is a line through the insertion point at the reference's
  // own angle: rotation 0 mirrors across (1, 0, 0), and 45 degrees across (1, 1, 0).
  if (bMirror == 1)
    pRef->transformBy(AcGeMatrix3d::mirroring(AcGeLine3d(ptInsert, AcGeVector3d(1, tan(dRotation), 0))));
  if (bMirror2 == 1)
    pRef->transformBy(AcGeMatrix3d::mirroring(AcGeLine3d(ptInsert, AcGeVector3d(tan(dRotation), 1, 0))));
  AcDbObjectId idRef;
  Acad::ErrorStatus es;
  {
    // The inner block closes model space as soon as the reference is added. The reference stays
    // open, and has to be in the database before attributes are appended to it.
    AcDbBlockTableRecordPointer pSpace(ACDB_MODEL_SPACE, pDb, AcDb::kForWrite);
    es = pSpace.openStatus() == Acad::eOk ? pSpace->appendAcDbEntity(idRef, pRef) : pSpace.openStatus();
  }
  if (es != Acad::eOk) {
    delete pRef;
    return AcDbObjectId::kNull;
  }
  // Each attribute stands where the reference's transform (rotation, scale and mirrors) puts its definition.
  const AcGeMatrix3d xform = pRef->blockTransform();
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbAttributeDefinition* pAttDef = NULL;
    // The typed open doubles as a filter: entities other than attribute definitions fail it and
    // are skipped.
    if (acdbOpenObject(pAttDef, aryIds[i], AcDb::kForRead) != Acad::eOk) continue;
    AcDbAttribute* pAtt = new AcDbAttribute;
    pAtt->setAttributeFromBlock(pAttDef, xform);
    if (pRef->appendAttribute(pAtt) == Acad::eOk)
      pAtt->close();
    else
      delete pAtt;
    pAttDef->close();
  }
  pRef->close();
  return idRef;
}

AcArray<AcDbObjectId> CValmoBlk::CopyEnt(AcArray<AcDbObjectId> aryIds, AcDbObjectId idOwner) {
  AcDbObjectIdArray aryLive;
  // Null ids are dropped, and the first one left decides the source database, so the ids must come
  // from one drawing.
  for (int i = 0; i < aryIds.length(); ++i)
    if (!aryIds[i].isNull()) aryLive.append(aryIds[i]);
  AcDbDatabase* pDest = idOwner.database();
  if (aryLive.isEmpty() || pDest == NULL || aryLive[0].database() == NULL) return AcArray<AcDbObjectId>();
  AcDbDatabase* pSource = aryLive[0].database();
  AcDbIdMapping map;
  // deepCloneObjects works inside one database; between two, wblockCloneObjects is needed, as it
  // also carries over the layers and styles the entities refer to.
  const Acad::ErrorStatus es = pSource == pDest ? pDest->deepCloneObjects(aryLive, idOwner, map)
                                                : pSource->wblockCloneObjects(aryLive, idOwner, map, AcDb::kDrcIgnore);
  if (es != Acad::eOk) return AcArray<AcDbObjectId>();
  CopyGroups(aryLive, map, pDest);
  return PrimaryClones(map);
}

AcArray<AcDbObjectId> CValmoBlk::CopyEnt(AcArray<AcDbObjectId> aryIds, const char* szRecord, AcDbDatabase* pDb) {
  // These tests come before RecordNamed, which would otherwise add an empty record for a call with
  // an empty list.
  if (szRecord == NULL || *szRecord == '\0' || aryIds.isEmpty() || pDb == NULL) return AcArray<AcDbObjectId>();
  const AcDbObjectId idRecord = RecordNamed(szRecord, pDb);
  return idRecord.isNull() ? AcArray<AcDbObjectId>() : CopyEnt(aryIds, idRecord);
}

AcDbObjectId CValmoBlk::CopyEnt(AcDbObjectId id, AcDbObjectId idOwner) {
  AcArray<AcDbObjectId> aryIds;
  aryIds.append(id);
  const AcArray<AcDbObjectId> aryCopies = CopyEnt(aryIds, idOwner);
  // One entity in gives at most one primary clone, so the first is the copy, and an empty list
  // means that nothing was copied.
  return aryCopies.isEmpty() ? AcDbObjectId::kNull : aryCopies[0];
}

AcDbObjectId CValmoBlk::CopyEnt(AcDbObjectId id, const char* szRecord, AcDbDatabase* pDb) {
  AcArray<AcDbObjectId> aryIds;
  aryIds.append(id);
  const AcArray<AcDbObjectId> aryCopies = CopyEnt(aryIds, szRecord, pDb);
  // The record is found or made by name beneath this call, so a null answer can also mean that it
  // could not be had.
  return aryCopies.isEmpty() ? AcDbObjectId::kNull : aryCopies[0];
}
