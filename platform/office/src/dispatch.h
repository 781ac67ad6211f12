// The late-binding frame of the Office servers' objects: each object declares its members (names looked up without
// regard to case, as Office looks them up) with their parameters in Office's order, and the frame checks the count
// and converts every argument as Office's type information does before the object sees it.
#pragma once

#include <oleauto.h>
#include <pfunknown.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace office {

enum class ArgType { Long, Double, Text, Bool, Object, Any };

struct Param {
  ArgType type;
  bool optional = false;
};

enum class MemberKind {
  Method,    // called with DISPATCH_METHOD (a property get is taken as the same call, as Office takes it)
  ReadOnly,  // a property that can only be read
  ReadWrite  // a property that is read, or written with DISPATCH_PROPERTYPUT and a value of valueType
};

struct Member {
  const char* name;
  MemberKind kind;
  std::vector<Param> params;  // a method's parameters or a property's indexes, first to last
  ArgType valueType = ArgType::Any;
};
typedef std::vector<Member> MemberTable;

// The arguments of one call, first to last, converted to their declared types; a property's new value comes last.
class Arguments {
 public:
  Arguments() = default;
  ~Arguments();
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  // Fills the list from the caller's DISPPARAMS; on failure *argError is the caller's index of the bad argument.
  HRESULT Take(const Member& member, bool put, const DISPPARAMS* params, UINT* argError);

  size_t Count() const { return values_.size(); }
  bool Has(size_t index) const;  // given, and not left out (VT_ERROR DISP_E_PARAMNOTFOUND)
  LONG Long(size_t index, LONG otherwise = 0) const;
  double Double(size_t index, double otherwise = 0) const;
  bool Bool(size_t index, bool otherwise = false) const;
  std::string Text(size_t index) const;   // UTF-8
  IDispatch* Object(size_t index) const;  // borrowed; null when missing
  const VARIANT& Raw(size_t index) const { return values_[index]; }

 private:
  std::vector<VARIANT> values_;
};

// Raised inside a member: the call ends with DISP_E_EXCEPTION and this description, as Office's run-time errors do.
struct AutomationError {
  std::string description;                           // UTF-8
  HRESULT scode = static_cast<HRESULT>(0x800A03EC);  // Office's "application-defined or object-defined error"
};

// Every automation object of the servers: IDispatch over the member table, and the count of live objects that
// PfOfficeLiveObjects reports.
class DispatchObject : public PfUnknownObject<IDispatch, IID_IDispatch> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
  STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  static long LiveObjects();

 protected:
  DispatchObject();
  ~DispatchObject() override;

  virtual const MemberTable& Members() const = 0;
  // The source named in a raised error ("Microsoft Excel", "Microsoft Word").
  virtual const char* Source() const = 0;
  // False once the program has quit: every later call fails as a call to a program that is gone.
  virtual bool Connected() const { return true; }
  // Runs member `index` of Members(); `put` when the call writes a property (its value is the last argument).
  // May throw AutomationError.
  virtual HRESULT Call(size_t index, bool put, const Arguments& args, VARIANT* result) = 0;
};

// An object of one program's session (Excel's, Word's): its errors name the program, and it answers no call once
// the program has quit.
template <class Session>
class SessionObject : public DispatchObject {
 protected:
  explicit SessionObject(std::shared_ptr<Session> session) : session_(std::move(session)) {}
  const char* Source() const override { return Session::kProgramName; }
  bool Connected() const override { return session_->running; }

  std::shared_ptr<Session> session_;
};

// Result helpers: each hands its value to the caller's result variant, which may be null.
void ReturnObject(VARIANT* result, DispatchObject* object);  // takes over the object's reference
void ReturnLong(VARIANT* result, LONG value);
void ReturnDouble(VARIANT* result, double value);
void ReturnBool(VARIANT* result, bool value);
void ReturnText(VARIANT* result, const std::string& utf8);

// Texts between the callers' wide strings, the model's UTF-8 and the program's GBK paths.
std::string WideToUtf8(const OLECHAR* text, int length = -1);
std::u16string Utf8ToWide(const std::string& utf8);
BSTR Utf8ToBstr(const std::string& utf8);
std::string Utf8ToGbk(const std::string& utf8);

[[noreturn]] void Raise(const std::string& description);

}  // namespace office
