// CryptoAPI hashing: MD5 in pieces, the size queries, and the base provider's refusals.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Two lower-case digits for each byte, with the leading zero kept, so 16 bytes give 32 characters.
// The third char of the scratch buffer is for the terminator.
std::string Hex(const BYTE* bytes, DWORD size) {
  std::string text;
  char two[3];
  for (DWORD i = 0; i < size; ++i) {
    snprintf(two, sizeof two, "%02x", bytes[i]);
    text += two;
  }
  return text;
}

TEST(CryptHash, Md5InPiecesEqualsMd5AtOnce) {
  HCRYPTPROV prov = 0;
  ASSERT_TRUE(CryptAcquireContextA(&prov, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  HCRYPTHASH hash = 0;
  ASSERT_TRUE(CryptCreateHash(prov, CALG_MD5, 0, 0, &hash));
  ASSERT_TRUE(CryptHashData(hash, (const BYTE*)"message ", 8, 0));
  ASSERT_TRUE(CryptHashData(hash, (const BYTE*)"digest", 6, 0));

  DWORD size = 0;
  DWORD sizeLength = sizeof size;
  ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHSIZE, (BYTE*)&size, &sizeLength, 0));
  EXPECT_EQ(16u, size);
  BYTE value[16];
  // A buffer of 8 bytes is too small for the value: the call fails and replaces the 8 with the 16
  // it needs. This failure must not spoil the hash, as the value is read from it just below.
  DWORD small = 8;
  EXPECT_FALSE(CryptGetHashParam(hash, HP_HASHVAL, value, &small, 0));
  EXPECT_EQ((DWORD)ERROR_MORE_DATA, GetLastError());
  EXPECT_EQ(16u, small);
  DWORD length = sizeof value;
  ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &length, 0));
  EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", Hex(value, length));
  // The value is final: more data is refused, and reading it again answers the same.
  EXPECT_FALSE(CryptHashData(hash, (const BYTE*)"x", 1, 0));
  EXPECT_EQ((DWORD)NTE_BAD_HASH_STATE, GetLastError());
  ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &length, 0));
  EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", Hex(value, length));

  // The first call ends the handle's life, so the second must be refused as a bad hash.
  EXPECT_TRUE(CryptDestroyHash(hash));
  EXPECT_FALSE(CryptDestroyHash(hash));
  EXPECT_EQ((DWORD)NTE_BAD_HASH, GetLastError());
  EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

TEST(CryptHash, WhatTheProviderCannotDoFails) {
  HCRYPTPROV prov = 0;
  // Without CRYPT_VERIFYCONTEXT a named container has to exist already. Hashing needs no stored
  // keys, so the next call asks for none and succeeds.
  EXPECT_FALSE(CryptAcquireContextA(&prov, "container", NULL, PROV_RSA_FULL, 0));
  EXPECT_EQ((DWORD)NTE_BAD_KEYSET, GetLastError());
  ASSERT_TRUE(CryptAcquireContextA(&prov, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  HCRYPTHASH hash = 0;
  // The context is valid here, so the algorithm alone causes the refusal.
  EXPECT_FALSE(CryptCreateHash(prov, 0x8004 /* SHA-1 */, 0, 0, &hash));
  EXPECT_EQ((DWORD)NTE_BAD_ALGID, GetLastError());
  EXPECT_TRUE(CryptReleaseContext(prov, 0));
  EXPECT_FALSE(CryptCreateHash(prov, CALG_MD5, 0, 0, &hash));  // a released context
}

}  // namespace
