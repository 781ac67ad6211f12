// CMD5: the digest is computed by the system's cryptographic provider; the caller's text is only read.
#include "MD5.h"

#include <cstdio>
#include <cstring>

namespace {

// A verify-only provider context and one MD5 hash object, released together.
class CMD5Hash {
 public:
  CMD5Hash() : m_hProv(0), m_hHash(0) {
    if (::CryptAcquireContextA(&m_hProv, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        !::CryptCreateHash(m_hProv, CALG_MD5, 0, 0, &m_hHash))
      m_hHash = 0;
  }
  ~CMD5Hash() {
    if (m_hHash) ::CryptDestroyHash(m_hHash);
    if (m_hProv) ::CryptReleaseContext(m_hProv, 0);
  }
  CMD5Hash(const CMD5Hash&) = delete;
  CMD5Hash& operator=(const CMD5Hash&) = delete;

  // The hash takes at most a DWORD's worth of bytes a call.
  bool Add(const char* text, size_t length) {
    const size_t kChunk = 1u << 30;
    for (size_t done = 0; done < length; done += kChunk) {
      DWORD part = (DWORD)(length - done < kChunk ? length - done : kChunk);
      if (!::CryptHashData(m_hHash, reinterpret_cast<const BYTE*>(text + done), part, 0)) return false;
    }
    return true;
  }
  bool Value(BYTE* digest, DWORD size) { return ::CryptGetHashParam(m_hHash, HP_HASHVAL, digest, &size, 0) != FALSE; }
  bool IsReady() const { return m_hHash != 0; }

 private:
  HCRYPTPROV m_hProv;
  HCRYPTHASH m_hHash;
};

}  // namespace

CMD5::CMD5() : m_bValid(false), m_pPlainText(NULL) {
  memset(m_digest, 0, sizeof m_digest);
  memset(m_szDigest, 0, sizeof m_szDigest);
}

CMD5::CMD5(const char* plainText) : CMD5() { setPlainText(plainText); }

CMD5::~CMD5() {}

bool CMD5::setPlainText(const char* plainText) {
  m_pPlainText = plainText;
  m_bValid = plainText != NULL && calcDigest();
  return m_bValid;
}

const char* CMD5::getMD5Digest() { return m_bValid ? m_szDigest : NULL; }

bool CMD5::calcDigest() {
  CMD5Hash hash;
  BYTE digest[DIGEST_BYTES];
  if (!hash.IsReady() || !hash.Add(m_pPlainText, strlen(m_pPlainText)) || !hash.Value(digest, sizeof digest))
    return false;
  memcpy(m_digest, digest, sizeof digest);
  for (int i = 0; i < DIGEST_BYTES; ++i) snprintf(m_szDigest + 2 * i, 3, "%02x", m_digest[i]);
  return true;
}
