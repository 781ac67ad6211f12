// Input point managers, one per document, and the monitors they tell of each point the cursor reaches.
#include <algorithm>
#include <map>
#include <memory>

#include "acdocman.h"
#include "acedinpt.h"
#include "adscodes.h"
#include "db/objecttable.h"
#include "db/rxbuiltin.h"
#include "db/spatialindex.h"
#include "dbapserv.h"
#include "inputpoints.h"
#include "pfeditoraccess.h"
#include "selectregion.h"
#include "sysvars.h"

// Keeps an input point manager for each document and passes cursor points and ended selections or
// entity picks to the monitors and reactors registered with it. The editor's input code calls the
// three functions at the end, which take the current document and reach its manager through
// PfEditorAccess. A manager is made the first time it is asked for, and without a current document
// nothing is reported. Reactors get the outcome as an Acad::PromptStatus, translated from the RT
// code of the request.
PF_DEFINE_BUILTIN_NO_CONS(AcEdInputPointMonitor, AcRxObject)

namespace {

// Allocated once and not destroyed at exit, so the managers can still be reached while other
// static objects are torn down.
std::map<const AcApDocument*, std::unique_ptr<AcEdInputPointManager>>& managers() {
  static auto* all = new std::map<const AcApDocument*, std::unique_ptr<AcEdInputPointManager>>;
  return *all;
}

// The entities whose geometry passes within the aperture (APERTURE pixels at the current view's scale).
AcArray<AcDbObjectId> apertureEntities(AcDbDatabase* db, const AcGePoint3d& point) {
  AcArray<AcDbObjectId> found;
  short aperture = 10;
  pfSysVarShort("APERTURE", aperture);
  // With APERTURE at 10 the reach is 10 / 3, about 3.33 times the pick tolerance.
  const double reach = pfPickTolerance() * aperture / 3.0;
  for (const AcDbObjectId& id : pfEntitiesNearPoint(db, point, reach)) found.append(id);
  return found;
}

}  // namespace

AcEdInputPointMonitor::~AcEdInputPointMonitor() = default;

bool AcEdInputPointMonitor::excludeFromOsnapCalculation(const AcArray<AcDbObjectId>&, Adesk::GsMarker) { return false; }

Acad::ErrorStatus AcEdInputPointManager::addPointMonitor(AcEdInputPointMonitor* pMonitor) {
  if (pMonitor == nullptr) return Acad::eNullObjectPointer;
  return mMonitors.add(pMonitor) ? Acad::eOk : Acad::eDuplicateKey;
}

Acad::ErrorStatus AcEdInputPointManager::removePointMonitor(AcEdInputPointMonitor* pMonitor) {
  return mMonitors.remove(pMonitor) ? Acad::eOk : Acad::eNotApplicable;
}

// No snapping is computed here, so the raw point also fills the other point arguments and the snap
// arguments stay empty. The tooltip is rebuilt for each point from the monitors that ask to
// append, joined without a separator: "a" and "b" give "ab".
void AcEdInputPointManager::pfMonitor(AcApDocument* document, const AcGePoint3d& rawPoint,
                                      const AcArray<AcDbObjectId>& aperture) {
  const AcArray<AcDbCustomOsnapMode*> noModes;
  const AcArray<AcDbObjectIdArray> noNested;
  const AcArray<Adesk::GsMarker> noMarkers;
  const AcArray<AcDbObjectId> noKeyPoints;
  const AcArray<AcGeCurve3d*> noPaths;
  const AcArray<Adesk::GsMarker> markers(aperture.length());
  mTooltip.clear();
  mMonitors.notify([&](AcEdInputPointMonitor* monitor) {
    bool append = false;
    char* extra = nullptr;
    monitor->monitorInputPoint(append, extra, nullptr, document, true, 0, mLastPoint, rawPoint, rawPoint, rawPoint,
                               rawPoint, AcDb::OsnapMask(0), noModes, AcDb::OsnapMask(0), noModes, aperture, noNested,
                               markers, noKeyPoints, noNested, noMarkers, noPaths, rawPoint, nullptr);
    if (append && extra != nullptr) mTooltip += extra;
  });
  // Set only after the monitors have run, so that while they handle a point they are still given
  // the previous one.
  mLastPoint = rawPoint;
}

AcEdInputContextReactor::~AcEdInputContextReactor() = default;

void AcEdInputContextReactor::endSSGet(Acad::PromptStatus, const AcArray<AcDbObjectId>&) {}

void AcEdInputContextReactor::endEntsel(Acad::PromptStatus, const AcDbObjectId&, const AcGePoint3d&, const char*) {}

Acad::ErrorStatus AcEdInputPointManager::addInputContextReactor(AcEdInputContextReactor* pReact) {
  if (pReact == nullptr) return Acad::eNullObjectPointer;
  return mContextReactors.add(pReact) ? Acad::eOk : Acad::eDuplicateKey;
}

Acad::ErrorStatus AcEdInputPointManager::removeInputContextReactor(AcEdInputContextReactor* pReact) {
  return mContextReactors.remove(pReact) ? Acad::eOk : Acad::eNotApplicable;
}

void AcEdInputPointManager::pfEndSSGet(Acad::PromptStatus status, const AcArray<AcDbObjectId>& ss) {
  mContextReactors.notify([&](AcEdInputContextReactor* reactor) { reactor->endSSGet(status, ss); });
}

void AcEdInputPointManager::pfEndEntsel(Acad::PromptStatus status, const AcDbObjectId& picked, const AcGePoint3d& point,
                                        const char* keyword) {
  mContextReactors.notify(
      [&](AcEdInputContextReactor* reactor) { reactor->endEntsel(status, picked, point, keyword); });
}

// The map owns the manager, so callers must not delete it.
AcEdInputPointManager* pfInputPointManager(const AcApDocument* pDoc) {
  if (pDoc == nullptr) return nullptr;
  std::unique_ptr<AcEdInputPointManager>& manager = managers()[pDoc];
  if (!manager) manager = std::make_unique<AcEdInputPointManager>();
  return manager.get();
}

AcEdInputPointManager* AcApDocument::inputPointManager() const { return pfInputPointManager(this); }

namespace {

Acad::PromptStatus promptStatusOf(int status) {
  switch (status) {
    case RTNORM:
      return Acad::eNormal;
    case RTNONE:
      return Acad::eNone;
    case RTCAN:
      return Acad::eCancel;
    case RTREJ:
      return Acad::eRejected;
    case RTKWORD:
      return Acad::eKeyword;
    // RTERROR lands here too, so Enter at an entity pick, which acedEntSel ends with RTERROR, is
    // reported as eError and not as eNone.
    default:
      return Acad::eError;
  }
}

}  // namespace

void pfSelectionEnded(int status, const std::vector<AcDbObjectId>& ids) {
  AcEdInputPointManager* manager = pfInputPointManager(curDoc());
  if (manager == nullptr) return;
  AcArray<AcDbObjectId> selected;
  // After any other status the reactors get an empty array, whatever ids holds.
  if (status == RTNORM)
    for (const AcDbObjectId& id : ids) selected.append(id);
  PfEditorAccess::endSSGet(manager, promptStatusOf(status), selected);
}

// The point goes on unchanged whatever the status, but the entity only with RTNORM and the keyword
// only with RTKWORD; otherwise they are a null id and a null pointer.
void pfEntityPickEnded(int status, const AcDbObjectId& picked, const AcGePoint3d& point, const std::string& keyword) {
  AcEdInputPointManager* manager = pfInputPointManager(curDoc());
  if (manager == nullptr) return;
  PfEditorAccess::endEntsel(manager, promptStatusOf(status), status == RTNORM ? picked : AcDbObjectId::kNull, point,
                            status == RTKWORD ? keyword.c_str() : nullptr);
}

void pfMonitorInputPoint(const AcGePoint3d& world) {
  AcApDocument* doc = curDoc();
  // Without a manager no monitor can be registered, so the search for entities is skipped. The
  // check also keeps the lookup below from inserting an empty entry and calling through a null
  // manager.
  if (doc == nullptr || managers().count(doc) == 0) return;
  PfEditorAccess::monitor(managers()[doc].get(), doc, world, apertureEntities(doc->database(), world));
}
