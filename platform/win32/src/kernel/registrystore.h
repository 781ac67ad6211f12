// The registry file: its keys and values in memory, its text format, and the lock under which a process reads or
// rewrites it. Private to the win32 library; registry.cpp builds the Reg* functions on it.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "windef.h"

namespace pfreg {

struct Value {
  std::string name;  // GBK, spelled as created; empty for the key's default value
  DWORD type = 0;
  std::string data;  // exactly the bytes stored
};

struct Key {
  std::string path;  // "HKEY_CURRENT_USER\Software\...", spelled as created
  std::vector<Value> values;

  Value* FindValue(const std::string& name);
};

// The whole registry as read from its file. Keys are found by their path without regard to case; a root key
// always exists. Paths are GBK with single '\' separators.
class Store {
 public:
  Key* Find(const std::string& path);
  // Creates the key and any missing parents; `created` tells whether the key itself is new.
  Key& Create(const std::string& path, bool& created);
  void Erase(const std::string& path);
  // Names of the direct sub-keys, in the order the registry lists them.
  std::vector<std::string> SubKeyNames(const std::string& path) const;

  // The text format; false for a file that cannot be read as a registry.
  bool Parse(const std::string& text, std::string& problem);
  std::string Format() const;

  static bool IsRoot(const std::string& path);

 private:
  std::map<std::string, Key> keys_;  // by the case-folded path, which also gives the listing order
};

// Holds the registry file's advisory lock (shared for reading, exclusive for writing) while it lives; the registry
// is read afresh under it, because the launcher and the host share the file.
class LockedFile {
 public:
  explicit LockedFile(bool forWriting);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Reads the registry; a missing file is an empty registry. Returns a Win32 error code.
  LONG Load(Store& store);
  // Writes the registry, unless it reads as it was loaded (a value set to what it held): nothing changed, nothing
  // is written.
  LONG Save(const Store& store);
  // The file's last write time (zero when it does not exist).
  FILETIME LastWriteTime() const;

 private:
  std::string path_;
  int lockFd_ = -1;
  bool forWriting_;
  bool loaded_ = false;
  std::string loadedText_;  // the file as Load read it
};

}  // namespace pfreg
