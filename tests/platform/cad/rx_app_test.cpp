// The application wrapper: messages reach the handler of their number, the class map is registered at start-up and
// removed at unload, per module; a module that stays mapped as another's dependency starts up again when it is
// loaded again after an unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arxEntryPoint.h"
#include "dbmain.h"
#include "pfeditorinput.h"
#include "pfpath.h"
#include "pfrxclass.h"
#include "windows.h"

// Tests the application wrapper at two levels. A local subclass that records its calls gets
// message numbers straight through acrxEntryPoint, and two real modules go through the dynamic
// linker, their start-up and unload texts read back from the captured editor output. In both,
// pfLookupRxClass tells whether a module's classes are registered at that moment. The registry is
// shared by the whole process, so the tests that start something up also unload it before they
// end.
class WrapperObject : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(WrapperObject);
};
ACRX_CONS_DEFINE_MEMBERS(WrapperObject, AcDbObject, 1)
ACDB_REGISTER_OBJECT_ENTRY_AUTO(WrapperObject)

namespace {

// Records every handler it is called in with the packet it got; the messages it does not override answer kRetOK.
class RecordingApp : public AcRxArxApp {
 public:
  // The base handler runs while the arguments are evaluated, before record() appends the name, so
  // anything it calls on this object is listed ahead of "init".
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override { return record("init", pkt, AcRxArxApp::On_kInitAppMsg(pkt)); }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    return record("unload", pkt, AcRxArxApp::On_kUnloadAppMsg(pkt));
  }
  // kRetError differs from the kRetOK of messages without an override, so the result shows that
  // this handler's own answer came back.
  AcRx::AppRetCode On_kQuitMsg(void* pkt) override { return record("quit", pkt, AcRx::kRetError); }
  AcRx::AppRetCode On_kInitDialogMsg(void* pkt) override { return record("initDialog", pkt, AcRx::kRetError); }
  AcRx::AppRetCode On_kEndDialogMsg(void* pkt) override { return record("endDialog", pkt, AcRx::kRetError); }
  // Gets no packet, so after a start-up calls holds one entry more than packets.
  void RegisterServerComponents() override { calls.push_back("servers"); }

  bool unlocked() const { return m_bUnlocked; }
  bool mdiAware() const { return m_bMDIAware; }

  std::vector<std::string> calls;
  std::vector<void*> packets;

 private:
  AcRx::AppRetCode record(const char* name, void* pkt, AcRx::AppRetCode result) {
    calls.push_back(name);
    packets.push_back(pkt);
    return result;
  }
};

// The numbers 16 and -1 stand for messages without a handler: they must give kRetOK and leave no
// trace.
TEST(ApplicationWrapper, EachMessageReachesTheHandlerOfItsNumber) {
  RecordingApp app;
  // Only its address matters, as a packet pointer that can be told from null.
  int dialog = 0;
  const struct {
    int number;
    void* pkt;
    AcRx::AppRetCode result;
    std::vector<std::string> calls;
  } cases[] = {
      {AcRx::kQuitMsg, nullptr, AcRx::kRetError, {"quit"}},
      {AcRx::kInitDialogMsg, &dialog, AcRx::kRetError, {"initDialog"}},
      {AcRx::kEndDialogMsg, &dialog, AcRx::kRetError, {"endDialog"}},
      {AcRx::kSaveMsg, nullptr, AcRx::kRetOK, {}},
      {AcRx::kSuspendMsg, nullptr, AcRx::kRetOK, {}},
      {16, nullptr, AcRx::kRetOK, {}},
      {-1, nullptr, AcRx::kRetOK, {}},
  };
  for (const auto& c : cases) {
    app.calls.clear();
    app.packets.clear();
    EXPECT_EQ(c.result, app.acrxEntryPoint(AcRx::AppMsgCode(c.number), c.pkt)) << c.number;
    EXPECT_EQ(c.calls, app.calls) << c.number;
    // A handler called with a null packet still leaves one entry, so {nullptr} and an empty list
    // are different outcomes.
    EXPECT_EQ(c.calls.empty() ? std::vector<void*>{} : std::vector<void*>{c.pkt}, app.packets) << c.number;
  }
  EXPECT_TRUE(app.unlocked());
  EXPECT_TRUE(app.mdiAware());
  EXPECT_EQ(nullptr, app.GetModuleInstance()) << "only kInitAppMsg brings the module";
}

TEST(ApplicationWrapper, StartUpRegistersTheClassMapAndUnloadRemovesIt) {
  RecordingApp app;
  // The handle of the test executable itself, the module WrapperObject is compiled into.
  HMODULE self = ::GetModuleHandleA(nullptr);
  // The registration macros alone must not register the class; otherwise the lookup after start-up
  // would prove nothing.
  ASSERT_EQ(nullptr, pfLookupRxClass("WrapperObject"));
  EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::kInitAppMsg, self));
  EXPECT_EQ(self, app.GetModuleInstance());
  EXPECT_EQ((std::vector<std::string>{"servers", "init"}), app.calls);
  AcRxClass* registered = pfLookupRxClass("WrapperObject");
  ASSERT_NE(nullptr, registered);
  EXPECT_EQ(AcDbObject::desc(), registered->myParent()) << "the class tree was rebuilt";
  // The object made by the class belongs to the caller, hence the delete below.
  AcRxObject* made = registered->create();
  EXPECT_NE(nullptr, WrapperObject::cast(made));
  delete made;

  EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::kUnloadAppMsg, self));
  EXPECT_EQ(nullptr, pfLookupRxClass("WrapperObject"));
  EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::kInitAppMsg, self));
  EXPECT_NE(nullptr, pfLookupRxClass("WrapperObject")) << "a second start-up registers it again";
  app.acrxEntryPoint(AcRx::kUnloadAppMsg, self);
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// GetModuleHandleA does not raise the module's reference count, so asking cannot keep it mapped.
bool mapped(const char* name) { return ::GetModuleHandleA(name) != nullptr; }

// RxAppUser.arx imports RxAppBase.arx. Unloading the base leaves it mapped for its user, its static objects as
// they were; loading it again starts it up again. Once neither is loaded it is unmapped and starts afresh.
TEST(ApplicationWrapper, ModulesKeepTheirOwnClassMapsAndStartAgainWhenLoadedAgain) {
  const std::string base = PfWindowsPath(VALMO_RXAPP_BASE);
  const std::string user = PfWindowsPath(VALMO_RXAPP_USER);
  PfEditorStartCapture();
  ASSERT_TRUE(acrxDynamicLinker->loadModule(base.c_str(), false));
  ASSERT_TRUE(acrxDynamicLinker->loadModule(user.c_str(), false));
  // The user's text includes the base's start count, 1, so the base has to be loaded first.
  EXPECT_EQ("\n[base init 1]\n[user init, base started 1]", PfEditorTakeCapture());
  EXPECT_NE(nullptr, pfLookupRxClass("RxAppBaseObject"));
  EXPECT_NE(nullptr, pfLookupRxClass("RxAppUserObject"));

  ASSERT_TRUE(acrxDynamicLinker->unloadModule("RxAppBase.arx", false));
  EXPECT_EQ("\n[base unload]", PfEditorTakeCapture());
  EXPECT_EQ(nullptr, pfLookupRxClass("RxAppBaseObject"));
  EXPECT_NE(nullptr, pfLookupRxClass("RxAppUserObject")) << "the other module's class map is its own";
  EXPECT_TRUE(mapped("RxAppBase.arx"));

  ASSERT_TRUE(acrxDynamicLinker->loadModule(base.c_str(), false));
  // The count goes on to 2 because the base stayed mapped and kept its static objects.
  EXPECT_EQ("\n[base init 2]", PfEditorTakeCapture());
  EXPECT_NE(nullptr, pfLookupRxClass("RxAppBaseObject"));

  // Both have to go before the base can be unmapped, since the user's import holds it.
  ASSERT_TRUE(acrxDynamicLinker->unloadModule("RxAppUser.arx", false));
  ASSERT_TRUE(acrxDynamicLinker->unloadModule("RxAppBase.arx", false));
  EXPECT_EQ(nullptr, pfLookupRxClass("RxAppUserObject"));
  EXPECT_FALSE(mapped("RxAppBase.arx"));
  EXPECT_FALSE(mapped("RxAppUser.arx"));
  ASSERT_TRUE(acrxDynamicLinker->loadModule(base.c_str(), false));
  // The capture was not taken after the two unloads, so their texts may precede this one; the
  // start is counted instead of comparing the whole. A count back at 1 shows fresh static objects.
  EXPECT_EQ(1u, occurrences(PfEditorTakeCapture(), "[base init 1]"));
  acrxDynamicLinker->unloadModule("RxAppBase.arx", false);
  PfEditorStopCapture();
}

}  // namespace
