// ScopedRegistryFile: the override of the registry file and direct writes through RegCreateKeyEx/RegSetValueEx.
#include "ScopedRegistryFile.h"

#include <stdlib.h>

#include <stdexcept>
#include <vector>

// Redirects the platform's registry to a file in a temporary folder, and puts the environment back
// at the end of the object's life. The former value is copied before setenv replaces it. The other
// methods open a key, do one thing and close it again, so no handle outlives a call.
ScopedRegistryFile::ScopedRegistryFile() {
  if (const char* old = getenv("PLATFORM_REGISTRY_FILE")) {
    previous_ = old;
    hadPrevious_ = true;
  }
  setenv("PLATFORM_REGISTRY_FILE", dir_.HostFile("registry.txt").c_str(), 1);
}

ScopedRegistryFile::~ScopedRegistryFile() {
  // A variable that was set but empty differs from one that was not set, hence the flag beside the
  // text.
  if (hadPrevious_) {
    setenv("PLATFORM_REGISTRY_FILE", previous_.c_str(), 1);
  } else {
    unsetenv("PLATFORM_REGISTRY_FILE");
  }
}

void ScopedRegistryFile::SetText(HKEY root, const std::string& key, const char* name, const std::string& value) const {
  // The size plus one takes in the terminating zero: "abc" is stored as 4 bytes.
  SetRaw(root, key, name, REG_SZ, std::string(value.c_str(), value.size() + 1));
}

void ScopedRegistryFile::SetRaw(HKEY root, const std::string& key, const char* name, DWORD type,
                                const std::string& bytes) const {
  HKEY handle = NULL;
  if (RegCreateKeyExA(root, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the key " + key);
  }
  LONG result = RegSetValueExA(handle, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                               static_cast<DWORD>(bytes.size()));
  // Closed before the result is checked, so that the throw leaves no open handle.
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS) throw std::runtime_error("cannot write a value of " + key);
}

void ScopedRegistryFile::CreateKey(HKEY root, const std::string& key) const {
  HKEY handle = NULL;
  if (RegCreateKeyExA(root, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the key " + key);
  }
  RegCloseKey(handle);
}

std::string ScopedRegistryFile::Text(HKEY root, const std::string& key, const char* name) const {
  HKEY handle = NULL;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  DWORD type = 0, size = 0;
  std::string text = "<none>";
  // The first query asks only for the size, the second fetches the data.
  if (RegQueryValueExA(handle, name, NULL, &type, NULL, &size) == ERROR_SUCCESS) {
    // The extra zero byte ends a value that was stored without a terminator.
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(handle, name, NULL, &type, reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS)
      text = data.data();
  }
  RegCloseKey(handle);
  return text;
}
