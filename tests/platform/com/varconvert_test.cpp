// VariantChangeType: banker's rounding, ranges, texts in and out, booleans, currency, decimals, dates, objects.
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComTestObjects.h"
#include "VariantValues.h"

namespace {

// Runs tables of source values through VariantChangeType and compares the result code, the type
// and the value. Each table has its own row type, because integers, texts, reals and decimals are
// compared differently. The loops start each row with a fresh result, and look at the converted
// value only when the call succeeded as expected. Separate tests cover what a table cannot show:
// conversion in place, values held by reference, and objects that are asked for their default
// property.
struct IntegerCase {
  Var source;
  VARTYPE target;
  HRESULT expected;
  long long value;
};

// Widens the member that the type tag selects, so that one table can compare all the integer
// targets. Currency comes back as its raw count of ten-thousandths: 1.2346 gives 12346. An
// unlisted type gives a number that no row expects.
long long IntegerOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      // The cast keeps the value signed even where plain char is unsigned.
      return static_cast<signed char>(v.cVal);
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_UI2:
      return v.uiVal;
    case VT_I4:
      return v.lVal;
    case VT_UI4:
      return v.ulVal;
    case VT_I8:
      return v.llVal;
    case VT_CY:
      return v.cyVal.int64;
    case VT_BOOL:
      return v.boolVal;
    default:
      return -999999;
  }
}

TEST(VariantChangeType, IntegersRoundHalfToEvenAndCheckTheirRange) {
  // Range is checked after rounding: 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768
  // and overflows. Currency sources count ten-thousandths, so 25000 is 2.5 and gives 2, and -35000
  // is -3.5 and gives -4. The decimal 125 with scale 1 is -12.5 and gives -12. True is -1, which a
  // byte target takes as 255 instead of reporting overflow. The text 0.00015 is 1.5
  // ten-thousandths and rounds to 2.
  const std::vector<IntegerCase> cases = {
      {MakeR8(2.5), VT_I4, S_OK, 2},
      {MakeR8(3.5), VT_I4, S_OK, 4},
      {MakeR8(-2.5), VT_I4, S_OK, -2},
      {MakeR8(2.4999), VT_I4, S_OK, 2},
      {MakeR8(32767.4), VT_I2, S_OK, 32767},
      {MakeR8(32767.5), VT_I2, DISP_E_OVERFLOW, 0},
      {MakeR8(-0.5), VT_UI1, S_OK, 0},
      {MakeI4(255), VT_UI1, S_OK, 255},
      {MakeI4(256), VT_UI1, DISP_E_OVERFLOW, 0},
      {MakeI4(-1), VT_UI4, DISP_E_OVERFLOW, 0},
      {MakeI4(-129), VT_I1, DISP_E_OVERFLOW, 0},
      {MakeBool(true), VT_I2, S_OK, -1},
      {MakeBool(true), VT_UI1, S_OK, 255},
      {MakeCy(25000), VT_I4, S_OK, 2},
      {MakeCy(-35000), VT_I4, S_OK, -4},
      {MakeCy(15001), VT_I4, S_OK, 2},
      {MakeDecimal(125, 1, true), VT_I4, S_OK, -12},
      {MakeText(u" 1,234 "), VT_I4, S_OK, 1234},
      {MakeText(u"2.5"), VT_I4, S_OK, 2},
      {MakeText(u"-1e3"), VT_I2, S_OK, -1000},
      {MakeText(u"2147483648"), VT_I4, DISP_E_OVERFLOW, 0},
      {MakeText(u"9223372036854775807"), VT_I8, S_OK, 9223372036854775807ll},
      {MakeText(u"9223372036854775808"), VT_I8, DISP_E_OVERFLOW, 0},
      {MakeText(u"12abc"), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {MakeText(u""), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {MakeText(u"."), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {MakeKind(VT_EMPTY), VT_I4, S_OK, 0},
      {MakeKind(VT_NULL), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {MakeR8(1.23456), VT_CY, S_OK, 12346},
      {MakeText(u"0.00005"), VT_CY, S_OK, 0},
      {MakeText(u"0.00015"), VT_CY, S_OK, 2},
      {MakeR8(1e15), VT_CY, DISP_E_OVERFLOW, 0},
      {MakeText(u"TRUE"), VT_BOOL, S_OK, VARIANT_TRUE},
      {MakeText(u"false"), VT_BOOL, S_OK, VARIANT_FALSE},
      {MakeText(u"2"), VT_BOOL, S_OK, VARIANT_TRUE},
      {MakeText(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, 0},
      {MakeR8(0.0), VT_BOOL, S_OK, VARIANT_FALSE},
  };
  for (const IntegerCase& c : cases) {
    Var result;
    HRESULT hr = VariantChangeType(&result.v, &c.source.v, 0, c.target);
    EXPECT_EQ(c.expected, hr) << Describe(c.source) << " to vt " << c.target;
    // An unexpected success goes to the other branch, where its filled-in type is reported as
    // well.
    if (SUCCEEDED(hr) && hr == c.expected) {
      EXPECT_EQ(c.target, result.v.vt);
      EXPECT_EQ(c.value, IntegerOf(result.v)) << Describe(c.source) << " to vt " << c.target;
    } else {
      EXPECT_EQ(VT_EMPTY, result.v.vt) << "a failed conversion leaves the destination alone";
    }
  }
}

TEST(VariantChangeType, UnsignedSixtyFourBitsUseTheirWholeRange) {
  Var result;
  // This is 2^64 - 1, which neither a signed 64-bit integer nor a double holds exactly, so a
  // detour through either would change the digits.
  Var max = MakeText(u"18446744073709551615");
  ASSERT_EQ(S_OK, VariantChangeType(&result.v, &max.v, 0, VT_UI8));
  EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, result.v.ullVal);
  Var text;
  ASSERT_EQ(S_OK, VariantChangeType(&text.v, &result.v, 0, VT_BSTR));
  EXPECT_EQ(std::u16string(u"18446744073709551615"), std::u16string(text.v.bstrVal));
}

// A source, the flags passed with it and the exact text expected.
struct TextCase {
  Var source;
  USHORT flags;
  const char16_t* text;
};

TEST(VariantChangeType, TextsOfValues) {
  // Reals show at most 15 significant digits, and trailing zeros of currency and decimals are
  // dropped. A date at midnight omits its time, and a value within day 0 shows only the time. In a
  // negative date the fraction still counts forward: -1.25 is the day before 1899/12/30, at a
  // quarter of the day, 6:00.
  const std::vector<TextCase> cases = {
      {MakeI4(-42), 0, u"-42"},
      {MakeR8(0.1), 0, u"0.1"},
      {MakeR8(1.0 / 3), 0, u"0.333333333333333"},
      {MakeR8(1e20), 0, u"1E+20"},
      {MakeR8(-0.0), 0, u"0"},
      {MakeR4(0.1f), 0, u"0.1"},
      {MakeCy(15000), 0, u"1.5"},
      {MakeCy(-1), 0, u"-0.0001"},
      {MakeDecimal(12345, 2, true), 0, u"-123.45"},
      {MakeDecimal(1500, 3, false), 0, u"1.5"},
      {MakeBool(true), 0, u"-1"},
      {MakeBool(false), 0, u"0"},
      {MakeBool(true), VARIANT_ALPHABOOL, u"True"},
      {MakeKind(VT_EMPTY), 0, u""},
      {MakeDate(36526.0), 0, u"2000/1/1"},
      {MakeDate(36526.5), 0, u"2000/1/1 12:00:00"},
      {MakeDate(0.25), 0, u"6:00:00"},
      {MakeDate(-1.25), 0, u"1899/12/29 6:00:00"},
  };
  for (const TextCase& c : cases) {
    Var result;
    ASSERT_EQ(S_OK, VariantChangeType(&result.v, &c.source.v, c.flags, VT_BSTR)) << Describe(c.source);
    ASSERT_EQ(VT_BSTR, result.v.vt);
    ASSERT_NE(nullptr, result.v.bstrVal) << "an empty text is still a BSTR";
    // Built from the stored length and not up to the first zero, so surplus characters would also
    // fail the comparison.
    EXPECT_EQ(std::u16string(c.text), std::u16string(result.v.bstrVal, SysStringLen(result.v.bstrVal)))
        << Describe(c.source);
  }
}

// The expected value is used only in rows that succeed; failing rows hold 0 as a filler.
struct RealCase {
  Var source;
  VARTYPE target;
  HRESULT expected;
  double value;
};

TEST(VariantChangeType, RealsAndDates) {
  // The third field is the day of the week and the fourth the day, so this is 5 March 2024, 14:30.
  SYSTEMTIME afternoon = {2024, 3, 0, 5, 14, 30, 0, 0};
  DATE afternoonDate = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&afternoon, &afternoonDate));
  // Both date texts must give exactly the value computed above from the SYSTEMTIME. A date past
  // the year 9999 is out of range, which 3e6 days is, while a malformed or impossible date is a
  // type mismatch.
  const std::vector<RealCase> cases = {
      {MakeText(u"3.25"), VT_R8, S_OK, 3.25},
      {MakeText(u"-1.5E-3"), VT_R8, S_OK, -0.0015},
      {MakeText(u"1e400"), VT_R8, DISP_E_OVERFLOW, 0},
      {MakeText(u"3.5e38"), VT_R4, DISP_E_OVERFLOW, 0},
      {MakeCy(-15000), VT_R8, S_OK, -1.5},
      {MakeBool(true), VT_R8, S_OK, -1.0},
      {MakeDecimal(314159, 5, false), VT_R8, S_OK, 3.14159},
      {MakeText(u"2024-03-05 14:30"), VT_DATE, S_OK, afternoonDate},
      {MakeText(u"2024/3/5 14:30:00"), VT_DATE, S_OK, afternoonDate},
      {MakeText(u"2024/2/30"), VT_DATE, DISP_E_TYPEMISMATCH, 0},
      {MakeText(u"tomorrow"), VT_DATE, DISP_E_TYPEMISMATCH, 0},
      {MakeR8(3e6), VT_DATE, DISP_E_OVERFLOW, 0},
      {MakeI4(2), VT_DATE, S_OK, 2.0},
  };
  for (const RealCase& c : cases) {
    Var result;
    HRESULT hr = VariantChangeType(&result.v, &c.source.v, 0, c.target);
    EXPECT_EQ(c.expected, hr) << Describe(c.source) << " to vt " << c.target;
    if (SUCCEEDED(hr) && hr == c.expected) {
      // The union member must match the target. An integer or text source leaves its result in a
      // different member for each of the three types.
      double value = c.target == VT_R4 ? result.v.fltVal : c.target == VT_DATE ? result.v.date : result.v.dblVal;
      EXPECT_DOUBLE_EQ(c.value, value) << Describe(c.source);
    }
  }
}

TEST(VariantChangeType, DecimalsKeepTwentyEightDecimalsAndNinetySixBits) {
  // The value is hi * 2^64 + lo, divided by ten to the power of scale, with the sign kept apart
  // from the digits.
  struct Case {
    Var source;
    HRESULT expected;
    ULONG hi;
    ULONGLONG lo;
    BYTE scale;
    BYTE sign;
  };
  // The double 0.1 becomes 1 with scale 1, not its long binary expansion, while the text -0.50
  // keeps its last zero as 50 with scale 2. In the row ending in 33.56, one decimal would need the
  // digits 79228162514264337593543950336, one more than 96 bits hold. Both decimals therefore go
  // at once, and the number rounds up to end in 34.
  const std::vector<Case> cases = {
      {MakeR8(0.1), S_OK, 0, 1, 1, 0},
      {MakeText(u"-0.50"), S_OK, 0, 50, 2, DECIMAL_NEG},
      {MakeText(u"79228162514264337593543950335"), S_OK, 0xFFFFFFFF, 0xFFFFFFFFFFFFFFFFull, 0, 0},
      {MakeText(u"79228162514264337593543950336"), DISP_E_OVERFLOW, 0, 0, 0, 0},
      // 29 decimals round (half to even) to 28.
      {MakeText(u"0.00000000000000000000000000025"), S_OK, 0, 2, 28, 0},
      {MakeText(u"1.23456789012345678901234567891"), S_OK, 0x27E41B32, 0x46BEC9B16E398115ull, 28, 0},
      // Too many digits for 96 bits: the decimals that do not fit go, with one rounding.
      {MakeText(u"7922816251426433759354395033.56"), S_OK, 0x19999999, 0x999999999999999Aull, 0, 0},
      {MakeI4(-7), S_OK, 0, 7, 0, DECIMAL_NEG},
  };
  for (const Case& c : cases) {
    Var result;
    HRESULT hr = VariantChangeType(&result.v, &c.source.v, 0, VT_DECIMAL);
    EXPECT_EQ(c.expected, hr) << Describe(c.source);
    // A refused conversion has no decimal fields to compare, so only its code is checked.
    if (FAILED(hr) || hr != c.expected) continue;
    EXPECT_EQ(VT_DECIMAL, result.v.vt);
    EXPECT_EQ(c.hi, result.v.decVal.Hi32) << Describe(c.source);
    EXPECT_EQ(c.lo, result.v.decVal.Lo64) << Describe(c.source);
    EXPECT_EQ(c.scale, result.v.decVal.scale) << Describe(c.source);
    EXPECT_EQ(c.sign, result.v.decVal.sign) << Describe(c.source);
  }
}

TEST(VariantChangeType, ConvertsInPlaceAndKeepsTheSourceOnFailure) {
  Var v = MakeText(u"12");
  // Source and destination are the same variant, so the text must be read before the integer is
  // stored over its pointer.
  ASSERT_EQ(S_OK, VariantChangeType(&v.v, &v.v, 0, VT_I4));
  EXPECT_EQ(VT_I4, v.v.vt);
  EXPECT_EQ(12, v.v.lVal);

  Var text = MakeText(u"twelve");
  EXPECT_EQ(DISP_E_TYPEMISMATCH, VariantChangeType(&text.v, &text.v, 0, VT_I4));
  // The destination may be touched only once the conversion has succeeded, or the source text
  // would be lost here.
  ASSERT_EQ(VT_BSTR, text.v.vt);
  EXPECT_EQ(std::u16string(u"twelve"), std::u16string(text.v.bstrVal));
}

TEST(VariantChangeType, RefusesKindsThatDoNotConvert) {
  Var i4 = MakeI4(1);
  Var result;
  // Two kinds of refusal: a target that is not a valid result type at all, and a valid type that
  // an integer cannot become.
  EXPECT_EQ(DISP_E_BADVARTYPE, VariantChangeType(&result.v, &i4.v, 0, VT_VARIANT));
  EXPECT_EQ(DISP_E_BADVARTYPE, VariantChangeType(&result.v, &i4.v, 0, VT_I4 | VT_BYREF));
  EXPECT_EQ(DISP_E_TYPEMISMATCH, VariantChangeType(&result.v, &i4.v, 0, VT_UNKNOWN));
  EXPECT_EQ(DISP_E_TYPEMISMATCH, VariantChangeType(&result.v, &i4.v, 0, VT_NULL));
  EXPECT_EQ(DISP_E_TYPEMISMATCH, VariantChangeType(&result.v, &i4.v, 0, VT_ARRAY | VT_I4));
  EXPECT_EQ(S_OK, VariantChangeType(&result.v, &i4.v, 0, VT_EMPTY));
  EXPECT_EQ(VT_EMPTY, result.v.vt);

  // Declared before the variant that points to it, so it outlives that variant. The conversion
  // reads the 77 through the pointer.
  LONG referenced = 77;
  Var byRef;
  byRef.v.vt = VT_I4 | VT_BYREF;
  byRef.v.plVal = &referenced;
  ASSERT_EQ(S_OK, VariantChangeType(&result.v, &byRef.v, 0, VT_R8));
  EXPECT_EQ(77.0, result.v.dblVal);
}

// An object whose default property is the number 7.
class SevenObject final : public IDispatch {
 public:
  // Both interfaces come from the single IDispatch base, so the same pointer answers for either
  // and can be compared later.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Never deletes, because the object lives on the test's stack; the count exists only to be
  // inspected.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    // The flags are a bit mask, so a property get combined with a method call is accepted too.
    if (member != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_I4;
    result->lVal = 7;
    return S_OK;
  }
  // The initial 1 stands for the test's own hold on the object.
  ULONG references = 1;
};

TEST(VariantChangeType, ObjectsConvertThroughTheirDefaultProperty) {
  // Declared before the variants so that it is still there when they are destroyed.
  SevenObject seven;
  Var object;
  object.v.vt = VT_DISPATCH;
  object.v.pdispVal = &seven;
  // The variant was filled by hand, so the reference it holds has to be added by hand too.
  seven.AddRef();
  Var result;
  // Two steps: the default property yields the integer 7, which is then turned into text.
  ASSERT_EQ(S_OK, VariantChangeType(&result.v, &object.v, 0, VT_BSTR));
  EXPECT_EQ(std::u16string(u"7"), std::u16string(result.v.bstrVal));
  // With this flag the default property is not consulted, and an object by itself has no integer
  // value.
  EXPECT_EQ(DISP_E_TYPEMISMATCH, VariantChangeType(&result.v, &object.v, VARIANT_NOVALUEPROP, VT_I4));
  ASSERT_EQ(S_OK, VariantChangeType(&result.v, &object.v, 0, VT_UNKNOWN));
  EXPECT_EQ(static_cast<IUnknown*>(&seven), result.v.punkVal);
  // One reference for the test, one for the source variant and one for the result. Asking for
  // VT_UNKNOWN hands over the object itself, not its value.
  EXPECT_EQ(3u, seven.references);
}

}  // namespace
