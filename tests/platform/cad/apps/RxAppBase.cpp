// A plug-in built on the application wrapper, for the platform's tests: its class map holds one class, and every
// message it takes is printed with the number of start-ups this mapping of the module has seen.
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbmain.h"

class RxAppBaseObject : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(RxAppBaseObject);
};
ACRX_CONS_DEFINE_MEMBERS(RxAppBaseObject, AcDbObject, 1)
ACDB_REGISTER_OBJECT_ENTRY_AUTO(RxAppBaseObject)

namespace {

int startUps = 0;  // a static object: it starts again only when the module is mapped again

}  // namespace

// What the dependent plug-in calls, so that it imports this module.
extern "C" __declspec(dllexport) int rxAppBaseStartUps() { return startUps; }

class RxAppBase : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acutPrintf("\n[base init %d]", ++startUps);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acutPrintf("\n[base unload]");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

IMPLEMENT_ARX_ENTRYPOINT(RxAppBase)
