// GUIDs as "{...}" texts: the exact form written, round trips, and the texts refused.
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// {00000001-0000-0000-C000-000000000046}, as Windows writes it: upper case, braces, 38 characters.
TEST(GuidText, WritesTheRegistryForm) {
  OLECHAR text[39];
  EXPECT_EQ(39, StringFromGUID2(IID_IClassFactory, text, 39));
  EXPECT_EQ(std::u16string(u"{00000001-0000-0000-C000-000000000046}"), std::u16string(text));
  EXPECT_EQ(0, StringFromGUID2(IID_IClassFactory, text, 38)) << "no room for the terminator";
}

TEST(GuidText, RoundTripsRandomGuids) {
  for (int i = 0; i < 20; ++i) {
    GUID guid;
    ASSERT_EQ(S_OK, CoCreateGuid(&guid));
    LPOLESTR text = nullptr;
    ASSERT_EQ(S_OK, StringFromCLSID(guid, &text));
    CLSID back;
    EXPECT_EQ(S_OK, CLSIDFromString(text, &back));
    EXPECT_TRUE(IsEqualGUID(guid, back));
    CoTaskMemFree(text);
  }
}

TEST(GuidText, ReadsEitherCase) {
  CLSID clsid;
  ASSERT_EQ(S_OK, CLSIDFromString(u"{00020400-0000-0000-c000-000000000046}", &clsid));
  EXPECT_TRUE(IsEqualGUID(IID_IDispatch, clsid));
}

TEST(GuidText, RefusesMalformedTexts) {
  const char16_t* malformed[] = {
      u"{00020400-0000-0000-C000-00000000004}",    // one digit short
      u"{00020400-0000-0000-C000-0000000000460}",  // one digit over
      u"{00020400-0000-0000-C000-00000000004G}",   // not hexadecimal
      u"{00020400+0000-0000-C000-000000000046}",   // wrong separator
      u"{00020400-0000-0000-C000-000000000046",    // no closing brace
      u"{}",
  };
  for (const char16_t* text : malformed) {
    CLSID clsid;
    EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(text, &clsid));
    IID iid;
    EXPECT_EQ(E_INVALIDARG, IIDFromString(text, &iid));
  }
}

}  // namespace
