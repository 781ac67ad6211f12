// MFC collection templates: CArray, CList and CMap over the engines of afxcoll.h, and the typed pointer wrappers
// CTypedPtrArray, CTypedPtrList and CTypedPtrMap. HashKey and CompareElements may be specialised before use.
#pragma once

#include "afx.h"

// Puts thin typed layers over collection engines and adds no data members of its own. CArray,
// CList and CMap only name an engine and pass on a block size, while the CTypedPtr wrappers derive
// from an untyped pointer collection and redeclare its accessors. Values go in by implicit
// conversion and come out through casts, so the wrappers do no run-time check that an element
// really is a TYPE.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public PfArray<TYPE, ARG_TYPE> {};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public PfList<TYPE, ARG_TYPE> {
 public:
  explicit CList(INT_PTR blockSize = 10) : PfList<TYPE, ARG_TYPE>(blockSize) {}
};

// The ARG types have no defaults here, unlike in CArray and CList, so each use spells out all
// four, as in CMap<int, int, CString, LPCSTR>.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public PfMap<KEY, ARG_KEY, VALUE, ARG_VALUE> {
 public:
  explicit CMap(INT_PTR blockSize = 10) : PfMap<KEY, ARG_KEY, VALUE, ARG_VALUE>(blockSize) {}
};

// --- Typed pointers over CPtrArray / CObArray, CPtrList / CObList and the pointer maps ---

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(INT_PTR index) const { return (TYPE)BASE_CLASS::GetAt(index); }
  // Reinterprets the stored slot itself, so assigning through the reference changes the array.
  // TYPE must be a pointer as wide as the base's element, and over CObArray its CObject part must
  // lie at offset 0, since this cast adjusts no address.
  TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(index)); }
  void SetAt(INT_PTR index, TYPE ptr) { BASE_CLASS::SetAt(index, ptr); }
  void SetAtGrow(INT_PTR index, TYPE newElement) { BASE_CLASS::SetAtGrow(index, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR index, TYPE newElement, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, newElement, count); }
  // Inserts another array's elements. Both InsertAt forms are redeclared because declaring one
  // hides the base's overloads.
  void InsertAt(INT_PTR startIndex, CTypedPtrArray* newArray) { BASE_CLASS::InsertAt(startIndex, newArray); }
  TYPE operator[](INT_PTR index) const { return (TYPE)BASE_CLASS::operator[](index); }
  TYPE& operator[](INT_PTR index) { return reinterpret_cast<TYPE&>(BASE_CLASS::operator[](index)); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  explicit CTypedPtrList(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {}

  TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
  TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
  TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
  TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
  TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
  // Returns the element at rPosition and moves rPosition on to the next one, null after the last.
  TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
  TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
  TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
  TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
  TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
  void SetAt(POSITION position, TYPE newElement) { BASE_CLASS::SetAt(position, newElement); }

  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  // Takes a whole list of this same wrapper type. A bare NULL argument is ambiguous with the
  // element overload, so cast it to TYPE.
  void AddHead(CTypedPtrList* newList) { BASE_CLASS::AddHead(newList); }
  void AddTail(CTypedPtrList* newList) { BASE_CLASS::AddTail(newList); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
 public:
  explicit CTypedPtrMap(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {}

  BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
    // The base writes a full BASE_VALUE into rValue, so the sizes must match: a 4-byte VALUE over
    // an 8-byte pointer would have the 4 bytes after it overwritten.
    return BASE_CLASS::Lookup(key, reinterpret_cast<typename BASE_CLASS::BASE_VALUE&>(rValue));
  }
  // A missing key is inserted first, so use Lookup to test for one.
  VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) {
    return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key));
  }
  void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    // Key and value are both written in place, so KEY needs the layout of BASE_KEY too.
    BASE_CLASS::GetNextAssoc(rPosition, reinterpret_cast<typename BASE_CLASS::BASE_KEY&>(rKey),
                             reinterpret_cast<typename BASE_CLASS::BASE_VALUE&>(rValue));
  }
};
