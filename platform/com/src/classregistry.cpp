// The table of classes that the platform libraries register (in-process classes and the local servers that stand
// for other programs), the class factory that stands for each, and the calls that find them: CoGetClassObject,
// CoCreateInstance, CLSIDFromProgID, ProgIDFromCLSID.
#include <dlfcn.h>
#include <objbase.h>
#include <pfcom.h>
#include <pflog.h>
#include <pfpath.h>
#include <pftext.h>
#include <pfunknown.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "apartment.h"
#include "comtext.h"

namespace {

struct RegisteredClass {
  CLSID clsid;
  std::string progId;
  PfCreateInstanceProc create;
  DWORD context;  // CLSCTX_INPROC_SERVER or CLSCTX_LOCAL_SERVER: how the class is served
};

class ClassTable {
 public:
  static ClassTable& Instance() {
    static ClassTable table;
    return table;
  }

  void Register(REFCLSID clsid, const char* progId, PfCreateInstanceProc create, DWORD context) {
    std::lock_guard<std::mutex> lock(mutex_);
    RemoveLocked(clsid);
    classes_.push_back({clsid, progId ? progId : "", create, context});
  }

  void Unregister(REFCLSID clsid) {
    std::lock_guard<std::mutex> lock(mutex_);
    RemoveLocked(clsid);
  }

  std::optional<RegisteredClass> FindByClsid(REFCLSID clsid) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const RegisteredClass& entry : classes_)
      if (IsEqualCLSID(entry.clsid, clsid)) return entry;
    return std::nullopt;
  }

  std::optional<RegisteredClass> FindByProgId(const std::string& progId) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const RegisteredClass& entry : classes_)
      if (!entry.progId.empty() && PfComEqualNoCase(entry.progId, progId)) return entry;
    return std::nullopt;
  }

 private:
  void RemoveLocked(REFCLSID clsid) {
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
      if (IsEqualCLSID(it->clsid, clsid)) {
        classes_.erase(it);
        return;
      }
    }
  }

  std::mutex mutex_;
  std::vector<RegisteredClass> classes_;
};

// The class object of one registered class; each CoGetClassObject hands out a new one.
class ClassFactory final : public PfUnknownObject<IClassFactory, IID_IClassFactory> {
 public:
  explicit ClassFactory(PfCreateInstanceProc create) : create_(create) {}

  STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    // An aggregated object hands its own IUnknown to the outer object and nothing else.
    if (pUnkOuter && !IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    return create_(pUnkOuter, riid, ppvObject);
  }
  // The platform's libraries stay loaded for the life of the process, so there is nothing to keep alive.
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  ~ClassFactory() = default;

  PfCreateInstanceProc create_;
};

// The programs whose automation servers the platform provides, as the libraries that serve them; each lies beside
// this library and registers its classes when it loads, as a program's setup registers its local server.
const char* const kLocalServerModules[] = {"office.dll"};

const char kLibraryAnchor = 0;  // an address inside this library, for dladdr

std::string FolderOfThisLibrary() {
  Dl_info info{};
  if (dladdr(&kLibraryAnchor, &info) == 0 || !info.dli_fname) return std::string();
  std::string path = info.dli_fname;
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Loaded once, at the first class that nobody registered, and kept for the life of the process.
void LoadLocalServersOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::string folder = FolderOfThisLibrary();
    for (const char* module : kLocalServerModules) {
      std::string path = folder + module;
      // Through LoadLibrary, as COM loads a server: a damaged file is refused before it is mapped.
      if (!LoadLibraryA(PfWindowsPath(path).c_str()))
        PfLog("COM: the server %s cannot be loaded (error %lu)", path.c_str(), GetLastError());
    }
  });
}

// The platform libraries that serve in-process classes register them when they are loaded; a module that creates
// their objects links against them (as Hollis does with the OLE DB provider). Local servers load on demand.
std::optional<RegisteredClass> FindClass(REFCLSID clsid) {
  std::optional<RegisteredClass> found = ClassTable::Instance().FindByClsid(clsid);
  if (found) return found;
  LoadLocalServersOnce();
  return ClassTable::Instance().FindByClsid(clsid);
}

std::optional<RegisteredClass> FindProgId(const std::string& progId) {
  std::optional<RegisteredClass> found = ClassTable::Instance().FindByProgId(progId);
  if (found) return found;
  LoadLocalServersOnce();
  return ClassTable::Instance().FindByProgId(progId);
}

std::string DescribeClsid(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return PfWideToAnsi(text);
}

bool AsksForInProcess(DWORD clsContext) { return (clsContext & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) != 0; }

bool Serves(const RegisteredClass& entry, DWORD clsContext) {
  if (entry.context == CLSCTX_LOCAL_SERVER) return (clsContext & CLSCTX_LOCAL_SERVER) != 0;
  return AsksForInProcess(clsContext);
}

}  // namespace

void PfRegisterClass(REFCLSID clsid, const char* progId, PfCreateInstanceProc create) {
  if (!create) return;
  ClassTable::Instance().Register(clsid, progId, create, CLSCTX_INPROC_SERVER);
}

void PfRegisterLocalServer(REFCLSID clsid, const char* progId, PfCreateInstanceProc create) {
  if (!create) return;
  ClassTable::Instance().Register(clsid, progId, create, CLSCTX_LOCAL_SERVER);
}

void PfUnregisterClass(REFCLSID clsid) { ClassTable::Instance().Unregister(clsid); }

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!PfComIsInitialized()) return CO_E_NOTINITIALIZED;
  std::optional<RegisteredClass> found = FindClass(rclsid);
  if (!found) {
    PfLog("COM: class %s is not registered here", DescribeClsid(rclsid).c_str());
    return REGDB_E_CLASSNOTREG;
  }
  if (!Serves(*found, dwClsContext)) {
    PfLog("COM: class %s is not served in the context asked for (%s server only)", DescribeClsid(rclsid).c_str(),
          found->context == CLSCTX_LOCAL_SERVER ? "local" : "in-process");
    return REGDB_E_CLASSNOTREG;
  }
  ClassFactory* factory = new ClassFactory(found->create);
  HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  *lpclsid = CLSID_NULL;
  std::string progId = PfWideToAnsi(lpszProgID);
  std::optional<RegisteredClass> found = FindProgId(progId);
  if (!found) {
    PfLog("COM: no class with the ProgID \"%s\" is registered here", progId.c_str());
    return CO_E_CLASSSTRING;
  }
  *lpclsid = found->clsid;
  return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (!lplpszProgID) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  std::optional<RegisteredClass> found = FindClass(clsid);
  if (!found || found->progId.empty()) return REGDB_E_CLASSNOTREG;
  *lplpszProgID = PfComTaskMemWide(found->progId);
  return *lplpszProgID ? S_OK : E_OUTOFMEMORY;
}
