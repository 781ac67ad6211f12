// The provider's value conversions, as OLE DB's data conversion rules give them for the types the system binds.
#include "jetconvert.h"

#include <oleauto.h>
#include <pftext.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "jetnumber.h"
#include "jetstream.h"
#include "jettext.h"

namespace {

// ---- Reading a stored value as a number ----------------------------------------------------------------------------

bool ParseInteger(const std::string& text, long long& out) {
  // The whole text must be one number; only blanks may follow it. "12 " gives 12, while "1.5" and
  // an empty text fail. errno is cleared first because strtoll sets it only on overflow, and a
  // leftover value would reject good input.
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(begin, &end, 10);
  while (end && *end == ' ') ++end;
  return end != begin && *end == 0 && errno == 0;
}

// Takes what ParseInteger leaves, such as "1.5" or "1e3", under the same rule that only blanks may
// follow. strtod follows the decimal point of the C locale in force.
bool ParseReal(const std::string& text, double& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  out = std::strtod(begin, &end);
  while (end && *end == ' ') ++end;
  return end != begin && *end == 0;
}

// A stored value as an exact integer or a real; false when it holds no number.
bool StoredNumber(const JetValue& value, bool& isInteger, long long& integer, double& real) {
  // On success isInteger tells which of the two outputs counts. The other must not be used: a
  // failed ParseInteger has already written to integer before the text is tried as a real.
  isInteger = false;
  switch (value.kind) {
    case JetValue::Integer:
      isInteger = true;
      integer = value.integer;
      return true;
    case JetValue::Real:
      real = value.real;
      return true;
    case JetValue::Text:
      // The integer reading comes first to keep 64-bit values exact: "9007199254740993" read as a
      // double would end in 992. Digits too long for 64 bits fall through to the real reading.
      if (ParseInteger(value.bytes, integer)) {
        isInteger = true;
        return true;
      }
      return ParseReal(value.bytes, real);
    default:
      return false;
  }
}

// Brings the stored value to a 64-bit integer first, then narrows it to T, so that reals and
// numeric texts go through the same range checks as integers.
template <typename T>
DBSTATUS StoreInteger(const JetValue& value, BYTE* target, DBLENGTH& length) {
  bool isInteger;
  long long integer = 0;
  double real = 0;
  if (!StoredNumber(value, isInteger, integer, real)) return DBSTATUS_E_CANTCONVERTVALUE;
  if (!isInteger) {
    // Rounds by the current floating-point mode, by default halves to even: 2.5 becomes 2 and 3.5
    // becomes 4.
    real = std::nearbyint(real);
    // Must come before the cast, which is undefined outside the range of long long. The upper
    // bound is 2^63 itself and so is excluded; writing the test negated makes a NaN fail it too.
    if (!(real >= -9.2233720368547758e18 && real < 9.2233720368547758e18)) return DBSTATUS_E_DATAOVERFLOW;
    integer = static_cast<long long>(real);
  }
  // A negative value for an unsigned type has a status of its own: for one unsigned byte, -1 is a
  // sign mismatch but 300 an overflow.
  if (std::numeric_limits<T>::min() == 0 && integer < 0) return DBSTATUS_E_SIGNMISMATCH;
  // Compared as long double because a direct comparison with the unsigned 64-bit limit would turn
  // integer into an unsigned number first.
  if (static_cast<long double>(integer) < static_cast<long double>(std::numeric_limits<T>::min()) ||
      static_cast<long double>(integer) > static_cast<long double>(std::numeric_limits<T>::max()))
    return DBSTATUS_E_DATAOVERFLOW;
  T converted = static_cast<T>(integer);
  // Copied bytewise, as the consumer chooses the offset and may leave the target unaligned.
  std::memcpy(target, &converted, sizeof converted);
  length = sizeof converted;
  return DBSTATUS_S_OK;
}

// Integers are widened to double and may lose low digits beyond 2^53; narrowing to float then
// rounds once more.
template <typename T>
DBSTATUS StoreReal(const JetValue& value, BYTE* target, DBLENGTH& length) {
  bool isInteger;
  long long integer = 0;
  double real = 0;
  if (!StoredNumber(value, isInteger, integer, real)) return DBSTATUS_E_CANTCONVERTVALUE;
  if (isInteger) real = static_cast<double>(integer);
  // Only finite values can overflow: 1e39 does so for float, while an infinity or a NaN is passed
  // on as it is. For double the test never holds.
  if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<T>::max()) return DBSTATUS_E_DATAOVERFLOW;
  T converted = static_cast<T>(real);
  std::memcpy(target, &converted, sizeof converted);
  length = sizeof converted;
  return DBSTATUS_S_OK;
}

// Turns the value into decimal digits at the scale the target wants. The magnitude is the number
// without its point, so 12.5 at scale 4 is 125000. Null and blob values are refused.
bool StoredDecimal(const JetValue& value, int scale, JetDecimal& decimal) {
  switch (value.kind) {
    case JetValue::Integer:
      return JetDecimalFromInteger(value.integer, scale, decimal);
    case JetValue::Real:
      return JetDecimalFromReal(value.real, scale, decimal);
    case JetValue::Text:
      return JetDecimalFromText(value.bytes, scale, decimal);
    default:
      return false;
  }
}

DBSTATUS StoreNumeric(const JetValue& value, const DBBINDING& binding, BYTE* target, DBLENGTH& length) {
  // A binding that leaves the precision at zero gets the largest one that OLE DB allows.
  BYTE precision = binding.bPrecision ? binding.bPrecision : DB_MAX_NUMERIC_PRECISION;
  JetDecimal decimal;
  if (!StoredDecimal(value, binding.bScale, decimal))
    return value.kind == JetValue::Blob ? DBSTATUS_E_CANTCONVERTVALUE : DBSTATUS_E_DATAOVERFLOW;
  // The precision limits the digits at the bound scale: 123.45 at scale 2 has five and does not
  // fit a precision of 4.
  if (JetDecimalDigits(decimal) > precision) return DBSTATUS_E_DATAOVERFLOW;
  DB_NUMERIC numeric{};
  numeric.precision = precision;
  numeric.scale = binding.bScale;
  numeric.sign = decimal.negative ? DBNUMERIC_SIGN_NEGATIVE : DBNUMERIC_SIGN_POSITIVE;
  unsigned __int128 m = decimal.magnitude;
  // The digits lie with the lowest byte first: a magnitude of 258 gives val[0] = 2 and val[1] = 1,
  // the rest zero. ReadNumeric puts them together again from the top down.
  for (int i = 0; i < 16; ++i, m >>= 8) numeric.val[i] = static_cast<BYTE>(m & 0xFF);
  std::memcpy(target, &numeric, sizeof numeric);
  length = sizeof numeric;
  return DBSTATUS_S_OK;
}

// The same layout as DB_NUMERIC, but with only as many digit bytes as the magnitude needs after
// the three bytes of precision, scale and sign. A magnitude of 258 takes two, so the length is 5.
DBSTATUS StoreVarNumeric(const JetValue& value, const DBBINDING& binding, BYTE* target, DBLENGTH& length) {
  JetDecimal decimal;
  if (!StoredDecimal(value, binding.bScale, decimal)) return DBSTATUS_E_CANTCONVERTVALUE;
  BYTE bytes[16];
  int used = 0;
  for (unsigned __int128 m = decimal.magnitude; m != 0; m >>= 8) bytes[used++] = static_cast<BYTE>(m & 0xFF);
  // Zero runs no turn of the loop, so it is given one digit byte here and a length of 4.
  if (used == 0) bytes[used++] = 0;
  // Set before the room is checked, so the length needed is known even when the value does not
  // fit.
  length = 3 + static_cast<DBLENGTH>(used);
  if (length > binding.cbMaxLen) return DBSTATUS_E_DATAOVERFLOW;
  target[0] = binding.bPrecision ? binding.bPrecision : DB_MAX_NUMERIC_PRECISION;
  target[1] = binding.bScale;
  target[2] = decimal.negative ? DBNUMERIC_SIGN_NEGATIVE : DBNUMERIC_SIGN_POSITIVE;
  std::memcpy(target + 3, bytes, static_cast<size_t>(used));
  return DBSTATUS_S_OK;
}

// CY counts ten-thousandths, hence the fixed scale of 4: 1.5 is stored as 15000.
DBSTATUS StoreCurrency(const JetValue& value, BYTE* target, DBLENGTH& length) {
  JetDecimal decimal;
  if (!StoredDecimal(value, 4, decimal)) return DBSTATUS_E_CANTCONVERTVALUE;
  // With the magnitude held to the largest long long, neither the cast nor the change of sign can
  // overflow. The lowest long long, whose magnitude is one larger, is thus refused.
  if (decimal.magnitude > static_cast<unsigned __int128>(std::numeric_limits<long long>::max()))
    return DBSTATUS_E_DATAOVERFLOW;
  CY cy;
  cy.int64 = static_cast<long long>(decimal.magnitude) * (decimal.negative ? -1 : 1);
  std::memcpy(target, &cy, sizeof cy);
  length = sizeof cy;
  return DBSTATUS_S_OK;
}

DBSTATUS StoreBool(const JetValue& value, BYTE* target, DBLENGTH& length) {
  bool isInteger;
  long long integer = 0;
  double real = 0;
  VARIANT_BOOL flag;
  // The words are tried before the number, in either case of letters. Otherwise whatever is not
  // zero is true, without rounding: "0.4" is true and "0.0" false.
  if (value.kind == JetValue::Text && (JetEqualNoCase(value.bytes, "true") || JetEqualNoCase(value.bytes, "false")))
    flag = JetEqualNoCase(value.bytes, "true") ? VARIANT_TRUE : VARIANT_FALSE;
  else if (StoredNumber(value, isInteger, integer, real))
    flag = (isInteger ? integer != 0 : real != 0) ? VARIANT_TRUE : VARIANT_FALSE;
  else
    return DBSTATUS_E_CANTCONVERTVALUE;
  std::memcpy(target, &flag, sizeof flag);
  length = sizeof flag;
  return DBSTATUS_S_OK;
}

// ---- Dates ---------------------------------------------------------------------------------------------------------

bool StoredTimestamp(const JetValue& value, DBTIMESTAMP& timestamp) {
  // Dates may be stored as text or as a number. A number is taken as an OLE date, in days from 30
  // December 1899 with the time as the fraction: 2.25 is 1 January 1900, 06:00.
  if (value.kind == JetValue::Text) return JetTimestampFromText(value.bytes, timestamp);
  if (value.kind == JetValue::Integer) return JetTimestampFromDate(static_cast<double>(value.integer), timestamp);
  if (value.kind == JetValue::Real) return JetTimestampFromDate(value.real, timestamp);
  return false;
}

DBSTATUS StoreTimestamp(const JetValue& value, DBTYPE type, BYTE* target, DBLENGTH& length) {
  DBTIMESTAMP timestamp;
  if (!StoredTimestamp(value, timestamp)) return DBSTATUS_E_CANTCONVERTVALUE;
  if (type == DBTYPE_DBTIMESTAMP) {
    std::memcpy(target, &timestamp, sizeof timestamp);
    length = sizeof timestamp;
  } else if (type == DBTYPE_DBDATE) {
    // The time of day is dropped without a truncation status.
    DBDATE date{timestamp.year, timestamp.month, timestamp.day};
    std::memcpy(target, &date, sizeof date);
    length = sizeof date;
  } else {
    // The remaining type is DBTYPE_DATE; ConvertToBinding sends no other one here.
    DATE date = JetDateFromTimestamp(timestamp);
    std::memcpy(target, &date, sizeof date);
    length = sizeof date;
  }
  return DBSTATUS_S_OK;
}

// ---- Text ----------------------------------------------------------------------------------------------------------

std::string FormatReal(double real) {
  char text[64];
  // Fifteen significant digits hide the binary remainder: 0.1 gives "0.1", where seventeen would
  // give 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.15g", real);
  return text;
}

// The stored value as UTF-8 text, as Jet gives a value of the column's type as text.
bool StoredText(const JetColumn& column, const JetValue& value, std::string& text) {
  switch (value.kind) {
    case JetValue::Text:
      text = value.bytes;
      break;
    case JetValue::Integer:
      // Booleans are kept as integers, so the column's type alone tells True from -1.
      if (column.type == DBTYPE_BOOL)
        text = value.integer ? "True" : "False";
      else
        text = std::to_string(value.integer);
      break;
    case JetValue::Real:
      text = FormatReal(value.real);
      break;
    default:
      return false;
  }
  if (column.fixedText) {
    // The column's size counts UTF-16 units, not UTF-8 bytes. Two Chinese characters are six bytes
    // here, yet in a column of five they get three blanks. A longer text is left as it is.
    size_t characters = JetUtf8ToWide(text).size();
    if (characters < column.size) text.append(static_cast<size_t>(column.size - characters), ' ');
  }
  return true;
}

DBSTATUS StoreAnsiText(const std::string& gbk, const DBBINDING& binding, BYTE* target, DBLENGTH& length) {
  // The length is that of the whole text, even when it is cut, so the consumer can see how much
  // room it needs. The terminator is not counted.
  length = gbk.size();
  // Without room not even the terminator is written. ConvertToBinding relies on this when it only
  // wants a text measured.
  if (binding.cbMaxLen == 0) return DBSTATUS_S_TRUNCATED;
  // One byte is kept for the terminator. The cut is left to JetGbkPrefixLength because a GBK
  // character can take two bytes: with room for 8, at most 7 bytes of text are copied.
  size_t copied = JetGbkPrefixLength(gbk, static_cast<size_t>(binding.cbMaxLen - 1));
  std::memcpy(target, gbk.data(), copied);
  target[copied] = 0;
  return copied < gbk.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK;
}

DBSTATUS StoreWideText(const std::u16string& wide, const DBBINDING& binding, BYTE* target, DBLENGTH& length) {
  length = wide.size() * sizeof(WCHAR);
  if (binding.cbMaxLen < sizeof(WCHAR)) return DBSTATUS_S_TRUNCATED;
  // cbMaxLen counts bytes: 9 of them hold four whole units, so three of text and the terminator.
  // The check above keeps the subtraction from wrapping round.
  size_t room = static_cast<size_t>(binding.cbMaxLen / sizeof(WCHAR) - 1);
  size_t copied = std::min(room, wide.size());
  std::memcpy(target, wide.data(), copied * sizeof(WCHAR));
  std::memset(target + copied * sizeof(WCHAR), 0, sizeof(WCHAR));
  return copied < wide.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK;
}

// Raw bytes get no terminator, so the full cbMaxLen is usable. As with texts, length tells the
// whole size when the copy is cut.
DBSTATUS StoreBytes(const JetValue& value, const DBBINDING& binding, BYTE* target, DBLENGTH& length) {
  if (value.kind != JetValue::Blob) return DBSTATUS_E_CANTCONVERTVALUE;
  length = value.bytes.size();
  size_t copied = static_cast<size_t>(std::min<DBLENGTH>(binding.cbMaxLen, length));
  std::memcpy(target, value.bytes.data(), copied);
  return copied < value.bytes.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK;
}

DBSTATUS StoreGuid(const JetValue& value, BYTE* target, DBLENGTH& length) {
  // A GUID is kept as a blob of its bytes in memory order, as ReadBoundValue writes it; a blob of
  // another size is not taken for one.
  if (value.kind != JetValue::Blob || value.bytes.size() != sizeof(GUID)) return DBSTATUS_E_CANTCONVERTVALUE;
  std::memcpy(target, value.bytes.data(), sizeof(GUID));
  length = sizeof(GUID);
  return DBSTATUS_S_OK;
}

DBSTATUS StoreStream(const JetValue& value, const DBBINDING& binding, BYTE* target, DBLENGTH& length) {
  if (!JetBindsStream(binding) || value.kind == JetValue::Integer || value.kind == JetValue::Real)
    return DBSTATUS_E_CANTCONVERTVALUE;
  // The length is the size of the data, not of the pointer that goes into the buffer. The stream's
  // reference passes to the consumer, who has to release it.
  length = value.bytes.size();
  ISequentialStream* stream = JetCreateBlobStream(value.bytes);
  std::memcpy(target, &stream, sizeof stream);
  return DBSTATUS_S_OK;
}

DBSTATUS StoreVariant(const JetColumn& column, const JetValue& value, BYTE* target, DBLENGTH& length) {
  VARIANT v;
  VariantInit(&v);
  switch (value.kind) {
    case JetValue::Integer:
      // The smaller type is used where the value fits: 5 is given as VT_I4, 3000000000 as VT_I8.
      if (value.integer >= INT32_MIN && value.integer <= INT32_MAX) {
        v.vt = VT_I4;
        v.lVal = static_cast<LONG>(value.integer);
      } else {
        v.vt = VT_I8;
        v.llVal = value.integer;
      }
      break;
    case JetValue::Real:
      v.vt = VT_R8;
      v.dblVal = value.real;
      break;
    default: {
      std::string text;
      if (!StoredText(column, value, text)) return DBSTATUS_E_CANTCONVERTVALUE;
      std::u16string wide = JetUtf8ToWide(text);
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
  }
  // The variant is moved bit by bit and not cleared here: the consumer now owns the string, and
  // VariantClear would free it under him.
  std::memcpy(target, &v, sizeof v);
  length = sizeof v;
  return DBSTATUS_S_OK;
}

// Makes the text once in UTF-8, then hands it on in the form bound: GBK bytes, UTF-16 in the
// consumer's buffer, or a BSTR of its own. Blobs are never shown as text.
DBSTATUS StoreText(const JetColumn& column, const JetValue& value, const DBBINDING& binding, BYTE* target,
                   DBLENGTH& length) {
  std::string text;
  if (value.kind == JetValue::Blob) return DBSTATUS_E_CANTCONVERTVALUE;
  if (!StoredText(column, value, text)) return DBSTATUS_E_CANTCONVERTVALUE;
  if (binding.wType == DBTYPE_STR) return StoreAnsiText(PfUtf8ToGbk(text), binding, target, length);
  std::u16string wide = JetUtf8ToWide(text);
  if (binding.wType == DBTYPE_WSTR) return StoreWideText(wide, binding, target, length);
  BSTR bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (!bstr) return DBSTATUS_E_CANTCREATE;
  std::memcpy(target, &bstr, sizeof bstr);
  // For a BSTR the length is the size of the pointer; the string carries its own. The consumer
  // frees it.
  length = sizeof bstr;
  return DBSTATUS_S_OK;
}

// ---- Reading the consumer's value ----------------------------------------------------------------------------------

template <typename T>
T ReadAs(const BYTE* source) {
  // Copied rather than read through a cast pointer, since the consumer's offsets need not suit the
  // alignment of T.
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

// Without a length part the whole of cbMaxLen counts as data, so a byte buffer bound that way is
// stored with its unused tail.
DBLENGTH BoundLength(const DBBINDING& binding, const BYTE* data) {
  return (binding.dwPart & DBPART_LENGTH) ? ReadAs<DBLENGTH>(data + binding.obLength) : binding.cbMaxLen;
}

std::string ReadAnsiText(const DBBINDING& binding, const BYTE* data) {
  const char* text = reinterpret_cast<const char*>(data + binding.obValue);
  // A given length wins, and a zero byte inside it does not end the text. Otherwise the text ends
  // at its terminator or at cbMaxLen, whichever comes first; with cbMaxLen zero only the
  // terminator ends it.
  size_t length = (binding.dwPart & DBPART_LENGTH) ? static_cast<size_t>(ReadAs<DBLENGTH>(data + binding.obLength))
                  : binding.cbMaxLen               ? strnlen(text, static_cast<size_t>(binding.cbMaxLen))
                                                   : std::strlen(text);
  return PfGbkToUtf8(std::string_view(text, length));
}

std::string ReadWideText(const DBBINDING& binding, const BYTE* data) {
  const WCHAR* text = reinterpret_cast<const WCHAR*>(data + binding.obValue);
  size_t length = 0;
  if (binding.dwPart & DBPART_LENGTH) {
    // The consumer gives bytes, the loop below counts units: a length of 6 is three characters,
    // and an odd last byte is dropped.
    length = static_cast<size_t>(ReadAs<DBLENGTH>(data + binding.obLength) / sizeof(WCHAR));
  } else {
    size_t limit = binding.cbMaxLen ? static_cast<size_t>(binding.cbMaxLen / sizeof(WCHAR)) : SIZE_MAX;
    while (length < limit && text[length]) ++length;
  }
  return JetWideToUtf8(text, length);
}

JetValue DecimalValue(const JetDecimal& decimal) {
  long long integer = 0;
  std::string text = JetDecimalToText(decimal);
  // Whole numbers that fit 64 bits stay exact integers. A scale above zero or a larger number
  // makes a real: digits 1250 at scale 2 become 12.5. Going through text lets strtod choose the
  // nearest double.
  if (decimal.scale == 0 && ParseInteger(text, integer)) return JetValue::FromInteger(integer);
  return JetValue::FromReal(std::strtod(text.c_str(), nullptr));
}

DBSTATUS ReadNumeric(const DBBINDING& binding, const BYTE* source, DBLENGTH available, JetValue& value) {
  bool variable = binding.wType == DBTYPE_VARNUMERIC;
  // The fixed form has 16 digit bytes; the variable one has what is left after the three-byte
  // head, so a length of 5 means two. A length of 3 or less leaves none, and the number is zero.
  size_t bytes = variable ? static_cast<size_t>(available > 3 ? available - 3 : 0) : 16;
  // More than 16 bytes would push the upper digits out of the 128-bit magnitude.
  if (bytes > 16) return DBSTATUS_E_DATAOVERFLOW;
  JetDecimal decimal;
  decimal.scale = static_cast<signed char>(source[1]);
  decimal.negative = source[2] == DBNUMERIC_SIGN_NEGATIVE;
  // Goes from the highest byte down: for the bytes 2, 1 the magnitude is first 1, then 1 * 256 + 2
  // = 258.
  for (size_t i = bytes; i-- > 0;) decimal.magnitude = (decimal.magnitude << 8) | source[3 + i];
  if (decimal.scale < 0) return DBSTATUS_E_CANTCONVERTVALUE;
  value = DecimalValue(decimal);
  return DBSTATUS_S_OK;
}

// Whatever type is bound, the value becomes a text in the single form that JetTimestampToText
// writes. A plain date gets midnight as its time.
DBSTATUS ReadTimestamp(DBTYPE type, const BYTE* source, JetValue& value) {
  DBTIMESTAMP timestamp{};
  if (type == DBTYPE_DBTIMESTAMP) {
    timestamp = ReadAs<DBTIMESTAMP>(source);
  } else if (type == DBTYPE_DBDATE) {
    DBDATE date = ReadAs<DBDATE>(source);
    timestamp = DBTIMESTAMP{date.year, date.month, date.day, 0, 0, 0, 0};
  } else if (!JetTimestampFromDate(ReadAs<DATE>(source), timestamp)) {
    return DBSTATUS_E_DATAOVERFLOW;
  }
  // The consumer fills a timestamp's fields himself, so a month of 13 can arrive here and is
  // refused before it is turned into text.
  if (!JetTimestampIsValid(timestamp)) return DBSTATUS_E_CANTCONVERTVALUE;
  value = JetValue::FromText(JetTimestampToText(timestamp));
  return DBSTATUS_S_OK;
}

DBSTATUS ReadStream(const BYTE* source, JetValue& value) {
  IUnknown* unknown = ReadAs<IUnknown*>(source);
  if (!unknown) return DBSTATUS_E_CANTCONVERTVALUE;
  ISequentialStream* stream = nullptr;
  HRESULT hr = unknown->QueryInterface(IID_ISequentialStream, reinterpret_cast<void**>(&stream));
  if (FAILED(hr)) return DBSTATUS_E_CANTCONVERTVALUE;
  std::string bytes;
  // The bytes are drained at once, so the value does not depend on the stream afterwards. Both
  // releases come before the result is checked, so a failed read drops the references as well.
  hr = JetReadWholeStream(stream, bytes);
  stream->Release();
  unknown->Release();  // the provider owns the consumer's stream once it is handed over
  if (FAILED(hr)) return DBSTATUS_E_CANTCONVERTVALUE;
  value = JetValue::FromBlob(std::move(bytes));
  return DBSTATUS_S_OK;
}

DBSTATUS ReadVariant(const BYTE* source, JetValue& value) {
  // The variant is only looked at: it is not cleared, and a string in it stays the consumer's.
  // Arrays and by-reference variants have no case below and are refused.
  const VARIANT& v = *reinterpret_cast<const VARIANT*>(source);
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      value = JetValue();
      return DBSTATUS_S_OK;
    case VT_I2:
      value = JetValue::FromInteger(v.iVal);
      return DBSTATUS_S_OK;
    case VT_I4:
      value = JetValue::FromInteger(v.lVal);
      return DBSTATUS_S_OK;
    case VT_I8:
      value = JetValue::FromInteger(v.llVal);
      return DBSTATUS_S_OK;
    case VT_UI1:
      value = JetValue::FromInteger(v.bVal);
      return DBSTATUS_S_OK;
    case VT_BOOL:
      // True is kept as -1, the value of VARIANT_TRUE, whatever non-zero value came in.
      value = JetValue::FromInteger(v.boolVal ? -1 : 0);
      return DBSTATUS_S_OK;
    case VT_R4:
      value = JetValue::FromReal(v.fltVal);
      return DBSTATUS_S_OK;
    case VT_R8:
      value = JetValue::FromReal(v.dblVal);
      return DBSTATUS_S_OK;
    case VT_DATE:
      // Takes the same way as a bound DBTYPE_DATE, so both are stored as the same text.
      return ReadTimestamp(DBTYPE_DATE, reinterpret_cast<const BYTE*>(&v.date), value);
    case VT_BSTR:
      value = JetValue::FromText(JetWideToUtf8(v.bstrVal, v.bstrVal ? SysStringLen(v.bstrVal) : 0));
      return DBSTATUS_S_OK;
    default:
      return DBSTATUS_E_CANTCONVERTVALUE;
  }
}

// The way in, opposite to ConvertToBinding: reads the buffer by its bound type alone. The column's
// type plays no part until FitColumn.
DBSTATUS ReadBoundValue(const DBBINDING& binding, const BYTE* data, JetValue& value) {
  const BYTE* source = data + binding.obValue;
  switch (binding.wType) {
    case DBTYPE_STR:
      value = JetValue::FromText(ReadAnsiText(binding, data));
      return DBSTATUS_S_OK;
    case DBTYPE_WSTR:
      value = JetValue::FromText(ReadWideText(binding, data));
      return DBSTATUS_S_OK;
    case DBTYPE_BSTR: {
      // The string stays the consumer's and is not freed here. A null pointer is an empty text,
      // not a null value; its stored length lets zero characters through.
      BSTR text = ReadAs<BSTR>(source);
      value = JetValue::FromText(JetWideToUtf8(text, text ? SysStringLen(text) : 0));
      return DBSTATUS_S_OK;
    }
    case DBTYPE_I1:
      value = JetValue::FromInteger(ReadAs<signed char>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_UI1:
      value = JetValue::FromInteger(ReadAs<BYTE>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_I2:
      value = JetValue::FromInteger(ReadAs<SHORT>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_UI2:
      value = JetValue::FromInteger(ReadAs<USHORT>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_I4:
      value = JetValue::FromInteger(ReadAs<LONG>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_UI4:
      value = JetValue::FromInteger(ReadAs<ULONG>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_I8:
      value = JetValue::FromInteger(ReadAs<LONGLONG>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_UI8: {
      ULONGLONG v = ReadAs<ULONGLONG>(source);
      // Stored integers are signed, so values from 2^63 up have no place; cast, they would turn
      // negative.
      if (v > static_cast<ULONGLONG>(INT64_MAX)) return DBSTATUS_E_DATAOVERFLOW;
      value = JetValue::FromInteger(static_cast<long long>(v));
      return DBSTATUS_S_OK;
    }
    case DBTYPE_R4:
      value = JetValue::FromReal(ReadAs<float>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_R8:
      value = JetValue::FromReal(ReadAs<double>(source));
      return DBSTATUS_S_OK;
    case DBTYPE_BOOL:
      value = JetValue::FromInteger(ReadAs<VARIANT_BOOL>(source) ? -1 : 0);
      return DBSTATUS_S_OK;
    case DBTYPE_CY: {
      JetDecimal decimal;
      // The integer already counts ten-thousandths, so it is taken at scale 0 and the point is set
      // afterwards: 15000 becomes 1.5. Asking for scale 4 would multiply it instead.
      JetDecimalFromInteger(ReadAs<CY>(source).int64, 0, decimal);
      decimal.scale = 4;
      value = DecimalValue(decimal);
      return DBSTATUS_S_OK;
    }
    case DBTYPE_NUMERIC:
    case DBTYPE_VARNUMERIC:
      return ReadNumeric(binding, source, BoundLength(binding, data), value);
    case DBTYPE_DATE:
    case DBTYPE_DBDATE:
    case DBTYPE_DBTIMESTAMP:
      return ReadTimestamp(binding.wType, source, value);
    case DBTYPE_BYTES:
      value = JetValue::FromBlob(
          std::string(reinterpret_cast<const char*>(source), static_cast<size_t>(BoundLength(binding, data))));
      return DBSTATUS_S_OK;
    case DBTYPE_GUID:
      value = JetValue::FromBlob(std::string(reinterpret_cast<const char*>(source), sizeof(GUID)));
      return DBSTATUS_S_OK;
    case DBTYPE_IUNKNOWN:
      return ReadStream(source, value);
    case DBTYPE_VARIANT:
      return ReadVariant(source, value);
    default:
      return DBSTATUS_E_CANTCONVERTVALUE;
  }
}

// The columns for which FitColumn insists on a number. Booleans belong here because they are kept
// as -1 and 0; dates do not, as they have a rule of their own.
bool IsNumericColumn(DBTYPE type) {
  switch (type) {
    case DBTYPE_I1:
    case DBTYPE_UI1:
    case DBTYPE_I2:
    case DBTYPE_UI2:
    case DBTYPE_I4:
    case DBTYPE_UI4:
    case DBTYPE_I8:
    case DBTYPE_UI8:
    case DBTYPE_R4:
    case DBTYPE_R8:
    case DBTYPE_CY:
    case DBTYPE_NUMERIC:
    case DBTYPE_BOOL:
      return true;
    default:
      return false;
  }
}

// Gives the consumer's value the kind the column keeps, failing as Jet fails to store text in a number column.
DBSTATUS FitColumn(const JetColumn& column, JetValue& value) {
  // A null fits a column of any type here.
  if (value.kind == JetValue::Null) return DBSTATUS_S_OK;
  if (IsNumericColumn(column.type)) {
    if (value.kind == JetValue::Blob) return DBSTATUS_E_CANTCONVERTVALUE;
    if (value.kind == JetValue::Text) {
      long long integer = 0;
      double real = 0;
      // The words are understood for boolean columns only; "true" for an integer column fails as
      // text that is no number.
      if (column.type == DBTYPE_BOOL && (JetEqualNoCase(value.bytes, "true") || JetEqualNoCase(value.bytes, "false")))
        value = JetValue::FromInteger(JetEqualNoCase(value.bytes, "true") ? -1 : 0);
      else if (ParseInteger(value.bytes, integer))
        value = JetValue::FromInteger(integer);
      else if (ParseReal(value.bytes, real))
        value = JetValue::FromReal(real);
      else
        return DBSTATUS_E_CANTCONVERTVALUE;
    }
    // Comes after the text has become a number, so 5, "5" and 0.5 all end as -1 in a boolean
    // column.
    if (column.type == DBTYPE_BOOL)
      value = JetValue::FromInteger((value.kind == JetValue::Integer ? value.integer != 0 : value.real != 0) ? -1 : 0);
    return DBSTATUS_S_OK;
  }
  if (column.type == DBTYPE_WSTR && value.kind != JetValue::Text && value.kind != JetValue::Blob) {
    std::string text;
    // A default JetColumn stands in for the real one, so the padding of a fixed-size column is not
    // written into the stored text.
    StoredText(JetColumn(), value, text);
    value = JetValue::FromText(text);
  }
  if (column.type == DBTYPE_DATE && value.kind == JetValue::Text) {
    DBTIMESTAMP timestamp;
    // Parsed and written out again, so that a date has the same stored form however the consumer
    // spelled it. A number for a date column passes unchanged; StoredTimestamp later reads it as a
    // day count.
    if (!JetTimestampFromText(value.bytes, timestamp)) return DBSTATUS_E_CANTCONVERTVALUE;
    value = JetValue::FromText(JetTimestampToText(timestamp));
  }
  return DBSTATUS_S_OK;
}

}  // namespace

// A binding that names no object is taken as asking for a stream. One that names an interface gets
// it only when the blob stream can stand for it.
bool JetBindsStream(const DBBINDING& binding) {
  if (!binding.pObject) return true;
  DBOBJECT object;  // records lay it out packed, so it may sit unaligned
  std::memcpy(&object, binding.pObject, sizeof object);
  return object.iid == IID_ISequentialStream || object.iid == IID_IUnknown;
}

// Must list the same types as the switches in ConvertToBinding and ReadBoundValue: a type added to
// one of them belongs in all three. True means that the type is handled, not that each value will
// convert.
bool JetCanConvert(DBTYPE type) {
  switch (type) {
    case DBTYPE_I1:
    case DBTYPE_UI1:
    case DBTYPE_I2:
    case DBTYPE_UI2:
    case DBTYPE_I4:
    case DBTYPE_UI4:
    case DBTYPE_I8:
    case DBTYPE_UI8:
    case DBTYPE_R4:
    case DBTYPE_R8:
    case DBTYPE_CY:
    case DBTYPE_BOOL:
    case DBTYPE_NUMERIC:
    case DBTYPE_VARNUMERIC:
    case DBTYPE_DATE:
    case DBTYPE_DBDATE:
    case DBTYPE_DBTIMESTAMP:
    case DBTYPE_STR:
    case DBTYPE_WSTR:
    case DBTYPE_BSTR:
    case DBTYPE_BYTES:
    case DBTYPE_GUID:
    case DBTYPE_IUNKNOWN:
    case DBTYPE_VARIANT:
      return true;
    default:
      return false;
  }
}

namespace {

DBSTATUS ConvertToBinding(const JetColumn& column, const JetValue& value, const DBBINDING& binding, BYTE* data,
                          DBLENGTH& length) {
  // Nulls end here, so the Store functions need not expect them. A bound variant is also marked
  // VT_NULL; other buffers are left untouched and the status alone tells.
  if (value.kind == JetValue::Null) {
    if (binding.wType == DBTYPE_VARIANT && (binding.dwPart & DBPART_VALUE)) {
      VARIANT* v = reinterpret_cast<VARIANT*>(data + binding.obValue);
      VariantInit(v);
      v->vt = VT_NULL;
    }
    return DBSTATUS_S_ISNULL;
  }
  // Without a value part the status and length are still worked out, into a scratch buffer; objects the
  // consumer would have to free are not made at all.
  if (!(binding.dwPart & DBPART_VALUE) &&
      (binding.wType == DBTYPE_BSTR || binding.wType == DBTYPE_IUNKNOWN || binding.wType == DBTYPE_VARIANT)) {
    // Matches what the real conversion would report: the data's size for a stream, a pointer's
    // size for the others.
    length = binding.wType == DBTYPE_IUNKNOWN ? value.bytes.size() : sizeof(void*);
    return DBSTATUS_S_OK;
  }
  std::string scratch;
  BYTE* target = data + binding.obValue;
  // A copy, because the consumer's binding is const and its cbMaxLen may have to be changed for
  // measuring.
  DBBINDING effective = binding;
  if (!(binding.dwPart & DBPART_VALUE)) {
    // Room for the largest fixed value that gets this far, a DB_NUMERIC of 19 bytes. Texts and
    // bytes can be longer, but with cbMaxLen at zero they write nothing.
    scratch.assign(64, '\0');
    target = reinterpret_cast<BYTE*>(&scratch[0]);
    // Texts and bytes measure themselves against no room at all; a variable numeric needs its room to be made.
    effective.cbMaxLen = binding.wType == DBTYPE_VARNUMERIC ? scratch.size() : 0;
  }
  switch (binding.wType) {
    case DBTYPE_I1:
      return StoreInteger<signed char>(value, target, length);
    case DBTYPE_UI1:
      return StoreInteger<unsigned char>(value, target, length);
    case DBTYPE_I2:
      return StoreInteger<SHORT>(value, target, length);
    case DBTYPE_UI2:
      return StoreInteger<USHORT>(value, target, length);
    case DBTYPE_I4:
      return StoreInteger<LONG>(value, target, length);
    case DBTYPE_UI4:
      return StoreInteger<ULONG>(value, target, length);
    case DBTYPE_I8:
      return StoreInteger<LONGLONG>(value, target, length);
    case DBTYPE_UI8:
      return StoreInteger<ULONGLONG>(value, target, length);
    case DBTYPE_R4:
      return StoreReal<float>(value, target, length);
    case DBTYPE_R8:
      return StoreReal<double>(value, target, length);
    case DBTYPE_CY:
      return StoreCurrency(value, target, length);
    case DBTYPE_BOOL:
      return StoreBool(value, target, length);
    case DBTYPE_NUMERIC:
      return StoreNumeric(value, effective, target, length);
    case DBTYPE_VARNUMERIC:
      return StoreVarNumeric(value, effective, target, length);
    case DBTYPE_DATE:
    case DBTYPE_DBDATE:
    case DBTYPE_DBTIMESTAMP:
      return StoreTimestamp(value, binding.wType, target, length);
    case DBTYPE_STR:
    case DBTYPE_WSTR:
    case DBTYPE_BSTR:
      return StoreText(column, value, effective, target, length);
    case DBTYPE_BYTES:
      return StoreBytes(value, effective, target, length);
    case DBTYPE_GUID:
      return StoreGuid(value, target, length);
    case DBTYPE_IUNKNOWN:
      return StoreStream(value, binding, target, length);
    case DBTYPE_VARIANT:
      return StoreVariant(column, value, target, length);
    default:
      return DBSTATUS_E_CANTCONVERTVALUE;
  }
}

}  // namespace

DBSTATUS JetConvertToBinding(const JetColumn& column, const JetValue& value, const DBBINDING& binding, BYTE* data,
                             DBLENGTH& length) {
  // Cleared first, so a null or a conversion that fails before setting a length reports zero.
  length = 0;
  DBSTATUS status = ConvertToBinding(column, value, binding, data, length);
  // A binding without a value part asks for the length and status only: nothing is cut off.
  if (!(binding.dwPart & DBPART_VALUE) && status == DBSTATUS_S_TRUNCATED) status = DBSTATUS_S_OK;
  return status;
}

// Works in two steps: the buffer is read as the type bound, then fitted to the column. The wide
// text "42" for an integer column is first a text, then the integer 42. The value counts only when
// the status is good and skip is false.
DBSTATUS JetConvertFromBinding(const JetColumn& column, const DBBINDING& binding, const BYTE* data, JetValue& value,
                               bool& skip) {
  skip = false;
  value = JetValue();
  if (binding.dwPart & DBPART_STATUS) {
    DBSTATUS status = ReadAs<DBSTATUS>(data + binding.obStatus);
    // The status outranks the data: a null is taken without looking at the value, even when no
    // value part is bound. The value was already set to null above.
    if (status == DBSTATUS_S_ISNULL) return DBSTATUS_S_OK;
    // Both statuses succeed without giving a value; skip tells the caller to leave the column out,
    // which differs from storing a null.
    if (status == DBSTATUS_S_IGNORE || status == DBSTATUS_S_DEFAULT) {
      skip = true;
      return DBSTATUS_S_OK;
    }
    if (status != DBSTATUS_S_OK) return DBSTATUS_E_BADSTATUS;
  }
  if (!(binding.dwPart & DBPART_VALUE)) return DBSTATUS_E_UNAVAILABLE;
  DBSTATUS status = ReadBoundValue(binding, data, value);
  if (status != DBSTATUS_S_OK) return status;
  return FitColumn(column, value);
}
