// The platform's table of in-process COM classes: a platform library registers its classes when it is loaded, and
// CoCreateInstance, CoGetClassObject and CLSIDFromProgID find them there.
#pragma once

#include <objbase.h>

// Makes one object; outer is the controlling unknown when aggregating (a class that cannot aggregate answers
// CLASS_E_NOAGGREGATION), and *ppv receives the interface riid with one reference.
typedef HRESULT (*PfCreateInstanceProc)(IUnknown* outer, REFIID riid, void** ppv);

// progId may be null; a ProgID is matched without regard to case. Registering a CLSID again replaces its entry.
PF_API void PfRegisterClass(REFCLSID clsid, const char* progId, PfCreateInstanceProc create);
PF_API void PfUnregisterClass(REFCLSID clsid);

// Registers a class when the library holding this line loads (at namespace scope; a trailing ';' is optional), e.g.
//   PF_REGISTER_COM_CLASS(JetProvider, CLSID_JETOLEDB_4_00, "Microsoft.Jet.OLEDB.4.0", CreateJetDataSource)
#define PF_REGISTER_COM_CLASS(tag, clsid, progId, create)                      \
  namespace {                                                                  \
  struct PfComClassRegistration_##tag {                                        \
    PfComClassRegistration_##tag() { PfRegisterClass(clsid, progId, create); } \
  } pfComClassRegistration_##tag;                                              \
  }
