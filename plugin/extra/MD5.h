// CMD5: the MD5 digest (RFC 1321) of a zero-terminated text, as 32 lower-case hexadecimal characters.
#pragma once

#include <windows.h>

#include "KorvelExport.h"

class KORVEL_API CMD5 {
 public:
  static constexpr int DIGEST_BYTES = 16;
  static constexpr int DIGEST_TEXT_LENGTH = 2 * DIGEST_BYTES;

  CMD5();
  // Digests the text at once; a null text leaves the object without a digest.
  explicit CMD5(const char* plainText);
  CMD5(const CMD5& other) = default;
  CMD5& operator=(const CMD5& other) = default;
  virtual ~CMD5();

  // Keeps the pointer (not a copy) and digests the text; false, and no digest, for a null text or when the
  // digest cannot be computed.
  bool setPlainText(const char* plainText);
  // The digest text, owned by the object until the next computation; null while there is none.
  const char* getMD5Digest();

 private:
  bool calcDigest();

  bool m_bValid;
  BYTE m_digest[DIGEST_BYTES];
  char m_szDigest[DIGEST_TEXT_LENGTH + 1];
  const char* m_pPlainText;
};
