// The platform's table of COM classes: a platform library registers its classes when it is loaded, and
// CoCreateInstance, CoGetClassObject and CLSIDFromProgID find them there. A local server stands for another program
// (Excel, Word): its objects live in this process, but it is served only to callers asking for CLSCTX_LOCAL_SERVER,
// as that program's registration is on Windows; its library is loaded when a class is first looked up in vain.
#pragma once

#include <objbase.h>

// Makes one object; outer is the controlling unknown when aggregating (a class that cannot aggregate answers
// CLASS_E_NOAGGREGATION), and *ppv receives the interface riid with one reference.
typedef HRESULT (*PfCreateInstanceProc)(IUnknown* outer, REFIID riid, void** ppv);

// progId may be null; a ProgID is matched without regard to case. Registering a CLSID again replaces its entry.
PF_API void PfRegisterClass(REFCLSID clsid, const char* progId, PfCreateInstanceProc create);
PF_API void PfRegisterLocalServer(REFCLSID clsid, const char* progId, PfCreateInstanceProc create);
PF_API void PfUnregisterClass(REFCLSID clsid);

// Registers a class when the library holding this line loads (at namespace scope; a trailing ';' is optional), e.g.
//   PF_REGISTER_COM_CLASS(JetProvider, CLSID_JETOLEDB_4_00, "Microsoft.Jet.OLEDB.4.0", CreateJetDataSource)
#define PF_REGISTER_COM_CLASS(tag, clsid, progId, create)                      \
  namespace {                                                                  \
  struct PfComClassRegistration_##tag {                                        \
    PfComClassRegistration_##tag() { PfRegisterClass(clsid, progId, create); } \
  } pfComClassRegistration_##tag;                                              \
  }

// Registers a local server when the library holding this line loads, as PF_REGISTER_COM_CLASS does.
#define PF_REGISTER_COM_LOCAL_SERVER(tag, clsid, progId, create)                      \
  namespace {                                                                         \
  struct PfComServerRegistration_##tag {                                              \
    PfComServerRegistration_##tag() { PfRegisterLocalServer(clsid, progId, create); } \
  } pfComServerRegistration_##tag;                                                    \
  }
