// CryptProtectData for the user: a round trip with description and entropy under a key made on first use (mode
// 0600), and the refusals of what does not authenticate: damaged or plain data, other entropy, another key.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "windows.h"

namespace {

using ProtectBytes = std::vector<BYTE>;

// The blob only points into the vector, which must outlive it and keep its size. The non-const
// reference also keeps temporaries out.
DATA_BLOB ProtectBlob(ProtectBytes& bytes) { return DATA_BLOB{DWORD(bytes.size()), bytes.data()}; }

// Copies an output blob and frees its memory, which the API took from LocalAlloc. The blob's
// pointer is dead afterwards, so each blob may be taken once.
ProtectBytes ProtectTake(DATA_BLOB& blob) {
  ProtectBytes bytes(blob.pbData, blob.pbData + blob.cbData);
  LocalFree(blob.pbData);
  return bytes;
}

// Gives each test a key file of its own in a temporary folder. Protect and Unprotect wrap the two
// calls with the same flags and the same treatment of entropy, so a test varies only data,
// description, entropy or key.
class DataProtection : public ::testing::Test {
 protected:
  ProtectBytes Protect(const std::string& text, LPCWSTR description, ProtectBytes* entropy) {
    ProtectBytes plain(text.begin(), text.end());
    DATA_BLOB in = ProtectBlob(plain), out{};
    // No entropy is passed on as a null pointer, not as a pointer to an empty blob.
    DATA_BLOB salt = entropy ? ProtectBlob(*entropy) : DATA_BLOB{};
    EXPECT_TRUE(CryptProtectData(&in, description, entropy ? &salt : nullptr, nullptr, nullptr,
                                 CRYPTPROTECT_UI_FORBIDDEN, &out))
        << GetLastError();
    return ProtectTake(out);
  }
  // The text, or "error <code>".
  std::string Unprotect(ProtectBytes blob, ProtectBytes* entropy, std::u16string* description = nullptr) {
    // The parameter is a copy, which gives the API writable bytes and leaves the caller's blob
    // unchanged for further attempts.
    DATA_BLOB in = ProtectBlob(blob), out{};
    DATA_BLOB salt = entropy ? ProtectBlob(*entropy) : DATA_BLOB{};
    LPWSTR text = nullptr;
    if (!CryptUnprotectData(&in, description ? &text : nullptr, entropy ? &salt : nullptr, nullptr, nullptr,
                            CRYPTPROTECT_UI_FORBIDDEN, &out)) {
      return "error " + std::to_string(GetLastError());
    }
    if (description != nullptr) {
      *description = text;
      LocalFree(text);
    }
    ProtectBytes plain = ProtectTake(out);
    return std::string(plain.begin(), plain.end());
  }

  // Must stay before key_: members are initialized in the order of declaration, and key_ takes its
  // path from dir_.
  TempDir dir_;
  ScopedEnv key_{"PLATFORM_USER_KEY_FILE", dir_.HostFile("config/userkey").c_str()};
};

}  // namespace

TEST_F(DataProtection, RoundTripKeepsDataAndDescriptionUnderAKeyOnlyTheUserReads) {
  ProtectBytes entropy{1, 2, 3};
  // The explicit length carries the secret past its embedded null; built from a plain C string it
  // would end after the nine characters of "pass'word".
  const std::string secret("pass'word\0密码", 15);
  ProtectBytes blob = Protect(secret, u"登录", &entropy);
  struct stat status {};
  ASSERT_EQ(stat(dir_.HostFile("config/userkey").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(std::string(blob.begin(), blob.end()).find("pass"), std::string::npos) << "nothing plain in the blob";

  std::u16string description;
  EXPECT_EQ(Unprotect(blob, &entropy, &description), secret);
  EXPECT_EQ(description, u"登录");
  EXPECT_NE(Protect(secret, nullptr, nullptr), Protect(secret, nullptr, nullptr)) << "a fresh nonce each time";
  // Empty data is valid input too. The variable still holds the earlier description here, so the
  // check below shows that a missing one comes back as empty text.
  EXPECT_EQ(Unprotect(Protect("", nullptr, nullptr), nullptr, &description), "");
  EXPECT_EQ(description, u"");
}

// A user whose umask lets everyone in still gets a key folder no one else may enter.
TEST_F(DataProtection, TheKeysFolderIsTheUsersAloneUnderAnyUmask) {
  // A mask of 0 takes no permission bits away, so the 0700 and 0600 below can only come from modes
  // asked for explicitly. The mask belongs to the whole process and is put back before any
  // assertion can leave the test.
  const mode_t previous = umask(0);
  Protect("secret", nullptr, nullptr);
  umask(previous);
  struct stat status {};
  ASSERT_EQ(stat(dir_.HostFile("config").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(dir_.HostFile("config/userkey").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The launcher writes the registry before it protects the login: the settings folder the registry makes first is
// the key's folder too, and stays the user's alone under any umask (the configuration folder above it as well).
TEST_F(DataProtection, TheSettingsFolderTheRegistryMakesFirstIsTheUsersAlone) {
  for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
    TempDir home;
    ScopedEnv config("XDG_CONFIG_HOME", home.HostFile("cfg").c_str());
    ScopedEnv registry("PLATFORM_REGISTRY_FILE", nullptr);
    // Takes the place of the path the fixture set, for this round of the loop.
    ScopedEnv key("PLATFORM_USER_KEY_FILE", nullptr);
    const mode_t previous = umask(mask);
    HKEY opened = nullptr;
    // Results are only stored while the mask is changed and checked once it is restored. A failure
    // to create the key is carried on in "set", and the size 4 is "C:\" with its terminator.
    const LONG created = RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Valmo", &opened);
    const LONG set =
        created == ERROR_SUCCESS ? RegSetValueExA(opened, "SYSPATH", 0, REG_SZ, (const BYTE*)"C:\\", 4) : created;
    if (opened != nullptr) RegCloseKey(opened);
    Protect("secret", nullptr, nullptr);
    umask(previous);
    EXPECT_EQ(set, ERROR_SUCCESS) << "umask " << std::oct << mask;
    for (const char* folder : {"cfg", "cfg/winplatform"}) {
      struct stat status {};
      ASSERT_EQ(stat(home.HostFile(folder).c_str(), &status), 0) << folder;
      EXPECT_EQ(status.st_mode & 0777, 0700u) << folder << ", umask " << std::oct << mask;
    }
  }
}

// Starts from one good blob and changes one thing at a time: a bit, the entropy, the length or the
// key. The unchanged blob is opened first, so the refusals cannot come from a setup that never
// worked.
TEST_F(DataProtection, WhatDoesNotAuthenticateIsRefused) {
  ProtectBytes entropy{9, 9};
  ProtectBytes other{9, 8};
  const ProtectBytes blob = Protect("secret", nullptr, &entropy);
  ProtectBytes damaged = blob;
  // Flips a single bit in the middle and keeps the length.
  damaged[damaged.size() / 2] ^= 0x40;
  const std::string plainText = "an old plain password";
  ProtectBytes plain(plainText.begin(), plainText.end());
  ProtectBytes foreign;
  {
    // The other key file is in force only inside this block. Afterwards the fixture's key is back,
    // so the foreign blob meets the wrong key and gets an error of its own, not the one for
    // invalid data.
    ScopedEnv otherKey("PLATFORM_USER_KEY_FILE", dir_.HostFile("other/userkey").c_str());
    foreign = Protect("secret", nullptr, &entropy);
  }
  const std::string invalidData = "error " + std::to_string(ERROR_INVALID_DATA);
  EXPECT_EQ(Unprotect(blob, &entropy), "secret");
  EXPECT_EQ(Unprotect(damaged, &entropy), invalidData);
  EXPECT_EQ(Unprotect(plain, &entropy), invalidData);
  EXPECT_EQ(Unprotect(blob, &other), invalidData);
  EXPECT_EQ(Unprotect(blob, nullptr), invalidData);
  EXPECT_EQ(Unprotect(ProtectBytes(blob.begin(), blob.end() - 1), &entropy), invalidData);
  EXPECT_EQ(Unprotect(foreign, &entropy), "error " + std::to_string(DWORD(NTE_BAD_KEY_STATE)));

  // Comes last, because from here on even the right key is refused: 0644 lets group and others
  // read the file.
  chmod(dir_.HostFile("config/userkey").c_str(), 0644);
  EXPECT_EQ(Unprotect(blob, &entropy), "error " + std::to_string(ERROR_ACCESS_DENIED)) << "a key others may read";
}
