// CallDispMember: arguments travel last-first, a property put declares its named argument, and the look-up and
// call failures come back as they are; the Office servers answer bad names and bad arguments as Office does.
#include <gtest/gtest.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "DispMember.h"

namespace {

// Answers every name with id 7 (but "Missing") and records how it was invoked.
class RecordingObject final : public IDispatch {
 public:
  // Hands out the object for whatever interface is asked, without counting a reference, as nothing
  // here depends on the count.
  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    *ppv = this;
    return S_OK;
  }
  // The counts are fixed because the object lives on the test's stack and must not delete itself
  // on a Release.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // The locale is recorded before the name is judged, so a failed look-up leaves its trace too.
  // For "Missing" no id is written.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID lcid, DISPID* ids) override {
    nameLocale = lcid;
    if (std::u16string(names[0]) == u"Missing") return DISP_E_UNKNOWNNAME;
    ids[0] = 7;
    return S_OK;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    invokedId = id;
    callLocale = lcid;
    invokedFlags = flags;
    // With no named arguments the range is empty, so a plain method call leaves this list empty.
    named.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
    // Without this a second call on the same object would show the first call's arguments as well.
    values.clear();
    // Copied in the order of rgvarg, without turning it round, so the tests see the order on the
    // wire. Reading lVal fits 32-bit integer arguments, the kind the tests pass to this object.
    for (UINT i = 0; i < params->cArgs; ++i) values.push_back(params->rgvarg[i].lVal);
    // A caller that wants no result passes null, as the property put below does.
    if (result) {
      result->vt = VT_I4;
      result->lVal = 42;
    }
    return answer;
  }

  LCID nameLocale = 0, callLocale = 0;
  DISPID invokedId = 0;
  WORD invokedFlags = 0;
  std::vector<DISPID> named;
  std::vector<LONG> values;  // as rgvarg holds them
  // What Invoke returns; a test sets it to play a server that fails.
  HRESULT answer = S_OK;
};

TEST(CallDispMember, PassesTheArgumentsAsGivenWithTheLocalesOfTheCall) {
  RecordingObject object;
  VARIANT result;
  // The caller writes the last parameter first, so 3, 2, 1 stands for Add(1, 2, 3). CallDispMember
  // must pass them on as they are: turning them round would give 1, 2, 3 in rgvarg.
  ASSERT_EQ(S_OK, CallDispMember(DISPATCH_METHOD, &result, &object, u"Add", 3, CValmoDispArg::I4(3).Get(),
                                 CValmoDispArg::I4(2).Get(), CValmoDispArg::I4(1).Get()));
  EXPECT_EQ(7, object.invokedId);
  EXPECT_EQ(DISPATCH_METHOD, object.invokedFlags);
  EXPECT_EQ(std::vector<LONG>({3, 2, 1}), object.values) << "rgvarg holds the last parameter first";
  EXPECT_TRUE(object.named.empty());
  // The name is looked up in the user's locale, but the call itself runs in the system's.
  EXPECT_EQ(LCID(LOCALE_USER_DEFAULT), object.nameLocale);
  EXPECT_EQ(LCID(LOCALE_SYSTEM_DEFAULT), object.callLocale);
  EXPECT_EQ(VT_I4, result.vt);
  EXPECT_EQ(42, result.lVal);

  // Automation wants the new value of a property put marked with the named argument
  // DISPID_PROPERTYPUT. It is still counted as one argument, so values holds just the 5.
  ASSERT_EQ(S_OK, CallDispMember(DISPATCH_PROPERTYPUT, nullptr, &object, u"Value", 1, CValmoDispArg::I4(5).Get()));
  EXPECT_EQ(std::vector<DISPID>({DISPID_PROPERTYPUT}), object.named);
  EXPECT_EQ(std::vector<LONG>({5}), object.values);
}

TEST(CallDispMember, FailuresComeBackAsTheyAre) {
  RecordingObject object;
  // A missing object gives E_FAIL, while a missing name or a negative argument count gives
  // E_INVALIDARG, so a caller can tell them apart.
  EXPECT_EQ(E_FAIL, CallDispMember(DISPATCH_METHOD, nullptr, nullptr, u"Quit", 0));
  EXPECT_EQ(E_INVALIDARG, CallDispMember(DISPATCH_METHOD, nullptr, &object, nullptr, 0));
  EXPECT_EQ(E_INVALIDARG, CallDispMember(DISPATCH_METHOD, nullptr, &object, u"Quit", -1));
  EXPECT_EQ(DISP_E_UNKNOWNNAME, CallDispMember(DISPATCH_METHOD, nullptr, &object, u"Missing", 0));
  // Invoke would have set this to 7, the id given to every known name; 0 is its starting value.
  EXPECT_EQ(0, object.invokedId) << "nothing is invoked after a failed look-up";
  object.answer = DISP_E_EXCEPTION;
  EXPECT_EQ(DISP_E_EXCEPTION, CallDispMember(DISPATCH_METHOD, nullptr, &object, u"Quit", 0));

  // A result holding garbage is emptied before any failure, so the caller can always clear it.
  for (IDispatch* target : {static_cast<IDispatch*>(nullptr), static_cast<IDispatch*>(&object)}) {
    VARIANT result;
    // VT_ILLEGAL is no type that VariantClear accepts, so the S_OK below depends on CallDispMember
    // having emptied the variant.
    result.vt = VT_ILLEGAL;
    // The two targets fail at different points: the null one before any look-up, the object at the
    // look-up of "Missing". Both must leave the result empty.
    EXPECT_TRUE(FAILED(CallDispMember(DISPATCH_PROPERTYGET, &result, target, u"Missing", 0)));
    EXPECT_EQ(VT_EMPTY, result.vt);
    EXPECT_EQ(S_OK, VariantClear(&result));
  }
}

// The platform's Office programs answer wrong names and wrong arguments with Office's codes.
TEST(CallDispMember, OfficeServersRefuseWrongNamesAndArguments) {
  // Tests for success and not for S_OK, because CoInitialize answers S_FALSE when COM is already
  // running on the thread. That still has to be matched by a CoUninitialize.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  for (const char16_t* progId : {u"Excel.Application", u"Word.Application"}) {
    CLSID clsid;
    ASSERT_EQ(S_OK, CLSIDFromProgID(progId, &clsid));
    void* inProcess = nullptr;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &inProcess))
        << "Office runs as a local server only";
    void* created = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &created));
    IDispatch* application = static_cast<IDispatch*>(created);
    CValmoDispPtr documents;
    // The first letter of the program id tells the two apart: Excel keeps its files in Workbooks,
    // Word in Documents.
    ASSERT_EQ(S_OK, GetDispMember(application, progId[0] == u'E' ? u"Workbooks" : u"Documents", documents));
    CValmoDispPtr document;
    // The new document serves later as the object passed where Visible expects a flag.
    ASSERT_EQ(S_OK, CallDispMethod(documents.Get(), u"Add", document));
    VARIANT result;
    struct Case {
      const char* what;
      HRESULT expected;
      HRESULT actual;
    };
    // The calls run in the order written while this array is being filled; the loop below merely
    // compares their answers. In the call with six arguments the text comes last because the last
    // one written is the first parameter.
    const Case cases[] = {
        {"unknown member", DISP_E_UNKNOWNNAME, CallDispMember(DISPATCH_METHOD, &result, application, u"Frobnicate", 0)},
        {"too many arguments", DISP_E_BADPARAMCOUNT,
         CallDispMember(DISPATCH_METHOD, &result, documents.Get(), u"Open", 6, CValmoDispArg::I4(1).Get(),
                        CValmoDispArg::I4(1).Get(), CValmoDispArg::I4(1).Get(), CValmoDispArg::I4(1).Get(),
                        CValmoDispArg::I4(1).Get(), CValmoDispArg::Text("x").Get())},
        {"too few arguments", DISP_E_BADPARAMCOUNT,
         CallDispMember(DISPATCH_METHOD, &result, documents.Get(), u"Open", 0)},
        {"an object where a flag goes", DISP_E_TYPEMISMATCH,
         PutDispMember(application, u"Visible", CValmoDispArg::Dispatch(document.Get()))},
        {"a text that is no flag", DISP_E_TYPEMISMATCH,
         PutDispMember(application, u"Visible", CValmoDispArg::Text("perhaps"))},
        {"writing a read-only property", DISP_E_MEMBERNOTFOUND,
         PutDispMember(application, progId[0] == u'E' ? u"Workbooks" : u"Documents", CValmoDispArg::I4(1))},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual) << c.what;
    // The document and the collection are let go before the program quits. Left to their
    // destructors, they would be released at the end of the loop body, after the application.
    document.Reset();
    documents.Reset();
    ASSERT_EQ(S_OK, CallDispMember(DISPATCH_METHOD, nullptr, application, u"Quit", 0));
    // The application pointer is still held after Quit, so the call can be made, but it reports
    // that the server is gone.
    EXPECT_EQ(RPC_E_DISCONNECTED, PutDispMember(application, u"Visible", CValmoDispArg::Bool(true)))
        << "the program is gone";
    // This is a raw pointer from CoCreateInstance, so its reference is given back by hand, and
    // before COM is shut down.
    application->Release();
  }
  CoUninitialize();
}

}  // namespace
