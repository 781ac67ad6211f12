// The compiler's COM smart pointer: _com_ptr_t holds one reference to an interface, adding one when it takes a
// pointer and releasing it when it drops it; a call through an empty pointer raises _com_error(E_POINTER).
#pragma once

#include <cstddef>

#include "comdef.h"  // _com_error and _com_issue_error
#include "objbase.h"

// Names an interface together with its IID, as __uuidof would.
template <class Itf, const IID* piid>
class _com_IIID {
 public:
  typedef Itf Interface;
  static const IID& GetIID() { return *piid; }
};

template <class _IIID>
class _com_ptr_t {
 public:
  typedef typename _IIID::Interface Interface;
  static const IID& GetIID() { return _IIID::GetIID(); }

  _com_ptr_t() noexcept : m_pInterface(NULL) {}
  _com_ptr_t(std::nullptr_t) noexcept : m_pInterface(NULL) {}
  _com_ptr_t(Interface* pointer) noexcept : m_pInterface(pointer) { _AddRef(); }
  _com_ptr_t(Interface* pointer, bool addRef) noexcept : m_pInterface(pointer) {
    if (addRef) _AddRef();
  }
  _com_ptr_t(const _com_ptr_t& other) noexcept : m_pInterface(other.m_pInterface) { _AddRef(); }
  // From a pointer to another interface: the interface asked of it (empty when it has none).
  template <class OtherIID>
  _com_ptr_t(const _com_ptr_t<OtherIID>& other) : m_pInterface(NULL) {
    if (other) other->QueryInterface(GetIID(), reinterpret_cast<void**>(&m_pInterface));
  }
  // Creates the class at once; _com_error when it cannot be made.
  explicit _com_ptr_t(REFCLSID clsid, IUnknown* outer = NULL, DWORD context = CLSCTX_ALL) : m_pInterface(NULL) {
    HRESULT hr = CreateInstance(clsid, outer, context);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  ~_com_ptr_t() { _Release(); }

  _com_ptr_t& operator=(Interface* pointer) {
    if (m_pInterface != pointer) {
      Interface* old = m_pInterface;
      m_pInterface = pointer;
      _AddRef();
      if (old) old->Release();
    }
    return *this;
  }
  _com_ptr_t& operator=(const _com_ptr_t& other) { return operator=(other.m_pInterface); }
  _com_ptr_t& operator=(std::nullptr_t) {
    _Release();
    return *this;
  }

  HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer = NULL, DWORD context = CLSCTX_ALL) {
    _Release();
    return CoCreateInstance(clsid, outer, context, GetIID(), reinterpret_cast<void**>(&m_pInterface));
  }
  HRESULT CreateInstance(LPCWSTR progId, IUnknown* outer = NULL, DWORD context = CLSCTX_ALL) {
    if (!progId) return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = CLSIDFromString(progId, &clsid);  // a CLSID text or a ProgID
    return FAILED(hr) ? hr : CreateInstance(clsid, outer, context);
  }
  // An ANSI ProgID or CLSID text.
  HRESULT CreateInstance(LPCSTR progId, IUnknown* outer = NULL, DWORD context = CLSCTX_ALL) {
    if (!progId) return E_INVALIDARG;
    WCHAR wide[128];
    if (!MultiByteToWideChar(CP_ACP, 0, progId, -1, wide, 128)) return E_INVALIDARG;
    return CreateInstance(wide, outer, context);
  }

  void Attach(Interface* pointer) {
    _Release();
    m_pInterface = pointer;
  }
  Interface* Detach() noexcept {
    Interface* pointer = m_pInterface;
    m_pInterface = NULL;
    return pointer;
  }
  void AddRef() {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    m_pInterface->AddRef();
  }
  void Release() {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    m_pInterface->Release();
    m_pInterface = NULL;
  }
  template <class Q>
  HRESULT QueryInterface(const IID& iid, Q*& pointer) {
    if (!m_pInterface) return E_POINTER;
    return m_pInterface->QueryInterface(iid, reinterpret_cast<void**>(&pointer));
  }

  Interface* GetInterfacePtr() const noexcept { return m_pInterface; }
  operator Interface*() const noexcept { return m_pInterface; }
  explicit operator bool() const noexcept { return m_pInterface != NULL; }
  Interface* operator->() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return m_pInterface;
  }
  Interface& operator*() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return *m_pInterface;
  }
  // For an out parameter: the held reference is dropped first.
  Interface** operator&() noexcept {
    _Release();
    return &m_pInterface;
  }

  bool operator==(Interface* pointer) const { return m_pInterface == pointer; }
  bool operator!=(Interface* pointer) const { return m_pInterface != pointer; }
  bool operator==(std::nullptr_t) const { return m_pInterface == NULL; }
  bool operator!=(std::nullptr_t) const { return m_pInterface != NULL; }

 private:
  void _AddRef() {
    if (m_pInterface) m_pInterface->AddRef();
  }
  void _Release() {
    if (m_pInterface) {
      Interface* old = m_pInterface;
      m_pInterface = NULL;
      old->Release();
    }
  }

  Interface* m_pInterface;
};

// typedef _com_ptr_t<...> InterfacePtr, as the compiler's _COM_SMARTPTR_TYPEDEF(Interface, __uuidof(Interface)).
#define _COM_SMARTPTR_TYPEDEF(Interface, iid) typedef _com_ptr_t<_com_IIID<Interface, &iid>> Interface##Ptr
