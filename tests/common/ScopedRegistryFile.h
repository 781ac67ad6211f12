// A registry of a test's own: PLATFORM_REGISTRY_FILE points into a temporary folder for the object's life, and
// values are written there directly through the registry functions.
#pragma once

#include <windows.h>

#include <string>

#include "TempDir.h"

class ScopedRegistryFile {
 public:
  ScopedRegistryFile();
  ~ScopedRegistryFile();
  ScopedRegistryFile(const ScopedRegistryFile&) = delete;
  ScopedRegistryFile& operator=(const ScopedRegistryFile&) = delete;

  // Creates the key as needed and stores the text as REG_SZ with its terminator (GBK texts).
  void SetText(HKEY root, const std::string& key, const char* name, const std::string& value) const;
  // Stores exactly the bytes given, with the type given.
  void SetRaw(HKEY root, const std::string& key, const char* name, DWORD type, const std::string& bytes) const;
  void CreateKey(HKEY root, const std::string& key) const;
  // The text value, "<none>" when it cannot be read.
  std::string Text(HKEY root, const std::string& key, const char* name) const;
  const TempDir& Folder() const { return dir_; }

 private:
  TempDir dir_;
  std::string previous_;
  bool hadPrevious_ = false;
};
