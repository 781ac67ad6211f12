// AcDbDatabase::purge: which symbol table records of a drawing are still referenced, found by one pass over the
// entities of every block and the layers' linetypes.
#include <set>

#include "acutads.h"
#include "adscodes.h"
#include "dbents.h"
#include "dbmtext.h"
#include "dbobjptr.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"

namespace {

using Referenced = std::set<AcDbObjectId>;

// The records that are never purged and those the drawing's settings name.
void addFixed(AcDbDatabase* db, Referenced& used) {
  // Both spaces' block records belong here because no block reference needs to point at them. An
  // id that is null or repeats another does no harm in the set.
  used.insert({db->clayer(), db->celtype(), db->textstyle(), db->byLayerLinetype(), db->byBlockLinetype(),
               db->continuousLinetype(), PfDbAccess::modelSpaceId(db), PfDbAccess::paperSpaceId(db)});
  AcDbObjectId id;
  AcDbSymbolTablePointer<AcDbLayerTable> layers(db->layerTableId());
  // Layer "0" and, below, the "Standard" style are kept by name, since neither has to be current
  // or in use by an entity.
  if (layers.openStatus() == Acad::eOk && layers->getAt("0", id) == Acad::eOk) used.insert(id);
  AcDbSymbolTablePointer<AcDbTextStyleTable> styles(db->textStyleTableId());
  if (styles.openStatus() == Acad::eOk && styles->getAt("Standard", id) == Acad::eOk) used.insert(id);
}

// An application name counts as used when an entity's extended data starts a section with it.
// Names that have no record in the table are passed over.
void addXDataApps(const AcDbObject* object, AcDbDatabase* db, Referenced& used) {
  resbuf* xdata = object->xData();
  if (xdata == nullptr) return;
  AcDbSymbolTablePointer<AcDbRegAppTable> apps(db->regAppTableId());
  // The table's open status is part of the loop condition, not an early return, so the chain is
  // still released below when the table cannot be opened.
  for (const resbuf* rb = xdata; rb != nullptr && apps.openStatus() == Acad::eOk; rb = rb->rbnext) {
    AcDbObjectId id;
    if (rb->restype == AcDb::kDxfRegAppName && rb->resval.rstring != nullptr &&
        apps->getAt(rb->resval.rstring, id) == Acad::eOk)
      used.insert(id);
  }
  // xData hands over a chain that the caller owns, strings included.
  acutRelRb(xdata);
}

// Declared ahead because addEntity and addAttributes call each other: an attribute is an entity
// with its own layer, text style and extended data.
void addEntity(const AcDbEntity* entity, AcDbDatabase* db, Referenced& used);

// Attributes belong to their block reference and do not turn up when the block's entities are
// iterated, so a style used by an attribute alone would be missed without this.
void addAttributes(const AcDbBlockReference* reference, AcDbDatabase* db, Referenced& used) {
  AcDbObjectIterator* it = reference->attributeIterator();
  for (; it != nullptr && !it->done(); it->step()) {
    AcDbObjectPointer<AcDbEntity> attribute(it->objectId());
    if (attribute.openStatus() == Acad::eOk) addEntity(attribute, db, used);
  }
  // The iterator belongs to the caller; deleting a null one is harmless.
  delete it;
}

void addEntity(const AcDbEntity* entity, AcDbDatabase* db, Referenced& used) {
  used.insert(entity->layerId());
  used.insert(entity->linetypeId());
  // The cast gives null for other classes. Attributes derive from AcDbText, so their style is
  // caught here too.
  if (const AcDbText* text = AcDbText::cast(entity)) used.insert(text->textStyle());
  if (const AcDbMText* text = AcDbMText::cast(entity)) used.insert(text->textStyle());
  if (const AcDbBlockReference* reference = AcDbBlockReference::cast(entity)) {
    used.insert(reference->blockTableRecord());
    addAttributes(reference, db, used);
  }
  addXDataApps(entity, db, used);
}

// Blocks that nothing refers to are walked as well, so a layer used inside such a block still
// counts as referenced while the block exists.
void addBlockContents(AcDbDatabase* db, Referenced& used) {
  AcDbSymbolTablePointer<AcDbBlockTable> blocks(db->blockTableId());
  if (blocks.openStatus() != Acad::eOk) return;
  AcDbBlockTableIterator* it = nullptr;
  if (blocks->newIterator(it) != Acad::eOk) return;
  for (; !it->done(); it->step()) {
    AcDbObjectId blockId;
    it->getRecordId(blockId);
    AcDbObjectPointer<AcDbBlockTableRecord> block(blockId);
    AcDbBlockTableRecordIterator* entities = nullptr;
    // Skipping here leaks nothing, because entities is still null when either call fails.
    if (block.openStatus() != Acad::eOk || block->newIterator(entities) != Acad::eOk) continue;
    for (; !entities->done(); entities->step()) {
      AcDbObjectId entityId;
      entities->getEntityId(entityId);
      AcDbObjectPointer<AcDbEntity> entity(entityId);
      if (entity.openStatus() == Acad::eOk) addEntity(entity, db, used);
    }
    delete entities;
  }
  delete it;
}

// A linetype may be in use through a layer alone, with no entity naming it directly.
void addLayerLinetypes(AcDbDatabase* db, Referenced& used) {
  AcDbSymbolTablePointer<AcDbLayerTable> layers(db->layerTableId());
  AcDbLayerTableIterator* it = nullptr;
  if (layers.openStatus() != Acad::eOk || layers->newIterator(it) != Acad::eOk) return;
  for (; !it->done(); it->step()) {
    AcDbObjectId layerId;
    it->getRecordId(layerId);
    AcDbObjectPointer<AcDbLayerTableRecord> layer(layerId);
    if (layer.openStatus() == Acad::eOk) used.insert(layer->linetypeObjectId());
  }
  delete it;
}

}  // namespace

// Filters ids in place: the caller passes candidates and gets back those without a reference, in
// their old order. Given {A, B, C} with B referenced, ids becomes {A, C}. Nothing is erased from
// the drawing here.
Acad::ErrorStatus AcDbDatabase::purge(AcDbObjectIdArray& ids) {
  Referenced used;
  addFixed(this, used);
  addBlockContents(this, used);
  addLayerLinetypes(this, used);
  AcDbObjectIdArray left;
  for (int i = 0; i < ids.length(); ++i)
    if (used.count(ids[i]) == 0) left.append(ids[i]);
  ids = left;
  return Acad::eOk;
}
