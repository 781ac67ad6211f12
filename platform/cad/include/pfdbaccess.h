// The drawing database's side that only the stand-ins reach: the object table's bookkeeping of objects, the
// database's own ids and loading, and what the filers, the cloning, the view and the tests read out of the objects.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include "dbdatabase.h"
#include "dbdict.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbgroup.h"
#include "dbhatch.h"
#include "dbidmap.h"
#include "dbmain.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "dbspline.h"
#include "dbsymtb.h"

class PfObjectTable;

class PfDbAccess {
 public:
  // --- Objects: entry into and removal from the object table, openings, extended data, reactors.
  static void attach(AcDbObject* object, AcDbStub* stub) { object->pfAttach(stub); }
  static AcDbStub* stub(const AcDbObject* object) { return object->pfStub(); }
  // The database whose defaults an object outside any database takes (null: the working one).
  static AcDbDatabase* databaseForDefaults(const AcDbObject* object) { return object->pfDatabaseForDefaults(); }
  static void setDefaultsDatabase(AcDbObject* object, AcDbDatabase* db) { object->pfSetDefaultsDatabase(db); }
  static void setOwnerRaw(AcDbObject* object, AcDbObjectId ownerId) { object->pfSetOwnerRaw(ownerId); }
  // Links or unlinks a persistent reactor whatever the opening (the database's own bookkeeping).
  static void linkPersistentReactor(AcDbObject* object, AcDbObjectId reactorId, bool on) {
    object->pfLinkPersistentReactor(reactorId, on);
  }
  static Acad::ErrorStatus open(AcDbObject* object, AcDb::OpenMode mode) { return object->pfOpen(mode); }
  static int readers(const AcDbObject* object) { return object->pfReaders(); }
  static bool writer(const AcDbObject* object) { return object->pfWriter(); }
  // The extended data as the object holds it, for readers that copy only part of it.
  static const resbuf* xDataChain(const AcDbObject* object) { return object->pfXDataChain(); }
  // Replaces the whole extended data with a copy of the chain, unchecked (for filing).
  static void setXDataRaw(AcDbObject* object, const resbuf* chain) { object->pfSetXDataRaw(chain); }
  static void notifyErased(AcDbObject* object, bool erasing) { object->pfNotifyErased(erasing); }
  // False for what the host refuses to erase (layouts, block definitions still referenced, layer "0", the
  // current layer).
  static bool erasable(const AcDbObject* object) { return object->pfErasable(); }
  // Tells the reactors of original that copy was made of it, and hands copy back (for the classes' clone()).
  static AcDbObject* notifyCopied(const AcDbObject* original, AcDbObject* copy) {
    return original->pfNotifyCopied(copy);
  }
  // The object's database goes away or the object is removed: it frees what it owns.
  static void databaseClosing(AcDbObject* object) { object->pfDatabaseClosing(); }

  // --- Entities.
  static bool hasDatabaseDefaults(const AcDbEntity* entity) { return entity->pfHasDatabaseDefaults(); }
  // The database's current properties for those the caller has not set.
  static void fillDatabaseDefaults(AcDbEntity* entity, AcDbDatabase* db) {
    entity->pfFillDatabaseDefaults(db);
    static_cast<AcDbObject*>(entity)->pfGeometryChanged();
  }
  // A fresh AcDbExtents is empty (min above max) until a point is added.
  static bool isEmpty(const AcDbExtents& extents) { return extents.pfIsEmpty(); }
  static AcGePoint3d laidOutPosition(const AcDbText* text) { return text->pfLaidOutPosition(); }
  static const std::vector<AcDbObjectId>& attributes(const AcDbBlockReference* reference) {
    return reference->pfAttributes();
  }
  static const std::vector<AcDbHatch::Loop>& loops(const AcDbHatch* hatch) { return hatch->pfLoops(); }
  static const std::vector<AcDbPolyline::Vertex>& vertices(const AcDbPolyline* polyline) {
    return polyline->pfVertices();
  }
  static const std::vector<AcDbObjectId>& vertexIds(const AcDbPolylineBase* polyline) {
    return polyline->pfVertexIds();
  }
  static const AcGeNurbCurve3d& curve(const AcDbSpline* spline) { return spline->pfCurve(); }
  // From an ellipse given by conjugate semi-diameters u and v (P(t) = c + u cos t + v sin t), keeping t.
  static Acad::ErrorStatus setFromConjugate(AcDbEllipse* ellipse, const AcGePoint3d& center, const AcGeVector3d& u,
                                            const AcGeVector3d& v, double startT, double endT) {
    static_cast<AcDbObject*>(ellipse)->pfGeometryChanged();
    return ellipse->pfSetFromConjugate(center, u, v, startT, endT);
  }
  // Taken anew by every change of the object but a write of its extended data.
  static Adesk::UInt64 geometryStamp(const AcDbObject* object) { return object->pfGeometryStamp(); }

  // --- The database.
  static AcDbObjectId modelSpaceId(const AcDbDatabase* db) { return db->pfModelSpaceId(); }
  static AcDbObjectId paperSpaceId(const AcDbDatabase* db) { return db->pfPaperSpaceId(); }
  static AcGeMatrix3d ucsToWorld(const AcDbDatabase* db) { return db->pfUcsToWorld(); }
  static void setFilename(AcDbDatabase* db, const char* fileName) { db->pfSetFilename(fileName); }
  // Replaces the drawing by the one of the DXF text, as dxfIn does with a file; why a text is refused goes to
  // the platform log under the source's name.
  static Acad::ErrorStatus loadDxfText(AcDbDatabase* db, std::string text, const char* source = nullptr) {
    return db->pfLoadDxfText(std::move(text), source);
  }
  static PfObjectTable& objectTable(const AcDbDatabase* db) { return db->pfObjectTable(); }
  // Next "*A<n>" number for anonymous groups.
  static int nextAnonymousGroupNumber(AcDbDatabase* db) { return db->pfNextAnonymousGroupNumber(); }

  // --- Symbol tables, blocks, dictionaries, groups and cloning.
  static const std::string& name(const AcDbSymbolTableRecord* record) { return record->pfName(); }
  // The record ids in table order (erased ones included).
  static const std::vector<AcDbObjectId>& records(const AcDbSymbolTable* table) { return table->pfRecords(); }
  // The record of that name other than except, or null id.
  static AcDbObjectId find(const AcDbSymbolTable* table, const char* name,
                           const AcDbObjectId& except = AcDbObjectId::kNull, bool includeErased = false) {
    return table->pfFind(name, except, includeErased);
  }
  // The class a record must be of to be added to the table.
  static AcRxClass* recordClass(const AcDbSymbolTable* table) { return table->pfRecordClass(); }
  static const std::vector<AcDbObjectId>& entities(const AcDbBlockTableRecord* block) { return block->pfEntities(); }
  static void removeEntity(AcDbBlockTableRecord* block, const AcDbObjectId& id) { block->pfRemoveEntity(id); }
  // What the drawing view paints for the block's entities, kept with the block between paintings.
  static std::shared_ptr<void>& paintCache(const AcDbBlockTableRecord* block) { return block->pfPaintCache(); }
  // The object was opened for write, added or closed after writing: empties the paint cache of its block.
  static void contentChanged(const AcDbObject* object) { AcDbBlockTableRecord::pfContentChanged(object); }
  // Live entries in the order they were set.
  static std::vector<AcDbDictionary::Entry> entries(const AcDbDictionary* dictionary) {
    return dictionary->pfEntries();
  }
  // The key of an object, or null.
  static const char* keyOf(const AcDbDictionary* dictionary, const AcDbObjectId& id) { return dictionary->pfKeyOf(id); }
  static bool has(const AcDbGroup* group, const AcDbObjectId& id) { return group->pfHas(id); }
  static void setContext(AcDbIdMapping& mapping, AcDbDatabase* orig, AcDb::DeepCloneType context,
                         AcDb::DuplicateRecordCloning drc) {
    mapping.pfSetContext(orig, context, drc);
  }
  static const std::vector<AcDbIdPair>& pairs(const AcDbIdMapping& mapping) { return mapping.pfPairs(); }
};
