// CMD5: RFC 1321's test suite, multi-byte text digested byte for byte, and what the object answers without a text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MD5.h"

namespace {

TEST(MD5, AnswersTheRfc1321TestSuite) {
  struct Row {
    const char* text;
    const char* digest;
  } rows[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Row& row : rows) {
    CMD5 constructed(row.text);
    EXPECT_STREQ(row.digest, constructed.getMD5Digest()) << row.text;
    CMD5 set;
    EXPECT_TRUE(set.setPlainText(row.text));
    EXPECT_STREQ(row.digest, set.getMD5Digest()) << row.text;
  }
}

TEST(MD5, DigestsMultiByteTextAsStoredAndLeavesItAlone) {
  char text[] = "中文";  // GBK bytes D6 D0 CE C4
  const std::string before(text, sizeof text);
  CMD5 md5(text);
  EXPECT_STREQ("bcce109775e8e1972e9f5fcda3e12895", md5.getMD5Digest());
  EXPECT_EQ(before, std::string(text, sizeof text));
}

TEST(MD5, WithoutATextThereIsNoDigest) {
  CMD5 empty;
  EXPECT_EQ(nullptr, empty.getMD5Digest());
  CMD5 none(nullptr);
  EXPECT_EQ(nullptr, none.getMD5Digest());
  // A null text is refused and drops the digest of the text before it.
  CMD5 md5("abc");
  EXPECT_FALSE(md5.setPlainText(nullptr));
  EXPECT_EQ(nullptr, md5.getMD5Digest());
}

TEST(MD5, CopiesKeepTheirOwnDigest) {
  CMD5 first("abc");
  CMD5 copy(first);
  first.setPlainText("a");
  EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", copy.getMD5Digest());
  copy = first;
  EXPECT_STREQ("0cc175b9c0f1b6a831c399e269772661", copy.getMD5Digest());
}

}  // namespace
