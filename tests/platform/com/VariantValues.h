// VARIANT values for the conversion tests: an owning wrapper and makers for each kind of source.
#pragma once

#include <objbase.h>

#include <string>

// Owns its contents (cleared on destruction) and copies them deeply, so that tables of cases can hold it.
class Var {
 public:
  Var() { VariantInit(&v); }
  Var(const Var& other) {
    VariantInit(&v);
    VariantCopy(&v, &other.v);
  }
  Var& operator=(const Var&) = delete;
  ~Var() { VariantClear(&v); }

  VARIANT v;
};

inline Var MakeI4(LONG value) {
  Var var;
  var.v.vt = VT_I4;
  var.v.lVal = value;
  return var;
}
inline Var MakeR8(double value) {
  Var var;
  var.v.vt = VT_R8;
  var.v.dblVal = value;
  return var;
}
inline Var MakeR4(float value) {
  Var var;
  var.v.vt = VT_R4;
  var.v.fltVal = value;
  return var;
}
inline Var MakeBool(bool value) {
  Var var;
  var.v.vt = VT_BOOL;
  var.v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return var;
}
// Currency in ten-thousandths: MakeCy(15000) is 1.5.
inline Var MakeCy(LONGLONG scaled) {
  Var var;
  var.v.vt = VT_CY;
  var.v.cyVal.int64 = scaled;
  return var;
}
inline Var MakeDate(DATE value) {
  Var var;
  var.v.vt = VT_DATE;
  var.v.date = value;
  return var;
}
inline Var MakeUI8(ULONGLONG value) {
  Var var;
  var.v.vt = VT_UI8;
  var.v.ullVal = value;
  return var;
}
inline Var MakeDecimal(ULONGLONG magnitude, BYTE scale, bool negative) {
  Var var;
  var.v.decVal.Lo64 = magnitude;
  var.v.decVal.Hi32 = 0;
  var.v.decVal.scale = scale;
  var.v.decVal.sign = negative ? DECIMAL_NEG : 0;
  var.v.vt = VT_DECIMAL;
  return var;
}
inline Var MakeText(const char16_t* text) {
  Var var;
  var.v.vt = VT_BSTR;
  var.v.bstrVal = SysAllocString(text);
  return var;
}
inline Var MakeKind(VARTYPE vt) {
  Var var;
  var.v.vt = vt;
  return var;
}

// A description of a source value for failure messages.
inline std::string Describe(const Var& var) {
  Var text;
  if (var.v.vt == VT_BSTR) return "\"" + std::string(var.v.bstrVal, var.v.bstrVal + SysStringLen(var.v.bstrVal)) + "\"";
  if (FAILED(VariantChangeType(&text.v, &var.v, 0, VT_BSTR))) return "vt " + std::to_string(var.v.vt);
  return "vt " + std::to_string(var.v.vt) + " " +
         std::string(text.v.bstrVal, text.v.bstrVal + SysStringLen(text.v.bstrVal));
}
