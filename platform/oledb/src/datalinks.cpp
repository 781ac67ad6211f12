// The data-link dialog component CLSID_DataLinks. The dialog cannot be shown here, so every prompt ends as the
// user's cancel would, with the reason in the platform log.
#include <msdasc.h>
#include <pfcom.h>
#include <pflog.h>

#include "comobject.h"

namespace {

// Answers data-link prompts without any user interface. CreateDataLinks makes the object and hands
// out its one interface; both prompt methods then check the output pointer, null it, log and
// return DB_E_CANCELED. The remaining arguments are not read, so the outcome does not depend on
// the prompt options or the window.
class DataLinks final : public IDBPromptInitialize, public JetRefCounted {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDBPromptInitialize)
      return JetAnswer(static_cast<IDBPromptInitialize*>(this), ppv);
    return E_NOINTERFACE;
  }
  JET_REFCOUNT_METHODS

  STDMETHODIMP PromptDataSource(IUnknown*, HWND, DBPROMPTOPTIONS, ULONG, DBSOURCETYPE*, LPCOLESTR, REFIID,
                                IUnknown** ppDataSource) override {
    if (!ppDataSource) return E_INVALIDARG;
    *ppDataSource = nullptr;
    PfLog("DataLinks: the data link dialog cannot be shown here; treated as canceled.");
    return DB_E_CANCELED;
  }

  STDMETHODIMP PromptFileName(HWND, DBPROMPTOPTIONS, LPCOLESTR, LPCOLESTR, LPOLESTR* ppwszSelectedFile) override {
    if (!ppwszSelectedFile) return E_INVALIDARG;
    *ppwszSelectedFile = nullptr;
    PfLog("DataLinks: the data link file dialog cannot be shown here; treated as canceled.");
    return DB_E_CANCELED;
  }
};

HRESULT CreateDataLinks(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Aggregation is refused because the object forwards nothing to an outer IUnknown.
  if (outer) return CLASS_E_NOAGGREGATION;
  DataLinks* component = new DataLinks();
  HRESULT hr = component->QueryInterface(riid, ppv);
  // Gives up the constructor's reference; if QueryInterface failed, that was the last one and the
  // object is deleted.
  component->Release();
  return hr;
}

}  // namespace

PF_REGISTER_COM_CLASS(DataLinks, CLSID_DataLinks, "DataLinks", CreateDataLinks)
