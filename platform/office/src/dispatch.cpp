// The late-binding frame of the Office servers: name look-up, argument checks and conversion, raised errors.
#include "dispatch.h"

#include <pfoffice.h>
#include <strings.h>
#include <winnls.h>

#include <cstring>

namespace office {

namespace {

// Runs late-bound calls from a table of members instead of type information. GetIDsOfNames turns a
// name into a number, and Invoke turns the number back into a table entry, has an Arguments object
// check and convert what the caller sent, and passes it to the object's Call. A member answers
// through the Return helpers or throws AutomationError, which Invoke turns into DISP_E_EXCEPTION.
// An id is only a place in the table, so the order of Members() must not change between the two
// calls. The atomic counter is shared by all the objects, which add and remove themselves as they
// are built and destroyed.
std::atomic<long> liveObjects{0};

bool IsLeftOut(const VARIANT& value) { return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND; }

VARTYPE TargetType(ArgType type) {
  switch (type) {
    case ArgType::Long:
      return VT_I4;
    case ArgType::Double:
      return VT_R8;
    case ArgType::Text:
      return VT_BSTR;
    case ArgType::Bool:
      return VT_BOOL;
    case ArgType::Object:
      return VT_DISPATCH;
    case ArgType::Any:
      break;
  }
  return VT_EMPTY;
}

// Converts one argument as the type information would: by reference values are read through, a left-out optional
// argument stays left out, and a value of another type is changed into the declared one.
HRESULT Convert(const VARIANT& given, ArgType type, bool optional, VARIANT& out) {
  VariantInit(&out);
  if (IsLeftOut(given)) {
    if (!optional) return DISP_E_PARAMNOTOPTIONAL;
    out.vt = VT_ERROR;
    out.scode = DISP_E_PARAMNOTFOUND;
    return S_OK;
  }
  VARIANT direct;
  VariantInit(&direct);
  HRESULT hr = VariantCopyInd(&direct, &given);
  if (FAILED(hr)) return hr;
  // The copy is handed over with whatever it owns, so direct is not cleared on this path. The
  // value keeps the type the caller gave it.
  if (type == ArgType::Any) {
    out = direct;
    return S_OK;
  }
  // An object is demanded and not converted: even a VT_UNKNOWN value is refused here, before
  // VariantChangeType could query it for IDispatch.
  if (type == ArgType::Object && direct.vt != VT_DISPATCH) {
    VariantClear(&direct);
    return DISP_E_TYPEMISMATCH;
  }
  hr = VariantChangeType(&out, &direct, 0, TargetType(type));
  VariantClear(&direct);
  // Overflow keeps its own code; every other failure of the conversion is reported as a type
  // mismatch.
  if (FAILED(hr)) return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
  return S_OK;
}

// Counts up to the last parameter that is not optional, since arguments are given by position.
// Required, optional, required gives 3; a list of optional parameters gives 0.
size_t RequiredCount(const std::vector<Param>& params) {
  size_t required = 0;
  for (size_t i = 0; i < params.size(); ++i)
    if (!params[i].optional) required = i + 1;
  return required;
}

// The strings are allocated here and pass to the caller with the record. Clearing it first also
// leaves no deferred fill-in function set.
void FillException(EXCEPINFO* info, const char* source, const AutomationError& error) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  info->bstrSource = Utf8ToBstr(source);
  info->bstrDescription = Utf8ToBstr(error.description);
  info->scode = error.scode;
}

}  // namespace

Arguments::~Arguments() {
  for (VARIANT& value : values_) VariantClear(&value);
}

HRESULT Arguments::Take(const Member& member, bool put, const DISPPARAMS* params, UINT* argError) {
  UINT named = params ? params->cNamedArgs : 0;
  UINT count = params ? params->cArgs : 0;
  if (put) {
    // A property write must carry exactly one named argument, DISPID_PROPERTYPUT, which marks the
    // new value; other calls may carry no named argument at all.
    if (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || count < 1) return DISP_E_PARAMNOTFOUND;
  } else if (named != 0) {
    return DISP_E_NONAMEDARGS;
  }
  size_t positional = count - (put ? 1 : 0);
  // The new value is not counted here, so the limits apply to a property's indexes alone.
  if (positional < RequiredCount(member.params) || positional > member.params.size()) return DISP_E_BADPARAMCOUNT;
  values_.resize(count);
  // All slots are made empty before the first conversion, so the destructor can clear the whole
  // list even when Take stops halfway.
  for (VARIANT& value : values_) VariantInit(&value);
  // rgvarg lists the arguments last-first; the property's new value is rgvarg[0].
  for (size_t i = 0; i < count; ++i) {
    // With count 3, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0]. In a write that last one is
    // the new value, so it ends up behind the indexes.
    const size_t from = count - 1 - i;
    const bool isValue = put && from == 0;
    // The new value counts as not optional, so a write with a left-out value fails with
    // DISP_E_PARAMNOTOPTIONAL.
    const Param param = isValue ? Param{member.valueType, false} : member.params[i];
    HRESULT hr = Convert(params->rgvarg[from], param.type, param.optional, values_[i]);
    if (FAILED(hr)) {
      if (argError) *argError = static_cast<UINT>(from);
      return hr;
    }
  }
  return S_OK;
}

bool Arguments::Has(size_t index) const { return index < values_.size() && !IsLeftOut(values_[index]); }

// Take has already converted a parameter declared Long. One declared Any keeps its own type, so a
// VT_I2 there yields otherwise and not its number; Double and Bool work the same way.
LONG Arguments::Long(size_t index, LONG otherwise) const {
  return Has(index) && values_[index].vt == VT_I4 ? values_[index].lVal : otherwise;
}

double Arguments::Double(size_t index, double otherwise) const {
  return Has(index) && values_[index].vt == VT_R8 ? values_[index].dblVal : otherwise;
}

bool Arguments::Bool(size_t index, bool otherwise) const {
  return Has(index) && values_[index].vt == VT_BOOL ? values_[index].boolVal != VARIANT_FALSE : otherwise;
}

std::string Arguments::Text(size_t index) const {
  if (!Has(index) || values_[index].vt != VT_BSTR || !values_[index].bstrVal) return std::string();
  // Passing the BSTR's length keeps characters that follow an embedded null.
  return WideToUtf8(values_[index].bstrVal, static_cast<int>(SysStringLen(values_[index].bstrVal)));
}

IDispatch* Arguments::Object(size_t index) const {
  return Has(index) && values_[index].vt == VT_DISPATCH ? values_[index].pdispVal : nullptr;
}

DispatchObject::DispatchObject() { ++liveObjects; }
DispatchObject::~DispatchObject() { --liveObjects; }

long DispatchObject::LiveObjects() { return liveObjects.load(); }

// No type libraries here: callers bind by name.
STDMETHODIMP DispatchObject::GetTypeInfoCount(UINT* pctinfo) {
  if (!pctinfo) return E_INVALIDARG;
  *pctinfo = 0;
  return S_OK;
}

STDMETHODIMP DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo) *ppTInfo = nullptr;
  return DISP_E_BADINDEX;
}

// Dispatch ids are the members' positions plus one; named parameters are not offered.
STDMETHODIMP DispatchObject::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!rgszNames || !rgDispId || cNames == 0) return E_INVALIDARG;
  if (!Connected()) return RPC_E_DISCONNECTED;
  std::string name = WideToUtf8(rgszNames[0]);
  const MemberTable& members = Members();
  rgDispId[0] = DISPID_UNKNOWN;
  for (size_t i = 0; i < members.size(); ++i)
    if (strcasecmp(members[i].name, name.c_str()) == 0) rgDispId[0] = static_cast<DISPID>(i + 1);
  for (UINT i = 1; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
  // Names after the first would be parameter names, so asking for one fails the call, although
  // rgDispId[0] still holds the id of a member that was found.
  if (rgDispId[0] == DISPID_UNKNOWN || cNames > 1) return DISP_E_UNKNOWNNAME;
  return S_OK;
}

STDMETHODIMP DispatchObject::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                    VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!Connected()) return RPC_E_DISCONNECTED;
  const MemberTable& members = Members();
  // Ids start at 1, so 0, which is DISPID_VALUE, finds no member: the objects have no default
  // member.
  if (dispIdMember < 1 || static_cast<size_t>(dispIdMember) > members.size()) return DISP_E_MEMBERNOTFOUND;
  const size_t index = static_cast<size_t>(dispIdMember - 1);
  const Member& member = members[index];
  const bool put = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  // A write needs a ReadWrite member. Any other call needs the method or the get flag, and either
  // one reaches a member of any kind.
  if (put ? member.kind != MemberKind::ReadWrite : (wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0)
    return DISP_E_MEMBERNOTFOUND;
  // Done before the arguments are checked, so the caller finds VT_EMPTY when they are refused.
  if (pVarResult) VariantInit(pVarResult);
  Arguments args;
  HRESULT hr = args.Take(member, put, pDispParams, puArgErr);
  if (FAILED(hr)) return hr;
  try {
    // A write gets no result variant, so the Return helpers have nowhere to put a value.
    return Call(index, put, args, put ? nullptr : pVarResult);
  } catch (const AutomationError& error) {
    // The member may have stored a result before it threw; it is released so that a failed call
    // returns none.
    if (pVarResult) VariantClear(pVarResult);
    FillException(pExcepInfo, Source(), error);
    return DISP_E_EXCEPTION;
  }
}

// The caller's reference moves into the result. Without a result it is released, or the object
// would stay alive with nobody holding it.
void ReturnObject(VARIANT* result, DispatchObject* object) {
  if (!result) {
    object->Release();
    return;
  }
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}

void ReturnLong(VARIANT* result, LONG value) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = value;
}

void ReturnDouble(VARIANT* result, double value) {
  if (!result) return;
  result->vt = VT_R8;
  result->dblVal = value;
}

void ReturnBool(VARIANT* result, bool value) {
  if (!result) return;
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void ReturnText(VARIANT* result, const std::string& utf8) {
  if (!result) return;
  result->vt = VT_BSTR;
  result->bstrVal = Utf8ToBstr(utf8);
}

// With length -1 the text runs to its null, which is converted too and then removed: "abc" gives 4
// bytes and returns 3. With an explicit length no null is added, so nothing is removed.
std::string WideToUtf8(const OLECHAR* text, int length) {
  if (!text) return std::string();
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], bytes, nullptr, nullptr);
  if (length < 0 && !out.empty()) out.pop_back();  // the terminator
  return out;
}

std::u16string Utf8ToWide(const std::string& utf8) {
  // MultiByteToWideChar fails on a length of 0, so empty text is answered before it is called.
  if (utf8.empty()) return std::u16string();
  int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(count > 0 ? count : 0), u'\0');
  if (count > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], count);
  return out;
}

BSTR Utf8ToBstr(const std::string& utf8) {
  std::u16string wide = Utf8ToWide(utf8);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Goes through UTF-16 to CP_ACP, the active ANSI code page, so the bytes are GBK where that is the
// active page.
std::string Utf8ToGbk(const std::string& utf8) {
  std::u16string wide = Utf8ToWide(utf8);
  int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], bytes, nullptr, nullptr);
  return out;
}

void Raise(const std::string& description) { throw AutomationError{description}; }

}  // namespace office

long PfOfficeLiveObjects() { return office::DispatchObject::LiveObjects(); }
