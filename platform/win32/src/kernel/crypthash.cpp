// CryptoAPI hashing over OpenSSL's libcrypto (EVP): verify-only provider contexts and MD5 hash objects, with the
// handles and error codes of the base provider.
#include <openssl/evp.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "pflog.h"
#include "windows.h"

namespace {

// Lets unique_ptr release the context, so the early returns in CryptCreateHash need no cleanup of
// their own.
struct EvpContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// A digest context can be finalised just once, so the first read of the value stores it here and
// later reads copy the stored bytes.
struct HashObject {
  std::unique_ptr<EVP_MD_CTX, EvpContextFree> context;
  ALG_ID algorithm = 0;
  bool finished = false;  // the value was taken: no more data
  unsigned char value[EVP_MAX_MD_SIZE] = {};
  unsigned int size = 0;
};

// Contexts and hashes by handle; handles are never reused within a process.
struct CryptTable {
  std::mutex mutex;
  // One counter serves both maps, so a hash handle can't be mistaken for a provider's; starting at
  // 1 keeps 0 from being a handle.
  ULONG_PTR next = 1;
  std::map<ULONG_PTR, bool> providers;
  std::map<ULONG_PTR, std::shared_ptr<HashObject>> hashes;
};

CryptTable& Table() {
  static CryptTable* table = new CryptTable;  // outlives modules that release handles at exit
  return *table;
}

BOOL Fail(HRESULT error) {
  SetLastError((DWORD)error);
  return FALSE;
}

// The returned reference keeps the object alive if another thread destroys the handle meanwhile.
// The lock covers the lookup alone, not later work on the object.
std::shared_ptr<HashObject> HashOf(HCRYPTHASH hash) {
  CryptTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  auto found = table.hashes.find(hash);
  return found == table.hashes.end() ? nullptr : found->second;
}

// Null `data` asks for the size: 4 is stored and the call succeeds. A buffer that is too small
// also gets the size, but with ERROR_MORE_DATA. `size` must not be null; CryptGetHashParam checks
// that first.
BOOL AnswerDword(DWORD value, BYTE* data, DWORD* size) {
  if (data && *size < sizeof value) {
    *size = sizeof value;
    return Fail(ERROR_MORE_DATA);
  }
  if (data) memcpy(data, &value, sizeof value);
  *size = sizeof value;
  return TRUE;
}

}  // namespace

BOOL CryptAcquireContextA(HCRYPTPROV* phProv, LPCSTR, LPCSTR, DWORD dwProvType, DWORD dwFlags) {
  if (!phProv) return Fail(ERROR_INVALID_PARAMETER);
  if (dwProvType != PROV_RSA_FULL) return Fail(NTE_BAD_PROV_TYPE);
  // The flags must be exactly CRYPT_VERIFYCONTEXT; a further flag beside it is refused too. The
  // container and provider names are ignored.
  if (dwFlags != CRYPT_VERIFYCONTEXT) {
    PfLog("CryptAcquireContextA: key containers do not exist here (flags 0x%08x)", (unsigned)dwFlags);
    return Fail(NTE_BAD_KEYSET);
  }
  CryptTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  *phProv = table.next++;
  // Only the key's presence matters; the stored bool is not read.
  table.providers[*phProv] = true;
  return TRUE;
}

// Hashes created under the provider stay usable, since they keep no link to it.
BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags) {
  if (dwFlags != 0) return Fail(NTE_BAD_FLAGS);
  CryptTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  if (table.providers.erase(hProv) == 0) return Fail(ERROR_INVALID_PARAMETER);
  return TRUE;
}

BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash) {
  if (!phHash) return Fail(ERROR_INVALID_PARAMETER);
  if (hKey != 0 || dwFlags != 0) return Fail(NTE_BAD_FLAGS);
  if (Algid != CALG_MD5) return Fail(NTE_BAD_ALGID);
  auto hash = std::make_shared<HashObject>();
  hash->algorithm = Algid;
  hash->context.reset(EVP_MD_CTX_new());
  if (!hash->context || EVP_DigestInit_ex(hash->context.get(), EVP_md5(), NULL) != 1) return Fail(E_OUTOFMEMORY);
  CryptTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  // The provider is checked under the same lock that registers the hash, so it can't be released
  // in between. On failure the new object is simply dropped.
  if (table.providers.count(hProv) == 0) return Fail(ERROR_INVALID_PARAMETER);
  *phHash = table.next++;
  table.hashes[*phHash] = hash;
  return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags) {
  std::shared_ptr<HashObject> hash = HashOf(hHash);
  if (!hash) return Fail(NTE_BAD_HASH);
  if (dwFlags != 0) return Fail(NTE_BAD_FLAGS);
  if (!pbData && dwDataLen != 0) return Fail(ERROR_INVALID_PARAMETER);
  if (hash->finished) return Fail(NTE_BAD_HASH_STATE);
  // An empty update is accepted, even with a null pointer, and doesn't reach the digest.
  if (dwDataLen != 0 && EVP_DigestUpdate(hash->context.get(), pbData, dwDataLen) != 1) return Fail(NTE_BAD_HASH);
  return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
  std::shared_ptr<HashObject> hash = HashOf(hHash);
  if (!hash) return Fail(NTE_BAD_HASH);
  if (!pdwDataLen || dwFlags != 0) return Fail(ERROR_INVALID_PARAMETER);
  // Taken from the context's algorithm (16 for MD5), so the size can be answered without finishing
  // the hash.
  DWORD digestSize = (DWORD)EVP_MD_CTX_get_size(hash->context.get());
  switch (dwParam) {
    case HP_ALGID:
      return AnswerDword(hash->algorithm, pbData, pdwDataLen);
    case HP_HASHSIZE:
      return AnswerDword(digestSize, pbData, pdwDataLen);
    case HP_HASHVAL:
      break;
    default:
      return Fail(NTE_BAD_TYPE);
  }
  // Neither a size query nor a buffer that is too small finishes the hash, so the caller may still
  // add data afterwards.
  if (!pbData) {
    *pdwDataLen = digestSize;
    return TRUE;
  }
  if (*pdwDataLen < digestSize) {
    *pdwDataLen = digestSize;
    return Fail(ERROR_MORE_DATA);
  }
  // From here on CryptHashData refuses more data with NTE_BAD_HASH_STATE, while the value can be
  // read again.
  if (!hash->finished) {
    if (EVP_DigestFinal_ex(hash->context.get(), hash->value, &hash->size) != 1) return Fail(NTE_BAD_HASH);
    hash->finished = true;
  }
  memcpy(pbData, hash->value, hash->size);
  *pdwDataLen = hash->size;
  return TRUE;
}

BOOL CryptDestroyHash(HCRYPTHASH hHash) {
  CryptTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  // Drops the table's reference; the context is freed once no running call holds the object any
  // more.
  if (table.hashes.erase(hHash) == 0) return Fail(NTE_BAD_HASH);
  return TRUE;
}
