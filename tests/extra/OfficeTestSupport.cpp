// The Office wrappers' readers and call recorder.
#include "OfficeTestSupport.h"

#include <oleauto.h>
#include <pfcom.h>
#include <pftext.h>

#include <atomic>
#include <map>

#include "Shell.h"

// Builds one shell command line: the script under the source directory, the kind, then the path in
// single quotes, so that a path with spaces still reaches the script as one argument. Whatever
// RunShell gives back is handed on as it is.
std::string ReadOfficeFile(const char* kind, const std::string& hostPath) {
  return RunShell(std::string("/usr/bin/python3 " VALMO_TEST_SOURCE_DIR "/extra/office_read.py ") + kind + " '" +
                  hostPath + "'");
}

namespace {

// One list for the whole program: a recorder for any object appends here, so calls on the
// application and on the objects it returned stay in the order they were made.
std::vector<std::string> recordedCalls;
// The servers' own class objects (Excel, Word), kept for the life of the test program.
IClassFactory* realFactories[2] = {nullptr, nullptr};

std::string Describe(const VARIANT& value);

// Stands in front of one of the server's objects: records, unwraps recorders passed as arguments, forwards, and
// wraps the objects that come back.
class Recorder final : public IDispatch {
 public:
  // Takes over the caller's reference to the inner object: there is no AddRef here, and the
  // destructor releases it.
  explicit Recorder(IDispatch* inner) : inner_(inner) {}

  // An object that is no recorder comes back unchanged, so callers need not know which kind they
  // hold. No reference is added to the result.
  static IDispatch* Unwrap(IDispatch* object) {
    auto* recorder = dynamic_cast<Recorder*>(object);
    return recorder ? recorder->inner_ : object;
  }

  // The recorder answers for itself and does not ask the inner object: handing out the server's
  // own pointer would let later calls go by unrecorded. Any interface other than these two is
  // refused.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, lcid, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    HRESULT hr = inner_->GetIDsOfNames(riid, names, count, lcid, ids);
    // Invoke is given only a number, so the member's name is remembered here, per object. Only
    // names[0] is the member; further entries would be argument names.
    if (SUCCEEDED(hr)) names_[ids[0]] = PfWideToAnsi(names[0]);
    return hr;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override {
    // The order of the tests matters: a call flagged as both method and property get is written as
    // "method".
    std::string call = names_[id] + (flags & DISPATCH_PROPERTYPUT ? " put("
                                     : flags & DISPATCH_METHOD    ? " method("
                                                                  : " get(");
    // The copies are shallow and are never cleared; strings and objects in them still belong to
    // the caller. Working on copies leaves the caller's own array with its recorders in place.
    std::vector<VARIANT> forwarded(params->cArgs);
    for (UINT i = 0; i < params->cArgs; ++i) {
      forwarded[i] = params->rgvarg[i];
      if (forwarded[i].vt == VT_DISPATCH) forwarded[i].pdispVal = Unwrap(forwarded[i].pdispVal);
    }
    // COM passes arguments last to first, so the loop runs backwards: rgvarg {b, a} is written as
    // "(a,b)".
    for (UINT i = params->cArgs; i > 0; --i) call += Describe(params->rgvarg[i - 1]) + (i > 1 ? "," : "");
    recordedCalls.push_back(call + ")");
    DISPPARAMS inner = *params;
    inner.rgvarg = forwarded.data();
    HRESULT hr = inner_->Invoke(id, riid, lcid, flags, &inner, result, exception, argError);
    // The new recorder takes over the reference held in the result, so the count on the server's
    // object stays balanced.
    if (SUCCEEDED(hr) && result && result->vt == VT_DISPATCH && result->pdispVal)
      result->pdispVal = new Recorder(result->pdispVal);
    return hr;
  }

 private:
  ~Recorder() { inner_->Release(); }

  IDispatch* inner_;
  std::map<DISPID, std::string> names_;
  std::atomic<ULONG> references_{1};
};

std::string Describe(const VARIANT& value) {
  switch (value.vt) {
    case VT_I4:
      return "I4:" + std::to_string(value.lVal);
    case VT_UI1:
      return "UI1:" + std::to_string(value.bVal);
    case VT_BOOL:
      return "BOOL:" + std::to_string(value.boolVal);
    case VT_R8:
      // The fraction is cut off: 10.0 gives "R8:10" and 2.75 gives "R8:2".
      return "R8:" + std::to_string(static_cast<long>(value.dblVal));
    case VT_BSTR:
      return "BSTR:" + PfWideToAnsi(value.bstrVal);
    case VT_DISPATCH:
      return "DISPATCH";
  }
  return "VT" + std::to_string(value.vt);
}

// The slot is a template argument because a creation function has no parameter to tell it which
// server it stands for.
template <int Server>
HRESULT CreateRecorded(IUnknown* outer, REFIID riid, void** ppv) {
  IDispatch* server = nullptr;
  HRESULT hr = realFactories[Server]->CreateInstance(outer, IID_IDispatch, reinterpret_cast<void**>(&server));
  if (FAILED(hr)) return hr;
  Recorder* recorder = new Recorder(server);
  hr = recorder->QueryInterface(riid, ppv);
  // The count goes from 1 to 2 in QueryInterface and back to 1 here, leaving the caller's
  // reference. If the interface was refused, this call deletes the recorder and releases the
  // server.
  recorder->Release();
  return hr;
}

template <int Server>
HRESULT CreatePlain(IUnknown* outer, REFIID riid, void** ppv) {
  return realFactories[Server]->CreateInstance(outer, riid, ppv);
}

int ServerSlot(const std::string& progId) { return progId == "Word.Application" ? 1 : 0; }

}  // namespace

OfficeCallRecorder::OfficeCallRecorder(const char* progId) : clsid_(CLSID_NULL), progId_(progId) {
  recordedCalls.clear();
  std::u16string wide(progId_.begin(), progId_.end());
  if (FAILED(CLSIDFromProgID(wide.c_str(), &clsid_))) return;
  IClassFactory*& real = realFactories[ServerSlot(progId_)];
  // The factory is fetched once per slot, before the recorder is registered under the class id, so
  // what is kept is the server's own factory.
  if (!real) {
    CoInitialize(nullptr);
    CoGetClassObject(clsid_, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&real));
    CoUninitialize();
  }
  if (real) PfRegisterLocalServer(clsid_, progId_.c_str(), ServerSlot(progId_) ? CreateRecorded<1> : CreateRecorded<0>);
}

// The server is served as before, through its own class object.
OfficeCallRecorder::~OfficeCallRecorder() {
  if (realFactories[ServerSlot(progId_)])
    PfRegisterLocalServer(clsid_, progId_.c_str(), ServerSlot(progId_) ? CreatePlain<1> : CreatePlain<0>);
}

const std::vector<std::string>& OfficeCallRecorder::Calls() const { return recordedCalls; }

std::vector<std::string> OfficeCallRecorder::CallsOf(const std::string& member) const {
  std::vector<std::string> found;
  // The space after the name is part of the comparison, so asking for "Add" does not also find
  // "AddChart method(".
  for (const std::string& call : recordedCalls)
    if (call.compare(0, member.size() + 1, member + " ") == 0) found.push_back(call);
  return found;
}
