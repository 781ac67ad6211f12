// The editor reactor: which commands it watches, what it notes while they run, and the unlinking and relinking
// of the noted entities through the device model.
#include "GlobleReac.h"

#include <cstring>

#include <acdocman.h>
#include <acedinpt.h>
#include <acutads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <dbxEntryPoint.h>
#include <rxregsvc.h>

#include "ValmoCopyLinks.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLockedLayer.h"
#include "ValmoPub.h"

ACRX_CONS_DEFINE_MEMBERS(CGlobleReac, AcEditorReactor, 1)
ACDB_REGISTER_OBJECT_ENTRY_AUTO(CGlobleReac)

const char* const CGlobleReac::kEditorEntry = "AcEditor";
const char* const CGlobleReac::kValmoApp = "Valmo";

namespace {

// The editing commands whose end brings wires along: the selection moved, turned, scaled or was stretched.
const char* const kRelinkCommands[] = {"MOVE", "ROTATE", "SCALE", "STRETCH", "EXTEND", "GRIP_STRETCH", "DROPGEOM"};
const char kEraseCommand[] = "ERASE";
// EXTEND selects its boundaries first; what it extends are its picks.
const char kExtendCommand[] = "EXTEND";

bool isRelinkCommand(const char* cmdStr) {
  for (const char* name : kRelinkCommands)
    if (std::strcmp(name, cmdStr) == 0) return true;
  return false;
}

bool isWatchedCommand(const char* cmdStr) {
  return cmdStr != nullptr && (isRelinkCommand(cmdStr) || std::strcmp(kEraseCommand, cmdStr) == 0);
}

bool hasValmoData(const AcDbObject* pObj) {
  resbuf* pData = pObj->xData(CGlobleReac::kValmoApp);
  const bool bHas = pData != nullptr;
  acutRelRb(pData);
  return bHas;
}

bool isValmoEntity(AcDbObjectId id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  return pEnt.openStatus() == Acad::eOk && hasValmoData(pEnt.object());
}

// Marks the reactor's own work: selections the device model makes meanwhile are not the command's.
class BusyGuard {
 public:
  explicit BusyGuard(bool& bBusy) : m_bBusy(bBusy), m_bWas(bBusy) { m_bBusy = true; }
  ~BusyGuard() { m_bBusy = m_bWas; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& m_bBusy;
  bool m_bWas;
};

}  // namespace

// Hands the watched command's own selections and picks to the reactor; added to the drawing's input while the
// command runs.
class CGlobleReac::CommandInput : public AcEdInputContextReactor {
 public:
  explicit CommandInput(CGlobleReac& owner) : m_owner(owner) {}
  ~CommandInput() override { detach(); }
  CommandInput(const CommandInput&) = delete;
  CommandInput& operator=(const CommandInput&) = delete;

  void attach(AcApDocument* pDoc) {
    detach();
    AcEdInputPointManager* pManager = pDoc != nullptr ? pDoc->inputPointManager() : nullptr;
    if (pManager != nullptr && pManager->addInputContextReactor(this) == Acad::eOk) m_pManager = pManager;
  }
  void detach() {
    if (m_pManager != nullptr) m_pManager->removeInputContextReactor(this);
    m_pManager = nullptr;
  }

  void endSSGet(Acad::PromptStatus returnStatus, const AcArray<AcDbObjectId>& ss) override {
    if (returnStatus == Acad::eNormal) m_owner.commandSelected(ss);
  }
  void endEntsel(Acad::PromptStatus returnStatus, const AcDbObjectId& pickedObject, const AcGePoint3d& pickedPoint,
                 const char* pKeyword) override {
    (void)pickedPoint;
    (void)pKeyword;
    if (returnStatus == Acad::eNormal) m_owner.commandPicked(pickedObject);
  }

 private:
  CGlobleReac& m_owner;
  AcEdInputPointManager* m_pManager = nullptr;
};

CGlobleReac::CGlobleReac(bool bAttach)
    : m_bAttached(false), m_pDoc(nullptr), m_nNested(0), m_bBusy(false), m_pInput(new CommandInput(*this)) {
  if (!bAttach) return;
  AcEditor* pEditor = editorSubject();
  if (pEditor == nullptr) return;
  pEditor->addReactor(this);
  m_bAttached = true;
}

CGlobleReac::~CGlobleReac() {
  detachFromEditor();
  stopWatching();
}

AcEditor* CGlobleReac::editorSubject() const {
  AcRxDictionary* pRegistry = acrxSysRegistry();
  return pRegistry != nullptr ? AcEditor::cast(pRegistry->at(kEditorEntry)) : nullptr;
}

bool CGlobleReac::isAttachedToEditor() const { return m_bAttached; }

void CGlobleReac::attachToEditor() {
  detachFromEditor();
  if (m_bAttached) return;
  AcEditor* pEditor = editorSubject();
  if (pEditor == nullptr) return;
  pEditor->addReactor(this);
  m_bAttached = true;
}

void CGlobleReac::detachFromEditor() {
  if (!m_bAttached) return;
  AcEditor* pEditor = editorSubject();
  if (pEditor == nullptr) return;
  pEditor->removeReactor(this);
  m_bAttached = false;
  stopWatching();
}

void CGlobleReac::commandWillStart(const char* cmdStr) {
  if (isWatching()) {
    // A transparent command inside the watched one ('ZOOM): what the watched command noted stays.
    ++m_nNested;
  } else {
    stopWatching();
    if (isWatchedCommand(cmdStr)) startWatching(cmdStr);
  }
  AcEditorReactor::commandWillStart(cmdStr);
}

void CGlobleReac::commandEnded(const char* cmdStr) {
  if (outermostEnds()) {
    if (isRelinkCommand(m_strCommand) && curDoc() == m_pDoc) relinkNoted();
    if (m_strCommand == kEraseCommand && curDoc() == m_pDoc) restoreKept();
    stopWatching();
  }
  AcEditorReactor::commandEnded(cmdStr);
}

// A cancelled or failed command changed nothing that the reactor should follow: what it noted is dropped.
void CGlobleReac::commandCancelled(const char* cmdStr) {
  if (outermostEnds()) stopWatching();
  AcEditorReactor::commandCancelled(cmdStr);
}

void CGlobleReac::commandFailed(const char* cmdStr) {
  if (outermostEnds()) stopWatching();
  AcEditorReactor::commandFailed(cmdStr);
}

void CGlobleReac::endDeepClone(AcDbIdMapping& idMap) {
  AcDbDatabase* pFrom = NULL;
  AcDbDatabase* pTo = NULL;
  // Link records name entities by handle, which only means the same inside one drawing.
  if (idMap.origDb(pFrom) == Acad::eOk && idMap.destDb(pTo) == Acad::eOk && pFrom == pTo) {
    BusyGuard busy(m_bBusy);
    CValmoCopyLinks::followCopies(idMap);
  }
  AcEditorReactor::endDeepClone(idMap);
}

bool CGlobleReac::outermostEnds() {
  if (!isWatching()) return false;
  if (m_nNested > 0) {
    --m_nNested;
    return false;
  }
  return true;
}

void CGlobleReac::startWatching(const char* cmdStr) {
  AcApDocument* pDoc = curDoc();
  if (pDoc == nullptr) return;
  m_strCommand = cmdStr;
  m_pDoc = pDoc;
  m_nNested = 0;
  // At the start only the gripped objects are selected: the pickfirst set is what a verb-noun command works on.
  noteEntities(CValmoEnt::getPreviousSS(kValmoApp));
  m_pInput->attach(pDoc);
}

void CGlobleReac::stopWatching() {
  m_pInput->detach();
  m_aryNoted.setLogicalLength(0);
  m_setNoted.clear();
  m_mapShapes.clear();
  m_aryKept.setLogicalLength(0);
  m_mapWireEnds.clear();
  m_strCommand.Empty();
  m_pDoc = nullptr;
  m_nNested = 0;
}

void CGlobleReac::commandSelected(const AcArray<AcDbObjectId>& aryIds) {
  if (!isWatching() || m_nNested > 0 || m_bBusy || curDoc() != m_pDoc) return;
  if (m_strCommand == kExtendCommand) return;
  noteEntities(aryIds);
}

void CGlobleReac::commandPicked(AcDbObjectId id) {
  if (!isWatching() || m_nNested > 0 || m_bBusy || curDoc() != m_pDoc) return;
  if (m_strCommand != kExtendCommand) return;
  AcArray<AcDbObjectId> aryIds;
  aryIds.append(id);
  noteEntities(aryIds);
}

void CGlobleReac::noteEntities(const AcArray<AcDbObjectId>& aryIds) {
  const bool bErase = m_strCommand == kEraseCommand;
  for (int i = 0; i < aryIds.length(); ++i) {
    const AcDbObjectId id = aryIds[i];
    if (m_setNoted.count(id) != 0 || !isValmoEntity(id)) continue;
    m_setNoted.insert(id);
    m_aryNoted.append(id);
    recordWireEnds(id);
    if (bErase)
      unlinkErased(id);
    else
      noteShape(id);
  }
}

// Only a device block is unlinked: a wire's ends were noted just now, so it classifies as unmoved and keeps its
// records; the devices it joined pass over its handle once it is erased. A device that ERASE will refuse keeps
// its links; one whose wires lie on a locked layer keeps them too, and is given back after the command.
void CGlobleReac::unlinkErased(AcDbObjectId id) {
  if (!CValmoLockedLayer::of(id).IsEmpty()) return;
  BusyGuard busy(m_bBusy);
  const int iCode = classifyMoved(id);
  if (iCode == VALMO_MOVED_NONE) return;
  const CString strLocked = CValmoLockedLayer::ofLinked(id);
  if (!strLocked.IsEmpty()) {
    m_aryKept.append(id);
    CValmoLockedLayer::report(strLocked, CValmoLockedLayer::kErase);
    return;
  }
  CValmoDevPub dev(id, iCode);
  dev.devMove(0, 1);
}

void CGlobleReac::restoreKept() {
  for (int i = 0; i < m_aryKept.length(); ++i) {
    AcDbObjectPointer<AcDbEntity> pEnt(m_aryKept[i], AcDb::kForWrite, true);
    if (pEnt.openStatus() == Acad::eOk && pEnt->isErased()) pEnt->erase(false);
  }
}

void CGlobleReac::relinkNoted() {
  BusyGuard busy(m_bBusy);
  if (putBackWhenLocked()) return;
  for (int i = 0; i < m_aryNoted.length(); ++i) {
    const AcDbObjectId id = m_aryNoted[i];
    if (!isValmoEntity(id)) continue;  // erased meanwhile, or no longer a device
    const int iCode = classifyMoved(id);
    if (iCode == VALMO_MOVED_NONE) continue;
    CValmoDevPub dev(id, iCode);
    dev.devMove(1, 0);
  }
}

// The command's change is one: when any changed entity has a link on a locked layer, every changed one goes back.
bool CGlobleReac::putBackWhenLocked() {
  CString strLocked;
  for (int i = 0; i < m_aryNoted.length() && strLocked.IsEmpty(); ++i) {
    const AcDbObjectId id = m_aryNoted[i];
    if (isValmoEntity(id) && !sameShape(id)) strLocked = CValmoLockedLayer::ofLinked(id);
  }
  if (strLocked.IsEmpty()) return false;
  for (int i = 0; i < m_aryNoted.length(); ++i)
    if (!sameShape(m_aryNoted[i])) putBackShape(m_aryNoted[i]);
  CValmoLockedLayer::report(strLocked, CValmoLockedLayer::kMove);
  return true;
}

void CGlobleReac::noteShape(AcDbObjectId id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return;
  NotedShape shape;
  if (const AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt.object())) {
    shape.bBlock = true;
    shape.xform = pRef->blockTransform();
  } else if (const AcDbPolyline* pLine = AcDbPolyline::cast(pEnt.object())) {
    for (unsigned int k = 0; k < pLine->numVerts(); ++k) {
      AcGePoint2d pt;
      double dBulge = 0.0;
      pLine->getPointAt(k, pt);
      pLine->getBulgeAt(k, dBulge);
      shape.aryPts.append(pt);
      shape.aryBulges.append(dBulge);
    }
  } else {
    return;
  }
  m_mapShapes[id] = shape;
}

// Unknown shapes count as unchanged: nothing could put them back.
bool CGlobleReac::sameShape(AcDbObjectId id) const {
  const auto found = m_mapShapes.find(id);
  if (found == m_mapShapes.end()) return true;
  const NotedShape& shape = found->second;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return true;
  if (shape.bBlock) {
    const AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt.object());
    return pRef == nullptr || pRef->blockTransform() == shape.xform;
  }
  const AcDbPolyline* pLine = AcDbPolyline::cast(pEnt.object());
  if (pLine == nullptr || pLine->numVerts() != unsigned(shape.aryPts.length())) return true;
  for (unsigned int k = 0; k < pLine->numVerts(); ++k) {
    AcGePoint2d pt;
    double dBulge = 0.0;
    pLine->getPointAt(k, pt);
    pLine->getBulgeAt(k, dBulge);
    if (pt != shape.aryPts[int(k)] || dBulge != shape.aryBulges[int(k)]) return false;
  }
  return true;
}

void CGlobleReac::putBackShape(AcDbObjectId id) {
  const auto found = m_mapShapes.find(id);
  if (found == m_mapShapes.end()) return;
  const NotedShape& shape = found->second;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
  if (pEnt.openStatus() != Acad::eOk) return;
  if (AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt.object())) {
    if (shape.bBlock) pRef->setBlockTransform(shape.xform);
  } else if (AcDbPolyline* pLine = AcDbPolyline::cast(pEnt.object())) {
    for (int k = 0; k < shape.aryPts.length() && unsigned(k) < pLine->numVerts(); ++k) {
      pLine->setPointAt(unsigned(k), shape.aryPts[k]);
      pLine->setBulgeAt(unsigned(k), shape.aryBulges[k]);
    }
  }
  pEnt->recordGraphicsModified();
}

int CGlobleReac::recordWireEnds(AcDbObjectId id) {
  AcDbObjectPointer<AcDbPolyline> pLine(id, AcDb::kForRead);
  if (pLine.openStatus() != Acad::eOk || !hasValmoData(pLine.object())) return 0;
  AcGePoint3d ptStart, ptEnd;
  if (pLine->getStartPoint(ptStart) != Acad::eOk || pLine->getEndPoint(ptEnd) != Acad::eOk) return 0;
  pLine.close();
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  AcArray<AcGePoint3d>& aryEnds = m_mapWireEnds[strHandle];
  aryEnds.setLogicalLength(0);
  aryEnds.append(ptStart);
  aryEnds.append(ptEnd);
  return 1;
}

int CGlobleReac::classifyMoved(AcDbObjectId id) {
  AcGePoint3d ptStart, ptEnd;
  {
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return VALMO_MOVED_NONE;
    if (pEnt->isKindOf(AcDbBlockReference::desc())) return VALMO_MOVED_BLOCK;
    const AcDbPolyline* pLine = AcDbPolyline::cast(pEnt.object());
    if (pLine == nullptr) return VALMO_MOVED_NOT_WIRE;
    if (!hasValmoData(pLine)) return VALMO_MOVED_NO_DATA;
    pLine->getStartPoint(ptStart);
    pLine->getEndPoint(ptEnd);
  }
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  const auto found = m_mapWireEnds.find(strHandle);
  if (found == m_mapWireEnds.end()) return VALMO_MOVED_NOT_NOTED;
  const AcArray<AcGePoint3d>& aryEnds = found->second;
  if (aryEnds.length() != 2) return VALMO_MOVED_BAD_RECORD;
  const bool bStartMoved = ptStart != aryEnds[0];
  const bool bEndMoved = ptEnd != aryEnds[1];
  if (bStartMoved && bEndMoved) return VALMO_MOVED_BOTH_ENDS;
  if (bStartMoved) return VALMO_MOVED_START;
  if (bEndMoved) return VALMO_MOVED_END;
  return VALMO_MOVED_NONE;
}
