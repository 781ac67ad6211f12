// Entity flashing: the records and the manager, which live while the module is mapped.
#include "RadianceManager.h"

namespace {

constexpr int kFirstFlashId = 1;
constexpr double kBlinksPerSecond = 3.0;

}  // namespace

RadianceManager g_radianceManager;

CMap<int, int, ENTINFO, ENTINFO> g_flashRecords;
CMap<int, int, CUIntArray*, CUIntArray*> g_flashGroups;
CMap<LONG_PTR, LONG_PTR, int, int> g_flashRefCounts;
CMap<int, int, LONG_PTR, LONG_PTR> g_flashOutlines;

void ENTINFO::reset() {
  reserved = 0;
  refCount = 1;
  entName[0] = entName[1] = 0;
  flashId = 0;
  drawMode = 0;
  duration = 0;
  startTick = 0;
  flashColor = 0;
  oldColor = 0;
  flashLinetype[0] = '\0';
  oldLinetype[0] = '\0';
  flashWidth = 0.0;
  oldWidth = 0.0;
  entKind = kOtherEntity;
}

RadianceManager::RadianceManager() : nextId(kFirstFlashId), rate(kBlinksPerSecond) {}

RadianceManager::~RadianceManager() = default;
