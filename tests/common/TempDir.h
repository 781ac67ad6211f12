// A real temporary folder for tests, under a short path without blanks, removed with everything in it afterwards.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder itself: host form ("/tmp/valmo-AbC123", UTF-8) and Windows form ("Z:\tmp\valmo-AbC123").
  const std::string& HostPath() const { return host_; }
  const std::string& WindowsPath() const { return windows_; }

  // A path inside the folder. `relative` uses '/' or '\'; HostFile takes UTF-8, WindowsFile takes the program's
  // GBK text and answers GBK ("Z:\tmp\valmo-AbC123\sub\图层.txt").
  std::string HostFile(const std::string& relativeUtf8) const;
  std::string WindowsFile(const std::string& relativeGbk) const;

  // Writes a file (folders created as needed) and reads one back, both by a UTF-8 relative path.
  void Write(const std::string& relativeUtf8, const std::string& content = std::string()) const;
  std::string Read(const std::string& relativeUtf8) const;
  bool Exists(const std::string& relativeUtf8) const;
  void MakeFolder(const std::string& relativeUtf8) const;

 private:
  std::string host_;
  std::string windows_;
};
