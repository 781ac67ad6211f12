// VariantChangeType: numbers, currency, decimals, dates, booleans and texts into one another, with the automation
// rules: banker's rounding into integers and currency, DISP_E_OVERFLOW out of range, DISP_E_TYPEMISMATCH for texts
// that are not numbers and for kinds that do not convert. Texts use the system locale's forms ('.' as decimal point).
#include <oleauto.h>
#include <pftext.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comtext.h"
#include "vardate.h"
#include "vartypes.h"

namespace {

using Magnitude = unsigned __int128;
using Wide = __int128;

// Converts a VARIANT by reading it into a Number, either a binary real or an exact decimal, and
// writing that Number out in the requested type. VariantChangeTypeEx checks the types and resolves
// references, Convert deals with equal types, objects and arrays, and ConvertScalar picks the
// writer for the rest. Exact sources stay in 128-bit integer arithmetic until a target needs a
// real, so currency and decimals are not bent by binary fractions. The result is built apart from
// the destination, which is replaced only after success.
constexpr int kMaxDecimalScale = 28;
// One more than the largest 96-bit magnitude, so it is itself out of range: ToDecimal passes
// kDecimalLimit - 1 where an inclusive limit is wanted.
constexpr Magnitude kDecimalLimit = static_cast<Magnitude>(1) << 96;
// This is 10^36. ParseNumberText takes another digit only while the magnitude is below it, which
// keeps the result under 10^37 and well inside 128 bits.
constexpr Magnitude kMagnitudeDigitLimit = static_cast<Magnitude>(10000000000000000000ull) * 100000000000000000ull;

// n may be at most 38: 10^38 still fits 128 bits, 10^39 would wrap. DivideRounded turns larger
// values away before calling.
Magnitude PowerOfTen(int n) {
  Magnitude result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

// A numeric value read from a source: either a binary real (R4, R8, DATE) or ±magnitude × 10^exponent exactly.
struct Number {
  // Decides which fields count: real when true, otherwise negative, magnitude and exponent.
  bool isReal = false;
  double real = 0;
  // May be set with a magnitude of zero, as after reading "-0", so writers that show a sign test
  // the magnitude or digits too.
  bool negative = false;
  Magnitude magnitude = 0;
  int exponent = 0;
  bool fromBool = false;  // VARIANT_TRUE turns into all ones in an unsigned type

  static Number Integer(Wide value) {
    Number n;
    n.negative = value < 0;
    // Negating in 128 bits works even for the smallest 64-bit integer, whose magnitude does not
    // fit its own type.
    n.magnitude = static_cast<Magnitude>(value < 0 ? -value : value);
    return n;
  }
  static Number Real(double value) {
    Number n;
    n.isReal = true;
    n.real = value;
    return n;
  }
};

std::string MagnitudeDigits(Magnitude value) {
  std::string digits;
  // The body runs once before the test, so that zero gives "0" and not an empty string.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value);
  return digits;
}

// value / 10^digits, rounded half to even.
Magnitude DivideRounded(Magnitude value, int digits) {
  if (digits > 38) return 0;  // the value is below 10^38, so under one half of the divisor
  Magnitude divisor = PowerOfTen(digits);
  Magnitude quotient = value / divisor;
  Magnitude twiceRemainder = (value % divisor) * 2;
  // Half to even: 25 over 10 leaves a tie at quotient 2, which stays 2, while 35 over 10 ties at 3
  // and becomes 4.
  if (twiceRemainder > divisor || (twiceRemainder == divisor && (quotient & 1))) ++quotient;
  return quotient;
}

// The exact number rounded half to even to a whole ±magnitude; false when it passes `limit`.
bool RoundToWhole(const Number& n, Magnitude limit, Magnitude* whole) {
  Magnitude value = n.magnitude;
  if (n.exponent >= 0) {
    // Stopping at zero spares pointless turns for a text such as "0e99999".
    for (int i = 0; i < n.exponent && value; ++i) {
      // Checked before multiplying, so the product can neither pass the limit nor wrap. With a
      // limit of 255, 25 may still grow to 250, but 26 is refused.
      if (value > limit / 10) return false;
      value *= 10;
    }
  } else {
    value = DivideRounded(value, -n.exponent);
  }
  if (value > limit) return false;
  *whole = value;
  return true;
}

// ---- reading a source ----

bool ParseNumberText(const std::string& text, Number* n) {
  // The whole text must be a number, apart from blanks and tabs at either end. "1,234.50" becomes
  // 123450 with exponent -2, and "1.5e3" becomes 15 with exponent 2. On failure *n is left as it
  // was.
  size_t pos = 0, end = text.size();
  while (pos < end && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  while (end > pos && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  Number result;
  if (pos < end && (text[pos] == '+' || text[pos] == '-')) result.negative = text[pos++] == '-';
  bool sawDigit = false, inFraction = false;
  for (; pos < end; ++pos) {
    char c = text[pos];
    if (c >= '0' && c <= '9') {
      sawDigit = true;
      // Digits beyond the limit are cut off, not rounded. In the fraction they are simply skipped,
      // since they change neither magnitude nor exponent.
      if (result.magnitude < kMagnitudeDigitLimit) {
        result.magnitude = result.magnitude * 10 + static_cast<unsigned>(c - '0');
        if (inFraction) --result.exponent;
      } else if (!inFraction) {
        ++result.exponent;  // digits past the precision kept count only as a power of ten
      }
    } else if (c == ',' && sawDigit && !inFraction) {
      continue;  // thousands separator
    } else if (c == '.' && !inFraction) {
      inFraction = true;
    } else {
      break;
    }
  }
  if (!sawDigit) return false;
  if (pos < end && (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' || text[pos] == 'D')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
    int exponent = 0;
    size_t digitsStart = pos;
    while (pos < end && text[pos] >= '0' && text[pos] <= '9') {
      // Stops growing below one million, which keeps the int from overflowing however long the
      // exponent is. The digits are still consumed.
      if (exponent < 100000) exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    if (pos == digitsStart) return false;
    result.exponent += negativeExponent ? -exponent : exponent;
  }
  if (pos != end) return false;
  *n = result;
  return true;
}

std::string TextOf(BSTR text) {
  // A null BSTR counts as empty text. The length comes from the BSTR, so embedded null characters
  // do not end it.
  return text ? PfWideToAnsi(text, static_cast<int>(SysStringLen(text))) : std::string();
}

HRESULT ReadNumber(const VARIANT& source, Number* n) {
  switch (source.vt) {
    case VT_EMPTY:
      *n = Number::Integer(0);
      return S_OK;
    case VT_I1:
      *n = Number::Integer(static_cast<signed char>(source.cVal));
      return S_OK;
    case VT_UI1:
      *n = Number::Integer(source.bVal);
      return S_OK;
    case VT_I2:
      *n = Number::Integer(source.iVal);
      return S_OK;
    case VT_UI2:
      *n = Number::Integer(source.uiVal);
      return S_OK;
    case VT_I4:
      *n = Number::Integer(source.lVal);
      return S_OK;
    case VT_UI4:
      *n = Number::Integer(source.ulVal);
      return S_OK;
    case VT_INT:
      *n = Number::Integer(source.intVal);
      return S_OK;
    case VT_UINT:
      *n = Number::Integer(source.uintVal);
      return S_OK;
    case VT_I8:
      *n = Number::Integer(source.llVal);
      return S_OK;
    case VT_UI8:
      *n = Number::Integer(source.ullVal);
      return S_OK;
    case VT_R4:
      *n = Number::Real(source.fltVal);
      return S_OK;
    case VT_R8:
      *n = Number::Real(source.dblVal);
      return S_OK;
    case VT_DATE:
      *n = Number::Real(source.date);
      return S_OK;
    case VT_CY:
      *n = Number::Integer(source.cyVal.int64);
      // Currency is stored in ten-thousandths: 12500 with exponent -4 is 1.25.
      n->exponent = -4;
      return S_OK;
    case VT_DECIMAL: {
      const DECIMAL& d = source.decVal;
      // Rejecting larger scales here keeps the exponent of a decimal between -28 and 0.
      if (d.scale > kMaxDecimalScale) return E_INVALIDARG;
      Number value;
      value.negative = (d.sign & DECIMAL_NEG) != 0;
      // The 96-bit magnitude is put together from its upper 32 and lower 64 bits.
      value.magnitude = (static_cast<Magnitude>(d.Hi32) << 64) | d.Lo64;
      value.exponent = -d.scale;
      *n = value;
      return S_OK;
    }
    case VT_BOOL:
      *n = Number::Integer(source.boolVal ? -1 : 0);
      // Set only for a true value; false is an ordinary zero in every target.
      n->fromBool = source.boolVal != 0;
      return S_OK;
    case VT_BSTR:
      return ParseNumberText(TextOf(source.bstrVal), n) ? S_OK : DISP_E_TYPEMISMATCH;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// ---- writing a target ----

struct IntegerRange {
  VARTYPE vt;
  Wide min;
  Wide max;
};

// Types are matched exactly, so VT_INT and VT_UINT need rows of their own beside VT_I4 and VT_UI4.
// A min of 0 also tells ToWhole that the type is unsigned.
const IntegerRange kIntegerRanges[] = {
    {VT_I1, -128, 127},
    {VT_UI1, 0, 0xFF},
    {VT_I2, -32768, 32767},
    {VT_UI2, 0, 0xFFFF},
    {VT_I4, -2147483647 - 1, 2147483647},
    {VT_UI4, 0, 0xFFFFFFFFu},
    {VT_INT, -2147483647 - 1, 2147483647},
    {VT_UINT, 0, 0xFFFFFFFFu},
    {VT_I8, -static_cast<Wide>(0x7FFFFFFFFFFFFFFFll) - 1, 0x7FFFFFFFFFFFFFFFll},
    {VT_UI8, 0, static_cast<Wide>(0xFFFFFFFFFFFFFFFFull)},
};

const IntegerRange* IntegerRangeOf(VARTYPE vt) {
  for (const IntegerRange& range : kIntegerRanges)
    if (range.vt == vt) return &range;
  return nullptr;
}

HRESULT ToWhole(const Number& n, Wide min, Wide max, Wide* whole) {
  // True is -1 in signed types, but for an unsigned one that would be out of range; it becomes all
  // ones instead, 255 in a VT_UI1.
  if (n.fromBool && min == 0) {
    *whole = max;
    return S_OK;
  }
  if (n.isReal) {
    if (std::isnan(n.real)) return DISP_E_OVERFLOW;
    double rounded = std::nearbyint(n.real);  // the default rounding mode: half to even
    // Comparing with max + 1 is needed for 64 bits, where max itself is no double: 2^63 - 1 turns
    // into 2^63, and >= then refuses exactly that value. For VT_I1, 127.6 rounds to 128 and is
    // refused.
    if (rounded < static_cast<double>(min) || rounded >= static_cast<double>(max) + 1.0) return DISP_E_OVERFLOW;
    *whole = static_cast<Wide>(rounded);
    return S_OK;
  }
  Magnitude magnitude;
  // The limit is a magnitude, so a negative number is measured against -min. For an unsigned type
  // that is 0: "-0.4" rounds to 0 and passes, "-1" overflows.
  Magnitude limit = static_cast<Magnitude>(n.negative ? -min : max);
  if (!RoundToWhole(n, limit, &magnitude)) return DISP_E_OVERFLOW;
  *whole = n.negative ? -static_cast<Wide>(magnitude) : static_cast<Wide>(magnitude);
  return S_OK;
}

// Expects a value that ToWhole has already fitted to the type's range, as the casts would
// otherwise cut it.
void StoreInteger(VARIANT* out, VARTYPE vt, Wide value) {
  switch (vt) {
    case VT_I1:
      out->cVal = static_cast<CHAR>(value);
      break;
    case VT_UI1:
      out->bVal = static_cast<BYTE>(value);
      break;
    case VT_I2:
      out->iVal = static_cast<SHORT>(value);
      break;
    case VT_UI2:
      out->uiVal = static_cast<USHORT>(value);
      break;
    case VT_I4:
      out->lVal = static_cast<LONG>(value);
      break;
    case VT_UI4:
      out->ulVal = static_cast<ULONG>(value);
      break;
    case VT_INT:
      out->intVal = static_cast<INT>(value);
      break;
    case VT_UINT:
      out->uintVal = static_cast<UINT>(value);
      break;
    case VT_I8:
      out->llVal = static_cast<LONGLONG>(value);
      break;
    case VT_UI8:
      out->ullVal = static_cast<ULONGLONG>(value);
      break;
    default:
      break;
  }
}

double RealOf(const Number& n) {
  if (n.isReal) return n.real;
  // Going through text lets strtod round once to the nearest double, where multiplying by powers
  // of ten could round repeatedly. The text has no decimal point, so the C locale does not affect
  // it. Too large a value comes back infinite, which callers test.
  std::string text = (n.negative ? "-" : "") + MagnitudeDigits(n.magnitude) + "e" + std::to_string(n.exponent);
  return std::strtod(text.c_str(), nullptr);
}

// A real with `digits` significant digits, in its shortest form ("0.1", "1E+20").
std::string RealText(double value, int digits) {
  // Also turns negative zero into "0", where the format would print "-0".
  if (value == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  return buffer;
}

// Real numbers carry 15 significant digits into exact types, as the automation conversions do.
Number ExactOf(const Number& n) {
  if (!n.isReal) return n;
  Number exact;
  // The double nearest to 0.1 becomes 1 with exponent -1 this way, not its long binary expansion.
  // Infinity and NaN do not parse, so ToDecimal refuses them before calling.
  ParseNumberText(RealText(n.real, 15), &exact);
  return exact;
}

HRESULT ToDecimal(const Number& source, DECIMAL* out) {
  if (source.isReal && !std::isfinite(source.real)) return DISP_E_OVERFLOW;
  Number n = ExactOf(source);
  Magnitude magnitude = n.magnitude;
  int scale = 0;
  if (n.exponent >= 0) {
    if (!RoundToWhole(n, kDecimalLimit - 1, &magnitude)) return DISP_E_OVERFLOW;
  } else {
    scale = -n.exponent;
    if (scale > kMaxDecimalScale) {
      // A DECIMAL holds no more than 28 decimals, so the surplus ones are rounded away first.
      magnitude = DivideRounded(magnitude, scale - kMaxDecimalScale);
      scale = kMaxDecimalScale;
    }
    // Too many digits for 96 bits: drop the fewest decimals that make it fit, rounding once.
    int dropped = 0;
    // Each try starts from the same magnitude, since rounding step by step could drift: 149 less
    // two digits is 1, but by way of 15 it would become 2.
    while (DivideRounded(magnitude, dropped) >= kDecimalLimit) {
      // With no decimals left to drop, the whole part alone needs more than 96 bits.
      if (++dropped > scale) return DISP_E_OVERFLOW;
    }
    magnitude = DivideRounded(magnitude, dropped);
    scale -= dropped;
  }
  std::memset(out, 0, sizeof(DECIMAL));
  out->scale = static_cast<BYTE>(scale);
  // Zero gets no sign, even if it came from a small negative number rounded away.
  out->sign = n.negative && magnitude ? DECIMAL_NEG : 0;
  out->Hi32 = static_cast<ULONG>(magnitude >> 64);
  out->Lo64 = static_cast<ULONGLONG>(magnitude);
  return S_OK;
}

// An exact number as text, with no exponent and without trailing zeros after the point.
std::string ExactText(const Number& n) {
  std::string digits = MagnitudeDigits(n.magnitude);
  if (n.exponent > 0 && n.magnitude) digits.append(static_cast<size_t>(n.exponent), '0');
  if (n.exponent < 0) {
    size_t decimals = static_cast<size_t>(-n.exponent);
    // Pads so that a digit stands before the point: 5 with exponent -2 becomes "005" and then
    // "0.05".
    if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
    digits.insert(digits.size() - decimals, ".");
    while (digits.back() == '0') digits.pop_back();
    // The point itself stops the stripping above, so zeros of the whole part survive: 10000 with
    // exponent -4 goes from "1.0000" through "1." to "1".
    if (digits.back() == '.') digits.pop_back();
  }
  return (n.negative && digits != "0" ? "-" : "") + digits;
}

HRESULT TextOfSource(const VARIANT& source, USHORT flags, std::string* text) {
  if (source.vt == VT_EMPTY) {
    text->clear();
    return S_OK;
  }
  // Without one of these flags a boolean is written as a number, "-1" or "0".
  if (source.vt == VT_BOOL && (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))) {
    *text = source.boolVal ? "True" : "False";
    return S_OK;
  }
  // Has to come before ReadNumber, which would read the date as a plain real and give its day
  // number as text.
  if (source.vt == VT_DATE) return PfDateToText(source.date, text) ? S_OK : E_INVALIDARG;
  Number n;
  HRESULT hr = ReadNumber(source, &n);
  if (FAILED(hr)) return hr;
  // A float widened to double shows digits it never had; limiting it to 7 makes the float 0.1 read
  // "0.1".
  if (source.vt == VT_R4)
    *text = RealText(n.real, 7);
  else if (n.isReal)
    *text = RealText(n.real, 15);
  else
    *text = ExactText(n);
  return S_OK;
}

HRESULT ToBool(const VARIANT& source, VARIANT_BOOL* out) {
  // Text other than these two words, compared without regard to case, must be a number: "2" gives
  // true, "yes" is a type mismatch.
  if (source.vt == VT_BSTR) {
    std::string text = TextOf(source.bstrVal);
    if (PfComEqualNoCase(text, "True")) {
      *out = VARIANT_TRUE;
      return S_OK;
    }
    if (PfComEqualNoCase(text, "False")) {
      *out = VARIANT_FALSE;
      return S_OK;
    }
  }
  Number n;
  HRESULT hr = ReadNumber(source, &n);
  if (FAILED(hr)) return hr;
  *out = (n.isReal ? n.real != 0 : n.magnitude != 0) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ToDate(const VARIANT& source, DATE* out) {
  if (source.vt == VT_BSTR) return PfTextToDate(TextOf(source.bstrVal), out) ? S_OK : DISP_E_TYPEMISMATCH;
  Number n;
  HRESULT hr = ReadNumber(source, &n);
  if (FAILED(hr)) return hr;
  double value = RealOf(n);
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well. The
  // fraction of the last day is allowed: 2958465.75 passes, 2958466 does not.
  if (!(value > -657434.0 - 1.0 && value < 2958465.0 + 1.0)) return DISP_E_OVERFLOW;
  *out = value;
  return S_OK;
}

HRESULT ToReal(const VARIANT& source, VARTYPE vt, VARIANT* out) {
  Number n;
  HRESULT hr = ReadNumber(source, &n);
  if (FAILED(hr)) return hr;
  double value = RealOf(n);
  // Only an exact source can overflow here, such as the text "1e400". An infinity that was already
  // in a real source is passed on.
  if (!n.isReal && !std::isfinite(value)) return DISP_E_OVERFLOW;
  if (vt == VT_R8) {
    out->dblVal = value;
    return S_OK;
  }
  if (std::fabs(value) > FLT_MAX && std::isfinite(value)) return DISP_E_OVERFLOW;
  out->fltVal = static_cast<float>(value);
  return S_OK;
}

HRESULT ToCurrency(const VARIANT& source, CY* out) {
  Number n;
  HRESULT hr = ReadNumber(source, &n);
  if (FAILED(hr)) return hr;
  Wide whole;
  if (n.isReal) {
    hr = ToWhole(Number::Real(n.real * 10000.0), INT64_MIN, INT64_MAX, &whole);
  } else {
    // Raising the exponent by 4 counts in ten-thousandths without loss before rounding: "1.00005"
    // is 100005 with exponent -1, a tie that goes to the even 10000.
    n.exponent += 4;
    n.fromBool = false;
    hr = ToWhole(n, INT64_MIN, INT64_MAX, &whole);
  }
  if (FAILED(hr)) return hr;
  out->int64 = static_cast<LONGLONG>(whole);
  return S_OK;
}

HRESULT ToText(const VARIANT& source, USHORT flags, BSTR* out) {
  std::string text;
  HRESULT hr = TextOfSource(source, flags, &text);
  if (FAILED(hr)) return hr;
  std::u16string wide = PfComAnsiToWide(text);
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ToInterface(const VARIANT& source, VARTYPE vt, VARIANT* out) {
  if (source.vt != VT_UNKNOWN && source.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  // A null interface converts successfully to a null interface of the other kind.
  out->punkVal = nullptr;
  if (!source.punkVal) return S_OK;
  HRESULT hr = source.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                              reinterpret_cast<void**>(&out->punkVal));
  // The reference gained from QueryInterface belongs to the result. A missing interface is
  // reported as a type that does not convert.
  return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
}

// An object converts to a value through its default property (DISPID_VALUE).
HRESULT ValueProperty(const VARIANT& source, LCID lcid, VARIANT* value) {
  IDispatch* dispatch = nullptr;
  if (!source.punkVal) return DISP_E_TYPEMISMATCH;
  if (FAILED(source.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return DISP_E_TYPEMISMATCH;
  DISPPARAMS noArguments = {nullptr, nullptr, 0, 0};
  VariantInit(value);
  HRESULT hr =
      dispatch->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &noArguments, value, nullptr, nullptr);
  dispatch->Release();
  return hr;
}

HRESULT Convert(const VARIANT& source, LCID lcid, USHORT flags, VARTYPE vt, VARIANT* out);

HRESULT ConvertScalar(const VARIANT& source, USHORT flags, VARTYPE vt, VARIANT* out) {
  // Integer targets share one path, with the table supplying the range; a null range means the
  // type is not an integer.
  if (const IntegerRange* range = IntegerRangeOf(vt)) {
    Number n;
    HRESULT hr = ReadNumber(source, &n);
    if (FAILED(hr)) return hr;
    Wide whole;
    hr = ToWhole(n, range->min, range->max, &whole);
    if (SUCCEEDED(hr)) StoreInteger(out, vt, whole);
    return hr;
  }
  switch (vt) {
    case VT_R4:
    case VT_R8:
      return ToReal(source, vt, out);
    case VT_CY:
      return ToCurrency(source, &out->cyVal);
    case VT_DATE:
      return ToDate(source, &out->date);
    case VT_BOOL:
      return ToBool(source, &out->boolVal);
    case VT_BSTR:
      return ToText(source, flags, &out->bstrVal);
    case VT_DECIMAL: {
      Number n;
      HRESULT hr = ReadNumber(source, &n);
      return FAILED(hr) ? hr : ToDecimal(n, &out->decVal);
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT Convert(const VARIANT& source, LCID lcid, USHORT flags, VARTYPE vt, VARIANT* out) {
  // Leaves the result empty, so conversions that fail before storing anything need no clean-up.
  VariantInit(out);
  // Equal types are copied before any other rule applies, which is how an array or an error value
  // can pass although neither converts to another type.
  if (source.vt == vt) return VariantCopy(out, &source);
  if (vt == VT_EMPTY) return S_OK;
  if (vt == VT_NULL) {
    if (source.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    out->vt = VT_NULL;
    return S_OK;
  }
  HRESULT hr;
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    hr = ToInterface(source, vt, out);
  } else if (source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH) {
    if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    hr = ValueProperty(source, lcid, &value);
    if (FAILED(hr)) return hr;
    // The added flag allows one step only: an object whose default property is again an object
    // gives a type mismatch instead of recursing on and on.
    hr = Convert(value, lcid, flags | VARIANT_NOVALUEPROP, vt, out);
    VariantClear(&value);
    return hr;
  } else if ((source.vt | vt) & VT_ARRAY || source.vt == VT_NULL || source.vt == VT_ERROR || vt == VT_ERROR) {
    return DISP_E_TYPEMISMATCH;
  } else {
    hr = ConvertScalar(source, flags, vt, out);
  }
  // Set last because a DECIMAL overlays the whole VARIANT, and the memset in ToDecimal wipes the
  // type stored there.
  if (SUCCEEDED(hr)) out->vt = vt;
  return hr;
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags, VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  if (!PfVariantTypeIsValid(pvarSrc->vt)) return DISP_E_BADVARTYPE;
  // VT_EMPTY and VT_NULL are legitimate targets and do not depend on the answer of
  // PfVariantTypeIsValid.
  if ((vt & VT_BYREF) || (vt != VT_EMPTY && vt != VT_NULL && !PfVariantTypeIsValid(vt))) return DISP_E_BADVARTYPE;
  // A reference converts as the value it refers to.
  VARIANT source;
  VariantInit(&source);
  HRESULT hr = VariantCopyInd(&source, pvarSrc);
  if (FAILED(hr)) return hr;
  VARIANT result;
  hr = Convert(source, lcid, wFlags, vt, &result);
  VariantClear(&source);
  if (FAILED(hr)) return hr;
  // The destination may be the source: it is cleared only once the result stands.
  hr = VariantClear(pvargDest);
  // Clearing can fail, for instance on a locked array. The finished result then has no owner and
  // must be released here.
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  // A bitwise move: strings and references now belong to the destination, so result must not be
  // cleared after this.
  std::memcpy(pvargDest, &result, sizeof(VARIANT));
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}
