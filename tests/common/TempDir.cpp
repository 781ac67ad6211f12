// The TempDir test fixture: mkdtemp under /tmp, removed recursively (write bits restored first).
#include "TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Makes a uniquely named folder, translates relative paths into its host and Windows forms, and
// deletes it in the destructor. Host paths are UTF-8, where no byte of a longer character equals a
// backslash, so plain replacement works; GBK needs the stepping below.
std::string WithSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// Steps over double-byte characters, whose trail byte may be '\' but never '/'.
std::string WithBackslashes(const std::string& gbk) {
  std::string out;
  for (size_t i = 0; i < gbk.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    // The bytes 0x95 0x5C form one character and are copied together. A lead byte at the very end
    // has no partner and is copied alone.
    if (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) {
      out += gbk[i];
      out += gbk[++i];
    } else {
      out += gbk[i] == '/' ? '\\' : gbk[i];
    }
  }
  return out;
}

// Deleting an entry needs write permission on its folder. The iterator enters a folder only on the
// next increment, after its permissions were widened.
void MakeWritable(const fs::path& root) {
  std::error_code ec;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Changing permissions follows a link, and would alter a target outside the folder.
    if (it->is_symlink(ec)) continue;
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
}

}  // namespace

TempDir::TempDir() {
  // An array, because mkdtemp writes the final name over the X's.
  char pattern[] = "/tmp/valmo-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  host_ = pattern;
  windows_ = "Z:" + host_;
  for (char& c : windows_) {
    if (c == '/') c = '\\';
  }
}

TempDir::~TempDir() {
  // Errors are collected and ignored, as a destructor must not throw.
  std::error_code ec;
  MakeWritable(host_);
  fs::remove_all(host_, ec);
}

std::string TempDir::HostFile(const std::string& relativeUtf8) const { return host_ + "/" + WithSlashes(relativeUtf8); }

std::string TempDir::WindowsFile(const std::string& relativeGbk) const {
  return windows_ + "\\" + WithBackslashes(relativeGbk);
}

void TempDir::Write(const std::string& relativeUtf8, const std::string& content) const {
  fs::path path = HostFile(relativeUtf8);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TempDir::Read(const std::string& relativeUtf8) const {
  std::ifstream in(HostFile(relativeUtf8), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempDir::Exists(const std::string& relativeUtf8) const {
  std::error_code ec;
  // Looks at the link itself, so a link whose target is missing still exists.
  return fs::exists(fs::symlink_status(HostFile(relativeUtf8), ec));
}

void TempDir::MakeFolder(const std::string& relativeUtf8) const { fs::create_directories(HostFile(relativeUtf8)); }
