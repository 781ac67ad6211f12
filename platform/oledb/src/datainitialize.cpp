// The OLE DB service component CLSID_MSDAINITIALIZE: makes the data source that an initialisation string names and
// gives it the string's initialisation properties; writes a data source's properties back as such a string. The
// data sources it makes are pooled, as the services pool resources by default.
#include <msdasc.h>
#include <oleauto.h>
#include <pfcom.h>
#include <pflog.h>
#include <pftext.h>

#include <cstdlib>
#include <map>

#include "comobject.h"
#include "initstring.h"
#include "jetprovider.h"
#include "jettext.h"

namespace {

// Builds configured data sources from initialisation strings and writes such strings back from
// live data sources. GetDataSource parses the string, turns its provider name into a CLSID,
// creates the object, enables pooling, sets the properties and last asks for the caller's
// interface. GetInitializationString runs the other way, from class ID to provider name and then
// through the properties. Both directions share the kKeywords table, so a new row is read and
// written alike. The component keeps no state between calls beyond its reference count.
struct Keyword {
  const char* name;
  DBPROPID id;
  VARTYPE type;
};

// The keywords of the string and the DBPROPSET_DBINIT properties they stand for, in the order they are written.
const Keyword kKeywords[] = {
    {"Data Source", DBPROP_INIT_DATASOURCE, VT_BSTR},
    {"User ID", DBPROP_AUTH_USERID, VT_BSTR},
    {"Password", DBPROP_AUTH_PASSWORD, VT_BSTR},
    {"Initial Catalog", DBPROP_INIT_CATALOG, VT_BSTR},
    {"Location", DBPROP_INIT_LOCATION, VT_BSTR},
    {"Extended Properties", DBPROP_INIT_PROVIDERSTRING, VT_BSTR},
    {"Mode", DBPROP_INIT_MODE, VT_I4},
    {"Prompt", DBPROP_INIT_PROMPT, VT_I2},
    {"Connect Timeout", DBPROP_INIT_TIMEOUT, VT_I4},
    {"Locale Identifier", DBPROP_INIT_LCID, VT_I4},
    {"Persist Security Info", DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO, VT_BOOL},
};

// The result points into the static table, so it stays valid and must not be freed; null means the
// keyword is unknown.
const Keyword* FindKeyword(const std::string& name) {
  for (const Keyword& keyword : kKeywords)
    if (JetEqualNoCase(keyword.name, name)) return &keyword;
  return nullptr;
}

// Named values of "Mode" and "Prompt", or a number.
bool ReadNamedNumber(const std::string& text, const Keyword& keyword, LONG& number) {
  // The values are bit masks that combine: READWRITE is 1 | 2 = 3 and SHARE EXCLUSIVE is 4 | 8 =
  // 12.
  static const std::map<std::string, LONG> modes = {{"READ", 1},
                                                    {"WRITE", 2},
                                                    {"READWRITE", 3},
                                                    {"SHARE DENY READ", 4},
                                                    {"SHARE DENY WRITE", 8},
                                                    {"SHARE EXCLUSIVE", 12},
                                                    {"SHARE DENY NONE", 16}};
  static const std::map<std::string, LONG> prompts = {{"PROMPT", DBPROMPT_PROMPT},
                                                      {"COMPLETE", DBPROMPT_COMPLETE},
                                                      {"COMPLETEREQUIRED", DBPROMPT_COMPLETEREQUIRED},
                                                      {"NOPROMPT", DBPROMPT_NOPROMPT}};
  char* end = nullptr;
  // Base 0 also takes hexadecimal and octal, so "0x10" reads as 16. The number counts only if it
  // uses up the whole text; otherwise the text is read as names.
  number = std::strtol(text.c_str(), &end, 0);
  if (!text.empty() && *end == 0) return true;
  const auto& names = keyword.id == DBPROP_INIT_MODE ? modes : prompts;
  number = 0;
  size_t start = 0;
  // Each part between bars is looked up and OR-ed in: the example gives 3 | 16 = 19. The <= lets
  // an empty last part be looked at too, so "Read|" fails instead of passing as "Read".
  while (start <= text.size()) {  // "ReadWrite|Share Deny None"
    size_t bar = text.find('|', start);
    std::string part = JetUpper(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    auto found = names.find(part);
    if (found == names.end()) return false;
    number |= found->second;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return true;
}

// Converts the text to the VARIANT type that the keyword's row asks for. On success the caller
// owns the value and must clear it; on failure the value is still initialised, so clearing it is
// harmless.
bool MakeValue(const Keyword& keyword, const std::string& utf8, VARIANT& value) {
  VariantInit(&value);
  if (keyword.type == VT_BSTR) {
    std::u16string wide = JetUtf8ToWide(utf8);
    value.vt = VT_BSTR;
    // The explicit length keeps embedded null characters, and an empty text becomes a zero-length
    // BSTR.
    value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return true;
  }
  if (keyword.type == VT_BOOL) {
    value.vt = VT_BOOL;
    value.boolVal = JetEqualNoCase(utf8, "true") || utf8 == "1" ? VARIANT_TRUE : VARIANT_FALSE;
    // Other words, such as "yes", are refused, although the variant already holds VARIANT_FALSE by
    // then.
    return JetEqualNoCase(utf8, "true") || JetEqualNoCase(utf8, "false") || utf8 == "1" || utf8 == "0";
  }
  LONG number = 0;
  if (!ReadNamedNumber(utf8, keyword, number)) return false;
  value.vt = keyword.type;
  // The union member written must match vt, since a reader picks the member by vt.
  if (keyword.type == VT_I2)
    value.iVal = static_cast<SHORT>(number);
  else
    value.lVal = number;
  return true;
}

// The inverse of MakeValue: numbers are written in decimal, so a Mode of 19 becomes "19", which
// ReadNamedNumber takes back as a number. A null BSTR counts as length 0, and types outside the
// table give an empty text.
std::string ValueText(const VARIANT& value) {
  switch (value.vt) {
    case VT_BSTR:
      return JetWideToUtf8(value.bstrVal, value.bstrVal ? SysStringLen(value.bstrVal) : 0);
    case VT_BOOL:
      return value.boolVal ? "True" : "False";
    case VT_I2:
      return std::to_string(value.iVal);
    case VT_I4:
      return std::to_string(value.lVal);
    default:
      return std::string();
  }
}

// Gives the data source the string's properties; unknown keywords are the provider's own and are reported.
HRESULT SetInitProperties(IUnknown* source, const JetInitPairs& pairs) {
  // Owns the BSTRs inside its elements. DBPROP has no destructor to free them, so every way out
  // after a push must clear the values.
  std::vector<DBPROP> props;
  for (const auto& pair : pairs) {
    // The provider name selects the class and is not an initialisation property.
    if (JetEqualNoCase(pair.first, "Provider")) continue;
    const Keyword* keyword = FindKeyword(pair.first);
    if (!keyword) {
      PfLog("MSDAINITIALIZE: the keyword '%s' is not used here.", PfUtf8ToGbk(pair.first).c_str());
      continue;
    }
    DBPROP prop{};
    prop.dwPropertyID = keyword->id;
    prop.dwOptions = DBPROPOPTIONS_REQUIRED;
    if (!MakeValue(*keyword, pair.second, prop.vValue)) {
      // One bad value rejects the whole string before SetProperties is called, so the source is
      // not left half configured; the values made so far are cleared here.
      VariantClear(&prop.vValue);
      for (DBPROP& made : props) VariantClear(&made.vValue);
      PfLog("MSDAINITIALIZE: the value of '%s' is not valid.", PfUtf8ToGbk(pair.first).c_str());
      return DB_E_ERRORSOCCURRED;
    }
    props.push_back(prop);
  }
  // With nothing to set, the source is not even asked for IDBProperties.
  if (props.empty()) return S_OK;
  IDBProperties* properties = nullptr;
  HRESULT hr = source->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(&properties));
  if (SUCCEEDED(hr)) {
    // The set borrows the vector's storage, so props must not grow or go away until SetProperties
    // returns.
    DBPROPSET set{props.data(), static_cast<ULONG>(props.size()), DBPROPSET_DBINIT};
    hr = properties->SetProperties(1, &set);
    properties->Release();
  }
  // Reached whether or not the interface was found or the properties were accepted, so the strings
  // are freed in each case.
  for (DBPROP& prop : props) VariantClear(&prop.vValue);
  return hr;
}

// Resource pooling for a data source the services make; a provider that cannot pool is used without it.
void EnablePooling(IUnknown* source) {
  JetResourcePooling* pooling = nullptr;
  if (FAILED(source->QueryInterface(IID_JetResourcePooling, reinterpret_cast<void**>(&pooling)))) return;
  pooling->EnableResourcePooling();
  pooling->Release();
}

class DataInitialize final : public IDataInitialize, public JetRefCounted {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDataInitialize) return JetAnswer(static_cast<IDataInitialize*>(this), ppv);
    return E_NOINTERFACE;
  }
  JET_REFCOUNT_METHODS

  STDMETHODIMP GetDataSource(IUnknown* pUnkOuter, DWORD dwClsCtx, LPCOLESTR pwszInitializationString, REFIID riid,
                             IUnknown** ppDataSource) override {
    if (!ppDataSource) return E_INVALIDARG;
    // A data source passed in is configured in place: nothing is created, a provider in the string
    // is skipped, and riid is not consulted.
    if (*ppDataSource) return SetInitProperties(*ppDataSource, ParsedOrEmpty(pwszInitializationString));
    JetInitPairs pairs;
    if (!JetParseInitString(JetWideToUtf8(pwszInitializationString), pairs)) {
      PfLog("MSDAINITIALIZE: the initialisation string cannot be parsed.");
      return E_FAIL;  // "Format of the initialization string does not conform"
    }
    std::string provider;
    // The loop does not stop at the first match, so the last Provider wins:
    // "Provider=A;Provider=B" selects B.
    for (const auto& pair : pairs)
      if (JetEqualNoCase(pair.first, "Provider")) provider = pair.second;
    if (provider.empty()) provider = "MSDASQL";  // OLE DB's default provider, the ODBC bridge
    CLSID clsid;
    std::u16string wideProvider = JetUtf8ToWide(provider);
    HRESULT hr = CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(wideProvider.c_str()), &clsid);
    if (FAILED(hr)) {
      PfLog("MSDAINITIALIZE: the provider '%s' is not registered.", PfUtf8ToGbk(provider).c_str());
      // Whatever made the ProgID lookup fail, the caller sees this one code.
      return REGDB_E_CLASSNOTREG;
    }
    IUnknown* source = nullptr;
    // COM requires IUnknown to be the interface requested when an outer object aggregates the new
    // one. It also lets pooling and properties be set up before the caller's riid is tried.
    hr = CoCreateInstance(clsid, pUnkOuter, dwClsCtx, IID_IUnknown, reinterpret_cast<void**>(&source));
    if (FAILED(hr)) return hr;
    EnablePooling(source);
    hr = SetInitProperties(source, pairs);
    if (SUCCEEDED(hr)) hr = source->QueryInterface(riid, reinterpret_cast<void**>(ppDataSource));
    // Drops the creation reference. After success the caller's own reference keeps the object
    // alive; after a failure this lets it go.
    source->Release();
    return hr;
  }

  STDMETHODIMP GetInitializationString(IUnknown* pDataSource, boolean fIncludePassword,
                                       LPOLESTR* ppwszInitString) override {
    if (!pDataSource || !ppwszInitString) return E_INVALIDARG;
    *ppwszInitString = nullptr;
    std::string text;
    // Puts the provider first in the text; a source whose class or ProgID cannot be found yields
    // no string at all.
    HRESULT hr = ProviderPart(pDataSource, text);
    if (FAILED(hr)) return hr;
    IDBProperties* properties = nullptr;
    hr = pDataSource->QueryInterface(IID_IDBProperties, reinterpret_cast<void**>(&properties));
    if (FAILED(hr)) return hr;
    // A null array with a count of 0 asks for all properties of the set.
    DBPROPIDSET wanted{nullptr, 0, DBPROPSET_DBINIT};
    ULONG setCount = 0;
    DBPROPSET* sets = nullptr;
    hr = properties->GetProperties(1, &wanted, &setCount, &sets);
    properties->Release();
    if (FAILED(hr)) return hr;
    // Looping over the table outside and the properties inside keeps the table's order whatever
    // order the provider answers in. Properties without a row are left out.
    for (const Keyword& keyword : kKeywords) {
      if (keyword.id == DBPROP_AUTH_PASSWORD && !fIncludePassword) continue;
      // Testing setCount keeps sets[0] from being read when no set came back.
      for (ULONG p = 0; setCount && p < sets[0].cProperties; ++p) {
        const DBPROP& prop = sets[0].rgProperties[p];
        if (prop.dwPropertyID != keyword.id || prop.dwStatus != DBPROPSTATUS_OK || prop.vValue.vt == VT_EMPTY) continue;
        text += JetFormatInitPair(keyword.name, ValueText(prop.vValue));
      }
    }
    // Must follow the loop, because prop refers into these arrays.
    JetFreePropertySets(setCount, sets);
    // Every formatted pair ends in ';', so the last one is cut: "Provider=X;Mode=3;" becomes
    // "Provider=X;Mode=3".
    if (!text.empty() && text.back() == ';') text.pop_back();
    *ppwszInitString = JetTaskWideString(text);
    return *ppwszInitString ? S_OK : E_OUTOFMEMORY;
  }

  // The class comes directly as a CLSID, so no string is parsed and no properties are set; the
  // caller does that on the returned object.
  STDMETHODIMP CreateDBInstance(REFCLSID clsidProvider, IUnknown* pUnkOuter, DWORD dwClsCtx, LPOLESTR, REFIID riid,
                                IUnknown** ppDataSource) override {
    if (!ppDataSource) return E_INVALIDARG;
    *ppDataSource = nullptr;
    IUnknown* source = nullptr;
    HRESULT hr = CoCreateInstance(clsidProvider, pUnkOuter, dwClsCtx, IID_IUnknown, reinterpret_cast<void**>(&source));
    if (FAILED(hr)) return hr;
    EnablePooling(source);
    hr = source->QueryInterface(riid, reinterpret_cast<void**>(ppDataSource));
    source->Release();
    return hr;
  }

 private:
  static JetInitPairs ParsedOrEmpty(LPCOLESTR text) {
    JetInitPairs pairs;
    JetParseInitString(JetWideToUtf8(text), pairs);
    return pairs;
  }

  static HRESULT ProviderPart(IUnknown* source, std::string& text) {
    JetPersist* persist = nullptr;
    HRESULT hr = source->QueryInterface(IID_JetPersist, reinterpret_cast<void**>(&persist));
    if (FAILED(hr)) return hr;
    CLSID clsid;
    hr = persist->GetClassID(&clsid);
    persist->Release();
    if (FAILED(hr)) return hr;
    LPOLESTR progId = nullptr;
    hr = ProgIDFromCLSID(clsid, &progId);
    if (FAILED(hr)) return hr;
    text = JetFormatInitPair("Provider", JetWideToUtf8(progId));
    // ProgIDFromCLSID allocates the name with the COM task allocator, and the caller has to free
    // it.
    CoTaskMemFree(progId);
    return S_OK;
  }
};

HRESULT CreateDataInitialize(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  DataInitialize* component = new DataInitialize();
  HRESULT hr = component->QueryInterface(riid, ppv);
  // The object starts with a count of 1 and QueryInterface adds the caller's. This Release leaves
  // the caller as sole owner, or deletes the object if riid was refused.
  component->Release();
  return hr;
}

}  // namespace

PF_REGISTER_COM_CLASS(DataInitialize, CLSID_MSDAINITIALIZE, "MSDAINITIALIZE", CreateDataInitialize)
