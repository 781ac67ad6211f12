// SAFEARRAY: bounds kept last dimension first, the first index varying fastest, owned elements, locks.
#include <objbase.h>

#include <gtest/gtest.h>

#include "ComTestObjects.h"

namespace {

// Exercises SAFEARRAYs through creation, element access, copying and destruction, and checks
// results both by index and in the raw data. Bounds are given in declaration order, while the
// record stores them reversed. Access to the raw data locks the array, so it must be ended before
// the array can be destroyed. Arrays of texts or interfaces own their elements, which the later
// tests show by freeing the originals and counting references.
TEST(SafeArray, TwoDimensionsLayOutTheFirstIndexFastest) {
  SAFEARRAYBOUND bounds[2] = {{3, 0}, {2, 10}};  // a(0..2, 10..11)
  SAFEARRAY* psa = SafeArrayCreate(VT_R8, 2, bounds);
  ASSERT_NE(nullptr, psa);
  EXPECT_EQ(2u, SafeArrayGetDim(psa));
  EXPECT_EQ(8u, SafeArrayGetElemsize(psa));
  EXPECT_EQ(2u, psa->rgsabound[0].cElements) << "the record keeps the last dimension first";
  LONG low, high;
  ASSERT_EQ(S_OK, SafeArrayGetLBound(psa, 2, &low));
  ASSERT_EQ(S_OK, SafeArrayGetUBound(psa, 2, &high));
  EXPECT_EQ(10, low);
  EXPECT_EQ(11, high);
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetLBound(psa, 3, &low));
  VARTYPE vt;
  ASSERT_EQ(S_OK, SafeArrayGetVartype(psa, &vt));
  EXPECT_EQ(VT_R8, vt);

  for (LONG c = 0; c < 3; ++c) {
    for (LONG r = 10; r < 12; ++r) {
      LONG at[2] = {c, r};
      // The value spells its own indices, so a(1, 11) holds 1 * 100 + 11 = 111 and a misplaced
      // element is recognisable.
      double value = c * 100 + r;
      ASSERT_EQ(S_OK, SafeArrayPutElement(psa, at, &value));
    }
  }
  double* data = nullptr;
  ASSERT_EQ(S_OK, SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)));
  EXPECT_EQ(111.0, data[1 + 3 * 1]) << "a(1, 11) at c + 3 * (r - 10)";
  // Destroying now would leave data pointing at freed memory, so the lock makes the call fail and
  // the array stays usable.
  EXPECT_EQ(DISP_E_ARRAYISLOCKED, SafeArrayDestroy(psa));
  ASSERT_EQ(S_OK, SafeArrayUnaccessData(psa));
  // The lock count is already back at 0, so one more unlock has nothing to undo.
  EXPECT_EQ(E_UNEXPECTED, SafeArrayUnlock(psa));

  LONG outside[2] = {3, 10};
  double value;
  EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetElement(psa, outside, &value));
  EXPECT_EQ(S_OK, SafeArrayDestroy(psa));
}

TEST(SafeArray, TextElementsAreCopiedInAndOut) {
  // Two elements from lower bound 1: index 1 is the first slot, copied[0] in the raw data below.
  SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 1, 2);
  ASSERT_NE(nullptr, psa);
  BSTR original = SysAllocString(u"one");
  LONG first = 1;
  ASSERT_EQ(S_OK, SafeArrayPutElement(psa, &first, original));
  // Freed before the element is read back, so the array must hold a copy of its own.
  SysFreeString(original);
  BSTR out = nullptr;
  ASSERT_EQ(S_OK, SafeArrayGetElement(psa, &first, &out));
  EXPECT_EQ(std::u16string(u"one"), std::u16string(out));
  SysFreeString(out);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(S_OK, SafeArrayCopy(psa, &copy));
  BSTR* copied = nullptr;
  ASSERT_EQ(S_OK, SafeArrayAccessData(copy, reinterpret_cast<void**>(&copied)));
  EXPECT_EQ(std::u16string(u"one"), std::u16string(copied[0]));
  EXPECT_EQ(nullptr, copied[1]);
  SafeArrayUnaccessData(copy);
  EXPECT_EQ(S_OK, SafeArrayDestroy(copy));
  EXPECT_EQ(S_OK, SafeArrayDestroy(psa));
}

TEST(SafeArray, InterfaceElementsHoldReferencesUntilDestroyedWithTheirVariant) {
  CountedObject object;
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UNKNOWN, 0, 3);
  // An interface element is passed as the pointer itself, not as its address. Each of the three
  // puts adds a reference, taking the count from 1 to 4.
  for (LONG i = 0; i < 3; ++i) ASSERT_EQ(S_OK, SafeArrayPutElement(psa, &i, static_cast<IUnknown*>(&object)));
  EXPECT_EQ(4u, object.references);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_UNKNOWN;
  // The variant takes over the array, so clearing it destroys the array and no SafeArrayDestroy
  // follows.
  v.parray = psa;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(S_OK, VariantCopy(&copy, &v));
  // The copied array holds three references of its own, 4 + 3 = 7. Clearing the copy returns to 4,
  // and clearing the original to 1.
  EXPECT_EQ(7u, object.references);
  EXPECT_EQ(S_OK, VariantClear(&copy));
  EXPECT_EQ(S_OK, VariantClear(&v));
  EXPECT_EQ(1u, object.references);
}

TEST(SafeArray, RefusesTypesWithoutElements) {
  SAFEARRAYBOUND bound = {1, 0};
  EXPECT_EQ(nullptr, SafeArrayCreate(VT_EMPTY, 1, &bound));
  EXPECT_EQ(nullptr, SafeArrayCreate(VT_NULL, 1, &bound));
  // Here the element type is valid and the dimension count of zero is the reason for refusal.
  EXPECT_EQ(nullptr, SafeArrayCreate(VT_R8, 0, &bound));
}

}  // namespace
