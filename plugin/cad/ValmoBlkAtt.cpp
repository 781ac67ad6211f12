// CValmoBlk attributes: attribute definitions of block records, attributes of references, their tags and texts,
// their removal, and the point conversions and label placement that go with them.
#include "ValmoBlk.h"

#include <functional>

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>

#include "ValmoEnt.h"
#include "ValmoTxtStyle.h"

namespace {

// Left and baseline is the one justification in which a text's position alone places it; every
// other pair of modes is placed from the alignment point, which both users of this test then set.
bool IsDefaultAlignment(int iHorMode, int iVerMode) {
  return iHorMode == AcDb::kTextLeft && iVerMode == AcDb::kTextBase;
}

// Visits the attributes of a reference opened for the given mode; false when it is no block reference.
bool ForEachAttribute(AcDbObjectId idRef, AcDb::OpenMode mode, const std::function<void(AcDbAttribute*)>& visit) {
  // The typed open also fails for an object of another class, and that is how a non-reference
  // gives false. An attribute that cannot be opened in the mode is skipped without changing the
  // result, so true means the reference was walked, not that each attribute was visited.
  AcDbBlockReference* pRef = NULL;
  if (acdbOpenObject(pRef, idRef, mode) != Acad::eOk) return false;
  AcDbObjectIterator* pIter = pRef->attributeIterator();
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbAttribute* pAtt = NULL;
    if (pRef->openAttribute(pAtt, pIter->objectId(), mode) != Acad::eOk) continue;
    // The visitor may read, change or erase the attribute but must not close it, since the close
    // follows here.
    visit(pAtt);
    pAtt->close();
  }
  delete pIter;
  pRef->close();
  return true;
}

// The first non-constant definition of the record with exactly that tag, opened for read.
AcDbAttributeDefinition* FindAttDef(AcDbObjectId idRecord, const CString& strTag) {
  // The ids are gathered first, so the record need not stay open during the search. Tags compare
  // case-sensitively, and the open of anything but an attribute definition fails and is passed
  // over. A match is returned still open, so the caller must close it; the others are closed here.
  const AcArray<AcDbObjectId> aryIds = CValmoBlk::GetAllEnt(idRecord);
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbAttributeDefinition* pAttDef = NULL;
    if (acdbOpenObject(pAttDef, aryIds[i], AcDb::kForRead) != Acad::eOk) continue;
    if (!pAttDef->isConstant() && strTag == pAttDef->tagConst()) return pAttDef;
    pAttDef->close();
  }
  return NULL;
}

// Erases the entities of a record open for write that the test picks.
void EraseInRecord(AcDbBlockTableRecord* pRecord, const std::function<bool(AcDbEntity*)>& pick) {
  AcDbBlockTableRecordIterator* pIter = NULL;
  pRecord->newIterator(pIter);
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbEntity* pEnt = NULL;
    // Entities that cannot be opened for write, such as those on a locked layer, are skipped and
    // stay in the record.
    if (pIter->getEntity(pEnt, AcDb::kForWrite) != Acad::eOk) continue;
    if (pick(pEnt)) pEnt->erase();
    pEnt->close();
  }
  delete pIter;
}

}  // namespace

void CValmoBlk::FromAcgeToPoint(AcGePoint3d pt, double adPoint[3]) {
  adPoint[0] = pt.x;
  adPoint[1] = pt.y;
  adPoint[2] = pt.z;
}

void CValmoBlk::FromPointToAcge(const double adPoint[3], AcGePoint3d& pt) {
  pt.set(adPoint[0], adPoint[1], adPoint[2]);
}

// The array still needs three elements: z is written as 0 so that the result is a complete point.
void CValmoBlk::FromAcgeToPoint2d(AcGePoint2d pt, double adPoint[3]) {
  adPoint[0] = pt.x;
  adPoint[1] = pt.y;
  adPoint[2] = 0.0;
}

void CValmoBlk::FromPointToAcge2d(const double adPoint[3], AcGePoint2d& pt) { pt.set(adPoint[0], adPoint[1]); }

int CValmoBlk::makeAttPos(AcDbObjectId idRef, double dx, double dy, AcGePoint3d& pt, int bLeft, int bUp) {
  AcGePoint3d ptMin, ptMax;
  // Without extents the result is 0 and pt is untouched. On success x and y are set and z keeps
  // the caller's value. For extents (0,0) to (100,40) with dx 5 and dy 10, left and below gives x
  // = 50 - 50 - 5 = -5 and y = 20 - 20 - 10 = -10.
  if (!CValmoEnt::GetBlkRefExtents(idRef, ptMin, ptMax, 1)) return 0;
  const double cx = (ptMin.x + ptMax.x) / 2, cy = (ptMin.y + ptMax.y) / 2;
  const double hw = (ptMax.x - ptMin.x) / 2, hh = (ptMax.y - ptMin.y) / 2;
  pt.x = bLeft ? cx - hw - dx : cx + hw + dx;
  pt.y = bUp ? cy + hh + dy : cy - hh - dy;
  return 1;
}

int CValmoBlk::initAttValue(blkAttDef*& pAtt, AcGePoint3d ptPos, AcGePoint3d ptAlign, CString strTag, CString strText,
                            double dHeight, int bUsePos, int iHorMode, int iVerMode) {
  // The caller owns the new object and must delete it; whatever pAtt pointed to before is
  // overwritten, not freed. Fields not assigned below, such as rotation and text style, stay as
  // blkAttDef itself sets them up.
  pAtt = new blkAttDef;
  pAtt->strTag = strTag;
  pAtt->strText = strText;
  pAtt->ptPos = ptPos;
  pAtt->ptAlign = ptAlign;
  pAtt->dHeight = dHeight;
  pAtt->bUsePos = bUsePos;
  pAtt->iHorMode = iHorMode;
  pAtt->iVerMode = iVerMode;
  pAtt->bInvisible = false;
  return 1;
}

int CValmoBlk::initAttValue(AcArray<blkAttDef*>& aryAtts, AcGePoint3d ptBase, CStringArray& aryTags,
                            CStringArray& aryTexts, double dHeight, double dFactor, int /*iSpare*/, int bRow) {
  AcGePoint3d pt = ptBase;
  // Tags and texts pair up by index, and the surplus of the longer array is ignored. The new items
  // go after those already in aryAtts, and the caller has to delete them.
  const int n = int(std::min(aryTags.GetSize(), aryTexts.GetSize()));
  for (int i = 0; i < n; ++i) {
    blkAttDef* pAtt = NULL;
    initAttValue(pAtt, pt, pt, aryTags[i], aryTexts[i], dHeight, 1, 0, 0);
    aryAtts.append(pAtt);
    if (bRow) {
      // The next label starts where this one's text ends.
      AcDbText text(pt, aryTexts[i], AcDbObjectId::kNull, dHeight);
      AcDbExtents extents;
      const double dWidth = text.getGeomExtents(extents) == Acad::eOk ? extents.maxPoint().x - extents.minPoint().x : 0;
      pt.x += dWidth * dFactor;
    } else {
      // Labels in a column run downwards: from y 100 with height 10 and factor 1.5 they stand at
      // 100, 85 and 70.
      pt.y -= dHeight * dFactor;
    }
  }
  return 1;
}

AcDbObjectId CValmoBlk::defineBlockAttributesDef(AcDbBlockTableRecord* pRecord, blkAttDef att) {
  if (pRecord == NULL) return AcDbObjectId::kNull;
  AcDbAttributeDefinition* pAttDef = new AcDbAttributeDefinition;
  // Without a given position the definition sits at the record's origin, the point that lands on a
  // reference's insertion point.
  pAttDef->setPosition(att.bUsePos ? att.ptPos : pRecord->origin());
  pAttDef->setHeight(att.dHeight);
  pAttDef->setRotation(att.dRotation);
  pAttDef->setHorizontalMode(AcDb::TextHorzMode(att.iHorMode));
  pAttDef->setVerticalMode(AcDb::TextVertMode(att.iVerMode));
  if (!IsDefaultAlignment(att.iHorMode, att.iVerMode))
    pAttDef->setAlignmentPoint(att.bUsePos ? att.ptPos : pRecord->origin());
  pAttDef->setPrompt(att.strPrompt);
  pAttDef->setTextString(att.strText);
  pAttDef->setTag(att.strTag);
  pAttDef->setInvisible(att.bInvisible);
  pAttDef->setVerifiable(att.bVerifiable != 0);
  pAttDef->setPreset(att.bPreset != 0);
  pAttDef->setConstant(att.bConstant != 0);
  pAttDef->setFieldLength(Adesk::UInt16(att.iFieldLen));
  if (!att.idTextStyle.isNull()) pAttDef->setTextStyle(att.idTextStyle);
  AcDbObjectId id;
  // Once appended, the definition belongs to the database and may only be closed; one that was
  // refused still belongs to this method and must be deleted. In that case id is still null, which
  // tells the caller.
  if (pRecord->appendAcDbEntity(id, pAttDef) == Acad::eOk)
    pAttDef->close();
  else
    delete pAttDef;
  // The record is the caller's: it stays open for the caller to close.
  return id;
}

AcDbObjectId CValmoBlk::defineBlockAttributesDef(AcDbObjectId idRecord, blkAttDef att) {
  AcDbBlockTableRecord* pRecord = NULL;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  const AcDbObjectId id = defineBlockAttributesDef(pRecord, att);
  pRecord->close();
  return id;
}

AcDbObjectId CValmoBlk::defineBlockAttributesDef(AcDbObjectId idRecord, CString strTag, CString strStyle) {
  const AcDbObjectId idExisting = judgeHasAttDefbyTagValue(idRecord, strTag);
  // An existing definition is returned as it is, with its own height and style, so repeated calls
  // add no second one for the tag.
  if (!idExisting.isNull()) return idExisting;
  blkAttDef att;
  att.strTag = strTag;
  att.dHeight = 100.0;
  if (!CValmoTxtStyle::getTextStyle(strStyle, att.idTextStyle))
    att.idTextStyle = CValmoTxtStyle::CreateTextStyle(strStyle, "宋体", NULL);
  // Styles are those of the working drawing: a record of another drawing keeps its own default style.
  if (att.idTextStyle.database() != idRecord.database()) att.idTextStyle.setNull();
  return defineBlockAttributesDef(idRecord, att);
}

AcDbObjectId CValmoBlk::judgeHasAttDefbyTagValue(AcDbObjectId idRecord, CString strTag) {
  AcDbAttributeDefinition* pAttDef = FindAttDef(idRecord, strTag);
  if (pAttDef == NULL) return AcDbObjectId::kNull;
  // The id is read before the close, because the pointer must not be used afterwards.
  const AcDbObjectId id = pAttDef->objectId();
  pAttDef->close();
  return id;
}

int CValmoBlk::getAttDef(AcDbObjectId idRef, CString strTag, AcDbAttributeDefinition*& pAttDef) {
  pAttDef = NULL;
  AcDbBlockReference* pRef = NULL;
  if (acdbOpenObject(pRef, idRef, AcDb::kForRead) != Acad::eOk) return 0;
  const AcDbObjectId idRecord = pRef->blockTableRecord();
  // The reference is needed only for its record id and is closed before the search. On success the
  // caller must close pAttDef; on 0 it is NULL.
  pRef->close();
  pAttDef = FindAttDef(idRecord, strTag);
  return pAttDef ? 1 : 0;
}

AcDbObjectId CValmoBlk::addBlockWithAttributes(blkAttDef att, AcDbBlockReference* pRef,
                                               AcDbAttributeDefinition* pAttDef) {
  if (pRef == NULL || pAttDef == NULL) return AcDbObjectId::kNull;
  AcDbAttribute* pAtt = new AcDbAttribute;
  // This comes first because it copies the definition's properties, which the setters below then
  // override with those of att. The identity matrix leaves out the reference's own transform, so
  // the positions in att must already be in the space where the reference lies, not in block
  // coordinates.
  pAtt->setAttributeFromBlock(pAttDef, AcGeMatrix3d::kIdentity);
  pAtt->setInvisible(att.bInvisible);
  pAtt->setHeight(att.dHeight);
  pAtt->setRotation(att.dRotation);
  pAtt->setTag(att.strTag);
  pAtt->setFieldLength(Adesk::UInt16(att.iFieldLen));
  pAtt->setHorizontalMode(AcDb::TextHorzMode(att.iHorMode));
  pAtt->setVerticalMode(AcDb::TextVertMode(att.iVerMode));
  pAtt->setTextString(att.strText);
  if (!IsDefaultAlignment(att.iHorMode, att.iVerMode)) pAtt->setAlignmentPoint(att.ptAlign);
  pAtt->setPosition(att.ptPos);
  if (!att.idTextStyle.isNull()) pAtt->setTextStyle(att.idTextStyle);
  pAtt->setColorIndex(Adesk::UInt16(att.iColor));
  AcDbObjectId id;
  // Appending needs pRef open for write. The reference takes over the attribute only on success;
  // otherwise it is deleted here and the null id is returned.
  if (pRef->appendAttribute(id, pAtt) == Acad::eOk)
    pAtt->close();
  else
    delete pAtt;
  return id;
}

AcDbObjectId CValmoBlk::addBlockWithAttributes(blkAttDef att, AcDbBlockReference* pRef, AcDbObjectId idAttDef) {
  AcDbAttributeDefinition* pAttDef = NULL;
  if (acdbOpenObject(pAttDef, idAttDef, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  const AcDbObjectId id = addBlockWithAttributes(att, pRef, pAttDef);
  pAttDef->close();
  return id;
}

void CValmoBlk::addBlockWithAttributes(AcDbBlockReference* pRef, AcDbAttributeDefinition* pAttDef,
                                       AcArray<blkAttDef*>& aryAtts) {
  // Null entries are skipped, and so are tags the reference already carries, so a second run adds
  // no duplicates and leaves existing texts alone. The test runs afresh for each entry, so of two
  // entries with the same tag only the first is added.
  for (int i = 0; i < aryAtts.length(); ++i)
    if (aryAtts[i] && !judgeHasAttByTagValue(pRef, aryAtts[i]->strTag))
      addBlockWithAttributes(*aryAtts[i], pRef, pAttDef);
}

Acad::ErrorStatus CValmoBlk::batAddAttributesForBlock(AcDbObjectId idRef, AcArray<blkAttDef*>& aryAtts,
                                                      CString strTag) {
  AcDbBlockReference* pRef = NULL;
  Acad::ErrorStatus es = acdbOpenObject(pRef, idRef, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  AcDbBlockTableRecord* pRecord = NULL;
  // The record is opened for read only, as its definitions serve as patterns and the new
  // attributes go to the reference.
  es = acdbOpenObject(pRecord, pRef->blockTableRecord(), AcDb::kForRead);
  if (es != Acad::eOk) {
    pRef->close();
    return es;
  }
  AcDbBlockTableRecordIterator* pIter = NULL;
  pRecord->newIterator(pIter);
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbEntity* pEnt = NULL;
    if (pIter->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) continue;
    AcDbAttributeDefinition* pAttDef = AcDbAttributeDefinition::cast(pEnt);
    // strTag selects the definition to copy from, while each new attribute takes its tag from its
    // own entry in aryAtts. When several definitions match, the later ones add only entries whose
    // tags are still absent.
    if (pAttDef && !pAttDef->isConstant() && strTag == pAttDef->tagConst())
      addBlockWithAttributes(pRef, pAttDef, aryAtts);
    pEnt->close();
  }
  delete pIter;
  pRecord->close();
  pRef->close();
  // The status covers the two opens only; an attribute that could not be appended does not show in
  // it.
  return es;
}

int CValmoBlk::judgeHasAttByTagValue(AcDbBlockReference* pRef, CString strTag) {
  if (pRef == NULL) return 0;
  bool bFound = false;
  AcDbObjectIterator* pIter = pRef->attributeIterator();
  // The walk ends at the first match. An attribute that cannot be opened for read counts as not
  // matching.
  for (; pIter && !pIter->done() && !bFound; pIter->step()) {
    AcDbAttribute* pAtt = NULL;
    if (acdbOpenObject(pAtt, pIter->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    bFound = strTag == pAtt->tagConst();
    pAtt->close();
  }
  delete pIter;
  return bFound ? 1 : 0;
}

AcArray<AcDbObjectId> CValmoBlk::GetAllAttrib(AcDbObjectId idRef) {
  AcArray<AcDbObjectId> aryIds;
  // An id that is no block reference gives an empty array, the same as a reference without
  // attributes.
  ForEachAttribute(idRef, AcDb::kForRead, [&](AcDbAttribute* pAtt) { aryIds.append(pAtt->objectId()); });
  return aryIds;
}

int CValmoBlk::GetAllTag(AcDbObjectId idRef, CStringArray& aryTags) {
  // Tags are added behind whatever aryTags already holds, in attribute order and with repeats
  // kept.
  return ForEachAttribute(idRef, AcDb::kForRead, [&](AcDbAttribute* pAtt) { aryTags.Add(pAtt->tagConst()); }) ? 1 : 0;
}

int CValmoBlk::GetAttText(AcDbObjectId idRef, CMapStringToString& mapText) {
  // The map is not emptied first. When two attributes share a tag, the text of the later one
  // replaces the earlier.
  return ForEachAttribute(idRef, AcDb::kForRead,
                          [&](AcDbAttribute* pAtt) { mapText.SetAt(pAtt->tagConst(), pAtt->textStringConst()); })
             ? 1
             : 0;
}

int CValmoBlk::SetAttText(AcDbObjectId idRef, CMapStringToString& mapText) {
  return ForEachAttribute(idRef, AcDb::kForWrite,
                          [&](AcDbAttribute* pAtt) {
                            CString strText;
                            // Lookup matches the tag case-sensitively, and a text that is present
                            // but empty does clear the attribute.
                            if (mapText.Lookup(pAtt->tagConst(), strText)) pAtt->setTextString(strText);
                          })
             ? 1
             : 0;
}

int CValmoBlk::DelAllBlkRefAttrib(AcDbObjectId idRef) {
  return ForEachAttribute(idRef, AcDb::kForWrite, [](AcDbAttribute* pAtt) { pAtt->erase(); }) ? 1 : 0;
}

int CValmoBlk::DelAllBlkRefAttribFromCurModelSpace() {
  resbuf* pFilter = acutBuildList(RTDXF0, "INSERT", 0);
  ads_name ss;
  // The "X" mode searches the whole drawing, paper space layouts included, without asking the
  // user.
  const int iStatus = acedSSGet("X", NULL, NULL, pFilter, ss);
  acutRelRb(pFilter);
  if (iStatus != RTNORM) return 0;
  Adesk::Int32 iLength = 0;
  acedSSLength(ss, &iLength);
  for (Adesk::Int32 i = 0; i < iLength; ++i) {
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(ss, i, ent) == RTNORM && acdbGetObjectId(id, ent) == Acad::eOk) DelAllBlkRefAttrib(id);
  }
  // AutoCAD allows only a limited number of open selection sets, so this one must be released.
  acedSSFree(ss);
  return 1;
}

int CValmoBlk::DelAllBlkRecAttrib(AcDbObjectId idRecord) {
  AcDbBlockTableRecord* pRecord = NULL;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForWrite) != Acad::eOk) return 0;
  // Constant definitions go too. References already inserted keep their attributes, because those
  // belong to the reference and not to the record.
  EraseInRecord(pRecord, [](AcDbEntity* pEnt) {
    return AcDbAttributeDefinition::cast(pEnt) != NULL || AcDbAttribute::cast(pEnt) != NULL;
  });
  pRecord->close();
  return 1;
}

int CValmoBlk::DelAllBlkRecAttribFromDwg(AcDbDatabase* pDb) {
  AcDbBlockTable* pTable = NULL;
  if (pDb == NULL || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbBlockTableIterator* pIter = NULL;
  pTable->newIterator(pIter);
  // The ids are collected first so that the block table and its iterator are closed before any
  // record is opened for write. The layout records are among them, so definitions lying directly
  // in model or paper space are erased as well. A record that cannot be opened is passed over and
  // the result stays 1.
  AcArray<AcDbObjectId> aryRecords;
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbObjectId id;
    if (pIter->getRecordId(id) == Acad::eOk) aryRecords.append(id);
  }
  delete pIter;
  pTable->close();
  for (int i = 0; i < aryRecords.length(); ++i) DelAllBlkRecAttrib(aryRecords[i]);
  return 1;
}

int CValmoBlk::modifyBlkAttDefTextWidFactor(AcDbObjectId idRef) {
  return ForEachAttribute(idRef, AcDb::kForWrite,
                          [](AcDbAttribute* pAtt) {
                            // This changes the attributes of the one reference, not the
                            // definitions in its block. The factor doubles on each call: 0.7
                            // becomes 1.4, and a second call makes it 2.8.
                            if (pAtt->horizontalMode() != AcDb::kTextFit) pAtt->setHorizontalMode(AcDb::kTextFit);
                            pAtt->setWidthFactor(pAtt->widthFactor() * 2);
                          })
             ? 1
             : 0;
}
