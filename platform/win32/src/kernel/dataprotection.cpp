// CryptProtectData for the current user: XChaCha20-Poly1305 (libsodium) under a random key of the user. The key is
// made on first use in a file of mode 0600 (PLATFORM_USER_KEY_FILE, else "userkey" in the platform's configuration
// folder) and refused when others may read it. A blob is: version, the key's digest, nonce, then the sealed
// description and data; the header and the optional entropy are authenticated with it, so a damaged blob, plain
// text or other entropy fail, and a blob of another key is told apart by its digest.
#include <errno.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pflog.h"
#include "settingsstore.h"
#include "windows.h"

namespace {

constexpr DWORD kBlobVersion = 1;
constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kMacBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kKeyIdBytes = 16;
// 4 bytes of version, 16 of key digest and 24 of nonce make 44. CryptProtectData and
// CryptUnprotectData both find the fields by these offsets, so a change of layout needs a new
// kBlobVersion.
constexpr size_t kHeaderBytes = sizeof(DWORD) + kKeyIdBytes + kNonceBytes;
// Any permission bit for group or others.
constexpr mode_t kOthersMayTouch = 077;

using Bytes = std::vector<unsigned char>;

// The user's key, wiped when it goes.
class UserKey {
 public:
  UserKey() { sodium_memzero(key_, sizeof key_); }
  ~UserKey() { sodium_memzero(key_, sizeof key_); }
  // Not copyable, so the key bytes stay in the one array that the destructor wipes.
  UserKey(const UserKey&) = delete;
  UserKey& operator=(const UserKey&) = delete;
  unsigned char* data() { return key_; }
  const unsigned char* data() const { return key_; }
  // A hash of a fixed text keyed with the user's key: it identifies the key without revealing it.
  // Changing the text or the length would make existing blobs look as if they belonged to another
  // key.
  void Id(unsigned char id[kKeyIdBytes]) const {
    static const unsigned char kContext[] = "user key id";
    crypto_generichash(id, kKeyIdBytes, kContext, sizeof kContext - 1, key_, sizeof key_);
  }

 private:
  unsigned char key_[kKeyBytes];
};

// An empty variable counts as unset.
std::string KeyFile() {
  const char* overridden = std::getenv("PLATFORM_USER_KEY_FILE");
  return overridden != nullptr && *overridden ? overridden : pfstore::ConfigFolder() + "/userkey";
}

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

bool ReadKey(const std::string& path, int fd, UserKey& key) {
  struct stat status {};
  // Owner and mode are taken from the open descriptor, so they belong to the very file that is
  // read below, even if the path is replaced meanwhile.
  if (fstat(fd, &status) != 0) return Fail(pfstore::Win32ErrorFromErrno(errno));
  if (status.st_uid != getuid() || (status.st_mode & kOthersMayTouch) != 0) {
    PfLog("CryptProtectData: the key file %s may be read by others; it is not used", path.c_str());
    return Fail(ERROR_ACCESS_DENIED);
  }
  // The size must match exactly: a longer file is refused just like a truncated one.
  if (status.st_size != off_t(kKeyBytes) || pread(fd, key.data(), kKeyBytes, 0) != ssize_t(kKeyBytes)) {
    PfLog("CryptProtectData: the key file %s is damaged", path.c_str());
    return Fail(NTE_BAD_KEY_STATE);
  }
  return true;
}

// A new key goes to a temporary file first and is linked in place, so two processes making it at once agree on
// the one that was linked first.
bool MakeKey(const std::string& path) {
  DWORD error = ERROR_SUCCESS;
  // The key's folder is the user's alone, whatever umask the user runs under.
  if (!pfstore::MakeFolders(pfstore::ParentFolder(path), error, 0700)) return Fail(error);
  const std::string temporary = path + ".new" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(pfstore::Win32ErrorFromErrno(errno));
  UserKey key;
  crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
  // The mode given to open is ignored for a leftover file and narrowed by the umask, hence fchmod.
  // fsync comes before the link, so the final name doesn't appear before the key's bytes are on
  // disk.
  const bool written =
      fchmod(fd, 0600) == 0 && write(fd, key.data(), kKeyBytes) == ssize_t(kKeyBytes) && fsync(fd) == 0;
  // Kept now because close and unlink may change errno.
  const int writeError = errno;
  close(fd);
  // link, unlike rename, doesn't replace an existing file. EEXIST therefore means another process
  // was first, which counts as success: LoadKey opens the path again and reads that process's key
  // instead of this one.
  const bool linked = written && (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
  const int linkError = errno;
  unlink(temporary.c_str());
  if (!written) return Fail(pfstore::Win32ErrorFromErrno(writeError));
  if (!linked) return Fail(pfstore::Win32ErrorFromErrno(linkError));
  return true;
}

// Protecting passes `makeMissing`; unprotecting does not, since a fresh key could open no existing
// blob. sodium_init returns 1 when it has already run, so only a negative result is a failure.
bool LoadKey(UserKey& key, bool makeMissing) {
  if (sodium_init() < 0) return Fail(ERROR_GEN_FAILURE);
  const std::string path = KeyFile();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && makeMissing) {
    if (!MakeKey(path)) return false;
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    // Without a key nothing was ever protected for this user here.
    return Fail(errno == ENOENT ? DWORD(NTE_BAD_KEY_STATE) : pfstore::Win32ErrorFromErrno(errno));
  }
  const bool read = ReadKey(path, fd, key);
  close(fd);
  return read;
}

// Other flags pass without effect, and so does a prompt structure whose flags are zero.
bool CheckOptions(DWORD flags, const CRYPTPROTECT_PROMPTSTRUCT* prompt) {
  if (flags & CRYPTPROTECT_LOCAL_MACHINE) {
    PfLog("CryptProtectData: there is no machine-wide key here");
    return Fail(ERROR_NOT_SUPPORTED);
  }
  if (prompt != nullptr && prompt->dwPromptFlags != 0) {
    PfLog("CryptProtectData: there is no desktop to prompt on");
    return Fail(ERROR_NOT_SUPPORTED);
  }
  return true;
}

// Both directions must build the same bytes here, or decryption fails. A null entropy and an empty
// one both add nothing, so they are interchangeable.
Bytes AdditionalData(const unsigned char* header, const DATA_BLOB* entropy) {
  Bytes data(header, header + kHeaderBytes);
  if (entropy != nullptr && entropy->pbData != nullptr) {
    data.insert(data.end(), entropy->pbData, entropy->pbData + entropy->cbData);
  }
  return data;
}

// Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01. GetDword
// is the inverse.
void PutDword(unsigned char* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

DWORD GetDword(const unsigned char* at) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

// The sealed part: the description's length in WCHARs, the description (UTF-16LE), then the data.
Bytes Payload(LPCWSTR description, const DATA_BLOB& data) {
  // A null description is stored like an empty one, with length 0, and comes back as an empty
  // string.
  DWORD length = 0;
  while (description != nullptr && description[length] != 0) ++length;
  // A description of 2 characters with 3 bytes of data gives 4 + 4 + 3 = 11 bytes. The
  // description's terminating zero is not stored; GiveDescription adds it again.
  Bytes payload(sizeof(DWORD) + 2 * size_t(length));
  PutDword(payload.data(), length);
  for (DWORD i = 0; i < length; ++i) {
    payload[sizeof(DWORD) + 2 * i] = static_cast<unsigned char>(description[i] & 0xFF);
    payload[sizeof(DWORD) + 2 * i + 1] = static_cast<unsigned char>(description[i] >> 8);
  }
  if (data.cbData != 0) payload.insert(payload.end(), data.pbData, data.pbData + data.cbData);
  return payload;
}

// At least one byte is requested, so empty data still gets a real pointer and null means only that
// memory ran out. The caller of the API owns the copy and releases it with LocalFree.
BYTE* LocalCopy(const unsigned char* bytes, size_t size) {
  BYTE* copy = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, size != 0 ? size : 1));
  if (copy != nullptr && size != 0) std::memcpy(copy, bytes, size);
  return copy;
}

// The caller must already have checked that `length` characters fit in the payload. A null
// `description` means the text isn't wanted and counts as success.
bool GiveDescription(const Bytes& payload, DWORD length, LPWSTR* description) {
  if (description == nullptr) return true;
  auto* text = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, (size_t(length) + 1) * sizeof(WCHAR)));
  if (text == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  for (DWORD i = 0; i < length; ++i) {
    text[i] = WCHAR(payload[sizeof(DWORD) + 2 * i] | (payload[sizeof(DWORD) + 2 * i + 1] << 8));
  }
  text[length] = 0;
  *description = text;
  return true;
}

}  // namespace

BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID /*pvReserved*/,
                      CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut) {
  if (pDataIn == nullptr || pDataOut == nullptr || (pDataIn->cbData != 0 && pDataIn->pbData == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  UserKey key;
  // The options come first, so a refused request doesn't create a key file.
  if (!CheckOptions(dwFlags, pPromptStruct) || !LoadKey(key, true)) return FALSE;
  Bytes payload = Payload(szDataDescr, *pDataIn);
  Bytes blob(kHeaderBytes + payload.size() + kMacBytes);
  PutDword(blob.data(), kBlobVersion);
  key.Id(blob.data() + sizeof(DWORD));
  // A fresh random nonce for each blob: one must not repeat under the same key, and it makes equal
  // inputs give different blobs.
  randombytes_buf(blob.data() + sizeof(DWORD) + kKeyIdBytes, kNonceBytes);
  // Copies the header, so the version, digest and nonce must all be in place by now.
  const Bytes additional = AdditionalData(blob.data(), pOptionalEntropy);
  unsigned long long sealed = 0;
  // The output is the payload's length plus the 16-byte tag, which fills the blob exactly: an
  // 11-byte payload makes 44 + 11 + 16 = 71 bytes.
  crypto_aead_xchacha20poly1305_ietf_encrypt(blob.data() + kHeaderBytes, &sealed, payload.data(), payload.size(),
                                             additional.data(), additional.size(), nullptr,
                                             blob.data() + sizeof(DWORD) + kKeyIdBytes, key.data());
  sodium_memzero(payload.data(), payload.size());
  BYTE* out = LocalCopy(blob.data(), blob.size());
  if (out == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  pDataOut->pbData = out;
  pDataOut->cbData = DWORD(blob.size());
  return TRUE;
}

BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, PVOID /*pvReserved*/,
                        CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut) {
  if (pDataIn == nullptr || pDataOut == nullptr || (pDataIn->cbData != 0 && pDataIn->pbData == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (!CheckOptions(dwFlags, pPromptStruct)) return FALSE;
  const unsigned char* blob = pDataIn->pbData;
  const size_t size = pDataIn->cbData;
  // The minimum is 44 + 4 + 16 = 64 bytes. It is tested before the version is read, keeps the
  // payload size below from wrapping, and guarantees that the payload holds its length field.
  if (size < kHeaderBytes + sizeof(DWORD) + kMacBytes || GetDword(blob) != kBlobVersion) {
    return Fail(ERROR_INVALID_DATA);
  }
  UserKey key;
  if (!LoadKey(key, false)) return FALSE;
  unsigned char id[kKeyIdBytes];
  key.Id(id);
  // Compared before decrypting, so a blob of another key gets its own error instead of the one for
  // damaged data or wrong entropy.
  if (sodium_memcmp(id, blob + sizeof(DWORD), kKeyIdBytes) != 0) return Fail(DWORD(NTE_BAD_KEY_STATE));
  const Bytes additional = AdditionalData(blob, pOptionalEntropy);
  Bytes payload(size - kHeaderBytes - kMacBytes);
  unsigned long long opened = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(payload.data(), &opened, nullptr, blob + kHeaderBytes,
                                                 size - kHeaderBytes, additional.data(), additional.size(),
                                                 blob + sizeof(DWORD) + kKeyIdBytes, key.data()) != 0) {
    return Fail(ERROR_INVALID_DATA);
  }
  const DWORD length = GetDword(payload.data());
  // Computed as size_t so that doubling a large 32-bit length doesn't wrap on a 64-bit host, then
  // checked against the payload before anything is read by it.
  const size_t dataAt = sizeof(DWORD) + 2 * size_t(length);
  if (dataAt > payload.size()) return Fail(ERROR_INVALID_DATA);
  BYTE* out = LocalCopy(payload.data() + dataAt, payload.size() - dataAt);
  if (out == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  // The last step that can fail, so only the data copy needs freeing. `pDataOut` is written after
  // it and stays untouched on failure.
  if (!GiveDescription(payload, length, ppszDataDescr)) {
    LocalFree(out);
    return FALSE;
  }
  pDataOut->pbData = out;
  pDataOut->cbData = DWORD(payload.size() - dataAt);
  sodium_memzero(payload.data(), payload.size());
  return TRUE;
}
