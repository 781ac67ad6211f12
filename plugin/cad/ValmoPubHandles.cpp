// CValmoPub, references between entities: handle strings and object ids, selection sets turned into id arrays,
// and the selection filters the plug-in builds (by type and layer, by code in the thickness, by application).
#include "ValmoPub.h"

#include <cctype>
#include <cstring>

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbmain.h>
#include "RbChain.h"
#include "ValmoEnt.h"

namespace {

const int kHandleDigits = 16;  // a 64-bit handle

void ShowMessage(LPCSTR pszText) { MessageBox(NULL, pszText, NULL, MB_OK); }

// Hexadecimal digits only, 1 to 16 of them.
bool IsHandleText(const CString& strHandle) {
  // "1A3F" passes, while "0x1A3F" fails on its x and a blank before or after the digits fails as
  // well.
  const int iLength = strHandle.GetLength();
  if (iLength == 0 || iLength > kHandleDigits) return false;
  // Bytes of Chinese characters are negative as plain char, and isxdigit is undefined for such
  // values, hence the cast.
  for (int i = 0; i < iLength; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(strHandle[i]))) return false;
  return true;
}

// The filter items in order as one chain; null when any could not be made (those made are released).
resbuf* Chain(std::initializer_list<resbuf*> items) {
  resbuf* pHead = nullptr;
  resbuf* pTail = nullptr;
  bool bFailed = false;
  // The loop does not stop at a null item. The items behind it are already allocated, and only by
  // being linked in can they be released with the rest.
  for (resbuf* pItem : items) {
    if (pItem == nullptr) {
      bFailed = true;
      continue;
    }
    if (pTail)
      pTail->rbnext = pItem;
    else
      pHead = pItem;
    // An item may itself be a chain, such as the NOT group that ConstructFilterByCode places
    // inside an AND group, so the tail moves on to its last element.
    pTail = pItem;
    while (pTail->rbnext) pTail = pTail->rbnext;
  }
  if (bFailed) {
    acutRelRb(pHead);
    return nullptr;
  }
  return pHead;
}

// acutBuildList copies the string, so pszText need only last for the call. The closing 0 ends its
// argument list.
resbuf* Text(int iCode, LPCSTR pszText) { return acutBuildList(iCode, pszText, 0); }

}  // namespace

int CValmoPub::HandleStrToObjectId(CString strHandle, AcDbObjectId& id) {
  // Cleared first, so that a refused handle cannot leave the id of an earlier call in place.
  id.setNull();
  // Text that is no handle is refused before it reaches the database.
  if (!IsHandleText(strHandle)) return 0;
  char szBuffer[64] = {0};
  std::strncpy(szBuffer, strHandle, sizeof(szBuffer) - 1);
  const AcDbHandle handle(szBuffer);
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (pDb == nullptr) return 0;
  // The false forbids creating an id for an unknown handle, so such a handle fails here.
  return pDb->getAcDbObjectId(id, false, handle, 0) == Acad::eOk ? 1 : 0;
}

// The handle is read from the opened object. An erased entity cannot be opened this way, so it
// gives an empty string just as a null id does.
void CValmoPub::ObjectIdToHandleStr(AcDbObjectId id, CString& strHandle) {
  strHandle.Empty();
  AcDbObject* pObj = nullptr;
  if (acdbOpenObject(pObj, id, AcDb::kForRead) != Acad::eOk) return;
  AcDbHandle handle;
  pObj->getAcDbHandle(handle);
  pObj->close();
  char szBuffer[32] = {0};
  if (handle.getIntoAsciiBuffer(szBuffer, sizeof(szBuffer))) strHandle = szBuffer;
}

// lId must come from asOldId() in the same session, as in the arrays that
// ChangeObjIdArrayToUIntArray fills.
void CValmoPub::OldIdToString(Adesk::IntDbId lId, CString& strHandle) {
  AcDbObjectId id;
  id.setFromOldId(lId);
  ObjectIdToHandleStr(id, strHandle);
}

void CValmoPub::ChangeObjIdArrayToCStringArray(AcArray<AcDbObjectId>& aryIds, CStringArray& aryHandles) {
  aryHandles.SetSize(0);
  for (int i = 0; i < aryIds.length(); ++i) {
    CString strHandle;
    ObjectIdToHandleStr(aryIds[i], strHandle);
    // An id without a readable handle still adds an empty string, which keeps position i the same
    // entity in both arrays.
    aryHandles.Add(strHandle);
  }
}

void CValmoPub::ChangeObjIdArrayToCStringArray(CUIntArray& aryIds, CStringArray& aryHandles) {
  aryHandles.SetSize(0);
  for (int i = 0; i < aryIds.GetSize(); ++i) {
    CString strHandle;
    OldIdToString(Adesk::IntDbId(aryIds[i]), strHandle);
    aryHandles.Add(strHandle);
  }
}

// Replaces the contents of aryIds and passes over members that give no id. The result is 0 when
// nothing was collected. The selection set is not freed and remains the caller's.
int CValmoPub::AdsNameToObjIdArray(const ads_name ss, AcArray<AcDbObjectId>& aryIds) {
  aryIds.setLogicalLength(0);
  Adesk::Int32 lLength = 0;
  if (acedSSLength(ss, &lLength) != RTNORM) return 0;
  for (Adesk::Int32 i = 0; i < lLength; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) != RTNORM) continue;
    const AcDbObjectId id = AdsNameToObjId(ent);
    if (!id.isNull()) aryIds.append(id);
  }
  return aryIds.isEmpty() ? 0 : 1;
}

// Unlike AdsNameToObjIdArray, this appends to aryIds and stops with a message at the first bad
// member. The ids gathered before it stay in the array.
void CValmoPub::ChangeSSNameToObjId(const ads_name ss, AcArray<AcDbObjectId>& aryIds) {
  Adesk::Int32 lLength = 0;
  if (acedSSLength(ss, &lLength) != RTNORM) return;
  for (Adesk::Int32 i = 0; i < lLength; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) != RTNORM) {
      ShowMessage("获取实体出错");
      return;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) {
      ShowMessage("获取实体信息出错");
      return;
    }
    aryIds.append(id);
  }
}

// The result says whether the search could be made, not whether it found anything: no match is
// true with nothing added. Ids are appended, so the caller empties aryIds if it wants only the new
// ones.
bool CValmoPub::getSelection(resbuf* pFilter, AcArray<AcDbObjectId>& aryIds) {
  // Without a drawing, or with a filter the host rejects, the selection failed: that is no empty result.
  if (acdbHostApplicationServices()->workingDatabase() == nullptr) return false;
  ads_name ss;
  const int iStatus = acedSSGet("X", nullptr, nullptr, pFilter, ss);
  if (iStatus == RTERROR) return true;  // nothing matched
  if (iStatus != RTNORM) return false;
  Adesk::Int32 lLength = 0;
  acedSSLength(ss, &lLength);
  for (Adesk::Int32 i = 0; i < lLength; ++i) {
    ads_name ent;
    const AcDbObjectId id = acedSSName(ss, i, ent) == RTNORM ? AdsNameToObjId(ent) : AcDbObjectId();
    if (!id.isNull()) aryIds.append(id);
  }
  // The host allows only a limited number of open selection sets, so this one is released as soon
  // as its ids are copied.
  acedSSFree(ss);
  return true;
}

// With bSelect false the whole condition is negated, not only the type. For LINE and layer A, a
// circle on A and a line on B can be selected, but a line on A cannot. After true the caller owns
// ss and has to free it.
bool CValmoPub::GetEnt(CString strType, ads_name ss, CString strLayer, bool bSelect) {
  resbuf* pFilter = nullptr;
  if (strLayer == "*")
    pFilter = bSelect ? Text(RTDXF0, strType) : Chain({Text(-4, "<NOT"), Text(RTDXF0, strType), Text(-4, "NOT>")});
  else if (bSelect)
    pFilter = Chain({Text(-4, "<AND"), Text(RTDXF0, strType), Text(8, strLayer), Text(-4, "AND>")});
  else
    pFilter = Chain({Text(-4, "<NOT"), Text(-4, "<AND"), Text(RTDXF0, strType), Text(8, strLayer), Text(-4, "AND>"),
                     Text(-4, "NOT>")});
  if (pFilter == nullptr) {
    ShowMessage("过滤器构造失败");
    return false;
  }
  acutPrintf("\n请选择实体 [<全选(ALL)>/窗选(W)/多边形窗口(WP)] : ");
  const int iStatus = acedSSGet(nullptr, nullptr, nullptr, pFilter, ss);
  if (iStatus == RTCAN) {
    acutPrintf("  ** 取消 **  ");
    acutRelRb(pFilter);
    return false;
  }
  if (iStatus == RTREJ) {
    acutRelRb(pFilter);
    return false;
  }
  bool bSelected = iStatus == RTNORM;
  if (!bSelected) {
    // Enter without a selection takes every match of the drawing, zoomed to its extents.
    acedCommand(RTSTR, "ZOOM", RTSTR, "e", RTNONE);
    bSelected = acedSSGet("X", nullptr, nullptr, pFilter, ss) == RTNORM;
  }
  // The filter is released this late because the second acedSSGet needs it too. The early returns
  // above release it themselves.
  acutRelRb(pFilter);
  return bSelected;
}

bool CValmoPub::GetEntNotOnLayer(CString strType, CString strLayer, ads_name ss) {
  // Items standing side by side are joined by an implied AND, so this asks for the given type on
  // any other layer. GetEnt with bSelect false would let other types through as well.
  resbuf* pFilter = Chain({Text(RTDXF0, strType), Text(-4, "<NOT"), Text(8, strLayer), Text(-4, "NOT>")});
  if (pFilter == nullptr) {
    ShowMessage("过滤器构造失败");
    return false;
  }
  const bool bSelected = acedSSGet("X", nullptr, nullptr, pFilter, ss) == RTNORM;
  acutRelRb(pFilter);
  return bSelected;
}

// Returns the number of entities in ss, which the caller has to free. If the filter cannot be
// built the result is 0 and ss has not been set, so it must not be used then.
Adesk::Int32 CValmoPub::ConstructFilterByCode(Adesk::Int32 lCode, CString strType, AcGePoint3d pt1, AcGePoint3d pt2,
                                              ads_name ss, bool bWith) {
  // Block references have no thickness to hold a code, so for INSERT lCode and bWith play no part
  // and every block reference in the window is taken.
  const bool bInsert = strType == "INSERT";
  resbuf* pCode = nullptr;
  if (!bInsert) {
    // Group 39 is the thickness, and acutBuildList fetches a double for it from its variable
    // arguments. Without the cast it would read the integer's bytes as a real number.
    resbuf* pThickness = acutBuildList(39, double(lCode), 0);
    pCode = bWith ? pThickness : Chain({Text(-4, "<NOT"), pThickness, Text(-4, "NOT>")});
  }
  resbuf* pFilter =
      bInsert ? Chain({Text(-4, "<AND"), Text(RTDXF0, strType), Text(100, "AcDbBlockReference"), Text(-4, "AND>")})
              : Chain({Text(-4, "<AND"), pCode, Text(RTDXF0, strType), Text(-4, "AND>")});
  if (pFilter == nullptr) return 0;
  // The window is widened from its lower left corner, whichever corner the caller gave first.
  const ads_point ptLow = {std::min(pt1.x, pt2.x) - 0.01, std::min(pt1.y, pt2.y) - 0.01, pt1.z};
  // Corners (5,8) and (1,2) become (0.99,1.99) and (5.01,8.01).
  const ads_point ptHigh = {std::max(pt1.x, pt2.x) + 0.01, std::max(pt1.y, pt2.y) + 0.01, pt2.z};
  ads_name ssWindow;
  const bool bWindow = acedSSGet("W", ptLow, ptHigh, pFilter, ssWindow) == RTNORM;
  // A crossing search without a match creates no set. acedSSAdd with two nulls makes an empty one,
  // so that the additions and the count below have a valid set to work on.
  if (acedSSGet("C", ptLow, ptHigh, pFilter, ss) != RTNORM) acedSSAdd(nullptr, nullptr, ss);
  if (bWindow) {
    Adesk::Int32 lLength = 0;
    acedSSLength(ssWindow, &lLength);
    for (Adesk::Int32 i = 0; i < lLength; ++i) {
      ads_name ent;
      // Adding an entity that is already a member changes nothing, so what both searches found is
      // counted once.
      if (acedSSName(ssWindow, i, ent) == RTNORM) acedSSAdd(ent, ss, ss);
    }
    acedSSFree(ssWindow);
  }
  acutRelRb(pFilter);
  Adesk::Int32 lCount = 0;
  acedSSLength(ss, &lCount);
  return lCount;
}

// The caller releases the chain. Null means either an empty array or a failed allocation.
resbuf* CValmoPub::PtArrayToRb(const AcArray<AcGePoint3d>& aryPts) {
  resbuf* pHead = nullptr;
  resbuf* pTail = nullptr;
  for (int i = 0; i < aryPts.length(); ++i) {
    // Each point is compared with its neighbour in the array, not with the last one kept. Points
    // at x = 0, 0.00008 and 0.00016 therefore shrink to the first alone.
    if (i > 0 && aryPts[i].distanceTo(aryPts[i - 1]) <= 0.0001) continue;
    resbuf* pItem = acutNewRb(RTPOINT);
    if (pItem == nullptr) {
      acutRelRb(pHead);
      return nullptr;
    }
    pItem->resval.rpoint[0] = aryPts[i].x;
    pItem->resval.rpoint[1] = aryPts[i].y;
    pItem->resval.rpoint[2] = 0.0;
    if (pTail)
      pTail->rbnext = pItem;
    else
      pHead = pItem;
    pTail = pItem;
  }
  return pHead;
}

int CValmoPub::getEntInWindow(AcArray<AcGePoint3d> aryPts, AcArray<AcDbObjectId>& aryIds, const char* pszApp) {
  if (pszApp == nullptr) return 0;
  // The points and the filter (-3) (1001 . app) are only read by the selection: the ports' searches call this for
  // every port, so a window of a few corners is built here, as PtArrayToRb makes it, rather than allocated.
  const int kLocalPoints = 8;
  // Zeroed at the start, so the last point used has a null rbnext and ends the list.
  resbuf points[kLocalPoints] = {};
  RbChain owned;
  resbuf* pPoints = nullptr;
  if (aryPts.length() <= kLocalPoints) {
    int nPoints = 0;
    for (int i = 0; i < aryPts.length(); ++i) {
      // This test has to stay the same as in PtArrayToRb, or windows of 8 and of 9 corners would
      // treat close points differently.
      if (i > 0 && aryPts[i].distanceTo(aryPts[i - 1]) <= 0.0001) continue;
      // Indexed by the points kept, not by i, so a skipped point leaves no gap in the chain.
      resbuf& item = points[nPoints];
      item.restype = RTPOINT;
      item.resval.rpoint[0] = aryPts[i].x;
      item.resval.rpoint[1] = aryPts[i].y;
      item.resval.rpoint[2] = 0.0;
      if (nPoints > 0) points[nPoints - 1].rbnext = &item;
      ++nPoints;
    }
    pPoints = nPoints > 0 ? points : nullptr;
  } else {
    owned.reset(PtArrayToRb(aryPts));
    pPoints = owned.get();
  }
  if (pPoints == nullptr) return 0;
  resbuf filter[2] = {};
  // Group -3 introduces extended data and 1001 names the application it belongs to. Both items
  // live on the stack, as the local points do, so they must never be passed to acutRelRb.
  filter[0].restype = -3;
  filter[0].rbnext = &filter[1];
  filter[1].restype = 1001;
  filter[1].resval.rstring = const_cast<char*>(pszApp);
  return CValmoEnt::getEntInAround(pPoints, aryIds, filter);
}

// An empty strText falls back to pszDefault, which may be null. pRb is written only on success, so
// after 0 it still holds its old value; after 1 the caller has a new item to release.
int CValmoPub::str2Rebuf(CString strText, resbuf*& pRb, const char* pszDefault) {
  const char* pszText = !strText.IsEmpty() ? (LPCSTR)strText : pszDefault;
  if (pszText == nullptr || *pszText == '\0') return 0;
  resbuf* pItem = acutBuildList(1000, pszText, 0);
  if (pItem == nullptr) return 0;
  pRb = pItem;
  return 1;
}
