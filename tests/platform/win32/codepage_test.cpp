// Code page 936 conversions to and from UTF-16: sizes, buffers, invalid input and default characters.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The helpers convert in two calls, one with no buffer to get the size and one to fill it, and
// expect both to agree. ToWide passes -1, so the terminator is converted and counted, then
// dropped; even an empty text gives size 1, which leaves 0 to mean failure, returned as
// "<failed>". The tests use them for whole strings and call the API directly where lengths, small
// buffers or error codes matter.
std::u16string ToWide(const char* text, UINT codePage = CP_ACP, DWORD flags = 0) {
  int size = MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0);
  if (size == 0) return u"<failed>";
  std::u16string wide(size_t(size), u'\0');
  EXPECT_EQ(size, MultiByteToWideChar(codePage, flags, text, -1, wide.data(), size));
  wide.pop_back();  // the converted terminator
  return wide;
}

// The explicit length means no terminator is converted, so none has to be removed. The default
// character and its flag go to both calls, since a replacement can change the size.
std::string ToAnsi(const std::u16string& wide, UINT codePage = CP_ACP, BOOL* usedDefault = nullptr,
                   const char* defaultChar = nullptr) {
  int size = WideCharToMultiByte(codePage, 0, wide.c_str(), int(wide.size()), nullptr, 0, defaultChar, usedDefault);
  std::string text(size_t(size), '\0');
  EXPECT_EQ(size, WideCharToMultiByte(codePage, 0, wide.c_str(), int(wide.size()), text.data(), size, defaultChar,
                                      usedDefault));
  return text;
}

}  // namespace

TEST(CodePage, AnsiIs936) {
  EXPECT_EQ(936u, GetACP());
  CPINFO info{};
  ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
  EXPECT_EQ(2u, info.MaxCharSize);
  // Lead bytes are listed as pairs of first and last, so these two entries give the range 0x81 to
  // 0xFE.
  EXPECT_EQ(0x81, info.LeadByte[0]);
  EXPECT_EQ(0xFE, info.LeadByte[1]);
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByte(0xFE));
  EXPECT_FALSE(IsDBCSLeadByte(0x80));
  // A backslash can only be a trail byte, as in the "\x81\x5C" case below, so a path must be
  // scanned by character and not by byte.
  EXPECT_FALSE(IsDBCSLeadByte('\\'));
}

TEST(CodePage, GbkAndUtf8ToUtf16) {
  struct Case {
    const char* text;
    UINT codePage;
    std::u16string wide;
  } cases[] = {
      {"图层管理", CP_ACP, u"\u56FE\u5C42\u7BA1\u7406"},
      {"\x81\x5C", 936, u"\u4E57"},  // trail byte '\'
      {"a\x80", CP_OEMCP, u"a\u20AC"},
      {u8"图层", CP_UTF8, u"\u56FE\u5C42"},
      {"", CP_ACP, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.wide, ToWide(c.text, c.codePage)) << c.text;
  EXPECT_EQ("图层管理", ToAnsi(u"\u56FE\u5C42\u7BA1\u7406"));
  EXPECT_EQ(std::string(u8"图层"), ToAnsi(u"\u56FE\u5C42", CP_UTF8));
}

TEST(CodePage, ExplicitLengthsConvertNoTerminator) {
  WCHAR wide[8] = {};
  // Four bytes are two GBK characters of two bytes each; "XYZ" lies beyond the length and is not
  // read.
  EXPECT_EQ(2, MultiByteToWideChar(CP_ACP, 0, "图层XYZ", 4, wide, 8));
  EXPECT_EQ(u"\u56FE\u5C42", std::u16string(wide, 2));
  // A length of 0 is an error, not an empty conversion.
  EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "x", 0, wide, 8));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(CodePage, SmallBuffersFail) {
  WCHAR wide[2];
  SetLastError(0);
  // With its terminator "abc" needs four units, and the buffer has two.
  EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 2));
  EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  char narrow[3];
  // Two characters of two bytes and a terminator make five bytes, and the buffer has three.
  EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, u"\u56FE\u5C42", -1, narrow, 3, nullptr, nullptr));
  EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
}

TEST(CodePage, InvalidInput) {
  // 0xFF lies just past the lead byte range and has no mapping.
  EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xFF", -1, nullptr, 0));
  EXPECT_EQ(DWORD(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
  // 0xC3 opens a two-byte sequence, but the length of 2 ends the input before its second byte.
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3", 2, nullptr, 0));
  EXPECT_EQ(DWORD(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
  // Without the flag the broken sequence becomes U+FFFD and the 'b' after it is kept. The literal
  // is split because "\xC3b" would be read as one hex escape.
  EXPECT_EQ(
      u"a\uFFFD"
      "b",
      ToWide("a\xC3"
             "b",
             CP_UTF8));
  // UTF-8 takes no flags but MB_ERR_INVALID_CHARS; unknown code pages are refused.
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", -1, nullptr, 0));
  EXPECT_EQ(DWORD(ERROR_INVALID_FLAGS), GetLastError());
  EXPECT_EQ(0, MultiByteToWideChar(1252, 0, "a", -1, nullptr, 0));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(CodePage, UnmappableCharactersTakeTheDefaultChar) {
  BOOL usedDefault = FALSE;
  EXPECT_EQ("a?b", ToAnsi(u"a\u0E01b", CP_ACP, &usedDefault));  // Thai has no GBK form
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ("a*b", ToAnsi(u"a\u0E01b", CP_ACP, &usedDefault, "*"));
  // The flag is still TRUE from the call before, so the check below shows that a conversion also
  // clears it.
  EXPECT_EQ("ab", ToAnsi(u"ab", CP_ACP, &usedDefault));
  EXPECT_FALSE(usedDefault);
  // UTF-8 has no default character.
  EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"a", -1, nullptr, 0, nullptr, &usedDefault));
  // Merely passing the flag pointer is refused for UTF-8, although "a" converts without loss.
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}
