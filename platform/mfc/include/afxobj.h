// CObject with run-time class information, the diagnostic macros, and CException with the simple exceptions
// (out of memory, unsupported operation, invalid argument) and their AfxThrow helpers.
#pragma once

#include <windows.h>
#include <cstdarg>

class CObject;
class CArchive;

// --- Diagnostics ---
// As in a release build of MFC, ASSERT and TRACE compile to nothing (the expression is still type-checked) and
// VERIFY evaluates its expression. Define _DEBUG for checked assertions, which go to the platform log and abort.
PF_API void AfxAssertFailedLine(LPCSTR fileName, int line);
PF_API void AfxTraceV(LPCSTR format, va_list args);
PF_API void AfxTrace(LPCSTR format, ...);
static inline void AfxTraceNothing(LPCSTR, ...) {}

#ifdef _DEBUG
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE AfxTrace
#define ASSERT_VALID(pOb) AfxAssertValidObject((pOb), __FILE__, __LINE__)
#else
#define ASSERT(f) ((void)sizeof(!(f)))
#define VERIFY(f) ((void)(f))
#define TRACE AfxTraceNothing
#define ASSERT_VALID(pOb) ((void)sizeof(pOb))
#endif
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)

PF_API void AfxAssertValidObject(const CObject* object, LPCSTR fileName, int line);

// Release MFC only checks for null here; no more can be known about an address.
inline BOOL AfxIsValidString(LPCSTR text, int = -1) { return text != NULL; }
inline BOOL AfxIsValidAddress(const void* address, UINT_PTR bytes, BOOL = TRUE) {
  return address != NULL || bytes == 0;
}

// --- Run-time class information (the shape of MFC as a shared library: the base class is reached through a
// function, so that a class may derive from one implemented in another module) ---
struct PF_API CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                         // 0xFFFF for a class that is not serializable
  CObject* (*m_pfnCreateObject)();        // null for a class that cannot be created dynamically
  CRuntimeClass* (*m_pfnGetBaseClass)();  // null for CObject

  CObject* CreateObject();
  BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;

  // Looks among the serializable classes of the loaded modules.
  static CRuntimeClass* FromName(LPCSTR className);
  static CObject* CreateObject(LPCSTR className);
};

// Enrols a serializable class for CRuntimeClass::FromName while its module is loaded.
struct PF_API AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* newClass);
  ~AFX_CLASSINIT();
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;

 private:
  CRuntimeClass* m_pClass;
};

#define _RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))
#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)             \
 protected:                                     \
  static CRuntimeClass* _GetBaseClass();        \
                                                \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  static CRuntimeClass* GetThisClass();         \
  virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

// ar >> pObject for a serializable class: the object read, which must be of that class or derived from it. A
// template (and so is the operator DECLARE_SERIAL declares), so that CArchive need only be complete where it is
// used: headers declaring serializable classes need not include it.
template <class ARCHIVE, class TYPE>
ARCHIVE& PfReadObjectInto(ARCHIVE& ar, TYPE*& object) {
  object = (TYPE*)ar.ReadObject(RUNTIME_CLASS(TYPE));
  return ar;
}

// Archived by CArchive::WriteObject and ReadObject under the class name, with its schema.
#define DECLARE_SERIAL(class_name)                            \
  DECLARE_DYNCREATE(class_name)                               \
  template <class ARCHIVE>                                    \
  friend ARCHIVE& operator>>(ARCHIVE& ar, class_name*& pOb) { \
    return PfReadObjectInto(ar, pOb);                         \
  }

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                   \
  CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }                        \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name), wSchema, pfnNew, \
                                                       &class_name::_GetBaseClass};                            \
  CRuntimeClass* class_name::GetThisClass() { return _RUNTIME_CLASS(class_name); }                             \
  CRuntimeClass* class_name::GetRuntimeClass() const { return _RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)         \
  CObject* class_name::CreateObject() { return new class_name; } \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                           \
  CObject* class_name::CreateObject() { return new class_name; }                         \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
  static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

// --- CObject ---
class PF_API CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = 0;

  BOOL IsSerializable() const;
  BOOL IsKindOf(const CRuntimeClass* someClass) const;

  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;

  static const CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass();

 protected:
  CObject() = default;

 private:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// The object when it is of the class (or derived from it), else null.
PF_API CObject* AfxDynamicDownCast(CRuntimeClass* someClass, CObject* object);
#define DYNAMIC_DOWNCAST(class_name, object) ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object)))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// --- Exceptions: thrown as pointers (throw new CXxxException) and released with Delete ---
class PF_API CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  CException();
  explicit CException(BOOL autoDelete);
  virtual ~CException() = 0;

  // Frees an exception made with new; a static one (autoDelete FALSE) stays.
  void Delete();

  // Copies the message (at most maxError - 1 bytes) and answers TRUE; the base class has none: FALSE, "".
  virtual BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = NULL);
  // Shows the message in the application's message box (or a message that none is available); its result.
  virtual int ReportError(UINT type = MB_OK, UINT messageId = 0);

  BOOL m_bAutoDelete;
};

// An exception whose message is one fixed text of the framework.
class PF_API CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)

 public:
  explicit CSimpleException(LPCSTR message, BOOL autoDelete = TRUE);
  ~CSimpleException() override;
  BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = NULL) override;

 private:
  LPCSTR m_pszMessage;
};

class PF_API CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)

 public:
  CMemoryException();
  explicit CMemoryException(BOOL autoDelete);
  ~CMemoryException() override;
};

class PF_API CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)

 public:
  CNotSupportedException();
  explicit CNotSupportedException(BOOL autoDelete);
  ~CNotSupportedException() override;
};

class PF_API CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)

 public:
  CInvalidArgException();
  explicit CInvalidArgException(BOOL autoDelete);
  ~CInvalidArgException() override;
};

// Out of memory throws one static exception, as MFC does, since allocating another could fail as well.
[[noreturn]] PF_API void AfxThrowMemoryException();
[[noreturn]] PF_API void AfxThrowNotSupportedException();
[[noreturn]] PF_API void AfxThrowInvalidArgException();

// MFC's exception macros: an exception caught by CATCH is deleted at END_CATCH unless THROW_LAST passes it on.
struct PF_API AFX_EXCEPTION_LINK {
  CException* m_pException = NULL;
  AFX_EXCEPTION_LINK() = default;
  ~AFX_EXCEPTION_LINK();
  AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
  AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
};

#define TRY                               \
  {                                       \
    AFX_EXCEPTION_LINK _afxExceptionLink; \
    try {
#define CATCH(class_name, e) \
  }                          \
  catch (class_name * e) {   \
    _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH \
  }               \
  }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define THROW(e) throw e
#define THROW_LAST()                       \
  do {                                     \
    _afxExceptionLink.m_pException = NULL; \
    throw;                                 \
  } while (0)
