// CObject and CRuntimeClass: class identity, derivation tests, dynamic creation, and the list of serializable
// classes that CRuntimeClass::FromName searches.
#include <afx.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Keeps the run-time identity of classes: a chain of base classes answers derivation tests, and a
// list under a mutex finds classes by name. An AFX_CLASSINIT object adds its class when
// constructed and removes it when destroyed, so a name can be found only between the two. Creation
// by name looks the class up first and then calls its factory function.
struct ClassList {
  std::mutex mutex;
  std::vector<CRuntimeClass*> classes;
};

// Never destroyed: modules unloaded at exit still remove their classes from it.
ClassList& SerializableClasses() {
  static ClassList* list = new ClassList;
  return *list;
}

}  // namespace

// --- CRuntimeClass ---

CObject* CRuntimeClass::CreateObject() {
  if (!m_pfnCreateObject) return NULL;  // not DECLARE_DYNCREATE or DECLARE_SERIAL
  try {
    return m_pfnCreateObject();
  } catch (CException* e) {
    // The exception is owned by whoever catches it, so it is deleted before the failure becomes
    // NULL. Exceptions of other types pass through.
    e->Delete();
    return NULL;
  }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
  // The walk starts at the class itself, so a class counts as derived from itself. Classes are
  // compared by address, not by name.
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : NULL) {
    if (c == baseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (!className) return NULL;
  ClassList& list = SerializableClasses();
  std::lock_guard<std::mutex> guard(list.mutex);
  for (CRuntimeClass* c : list.classes) {
    // The comparison is case-sensitive, and among equal names the class registered first wins.
    if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
  }
  return NULL;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  CRuntimeClass* c = FromName(className);
  return c ? c->CreateObject() : NULL;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* newClass) : m_pClass(newClass) {
  ClassList& list = SerializableClasses();
  std::lock_guard<std::mutex> guard(list.mutex);
  list.classes.push_back(newClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
  ClassList& list = SerializableClasses();
  std::lock_guard<std::mutex> guard(list.mutex);
  auto found = std::find(list.classes.begin(), list.classes.end(), m_pClass);
  if (found != list.classes.end()) list.classes.erase(found);
}

// --- CObject ---

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, NULL, NULL};

CRuntimeClass* CObject::GetThisClass() { return _RUNTIME_CLASS(CObject); }

CRuntimeClass* CObject::GetRuntimeClass() const { return _RUNTIME_CLASS(CObject); }

CObject::~CObject() {}

// Schema 0xFFFF marks a class that cannot be serialized, as in classCObject above.
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* someClass) const { return GetRuntimeClass()->IsDerivedFrom(someClass); }

// Nothing of the base object is stored.
void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

CObject* AfxDynamicDownCast(CRuntimeClass* someClass, CObject* object) {
  return (object && object->IsKindOf(someClass)) ? object : NULL;
}
