// A translation unit shaped as the system's code: it includes the host API's headers only. The tests compile it
// once as it is, which must work, and once per REACH_ case, each of which calls one member that only the stand-ins
// have and so must fail on that member's access.
#include "acdocman.h"
#include "aced.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbsymtb.h"
#include "rxdlinkr.h"

// A custom entity of a plug-in: it may clone itself, but only through the public interface.
class ReachEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(ReachEntity);
  AcRxObject* clone() const override {
#if defined(REACH_NOTIFY_COPIED)
    return pfNotifyCopied(new ReachEntity());
#else
    return AcDbEntity::clone();
#endif
  }
};

void reach(AcDbDatabase* db, AcDbObject* object, AcDbSymbolTableRecord* record, AcDbBlockTableRecord* block) {
  AcDbExtents extents;
#if defined(REACH_EXTENTS_IS_EMPTY)
  (void)extents.pfIsEmpty();
#elif defined(REACH_MODEL_SPACE_ID)
  (void)db->pfModelSpaceId();
#elif defined(REACH_OBJECT_OPEN)
  (void)object->pfOpen(AcDb::kForRead);
#elif defined(REACH_RECORD_NAME)
  (void)record->pfName();
#elif defined(REACH_BLOCK_ENTITIES)
  (void)block->pfEntities();
#elif defined(REACH_CLASS_SET_PARENT)
  AcDbObject::desc()->pfSetParent(nullptr);
#elif defined(REACH_LINKER_BROADCAST)
  acrxDynamicLinker->pfBroadcast(AcRx::kQuitMsg);
#elif defined(REACH_OPEN_DOCUMENT)
  (void)acDocManager->pfOpenDocument(db, "reach.dwg");
#elif defined(REACH_EDITOR_HAS_REACTOR)
  (void)acedEditor->pfHasReactor(nullptr);
#elif defined(REACH_SUPPORT_PATH)
  (void)acdbHostApplicationServices()->pfSupportPath();
#else
  (void)extents.minPoint();
  (void)db->currentSpaceId();
  (void)object->objectId();
  const char* name = nullptr;
  (void)record->getName(name);
  (void)block->isLayout();
#endif
}
