// The editor guards: command state, document switching, highlighting and running object snaps.
#include "ValmoEditorGuards.h"

#include <map>

#include <acdocman.h>
#include <adscodes.h>
#include <dbents.h>

#include "ValmoSysVar.h"

namespace {

// The process-wide command state.
int g_iCmdActive = 0;
int g_iCmdNested = 0;

// What a CValmoCmdState took of that state.
constexpr int kTookNothing = 0;
constexpr int kTookActive = 1;
constexpr int kTookNested = 2;

const char kOsmode[] = "OSMODE";
constexpr int kRunningSnapsOff = 0x4000;

bool LockedElsewhere() {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (doc == nullptr) return false;
  const AcAp::DocLockMode mode = doc->lockMode(false);
  return mode != AcAp::kNone && mode != AcAp::kNotLocked;
}

void SetOsmode(int value) {
  CValmoSysVar set(kOsmode, value, 0);  // changes the variable for good
}

// How many highlight guards stand on each entity: only the first highlights it and only the last one's end takes
// the highlight away, so that a guard nested in another on the same entity leaves the outer one's highlight on.
std::map<AcDbObjectId, int>& HighlightHolds() {
  static std::map<AcDbObjectId, int> holds;
  return holds;
}

// Opens the entity for write only for the call.
template <class Action>
bool WithEntityForWrite(const AcDbObjectId& id, Action action) {
  AcDbEntity* entity = nullptr;
  if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return false;
  const bool done = action(entity);
  entity->close();
  return done;
}

}  // namespace

CValmoCmdState::CValmoCmdState() : m_iTaken(kTookNothing) {}

CValmoCmdState::~CValmoCmdState() {
  if (m_iTaken == kTookActive) g_iCmdActive = 0;
  if (m_iTaken == kTookNested) g_iCmdNested = 0;
}

int CValmoCmdState::IsNormal() {
  if (LockedElsewhere()) return 0;
  if (g_iCmdActive) {
    // A guard takes one mark at most: asked again, it answers 0 and marks nothing.
    if (g_iCmdActive == 1 && g_iCmdNested == 0 && m_iTaken == kTookNothing) {
      g_iCmdNested = 1;
      m_iTaken = kTookNested;
    }
    return 0;
  }
  if (g_iCmdNested) return 0;
  g_iCmdActive = 1;
  g_iCmdNested = 0;
  m_iTaken = kTookActive;
  return 1;
}

CForbidDocSwap::CForbidDocSwap() : m_iDisabled(0) {
  AcApDocManager* manager = acDocManager;
  if (manager != nullptr && manager->isDocumentActivationEnabled())
    m_iDisabled = manager->disableDocumentActivation() == Acad::eOk;
}

CForbidDocSwap::~CForbidDocSwap() {
  AcApDocManager* manager = acDocManager;
  if (m_iDisabled && manager != nullptr) manager->enableDocumentActivation();
}

CValmoHighLight::CValmoHighLight(AcDbObjectIdArray ids) : m_aryIds(0, 8), m_aryHighlighted(0, 8) {
  for (int i = 0; i < ids.length(); ++i) Highlight(ids[i]);
  m_aryIds = ids;
}

CValmoHighLight::CValmoHighLight(AcDbObjectId id) : m_aryIds(0, 8), m_aryHighlighted(0, 8) {
  Highlight(id);
  m_aryIds.append(id);
}

CValmoHighLight::~CValmoHighLight() {
  for (int i = 0; i < m_aryHighlighted.length(); ++i) {
    const AcDbObjectId& id = m_aryHighlighted[i];
    auto hold = HighlightHolds().find(id);
    if (hold != HighlightHolds().end() && --hold->second > 0) continue;
    if (hold != HighlightHolds().end()) HighlightHolds().erase(hold);
    WithEntityForWrite(id, [](AcDbEntity* entity) { return entity->unhighlight() == Acad::eOk; });
  }
}

void CValmoHighLight::Highlight(const AcDbObjectId& id) {
  int& holds = HighlightHolds()[id];
  if (WithEntityForWrite(id, [](AcDbEntity* entity) { return entity->highlight() == Acad::eOk; })) {
    ++holds;
    m_aryHighlighted.append(id);
  } else if (holds == 0) {
    HighlightHolds().erase(id);
  }
}

CValmoOsmode::CValmoOsmode() : m_iOsmode(0), m_iSaved(CValmoSysVar::Get(kOsmode, m_iOsmode)) {}

CValmoOsmode::~CValmoOsmode() {
  if (m_iSaved) SetOsmode(m_iOsmode);
}

int CValmoOsmode::AddOsmode(AcDb::OsnapMask mask) {
  int current = 0;
  CValmoSysVar::Get(kOsmode, current);
  SetOsmode((current | int(mask)) & ~kRunningSnapsOff);
  return RTNORM;
}
