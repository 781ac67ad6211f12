// A plug-in that links the plug-in RxAppBase, as the command plug-in links the main one; its class map holds a
// class of its own.
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbmain.h"

extern "C" int rxAppBaseStartUps();

class RxAppUserObject : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(RxAppUserObject);
};
ACRX_CONS_DEFINE_MEMBERS(RxAppUserObject, AcDbObject, 1)
ACDB_REGISTER_OBJECT_ENTRY_AUTO(RxAppUserObject)

class RxAppUser : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    acutPrintf("\n[user init, base started %d]", rxAppBaseStartUps());
    return AcRxArxApp::On_kInitAppMsg(pkt);
  }
};

IMPLEMENT_ARX_ENTRYPOINT(RxAppUser)
