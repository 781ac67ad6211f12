// The per-thread initialisation rule and the class registry: CoCreateInstance, CoGetClassObject, CLSIDFromProgID.
#include <objbase.h>
#include <pfcom.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ComTestObjects.h"

namespace {

// {6C3B9A10-2F4D-4E8B-9A51-0D7E22C4B001}
PF_DEFINE_GUID(CLSID_TestWidget, 0x6C3B9A10, 0x2F4D, 0x4E8B, 0x9A, 0x51, 0x0D, 0x7E, 0x22, 0xC4, 0xB0, 0x01);
// {6C3B9A10-2F4D-4E8B-9A51-0D7E22C4B002}
PF_DEFINE_GUID(CLSID_Unregistered, 0x6C3B9A10, 0x2F4D, 0x4E8B, 0x9A, 0x51, 0x0D, 0x7E, 0x22, 0xC4, 0xB0, 0x02);
// {6C3B9A10-2F4D-4E8B-9A51-0D7E22C4B003}
PF_DEFINE_GUID(IID_ITestWidget, 0x6C3B9A10, 0x2F4D, 0x4E8B, 0x9A, 0x51, 0x0D, 0x7E, 0x22, 0xC4, 0xB0, 0x03);

// Adds one method to IUnknown, so a test can prove that the pointer it got back is a working
// ITestWidget and not just some non-null address.
struct ITestWidget : public IUnknown {
  STDMETHOD_(int, Answer)() PURE;

 protected:
  // Protected and non-virtual: a widget cannot be deleted through the interface, only through
  // Release.
  ~ITestWidget() = default;
};

// Raised by the constructor and lowered by the destructor. Tests compare it with 0 after their
// releases, so a leaked reference on either the success or the failure path shows up here.
std::atomic<int> liveWidgets{0};

// A heap-only object: the private destructor leaves Release as the way to destroy it. The count
// starts at 1, which belongs to whoever called new.
class TestWidget final : public ITestWidget {
 public:
  TestWidget() { ++liveWidgets; }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITestWidget)) {
      *ppv = static_cast<ITestWidget*>(this);
      // The pointer handed out carries its own reference, which the caller must release.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because the member no longer exists once delete has run.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP_(int) Answer() override { return 42; }

 private:
  ~TestWidget() { --liveWidgets; }
  std::atomic<ULONG> references_{1};
};

// On success the count goes 1 at new, 2 after QueryInterface and back to 1 after Release, leaving
// the caller's reference alone. If the interface is refused, the same Release takes 1 to 0 and
// deletes the widget, so both outcomes share one path.
HRESULT CreateTestWidget(IUnknown* outer, REFIID riid, void** ppv) {
  // Returns before a widget exists and without writing *ppv, so the null pointer expected after a
  // refused aggregation has to be set by the caller of this function.
  if (outer) return CLASS_E_NOAGGREGATION;
  TestWidget* widget = new TestWidget;
  HRESULT hr = widget->QueryInterface(riid, ppv);
  widget->Release();
  return hr;
}

// {6C3B9A10-2F4D-4E8B-9A51-0D7E22C4B004}, registered when the program loads, as a platform library registers.
PF_DEFINE_GUID(CLSID_LoadTimeWidget, 0x6C3B9A10, 0x2F4D, 0x4E8B, 0x9A, 0x51, 0x0D, 0x7E, 0x22, 0xC4, 0xB0, 0x04);

}  // namespace

// No fixture registers this class; the load-time test finds it by its ProgID and creates it
// through the same creator function.
PF_REGISTER_COM_CLASS(LoadTimeWidget, CLSID_LoadTimeWidget, "Valmo.LoadTimeWidget.1", CreateTestWidget);

namespace {

// Puts the test class into the registry around each test. The guard is a member, so it is
// constructed before SetUp and destroyed after TearDown.
class ClassRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { PfRegisterClass(CLSID_TestWidget, "Valmo.TestWidget.1", CreateTestWidget); }
  // Also runs after the test that has already unregistered the class, so removing an absent class
  // must be harmless.
  void TearDown() override { PfUnregisterClass(CLSID_TestWidget); }

  ComInitGuard com_;
};

TEST(ComInitialisation, FirstCallSucceedsLaterOnesAnswerFalseUntilBalanced) {
  // A new thread starts with no initialisation of its own, so the counts below do not depend on
  // what the test runner's thread has done.
  std::thread([] {
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
    EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // A refused call does not count. The three accepted calls make 3, two uninitialise calls leave
    // 1, the next CoInitialize makes 2, and two more calls bring it to 0.
    EXPECT_EQ(RPC_E_CHANGED_MODE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr)) << "one initialisation is still outstanding";
    CoUninitialize();
    CoUninitialize();
    // Fully uninitialised: the thread may now choose the other model.
    EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    CoUninitialize();
    CoUninitialize();  // unbalanced: ignored
    // S_OK shows that the surplus call above left the count at 0 and not below it.
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    CoUninitialize();
  }).join();
}

TEST(ComInitialisation, EachThreadCountsForItself) {
  ComInitGuard mainThread;
  ASSERT_TRUE(SUCCEEDED(mainThread.result));
  std::thread([] {
    // Starts as a non-null value so that the check for nullptr proves the call cleared it.
    void* object = reinterpret_cast<void*>(1);
    // The class is unregistered as well, yet the answer concerns initialisation: that check comes
    // before the lookup.
    EXPECT_EQ(CO_E_NOTINITIALIZED,
              CoCreateInstance(CLSID_Unregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    CoUninitialize();
  }).join();
  // The argument is reserved, and a non-null value is refused even on a thread that is already
  // initialised.
  EXPECT_EQ(E_INVALIDARG, CoInitialize(reinterpret_cast<void*>(1)));
}

TEST_F(ClassRegistryTest, CreatesRegisteredClassWithTheInterfaceAsked) {
  ITestWidget* widget = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TestWidget, nullptr, CLSCTX_INPROC_SERVER, IID_ITestWidget,
                                   reinterpret_cast<void**>(&widget)));
  ASSERT_NE(nullptr, widget);
  EXPECT_EQ(42, widget->Answer());
  EXPECT_EQ(1, liveWidgets.load());
  // A result of 0 means the caller held the only reference, so creation left none of its own
  // behind.
  EXPECT_EQ(0u, widget->Release());
  EXPECT_EQ(0, liveWidgets.load());
}

TEST_F(ClassRegistryTest, FailuresLeaveNoObjectBehind) {
  struct Case {
    const char* what;
    REFCLSID clsid;
    DWORD context;
    REFIID iid;
    bool aggregate;
    HRESULT expected;
  };
  // Serves only as a non-null outer object. It starts with one reference, and the final check
  // shows that the refused aggregations kept none.
  CountedObject outer;
  const Case cases[] = {
      {"unknown class", CLSID_Unregistered, CLSCTX_INPROC_SERVER, IID_IUnknown, false, REGDB_E_CLASSNOTREG},
      {"in-process only", CLSID_TestWidget, CLSCTX_LOCAL_SERVER, IID_IUnknown, false, REGDB_E_CLASSNOTREG},
      {"interface not offered", CLSID_TestWidget, CLSCTX_ALL, IID_IDispatch, false, E_NOINTERFACE},
      {"aggregation refused", CLSID_TestWidget, CLSCTX_INPROC_SERVER, IID_IUnknown, true, CLASS_E_NOAGGREGATION},
      {"aggregation needs IUnknown", CLSID_TestWidget, CLSCTX_INPROC_SERVER, IID_ITestWidget, true,
       CLASS_E_NOAGGREGATION},
  };
  for (const Case& c : cases) {
    // Reset for each case, so a null left by the previous case cannot hide a call that fails to
    // clear its output.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(c.expected, CoCreateInstance(c.clsid, c.aggregate ? &outer : nullptr, c.context, c.iid, &object))
        << c.what;
    EXPECT_EQ(nullptr, object) << c.what;
    EXPECT_EQ(0, liveWidgets.load()) << c.what;
  }
  EXPECT_EQ(1u, outer.references);
}

TEST_F(ClassRegistryTest, ClassObjectMakesInstances) {
  IClassFactory* factory = nullptr;
  ASSERT_EQ(S_OK, CoGetClassObject(CLSID_TestWidget, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   reinterpret_cast<void**>(&factory)));
  IUnknown* first = nullptr;
  IUnknown* second = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&first)));
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&second)));
  EXPECT_NE(first, second);
  // Both widgets are alive at once, so the factory builds a new object per call and does not share
  // one.
  EXPECT_EQ(2, liveWidgets.load());
  first->Release();
  second->Release();
  factory->Release();
  EXPECT_EQ(0, liveWidgets.load());
}

TEST_F(ClassRegistryTest, ProgIdLooksUpWithoutRegardToCase) {
  CLSID clsid;
  ASSERT_EQ(S_OK, CLSIDFromProgID(u"valmo.TESTWIDGET.1", &clsid));
  EXPECT_TRUE(IsEqualCLSID(CLSID_TestWidget, clsid));
  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(u"Valmo.TestWidget", &clsid)) << "no version-independent name";
  // The failed lookup overwrites the CLSID found earlier, so a caller that ignores the error does
  // not go on with a stale class.
  EXPECT_TRUE(IsEqualCLSID(CLSID_NULL, clsid));
  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(u"Valmo.NoSuchClass", &clsid));

  LPOLESTR progId = nullptr;
  ASSERT_EQ(S_OK, ProgIDFromCLSID(CLSID_TestWidget, &progId));
  EXPECT_EQ(std::u16string(u"Valmo.TestWidget.1"), std::u16string(progId));
  // The text was allocated for the caller and must go back to the task allocator.
  CoTaskMemFree(progId);
  EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(CLSID_Unregistered, &progId));
}

TEST_F(ClassRegistryTest, LocalServerAnswersOnlyCallersAskingForOne) {
  // Registers the same CLSID that SetUp registered in-process. The new entry takes its place,
  // which is why the in-process request below now fails.
  PfRegisterLocalServer(CLSID_TestWidget, "Valmo.TestWidget.1", CreateTestWidget);
  IUnknown* object = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_TestWidget, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                                  reinterpret_cast<void**>(&object)));
  EXPECT_EQ(nullptr, object);
  // The casts give both list elements the same type, which the braced list needs. CLSCTX_ALL
  // includes the local-server bit, so it matches too.
  for (DWORD context : {DWORD(CLSCTX_LOCAL_SERVER), DWORD(CLSCTX_ALL)}) {
    ASSERT_EQ(S_OK,
              CoCreateInstance(CLSID_TestWidget, nullptr, context, IID_IUnknown, reinterpret_cast<void**>(&object)));
    object->Release();
  }
  EXPECT_EQ(0, liveWidgets.load());
}

TEST_F(ClassRegistryTest, ClassesRegisterThemselvesWhenTheirModuleLoads) {
  CLSID clsid;
  ASSERT_EQ(S_OK, CLSIDFromProgID(u"Valmo.LoadTimeWidget.1", &clsid));
  EXPECT_TRUE(IsEqualCLSID(CLSID_LoadTimeWidget, clsid));
  ITestWidget* widget = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ITestWidget, reinterpret_cast<void**>(&widget)));
  EXPECT_EQ(42, widget->Answer());
  widget->Release();
}

TEST_F(ClassRegistryTest, UnregisteredClassIsGone) {
  // Both ways in must close together: the ProgID no longer resolves and the CLSID no longer
  // creates.
  PfUnregisterClass(CLSID_TestWidget);
  CLSID clsid;
  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(u"Valmo.TestWidget.1", &clsid));
  IUnknown* object = nullptr;
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_TestWidget, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                                  reinterpret_cast<void**>(&object)));
}

}  // namespace
