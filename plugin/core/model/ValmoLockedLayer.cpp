// CValmoLockedLayer: the locked layers an operation would have to write on, found before it writes.
#include "ValmoLockedLayer.h"

#include <acutads.h>
#include <dbapserv.h>
#include <dbobjptr.h>
#include <dbsymtb.h>

#include "CodeTables.h"
#include "ValmoDevPub.h"
#include "ValmoPub.h"

const char* const CValmoLockedLayer::kBreak = "打断导线";
const char* const CValmoLockedLayer::kErase = "删除设备";
const char* const CValmoLockedLayer::kMove = "移动设备及其导线";
const char* const CValmoLockedLayer::kWiring = "接线";
const char* const CValmoLockedLayer::kDiagram = "生成系统图";

namespace {

// Takes the layer name first, then one of the operation texts above.
const char kLockedMessage[] = "\n图层\"%s\"已锁定，%s未执行，有关实体保持原样。";

// An empty result stands for "not locked" and for a record that does not open alike. The name is
// copied into the returned CString before pLayer closes the record that owns the text.
CString lockedName(AcDbObjectId idLayer) {
  AcDbObjectPointer<AcDbLayerTableRecord> pLayer(idLayer, AcDb::kForRead);
  const char* pszName = NULL;
  if (pLayer.openStatus() != Acad::eOk || !pLayer->isLocked() || pLayer->getName(pszName) != Acad::eOk) return "";
  return pszName;
}

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

CString CValmoLockedLayer::of(AcDbObjectId id) {
  AcDbObjectId idLayer;
  {
    // The inner block closes the entity before its layer record is opened.
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return "";
    idLayer = pEnt->layerId();
  }
  return lockedName(idLayer);
}

CString CValmoLockedLayer::of(AcDbEntity* pEnt) {
  if (pEnt == NULL) return "";
  // This changes the caller's entity: setDatabaseDefaults gives it the current layer together with
  // the other current properties, such as colour and linetype.
  if (pEnt->layerId().isNull()) pEnt->setDatabaseDefaults(drawing());
  return lockedName(pEnt->layerId());
}

CString CValmoLockedLayer::ofLinked(AcDbObjectId id) {
  CString strLocked = of(id);
  if (!strLocked.IsEmpty()) return strLocked;
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  AcArray<CString> aryHandles, aryPorts;
  AcArray<int> aryKinds;
  if (!CValmoDevPub::getAllLinkedDevInfoFromXData(strHandle, aryHandles, aryPorts, aryKinds)) return "";
  for (int i = 0; i < aryHandles.length() && strLocked.IsEmpty(); ++i) {
    AcDbObjectId idLinked;
    // Link records can still list entities erased since; there is nothing to write on those, so
    // they cannot block the operation.
    if (CValmoPub::HandleStrToObjectId(aryHandles[i], idLinked) && !idLinked.isErased()) strLocked = of(idLinked);
  }
  return strLocked;
}

// An unknown type, or one with an empty ByLayer, falls back to the current layer. A type whose
// layer the drawing lacks gives empty, even if the current layer is locked.
CString CValmoLockedLayer::ofWireType(const CString& strType) {
  tagTwDevSet* pType = NULL;
  if (g_LeaderSetMap.Lookup(strType, pType) && pType != NULL && pType->ByLayer[0] != '\0') return named(pType->ByLayer);
  return lockedName(drawing()->clayer());
}

CString CValmoLockedLayer::named(const CString& strLayer) {
  AcDbObjectId idLayer;
  AcDbLayerTable* pTable = NULL;
  if (strLayer.IsEmpty() || drawing()->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return "";
  // The status is kept so that the table is closed on both outcomes before the layer record is
  // opened.
  const Acad::ErrorStatus es = pTable->getAt(strLayer, idLayer);
  pTable->close();
  return es == Acad::eOk ? lockedName(idLayer) : CString();
}

// Prints the message itself when it returns true, so callers just stop, and must ask before they
// add a polyline.
bool CValmoLockedLayer::refusesWires(const CString& strType) {
  const CString strLocked = ofWireType(strType);
  if (strLocked.IsEmpty()) return false;
  report(strLocked, kWiring);
  return true;
}

void CValmoLockedLayer::report(const CString& strLayer, const char* pszWhat) {
  acutPrintf(kLockedMessage, (LPCSTR)strLayer, pszWhat);
}
