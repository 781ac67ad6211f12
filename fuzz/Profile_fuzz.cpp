// Settings files: a fuzzed file listed and read through the profile functions, then written to. A key written
// reads back, a key deleted is gone, and every value read before reads the same after.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzScratch.h"

namespace {

// Fuzzed files are small; longer lists and values are cut, which the functions do as Windows does.
const DWORD kBufferSize = 1 << 13;

// A double-zero list as its names.
std::vector<std::string> Names(const char* buffer, DWORD length) {
  std::vector<std::string> names;
  for (DWORD at = 0; at < length;) {
    std::string name(&buffer[at]);
    at += (DWORD)name.size() + 1;
    names.push_back(name);
  }
  return names;
}

std::string Value(const char* section, const char* key, const std::string& file) {
  static char buffer[kBufferSize];
  DWORD length = GetPrivateProfileString(section, key, "<none>", buffer, kBufferSize, file.c_str());
  return std::string(buffer, length);
}

// Every value of every section and key the file lists, by section and key as listed.
std::map<std::pair<std::string, std::string>, std::string> Contents(const std::string& file) {
  std::map<std::pair<std::string, std::string>, std::string> contents;
  static char sections[kBufferSize], keys[kBufferSize], entries[kBufferSize];
  DWORD length = GetPrivateProfileSectionNames(sections, kBufferSize, file.c_str());
  for (const std::string& section : Names(sections, length)) {
    GetPrivateProfileSection(section.c_str(), entries, kBufferSize, file.c_str());
    DWORD keyLength = GetPrivateProfileString(section.c_str(), nullptr, "", keys, kBufferSize, file.c_str());
    for (const std::string& key : Names(keys, keyLength)) {
      contents[{section, key}] = Value(section.c_str(), key.c_str(), file);
    }
  }
  return contents;
}

bool IsFuzzKey(const std::string& key) { return lstrcmpi(key.c_str(), "fuzzkey") == 0; }

void ExpectUnchanged(const std::map<std::pair<std::string, std::string>, std::string>& before,
                     const std::string& file) {
  for (const auto& [where, value] : before) {
    if (IsFuzzKey(where.second)) continue;
    if (Value(where.first.c_str(), where.second.c_str(), file) != value) fuzz::Finding("a value was lost");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Write("settings.ini", data, size);
  const std::string file = scratch.WindowsFile("settings.ini");
  const auto before = Contents(file);

  std::vector<std::string> sections = {"新节"};
  if (!before.empty()) sections.push_back(before.begin()->first.first);
  for (const std::string& section : sections) {
    if (!WritePrivateProfileString(section.c_str(), "fuzzkey", "written", file.c_str()))
      fuzz::Finding("a key cannot be written");
    if (Value(section.c_str(), "fuzzkey", file) != "written") fuzz::Finding("the key cannot be read back");
    ExpectUnchanged(before, file);
  }
  if (!WritePrivateProfileString(sections.back().c_str(), "fuzzkey", nullptr, file.c_str())) {
    fuzz::Finding("a key cannot be deleted");
  }
  if (Value(sections.back().c_str(), "fuzzkey", file) != "<none>") fuzz::Finding("a deleted key is still read");
  ExpectUnchanged(before, file);
  return 0;
}
