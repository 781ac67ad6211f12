// VARIANT life cycle: the Windows layout, clearing that frees and releases, deep copies, copies through references.
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "ComTestObjects.h"

namespace {

// Checks who owns what in a VARIANT. The tests fill variants by hand, pass them to VariantClear,
// VariantCopy or VariantCopyInd, and then look at the type tag, the text pointers and the
// reference count of a CountedObject.
TEST(Variant, KeepsTheWindowsLayout) {
  EXPECT_EQ(24u, sizeof(VARIANT));
  EXPECT_EQ(8u, offsetof(VARIANT, lVal));
  EXPECT_EQ(8u, offsetof(VARIANT, bstrVal));
  EXPECT_EQ(0u, offsetof(VARIANT, decVal));
  VARIANT v;
  // The number lies beyond the tag, so writing vt afterwards must leave Lo64 at 7.
  v.decVal.Lo64 = 7;
  v.vt = VT_DECIMAL;  // vt is the decimal's reserved word
  EXPECT_EQ(VT_DECIMAL, v.decVal.wReserved);
  EXPECT_EQ(7u, v.decVal.Lo64);
}

TEST(Variant, ClearReleasesInterfacesButNotReferences) {
  CountedObject object;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = &object;
  // This reference belongs to the variant. VariantClear gives it back, which takes the count from
  // 2 to 1.
  object.AddRef();
  EXPECT_EQ(S_OK, VariantClear(&v));
  EXPECT_EQ(VT_EMPTY, v.vt);
  EXPECT_EQ(1u, object.references);

  IUnknown* held = &object;
  v.vt = VT_UNKNOWN | VT_BYREF;
  v.ppunkVal = &held;
  EXPECT_EQ(S_OK, VariantClear(&v));
  EXPECT_EQ(1u, object.references) << "a reference owns nothing";
}

TEST(Variant, ClearRefusesTypesAVariantCannotHold) {
  for (VARTYPE vt : {VARTYPE(15), VARTYPE(VT_VARIANT), VARTYPE(VT_RECORD), VARTYPE(VT_LPSTR),
                     VARTYPE(VT_ARRAY | VT_EMPTY), VARTYPE(VT_VECTOR | VT_I4)}) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    EXPECT_EQ(DISP_E_BADVARTYPE, VariantClear(&v)) << vt;
    EXPECT_EQ(vt, v.vt) << "left as it was";
  }
}

TEST(Variant, CopyDuplicatesTextsAndAddsReferences) {
  // The zero in the middle shows that the copy goes by the stored length: stopping there would
  // give 1 character, not 3.
  const char16_t withZero[] = {u'x', 0, u'y'};
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocStringLen(withZero, 3);
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(S_OK, VariantCopy(&copy, &text));
  // Two separate strings are needed because both variants are cleared later, and each clear frees
  // its own.
  EXPECT_NE(text.bstrVal, copy.bstrVal);
  ASSERT_EQ(3u, SysStringLen(copy.bstrVal));
  EXPECT_EQ(0, std::memcmp(withZero, copy.bstrVal, sizeof withZero));

  CountedObject object;
  VARIANT unknown;
  VariantInit(&unknown);
  unknown.vt = VT_UNKNOWN;
  unknown.punkVal = &object;
  ASSERT_EQ(S_OK, VariantCopy(&copy, &unknown)) << "the copy's old text is freed first";
  EXPECT_EQ(2u, object.references);
  VariantClear(&copy);
  EXPECT_EQ(1u, object.references);
  VariantClear(&text);
}

TEST(Variant, CopyIndFollowsTheReference) {
  BSTR referenced = SysAllocString(u"shared");
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BSTR | VT_BYREF;
  byRef.pbstrVal = &referenced;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(S_OK, VariantCopyInd(&copy, &byRef));
  EXPECT_EQ(VT_BSTR, copy.vt);
  EXPECT_NE(referenced, copy.bstrVal);
  EXPECT_EQ(std::u16string(u"shared"), std::u16string(copy.bstrVal));
  VariantClear(&copy);

  VARIANT inner;
  VariantInit(&inner);
  inner.vt = VT_I4;
  inner.lVal = -5;
  // byRef can be pointed elsewhere without a clear because it owns nothing; the referenced string
  // stays the test's to free at the end.
  byRef.vt = VT_VARIANT | VT_BYREF;
  byRef.pvarVal = &inner;
  ASSERT_EQ(S_OK, VariantCopyInd(&copy, &byRef));
  EXPECT_EQ(VT_I4, copy.vt);
  EXPECT_EQ(-5, copy.lVal);
  SysFreeString(referenced);
}

}  // namespace
