// CValmoPropDef: named lists of property values in a map shared by the set and its copies.
#include "ValmoPropDef.h"

#include <acedads.h>
#include <acutads.h>
#include <dbmain.h>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>
#include <vector>
#include "ValmoPub.h"

const char* const CValmoPropDef::kDevHandle = "DevHandle";
const char* const CValmoPropDef::kDevName = "DevName";
const char* const CValmoPropDef::kCoding = "Coding";
const char* const CValmoPropDef::kPortNum = "PortNum";
const char* const CValmoPropDef::kPortCoor = "PortCoor";
const char* const CValmoPropDef::kPortInOut = "PortInOut";
const char* const CValmoPropDef::kPortLinkDevices = "PortLinkDevices";
const char* const CValmoPropDef::kDevPropPrefix = "DevProp-";

namespace {

const char* const kMultiValued = "此为多值属性!";

bool IsEmptyName(LPCSTR pszName) { return pszName == NULL || pszName[0] == '\0'; }

// Blocks of one size taken back from the objects dropped lately, up to a budget, for the next objects to take.
// Static storage and no destructor: objects dropped as the process ends still find it.
class CBlockCache {
 public:
  void* take(size_t nBlock) {
    if (!m_pFree) return ::operator new(nBlock);
    CFree* pBlock = m_pFree;
    m_pFree = pBlock->pNext;
    --m_nKept;
    return pBlock;
  }
  void give(void* p, size_t nBlock) {
    if ((m_nKept + 1) * nBlock > kBudget) return ::operator delete(p);
    m_pFree = new (p) CFree{m_pFree};
    ++m_nKept;
  }

 private:
  struct CFree {
    CFree* pNext;
  };
  static const size_t kBudget = 256 * 1024;
  CFree* m_pFree = nullptr;
  size_t m_nKept = 0;
};

// Under the address sanitizer every block goes straight to the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VALMO_BLOCK_CACHE_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALMO_BLOCK_CACHE_OFF 1
#endif
#endif
#ifdef VALMO_BLOCK_CACHE_OFF
const bool kCacheBlocks = false;
#else
const bool kCacheBlocks = true;
#endif

// Sizes are rounded up to a grain, one cache per rounded size; larger objects go to the heap.
const size_t kGrain = 16;
const size_t kLargestCached = 1024;
CBlockCache g_blockCaches[kLargestCached / kGrain];

void* TakeBlock(size_t nSize) {
  if (!kCacheBlocks || nSize == 0 || nSize > kLargestCached) return ::operator new(nSize);
  const size_t iCache = (nSize - 1) / kGrain;
  return g_blockCaches[iCache].take((iCache + 1) * kGrain);
}

void GiveBlock(void* p, size_t nSize) {
  if (!p) return;
  if (!kCacheBlocks || nSize == 0 || nSize > kLargestCached) return ::operator delete(p);
  const size_t iCache = (nSize - 1) / kGrain;
  g_blockCaches[iCache].give(p, (iCache + 1) * kGrain);
}

}  // namespace

// The values of one name, in order. Most names hold one value, kept in the node itself; only the values after the
// first take a buffer.
class CValmoPropList {
 public:
  INT_PTR GetSize() const { return m_nSize; }
  const CValmoPropValPtr& GetAt(INT_PTR i) const { return i == 0 ? m_first : m_rest[size_t(i - 1)]; }
  void CopyTo(CValmoPropValArray& aryVals) const {
    aryVals.SetSize(m_nSize);
    for (INT_PTR i = 0; i < m_nSize; ++i) aryVals.ElementAt(i) = GetAt(i);
  }
  // The values, followed with bAppend by the values held.
  void Assign(const CValmoPropValArray& aryVals, bool bAppend) {
    const INT_PTR nNew = aryVals.GetSize();
    if (nNew == 0) return;
    std::vector<CValmoPropValPtr> rest;
    rest.reserve(size_t(nNew - 1 + (bAppend ? m_nSize : 0)));
    for (INT_PTR i = 1; i < nNew; ++i) rest.push_back(aryVals[i]);
    if (bAppend && m_nSize > 0) {
      rest.push_back(std::move(m_first));
      for (CValmoPropValPtr& pVal : m_rest) rest.push_back(std::move(pVal));
    }
    m_first = aryVals[0];
    m_rest.swap(rest);
    m_nSize = INT_PTR(m_rest.size()) + 1;
  }
  // The values alone, taken over.
  void Replace(CValmoPropValPtr* pVals, INT_PTR nNew) {
    m_first = std::move(pVals[0]);
    m_rest.assign(std::make_move_iterator(pVals + 1), std::make_move_iterator(pVals + nNew));
    m_nSize = nNew;
  }
  // One value, alone or before the values held.
  void Put(CValmoPropValPtr&& pVal, bool bAppend) {
    if (bAppend && m_nSize > 0) {
      m_rest.insert(m_rest.begin(), std::move(m_first));
    } else {
      m_rest.clear();
      m_nSize = 0;
    }
    m_first = std::move(pVal);
    ++m_nSize;
  }

 private:
  INT_PTR m_nSize = 0;
  CValmoPropValPtr m_first;
  std::vector<CValmoPropValPtr> m_rest;
};

// Name to list of values, hashed and ordered as MFC's hash map of 17 buckets (bucket by bucket, the latest name
// first within one), so names come out in its order. Each name's node holds its list; the lists hold their values.
class CValmoPropMap : public CValmoRefCounted {
 public:
  struct CNode {
    static void* operator new(size_t nSize) { return TakeBlock(nSize); }
    static void operator delete(void* p, size_t nSize) { GiveBlock(p, nSize); }

    CNode* pNext = nullptr;
    UINT nHash = 0;
    CString strName;
    CValmoPropList vals;
  };

  // The map's own nodes go with it; only the others are deleted.
  ~CValmoPropMap() override { Clear(false); }

  const CValmoPropList* Find(LPCSTR pszName) const {
    CNode* pNode = FindNode(pszName, HashKey<LPCSTR>(pszName));
    return pNode ? &pNode->vals : nullptr;
  }
  // The values become the name's list, or come before what it holds.
  void Set(LPCSTR pszName, const CValmoPropValArray& aryVals, bool bAppend) {
    ListOf(pszName)->Assign(aryVals, bAppend);
  }
  void Put(LPCSTR pszName, CValmoPropValPtr&& pVal, bool bAppend) { ListOf(pszName)->Put(std::move(pVal), bAppend); }
  void Replace(LPCSTR pszName, CValmoPropValPtr* pVals, INT_PTR nNew) { ListOf(pszName)->Replace(pVals, nNew); }
  void RemoveAll() { Clear(true); }

  long GetCount() const { return m_nCount; }
  // The names in the map's order: the first node, and the node after one; null after the last.
  const CNode* First() const { return FirstFromBucket(0); }
  const CNode* After(const CNode* pNode) const {
    return pNode->pNext ? pNode->pNext : FirstFromBucket(pNode->nHash % kBuckets + 1);
  }

 private:
  static const UINT kBuckets = 17;

  // The text of a name, shared with the maps that used the same name last: every device and port names the same
  // few properties, and a shared text costs no copy.
  static CString SharedName(LPCSTR pszName, UINT nHash) {
    static const UINT kSlots = 64;
    static CString slots[kSlots];  // a map's names keep their own hold on the characters when the slots go
    CString& strSlot = slots[nHash % kSlots];
    if (strcmp(strSlot, pszName) != 0) strSlot = pszName;
    return strSlot;
  }
  CNode* FindNode(LPCSTR pszName, UINT nHash) const {
    for (CNode* pNode = m_buckets[nHash % kBuckets]; pNode; pNode = pNode->pNext) {
      if (pNode->nHash == nHash && strcmp(pNode->strName, pszName) == 0) return pNode;
    }
    return nullptr;
  }
  const CNode* FirstFromBucket(UINT nBucket) const {
    for (; nBucket < kBuckets; ++nBucket) {
      if (m_buckets[nBucket]) return m_buckets[nBucket];
    }
    return nullptr;
  }
  CValmoPropList* ListOf(LPCSTR pszName) {
    const UINT nHash = HashKey<LPCSTR>(pszName);
    if (CNode* pNode = FindNode(pszName, nHash)) return &pNode->vals;
    CNode*& pHead = m_buckets[nHash % kBuckets];
    CNode* pNode = m_nOwnUsed < kOwnNodes ? &m_ownNodes[m_nOwnUsed++] : new CNode;
    pNode->pNext = pHead;
    pNode->nHash = nHash;
    pNode->strName = SharedName(pszName, nHash);
    pHead = pNode;
    ++m_nCount;
    return &pHead->vals;
  }

  // Deletes the nodes from the heap; the map's own are emptied for reuse with bReuse, else left to go with the map.
  void Clear(bool bReuse) {
    for (CNode*& pHead : m_buckets) {
      while (pHead) {
        CNode* pNext = pHead->pNext;
        if (!IsOwnNode(pHead))
          delete pHead;
        else if (bReuse)
          *pHead = CNode();
        pHead = pNext;
      }
    }
    m_nOwnUsed = 0;
    m_nCount = 0;
  }
  bool IsOwnNode(const CNode* pNode) const { return pNode >= m_ownNodes && pNode < m_ownNodes + kOwnNodes; }

  CNode* m_buckets[kBuckets] = {};
  long m_nCount = 0;
  // A port's few names take their nodes from the map itself; only a larger set allocates more.
  static const int kOwnNodes = 6;
  CNode m_ownNodes[kOwnNodes];
  int m_nOwnUsed = 0;
};

void* CValmoRefCounted::operator new(size_t nSize) { return TakeBlock(nSize); }

void CValmoRefCounted::operator delete(void* p, size_t nSize) { GiveBlock(p, nSize); }

CValmoPropDef::CValmoPropDef() : m_pPropMap(new CValmoPropMap) {}

CValmoPropDef::CValmoPropDef(const CValmoPropDef& other) : m_pPropMap(other.m_pPropMap) {}

CValmoPropDef& CValmoPropDef::operator=(const CValmoPropDef& other) {
  m_pPropMap = other.m_pPropMap;
  return *this;
}

CValmoPropDef::~CValmoPropDef() {}

int CValmoPropDef::setProp(LPCSTR pszName, const CValmoPropValArray& aryVals, int bAppend) {
  if (IsEmptyName(pszName) || aryVals.IsEmpty()) return 0;
  m_pPropMap->Set(pszName, aryVals, bAppend != 0);
  return 1;
}

int CValmoPropDef::setProp(LPCSTR pszName, CString strValue, int bAppend) {
  if (IsEmptyName(pszName) || strValue.IsEmpty()) return 0;
  CValmoPropValPtr pVal(new CValmoPropVal);
  pVal->setPropVal(std::move(strValue));
  m_pPropMap->Put(pszName, std::move(pVal), bAppend != 0);
  return 1;
}

int CValmoPropDef::setProp(LPCSTR pszName, const CStringArray& aryValues, int bAppend) {
  for (INT_PTR i = 0; i < aryValues.GetSize(); ++i) {
    if (!setProp(pszName, aryValues[i], bAppend)) return 0;
  }
  return 1;
}

int CValmoPropDef::setPropVals(LPCSTR pszName, CValmoPropVal* const* apVals, int nVals) {
  const int kMost = 8;
  if (nVals <= 0 || nVals > kMost) {
    // Held for as long as the array lives, so those refused go with it.
    CValmoPropValArray aryVals;
    aryVals.SetSize(nVals > 0 ? nVals : 0);
    for (int i = 0; i < nVals; ++i) aryVals.ElementAt(i) = apVals[i];
    return setProp(pszName, aryVals, 0);
  }
  CValmoPropValPtr pVals[kMost];
  for (int i = 0; i < nVals; ++i) pVals[i] = apVals[i];
  if (IsEmptyName(pszName)) return 0;
  m_pPropMap->Replace(pszName, pVals, nVals);
  return 1;
}

int CValmoPropDef::getPropVals(LPCSTR pszName, const CValmoPropVal** apVals, int nMax) const {
  if (IsEmptyName(pszName)) return 0;
  const CValmoPropList* pList = m_pPropMap->Find(pszName);
  if (!pList) return 0;
  const INT_PTR n = pList->GetSize();
  for (INT_PTR i = 0; i < n && i < nMax; ++i) apVals[i] = pList->GetAt(i).get();
  return int(n);
}

int CValmoPropDef::getProp(LPCSTR pszName, CValmoPropValArray& aryVals) const {
  if (IsEmptyName(pszName)) return 0;
  const CValmoPropList* pList = m_pPropMap->Find(pszName);
  if (!pList) return 0;
  pList->CopyTo(aryVals);
  return 1;
}

int CValmoPropDef::getProp(LPCSTR pszName, CString& strValue) const {
  if (IsEmptyName(pszName)) return 0;
  const CValmoPropList* pList = m_pPropMap->Find(pszName);
  if (!pList) return 0;
  if (pList->GetSize() > 1) {
    acdbFail(kMultiValued);
    return 0;
  }
  strValue = pList->GetAt(0)->getPropVal();
  return 1;
}

int CValmoPropDef::getProp(LPCSTR pszName, CStringArray& aryValues) const {
  if (IsEmptyName(pszName)) return 0;
  const CValmoPropList* pList = m_pPropMap->Find(pszName);
  if (!pList) return 0;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) aryValues.Add(pList->GetAt(i)->getPropVal());
  return 1;
}

std::unique_ptr<CStringArray> CValmoPropDef::getAllName() const {
  std::unique_ptr<CStringArray> pNames(new CStringArray);
  pNames->SetSize(m_pPropMap->GetCount());
  INT_PTR i = 0;
  for (const CValmoPropMap::CNode* pNode = m_pPropMap->First(); pNode; pNode = m_pPropMap->After(pNode))
    pNames->ElementAt(i++) = pNode->strName;
  return pNames;
}

long CValmoPropDef::getPropCount() const { return m_pPropMap->GetCount(); }

int CValmoPropDef::getAllPropValTextId(AcArray<AcDbObjectId>& aryIds) const {
  for (const CValmoPropMap::CNode* pNode = m_pPropMap->First(); pNode; pNode = m_pPropMap->After(pNode)) {
    for (INT_PTR j = 0; j < pNode->vals.GetSize(); ++j) {
      const CValmoPropValPtr& pVal = pNode->vals.GetAt(j);
      AcDbObjectId id;
      if (pVal->getIsShow() && CValmoPub::HandleStrToObjectId(pVal->getTextHandle(), id)) aryIds.append(id);
    }
  }
  return 1;
}

int CValmoPropDef::drawPropValText(CString strName, int bSingleText) {
  CValmoPropValArray aryVals;
  if (!getProp(strName, aryVals)) return 1;
  for (INT_PTR i = 0; i < aryVals.GetSize(); ++i) {
    aryVals[i]->setIsSingleText(bSingleText);
    aryVals[i]->drawPropValText();
  }
  return 1;
}

int CValmoPropDef::emptyPropValue() {
  m_pPropMap->RemoveAll();
  return 1;
}
