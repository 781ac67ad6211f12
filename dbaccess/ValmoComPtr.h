// One owned reference on a COM interface, released when the holder ends. Internal to Hollis.
#pragma once

#include <unknwn.h>

template <typename T>
class ValmoComPtr {
 public:
  ValmoComPtr() : m_p(nullptr) {}
  ~ValmoComPtr() { Reset(); }
  ValmoComPtr(const ValmoComPtr&) = delete;
  ValmoComPtr& operator=(const ValmoComPtr&) = delete;

  T* operator->() const { return m_p; }
  T* Get() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  // For the out-argument of a call that hands over a reference.
  T** Out() {
    Reset();
    return &m_p;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  IUnknown** OutUnknown() { return reinterpret_cast<IUnknown**>(Out()); }
  // Gives the reference away.
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  void Reset() {
    if (m_p) m_p->Release();
    m_p = nullptr;
  }

 private:
  T* m_p;
};
