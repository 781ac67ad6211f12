// CRegister: registry reads with defaults and their buffer bounds, writes and their data sizes, each test on a
// registry file of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Register.h"
#include "TempDir.h"

namespace {

// The last part of the key is not ASCII, so key names beyond ASCII are tried in passing. The key
// does not exist when a test starts; tests that need it make it through CRegister or WriteRaw.
const char kKey[] = "Software\\Valmo\\测试";

// Every test gets its own registry file in a temporary folder.
class RegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("PLATFORM_REGISTRY_FILE");
    // Whether the variable was set is kept apart from its text, so that TearDown can tell a
    // variable set to an empty string from one that was not set. The text is copied because setenv
    // may invalidate the pointer from getenv.
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("PLATFORM_REGISTRY_FILE", dir_.HostFile("registry").c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("PLATFORM_REGISTRY_FILE", old_.c_str(), 1);
    else
      unsetenv("PLATFORM_REGISTRY_FILE");
  }

  // Writes raw data, bypassing CRegister, so that reads meet data with and without a terminator.
  static void WriteRaw(const char* name, DWORD type, const std::string& data) {
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                               NULL, &key, NULL));
    // Exactly data.size() bytes are stored. A terminator is there only when the string itself
    // holds one, as std::string("abc", 4) does.
    LONG status = ::RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                   static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
    // Checked only after the key is closed, since a failing ASSERT returns at once and would leave
    // the handle open.
    ASSERT_EQ(ERROR_SUCCESS, status);
  }

  // The stored data and its type, or "<missing>".
  static std::string ReadRaw(const char* name, DWORD* type = nullptr) {
    HKEY key = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<missing>";
    std::vector<BYTE> data(1024);
    // The size goes in as the room available and comes back as the bytes stored. A value over 1024
    // bytes fails the query and so reads as "<missing>" too.
    DWORD size = static_cast<DWORD>(data.size());
    DWORD storedType = 0;
    LONG status = ::RegQueryValueExA(key, name, NULL, &storedType, data.data(), &size);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "<missing>";
    if (type) *type = storedType;
    // Built from the size and not up to the first zero, so a stored terminator counts and can be
    // compared.
    return std::string(reinterpret_cast<const char*>(data.data()), size);
  }

  // Opens without creating, so that asking does not itself make the key.
  static bool KeyExists(const char* subKey) {
    HKEY key = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
  }

 private:
  TempDir dir_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace

TEST_F(RegisterTest, TextRoundTripStoresTheTerminator) {
  ASSERT_EQ(1, CRegister::SetRegister(HKEY_CURRENT_USER, kKey, "路径", "Z:\\opt\\综合布线"));
  DWORD type = 0;
  // The length of strlen plus 1 takes the literal's own terminator into the expected data.
  EXPECT_EQ(std::string("Z:\\opt\\综合布线", strlen("Z:\\opt\\综合布线") + 1), ReadRaw("路径", &type));
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);

  char out[64];
  // The result counts the terminator as well, as the stored size does.
  EXPECT_EQ(static_cast<int>(strlen("Z:\\opt\\综合布线")) + 1,
            CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "路径", "default", out));
  EXPECT_STREQ("Z:\\opt\\综合布线", out);
}

TEST_F(RegisterTest, TextReadsFallBackToTheDefault) {
  char out[32];
  // The result tells the two failures apart: -1 when the key cannot be opened, -2 when the key is
  // there but the value is not. Both still fill the buffer with the default.
  EXPECT_EQ(-1, CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "v", "default", out));
  EXPECT_STREQ("default", out);
  ASSERT_EQ(1, CRegister::CreateKey(HKEY_CURRENT_USER, kKey));
  // Overwrites the default left by the first read, so the second read has to write its own.
  strcpy(out, "junk");
  EXPECT_EQ(-2, CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "v", "fallback", out));
  EXPECT_STREQ("fallback", out);
}

TEST_F(RegisterTest, TextReadTerminatesDataWrittenWithoutTerminator) {
  WriteRaw("bare", REG_SZ, "abc");
  char out[16];
  // Without zeros in the buffer beforehand, the terminator can only come from the read. Three
  // stored bytes and the added one give the result 4.
  memset(out, 'x', sizeof(out));
  EXPECT_EQ(4, CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "bare", "", out));
  EXPECT_STREQ("abc", out);
}

TEST_F(RegisterTest, DwordRoundTripCreatesTheKey) {
  // The key itself is missing here; further down "other" is missing from an existing key. Both
  // give the default.
  EXPECT_EQ(7u, CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "n", static_cast<DWORD>(7)));
  EXPECT_EQ(1, CRegister::SetRegister(HKEY_CURRENT_USER, kKey, "n", static_cast<DWORD>(0x12345678)));
  DWORD type = 0;
  EXPECT_EQ(4u, ReadRaw("n", &type).size());
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  EXPECT_EQ(0x12345678u, CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "n", static_cast<DWORD>(7)));
  EXPECT_EQ(7u, CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "other", static_cast<DWORD>(7)));
  WriteRaw("wide", REG_BINARY, std::string(8, '\x01'));  // does not fit a DWORD
  EXPECT_EQ(7u, CRegister::GetRegister(HKEY_CURRENT_USER, kKey, "wide", static_cast<DWORD>(7)));
}

// One value stored raw and what GetKey should make of it. The label doubles as the value's name,
// so the cases do not overwrite each other.
struct GetKeyCase {
  const char* label;
  std::string stored;  // empty: no value
  int result;
  std::string text;  // what the buffer holds, up to its terminator
};

TEST_F(RegisterTest, GetKeyStaysInsideItsBufferAndTerminates) {
  // The edge lies at 255 bytes. 254 letters and a zero fit whole; 255 letters are accepted, but
  // the last gives way to the terminator, leaving 254; 256 bytes are refused.
  const GetKeyCase cases[] = {
      {"terminated", std::string("abc", 4), 1, "abc"},
      {"unterminated", "abc", 1, "abc"},
      {"254 and a zero", std::string(254, 'a') + '\0', 1, std::string(254, 'a')},
      {"255 unterminated", std::string(255, 'b'), 1, std::string(254, 'b')},
      {"too long", std::string(256, 'c'), 0, ""},
      {"missing", "", 0, ""},
  };
  for (const GetKeyCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (!c.stored.empty()) WriteRaw(c.label, REG_SZ, c.stored);
    // Larger than GetKey's buffer size and filled with 'x', so that a write past the limit shows.
    unsigned char out[300];
    memset(out, 'x', sizeof(out));
    EXPECT_EQ(c.result, CRegister::GetKey(HKEY_CURRENT_USER, kKey, c.label, out));
    if (c.result) {
      EXPECT_EQ(c.text, reinterpret_cast<const char*>(out));
      EXPECT_EQ('x', out[CRegister::KEY_BUFFER_SIZE]);  // nothing written past the 255 bytes
    } else {
      // On failure the buffer is left untouched: GetKey has no default to put there, unlike
      // GetRegister.
      EXPECT_EQ(std::string(300, 'x'), std::string(reinterpret_cast<const char*>(out), 300));
    }
  }
  unsigned char out[CRegister::KEY_BUFFER_SIZE];
  EXPECT_EQ(0, CRegister::GetKey(HKEY_CURRENT_USER, "Software\\Valmo\\missing", "v", out));
}

TEST_F(RegisterTest, SetKeyWritesTheTextWithinItsBuffer) {
  const unsigned char text[] = "短文本";
  EXPECT_EQ(0, CRegister::SetKey(HKEY_CURRENT_USER, kKey, "v", text));
  EXPECT_FALSE(KeyExists(kKey));  // SetKey does not create the key

  ASSERT_EQ(1, CRegister::CreateKey(HKEY_CURRENT_USER, kKey));
  ASSERT_EQ(1, CRegister::SetKey(HKEY_CURRENT_USER, kKey, "v", text));
  // sizeof counts the array's terminator, so the stored data is expected to end with a zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), sizeof(text)), ReadRaw("v"));

  std::string exact(254, 'e');
  ASSERT_EQ(1, CRegister::SetKey(HKEY_CURRENT_USER, kKey, "v", reinterpret_cast<const unsigned char*>(exact.c_str())));
  EXPECT_EQ(exact + '\0', ReadRaw("v"));

  // Only the first 255 bytes are stored, which leaves no room for a terminator. The 254 letters
  // above are the longest text that keeps its own.
  std::string longer(300, 'l');
  ASSERT_EQ(1, CRegister::SetKey(HKEY_CURRENT_USER, kKey, "v", reinterpret_cast<const unsigned char*>(longer.c_str())));
  EXPECT_EQ(std::string(255, 'l'), ReadRaw("v"));
}

TEST_F(RegisterTest, FindKeyNeedsAValueThatFits) {
  EXPECT_EQ(0, CRegister::FindKey(HKEY_CURRENT_USER, kKey, "v"));
  // 256 bytes with the terminator are still found and 257 are not, so the limit is one byte above
  // the largest value GetKey reads.
  WriteRaw("fits", REG_SZ, std::string(255, 'f') + '\0');
  WriteRaw("too long", REG_SZ, std::string(257, 'f'));
  EXPECT_EQ(1, CRegister::FindKey(HKEY_CURRENT_USER, kKey, "fits"));
  EXPECT_EQ(0, CRegister::FindKey(HKEY_CURRENT_USER, kKey, "too long"));
  EXPECT_EQ(0, CRegister::FindKey(HKEY_CURRENT_USER, kKey, "absent"));
}

TEST_F(RegisterTest, CreateKeyMakesNestedKeysOnce) {
  const char* nested = "Software\\Valmo\\a\\b\\c";
  EXPECT_FALSE(KeyExists(nested));
  // One call makes every missing level of the path, as the registry file starts without any of
  // them.
  EXPECT_EQ(1, CRegister::CreateKey(HKEY_CURRENT_USER, nested));
  EXPECT_TRUE(KeyExists(nested));
  EXPECT_EQ(1, CRegister::CreateKey(HKEY_CURRENT_USER, nested));  // an existing key opens
}
