// The input-point monitor: the cursor's last point, the entity under it highlighted and the device names under it
// added to the tooltip; the per-document records, which live while the module is mapped.
#include "TwInputPointMonitor.h"

#include <acutads.h>
#include <dbobjptr.h>
#include <rxregsvc.h>

#include "RbChain.h"

// Leaves the document manager when the module is unmapped.
AcApDataManager<CDocData> g_DocDataMgr;

namespace {

constexpr int kTextCode = 1000;
constexpr char kParentClass[] = "AcEdInputPointMonitor";

// The entity highlighted last by any monitor.
AcDbObjectId g_lastHighlighted;

AcRxObject* MakeMonitor() { return new TwInputPointMonitor(true, nullptr); }

// The device name of the entity's "Valmo" data (its second item, which may be empty); false when the entity has
// no such data or its second item is no text.
bool DeviceName(const AcDbEntity* entity, std::string& out) {
  RbChain data(entity->xData(TW_DEVICE_APP));
  const resbuf* code = data ? data->rbnext : nullptr;
  const resbuf* name = code ? code->rbnext : nullptr;
  if (name == nullptr || name->restype != kTextCode || name->resval.rstring == nullptr) return false;
  out = name->resval.rstring;
  return true;
}

// The text cut to at most limit bytes, a double-byte character kept whole.
std::string CutText(const std::string& text, size_t limit) {
  size_t kept = 0;
  while (kept < text.size()) {
    const size_t width = IsDBCSLeadByte(BYTE(text[kept])) && kept + 1 < text.size() ? 2 : 1;
    if (kept + width > limit) break;
    kept += width;
  }
  return text.substr(0, kept);
}

void SetHighlight(const AcDbObjectId& id, bool on) {
  AcDbEntityPointer entity(id, AcDb::kForRead);
  if (entity.openStatus() != Acad::eOk) return;
  if (on)
    entity->highlight();
  else
    entity->unhighlight();
}

void HighlightUnderCursor(const AcDbObjectId& current) {
  if (current == g_lastHighlighted) return;
  if (!g_lastHighlighted.isNull()) SetHighlight(g_lastHighlighted, false);
  g_lastHighlighted.setNull();
  AcDbEntityPointer entity(current, AcDb::kForRead);
  if (entity.openStatus() != Acad::eOk) return;
  entity->highlight();
  g_lastHighlighted = current;
}

}  // namespace

CDocData::~CDocData() {
  TwInputPointMonitor* monitor = m_pInputPointMonitor;
  m_pInputPointMonitor = nullptr;
  if (monitor == nullptr) return;
  monitor->detach();
  delete monitor;
}

AcRxClass* TwInputPointMonitor::gpDesc = nullptr;

// Looked up each time: a class removed from the dictionary leaves no pointer behind.
AcRxClass* TwInputPointMonitor::desc() {
  AcRxObject* found = acrxClassDictionary->at(TW_INPUT_POINT_MONITOR_CLASS);
  return found != nullptr && found->isKindOf(AcRxClass::desc()) ? static_cast<AcRxClass*>(found) : nullptr;
}

AcRxClass* TwInputPointMonitor::isA() const { return desc(); }

void TwInputPointMonitor::rxInit() {
  AcRxObject* registered = acrxClassDictionary->at(TW_INPUT_POINT_MONITOR_CLASS);
  if (registered != nullptr) {
    // Another module's class of the name stays; the host goes on.
    if (registered != gpDesc) acutPrintf("\n类%s已被注册，未能再注册", TW_INPUT_POINT_MONITOR_CLASS);
    return;
  }
  gpDesc = newAcRxClass(TW_INPUT_POINT_MONITOR_CLASS, kParentClass, 0, MakeMonitor);
}

void TwInputPointMonitor::rxInit(AppNameChangeFuncPtr) { rxInit(); }

TwInputPointMonitor::TwInputPointMonitor(bool attach, AcApDocument* document) : m_pDocument(nullptr), m_bHasPoint(0) {
  if (!attach) return;
  if (document == nullptr) document = acDocManager->curDocument();
  if (document == nullptr || document->inputPointManager()->addPointMonitor(this) != Acad::eOk) return;
  m_pDocument = document;
  CDocData& data = g_DocDataMgr.docData(document);
  TwInputPointMonitor* previous = data.m_pInputPointMonitor;
  data.m_pInputPointMonitor = this;
  delete previous;  // one monitor per drawing
}

TwInputPointMonitor::~TwInputPointMonitor() {
  AcApDocument* document = m_pDocument;
  detach();
  if (document == nullptr) return;
  CDocData& data = g_DocDataMgr.docData(document);
  if (data.m_pInputPointMonitor == this) data.m_pInputPointMonitor = nullptr;
}

void TwInputPointMonitor::detach() {
  if (m_pDocument == nullptr) return;
  m_pDocument->inputPointManager()->removePointMonitor(this);
  // The entity highlighted last goes back to normal with its monitor.
  if (!g_lastHighlighted.isNull() && g_lastHighlighted.database() == m_pDocument->database()) {
    SetHighlight(g_lastHighlighted, false);
    g_lastHighlighted.setNull();
  }
  m_pDocument = nullptr;
}

void TwInputPointMonitor::appendTooltipLine(const AcDbObjectId& id) {
  AcDbEntityPointer entity(id, AcDb::kForRead);
  if (entity.openStatus() != Acad::eOk) return;
  std::string name;
  if (!DeviceName(entity.object(), name)) return;
  const std::string line = CutText("\n  名称：" + name, TOOLTIP_SIZE - 1);
  // Lines that no longer fit are left out whole.
  if (m_strTooltip.size() + line.size() < TOOLTIP_SIZE) m_strTooltip += line;
}

Acad::ErrorStatus TwInputPointMonitor::monitorInputPoint(
    bool& bAppendToTooltipStr, char*& pAdditionalTooltipString, AcGiViewportDraw*, AcApDocument*, bool pointComputed,
    int, const AcGePoint3d&, const AcGePoint3d& rawPoint, const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&,
    AcDb::OsnapMask, const AcArray<AcDbCustomOsnapMode*>&, AcDb::OsnapMask, const AcArray<AcDbCustomOsnapMode*>&,
    const AcArray<AcDbObjectId>& apertureEntities, const AcArray<AcDbObjectIdArray>&, const AcArray<Adesk::GsMarker>&,
    const AcArray<AcDbObjectId>&, const AcArray<AcDbObjectIdArray>&, const AcArray<Adesk::GsMarker>&,
    const AcArray<AcGeCurve3d*>&, const AcGePoint3d&, const char*) {
  bAppendToTooltipStr = false;
  m_ptRaw = rawPoint;
  m_bHasPoint = 1;
  m_strTooltip.clear();
  AcDbObjectId current;
  if (pointComputed) {
    for (int i = 0; i < apertureEntities.length(); ++i) appendTooltipLine(apertureEntities[i]);
    if (!apertureEntities.isEmpty()) current = apertureEntities[0];
  }
  HighlightUnderCursor(current);
  bAppendToTooltipStr = true;
  pAdditionalTooltipString = &m_strTooltip[0];
  return Acad::eOk;
}

bool TwInputPointMonitor::excludeFromOsnapCalculation(const AcArray<AcDbObjectId>&, Adesk::GsMarker) { return false; }

int TwInputPointMonitor::GetMonitorPoint(AcGePoint3d& out) {
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr) return 0;
  CDocData& data = g_DocDataMgr.docData(document);
  if (data.m_pInputPointMonitor == nullptr) {
    auto* monitor = new TwInputPointMonitor(true, document);  // the record owns it once attached
    if (!monitor->isAttached()) delete monitor;
  }
  TwInputPointMonitor* monitor = data.m_pInputPointMonitor;
  if (monitor == nullptr || !monitor->m_bHasPoint) return 0;
  out = monitor->m_ptRaw;
  return 1;
}
