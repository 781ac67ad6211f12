// MFC collections: POSITION, the element helpers (CompareElements, HashKey), the array, list and map engines behind
// CArray, CList and CMap, and the non-template arrays, lists and maps (CStringArray, CPtrList, CMapStringToString...).
#pragma once

#include <utility>
#include <vector>
#include "afxobj.h"
#include "afxstr.h"

struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

// A collection used outside its bounds (an index past the end, the head of an empty list): written to the platform
// log, then the process stops, as a failed assertion of MFC's debug build does.
[[noreturn]] PF_API void PfCollectionFault(LPCSTR what);

// --- Element helpers, specialisable as in MFC ---

template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* element1, const ARG_TYPE* element2) {
  return *element1 == *element2;
}

// The identity hash of MFC's 32-bit build: the key's value taken as an unsigned 32-bit number, shifted by 4.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  return ((UINT)(DWORD_PTR)key) >> 4;
}

// MFC's string hash over the chars as MSVC's signed char, so that GBK bytes sign-extend.
inline UINT PfHashString(LPCSTR key) {
  UINT hash = 0;
  if (key) {
    while (*key) hash = (hash << 5) + hash + (UINT)(int)(signed char)*key++;
  }
  return hash;
}
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
  return PfHashString(key);
}
template <>
inline UINT HashKey<LPSTR>(LPSTR key) {
  return PfHashString(key);
}
template <>
inline UINT HashKey<CString>(CString key) {
  return PfHashString(key);
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  return PfHashString(key);
}
template <>
inline UINT HashKey<CString&>(CString& key) {
  return PfHashString(key);
}

// --- PfArray: the dynamic array behind CArray and the typed arrays ---
// Elements are kept contiguous (GetData) and the buffer grows as MFC's does: by the grow-by count, or by an eighth
// of the size (4 to 1024 elements) when none was set.
template <class TYPE, class ARG_TYPE>
class PfArray : public CObject {
 public:
  PfArray() = default;

  INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_data.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }

  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    if (newSize < 0) PfCollectionFault("CArray::SetSize with a negative size");
    if (growBy >= 0) m_nGrowBy = growBy;
    if (newSize == 0) {
      std::vector<TYPE>().swap(m_data);
      return;
    }
    if ((size_t)newSize > m_data.capacity()) Reserve(NewCapacity(newSize));
    m_data.resize((size_t)newSize);
  }

  void FreeExtra() {
    if (m_data.size() == m_data.capacity()) return;
    std::vector<TYPE> exact;
    exact.reserve(m_data.size());
    for (TYPE& element : m_data) exact.push_back(std::move(element));
    m_data.swap(exact);
  }
  void RemoveAll() { SetSize(0); }

  const TYPE& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
  TYPE& GetAt(INT_PTR index) { return m_data[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE newElement) { m_data[Checked(index)] = newElement; }
  TYPE& ElementAt(INT_PTR index) { return m_data[Checked(index)]; }
  const TYPE& ElementAt(INT_PTR index) const { return m_data[Checked(index)]; }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return GetAt(index); }

  // Null while the array owns no buffer (new, or emptied by SetSize(0) or RemoveAll).
  const TYPE* GetData() const { return m_data.capacity() ? m_data.data() : NULL; }
  TYPE* GetData() { return m_data.capacity() ? m_data.data() : NULL; }

  void SetAtGrow(INT_PTR index, ARG_TYPE newElement) {
    if (index < 0) PfCollectionFault("CArray::SetAtGrow with a negative index");
    TYPE value(newElement);  // newElement may live in this array's buffer
    if (index >= GetSize()) SetSize(index + 1);
    m_data[(size_t)index] = std::move(value);
  }
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR index = GetSize();
    SetAtGrow(index, newElement);
    return index;
  }
  // Appends a copy of src; the index of its first element.
  INT_PTR Append(const PfArray& src) {
    INT_PTR oldSize = GetSize();
    std::vector<TYPE> copy(src.m_data);
    SetSize(oldSize + (INT_PTR)copy.size());
    for (size_t i = 0; i < copy.size(); ++i) m_data[(size_t)oldSize + i] = std::move(copy[i]);
    return oldSize;
  }
  void Copy(const PfArray& src) {
    if (this == &src) return;
    SetSize(src.GetSize());
    for (size_t i = 0; i < m_data.size(); ++i) m_data[i] = src.m_data[i];
  }

  // Inserting past the end grows the array first, the elements between being default-constructed.
  void InsertAt(INT_PTR index, ARG_TYPE newElement, INT_PTR count = 1) {
    if (index < 0 || count < 0) PfCollectionFault("CArray::InsertAt with a negative index or count");
    TYPE value(newElement);
    INT_PTR oldSize = GetSize();
    if (index >= oldSize) {
      SetSize(index + count);
    } else {
      SetSize(oldSize + count);
      for (INT_PTR i = oldSize - 1; i >= index; --i) m_data[(size_t)(i + count)] = std::move(m_data[(size_t)i]);
    }
    for (INT_PTR i = index; i < index + count; ++i) m_data[(size_t)i] = value;
  }
  void InsertAt(INT_PTR startIndex, PfArray* newArray) {
    if (!newArray) PfCollectionFault("CArray::InsertAt with a null array");
    if (newArray->IsEmpty()) return;
    std::vector<TYPE> copy(newArray->m_data);
    InsertAt(startIndex, copy[0], (INT_PTR)copy.size());
    for (size_t i = 1; i < copy.size(); ++i) m_data[(size_t)startIndex + i] = std::move(copy[i]);
  }

  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (index < 0 || count < 0 || index + count > GetSize()) PfCollectionFault("CArray::RemoveAt outside the array");
    m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
  }

 private:
  size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) PfCollectionFault("CArray index outside the array");
    return (size_t)index;
  }
  size_t NewCapacity(INT_PTR newSize) const {
    if (m_data.capacity() == 0) return (size_t)(newSize > m_nGrowBy ? newSize : m_nGrowBy);
    INT_PTR growBy = m_nGrowBy;
    if (growBy == 0) {
      growBy = GetSize() / 8;
      growBy = growBy < 4 ? 4 : (growBy > 1024 ? 1024 : growBy);
    }
    INT_PTR grown = (INT_PTR)m_data.capacity() + growBy;
    return (size_t)(newSize < grown ? grown : newSize);
  }
  void Reserve(size_t capacity) {
    std::vector<TYPE> bigger;
    bigger.reserve(capacity);
    for (TYPE& element : m_data) bigger.push_back(std::move(element));
    m_data.swap(bigger);
  }

  std::vector<TYPE> m_data;
  INT_PTR m_nGrowBy = 0;
};

// --- PfList: the doubly linked list behind CList and the typed lists; a POSITION is a node ---
template <class TYPE, class ARG_TYPE>
class PfList : public CObject {
 protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  explicit PfList(INT_PTR blockSize = 10) { (void)blockSize; }
  ~PfList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return NonNull(m_pNodeHead, "CList::GetHead of an empty list")->data; }
  const TYPE& GetHead() const { return NonNull(m_pNodeHead, "CList::GetHead of an empty list")->data; }
  TYPE& GetTail() { return NonNull(m_pNodeTail, "CList::GetTail of an empty list")->data; }
  const TYPE& GetTail() const { return NonNull(m_pNodeTail, "CList::GetTail of an empty list")->data; }

  TYPE RemoveHead() {
    CNode* node = NonNull(m_pNodeHead, "CList::RemoveHead of an empty list");
    TYPE value(node->data);
    Unlink(node);
    return value;
  }
  TYPE RemoveTail() {
    CNode* node = NonNull(m_pNodeTail, "CList::RemoveTail of an empty list");
    TYPE value(node->data);
    Unlink(node);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) { return LinkAfter(NULL, newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_pNodeTail, newElement); }
  // The elements of newList, in their order, before the head or after the tail.
  void AddHead(PfList* newList) {
    for (POSITION pos = newList->GetTailPosition(); pos != NULL;) AddHead(newList->GetPrev(pos));
  }
  void AddTail(PfList* newList) {
    for (POSITION pos = newList->GetHeadPosition(); pos != NULL;) AddTail(newList->GetNext(pos));
  }

  void RemoveAll() {
    while (m_pNodeHead) {
      CNode* next = m_pNodeHead->pNext;
      delete m_pNodeHead;
      m_pNodeHead = next;
    }
    m_pNodeTail = NULL;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
  POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
  // The element at rPosition; rPosition moves to the next (or previous) one, null past the end.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* node = Node(rPosition);
    rPosition = (POSITION)node->pNext;
    return node->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    const CNode* node = Node(rPosition);
    rPosition = (POSITION)node->pNext;
    return node->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* node = Node(rPosition);
    rPosition = (POSITION)node->pPrev;
    return node->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    const CNode* node = Node(rPosition);
    rPosition = (POSITION)node->pPrev;
    return node->data;
  }

  TYPE& GetAt(POSITION position) { return Node(position)->data; }
  const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
  void SetAt(POSITION position, ARG_TYPE newElement) { Node(position)->data = newElement; }
  void RemoveAt(POSITION position) { Unlink(Node(position)); }

  // A null position inserts at the head (InsertBefore) or at the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (position == NULL) return AddHead(newElement);
    return LinkAfter(Node(position)->pPrev, newElement);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (position == NULL) return AddTail(newElement);
    return LinkAfter(Node(position), newElement);
  }

  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const {
    const CNode* node = startAfter ? Node(startAfter)->pNext : m_pNodeHead;
    for (; node != NULL; node = node->pNext) {
      if (CompareElements(&node->data, &searchValue)) return (POSITION)node;
    }
    return NULL;
  }
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= m_nCount) return NULL;
    CNode* node = m_pNodeHead;
    while (index--) node = node->pNext;
    return (POSITION)node;
  }

 private:
  static CNode* Node(POSITION position) {
    if (position == NULL || position == BEFORE_START_POSITION) PfCollectionFault("CList used with an invalid POSITION");
    return (CNode*)position;
  }
  static CNode* NonNull(CNode* node, LPCSTR what) {
    if (!node) PfCollectionFault(what);
    return node;
  }
  // Links a new node after `previous`, or at the head when it is null.
  POSITION LinkAfter(CNode* previous, ARG_TYPE newElement) {
    CNode* next = previous ? previous->pNext : m_pNodeHead;
    CNode* node = new CNode{next, previous, TYPE(newElement)};
    (node->pNext ? node->pNext->pPrev : m_pNodeTail) = node;
    (previous ? previous->pNext : m_pNodeHead) = node;
    ++m_nCount;
    return (POSITION)node;
  }
  void Unlink(CNode* node) {
    (node->pPrev ? node->pPrev->pNext : m_pNodeHead) = node->pNext;
    (node->pNext ? node->pNext->pPrev : m_pNodeTail) = node->pPrev;
    delete node;
    --m_nCount;
  }

  CNode* m_pNodeHead = NULL;
  CNode* m_pNodeTail = NULL;
  INT_PTR m_nCount = 0;
};

// --- PfMap: MFC's hash map behind CMap and the typed maps ---
// m_nHashTableSize buckets (17 unless InitHashTable says otherwise), allocated at the first insertion; a new entry
// goes to the head of its bucket's chain. Positions visit the buckets from 0 upwards, each chain from its head.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class PfMap : public CObject {
 public:
  typedef KEY BASE_KEY;
  typedef ARG_KEY BASE_ARG_KEY;
  typedef VALUE BASE_VALUE;
  typedef ARG_VALUE BASE_ARG_VALUE;

  class CPair {
   public:
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyValue) : key(keyValue), value() {}
  };

 protected:
  class CAssoc : public CPair {
   public:
    explicit CAssoc(ARG_KEY keyValue) : CPair(keyValue) {}
    CAssoc* pNext = NULL;
    UINT nHashValue = 0;
  };

 public:
  explicit PfMap(INT_PTR blockSize = 10) { (void)blockSize; }
  ~PfMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* assoc = Find(key);
    if (!assoc) return FALSE;
    rValue = assoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const { return Find(key); }
  CPair* PLookup(ARG_KEY key) { return Find(key); }

  // The value of key, added with a value-initialised VALUE when the key is new.
  VALUE& operator[](ARG_KEY key) {
    UINT hashValue = HashKey<ARG_KEY>(key);
    if (CAssoc* assoc = Find(key, hashValue)) return assoc->value;
    if (m_pHashTable.empty()) m_pHashTable.assign(m_nHashTableSize, NULL);
    CAssoc* assoc = new CAssoc(key);
    assoc->nHashValue = hashValue;
    CAssoc*& bucket = m_pHashTable[hashValue % m_nHashTableSize];
    assoc->pNext = bucket;
    bucket = assoc;
    ++m_nCount;
    return assoc->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key) {
    if (m_pHashTable.empty()) return FALSE;
    UINT hashValue = HashKey<ARG_KEY>(key);
    for (CAssoc** link = &m_pHashTable[hashValue % m_nHashTableSize]; *link; link = &(*link)->pNext) {
      CAssoc* assoc = *link;
      if (assoc->nHashValue == hashValue && CompareElements(&assoc->key, &key)) {
        *link = assoc->pNext;
        delete assoc;
        if (--m_nCount == 0) RemoveAll();
        return TRUE;
      }
    }
    return FALSE;
  }

  // Frees the entries and the table; the table size stays for the next insertion.
  void RemoveAll() {
    for (CAssoc* head : m_pHashTable) {
      while (head) {
        CAssoc* next = head->pNext;
        delete head;
        head = next;
      }
    }
    std::vector<CAssoc*>().swap(m_pHashTable);
    m_nCount = 0;
  }

  POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
  // Reports the entry at rNextPosition and moves it on; null after the last entry.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    const CAssoc* assoc = rNextPosition == BEFORE_START_POSITION ? First() : (const CAssoc*)rNextPosition;
    if (!assoc) PfCollectionFault("CMap::GetNextAssoc with an invalid POSITION");
    rNextPosition = (POSITION)After(assoc);
    rKey = assoc->key;
    rValue = assoc->value;
  }
  const CPair* PGetFirstAssoc() const { return First(); }
  CPair* PGetFirstAssoc() { return const_cast<CAssoc*>(First()); }
  const CPair* PGetNextAssoc(const CPair* pair) const { return After(static_cast<const CAssoc*>(pair)); }
  CPair* PGetNextAssoc(const CPair* pair) { return const_cast<CAssoc*>(After(static_cast<const CAssoc*>(pair))); }

  // Sets the number of buckets, allocating them now or at the first insertion; only for an empty map.
  void InitHashTable(UINT hashSize, BOOL allocNow = TRUE) {
    if (m_nCount != 0) PfCollectionFault("CMap::InitHashTable on a map that holds entries");
    if (hashSize == 0) PfCollectionFault("CMap::InitHashTable with no buckets");
    std::vector<CAssoc*>().swap(m_pHashTable);
    if (allocNow) m_pHashTable.assign(hashSize, NULL);
    m_nHashTableSize = hashSize;
  }

 private:
  CAssoc* Find(ARG_KEY key, UINT hashValue) const {
    if (m_pHashTable.empty()) return NULL;
    for (CAssoc* assoc = m_pHashTable[hashValue % m_nHashTableSize]; assoc; assoc = assoc->pNext) {
      if (assoc->nHashValue == hashValue && CompareElements(&assoc->key, &key)) return assoc;
    }
    return NULL;
  }
  CAssoc* Find(ARG_KEY key) const { return Find(key, HashKey<ARG_KEY>(key)); }

  const CAssoc* FirstFromBucket(UINT bucket) const {
    for (; bucket < m_pHashTable.size(); ++bucket) {
      if (m_pHashTable[bucket]) return m_pHashTable[bucket];
    }
    return NULL;
  }
  const CAssoc* First() const { return FirstFromBucket(0); }
  const CAssoc* After(const CAssoc* assoc) const {
    return assoc->pNext ? assoc->pNext : FirstFromBucket(assoc->nHashValue % m_nHashTableSize + 1);
  }

  std::vector<CAssoc*> m_pHashTable;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
};

// --- Arrays of MFC's own element types ---

class PF_API CByteArray : public PfArray<BYTE, BYTE> {
  DECLARE_DYNAMIC(CByteArray)
};
class PF_API CWordArray : public PfArray<WORD, WORD> {
  DECLARE_DYNAMIC(CWordArray)
};
class PF_API CDWordArray : public PfArray<DWORD, DWORD> {
  DECLARE_DYNAMIC(CDWordArray)
};
class PF_API CUIntArray : public PfArray<UINT, UINT> {
  DECLARE_DYNAMIC(CUIntArray)
};
class PF_API CPtrArray : public PfArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
};
class PF_API CObArray : public PfArray<CObject*, CObject*> {
  DECLARE_DYNAMIC(CObArray)
};
class PF_API CStringArray : public PfArray<CString, const CString&> {
  DECLARE_SERIAL(CStringArray)

 public:
  // The count (CArchive::WriteCount), then each text.
  void Serialize(CArchive& ar) override;
};

// --- Lists ---

class PF_API CPtrList : public PfList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)

 public:
  explicit CPtrList(INT_PTR blockSize = 10) : PfList(blockSize) {}
};
class PF_API CObList : public PfList<CObject*, CObject*> {
  DECLARE_DYNAMIC(CObList)

 public:
  explicit CObList(INT_PTR blockSize = 10) : PfList(blockSize) {}
};
class PF_API CStringList : public PfList<CString, const CString&> {
  DECLARE_DYNAMIC(CStringList)

 public:
  explicit CStringList(INT_PTR blockSize = 10) : PfList(blockSize) {}
};

// --- Maps ---

class PF_API CMapStringToString : public PfMap<CString, LPCSTR, CString, LPCSTR> {
  DECLARE_DYNAMIC(CMapStringToString)

 public:
  explicit CMapStringToString(INT_PTR blockSize = 10) : PfMap(blockSize) {}
};
class PF_API CMapStringToPtr : public PfMap<CString, LPCSTR, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)

 public:
  explicit CMapStringToPtr(INT_PTR blockSize = 10) : PfMap(blockSize) {}
};
class PF_API CMapStringToOb : public PfMap<CString, LPCSTR, CObject*, CObject*> {
  DECLARE_DYNAMIC(CMapStringToOb)

 public:
  explicit CMapStringToOb(INT_PTR blockSize = 10) : PfMap(blockSize) {}
};
class PF_API CMapPtrToPtr : public PfMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)

 public:
  explicit CMapPtrToPtr(INT_PTR blockSize = 10) : PfMap(blockSize) {}
};
class PF_API CMapPtrToWord : public PfMap<void*, void*, WORD, WORD> {
  DECLARE_DYNAMIC(CMapPtrToWord)

 public:
  explicit CMapPtrToWord(INT_PTR blockSize = 10) : PfMap(blockSize) {}
};
class PF_API CMapWordToPtr : public PfMap<WORD, WORD, void*, void*> {
  DECLARE_DYNAMIC(CMapWordToPtr)

 public:
  explicit CMapWordToPtr(INT_PTR blockSize = 10) : PfMap(blockSize) {}
};
class PF_API CMapWordToOb : public PfMap<WORD, WORD, CObject*, CObject*> {
  DECLARE_DYNAMIC(CMapWordToOb)

 public:
  explicit CMapWordToOb(INT_PTR blockSize = 10) : PfMap(blockSize) {}
};
