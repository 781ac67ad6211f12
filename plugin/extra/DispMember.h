// Late-bound automation calls: CallDispMember invokes a member by name, and the holders keep the arguments and the
// objects obtained along a chain alive for the length of one operation.
#pragma once

#include <afx.h>
#include <objbase.h>

// Invokes member `name` of `object` with `count` VARIANT arguments that follow, given last-first (the reverse of
// the member's parameter list), as IDispatch::Invoke lists them. `flags` are DISPATCH_* flags; with
// DISPATCH_PROPERTYPUT the one argument is the new value. `result` may be null; it is emptied first, so it can be
// cleared after any outcome. E_FAIL for a null object,
// E_INVALIDARG for a null name or a negative count; otherwise the result of the look-up or of the call.
HRESULT CallDispMember(WORD flags, VARIANT* result, IDispatch* object, LPCOLESTR name, int count, ...);

// One argument of a call, cleared when it goes out of scope (texts are freed, objects released).
class CValmoDispArg {
 public:
  static CValmoDispArg I4(long value);
  static CValmoDispArg R8(double value);
  static CValmoDispArg Bool(bool value);             // VARIANT_TRUE or VARIANT_FALSE, as automation expects
  static CValmoDispArg Text(const char* text);       // a BSTR from the ANSI code page; a null text is empty
  static CValmoDispArg Dispatch(IDispatch* object);  // holds its own reference
  ~CValmoDispArg();
  CValmoDispArg(const CValmoDispArg&) = delete;
  CValmoDispArg& operator=(const CValmoDispArg&) = delete;

  // The variant to pass by value; it stays owned by this holder.
  const VARIANT& Get() const { return m_var; }

 private:
  explicit CValmoDispArg(const VARIANT& value) : m_var(value) {}

  VARIANT m_var;
};

// An interface pointer obtained along a chain, released when it goes out of scope.
class CValmoDispPtr {
 public:
  CValmoDispPtr() : m_p(NULL) {}
  ~CValmoDispPtr() { Reset(); }
  CValmoDispPtr(const CValmoDispPtr&) = delete;
  CValmoDispPtr& operator=(const CValmoDispPtr&) = delete;

  IDispatch* Get() const { return m_p; }
  // Takes over the reference of the object in a result variant; fails (and clears the variant) for anything else.
  HRESULT TakeFrom(VARIANT& result);
  // Gives up the reference to the caller.
  IDispatch* Detach();
  void Reset();

 private:
  IDispatch* m_p;
};

// The object that property `name` of `object` holds (a property get with the arguments given last-first).
HRESULT GetDispMember(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out);
HRESULT GetDispMember(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out, const VARIANT& arg);
HRESULT GetDispMember(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out, const VARIANT& arg2, const VARIANT& arg1);
// The object that method `name` of `object` returns.
HRESULT CallDispMethod(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out);
HRESULT CallDispMethod(IDispatch* object, LPCOLESTR name, CValmoDispPtr& out, const VARIANT& arg);

// Starts the local automation server registered as `progId` and answers its IDispatch (null on failure).
HRESULT CreateDispServer(LPCOLESTR progId, IDispatch*& application);
// Opens the file at `path` in collection `collection` of `application` (Add without a path), answering the
// collection and the item; on failure both stay empty.
HRESULT OpenOrAddDispItem(IDispatch* application, LPCOLESTR collection, LPCSTR path, CValmoDispPtr& items,
                          CValmoDispPtr& item);

// Writes property `name` of `object`.
HRESULT PutDispMember(IDispatch* object, LPCOLESTR name, const CValmoDispArg& value);
// Reads property `name` of `object` as a 32-bit number.
HRESULT GetDispLong(IDispatch* object, LPCOLESTR name, long& value);
// Sets a Font object's Name, Size, Color, Bold and Italic, in that order, stopping at the first that fails.
HRESULT PutDispFont(IDispatch* font, const char* name, long size, long colour, bool bold, bool italic);

// Releases an interface pointer member and clears it.
void ReleaseDispatch(IDispatch*& object);

// A result variant's text in the ANSI code page; the variant's own failure when the value has no text form.
HRESULT VariantToText(const VARIANT& value, CString& text);
