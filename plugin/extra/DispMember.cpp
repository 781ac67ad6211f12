// Late-bound automation calls and the holders of their arguments and objects.
#include "DispMember.h"

#include <oleauto.h>

#include <cstdarg>
#include <vector>

// Looks up an automation member's name at run time, packs the arguments into a DISPPARAMS and
// invokes the member. The getters and method calls below pass their result variant through Obtain,
// which turns it into an object reference owned by a CValmoDispPtr. Arguments live in
// CValmoDispArg temporaries, which last until the whole call expression has ended. Failures travel
// back as HRESULTs.
HRESULT CallDispMember(WORD flags, VARIANT* result, IDispatch* object, LPCOLESTR name, int count, ...) {
  // The result is empty whatever happens, so that a caller may clear it after a failure too.
  if (result) VariantInit(result);
  if (!object) return E_FAIL;
  if (!name || count < 0) return E_INVALIDARG;
  DISPID member = DISPID_UNKNOWN;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
  if (FAILED(hr)) return hr;

  // The caller keeps owning the variants: the array holds shallow copies, freed here without clearing them.
  std::vector<VARIANT> args(static_cast<size_t>(count) + 1);
  va_list list;
  va_start(list, count);
  // The order is kept as received, so giving the arguments last-first is the caller's duty: for a
  // member taking (a, b) the caller passes b, a and args[0] becomes b.
  for (int i = 0; i < count; ++i) args[static_cast<size_t>(i)] = va_arg(list, VARIANT);
  va_end(list);

  DISPID namedPut = DISPID_PROPERTYPUT;
  // The vector has one element more than count, so data() points at a real element even without
  // arguments; cArgs still carries the true count.
  DISPPARAMS params = {args.data(), NULL, static_cast<UINT>(count), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    // Invoke wants the new value of a property put as a named argument with the identifier
    // DISPID_PROPERTYPUT; that argument is args[0].
    params.cNamedArgs = 1;
    params.rgdispidNamedArgs = &namedPut;
  }
  return object->Invoke(member, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result, NULL, NULL);
}

CValmoDispArg CValmoDispArg::I4(long value) {
  VARIANT var;
  VariantInit(&var);
  var.vt = VT_I4;
  var.lVal = static_cast<LONG>(value);
  // The holder is built directly in the caller's object, as C++17 guarantees; with copying
  // deleted, two holders can't clear the same variant.
  return CValmoDispArg(var);
}

CValmoDispArg CValmoDispArg::R8(double value) {
  VARIANT var;
  VariantInit(&var);
  var.vt = VT_R8;
  var.dblVal = value;
  return CValmoDispArg(var);
}

CValmoDispArg CValmoDispArg::Bool(bool value) {
  VARIANT var;
  VariantInit(&var);
  var.vt = VT_BOOL;
  // VARIANT_TRUE is -1, whereas a bool stored directly would give 1.
  var.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return CValmoDispArg(var);
}

CValmoDispArg CValmoDispArg::Text(const char* text) {
  VARIANT var;
  VariantInit(&var);
  var.vt = VT_BSTR;
  const char* source = text ? text : "";
  // The length includes the terminating zero, so "abc" gives 4; 0 means the conversion failed.
  int length = MultiByteToWideChar(CP_ACP, 0, source, -1, NULL, 0);
  // At least one zeroed character is kept, so a failed conversion ends as an empty string.
  std::vector<OLECHAR> wide(static_cast<size_t>(length > 0 ? length : 1), 0);
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, source, -1, wide.data(), length);
  var.bstrVal = SysAllocString(wide.data());
  return CValmoDispArg(var);
}

CValmoDispArg CValmoDispArg::Dispatch(IDispatch* object) {
  VARIANT var;
  VariantInit(&var);
  var.vt = VT_DISPATCH;
  var.pdispVal = object;
  // The destructor's VariantClear releases the object, so the holder needs a reference of its own.
  if (object) object->AddRef();
  return CValmoDispArg(var);
}

CValmoDispArg::~CValmoDispArg() { VariantClear(&m_var); }

HRESULT CValmoDispPtr::TakeFrom(VARIANT& result) {
  // The old object goes first, so the holder is empty after a failure too.
  Reset();
  if (result.vt != VT_DISPATCH || !result.pdispVal) {
    VariantClear(&result);
    return DISP_E_TYPEMISMATCH;
  }
  m_p = result.pdispVal;
  // The reference now belongs to m_p; VariantClear here would release it.
  VariantInit(&result);
  return S_OK;
}

IDispatch* CValmoDispPtr::Detach() {
  IDispatch* object = m_p;
  m_p = NULL;
  return object;
}

void CValmoDispPtr::Reset() { ReleaseDispatch(m_p); }

namespace {

// Clearing after a failure relies on CallDispMember having initialised the variant before its
// first return.
HRESULT Obtain(HRESULT hr, VARIANT& result, CValmoDispPtr& out) {
  if (FAILED(hr)) {
    VariantClear(&result);
    out.Reset();
    return hr;
  }
  return out.TakeFrom(result);
}

}  // namespace

HRESULT GetDispMember(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out) {
  VARIANT result;
  return Obtain(CallDispMember(DISPATCH_PROPERTYGET, &result, object, name, 0), result, out);
}

HRESULT GetDispMember(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out, const VARIANT& arg) {
  VARIANT result;
  return Obtain(CallDispMember(DISPATCH_PROPERTYGET, &result, object, name, 1, arg), result, out);
}

HRESULT GetDispMember(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out, const VARIANT& arg2, const VARIANT& arg1) {
  VARIANT result;
  return Obtain(CallDispMember(DISPATCH_PROPERTYGET, &result, object, name, 2, arg2, arg1), result, out);
}

HRESULT CallDispMethod(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out) {
  VARIANT result;
  return Obtain(CallDispMember(DISPATCH_METHOD, &result, object, name, 0), result, out);
}

HRESULT CallDispMethod(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out, const VARIANT& arg) {
  VARIANT result;
  return Obtain(CallDispMember(DISPATCH_METHOD, &result, object, name, 1, arg), result, out);
}

HRESULT CreateDispServer(LPCOLESTR progId, IDispatch*& application) {
  application = NULL;
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(progId, &clsid);
  if (FAILED(hr)) return hr;
  void* server = NULL;
  hr = CoCreateInstance(clsid, NULL, CLSCTX_LOCAL_SERVER, IID_IDispatch, &server);
  if (SUCCEEDED(hr)) application = static_cast<IDispatch*>(server);
  return hr;
}

HRESULT OpenOrAddDispItem(IDispatch* application, LPCOLESTR collection, LPCSTR path, CValmoDispPtr& items,
                          CValmoDispPtr& item) {
  HRESULT hr = GetDispMember(application, collection, items);
  if (SUCCEEDED(hr)) {
    hr = path ? CallDispMethod(items.Get(), u"Open", item, CValmoDispArg::Text(path).Get())
              : CallDispMethod(items.Get(), u"Add", item);
  }
  // When Open or Add fails, Obtain has already emptied item; the collection obtained before it is
  // dropped here.
  if (FAILED(hr)) items.Reset();
  return hr;
}

HRESULT PutDispMember(IDispatch* object, LPCOLESTR name, const CValmoDispArg& value) {
  return CallDispMember(DISPATCH_PROPERTYPUT, NULL, object, name, 1, value.Get());
}

HRESULT GetDispLong(IDispatch* object, LPCOLESTR name, long& value) {
  VARIANT result;
  HRESULT hr = CallDispMember(DISPATCH_PROPERTYGET, &result, object, name, 0);
  if (FAILED(hr)) return hr;
  VARIANT number;
  VariantInit(&number);
  hr = VariantChangeType(&number, &result, 0, VT_I4);
  VariantClear(&result);
  // On failure value keeps what the caller put there.
  if (SUCCEEDED(hr)) value = number.lVal;
  return hr;
}

HRESULT PutDispFont(IDispatch* font, const char* name, long size, long colour, bool bold, bool italic) {
  HRESULT hr = PutDispMember(font, u"Name", CValmoDispArg::Text(name));
  // Nothing is rolled back: if Color fails, Name and Size stay changed.
  if (SUCCEEDED(hr)) hr = PutDispMember(font, u"Size", CValmoDispArg::I4(size));
  if (SUCCEEDED(hr)) hr = PutDispMember(font, u"Color", CValmoDispArg::I4(colour));
  if (SUCCEEDED(hr)) hr = PutDispMember(font, u"Bold", CValmoDispArg::Bool(bold));
  if (SUCCEEDED(hr)) hr = PutDispMember(font, u"Italic", CValmoDispArg::Bool(italic));
  return hr;
}

void ReleaseDispatch(IDispatch*& object) {
  if (object) object->Release();
  object = NULL;
}

HRESULT VariantToText(const VARIANT& value, CString& text) {
  VARIANT converted;
  VariantInit(&converted);
  HRESULT hr = VariantChangeType(&converted, &value, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  // The stored length is used, so a null BSTR gives an empty text.
  text = CString(converted.bstrVal, static_cast<int>(SysStringLen(converted.bstrVal)));
  VariantClear(&converted);
  return S_OK;
}
