// CValmoPropDef: named lists of property values in a map shared by the set and its copies.
#include "ValmoPropDef.h"

#include <acedads.h>
#include <acutads.h>
#include <dbmain.h>
#include <utility>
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

}  // namespace

// Name to list of values: MFC's hash map of 17 buckets, so names come out in its order. It owns the lists; the
// lists hold their values.
class CValmoPropMap : public CValmoRefCounted {
 public:
  ~CValmoPropMap() override { RemoveAll(); }

  CValmoPropValArray* Find(LPCSTR pszName) const {
    CValmoPropValArray* pList = nullptr;
    return m_map.Lookup(pszName, pList) ? pList : nullptr;
  }
  // The values become the name's list, or come before what it holds. A list already there keeps its buffer.
  void Set(LPCSTR pszName, const CValmoPropValArray& aryVals, bool bAppend) {
    CValmoPropValArray* pList = ListOf(pszName);
    if (pList == &aryVals) {
      // The name's own list given back to it: appending repeats it.
      if (!bAppend) return;
      CValmoPropValArray copy;
      copy.Copy(aryVals);
      Set(pszName, copy, true);
      return;
    }
    const INT_PTR nNew = aryVals.GetSize(), nOld = bAppend ? pList->GetSize() : 0;
    pList->SetSize(nNew + nOld);
    // The old values move to the back, last first, so that none is overwritten before it moved.
    for (INT_PTR i = nOld - 1; i >= 0; --i) pList->ElementAt(nNew + i) = std::move(pList->ElementAt(i));
    for (INT_PTR i = 0; i < nNew; ++i) pList->ElementAt(i) = aryVals[i];
  }
  // One value, alone or before the values held.
  void Put(LPCSTR pszName, CValmoPropValPtr&& pVal, bool bAppend) {
    CValmoPropValArray* pList = ListOf(pszName);
    if (bAppend) {
      pList->InsertAt(0, pVal);
      return;
    }
    // Replacing keeps the list's buffer: a property is mostly written over with one value again.
    pList->SetSize(1);
    pList->ElementAt(0) = std::move(pVal);
  }
  void RemoveAll() {
    for (POSITION pos = m_map.GetStartPosition(); pos;) {
      CString strName;
      CValmoPropValArray* pList = nullptr;
      m_map.GetNextAssoc(pos, strName, pList);
      delete pList;
    }
    m_map.RemoveAll();
  }
  const CMap<CString, LPCSTR, CValmoPropValArray*, CValmoPropValArray*>& Map() const { return m_map; }

 private:
  CValmoPropValArray* ListOf(LPCSTR pszName) {
    CValmoPropValArray*& pList = m_map[pszName];
    if (!pList) pList = new CValmoPropValArray;
    return pList;
  }

  CMap<CString, LPCSTR, CValmoPropValArray*, CValmoPropValArray*> m_map;
};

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

int CValmoPropDef::getProp(LPCSTR pszName, CValmoPropValArray& aryVals) const {
  if (IsEmptyName(pszName)) return 0;
  const CValmoPropValArray* pList = m_pPropMap->Find(pszName);
  if (!pList) return 0;
  aryVals.Copy(*pList);
  return 1;
}

int CValmoPropDef::getProp(LPCSTR pszName, CString& strValue) const {
  if (IsEmptyName(pszName)) return 0;
  const CValmoPropValArray* pList = m_pPropMap->Find(pszName);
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
  const CValmoPropValArray* pList = m_pPropMap->Find(pszName);
  if (!pList) return 0;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) aryValues.Add(pList->GetAt(i)->getPropVal());
  return 1;
}

std::unique_ptr<CStringArray> CValmoPropDef::getAllName() const {
  std::unique_ptr<CStringArray> pNames(new CStringArray);
  const auto& map = m_pPropMap->Map();
  for (POSITION pos = map.GetStartPosition(); pos;) {
    CString strName;
    CValmoPropValArray* pList = nullptr;
    map.GetNextAssoc(pos, strName, pList);
    pNames->Add(strName);
  }
  return pNames;
}

long CValmoPropDef::getPropCount() const { return (long)m_pPropMap->Map().GetCount(); }

int CValmoPropDef::getAllPropValTextId(AcArray<AcDbObjectId>& aryIds) const {
  std::unique_ptr<CStringArray> pNames = getAllName();
  for (INT_PTR i = 0; i < pNames->GetSize(); ++i) {
    const CValmoPropValArray* pList = m_pPropMap->Find(pNames->GetAt(i));
    for (INT_PTR j = 0; j < pList->GetSize(); ++j) {
      const CValmoPropValPtr& pVal = pList->GetAt(j);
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
