// System messages in the words of a Chinese Windows, message strings with inserts, and the memory blocks that
// FormatMessage and the clipboard-style callers use.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// Checks the texts FormatMessageA produces, through two helpers that turn a zero length into
// "<failed>". SystemMessage looks up a system code, lets the call allocate the text and gives the
// block back with LocalFree; FromString expands a format with variable arguments into a buffer of
// its own. Tests that expect a failure read GetLastError right after the helper returns. The last
// test turns to GlobalAlloc blocks and how their locks are counted.
std::string SystemMessage(DWORD code, DWORD language = 0) {
  char* text = nullptr;
  DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer that the
  // call fills in, hence the cast; the size 0 is then only a minimum.
  DWORD length = FormatMessageA(flags, nullptr, code, language, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (length == 0) return "<failed>";
  std::string message(text, length);
  // LocalFree returns null when the block was freed.
  EXPECT_EQ(nullptr, LocalFree(text));
  return message;
}

std::string FromString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char buffer[256];
  // Without FORMAT_MESSAGE_ARGUMENT_ARRAY the last argument is a pointer to a va_list.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_STRING, format, 0, 0, buffer, sizeof buffer, &args);
  va_end(args);
  return length ? std::string(buffer, length) : "<failed>";
}

}  // namespace

TEST(SystemMessages, SystemMessagesOfAChineseWindows) {
  // The HRESULT row carries the Win32 code 5 in its low 16 bits and must give the same text as the
  // plain code.
  struct Case {
    DWORD code;
    const char* text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "系统找不到指定的文件。\r\n"},
      {ERROR_ACCESS_DENIED, "拒绝访问。\r\n"},
      {ERROR_PATH_NOT_FOUND, "系统找不到指定的路径。\r\n"},
      {DWORD(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), "拒绝访问。\r\n"},
      {DWORD(E_FAIL), "未指定的错误\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, SystemMessage(c.code)) << c.code;
  EXPECT_EQ("拒绝访问。\r\n", SystemMessage(ERROR_ACCESS_DENIED, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)));
}

TEST(SystemMessages, UnknownCodesAndLanguagesFail) {
  EXPECT_EQ("<failed>", SystemMessage(0x12345));
  EXPECT_EQ(317u, GetLastError());  // ERROR_MR_MID_NOT_FOUND
  EXPECT_EQ("<failed>", SystemMessage(ERROR_ACCESS_DENIED, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)));
  EXPECT_EQ(15100u, GetLastError());  // ERROR_RESOURCE_LANG_NOT_FOUND
}

TEST(SystemMessages, CallerBuffers) {
  char small[4];
  // Four bytes cannot hold the message and its terminator, so the call must fail and not cut the
  // text short.
  EXPECT_EQ(0u, FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                               0, small, sizeof small, nullptr));
  EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
}

TEST(SystemMessages, Inserts) {
  // A bare %1 takes a string, a format between '!' replaces that default, and %n becomes "\r\n".
  EXPECT_EQ("文件 a.txt 第 12 行\r\n", FromString("文件 %1 第 %2!d! 行%n", "a.txt", 12));
  EXPECT_EQ("100% [  7]", FromString("100%% [%1!3d!]", 7));
  // %0 ends the message, so "tail" is dropped and no line break is added.
  EXPECT_EQ("head", FromString("head%0tail"));
  EXPECT_EQ("图层 -5 ff", FromString("%1!S! %2!I64d! %3!x!", u"\u56FE\u5C42", -5LL, 255));

  DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>("second"), reinterpret_cast<DWORD_PTR>("first")};
  char buffer[64];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%2 %1", 0, 0, buffer,
                                sizeof buffer, reinterpret_cast<va_list*>(array));
  // Inserts are picked by number: %2 comes first in the format and takes the second array element,
  // "first".
  EXPECT_EQ("first second", std::string(buffer, length));

  length = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, "%1 stays", 0, 0, buffer,
                          sizeof buffer, nullptr);
  EXPECT_EQ("%1 stays", std::string(buffer, length));
}

TEST(MemoryBlocks, GlobalBlocksCountTheirLocks) {
  HGLOBAL block = GlobalAlloc(GHND, 16);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(16u, GlobalSize(block));
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(nullptr, bytes);
  EXPECT_EQ(0, bytes[15]);  // zero-initialised
  // A second lock returns the same address and raises the count to 2, so two unlocks are needed.
  EXPECT_EQ(bytes, GlobalLock(block));
  EXPECT_TRUE(GlobalUnlock(block));   // still locked once
  EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
  // GlobalUnlock also returns false on failure; NO_ERROR is what shows that the count reached
  // zero.
  EXPECT_EQ(DWORD(NO_ERROR), GetLastError());
  EXPECT_EQ(nullptr, GlobalFree(block));
}
