// Block insertion and copying: a drawing file inserted as a block reference, blocks copied with colour, linetype,
// width and layer overrides, block names of references and the widths of old-style polylines.
#include <cstring>
#include <memory>

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <dbsymtb.h>
#include <gemat3d.h>

#include "BlockHelpers.h"
#include "RbChain.h"
#include "ValmoEnt.h"
#include "ValmoLockDoc.h"

namespace {

constexpr int kEntityTypeCode = 0;  // DXF group of an entity's type
constexpr int kBlockNameCode = 2;   // DXF group of a reference's block name
constexpr int kMaxBlockNameBytes = 255;
constexpr int kMaxNestingDepth = 64;  // deeper is a block that inserts itself
constexpr int kColorIndexMax = 256;   // ByLayer; 0 is ByBlock

// Told when a new block's base point has been set to the origin.
constexpr char kOriginSetText[] = "Set OK";

// Bytes a block name may not hold, besides control characters.
constexpr char kBadNameBytes[] = "<>/\\\":;?*|,=`";

bool IsEmptyText(const char* text) { return text == nullptr || *text == '\0'; }

// The part of a path after its folder (a drive's colon counts as a separator), double-byte characters kept whole.
CString FileNameOfPath(const CString& path) {
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i) {
    const char c = path[i];
    if (IsDBCSLeadByte(BYTE(c)) && i + 1 < path.GetLength()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') start = i + 1;
  }
  return path.Mid(start);
}

// The block name of a drawing file, kept to the characters and length a block name may have: of a path, the file's
// name up to its first "."; a bare file name ("door.dwg") whole.
CString BlockNameOfFile(const char* file) {
  const CString name = FileNameOfPath(file);
  const bool bare = name.GetLength() == CString(file).GetLength();
  CString kept;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char c = name[i];
    if (IsDBCSLeadByte(BYTE(c)) && i + 1 < name.GetLength()) {
      if (kept.GetLength() + 2 > kMaxBlockNameBytes) break;
      kept += c;
      kept += name[++i];
      continue;
    }
    if (c == '.' && !bare) break;
    if (BYTE(c) < 0x20 || strchr(kBadNameBytes, c) != nullptr) continue;
    if (kept.GetLength() + 1 > kMaxBlockNameBytes) break;
    kept += c;
  }
  return kept;
}

bool FileExists(const char* file) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(file, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// The block of the drawing file, read from it only when the drawing lacks it; a status of SHInsert.
int FindOrInsertFileBlock(AcDbDatabase* db, const char* file, const CString& name, AcDbObjectId& blockId) {
  {
    AcDbBlockTablePointer table(db, AcDb::kForWrite);
    if (table.openStatus() != Acad::eOk) return SHINSERT_NO_BLOCK_TABLE;
    if (table->getAt(name, blockId) == Acad::eOk) return SHINSERT_OK;
  }
  if (name.IsEmpty()) return SHINSERT_INSERT_FAILED;
  std::unique_ptr<AcDbDatabase> source(new AcDbDatabase(false, true));
  if (source->readDwgFile(file, _SH_DENYWR) != Acad::eOk) return SHINSERT_UNREADABLE_FILE;
  AcDbDatabase* copied = nullptr;
  if (source->wblock(copied) != Acad::eOk) return SHINSERT_INSERT_FAILED;
  std::unique_ptr<AcDbDatabase> copy(copied);
  if (db->insert(blockId, name, copy.get(), true) != Acad::eOk) return SHINSERT_INSERT_FAILED;
  AcDbBlockTableRecordPointer record(blockId, AcDb::kForWrite);
  if (record.openStatus() == Acad::eOk && record->setOrigin(AcGePoint3d::kOrigin) == Acad::eOk)
    ::MessageBoxA(NULL, kOriginSetText, NULL, MB_OK);
  else
    acutPrintf("\n块%s的基点未能设为原点", (LPCSTR)name);
  return SHINSERT_OK;
}

int AppendToModelSpace(AcDbDatabase* db, AcDbBlockReference* reference, ads_name& out) {
  std::unique_ptr<AcDbBlockReference> owned(reference);
  AcDbBlockTablePointer table(db, AcDb::kForRead);
  if (table.openStatus() != Acad::eOk) return SHINSERT_NO_BLOCK_TABLE;
  AcDbBlockTableRecord* space = nullptr;
  if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) != Acad::eOk) return SHINSERT_NO_MODEL_SPACE;
  AcDbBlockTableRecordPointer spaceHolder;
  spaceHolder.acquire(space);
  table.close();
  AcDbObjectId id;
  if (spaceHolder->appendAcDbEntity(id, owned.get()) != Acad::eOk) return SHINSERT_APPEND_FAILED;
  AcDbBlockReference* appended = owned.release();
  appended->setVisibility(AcDb::kVisible);
  appended->close();
  acdbGetAdsName(out, id);
  return SHINSERT_OK;
}

int InsertFile(const char* file, double x, double y, double scaleX, double scaleY, double rotation, ads_name& out) {
  if (IsEmptyText(file)) return SHINSERT_NO_FILE_NAME;
  if (!FileExists(file)) return SHINSERT_FILE_MISSING;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return SHINSERT_NO_DATABASE;
  AcDbObjectId blockId;
  const int found = FindOrInsertFileBlock(db, file, BlockNameOfFile(file), blockId);
  if (found != SHINSERT_OK) return found;
  auto* reference = new AcDbBlockReference(AcGePoint3d(x, y, 0.0), blockId);
  reference->setScaleFactors(AcGeScale3d(scaleX, scaleY, 1.0));
  reference->setRotation(rotation);
  return AppendToModelSpace(db, reference, out);
}

AcDbObjectId RecordIdByName(AcDbBlockTable* table, const CString& name) {
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) id.setNull();
  return id;
}

// What CopyBlockEntities changes on each copy.
struct CopyOverrides {
  int colorIndex;
  const char* linetype;
  double width;
  double linetypeScale;
  const char* layer;
};

void SetWidth(AcDbEntity* copy, double width) {
  if (width < 0.0) return;
  if (strcmp(copy->isA()->name(), "AcDbPolyline") == 0)
    static_cast<AcDbPolyline*>(copy)->setConstantWidth(width);
  else if (strcmp(copy->isA()->name(), "AcDb2dPolyline") == 0)
    SetPolyline2dWidths(static_cast<AcDb2dPolyline*>(copy), width);
}

void ApplyOverrides(AcDbEntity* copy, const CopyOverrides& with) {
  if (with.colorIndex >= 0 && with.colorIndex <= kColorIndexMax)
    copy->setColorIndex(static_cast<Adesk::UInt16>(with.colorIndex));
  if (!IsEmptyText(with.linetype)) copy->setLinetype(with.linetype);
  if (with.linetypeScale >= 0.0) copy->setLinetypeScale(with.linetypeScale);
  SetWidth(copy, with.width);
  if (!IsEmptyText(with.layer)) copy->setLayer(with.layer);
}

void ReportUncopied(const AcDbEntity* entity, const CString& block) {
  acutPrintf("\n块%s中的%s未能复制", (LPCSTR)block, entity->isA()->name());
}

// One entity of the source copied into target, moved by xform; 1 when appended.
int CopyEntity(const AcDbEntity* entity, const CString& block, AcDbBlockTableRecord* target, const AcGeMatrix3d& xform,
               const CopyOverrides& with) {
  std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(entity->clone()));
  if (copy == nullptr || (!xform.isEqualTo(AcGeMatrix3d::kIdentity) && copy->transformBy(xform) != Acad::eOk)) {
    ReportUncopied(entity, block);
    return 0;
  }
  if (target->appendAcDbEntity(copy.get()) != Acad::eOk) {
    ReportUncopied(entity, block);
    return 0;
  }
  AcDbEntity* appended = copy.release();
  ApplyOverrides(appended, with);
  appended->close();
  return 1;
}

int CopyRecordEntities(AcDbBlockTable* table, const CString& source, AcDbBlockTableRecord* target,
                       const AcGeMatrix3d& xform, const CopyOverrides& with, int depth);

// The entities of a nested reference's block, placed as the reference places them; only the colour is passed on.
int CopyNestedEntities(AcDbBlockTable* table, const AcDbBlockReference* reference, const CString& block,
                       AcDbBlockTableRecord* target, const AcGeMatrix3d& xform, const CopyOverrides& with, int depth) {
  const CopyOverrides colourOnly = {with.colorIndex, nullptr, -1.0, -1.0, nullptr};
  return CopyRecordEntities(table, block, target, xform * reference->blockTransform(), colourOnly, depth + 1);
}

int CopyRecordEntities(AcDbBlockTable* table, const CString& source, AcDbBlockTableRecord* target,
                       const AcGeMatrix3d& xform, const CopyOverrides& with, int depth) {
  if (table == nullptr || target == nullptr || source.IsEmpty() || depth > kMaxNestingDepth) return 0;
  AcDbBlockTableRecordPointer record(RecordIdByName(table, source), AcDb::kForRead);
  if (record.openStatus() != Acad::eOk) return 0;
  AcDbBlockTableRecordIterator* walk = nullptr;
  if (record->newIterator(walk) != Acad::eOk) return 0;
  std::unique_ptr<AcDbBlockTableRecordIterator> iterator(walk);
  int count = 0;
  for (; !iterator->done(); iterator->step()) {
    AcDbObjectId id;
    iterator->getEntityId(id);
    AcDbEntityPointer entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) continue;
    const CString nested = GetInsertBlockName(id);
    if (!nested.IsEmpty())
      count += CopyNestedEntities(table, AcDbBlockReference::cast(entity.object()), nested, target, xform, with, depth);
    else
      count += CopyEntity(entity.object(), source, target, xform, with);
  }
  return count;
}

}  // namespace

int SHInsert(const char* file, double x, double y, double scaleX, double scaleY, double rotation, ads_name& out) {
  try {
    return InsertFile(file, x, y, scaleX, scaleY, rotation, out);
  } catch (...) {
    return SHINSERT_EXCEPTION;
  }
}

int SHInsert(const char* file, AcGePoint3d point, double scaleX, double scaleY, double rotation, ads_name& out) {
  return SHInsert(file, point.x, point.y, scaleX, scaleY, rotation, out);
}

int CopyBlock(const char* source, const char* newName, int colorIndex) {
  CString sourceName(source ? source : ""), name(newName ? newName : "");
  sourceName.Trim();
  name.Trim();
  if (sourceName.IsEmpty() || name.IsEmpty()) return COPYBLOCK_NO_NAME;
  CValmoLockDoc lock;
  AcDbBlockTablePointer table(acdbHostApplicationServices()->workingDatabase(), AcDb::kForWrite);
  if (table.openStatus() != Acad::eOk) return COPYBLOCK_NO_BLOCK_TABLE;
  if (table->has(name)) return COPYBLOCK_NAME_TAKEN;
  if (!table->has(sourceName)) return COPYBLOCK_SOURCE_MISSING;
  // Entities enter a record that is in the database, so the record is added first and erased when it stays empty.
  AcDbBlockTableRecordPointer record;
  record.create();
  AcDbObjectId recordId;
  if (record->setName(name) != Acad::eOk || table->add(recordId, record.object()) != Acad::eOk)
    return COPYBLOCK_NOTHING_COPIED;
  if (CopyBlockEntities(table.object(), sourceName, record.object(), colorIndex, nullptr, -1.0, -1.0, nullptr) > 0)
    return COPYBLOCK_OK;
  record->erase();
  return COPYBLOCK_NOTHING_COPIED;
}

int CopyBlockEntities(AcDbBlockTable* table, const char* source, AcDbBlockTableRecord* target, int colorIndex,
                      const char* linetype, double width, double linetypeScale, const char* layer) {
  CString sourceName(source ? source : "");
  sourceName.Trim();
  const CopyOverrides with = {colorIndex, linetype, width, linetypeScale, layer};
  return CopyRecordEntities(table, sourceName, target, AcGeMatrix3d::kIdentity, with, 0);
}

CString GetInsertBlockName(const ads_name name) {
  RbChain chain(acdbEntGet(name));
  const resbuf* type = nullptr;
  const resbuf* block = nullptr;
  for (const resbuf* rb = chain.get(); rb != nullptr && (type == nullptr || block == nullptr); rb = rb->rbnext) {
    if (rb->restype == kEntityTypeCode) type = rb;
    if (rb->restype == kBlockNameCode) block = rb;
  }
  if (type == nullptr || block == nullptr || _stricmp(type->resval.rstring, "insert") != 0) return CString();
  return block->resval.rstring;
}

CString GetInsertBlockName(AcDbObjectId id) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return CString();
  return GetInsertBlockName(name);
}

AcDbEntity* OpenEntityByName(const ads_name name) {
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  return entity;
}

// The cad library's width rule, which flashing also uses: one home for which vertices take a width.
int SetPolyline2dWidths(AcDb2dPolyline* polyline, double width) {
  return polyline == nullptr ? 0 : CValmoEnt::Set2dPolylineWidth(polyline, width);
}
