// BSTR layout and lengths: the byte count before the text, the terminator after it, and zeros inside it.
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Allocates strings with the SysAlloc functions, then checks their text, their two length
// functions and the raw bytes around the pointer. The helper here steps back four bytes from the
// text to the stored count, and copies it out with memcpy so that the read needs no aligned or
// aliased DWORD access. The string tests free what they allocate. The last test passes blocks
// between malloc and the COM task allocator instead.
DWORD PrefixOf(BSTR bstr) {
  DWORD count;
  std::memcpy(&count, reinterpret_cast<const char*>(bstr) - sizeof(DWORD), sizeof count);
  return count;
}

TEST(Bstr, CountsBytesBeforeTheTextAndEndsWithAZeroCharacter) {
  // Five units are declared but only 4 are passed on, so the terminator checked at bstr[4] comes
  // from the allocation, not from this array.
  const char16_t withZeros[] = {u'a', 0, u'b', u'中', 0};
  BSTR bstr = SysAllocStringLen(withZeros, 4);
  ASSERT_NE(nullptr, bstr);
  EXPECT_EQ(8u, PrefixOf(bstr));
  EXPECT_EQ(4u, SysStringLen(bstr));
  EXPECT_EQ(8u, SysStringByteLen(bstr));
  EXPECT_EQ(0, std::memcmp(withZeros, bstr, 8)) << "the zero inside the text is kept";
  EXPECT_EQ(0, bstr[4]);
  SysFreeString(bstr);

  bstr = SysAllocString(u"abc");
  EXPECT_EQ(3u, SysStringLen(bstr));
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(bstr));
  SysFreeString(bstr);
}

TEST(Bstr, ByteLengthMayBeOdd) {
  BSTR bstr = SysAllocStringByteLen("xyz", 3);
  ASSERT_NE(nullptr, bstr);
  EXPECT_EQ(3u, SysStringByteLen(bstr));
  // Three bytes hold one whole two-byte character, so 3 / 2 gives 1.
  EXPECT_EQ(1u, SysStringLen(bstr));
  const char* bytes = reinterpret_cast<const char*>(bstr);
  EXPECT_EQ(std::string("xyz"), std::string(bytes, 3));
  EXPECT_EQ(0, bytes[3]);
  EXPECT_EQ(0, bytes[4]);
  SysFreeString(bstr);
}

TEST(Bstr, NullSourcesAndNullStrings) {
  EXPECT_EQ(nullptr, SysAllocString(nullptr));
  EXPECT_EQ(0u, SysStringLen(nullptr));
  EXPECT_EQ(0u, SysStringByteLen(nullptr));
  SysFreeString(nullptr);

  // Without a source the text is allocated (zeroed here) and terminated.
  BSTR blank = SysAllocStringLen(nullptr, 5);
  ASSERT_NE(nullptr, blank);
  EXPECT_EQ(5u, SysStringLen(blank));
  EXPECT_EQ(0, blank[5]);
  SysFreeString(blank);

  BSTR empty = SysAllocString(u"");
  ASSERT_NE(nullptr, empty) << "an empty BSTR is not a null BSTR";
  EXPECT_EQ(0u, SysStringLen(empty));
  SysFreeString(empty);
}

TEST(Bstr, ReallocationMayReadFromTheOldString) {
  BSTR bstr = SysAllocString(u"hello world");
  // The source points into the string being replaced, so the five characters must be copied before
  // the old block is freed.
  ASSERT_TRUE(SysReAllocStringLen(&bstr, bstr + 6, 5));
  EXPECT_EQ(std::u16string(u"world"), std::u16string(bstr, SysStringLen(bstr)));
  ASSERT_TRUE(SysReAllocString(&bstr, u"longer than before"));
  EXPECT_EQ(18u, SysStringLen(bstr));
  EXPECT_EQ(std::u16string(u"longer than before"), std::u16string(bstr));
  SysFreeString(bstr);
}

TEST(TaskMemory, SharesTheCRuntimeAllocator) {
  // Item lists from the folder browser are malloc'ed and handed back to CoTaskMemFree.
  void* fromMalloc = std::malloc(16);
  CoTaskMemFree(fromMalloc);
  auto* grown = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(nullptr, grown);
  std::memcpy(grown, "abc", 4);
  grown = static_cast<char*>(CoTaskMemRealloc(grown, 4096));
  ASSERT_NE(nullptr, grown);
  EXPECT_STREQ("abc", grown);
  // Freeing with the C runtime is valid only while both allocators are the same one.
  std::free(grown);
}

}  // namespace
