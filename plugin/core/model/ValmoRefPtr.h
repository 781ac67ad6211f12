// CValmoRefCounted and CValmoRefPtr: shared ownership of the device model's values, property maps and ports. A
// value may sit in several lists (or twice in one), a copied port shares its property map and ports are handed
// out to callers, so each such object counts its holders and deletes itself when the last one lets go.
#pragma once

#include <cstddef>
#include <utility>
#include "KorvelExport.h"

// Base of an object held through CValmoRefPtr. It starts with no holder: the first pointer that takes it becomes
// its owner, so an object made with new is handed straight to a list or map. Never put one that lives on the stack
// or inside another object into a holder. A copy is a new object with holders of its own.
class KORVEL_API CValmoRefCounted {
 public:
  void AddRef() const { ++m_nRefs; }
  void Release() const {
    if (--m_nRefs == 0) delete this;
  }
  long GetRefCount() const { return m_nRefs; }

  // The model makes and drops values, property maps and ports by the hundred for every device placed: the memory
  // of those dropped lately is kept for the next ones of about the same size.
  static void* operator new(size_t nSize);
  static void operator delete(void* p, size_t nSize);

 protected:
  CValmoRefCounted() : m_nRefs(0) {}
  CValmoRefCounted(const CValmoRefCounted&) : m_nRefs(0) {}
  CValmoRefCounted& operator=(const CValmoRefCounted&) { return *this; }
  virtual ~CValmoRefCounted() {}

 private:
  mutable long m_nRefs;
};

// A holder of one CValmoRefCounted object; converts to and from the plain pointer, so it reads like one.
template <class T>
class CValmoRefPtr {
 public:
  CValmoRefPtr() : m_p(nullptr) {}
  CValmoRefPtr(T* p) : m_p(p) {  // NOLINT: taking a plain pointer is the point
    if (m_p) m_p->AddRef();
  }
  CValmoRefPtr(const CValmoRefPtr& other) : CValmoRefPtr(other.m_p) {}
  CValmoRefPtr(CValmoRefPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
  ~CValmoRefPtr() {
    if (m_p) m_p->Release();
  }
  // By value: a plain pointer, a copy and a move all land here, and self-assignment is safe.
  CValmoRefPtr& operator=(CValmoRefPtr other) noexcept {
    std::swap(m_p, other.m_p);
    return *this;
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  operator T*() const { return m_p; }  // NOLINT: reads like the plain pointer

 private:
  T* m_p;
};
