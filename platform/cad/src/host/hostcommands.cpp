// Registration of the host's own commands and the helpers they share.
#include "hostcommands.h"

#include "acedads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "dbxutil.h"
#include "editor/commandhooks.h"
#include "pfcommandline.h"
#include "pfhostcommands.h"
#include "pfselection.h"

// Adds the host's command tables to the editor's ACAD_MAIN group, once however often it is called,
// and sets the command prompt hook. The helpers below serve the command handlers: they prompt for
// points and selections, convert between world and UCS coordinates and add new entities to the
// current space. The prompting helpers pass their status through cancelled, so a cancel is
// reported before the handler sees it.
void PfHostRegisterCommands() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const auto* table : {&kDrawCommands, &kEditCommands, &kModifyCommands, &kFileCommands, &kLayerCommands,
                            &kOptionsCommands, &kSessionCommands})
    for (const HostCommand& cmd : *table)
      acedRegCmds->addCommand("ACAD_MAIN", cmd.name, cmd.name, cmd.flags, cmd.function);
  pfSetCommandPromptHook(pfCommandPromptPoint);
}

namespace hostcmd {

// With the UCS origin at 10,0,0 and its axes unturned, an answer of 1,2,0 sets point to 11,2,0.
// Unless the status is RTNORM, point keeps its old value.
int getPoint(const AcGePoint3d* base, const char* prompt, AcGePoint3d& point) {
  ads_point from = {0, 0, 0};
  if (base != nullptr) {
    const ads_point world = {base->x, base->y, base->z};
    acdbWcs2Ucs(world, from, false);
  }
  ads_point picked;
  const int status = acedGetPoint(base != nullptr ? from : nullptr, prompt, picked);
  if (status == RTNORM) {
    ads_point world;
    acdbUcs2Wcs(picked, world, false);
    point.set(world[0], world[1], world[2]);
  }
  cancelled(status);
  return status;
}

AcGePoint3d ucsOf(const AcGePoint3d& world) {
  const ads_point from = {world.x, world.y, world.z};
  ads_point to;
  acdbWcs2Ucs(from, to, false);
  return AcGePoint3d(to[0], to[1], to[2]);
}

AcGePoint3d worldOf(const AcGePoint3d& ucs) {
  const ads_point from = {ucs.x, ucs.y, ucs.z};
  ads_point to;
  acdbUcs2Wcs(from, to, false);
  return AcGePoint3d(to[0], to[1], to[2]);
}

// Takes ownership of entity: closed once appended, deleted on failure, so callers must not use the
// pointer afterwards.
AcDbObjectId append(AcDbEntity* entity, bool currentSettings) {
  AcDbObjectId id;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (db == nullptr || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete entity;
    return id;
  }
  // polylineOf passes false, as defaults would replace the properties it copied from the line.
  if (currentSettings) entity->setDatabaseDefaults(db);
  if (space->appendAcDbEntity(id, entity) == Acad::eOk)
    entity->close();
  else
    delete entity;
  space->close();
  return id;
}

bool cancelled(int status) {
  if (status != RTCAN) return false;
  PfCommandCancelled();
  return true;
}

// Replaces ids only on RTNORM.
int selectIds(std::vector<AcDbObjectId>& ids, bool rejectLocked) {
  ads_name ss;
  const int status = acedSSGet(rejectLocked ? ":L" : nullptr, nullptr, nullptr, nullptr, ss);
  if (cancelled(status) || status != RTNORM) return status;
  ids = pfSelectionIds(ss);
  acedSSFree(ss);
  return status;
}

}  // namespace hostcmd
