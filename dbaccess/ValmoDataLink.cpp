// The data-link dialog: choosing a data source and connecting to it, or reading back what was chosen. Where the
// dialog cannot be shown, the provider's cancel result comes back and these calls end as on a cancel.
#include "ValmoOleConnect.h"

#include <mbstring.h>
#include <msdasc.h>
#include <objbase.h>

#include <cstring>
#include <string>

#include "ValmoComPtr.h"
#include "ValmoOleText.h"

namespace {

const size_t kInitStringBytes = 4096;
const size_t kPartBytes = 64;

// Shows the data-link dialog and initialises the chosen source.
HRESULT PromptAndInitialize(HWND parent, DBPROMPTOPTIONS options, ValmoComPtr<IDBInitialize>& source) {
  ValmoComPtr<IDBPromptInitialize> prompt;
  HRESULT hr = CoCreateInstance(CLSID_DataLinks, NULL, CLSCTX_INPROC_SERVER, IID_IDBPromptInitialize, prompt.OutVoid());
  if (FAILED(hr)) return hr;
  ValmoComPtr<IDBProperties> chosen;
  hr = prompt->PromptDataSource(NULL, parent, options, 0, NULL, NULL, IID_IDBProperties, chosen.OutUnknown());
  if (FAILED(hr)) return hr;
  hr = chosen->QueryInterface(IID_IDBInitialize, source.OutVoid());
  if (FAILED(hr)) return hr;
  return source->Initialize();
}

// Copies whole characters of a text into a buffer of `size` bytes; false when it does not fit.
bool CopyWhole(char* target, const std::string& text, size_t size) {
  if (text.size() >= size) return false;
  std::memcpy(target, text.c_str(), text.size() + 1);
  return true;
}

// At most size - 1 bytes, never through a double-byte character.
void CopyCut(char* target, const std::string& text, size_t size) {
  size_t used = 0;
  while (used < text.size()) {
    size_t charLength = IsDBCSLeadByte((BYTE)text[used]) && used + 1 < text.size() ? 2 : 1;
    if (used + charLength > size - 1) break;
    used += charLength;
  }
  std::memcpy(target, text.data(), used);
  target[used] = '\0';
}

std::string BstrText(const VARIANT& value) { return value.vt == VT_BSTR ? ValmoWideToAnsi(value.bstrVal) : ""; }

void FreePropertySets(ULONG count, DBPROPSET* sets) {
  for (ULONG i = 0; i < count; ++i) {
    for (ULONG j = 0; j < sets[i].cProperties; ++j) VariantClear(&sets[i].rgProperties[j].vValue);
    CoTaskMemFree(sets[i].rgProperties);
  }
  CoTaskMemFree(sets);
}

// The file name of the provider, upper-cased and without its extension.
std::string ProviderName(const VARIANT& value) {
  std::string name = BstrText(value);
  _mbsupr((unsigned char*)&name[0]);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

HRESULT CValmoOleDatabase::SelectConnect(HWND parent) {
  CloseConnect();
  ValmoComPtr<IDBPromptInitialize> prompt;
  HRESULT hr = CoCreateInstance(CLSID_DataLinks, NULL, CLSCTX_INPROC_SERVER, IID_IDBPromptInitialize, prompt.OutVoid());
  if (FAILED(hr)) return hr;
  ValmoComPtr<IDBProperties> chosen;
  hr = prompt->PromptDataSource(NULL, parent, DBPROMPTOPTIONS_WIZARDSHEET, 0, NULL, NULL, IID_IDBProperties,
                                chosen.OutUnknown());
  if (FAILED(hr)) return hr;
  ValmoComPtr<IDBInitialize> source;
  hr = chosen->QueryInterface(IID_IDBInitialize, source.OutVoid());
  if (FAILED(hr)) return hr;
  return ConnectDataSource(source.Get());
}

int SelectDataSource(HWND parent, char initString[4096]) {
  ValmoComPtr<IDBInitialize> source;
  if (FAILED(PromptAndInitialize(parent, DBPROMPTOPTIONS_WIZARDSHEET, source))) return 0;
  ValmoComPtr<IDataInitialize> services;
  LPOLESTR text = NULL;
  bool ok = SUCCEEDED(CoCreateInstance(CLSID_MSDAINITIALIZE, NULL, CLSCTX_INPROC_SERVER, IID_IDataInitialize,
                                       services.OutVoid())) &&
            SUCCEEDED(services->GetInitializationString(source.Get(), 1, &text));
  // A string too long for the caller's buffer is refused rather than cut.
  ok = ok && CopyWhole(initString, ValmoWideToAnsi(text), kInitStringBytes);
  CoTaskMemFree(text);
  source->Uninitialize();
  return ok ? 1 : 0;
}

int SelectDataSource(HWND parent, char provider[64], char dataSource[64], char catalog[64], char user[64],
                     char password[64]) {
  provider[0] = dataSource[0] = catalog[0] = user[0] = password[0] = '\0';
  ValmoComPtr<IDBInitialize> source;
  if (FAILED(PromptAndInitialize(parent, DBPROMPTOPTIONS_PROPERTYSHEET, source))) return 0;
  ValmoComPtr<IDBProperties> properties;
  if (SUCCEEDED(source->QueryInterface(IID_IDBProperties, properties.OutVoid()))) {
    DBPROPID infoIds[1] = {DBPROP_PROVIDERFILENAME};
    DBPROPID initIds[4] = {DBPROP_AUTH_USERID, DBPROP_INIT_CATALOG, DBPROP_AUTH_PASSWORD, DBPROP_INIT_DATASOURCE};
    DBPROPIDSET idSets[2] = {{infoIds, 1, DBPROPSET_DATASOURCEINFO}, {initIds, 4, DBPROPSET_DBINIT}};
    char* targets[4] = {user, catalog, password, dataSource};
    ULONG count = 0;
    DBPROPSET* sets = NULL;
    if (SUCCEEDED(properties->GetProperties(2, idSets, &count, &sets)) && sets) {
      if (count > 0 && sets[0].cProperties > 0)
        CopyCut(provider, ProviderName(sets[0].rgProperties[0].vValue), kPartBytes);
      for (ULONG i = 0; count > 1 && i < sets[1].cProperties && i < 4; ++i)
        CopyCut(targets[i], BstrText(sets[1].rgProperties[i].vValue), kPartBytes);
      FreePropertySets(count, sets);
    }
  }
  source->Uninitialize();
  return 1;
}
